/*
 * Tests GoBoard, the board model behind the game window: stones received from the opponent with
 * their captures, own clicks judged without touching the board, a provisional stone that a second
 * click confirms, ko, replay of move entries with handicap, and review stones. Most tests run
 * tables of cases. Each board is drawn as text rows through BoardFromRows and read back with Rows,
 * where X is black, O white and a dot empty. A point is written {column, row}, counting from 1.
 * captured(colour) counts the stones of that colour taken off the board.
 */
#include "board_fixture.h"
#include "board/go_board.h"

#include <gtest/gtest.h>

#include <functional>

namespace kobanza {
namespace {

using testing::BoardFromRows;
using testing::Rows;

// A stone played by the opponent, as received, and what the board shows after.
struct CaptureCase {
    const char *name;
    std::initializer_list<const char *> before;
    BoardPoint move;
    StoneColour colour;
    std::initializer_list<const char *> after;
    // These count stones of each colour taken off by the move; in "corner stone" the white stone
    // at (1,1) goes, so whiteTaken is 1.
    int blackTaken;
    int whiteTaken;
};

// In "two chains at once" the white stone at (3,3) keeps its liberty at (3,4), so only two of the
// three white stones are taken.
const CaptureCase kCaptureCases[] = {
    {"corner stone",
     {"OX.......", "........."}, {1, 2}, StoneColour::Black,
     {".X.......", "X........"}, 0, 1},
    {"far corner",
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
      ".......XO"},
     {9, 8}, StoneColour::Black,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "........X",
      ".......X."},
     0, 1},
    {"edge stone tests only neighbours on the board",
     {"XOX......", "........."}, {2, 2}, StoneColour::Black,
     {"X.X......", ".X......."}, 0, 1},
    {"a chain along the whole edge in one step",
     {"OOOOOOOOO", "XXXX.XXXX"}, {5, 2}, StoneColour::Black,
     {".........", "XXXXXXXXX"}, 0, 9},
    {"two chains at once",
     {".X.X.....", "XO.OX....", ".XOX....."}, {3, 2}, StoneColour::Black,
     {".X.X.....", "X.X.X....", ".XOX....."}, 0, 2},
    {"four chains at once, every stone counted",
     {"..X......", ".XOX.....", "XO.OX....", ".XOX.....", "..X......"}, {3, 3}, StoneColour::Black,
     {"..X......", ".X.X.....", "X.X.X....", ".X.X.....", "..X......"}, 0, 4},
    {"an occupied point changes nothing",
     {"XO.......", "........."}, {1, 1}, StoneColour::White,
     {"XO.......", "........."}, 0, 0},
    {"no capture while a liberty is left",
     {"OX.......", "........."}, {3, 1}, StoneColour::Black,
     {"OXX......", "........."}, 0, 0},
};

TEST(GoBoardTest, CapturesAtEdgesCornersAndSeveralChains)
{
    for (const auto &c : kCaptureCases) {
        SCOPED_TRACE(c.name);
        GoBoard board = BoardFromRows(9, c.before);
        // Only as many rows as the case lists after the move are compared.
        const int rows = int(c.after.size());
        // A received stone on an occupied point is reported Damaged and changes nothing; on a free
        // point it yields Stone.
        if (board.cell(c.move) != cell::Empty) {
            // The case checks that nothing happens on an occupied point.
            EXPECT_EQ(board.applyReceived(c.colour, PointCode(c.move)), GoBoard::Received::Damaged);
        } else {
            EXPECT_EQ(board.applyReceived(c.colour, PointCode(c.move)), GoBoard::Received::Stone);
        }
        EXPECT_EQ(Rows(board, rows), Rows(c.after));
        EXPECT_EQ(board.captured(StoneColour::Black), c.blackTaken);
        EXPECT_EQ(board.captured(StoneColour::White), c.whiteTaken);
        // No chain may be left without a liberty after a received move, whatever it captured.
        EXPECT_TRUE(board.everyChainHasLiberty());
    }
}

// The player's own first click.
struct OwnCase {
    const char *name;
    std::initializer_list<const char *> rows;
    BoardPoint point;
    StoneColour colour;
    // Ignored is for an occupied point or one off the board, Forbidden for suicide and Accepted
    // otherwise. A stone with no liberty of its own is accepted when it takes one: in "no liberty
    // but it captures", white at (1,2) removes the black stone at (1,1).
    GoBoard::Verdict verdict;
};

