/*
 * Checks the table-restore request and the game copy line. GameCopyLine writes "GSS", the panels,
 * the conditions, then each entry's tag, colour letter and code, and a closing "@". ParseGameCopy
 * reads that back. Each entry can then become a move for a given board size or be seen as a pass.
 */
#include "wire/game_copy.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::wire;

namespace {

// Four entries: two stones, a pass coded "0000", and one with a "?" tag and a code above 2000.
GameCopy sample()
{
    GameCopy c;
    c.panels = u"黒：佐藤 3段白：鈴木 2段"_qs;
    c.conditions = u"互先K6500BB"_qs;
    c.entries = {{u'$', StoneColour::Black, u"1616"_qs},
                 {u'\\', StoneColour::White, u"0404"_qs},
                 {u'$', StoneColour::Black, u"0000"_qs},
                 {u'?', StoneColour::White, u"2404"_qs}};
    return c;
}

} // namespace

TEST(RestoreRequest, BuildsAndReadsTheTableNumber)
{
    EXPECT_EQ(RestoreRequestLine(12), u"/ERRSAIKAI12"_qs);
    EXPECT_EQ(ParseRestoreRequest(RestoreRequestLine(12)), 12);
    // Leading zeros in the table number are read through, so "0405" is 405.
    EXPECT_EQ(ParseRestoreRequest(u"/ERRSAIKAI0405"_qs), 405);
    // Refused: no number, letters, a trailing ";", too many digits, and the request quoted inside
    // talk.
    for (const QString &bad : {u"/ERRSAIKAI"_qs, u"/ERRSAIKAIx"_qs, u"/ERRSAIKAI12;"_qs, u"/ERRSAIKAI9999999"_qs,
                              u"/MSG:$/ERRSAIKAI12"_qs})
        EXPECT_FALSE(ParseRestoreRequest(bad)) << bad.toStdString();
}

TEST(GameCopy, LineReadsBackEntryByEntry)
{
    const QString line = GameCopyLine(sample());
    // Black entries carry "K" and white entries "S" in front of the code.
    EXPECT_EQ(line, u"GSS黒：佐藤 3段白：鈴木 2段:互先K6500BB:$K1616:\\S0404:$K0000:?S2404@"_qs);
    const auto copy = ParseGameCopy(line);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->panels, sample().panels);
    EXPECT_EQ(copy->conditions, sample().conditions);
    EXPECT_EQ(copy->entries, sample().entries);
    // names tests whether a display name is in the panels; an empty name never matches.
    EXPECT_TRUE(copy->names(u"鈴木 2段"_qs));
    EXPECT_FALSE(copy->names(u"山田 初段"_qs));
    EXPECT_FALSE(copy->names(QString()));
}

// A pass is decoded as a pass: neither its code nor the letters of the pass
// line become a point.
TEST(GameCopy, PassesAreReadAsPasses)
{
    const auto copy = ParseGameCopy(GameCopyLine(sample()));
    ASSERT_TRUE(copy);
    const auto pass = copy->entries[2].move(19);
    ASSERT_TRUE(pass);
    EXPECT_TRUE(pass->isPass());
    EXPECT_EQ(pass->colour, StoneColour::Black);
    EXPECT_TRUE(copy->entries[2].isPass());
    const auto stone = copy->entries[0].move(19);
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->point, (BoardPoint{16, 16}));
    // Codes of the first nine columns may carry 2000.
    EXPECT_EQ(copy->entries[3].move(19)->point, (BoardPoint{4, 4}));
    // A point off the board is no move.
    EXPECT_FALSE(copy->entries[0].move(13));

    // What a pass line would leave in a copy that kept the raw line: a tag
    // and the "S" of "PASS" are no entry, and a copy holding them is damaged.
    EXPECT_FALSE(ParseGameCopy(u"GSS黒：a 1段白：b 2段:互先K6500BB:$K1616:/PASS:$S0404@"_qs));
}

TEST(GameCopy, ShapesOfTheReply)
{
    const struct {
        const char *name;
        QString text;
        bool reads;
        int entries;
    } cases[] = {
        {"no game at the table", u"GSS@"_qs, true, 0},
        {"only the panels", u"GSS黒：a 1段白：b 2段:互先K6500BB@"_qs, true, 0},
        {"what follows the first @ is ignored", u"GSS黒：a 1段白：b 2段:互先K6500BB:$K0404@:\\S0505@"_qs, true, 1},
        {"relayed move endings", u"GSS黒：a 1段白：b 2段:互先K6500BB:$K0404!:\\S0505!@"_qs, true, 2},
        {"short entries are left out", u"GSS黒：a 1段白：b 2段:互先K6500BB::$K0404:::\\S0505@"_qs, true, 2},
        {"no closing @", u"GSS黒：a 1段白：b 2段:互先K6500BB:$K0404"_qs, false, 0},
        {"not a copy", u"/DATA:$K0404!"_qs, false, 0},
        {"a wrong colour letter", u"GSS黒：a 1段白：b 2段:x:$X0404@"_qs, false, 0},
        {"letters in the code", u"GSS黒：a 1段白：b 2段:x:$K04a4@"_qs, false, 0},
        {"no tag", u"GSS黒：a 1段白：b 2段:x:KK0404@"_qs, false, 0},
        {"a code too long", u"GSS黒：a 1段白：b 2段:x:$K04044@"_qs, false, 0},
    };
    for (const auto &c : cases) {
        const auto copy = ParseGameCopy(c.text);
        EXPECT_EQ(copy.has_value(), c.reads) << c.name;
        if (copy) {
            EXPECT_EQ(copy->entries.size(), c.entries) << c.name;
        }
    }
    // A copy with no game reads as empty, and an empty copy writes exactly "GSS@".
    EXPECT_TRUE(ParseGameCopy(u"GSS@"_qs)->isEmpty());
    EXPECT_EQ(GameCopyLine(GameCopy{}), u"GSS@"_qs);
}

TEST(GameCopy, SeparatorsInTheFieldsCannotCutTheLine)
{
    GameCopy c = sample();
    // Colons and "@" in the panels, and CR LF in the conditions, must not cut the line. After
    // writing, one "@" remains, no CR remains, and the entries still read back unchanged.
    c.panels = u"黒：a:b@c 1段白：d 2段"_qs;
    c.conditions = u"互先\r\nK6500BB"_qs;
    const QString line = GameCopyLine(c);
    EXPECT_EQ(line.count(u'@'), 1);
    EXPECT_FALSE(line.contains(u'\r'));
    const auto copy = ParseGameCopy(line);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->entries, sample().entries);
}
