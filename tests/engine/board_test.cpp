// Chains, regions, flood fill, the move test and the move maps.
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

// n rows of n empty points, for makeEngine.
std::vector<std::string> emptyRows(int n) { return std::vector<std::string>(n, std::string(n, '.')); }

TEST(Board, CornerStoneHasTwoEdgeContactsAndTwoLiberties)
{
    auto e = makeEngine({"X....", ".....", ".....", ".....", "....."});
    analyseBoard(*e);
    // Points are (x, y) from 1; a corner stone touches the off-board ring on two sides.
    const Ren *r = e->board->renTable.at(1, 1);
    ASSERT_NE(r, nullptr);
    // The first stone in scan order gets number 1.
    EXPECT_EQ(r->number, 1);
    EXPECT_EQ(r->neighbourCount[kEdge], 2);
    EXPECT_EQ(r->liberties(), 2);
    EXPECT_EQ(r->libertyXs, (std::vector<int16_t>{2, 1}));  // (2,1) then (1,2): table order
    EXPECT_EQ(r->libertyYs, (std::vector<int16_t>{1, 2}));
    // An empty string means the tables agree with ones rebuilt from the stones alone.
    EXPECT_EQ(checkBoard(*e->board, true), "");
}

TEST(Board, EmptyBoardIsOneRegion)
{
    for (int n : {2, 9, 19, 21}) {
        auto e = makeEngine(emptyRows(n));
        analyseBoard(*e);
        const RenTable &t = e->board->renTable;
        ASSERT_EQ(t.count, 1) << n;
        EXPECT_EQ(t.get(1)->colour, kEmpty);
        // The region holds every point, and each side's n points touch the edge once each, for 4n
        // edge contacts: 76 on 19 lines.
        EXPECT_EQ(t.get(1)->pointCount, n * n);
        EXPECT_EQ(t.get(1)->touchCount, 0);
        EXPECT_EQ(t.get(1)->neighbourCount[kEdge], 4 * n);
        EXPECT_EQ(checkBoard(*e->board, true), "");
        EXPECT_EQ(checkScratch(*e), "");
    }
}

TEST(Board, TouchingChainListedOnce)
{
    auto e = makeEngine({
        ".X...",
        "XOX..",
        ".X...",
        ".....",
        ".....",
    });
    analyseBoard(*e);
    const RenTable &t = e->board->renTable;
    const Ren *white = t.at(2, 2);
    ASSERT_NE(white, nullptr);
    // touchCount counts distinct chains of the other colour, not contacts.
    EXPECT_EQ(white->touchCount, 4);       // four separate black stones
    const Ren *black = t.at(2, 1);
    EXPECT_EQ(black->touchCount, 1);
    // A black chain touching the white chain at two points appears once.
    auto e2 = makeEngine({
        "XX...",
        "OOX..",
        "XX...",
        ".....",
        ".....",
    });
    analyseBoard(*e2);
    const Ren *w2 = e2->board->renTable.at(1, 2);
    // The white chain (1,2)–(2,2) touches the top black chain at two points, (3,2) and the bottom
    // chain: three chains.
    EXPECT_EQ(w2->touchCount, 3);
    // An impossible position with no liberties is still tabled as it stands.
    EXPECT_EQ(w2->liberties(), 0);
    EXPECT_EQ(checkBoard(*e2->board, true), "");
}

TEST(Board, ChainsNumberedBeforeRegionsInScanOrder)
{
    auto e = makeEngine({
        "..O..",
        "X....",
        ".....",
        "...XX",
        "O....",
    });
    analyseBoard(*e);
    const RenTable &t = e->board->renTable;
    // Stones first, row by row and left to right within a row: (3,1), (1,2), the pair on row 4,
    // (1,5); the empty region comes after every chain.
    EXPECT_EQ(t.numberAt(3, 1), 1);
    EXPECT_EQ(t.numberAt(1, 2), 2);
    EXPECT_EQ(t.numberAt(4, 4), 3);
    EXPECT_EQ(t.numberAt(5, 4), 3);
    EXPECT_EQ(t.numberAt(1, 5), 4);
    EXPECT_EQ(t.numberAt(1, 1), 5);  // the one empty region
    EXPECT_EQ(t.count, 5);
}