const OwnCase kOwnCases[] = {
    {"open point", {".........", "........."}, {5, 5}, StoneColour::Black, GoBoard::Verdict::Accepted},
    {"suicide in the corner", {".O.......", "O........"}, {1, 1}, StoneColour::Black, GoBoard::Verdict::Forbidden},
    {"suicide of a chain", {"X.O......", "OO......."}, {2, 1}, StoneColour::Black, GoBoard::Verdict::Forbidden},
    {"no liberty but it captures", {"XO.......", ".X.......", "X........"}, {1, 2}, StoneColour::White,
     GoBoard::Verdict::Accepted},
    {"filling the last liberty captures", {".OX......", "OX......."}, {1, 1}, StoneColour::Black,
     GoBoard::Verdict::Accepted},
    {"occupied point", {"X........"}, {1, 1}, StoneColour::White, GoBoard::Verdict::Ignored},
    {"outside", {"........."}, {10, 1}, StoneColour::White, GoBoard::Verdict::Ignored},
};

TEST(GoBoardTest, OwnMoveTestsRefuseSuicideAndLeaveTheBoard)
{
    for (const auto &c : kOwnCases) {
        SCOPED_TRACE(c.name);
        GoBoard board = BoardFromRows(9, c.rows);
        const std::string before = Rows(board, 9);
        EXPECT_EQ(board.testOwnMove(c.point, c.colour), c.verdict);
        // testOwnMove only judges the move, so the rows must be the same after it as before.
        EXPECT_EQ(Rows(board, 9), before);
    }
    EXPECT_EQ(GoBoard::refusalText(GoBoard::Verdict::Forbidden), QStringLiteral("着手禁止です。"));
    EXPECT_EQ(GoBoard::refusalText(GoBoard::Verdict::Ko), QStringLiteral("コウ立てをして下さい。"));
}

// Black (the player) and white (received) around a ko at (3, 2) / (2, 2).
GoBoard koShape()
{
    // Black is at (2,1), (1,2), (3,2) and (2,3), and white at (3,1), (4,2) and (3,3), so white at
    // (2,2) takes the single black stone at (3,2).
    return BoardFromRows(9, {".XO......", "X.XO.....", ".XO......"});
}

