/*
 * Tests the rules Board through its public calls: play, check, playUnchecked, pass, setStone,
 * releaseKo, the per-colour capture counts, the ko and the consistency check. Positions are built
 * from rows of text by FromRows, which uses setStone and so captures nothing, and are read back by
 * Rows so that a whole picture can be compared at once. Table-driven cases cover captures, refused
 * moves, unchecked suicide, the ko from taking to release, board sizes with their walls, and a
 * seeded random game on each club size. Nearly every test ends by asserting checkConsistency, the
 * invariant the whole file leans on.
 */
#include "rules/board.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace rules {
namespace {

// Positions written as rows: '.' empty, 'X' black, 'O' white. The rows may
// be fewer than the board's lines; the rest stays empty.
Board FromRows(int size, std::initializer_list<const char *> rows)
{
    Board board(size);
    int y = 1;
    // Coordinates are 1-based: the n-th row becomes y = n and character x - 1 becomes column x, so
    // "OX" puts white at (1, 1) and black at (2, 1); any other character leaves the point empty.
    for (const char *row : rows) {
        for (int x = 1; row[x - 1] != '\0'; ++x) {
            if (row[x - 1] == 'X')
                board.setStone({x, y}, Colour::Black);
            else if (row[x - 1] == 'O')
                board.setStone({x, y}, Colour::White);
        }
        ++y;
    }
    return board;
}

// Prints the first count lines in FromRows' letters with a newline after each row, always using
// the board's full width, so the output can be compared with Rows(list) below; a point that is
// neither black nor white prints as '.'.
std::string Rows(const Board &board, int count)
{
    std::string out;
    for (int y = 1; y <= count; ++y) {
        for (int x = 1; x <= board.size(); ++x) {
            const Colour c = board.at({x, y});
            out += c == Colour::Black ? 'X' : c == Colour::White ? 'O' : '.';
        }
        out += '\n';
    }
    return out;
}

// Joins the expected rows with a newline after each; they must be written at the board's full
// width to match Rows(board, count).
std::string Rows(std::initializer_list<const char *> rows)
{
    std::string out;
    for (const char *r : rows) {
        out += r;
        out += '\n';
    }
    return out;
}

constexpr Colour B = Colour::Black;
constexpr Colour W = Colour::White;

// One capture scenario: the position before, the move, the picture expected after, and the stones
// taken off per colour (blackTaken is captured(B), the black stones removed), plus whether the
// move leaves a ko.
struct CaptureCase {
    const char *name;
    int size;
    std::initializer_list<const char *> before;
    Point move;
    Colour colour;
    std::initializer_list<const char *> after;
    int blackTaken;
    int whiteTaken;
    bool ko;
};

// Worked case "corner stone": white at (1, 1) has only (1, 2) free once black stands at (2, 1), so
// black at (1, 2) removes it and whiteTaken is 1. The ko rows differ only in what is taken and by
// what: a lone stone taking a lone stone leaves a ko, while taking three stones, or taking with a
// stone joined to a chain, does not.
const CaptureCase kCaptureCases[] = {
    {"corner stone", 9, {"OX.......", "........."}, {1, 2}, B, {".X.......", "X........"}, 0, 1, false},
    {"far corner", 9,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
      ".......XO"},
     {9, 8}, B,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "........X",
      ".......X."},
     0, 1, false},
    {"edge stone", 9, {"XOX......", "........."}, {2, 2}, B, {"X.X......", ".X......."}, 0, 1, false},
    {"a chain along the whole edge in one step", 9, {"OOOOOOOOO", "XXXX.XXXX"}, {5, 2}, B,
     {".........", "XXXXXXXXX"}, 0, 9, false},
    {"a corner chain", 9, {"OO.......", "OX.......", "X........"}, {3, 1}, B,
     {"..X......", ".X.......", "X........"}, 0, 3, false},
    {"two chains at once", 9, {".X.X.....", "XO.OX....", ".XOX....."}, {3, 2}, B,
     {".X.X.....", "X.X.X....", ".XOX....."}, 0, 2, false},
    {"four chains at once, every stone counted", 9,
     {"..X......", ".XOX.....", "XO.OX....", ".XOX.....", "..X......"}, {3, 3}, B,
     {"..X......", ".X.X.....", "X.X.X....", ".X.X.....", "..X......"}, 0, 4, false},
    {"two chains, one of two stones", 9, {"XX.O.....", "OOXO.....", "..O......"}, {3, 1}, W,
     {"..OO.....", "OO.O.....", "..O......"}, 3, 0, false},
    {"no capture while a liberty is left", 9, {"OX.......", "........."}, {3, 1}, B, {"OXX......", "........."},
     0, 0, false},
    {"a single stone taking a single stone makes a ko", 9, {".XO......", "X.XO.....", ".XO......"}, {2, 2}, W,
     {".XO......", "XO.O.....", ".XO......"}, 1, 0, true},
    {"a single stone taking three stones makes no ko", 9, {"XO.......", ".XO......", "XO.......", "O........"},
     {1, 2}, W, {".O.......", "O.O......", ".O.......", "O........"}, 3, 0, false},
    {"taking one stone with a chain makes no ko", 9, {".XO......", "X.XO.....", ".OO......"}, {2, 2}, W,
     {".XO......", "XO.O.....", ".OO......"}, 1, 0, false},
};