TEST(Board, FloodFillIsBreadthFirstInTableOrder)
{
    auto e = makeEngine({
        ".....",
        ".XXX.",
        ".X...",
        ".....",
        ".....",
    });
    // Starts on a black stone, so the fill must visit only the connected black stones.
    floodFill(*e, *e->board, 2, 2);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < e->flood.count; ++i)
        got.emplace_back(e->flood.xs[i], e->flood.ys[i]);
    // p, then its neighbours (0,-1), (+1,0), (0,+1), (-1,0), layer by layer.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {2, 3}, {4, 2}}));
}

// Stones sit where x+y is even, so every stone and every empty point is cut off from its
// neighbours and gets its own entry: n·n entries in all.
TEST(Board, CrowdedPositionsGrowTheTable)
{
    // A lattice of single stones: far more than 199 chains and regions.
    for (int n : {19, 21}) {
        std::vector<std::string> rows;
        for (int y = 0; y < n; ++y) {
            std::string row;
            for (int x = 0; x < n; ++x)
                row += (x + y) % 2 == 0 ? ((x / 2) % 2 ? 'X' : 'O') : '.';
            rows.push_back(row);
        }
        auto e = makeEngine(rows);
        analyseBoard(*e);
        EXPECT_EQ(e->board->renTable.count, n * n);
        EXPECT_EQ(checkBoard(*e->board, true), "");
        EXPECT_EQ(checkScratch(*e), "");
    }
}

TEST(Board, ImpossiblePositionsStayInsideTheArrays)
{
    // A full board of one colour, a chain without liberties, a full
    // checkerboard: nothing to read, nothing out of range.
    std::vector<std::vector<std::string>> positions = {
        std::vector<std::string>(21, std::string(21, 'X')),
        {"XO", "OX"},
        {"OOO", "OXO", "OOO"},
    };
    std::vector<std::string> checker;
    for (int y = 0; y < 21; ++y) {
        std::string row;
        for (int x = 0; x < 21; ++x)
            row += (x + y) % 2 ? 'X' : 'O';
        checker.push_back(row);
    }
    positions.push_back(checker);
    for (const auto &rows : positions) {
        auto e = makeEngine(rows);
        analyseBoard(*e);
        // The relation tables are built too, so their reads on these positions are covered as
        // well.
        testing::analyseRelations(*e);
        EXPECT_EQ(checkBoard(*e->board, true), "");
        EXPECT_EQ(checkScratch(*e), "");
    }
}

TEST(Board, LineOfPoints)
{
    auto e = makeEngine(emptyRows(19));
    const Goban &g = *e->board;
    // The distance to the nearest edge, counting from 1: (17,10) is 19−17+1 = 3, and the centre
    // (10,10) is 10.
    EXPECT_EQ(lineOf(g, 1, 10), 1);
    EXPECT_EQ(lineOf(g, 19, 19), 1);
    EXPECT_EQ(lineOf(g, 4, 4), 4);
    EXPECT_EQ(lineOf(g, 10, 10), 10);
    EXPECT_EQ(lineOf(g, 17, 10), 3);
}

struct MoveCase {
    const char *name;
    std::vector<std::string> rows;
    int colour, x, y;
    // The code moveTest must return, and how many stones it must report in e->captures.
    int result;
    int captured;
};

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, Result)
{
    const MoveCase &c = GetParam();
    auto e = makeEngine(c.rows);
    // Tables only, no reading, since moveTest needs only the stones and chains.
    analyseBoard(*e, false);
    Goban &g = *e->board;
    // The whole array, edge ring included, so any write anywhere by the move test is caught.
    const auto before = std::vector<int16_t>(&g.stones[0][0], &g.stones[0][0] + kDim * kDim);
    EXPECT_EQ(moveTest(*e, g, c.colour, c.x, c.y), c.result);
    EXPECT_EQ(e->captures.count, c.captured);
    const auto after = std::vector<int16_t>(&g.stones[0][0], &g.stones[0][0] + kDim * kDim);
    EXPECT_EQ(before, after) << "the move test leaves the stones as they were";
}

