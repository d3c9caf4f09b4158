// Trial moves, ladders and capture reading on the scratch board. Every
// reading is followed by the consistency check of both boards.
#include "board.h"
#include "consistency.h"
#include "reading.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quorban {
namespace {

using testing::analyseBoard;
using testing::checkBoard;
using testing::checkScratch;
using testing::makeEngine;

// Builds an n by n grid of '.' rows and copies the given top rows over its top-left corner, cut to
// n in both directions; board(5, {"OX...", "....."}) gives five rows, the first "OX...", the other
// four all dots.
std::vector<std::string> board(int n, const std::vector<std::string> &top)
{
    std::vector<std::string> rows(n, std::string(n, '.'));
    for (std::size_t y = 0; y < top.size() && y < rows.size(); ++y)
        for (std::size_t x = 0; x < top[y].size() && x < rows[y].size(); ++x)
            rows[y][x] = top[y][x];
    return rows;
}

// An empty string from either check means it found nothing wrong; the main board is checked with
// the flag set and the scratch board through the engine.
void expectConsistent(const Engine &e)
{
    EXPECT_EQ(checkBoard(*e.board, true), "");
    EXPECT_EQ(checkScratch(e), "");
}

// Looks the chain up in the main board's table at (x, y). When no chain is there, the failure is
// recorded and a static default Ren is returned, so callers can still read its fields.
const Ren &chainAt(const Engine &e, int x, int y)
{
    const Ren *r = e.board->renTable.at(x, y);
    EXPECT_NE(r, nullptr);
    static const Ren none;
    return r ? *r : none;
}

// A white stone at (4,4) in the standard ladder shape.
const std::vector<std::string> kLadder = {
    ".........",
    ".........",
    "...X.....",
    "..XO.....",
    "....X....",
};

TEST(Tejun, PushForwardBackTruncate)
{
    auto e = makeEngine(board(5, {}));
    analyseBoard(*e, false);
    Goban &s = *e->scratch;
    e->captures.clear();
    // The engine's capture list, holding one stone at (2,2), is what the next push records as move
    // 1's captures.
    e->captures.push(2, 2);
    EXPECT_EQ(tejunPush(*e, s, 1, 1), 1);
    EXPECT_EQ(tejunPush(*e, s, 0, 0), 2);  // a pass records no captures
    EXPECT_EQ(s.tejun.captureCount[1], 1);
    EXPECT_EQ(s.tejun.captureCount[2], 0);
    // Replaying move 1, black's, adds its one recorded capture to black's prisoners.
    tejunForward(*e, s);
    EXPECT_EQ(s.tejun.current, 1);
    EXPECT_EQ(s.tejun.prisoners[kBlack - 1], 1) << "move 1 is black's";
    tejunForward(*e, s);
    tejunForward(*e, s);  // nothing recorded beyond length
    EXPECT_EQ(s.tejun.current, 2);
    // Three steps back from current 2 stop at 0 and take black's prisoner away again.
    tejunBack(*e, s);
    tejunBack(*e, s);
    tejunBack(*e, s);
    EXPECT_EQ(s.tejun.current, 0);
    EXPECT_EQ(s.tejun.prisoners[kBlack - 1], 0);
    tejunForward(*e, s);
    // Truncating from move 1 drops both moves and moves current back to 0 although it stood at 1;
    // the stored coordinates stay, only counts and capture lists are cleared.
    tejunTruncate(s, 1);
    EXPECT_EQ(s.tejun.length, 0);
    EXPECT_EQ(s.tejun.current, 0);
    EXPECT_EQ(s.tejun.captureCount[1], 0);
    EXPECT_EQ(s.tejun.xs[1], 1) << "truncation keeps the recorded moves in place";
    EXPECT_TRUE(s.tejun.captured[1].empty());
}

TEST(Tejun, FullSequenceRefusesMoves)
{
    auto e = makeEngine(board(5, {}));
    analyseBoard(*e, false);
    Goban &s = *e->scratch;
    // Passes fill the sequence one by one, each push returning the new length, until
    // kMaxTejunMoves are recorded.
    for (int i = 0; i < kMaxTejunMoves; ++i)
        ASSERT_EQ(tejunPush(*e, s, 0, 0), i + 1);
    EXPECT_EQ(tejunPush(*e, s, 0, 0), -1);
    EXPECT_EQ(s.tejun.length, kMaxTejunMoves);
    tejunTruncate(s, 1);
    // Playing with a full sequence fails and leaves the stones alone.
    for (int i = 0; i < kMaxTejunMoves; ++i)
        tejunPush(*e, s, 0, 0);
    // Current is moved to the end so the play below would have to append a move to the full
    // sequence.
    s.tejun.current = s.tejun.length;
    EXPECT_EQ(tejunPlay(*e, s, tejunNextColour(*e, s), 3, 3), 0);
    EXPECT_EQ(s.stones[3][3], kEmpty);
}

TEST(Tejun, PlayInsertsAPassAndUndoTakesItBack)
{
    auto e = makeEngine(board(5, {"OX...", "....."}));
    analyseBoard(*e, false);
    Goban &s = *e->scratch;
    EXPECT_EQ(tejunNextColour(*e, s), kBlack);
    // White plays while black is next, so a pass for black is recorded at index 1 and white's move
    // at index 2.
    ASSERT_EQ(tejunPlay(*e, s, kWhite, 3, 1), 1);  // pass by black first
    EXPECT_EQ(s.tejun.current, 2);
    EXPECT_EQ(s.tejun.xs[1], 0);
    // White (1,1) has its last liberty at (1,2), since (2,1) is black.
    ASSERT_EQ(tejunPlay(*e, s, kBlack, 1, 2), 1);  // captures (1,1)
    EXPECT_EQ(s.stones[1][1], kEmpty);
    EXPECT_EQ(s.tejun.prisoners[kBlack - 1], 1);
    tejunUndo(*e, s);
    EXPECT_EQ(s.stones[1][1], kWhite);
    EXPECT_EQ(s.stones[1][2], kEmpty);
    // One undo takes back white's move together with the pass inserted before it.
    tejunUndo(*e, s);
    EXPECT_EQ(s.tejun.current, 0) << "the pass went with the move";
    EXPECT_EQ(s.stones[3][1], kEmpty);
    // The scratch table is flagged valid by hand before the check, as the trial-move test below
    // also does after its undos.
    s.renTable.valid = true;
    EXPECT_EQ(checkScratch(*e), "");
}

TEST(Reading, WorkingLadderIsCaptured)
{
    // White (4,4) has liberties (5,4) and (4,5) against black at (4,3), (3,4) and (5,5).
    auto e = makeEngine(board(9, kLadder));
    analyseBoard(*e);
    const Ren &w = chainAt(*e, 4, 4);
    EXPECT_EQ(w.liberties(), 2);
    EXPECT_EQ(w.ladderVerdict, 1);
    ASSERT_GT(w.ladderLength, 1);
    // The sequence starts with black's atari and ends at the capturing point.
    EXPECT_EQ(e->board->stones[w.ladderXs[0]][w.ladderYs[0]], kEmpty);
    expectConsistent(*e);
}

TEST(Reading, LadderBrokenByAStoneOnItsPath)
{
    // The ladder can run toward the left edge or toward the top edge; a white
    // stone on one path leaves black the other, stones on both break it.
    struct Case {
        std::vector<std::pair<int, int>> breakers;
        int verdict;
    };
    for (const Case &c : {Case{{{6, 2}}, 1}, Case{{{2, 6}}, 1}, Case{{{2, 6}, {6, 2}}, 0}, Case{{{3, 6}, {6, 3}}, 0}}) {
        auto rows = board(9, kLadder);
        for (auto [x, y] : c.breakers)
            rows[y - 1][x - 1] = 'O';
        auto e = makeEngine(rows);
        analyseBoard(*e);
        EXPECT_EQ(chainAt(*e, 4, 4).ladderVerdict, c.verdict) << c.breakers.size() << " breakers, first at "
                                                              << c.breakers[0].first << "," << c.breakers[0].second;
        expectConsistent(*e);
    }
}

TEST(Reading, LadderLongerThanTheDepthEscapes)
{
    // The same shape in the middle of 19 lines: the ladder works in Go, but
    // it needs more than 15 moves to reach an edge.
    std::vector<std::string> rows(19, std::string(19, '.'));
    // Shifting the shape by 6 on each axis puts the white stone at (10,10).
    for (std::size_t y = 0; y < kLadder.size(); ++y)
        for (std::size_t x = 0; x < kLadder[y].size(); ++x)
            rows[y + 6][x + 6] = kLadder[y][x];
    auto e = makeEngine(rows);
    analyseBoard(*e);
    const Ren &w = chainAt(*e, 10, 10);
    // A line cut off at the depth limit before a capture counts as an escape, verdict 0.
    EXPECT_EQ(w.ladderVerdict, 0);
    EXPECT_EQ(w.ladderLength, 15) << "the line is cut at 15 moves";
    expectConsistent(*e);
}

TEST(Reading, ChainRescuedByCapturing)
{
    // The black stone at (4,3) is itself in atari: white captures it.
    auto rows = board(9, kLadder);
    // These two stones take (4,2) and (5,3) from black (4,3), leaving it only (3,3).
    rows[1][3] = 'O';  // (4,2)
    rows[2][4] = 'O';  // (5,3)
    auto e = makeEngine(rows);
    analyseBoard(*e);
    EXPECT_EQ(chainAt(*e, 4, 3).liberties(), 1);
    EXPECT_EQ(chainAt(*e, 4, 4).ladderVerdict, 0);
    expectConsistent(*e);
}

TEST(Reading, ChainInAtariThatCannotExtendIsCapturedWithoutReading)
{
    // White (2,1) could only extend to (3,1), where it would keep one liberty.
    auto e = makeEngine(board(5, {"XO.X.", ".X.X.", "..X.."}));
    analyseBoard(*e);
    const Goban &g = *e->board;
    // Precondition: the table holds 1 for white at (3,1), the one liberty of white (2,1).
    ASSERT_EQ(g.utuTrr[kWhite - 1][3][1], 1);
    const Ren &w = chainAt(*e, 2, 1);
    EXPECT_EQ(w.ladderVerdict, 1);
    EXPECT_EQ(w.ladderLength, 0) << "no line was read";
    // A capture without a read line still marks the chain dead, in the chain and in the board's
    // dead map.
    EXPECT_EQ(w.dead, 1);
    EXPECT_EQ(g.dead[2][1], 1);
    expectConsistent(*e);
}

TEST(Reading, ChainInAtariThatRunsAway)
{
    // White (4,3) is surrounded on three sides by black and keeps one liberty at (5,3), which
    // leads into open board.
    auto e = makeEngine(board(9, {".........", "...X.....", "..XO.....", "...X....."}));
    analyseBoard(*e);
    const Ren &w = chainAt(*e, 4, 3);
    EXPECT_EQ(w.liberties(), 1);
    EXPECT_EQ(w.ladderVerdict, 0);
    EXPECT_EQ(w.dead, 0);
    expectConsistent(*e);
}

TEST(Reading, AtariNextToADeadChainOfTwoStonesIsNotDead)
{
    // Black (2,1)-(3,1) cannot escape; white (4,1) in atari beside it is
    // captured by reading but stays alive because it takes the two stones.
    auto e = makeEngine(board(5, {".XXO.", "OOOXO"}));
    analyseBoard(*e);
    const Goban &g = *e->board;
    // Black (2,1)-(3,1) has only (1,1) left; white (4,1) has only (5,1).
    const Ren &b = chainAt(*e, 2, 1);
    const Ren &w = chainAt(*e, 4, 1);
    EXPECT_EQ(b.ladderVerdict, 1);
    EXPECT_EQ(b.dead, 1);
    EXPECT_EQ(g.dead[2][1], 1);
    EXPECT_EQ(w.ladderVerdict, 1);
    EXPECT_EQ(w.dead, 0);
    EXPECT_EQ(w.groupDead, 1) << "clearing dead leaves groupDead as it was";
    EXPECT_EQ(g.dead[4][1], 0);
    expectConsistent(*e);
}

TEST(Reading, ReadingSingleChainsLeavesTheScratchBoardAsItWas)
{
    auto e = makeEngine(board(9, kLadder));
    analyseBoard(*e, false);
    // readLadder returns the verdict directly; the test expects the engine's selector to read 1
    // afterwards.
    EXPECT_EQ(readLadder(*e, 4, 4), 1);
    EXPECT_EQ(e->selector, 1);
    expectConsistent(*e);
    // The line ends with the capturing point.
    ASSERT_GT(e->ladder.count, 0);
    const Point last = e->ladder.moves[e->ladder.count - 1];
    EXPECT_EQ(e->board->stones[last.x][last.y], kEmpty);
    // Asking again must give the same answer, so the first reading may leave nothing behind on the
    // scratch board that changes it.
    EXPECT_EQ(readLadder(*e, 4, 4), 1) << "a second reading gives the same verdict";
    expectConsistent(*e);
}

TEST(Reading, EndgamePositionReadsEveryShortChain)
{
    const std::vector<std::string> rows = {
        "...OX.X.XO.O.......",
        "..OXXXOXXOO..O.X...",
        ".O.OXOOOX.OOOXX.XX.",
        "..OOXXO.XXXOXX.X..X",
        "...OX.OX.X.OOX.XOX.",
        "..OXXXOOXX.O.OXOOOX",
        ".O.OXOO.XOOOOXXXO.O",
        "..OOOX.OXXXXOO.XXOO",
        ".OXXXXXOO.XOOX.X.XO",
        "OOXOOOXXO.XO.OXXXX.",
        ".OXO.OX.OOXOOOOXOOX",
        "OXXXOOXX.OXXXOXXXO.",
        "XXOOO.OXOOOXOOXO.OO",
        ".XXO.OXXXOXXXOOOOXX",
        "XXOXOOOXOXXOXO.OXX.",
        "..XXOOXXOOXXOOOOOX.",
        ".XXOO.OXX.X.XXXOXXX",
        "..XXOOOOXXXXOXOO.X.",
        "...XO.OX.X.XOXO.OXX",
    };
    auto e = makeEngine(rows);
    analyseBoard(*e);
    int read = 0;
    const RenTable &t = e->board->renTable;
    // Chain ids run from 1 to count; entries of colour kEmpty are skipped, so only stone chains
    // with one or two liberties are counted.
    for (int i = 1; i <= t.count; ++i) {
        const Ren &r = *t.get(i);
        if (r.colour != kEmpty && (r.liberties() == 1 || r.liberties() == 2)) {
            ++read;
            EXPECT_TRUE(r.ladderVerdict == 0 || r.ladderVerdict == 1);
            EXPECT_LE(r.ladderLength, kLadderMoves);
        }
    }
    // At least six such chains must have been read in this position.
    EXPECT_GT(read, 5);
    expectConsistent(*e);
}

} // namespace
} // namespace quorban

