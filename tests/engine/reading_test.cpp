// Trial moves, ladders and capture reading on the scratch board. Every
// reading is followed by the consistency check of both boards.
#include "board.h"
#include "consistency.h"
#include "reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorban {
namespace {

using testing::analyseBoard;
using testing::checkBoard;
using testing::checkScratch;
using testing::makeEngine;

std::vector<std::string> board(int n, const std::vector<std::string> &top)
{
    std::vector<std::string> rows(n, std::string(n, '.'));
    for (std::size_t y = 0; y < top.size() && y < rows.size(); ++y)
        for (std::size_t x = 0; x < top[y].size() && x < rows[y].size(); ++x)
            rows[y][x] = top[y][x];
    return rows;
}

void expectConsistent(const Engine &e)
{
    EXPECT_EQ(checkBoard(*e.board, true), "");
    EXPECT_EQ(checkScratch(e), "");
}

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
    e->captures.push(2, 2);
    EXPECT_EQ(tejunPush(*e, s, 1, 1), 1);
    EXPECT_EQ(tejunPush(*e, s, 0, 0), 2);  // a pass records no captures
    EXPECT_EQ(s.tejun.captureCount[1], 1);
    EXPECT_EQ(s.tejun.captureCount[2], 0);
    tejunForward(*e, s);
    EXPECT_EQ(s.tejun.current, 1);
    EXPECT_EQ(s.tejun.prisoners[kBlack - 1], 1) << "move 1 is black's";
    tejunForward(*e, s);
    tejunForward(*e, s);  // nothing recorded beyond length
    EXPECT_EQ(s.tejun.current, 2);
    tejunBack(*e, s);
    tejunBack(*e, s);
    tejunBack(*e, s);
    EXPECT_EQ(s.tejun.current, 0);
    EXPECT_EQ(s.tejun.prisoners[kBlack - 1], 0);
    tejunForward(*e, s);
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
    for (int i = 0; i < kMaxTejunMoves; ++i)
        ASSERT_EQ(tejunPush(*e, s, 0, 0), i + 1);
    EXPECT_EQ(tejunPush(*e, s, 0, 0), -1);
    EXPECT_EQ(s.tejun.length, kMaxTejunMoves);
    tejunTruncate(s, 1);
    // Playing with a full sequence fails and leaves the stones alone.
    for (int i = 0; i < kMaxTejunMoves; ++i)
        tejunPush(*e, s, 0, 0);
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
    ASSERT_EQ(tejunPlay(*e, s, kWhite, 3, 1), 1);  // pass by black first
    EXPECT_EQ(s.tejun.current, 2);
    EXPECT_EQ(s.tejun.xs[1], 0);
    ASSERT_EQ(tejunPlay(*e, s, kBlack, 1, 2), 1);  // captures (1,1)
    EXPECT_EQ(s.stones[1][1], kEmpty);
    EXPECT_EQ(s.tejun.prisoners[kBlack - 1], 1);
    tejunUndo(*e, s);
    EXPECT_EQ(s.stones[1][1], kWhite);
    EXPECT_EQ(s.stones[1][2], kEmpty);
    tejunUndo(*e, s);
    EXPECT_EQ(s.tejun.current, 0) << "the pass went with the move";
    EXPECT_EQ(s.stones[3][1], kEmpty);
    s.renTable.valid = true;
    EXPECT_EQ(checkScratch(*e), "");
}

TEST(Reading, WorkingLadderIsCaptured)
{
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
    for (const auto &breaker : {std::pair{7, 7}, std::pair{8, 6}, std::pair{6, 8}}) {
        auto rows = board(9, kLadder);
        rows[breaker.second - 1][breaker.first - 1] = 'O';
        auto e = makeEngine(rows);
        analyseBoard(*e);
        EXPECT_EQ(chainAt(*e, 4, 4).ladderVerdict, 0) << breaker.first << "," << breaker.second;
        expectConsistent(*e);
    }
}

TEST(Reading, LadderLongerThanTheDepthEscapes)
{
    auto e = makeEngine(board(19, kLadder));
    analyseBoard(*e);
    EXPECT_EQ(chainAt(*e, 4, 4).ladderVerdict, 0) << "the ladder runs on past 15 moves";
    expectConsistent(*e);
}

TEST(Reading, ChainRescuedByCapturing)
{
    // The black stone at (4,3) is itself in atari: white captures it.
    auto rows = board(9, kLadder);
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
    ASSERT_EQ(g.utuTrr[kWhite - 1][3][1], 1);
    const Ren &w = chainAt(*e, 2, 1);
    EXPECT_EQ(w.ladderVerdict, 1);
    EXPECT_EQ(w.ladderLength, 0) << "no line was read";
    EXPECT_EQ(w.dead, 1);
    EXPECT_EQ(g.dead[2][1], 1);
    expectConsistent(*e);
}

TEST(Reading, ChainInAtariThatRunsAway)
{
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
    e->selector = 2;
    EXPECT_EQ(readLadder(*e, 4, 4), 1);
    e->selector = 1;
    expectConsistent(*e);
    // The line ends with the capturing point.
    ASSERT_GT(e->ladder.count, 0);
    const Point last = e->ladder.moves[e->ladder.count - 1];
    EXPECT_EQ(e->board->stones[last.x][last.y], kEmpty);
    e->selector = 2;
    EXPECT_EQ(readLadder(*e, 4, 4), 1) << "a second reading gives the same verdict";
    e->selector = 1;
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
    for (int i = 1; i <= t.count; ++i) {
        const Ren &r = *t.get(i);
        if (r.colour != kEmpty && (r.liberties() == 1 || r.liberties() == 2)) {
            ++read;
            EXPECT_TRUE(r.ladderVerdict == 0 || r.ladderVerdict == 1);
            EXPECT_LE(r.ladderLength, kLadderMoves);
        }
    }
    EXPECT_GT(read, 5);
    expectConsistent(*e);
}

} // namespace
} // namespace quorban
