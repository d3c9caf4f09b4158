/*
 * Checks the conversion between board points and four-digit point codes, two digits for the column
 * and two for the row, whose reading depends on the board size. Record codes write a single-digit
 * column with a leading 2 in place of 0, except on 21 lines, where columns 20 and 21 are real.
 * DecodePointCode is fed both kinds, and codes built by RecordPointCode must decode back to their
 * point. Move entries put K or S for the colour in front of a code, and the orientation cases
 * check SendCode and TurnedPoint on boards of 9, 13, 19 and 21 lines.
 */
#include "wire/point_code.h"

#include <gtest/gtest.h>

namespace kobanza {
namespace {

// `pass` and `point` are read only when `valid` is true, and `point` only when the move is not a
// pass.
struct DecodeCase {
    const char *name;
    const char *code;
    int size;
    bool valid;
    bool pass;
    BoardPoint point;
};

// For example, "2309" on 9 lines drops the offset to give column 3, row 9. "2404" on 21 lines
// takes no offset and so reads as column 24, past the edge. "2000" is refused because without its
// offset the column is 0.
const DecodeCase kDecodeCases[] = {
    {"plain point", "0404", 19, true, false, {4, 4}},
    {"far corner of 19 lines", "1919", 19, true, false, {19, 19}},
    {"pass", "0000", 19, true, true, {}},
    {"record offset on 19 lines", "2404", 19, true, false, {4, 4}},
    {"record offset on 9 lines", "2309", 9, true, false, {3, 9}},
    {"column 21 of a 21-line board is not an offset", "2105", 21, true, false, {21, 5}},
    {"column 20 of a 21-line board", "2021", 21, true, false, {20, 21}},
    {"offset code on 21 lines reads as column 24: outside", "2404", 21, false, false, {}},
    {"row 20 on 19 lines", "1920", 19, false, false, {}},
    {"column 0", "0012", 19, false, false, {}},
    {"row 0", "1200", 19, false, false, {}},
    {"beyond 13 lines", "1404", 13, false, false, {}},
    {"2000 itself", "2000", 19, false, false, {}},
    {"letters", "04a4", 19, false, false, {}},
    {"three digits", "404", 19, false, false, {}},
    {"five digits", "04040", 19, false, false, {}},
    {"sign", "-404", 19, false, false, {}},
    {"full-width digits", "０４０４", 19, false, false, {}},
};

TEST(PointCodeTest, DecodesByBoardSize)
{
    for (const auto &c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        // The colour is only passed through; it is checked below to come back unchanged on the
        // move.
        const auto m = DecodePointCode(QString::fromUtf8(c.code), StoneColour::White, c.size);
        // ASSERT makes sure a move exists before the dereferences below; invalid cases stop here
        // through `continue`.
        ASSERT_EQ(m.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(m->isPass(), c.pass);
        EXPECT_EQ(m->colour, StoneColour::White);
        if (!c.pass) {
            EXPECT_EQ(m->point.x, c.point.x);
            EXPECT_EQ(m->point.y, c.point.y);
        }
    }
}

// `game` is the size-free code and `record` the code for that board size.
struct EncodeCase {
    BoardPoint point;
    int size;
    const char *game;
    const char *record;
};

// Only single-digit columns change: (4, 4) on 19 lines gives "2404", but (10, 3) on 13 lines stays
// "1003" because there is no leading zero to replace.
const EncodeCase kEncodeCases[] = {
    {{4, 4}, 19, "0404", "2404"},
    {{19, 16}, 19, "1916", "1916"},
    {{9, 9}, 9, "0909", "2909"},
    {{10, 3}, 13, "1003", "1003"},
    // On 21 lines an offset would collide with columns 20 and 21.
    {{1, 5}, 21, "0105", "0105"},
    {{21, 5}, 21, "2105", "2105"},
};

TEST(PointCodeTest, EncodesGameAndRecordCodesThatReadBack)
{
    for (const auto &c : kEncodeCases) {
        SCOPED_TRACE(c.game);
        // PointCode takes no board size, so the game code of a point is the same on every board.
        EXPECT_EQ(PointCode(c.point), QString::fromLatin1(c.game));
        const QString record = RecordPointCode(c.point, c.size);
        EXPECT_EQ(record, QString::fromLatin1(c.record));
        // Decoding with Black although no colour went into the code: only the point is compared.
        const auto back = DecodePointCode(record, StoneColour::Black, c.size);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->point, c.point);
    }
}

// MoveEntry writes K for black and S for white before the game code. RecordMoveEntry uses the
// record code, so white at (3, 4) on 19 lines gives "S2304". A pass stays "0000" in both.
TEST(PointCodeTest, MoveEntries)
{
    EXPECT_EQ(MoveEntry(Move::stone(StoneColour::Black, {16, 4})), QStringLiteral("K1604"));
    EXPECT_EQ(MoveEntry(Move::pass(StoneColour::White)), QStringLiteral("S0000"));
    EXPECT_EQ(RecordMoveEntry(Move::stone(StoneColour::White, {3, 4}), 19), QStringLiteral("S2304"));
    EXPECT_EQ(RecordMoveEntry(Move::pass(StoneColour::Black), 9), QStringLiteral("K0000"));

    const struct {
        const char *entry;
        int size;
        bool valid;
    } entries[] = {
        {"K1604", 19, true}, {"S0000", 19, true}, {"S2105", 21, true}, {" K0303 ", 9, true},
        {"B0404", 19, false}, {"K", 19, false}, {"K1604!", 19, false}, {"", 19, false}, {"S1010", 9, false},
    };
    for (const auto &e : entries) {
        SCOPED_TRACE(e.entry);
        EXPECT_EQ(ParseMoveEntry(QString::fromLatin1(e.entry), e.size).has_value(), e.valid);
    }
}

// Opposite maps each coordinate c to size + 1 - c: (4, 16) on 19 lines becomes 16 and 4, and the
// centre (5, 5) of 9 lines stays put. Same sends the point unchanged.
TEST(PointCodeTest, OrientationsTurnAroundTheCentreOfEachSize)
{
    const struct {
        BoardPoint point;
        int size;
        Orientation orientation;
        const char *sent;
    } cases[] = {
        {{4, 16}, 19, Orientation::Opposite, "1604"},
        {{4, 16}, 19, Orientation::Same, "0416"},
        {{1, 1}, 21, Orientation::Opposite, "2121"},
        {{20, 3}, 21, Orientation::Opposite, "0219"},
        {{3, 7}, 9, Orientation::Opposite, "0703"},
        {{5, 5}, 9, Orientation::Opposite, "0505"},
        {{1, 13}, 13, Orientation::Opposite, "1301"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(SendCode(c.point, c.size, c.orientation), QString::fromLatin1(c.sent));
        // Turning twice must return the starting point, which holds for any size only if the turn
        // is its own inverse.
        EXPECT_EQ(TurnedPoint(TurnedPoint(c.point, c.size), c.size), c.point);
    }
}

} // namespace
} // namespace kobanza