TEST(GoBoardTest, KoIsRefusedUntilReleased)
{
    // White takes the black stone at (3, 2) by playing (2, 2).
    const struct {
        const char *name;
        bool releaseByOwnMove;
    } cases[] = {{"released by an own move elsewhere", true}, {"released by the opponent's next move", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GoBoard board = koShape();
        ASSERT_EQ(board.applyReceived(StoneColour::White, QStringLiteral("0202")), GoBoard::Received::Stone);
        EXPECT_EQ(board.cell({3, 2}), cell::Empty);
        EXPECT_TRUE(board.koActive());
        // koPoint gives the capturing stone's point (2,2), while the retake at (3,2) is the move
        // refused.
        EXPECT_EQ(board.koPoint(), (BoardPoint{2, 2}));
        EXPECT_EQ(board.testOwnMove({3, 2}, StoneColour::Black), GoBoard::Verdict::Ko);
        EXPECT_EQ(board.clickOwn({3, 2}, StoneColour::Black), GoBoard::Verdict::Ko);
        // A refused click leaves no provisional stone behind.
        EXPECT_FALSE(board.provisional());
        // The ko ends either with an own move elsewhere that is confirmed, or with the next
        // received move; after that the retake at (3,2) is accepted.
        if (c.releaseByOwnMove) {
            ASSERT_EQ(board.clickOwn({9, 9}, StoneColour::Black), GoBoard::Verdict::Accepted);
            ASSERT_TRUE(board.confirmProvisional());
        } else {
            ASSERT_EQ(board.applyReceived(StoneColour::White, QStringLiteral("0909")), GoBoard::Received::Stone);
        }
        EXPECT_FALSE(board.koActive());
        EXPECT_EQ(board.testOwnMove({3, 2}, StoneColour::Black), GoBoard::Verdict::Accepted);
    }
}

TEST(GoBoardTest, ReceivedStoneTakingTwoMakesNoKo)
{
    // White at (1, 2) has no liberty of its own and takes three single stones.
    GoBoard board = BoardFromRows(9, {"XO.......", ".XO......", "XO.......", "O........"});
    // Every neighbour of white at (1,2) is black, yet it takes those three stones; with more than
    // one stone taken, no ko is set.
    ASSERT_EQ(board.applyReceived(StoneColour::White, QStringLiteral("0102")), GoBoard::Received::Stone);
    EXPECT_EQ(board.captured(StoneColour::Black), 3);
    EXPECT_FALSE(board.koActive());
}

TEST(GoBoardTest, ReceivedMovesAreValidated)
{
    const struct {
        const char *entry;
        int size;
        GoBoard::Received result;
    } cases[] = {
        {"K0404", 19, GoBoard::Received::Stone},
        {"S0000", 19, GoBoard::Received::Pass},
        {"K2105", 21, GoBoard::Received::Stone},
        {"K2105", 19, GoBoard::Received::Stone}, // column 1 with the record offset
        {"K2205", 21, GoBoard::Received::Damaged},
        {"K1920", 19, GoBoard::Received::Damaged},
        {"K1010", 9, GoBoard::Received::Damaged},
        {"X0404", 19, GoBoard::Received::Damaged},
        {"K04a4", 19, GoBoard::Received::Damaged},
        {"K040", 19, GoBoard::Received::Damaged},
        {"K0101", 19, GoBoard::Received::Damaged}, // occupied
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case starts with a white review stone at (1,1), which adds no move. It gives the
        // occupied case something to hit, and the last check confirms it survives.
        GoBoard board(c.size);
        board.placeReview({1, 1}, StoneColour::White);
        const int before = board.moveNumber();
        // Each entry is a letter and four digits. A wrong letter, a non-digit, a short entry or an
        // occupied point gives Damaged, and so do column 22 on 21 lines, row 20 on 19 lines and 10
        // on 9 lines.
        EXPECT_EQ(board.applyReceived(QString::fromLatin1(c.entry)), c.result);
        const bool applied = c.result != GoBoard::Received::Damaged;
        // Only an applied entry raises the move number and adds to the list; a Damaged one leaves
        // both alone.
        EXPECT_EQ(board.moveNumber(), before + (applied ? 1 : 0));
        EXPECT_EQ(board.moves().size(), applied ? 1 : 0);
        EXPECT_EQ(board.cell({1, 1}), cell::White);
    }
}

TEST(GoBoardTest, ReceivedStoneWithoutLibertyIsTakenOff)
{
    GoBoard board = BoardFromRows(9, {".O.......", "O........"});
    // Black at (1,1) has no liberty between the two white stones. It is placed and taken off at
    // once, so it counts as move 1 and as one black stone taken, and latest() marks no point.
    ASSERT_EQ(board.applyReceived(StoneColour::Black, QStringLiteral("0101")), GoBoard::Received::Stone);
    EXPECT_EQ(board.cell({1, 1}), cell::Empty);
    EXPECT_EQ(board.captured(StoneColour::Black), 1);
    EXPECT_EQ(board.moveNumber(), 1);
    EXPECT_FALSE(board.latest());
    EXPECT_TRUE(board.everyChainHasLiberty());
}

TEST(GoBoardTest, ProvisionalStoneNeverStaysBehind)
{
    const struct {
        const char *name;
        // Each action must drop the unconfirmed stone.
        std::function<void(GoBoard &)> action;
    } cases[] = {
        {"pass", [](GoBoard &b) { b.passOwn(StoneColour::Black); }},
        {"pointer moved more than half a step", [](GoBoard &b) { b.pointerAt(5.0, 5.51); }},
        {"received move", [](GoBoard &b) { b.applyReceived(QStringLiteral("S0303")); }},
        {"replay after an undo", [](GoBoard &b) { b.replay({}, {}); }},
        {"clear", [](GoBoard &b) { b.clear(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GoBoard board(9);
        ASSERT_EQ(board.clickOwn({5, 5}, StoneColour::Black), GoBoard::Verdict::Accepted);
        // clickOwn leaves the cell empty; only confirmProvisional writes the stone.
        EXPECT_EQ(board.cell({5, 5}), cell::Empty); // shown, not written
        c.action(board);
        EXPECT_FALSE(board.provisional());
        EXPECT_EQ(board.cell({5, 5}), cell::Empty);
        // With the stone gone, a later confirm has nothing to write and returns empty.
        EXPECT_FALSE(board.confirmProvisional());
    }
}

TEST(GoBoardTest, SecondClickConfirmsAndLists)
{
    GoBoard board = koShape();
    ASSERT_EQ(board.applyReceived(StoneColour::White, QStringLiteral("0202")), GoBoard::Received::Stone);
    ASSERT_EQ(board.clickOwn({5, 5}, StoneColour::Black), GoBoard::Verdict::Accepted);
    // The pointer is 0.4 from the cell centre on each axis, within the half step; in the
    // pass-through test, 0.51 drops the stone.
    board.pointerAt(5.4, 4.6); // still inside the cell
    const auto m = board.confirmProvisional();
    ASSERT_TRUE(m);
    EXPECT_EQ(board.cell({5, 5}), cell::Black);
    // The received white stone was move 1, so the confirmed black stone is move 2. It is listed as
    // K0505 and ends the ko set by that capture.
    EXPECT_EQ(board.moveNumber(), 2);
    EXPECT_EQ(board.moveNumberAt({5, 5}), 2);
    EXPECT_EQ(MoveEntry(board.moves().last()), QStringLiteral("K0505"));
    EXPECT_FALSE(board.koActive());
    EXPECT_EQ(board.latest(), (BoardPoint{5, 5}));
}

TEST(GoBoardTest, MoveListGrowsBeyondFiveHundred)
{
    GoBoard board(19);
    // Here 700 alternating passes must all be kept in the list and counted.
    for (int i = 0; i < 700; ++i)
        board.play(Move::pass(i % 2 ? StoneColour::White : StoneColour::Black));
    EXPECT_EQ(board.moves().size(), 700);
    EXPECT_EQ(board.moveNumber(), 700);
}

TEST(GoBoardTest, ReplayWithPassesAndSkippedEntries)
{
    const struct {
        const char *name;
        QStringList entries;
        Handicap handicap;
        int size;
        int moveNumber;
        int skipped;
        std::initializer_list<const char *> rows;
        bool ko;
    } cases[] = {
        {"passes count and stay listed", {"K0101", "S0000", "K0201", "S0000"}, {}, 9, 4, 0, {"XX......."}, false},
        {"out of range and bad entries are skipped", {"K0101", "S1001", "Kxxxx", "S0201"}, {}, 9, 2, 2,
         {"XO......."}, false},
        {"occupied entry keeps its number", {"K0101", "S0101", "K0301"}, {}, 9, 3, 0, {"X.X......"}, false},
        {"handicap first", {"S0303"}, {2, true}, 9, 1, 0, {".........", ".........", "..O...X..", ".........",
                                                            ".........", ".........", "..X......"}, false},
        {"ko restored from the last move",
         {"K0201", "S0301", "K0102", "S0402", "K0203", "S0303", "K0302", "S0202"}, {}, 9, 8, 0,
         {".XO......", "XO.O.....", ".XO......"}, true},
        {"21 lines reads columns 20 and 21", {"K2105", "S2021"}, {}, 21, 2, 0, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GoBoard board(c.size);
        board.play(Move::stone(StoneColour::White, {5, 5})); // replaced by the replay
        // skipped starts at -1, so a case expecting 0 proves the count was written.
        int skipped = -1;
        board.replayEntries(c.entries, c.handicap, &skipped);
        // Skipped entries get no number: S1001 on 9 lines and Kxxxx leave 2 moves and 2 skipped. A
        // pass, or an entry on an occupied point, still counts. Handicap stones, here black at
        // (7,3) and (3,7), come first and take no number.
        EXPECT_EQ(board.moveNumber(), c.moveNumber);
        EXPECT_EQ(skipped, c.skipped);
        // A case with no rows skips the board comparison; the 21-line board is checked after the
        // loop instead.
        if (c.rows.size() > 0) {
            EXPECT_EQ(Rows(board, int(c.rows.size())), Rows(c.rows));
        }
        // In the ko case the last entry, white at (2,2), takes the black stone played at (3,2),
        // which leaves the same ko as koShape.
        EXPECT_EQ(board.koActive(), c.ko);
        EXPECT_EQ(board.handicap(), c.handicap);
    }
    GoBoard big(21);
    // With 21 lines the two-digit columns 21 and 20 are read as written: black lands at (21,5) and
    // white at (20,21).
    big.replayEntries({"K2105", "S2021"}, {});
    EXPECT_EQ(big.cell({21, 5}), cell::Black);
    EXPECT_EQ(big.cell({20, 21}), cell::White);
}

TEST(GoBoardTest, KoAfterReplayRefusesTheRecapture)
{
    GoBoard board(9);
    board.replayEntries({"K0201", "S0301", "K0102", "S0402", "K0203", "S0303", "K0302", "S0202"}, {});
    ASSERT_TRUE(board.koActive());
    // A ko rebuilt by replay refuses the retake at (3,2) just as one made by a received capture
    // does.
    EXPECT_EQ(board.testOwnMove({3, 2}, StoneColour::Black), GoBoard::Verdict::Ko);
}

TEST(GoBoardTest, ReviewPlacementAndErase)
{
    GoBoard board(9);
    board.placeReview({1, 1}, StoneColour::Black);
    board.placeReview({1, 1}, StoneColour::White); // an occupied point takes the new colour
    EXPECT_EQ(board.cell({1, 1}), cell::White);
    board.erase({1, 1});
    EXPECT_EQ(board.cell({1, 1}), cell::Empty);
    // Review placement and erasing change only cells; they add no move number and no list entry.
    EXPECT_EQ(board.moveNumber(), 0);
    EXPECT_TRUE(board.moves().isEmpty());
}

} // namespace
} // namespace kobanza