// Off the board counts as occupied because the point lies on the edge ring. Taking a ko is legal
// here because no earlier capture is on record.
INSTANTIATE_TEST_SUITE_P(Board, MoveTest, ::testing::Values(
    MoveCase{"occupied", {"X..", "...", "..."}, kWhite, 1, 1, kMoveOccupied, 0},
    MoveCase{"off the board", {"...", "...", "..."}, kBlack, 4, 1, kMoveOccupied, 0},
    MoveCase{"open point", {"...", "...", "..."}, kBlack, 2, 2, kMoveLegal, 0},
    MoveCase{"suicide in an eye", {".X.", "X.X", ".X."}, kWhite, 2, 2, kMoveSuicide, 0},
    MoveCase{"own last liberty", {"XO...", ".O...", "O....", ".....", "....."}, kBlack, 1, 2, kMoveSuicide, 0},
    MoveCase{"filling the last liberty captures", {"XO...", "XO...", ".O...", "O....", "....."}, kWhite, 1, 3, kMoveLegal, 2},
    MoveCase{"capture in the corner", {"OX...", ".....", ".....", ".....", "....."}, kBlack, 1, 2, kMoveLegal, 1},
    MoveCase{"taking a ko without history", {".XO..", "XO.O.", ".XO..", ".....", "....."}, kBlack, 3, 2, kMoveLegal, 1}
), [](const ::testing::TestParamInfo<MoveCase> &i) {
    // Test names may hold only letters, digits and underscores, so "off the board" becomes
    // off_the_board.
    std::string s = i.param.name;
    for (char &ch : s)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
});

TEST(Board, KoRetakeRefusedRightAfterTheCapture)
{
    // Black takes the ko at (3,2) as the third trial move; white may not take
    // back at (2,2) at once.
    auto e = makeEngine({
        ".XO..",
        "XO.O.",
        ".XO..",
        ".....",
        ".....",
    });
    analyseBoard(*e, false);
    // Trial moves are played on the scratch board with selector 2; selector 1 is restored at the
    // end, which checkScratch demands.
    Goban &s = *e->scratch;
    e->selector = 2;
    // Two moves far away first, so that black's capture is trial move 3.
    ASSERT_EQ(tejunPlay(*e, s, kBlack, 5, 5), 1);
    ASSERT_EQ(tejunPlay(*e, s, kWhite, 5, 4), 1);
    ASSERT_EQ(tejunPlay(*e, s, kBlack, 3, 2), 1);
    // The capture is recorded against move 3, which is what the ko test reads.
    EXPECT_EQ(s.tejun.captureCount[3], 1);
    EXPECT_EQ(s.stones[2][2], kEmpty);
    EXPECT_EQ(moveTest(*e, s, kWhite, 2, 2), kMoveKo);
    // A refused trial move returns 0 and does not advance the move count.
    EXPECT_EQ(tejunPlay(*e, s, kWhite, 2, 2), 0);
    EXPECT_EQ(s.tejun.current, 3);
    // Elsewhere first, then the retake is a fresh capture.
    ASSERT_EQ(tejunPlay(*e, s, kWhite, 4, 5), 1);
    ASSERT_EQ(tejunPlay(*e, s, kBlack, 3, 5), 1);
    EXPECT_EQ(moveTest(*e, s, kWhite, 2, 2), kMoveLegal);
    while (s.tejun.current > 0)
        tejunUndo(*e, s);
    e->selector = 1;
    // checkBoard rejects a table marked invalid, so the flag is set again before the check.
    s.renTable.valid = true;
    EXPECT_EQ(checkScratch(*e), "");
}