// Each case starts from a position that must itself pass the consistency check, so a broken table
// entry fails here rather than showing up as a wrong capture.
TEST(RulesBoard, CapturesAtEdgesCornersAndSeveralChains)
{
    for (const auto &c : kCaptureCases) {
        SCOPED_TRACE(c.name);
        Board board = FromRows(c.size, c.before);
        ASSERT_TRUE(board.checkConsistency()) << board.consistencyError();
        const std::string before = Rows(board, c.size);
        const MoveResult r = board.play(c.move, c.colour);
        ASSERT_EQ(r.check, MoveCheck::Legal);
        // Only as many rows as the case lists are compared, so the untouched lower part of a
        // 9-line board need not be written out; an empty after list skips the picture.
        if (c.after.size() > 0) {
            EXPECT_EQ(Rows(board, int(c.after.size())), Rows(c.after));
        }
        EXPECT_EQ(board.at(c.move), c.colour);
        EXPECT_EQ(board.captured(B), c.blackTaken);
        EXPECT_EQ(board.captured(W), c.whiteTaken);
        // A legal move only takes the opponent's stones, so the per-colour totals sum to the
        // move's capture count and suicided stays 0.
        EXPECT_EQ(r.captured, c.blackTaken + c.whiteTaken);
        EXPECT_EQ(r.suicided, 0);
        EXPECT_EQ(r.ko, c.ko);
        EXPECT_EQ(board.ko().has_value(), c.ko);
        EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
    }
}

struct CheckCase {
    const char *name;
    std::initializer_list<const char *> rows;
    Point point;
    Colour colour;
    MoveCheck check;
};

// Worked case "suicide of a chain": black at (2, 1) joins (1, 1), and the pair touches only white
// at (1, 2), (2, 2) and (3, 1), with no white chain losing its last liberty, so check says
// Suicide. In "filling the last liberty captures" black at (1, 1) has no liberty of its own but
// takes white (2, 1), so the move is Legal. A colour that is not a stone is reported as OffBoard.
const CheckCase kCheckCases[] = {
    {"open point", {".........", "........."}, {5, 5}, B, MoveCheck::Legal},
    {"suicide of a single stone in the corner", {".O.......", "O........"}, {1, 1}, B, MoveCheck::Suicide},
    {"suicide of a single stone on the edge", {"O.O......", ".O......."}, {2, 1}, B, MoveCheck::Suicide},
    {"suicide in the middle", {"....O....", "...O.O...", "....O...."}, {5, 2}, B, MoveCheck::Suicide},
    {"suicide of a chain", {"X.O......", "OO......."}, {2, 1}, B, MoveCheck::Suicide},
    {"suicide of a longer chain", {"XX.O.....", "OOOO.....", "........."}, {3, 1}, B, MoveCheck::Suicide},
    {"joining a chain that keeps a liberty", {"X.O......", "O........"}, {2, 1}, B, MoveCheck::Legal},
    {"no liberty but it captures", {"XO.......", ".X.......", "X........"}, {1, 2}, W, MoveCheck::Legal},
    {"filling the last liberty captures", {".OX......", "OX......."}, {1, 1}, B, MoveCheck::Legal},
    {"filling an eye of a living chain", {".X.......", "X........"}, {1, 1}, B, MoveCheck::Legal},
    {"occupied point", {"X........"}, {1, 1}, W, MoveCheck::Occupied},
    {"outside to the right", {"........."}, {10, 1}, W, MoveCheck::OffBoard},
    {"outside at column 0", {"........."}, {0, 1}, W, MoveCheck::OffBoard},
    {"outside below", {"........."}, {1, 10}, B, MoveCheck::OffBoard},
    {"not a stone colour", {"........."}, {1, 1}, Colour::Empty, MoveCheck::OffBoard},
};