namespace quorban {
namespace {

// While trial moves are applied the reader takes chains from the stones; they
// must come out exactly as a full build of the table lists them.
TEST(Reading, ChainViewsMatchAFullBuildAfterTrialMoves)
{
    auto e = makeEngine(board(9, {
        "..OX.X...",
        ".OXX.XO..",
        "..OXO.O..",
        ".OXXO....",
        "..OX.XO..",
        "...OX.X..",
    }));
    analyseBoard(*e, false);
    Goban &s = *e->scratch;
    // A second engine whose table is rebuilt from scratch after every trial move gives the
    // reference answer.
    auto fresh = std::make_unique<Engine>();
    fresh->board = std::make_unique<Goban>();
    unsigned seed = 12345;
    int played = 0;
    for (int step = 0; step < 400 && played < 60; ++step) {
        // Linear congruential step; x comes from the bits above 16 and y from those above 8, each
        // mapped to 1..9.
        seed = seed * 1103515245u + 12345u;
        const int x = 1 + int(seed >> 16) % 9;
        const int y = 1 + int(seed >> 8) % 9;
        // Illegal plays are skipped; at most 400 tries are made, stopping at 60 successful plays.
        if (!tejunPlay(*e, s, tejunNextColour(*e, s), x, y))
            continue;
        ++played;
        Goban &f = *fresh->board;
        f.setSize(9);
        // The whole kDim by kDim stone array is copied, so the fresh board holds exactly the
        // scratch position.
        for (int i = 0; i < kDim; ++i)
            for (int j = 0; j < kDim; ++j)
                f.stones[i][j] = s.stones[i][j];
        buildRenTable(*fresh, f);
        for (int i = 1; i <= f.renTable.count; ++i) {
            const Ren &r = *f.renTable.get(i);
            if (r.colour == kEmpty)
                continue;
            ChainView v;
            // The chain is read from its last listed point; the view must give the same liberty
            // count and, in the same order, up to kViewLibs of its liberties.
            readChain(*e, s, r.xs[r.pointCount - 1], r.ys[r.pointCount - 1], v);
            ASSERT_EQ(v.libCount, r.liberties());
            for (int k = 0; k < std::min(v.libCount, kViewLibs); ++k) {
                EXPECT_EQ(v.libs[k].x, r.libertyXs[k]);
                EXPECT_EQ(v.libs[k].y, r.libertyYs[k]);
            }
            // Each touching chain in atari contributes its one liberty, in the order the chain's
            // touching list holds them.
            std::vector<Point> atari;
            for (int16_t n : r.touching) {
                const Ren &o = *f.renTable.get(n);
                if (o.liberties() == 1)
                    atari.push_back(Point{o.libertyXs[0], o.libertyYs[0]});
            }
            ASSERT_EQ(v.atariCount, int(atari.size()));
            for (int k = 0; k < v.atariCount; ++k)
                EXPECT_EQ(v.atariLibs[k], atari[k]);
        }
        // Every seventh successful play is undone, so the comparison also runs on positions
        // reached through undo.
        if (played % 7 == 0)
            tejunUndo(*e, s);
    }
    EXPECT_GT(played, 20);
    // Unwinding every trial move must bring the scratch board back to a state that passes the
    // check.
    while (s.tejun.current > 0)
        tejunUndo(*e, s);
    s.renTable.valid = true;
    EXPECT_EQ(checkScratch(*e), "");
}

} // namespace
} // namespace quorban

namespace quorban {
namespace {

#include "ladder_oracle.inc"

// Every two-liberty chain of whole positions against the recorded answers of
// another engine.
TEST(Reading, LaddersAgreeWithGnuGo)
{
    for (const LadderOracleCase &c : kLadderOracle) {
        auto e = makeEngine(c.rows);
        analyseBoard(*e);
        // Each listed chain must have exactly two liberties and the verdict recorded for it.
        for (const auto &[x, y, verdict] : c.chains) {
            const Ren &r = chainAt(*e, x, y);
            EXPECT_EQ(r.liberties(), 2) << c.name << " " << x << "," << y;
            EXPECT_EQ(r.ladderVerdict, verdict) << c.name << " " << x << "," << y;
        }
        expectConsistent(*e);
    }
}

} // namespace
} // namespace quorban