TEST(Board, UtenaiForTheColourThatCannotPlay)
{
    auto e = makeEngine({
        ".X...",
        "X.X..",
        ".X...",
        ".....",
        "....O",
    });
    analyseBoard(*e);
    const Goban &g = *e->board;
    // For white, the centre point is the one empty point with no liberty and no capture; for black
    // it is an ordinary empty point.
    EXPECT_EQ(g.utenai[kWhite - 1][2][2], 1);
    EXPECT_EQ(g.utenai[kBlack - 1][2][2], 0);
    EXPECT_EQ(g.utenai[kWhite - 1][1][1], 1) << "no liberty in the corner either";
    EXPECT_EQ(g.utenai[kWhite - 1][4][1], 0) << "has an empty neighbour";
    EXPECT_EQ(g.utenai[kBlack - 1][2][1], 1) << "occupied";
    EXPECT_EQ(g.utenai[kWhite - 1][5][5], 1) << "occupied";

    // The same point is playable for white when it captures there.
    auto e2 = makeEngine({
        "OXO..",
        "X.X..",
        "OXO..",
        ".O...",
        ".....",
    });
    analyseBoard(*e2);
    // White at (2,2) leaves all four black stones without liberties, so the move captures and is
    // allowed.
    EXPECT_EQ(e2->board->toru[kWhite - 1][2][2], 1);
    EXPECT_EQ(e2->board->utenai[kWhite - 1][2][2], 0);
}

TEST(Board, UtuTrrWhenTheMoveLeavesOneLiberty)
{
    // Black at (3,2) inside three white stones keeps one liberty; white there
    // joins its stones and is safe.
    auto e = makeEngine({
        "..O..",
        ".O.O.",
        ".....",
        ".....",
        ".....",
    });
    analyseBoard(*e);
    const Goban &g = *e->board;
    // Black at (3,2) has white on three sides and only (3,3) empty.
    EXPECT_EQ(g.utuTrr[kBlack - 1][3][2], 1);
    EXPECT_EQ(g.utuTrr[kWhite - 1][3][2], 0);
    EXPECT_EQ(g.utuTrr[kBlack - 1][3][3], 0) << "two empty neighbours";

    // Black capturing the white stone at (2,1) is left with one liberty.
    auto e2 = makeEngine({
        "XO.O.",
        ".XO..",
        "..X..",
        ".....",
        ".....",
    });
    analyseBoard(*e2);
    const Goban &g2 = *e2->board;
    // Black at (3,1) takes (2,1), whose other neighbours are black, and is then left with only
    // (2,1) as a liberty.
    ASSERT_EQ(g2.toru[kBlack - 1][3][1], 1);
    EXPECT_EQ(g2.utenai[kBlack - 1][3][1], 0);
    EXPECT_EQ(g2.utuTrr[kBlack - 1][3][1], 1);
    EXPECT_EQ(checkBoard(g2, true), "");
}

} // namespace
} // namespace quorban

namespace quorban {
namespace {

// Positions of random colours, legal or not, on every board size: the tables
// rebuild to the same result and nothing is read or written out of range
// (the sanitizer build runs this too).
TEST(Board, RandomPositionsOnEverySize)
{
    // A linear congruential generator with a fixed seed, so every run builds the same positions;
    // the shift drops the low bits.
    unsigned seed = 20261213;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3; ++round) {
        // Every size from 1 up to the largest, so the edge ring is checked at each one.
        for (int n = 1; n <= kMaxSize; ++n) {
            // Between 20% and 89% of points get a stone.
            const unsigned density = 20 + next() % 70;  // per cent of stones
            std::vector<std::string> rows(n, std::string(n, '.'));
            for (auto &row : rows)
                for (char &c : row)
                    if (next() % 100 < density)
                        c = next() % 2 ? 'X' : 'O';
            auto e = makeEngine(rows);
            analyseBoard(*e);
            testing::analyseRelations(*e);
            ASSERT_EQ(checkBoard(*e->board, true), "") << "size " << n << " round " << round;
            ASSERT_EQ(checkScratch(*e), "") << "size " << n << " round " << round;
            const RenTable &t = e->board->renTable;
            // Every link must name a chain the table has.
            for (int i = 1; i <= t.count; ++i)
                for (int k = 0; k < t.get(i)->linkCount; ++k)
                    EXPECT_EQ(t.get(t.get(i)->links[k]) != nullptr, true);
        }
    }
}

} // namespace
} // namespace quorban