// check must leave every point as it was; a refused play must leave the stones and both capture
// counts unchanged as well.
TEST(RulesBoard, CheckTellsWhyAndChangesNothing)
{
    for (const auto &c : kCheckCases) {
        SCOPED_TRACE(c.name);
        Board board = FromRows(9, c.rows);
        const std::string before = Rows(board, 9);
        EXPECT_EQ(board.check(c.point, c.colour), c.check);
        EXPECT_EQ(Rows(board, 9), before);
        // play() answers the same and changes nothing when refused.
        const MoveResult r = board.play(c.point, c.colour);
        EXPECT_EQ(r.check, c.check);
        if (c.check != MoveCheck::Legal) {
            EXPECT_EQ(Rows(board, 9), before);
            EXPECT_EQ(board.captured(B) + board.captured(W), 0);
        }
        EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
    }
}

// playUnchecked places a stone whose chain has no liberty and then takes that chain off: in
// "chain" black at (3, 1) joins (1, 1) and (2, 1) with no liberty left, so all 3 go, are counted
// under black's own colour, and no ko is set. The check result stays Legal.
TEST(RulesBoard, UncheckedSuicideTakesTheOwnChainOff)
{
    const struct {
        const char *name;
        std::initializer_list<const char *> rows;
        Point point;
        Colour colour;
        int taken;
    } cases[] = {
        {"single stone", {".O.......", "O........"}, {1, 1}, B, 1},
        {"chain", {"XX.O.....", "OOOO....."}, {3, 1}, B, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Board board = FromRows(9, c.rows);
        const MoveResult r = board.playUnchecked(c.point, c.colour);
        EXPECT_EQ(r.check, MoveCheck::Legal);
        EXPECT_EQ(r.suicided, c.taken);
        EXPECT_EQ(r.captured, 0);
        EXPECT_EQ(board.at(c.point), Colour::Empty);
        EXPECT_EQ(board.captured(c.colour), c.taken);
        EXPECT_EQ(board.captured(Opponent(c.colour)), 0);
        EXPECT_FALSE(board.ko());
        EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
    }
    // Even unchecked, an occupied point or a point off the board is still refused with its reason.
    Board board = FromRows(9, {"X........"});
    EXPECT_EQ(board.playUnchecked({1, 1}, W).check, MoveCheck::Occupied);
    EXPECT_EQ(board.playUnchecked({0, 1}, W).check, MoveCheck::OffBoard);
}

// Black and white around a ko at (3, 2) / (2, 2).
Board koShape()
{
    return FromRows(9, {".XO......", "X.XO.....", ".XO......"});
}

// Each case lifts the ko in a different way. Either colour may play elsewhere, so play() does not
// enforce turn order; a pass, a set-up stone or releaseKo() does the same job.
TEST(RulesBoard, KoIsRefusedUntilAnotherMove)
{
    const struct {
        const char *name;
        void (*release)(Board &);
    } cases[] = {
        {"black plays elsewhere", [](Board &b) { ASSERT_TRUE(b.play({9, 9}, B).played()); }},
        {"white plays elsewhere", [](Board &b) { ASSERT_TRUE(b.play({9, 9}, W).played()); }},
        {"a pass", [](Board &b) { b.pass(); }},
        {"a set-up stone", [](Board &b) { b.setStone({9, 9}, B); }},
        {"released by hand", [](Board &b) { b.releaseKo(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Board board = koShape();
        const MoveResult taken = board.play({2, 2}, W);
        ASSERT_TRUE(taken.played());
        EXPECT_EQ(taken.captured, 1);
        EXPECT_TRUE(taken.ko);
        ASSERT_TRUE(board.ko());
        // The expected Ko names the point just emptied, then the stone that took, then black as
        // the side barred from retaking there.
        EXPECT_EQ(*board.ko(), (Ko{{3, 2}, {2, 2}, B}));
        EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
        // Black may not retake at once; white may fill; others are untouched.
        EXPECT_EQ(board.check({3, 2}, B), MoveCheck::Ko);
        EXPECT_EQ(board.play({3, 2}, B).check, MoveCheck::Ko);
        // The ko bars only black at that one point: white may fill it, and black is free anywhere
        // else.
        EXPECT_EQ(board.check({3, 2}, W), MoveCheck::Legal);
        EXPECT_EQ(board.check({5, 5}, B), MoveCheck::Legal);
        EXPECT_EQ(board.at({2, 2}), W);
        c.release(board);
        EXPECT_FALSE(board.ko());
        EXPECT_EQ(board.check({3, 2}, B), MoveCheck::Legal);
        const MoveResult back = board.play({3, 2}, B);
        ASSERT_TRUE(back.played());
        EXPECT_EQ(back.captured, 1);
        EXPECT_TRUE(back.ko); // the retake is a ko in turn
        EXPECT_EQ(*board.ko(), (Ko{{2, 2}, {3, 2}, W}));
        // After the retake each side has lost exactly one stone.
        EXPECT_EQ(board.captured(B), 1);
        EXPECT_EQ(board.captured(W), 1);
        EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
    }
}

// Unchecked play retakes at once despite the ko and takes the white stone at (2, 2).
TEST(RulesBoard, UncheckedPlayIgnoresTheKo)
{
    Board board = koShape();
    ASSERT_TRUE(board.play({2, 2}, W).played());
    const MoveResult r = board.playUnchecked({3, 2}, B);
    EXPECT_TRUE(r.played());
    EXPECT_EQ(r.captured, 1);
    EXPECT_EQ(board.at({2, 2}), Colour::Empty);
    EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
}

TEST(RulesBoard, PassChangesNoStone)
{
    Board board = koShape();
    const std::string before = Rows(board, 9);
    board.pass();
    board.pass();
    EXPECT_EQ(Rows(board, 9), before);
    EXPECT_EQ(board.captured(B) + board.captured(W), 0);
    EXPECT_TRUE(board.checkConsistency());
}

// For each club size, points outside 1..n read as Wall, a move there is OffBoard, and the far
// corner (n, n) is an ordinary empty point.
TEST(RulesBoard, EverySizeHasItsWallAndCorners)
{
    for (const int n : {9, 13, 19, 21}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(IsClubBoardSize(n));
        Board board(n);
        EXPECT_EQ(board.size(), n);
        EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
        EXPECT_EQ(board.at({0, 1}), Colour::Wall);
        EXPECT_EQ(board.at({n + 1, n}), Colour::Wall);
        EXPECT_EQ(board.at({n, n + 1}), Colour::Wall);
        EXPECT_EQ(board.at({n, n}), Colour::Empty);
        EXPECT_EQ(board.check({n + 1, 1}, B), MoveCheck::OffBoard);
        EXPECT_EQ(board.check({n, n}, B), MoveCheck::Legal);
        // The far corner stone is taken by two stones; the bottom edge
        // chain by one stone at the end of a row above it.
        ASSERT_TRUE(board.play({n, n}, W).played());
        // White at (n, n) has only (n - 1, n) and (n, n - 1) as neighbours, so after black takes
        // (n - 1, n) one liberty is left, and black at (n, n - 1) captures. White returning to the
        // corner would then touch only black and so is Suicide.
        ASSERT_TRUE(board.play({n - 1, n}, B).played());
        EXPECT_EQ(board.liberties({n, n}), 1);
        const MoveResult r = board.play({n, n - 1}, B);
        EXPECT_EQ(r.captured, 1);
        EXPECT_EQ(board.at({n, n}), Colour::Empty);
        EXPECT_EQ(board.check({n, n}, W), MoveCheck::Suicide);
        // A whole edge of white with black above it, but one point.
        Board edge(n);
        // White fills row 1 and black fills row 2 except (2, 2), so the white chain of n stones
        // has that one liberty; black playing there takes all n at once.
        for (int x = 1; x <= n; ++x) {
            edge.setStone({x, 1}, W);
            if (x != 2)
                edge.setStone({x, 2}, B);
        }
        EXPECT_EQ(edge.chainSize({1, 1}), n);
        EXPECT_EQ(edge.liberties({1, 1}), 1);
        const MoveResult all = edge.play({2, 2}, B);
        EXPECT_EQ(all.captured, n);
        EXPECT_EQ(edge.captured(W), n);
        EXPECT_EQ(Rows(edge, 2), std::string(size_t(n), '.') + "\n" + std::string(size_t(n), 'X') + "\n");
        EXPECT_TRUE(edge.checkConsistency()) << edge.consistencyError();
    }
    // Board(0) and Board(22) fall back to 19 lines, while Board(5) keeps 5, so the constructor
    // also accepts sizes other than the club sizes.
    EXPECT_FALSE(IsClubBoardSize(7));
    EXPECT_EQ(Board(0).size(), 19);
    EXPECT_EQ(Board(22).size(), 19);
    EXPECT_EQ(Board(5).size(), 5);
}

// A black stone at (1, 1) is set inside white stones at (2, 1) and (1, 2); emptying it again by
// setStone restores consistency and counts no capture.
TEST(RulesBoard, ConsistencyCheckFindsAChainWithoutLiberty)
{
    // Set-up stones do not capture: a surrounded stone stays and the check says so.
    Board board = FromRows(9, {"XO.......", "O........"});
    EXPECT_FALSE(board.checkConsistency());
    EXPECT_EQ(board.consistencyError(), "a chain without a liberty stands on the board");
    board.setStone({1, 1}, Colour::Empty);
    EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
    EXPECT_EQ(board.captured(B), 0);
    EXPECT_EQ(board.stones(B), 0);
    EXPECT_EQ(board.stones(W), 2);
}

// Random games on every size, the consistency check after every move:
// legal moves only through play(), anything through playUnchecked().
TEST(RulesBoard, RandomGamesStayConsistent)
{
    // Seeding from the size and the mode makes every run repeat the same games; each game tries
    // 3·n² moves, about one in fifty of them a pass.
    for (const int n : {9, 13, 19, 21}) {
        for (const bool unchecked : {false, true}) {
            SCOPED_TRACE(::testing::Message() << n << " lines, unchecked " << unchecked);
            std::mt19937 random(unsigned(n * 2 + unchecked));
            Board board(n);
            Colour toPlay = B;
            int kos = 0, suicides = 0, captures = 0;
            for (int move = 0; move < 3 * n * n; ++move) {
                // The random points always fall inside the board, so only Occupied, Suicide, Ko or
                // Legal can come back.
                const Point p{int(random() % unsigned(n)) + 1, int(random() % unsigned(n)) + 1};
                if (random() % 50 == 0) {
                    board.pass();
                } else {
                    // check is asked first, and its answer must match what play returns; in
                    // unchecked mode a move that check refuses as suicide or ko must still be
                    // placed.
                    const MoveCheck expected = board.check(p, toPlay);
                    const int before = board.captured(B) + board.captured(W);
                    const MoveResult r = unchecked ? board.playUnchecked(p, toPlay) : board.play(p, toPlay);
                    if (!unchecked) {
                        ASSERT_EQ(r.check, expected);
                    } else if (expected == MoveCheck::Suicide || expected == MoveCheck::Ko) {
                        ASSERT_TRUE(r.played());
                    }
                    // A refused move skips both the consistency check and the change of colour, so
                    // the same colour tries again at a new point.
                    if (!r.played())
                        continue;
                    // Stones taken off either way, captured or suicided, must add exactly to the
                    // running totals, and a suicide happens only where check predicted one.
                    ASSERT_EQ(board.captured(B) + board.captured(W), before + r.captured + r.suicided);
                    ASSERT_EQ(r.suicided > 0, expected == MoveCheck::Suicide);
                    kos += r.ko;
                    suicides += r.suicided > 0;
                    captures += r.captured;
                }
                ASSERT_TRUE(board.checkConsistency()) << board.consistencyError() << " after move " << move;
                toPlay = Opponent(toPlay);
            }
            // Every game must capture something; suicides can occur only in unchecked mode, so
            // they are required only there.
            EXPECT_GT(captures, 0);
            if (unchecked) {
                EXPECT_GT(suicides, 0);
            }
            (void)kos;
        }
    }
}

} // namespace
} // namespace rules
