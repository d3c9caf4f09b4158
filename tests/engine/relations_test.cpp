// Relations between stones, chain links and the reach of each colour.
#include "board.h"
#include "consistency.h"
#include "relations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorban {
namespace {

using testing::analyseBoard;
using testing::analyseRelations;
using testing::checkBoard;
using testing::makeEngine;

std::vector<std::string> board(int n, const std::vector<std::string> &top)
{
    std::vector<std::string> rows(n, std::string(n, '.'));
    for (std::size_t y = 0; y < top.size() && y < rows.size(); ++y)
        for (std::size_t x = 0; x < top[y].size() && x < rows[y].size(); ++x)
            rows[y][x] = top[y][x];
    return rows;
}

std::unique_ptr<Engine> analysed(const std::vector<std::string> &rows)
{
    auto e = makeEngine(rows);
    analyseBoard(*e);
    analyseRelations(*e);
    return e;
}

// The relation at (x, y) whose target is (tx, ty), or nullptr.
struct Found {
    int kind = -1;
    int strength = -1;
};

Found relation(const Engine &e, int x, int y, int tx, int ty)
{
    const KankeiRecord &r = e.board->relations[x][y];
    for (int i = 0; i < r.count; ++i)
        if (r.targets[i].x == tx && r.targets[i].y == ty)
            return Found{r.kinds[i], r.strengths[i]};
    return {};
}

bool linked(const Engine &e, int x1, int y1, int x2, int y2)
{
    const Ren *a = e.board->renTable.at(x1, y1);
    const Ren *b = e.board->renTable.at(x2, y2);
    if (!a || !b)
        return false;
    bool ab = false, ba = false;
    for (int i = 0; i < a->linkCount; ++i)
        ab = ab || a->links[i] == b->number;
    for (int i = 0; i < b->linkCount; ++i)
        ba = ba || b->links[i] == a->number;
    EXPECT_EQ(ab, ba) << "links go both ways";
    return ab;
}

TEST(Relations, GeometryTableIsSymmetric)
{
    for (int i = 0; i < kRelationDirections; ++i) {
        bool opposite = false;
        for (int j = 0; j < kRelationDirections; ++j)
            opposite = opposite || (kRelDx[j] == -kRelDx[i] && kRelDy[j] == -kRelDy[i] && kRelKind[j] == kRelKind[i]);
        EXPECT_TRUE(opposite) << i;
    }
    EXPECT_EQ(kRelKind[0], 1);
    EXPECT_EQ(kRelKind[8], 3);
    EXPECT_EQ(kRelKind[24], 6);
    EXPECT_EQ(kRelKind[44], 10);
}

TEST(Reach, EmptyPointNextToAStone)
{
    auto e = analysed(board(9, {".........", ".........", ".........", "....X...."}));
    // (5,3) is just above the stone at (5,4).
    const Found f = relation(*e, 5, 3, 5, 4);
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.strength, kBlack);
    EXPECT_GE(e->reachClose[kBlack][5][3], 1);
    EXPECT_EQ(e->reachClose[kWhite][5][3], 0);
}

TEST(Reach, OneSpaceAwayOnAnOpenLine)
{
    auto e = analysed(board(9, {".........", ".........", ".........", ".........", "....O...."}));
    // (5,3) looks down at (5,5) over the empty (5,4).
    const Found f = relation(*e, 5, 3, 5, 5);
    EXPECT_EQ(f.kind, 3);
    EXPECT_EQ(f.strength, kWhite);
    EXPECT_EQ(e->reachClose[kWhite][5][3], 1);

    // Both side points occupied: the relation stays, the reach does not.
    auto e2 = analysed(board(9, {".........", ".........", "...X.X...", ".........", "....O...."}));
    EXPECT_EQ(relation(*e2, 5, 3, 5, 5).kind, 3);
    EXPECT_EQ(e2->reachClose[kWhite][5][3], 0);
}

TEST(Reach, DeadStoneCountsForTheOpponent)
{
    // The white stone at (2,1) is captured (no way out): it reaches (1,1) for black.
    auto e = analysed(board(5, {".OX..", "OX...", "X...."}));
    ASSERT_EQ(e->board->dead[2][1], 1);
    EXPECT_EQ(e->reachClose[kWhite][1][1], 0);
    EXPECT_GE(e->reachClose[kBlack][1][1], 1);
    EXPECT_EQ(relation(*e, 1, 1, 2, 1).strength, kWhite) << "the relation names the stone's own colour";
}

TEST(Reach, EdgeContactsAndFarReach)
{
    auto e = analysed(board(9, {".........", ".........", ".........", "X........"}));
    // (1,1) sees the edge on two sides.
    EXPECT_GE(e->reachClose[kEdge][1][1], 2);
    // (4,4) looks along the line at the stone three points away.
    EXPECT_EQ(relation(*e, 4, 4, 1, 4).kind, 6);
    EXPECT_EQ(e->reachFar[kBlack][4][4], 1);
}

TEST(Reach, FirstLinePointsLookFourAwayWithinTheArrays)
{
    // Stones everywhere near the edges of the largest and smallest boards.
    for (int n : {2, 3, 21}) {
        std::vector<std::string> rows;
        for (int y = 0; y < n; ++y) {
            std::string row;
            for (int x = 0; x < n; ++x)
                row += (x * 7 + y * 3) % 5 == 0 ? 'X' : (x + y * 2) % 7 == 0 ? 'O' : '.';
            rows.push_back(row);
        }
        auto e = analysed(rows);
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y)
                EXPECT_LE(e->board->relations[x][y].count, kMaxRelations);
        EXPECT_EQ(checkBoard(*e->board, true), "");
    }
}

struct LinkCase {
    const char *name;
    std::vector<std::string> rows;
    int x1, y1, x2, y2;
    bool linked;
    int kind;
};

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, Decided)
{
    const LinkCase &c = GetParam();
    auto e = analysed(board(9, c.rows));
    EXPECT_EQ(linked(*e, c.x1, c.y1, c.x2, c.y2), c.linked);
    EXPECT_EQ(relation(*e, c.x1, c.y1, c.x2, c.y2).kind, c.kind);
    EXPECT_EQ(relation(*e, c.x2, c.y2, c.x1, c.y1).kind, c.kind) << "both stones carry the relation";
}

INSTANTIATE_TEST_SUITE_P(Relations, Links, ::testing::Values(
    // Diagonal with both joining points empty: either push is answered.
    LinkCase{"diagonal_miai", {".........", ".........", "...X.....", "....X...."}, 4, 3, 5, 4, true, 2},
    // Diagonal with one joining point white and the other open: cut.
    LinkCase{"diagonal_half_cut", {".........", ".........", "...XO....", "....X...."}, 4, 3, 5, 4, false, 2},
    // Crosscut: both joining points white.
    LinkCase{"diagonal_crosscut", {".........", ".........", "...XO....", "...OX...."}, 4, 3, 5, 4, false, 2},
    // One joining point white, the other unplayable for white (surrounded).
    LinkCase{"diagonal_other_point_unplayable", {".........", "....X....", "...X.X...", "...OX...."}, 4, 3, 5, 4, true, 2},
    // Both joining points unplayable for white.
    LinkCase{"diagonal_both_unplayable", {"..X......", ".X.X.....", "..X.X....", "...X.X...", "....X...."}, 2, 2, 3, 3, true, 2},
    // One-space jump in the open: a wedge has nothing to lean on and is cut off.
    LinkCase{"one_space_open", {".........", ".........", "..X.X....", "........."}, 3, 3, 5, 3, true, 3},
    // A white stone two lines out from the gap supports the wedge: cuttable.
    LinkCase{"one_space_wedge_two_lines_out", {".........", "...O.....", ".........", "..X.X....", "........."}, 3, 4, 5, 4, false, 3},
    // A white stone beside one end supports the wedge: cuttable.
    LinkCase{"one_space_enemy_beside_end", {".........", ".........", "..X.X....", "....O...."}, 3, 3, 5, 3, false, 3},
    // One-space jump whose wedge would be self-atari.
    LinkCase{"one_space_wedge_self_atari", {".........", ".........", "..X.X....", "...X....."}, 3, 3, 5, 3, true, 3},
    // One-space jump with a white stone beside the gap: cuttable.
    LinkCase{"one_space_supported_wedge", {".........", "...O.....", "..X.X....", "........."}, 3, 3, 5, 3, false, 3},
    // Bamboo joint: two parallel jumps.
    LinkCase{"bamboo_joint", {".........", ".........", "..X.X....", "..X.X...."}, 3, 3, 5, 3, true, 3},
    // The white stone in atari at (2,3) is taken at the joining point (2,4):
    // that point is no wall, whatever happens to the capturing stone after.
    LinkCase{"capture_at_the_joining_point", {".........", ".X.......", "XOXXX....", "O.OOX....", ".OOXO...."}, 2, 3, 3, 4, false, 2},
    // White (4,4) is taken in a ladder; its capture separates it from (5,5)
    // even though black cannot play the joining point (4,5).
    LinkCase{"ladder_capturable_chain", {".........", "......O..", "..XX.X...", "...OX....", ".XO.OXO..", "..X......", "...X....."}, 4, 4, 5, 5, false, 2},
    // Knight's move in the open: pushing and cutting separates it.
    LinkCase{"knight_open", {".........", ".........", "..X......", ".........", "...X....."}, 3, 3, 4, 5, false, 4},
    // Knight's move whose two middle points are both self-atari for white.
    LinkCase{"knight_sealed", {".........", ".........", "..XX.....", ".X..X....", "..XX....."}, 3, 3, 4, 5, true, 4}
), [](const ::testing::TestParamInfo<LinkCase> &i) { return std::string(i.param.name); });

TEST(Relations, EnemyContactsRecordedAtStones)
{
    auto e = analysed(board(9, {".........", ".........", "...XO...."}));
    const Found f = relation(*e, 4, 3, 5, 3);
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.strength, kOther);
    EXPECT_FALSE(linked(*e, 4, 3, 5, 3));
}

TEST(Relations, SwitchSuppressesAdditions)
{
    auto e = analysed(board(9, {".........", ".........", "...X....."}));
    const int before = e->board->relations[4][2].count;
    e->suppressRelations = true;
    rerunReach(*e, *e->board, 4, 2);
    e->suppressRelations = false;
    EXPECT_EQ(e->board->relations[4][2].count, before);
    EXPECT_GE(e->reachClose[kBlack][4][2], 1) << "the reach is counted again";
}

} // namespace
} // namespace quorban

namespace quorban {
namespace {

// The straight rule looking up from the empty point (5,5) of a 9-line board.
struct StraightCase {
    const char *name;
    std::vector<std::string> rows;  // rows y = 1..5 (the rest empty)
    int tx, ty;                     // the point looked at
    int kind;                       // relation kind found toward it, -1 none
    int closeBlack, farWhite;       // Y[1] and X[2] at (5,5), -1 unchecked
};

class StraightRule : public ::testing::TestWithParam<StraightCase> {};

TEST_P(StraightRule, Decides)
{
    const StraightCase &c = GetParam();
    auto e = analysed(board(9, c.rows));
    EXPECT_EQ(relation(*e, 5, 5, c.tx, c.ty).kind, c.kind);
    if (c.closeBlack >= 0) {
        EXPECT_EQ(e->reachClose[kBlack][5][5], c.closeBlack);
    }
    if (c.farWhite >= 0) {
        EXPECT_EQ(e->reachFar[kWhite][5][5], c.farWhite);
    }
}

INSTANTIATE_TEST_SUITE_P(Reach, StraightRule, ::testing::Values(
    StraightCase{"adjacent", {".........", ".........", ".........", "....X...."}, 5, 4, 1, 1, -1},
    StraightCase{"one_space", {".........", ".........", "....X....", "........."}, 5, 3, 3, 1, -1},
    // A stone forward-left and one on the right: the way is shut (step 2).
    StraightCase{"shut_by_both_sides", {".........", ".........", "....X....", "...X.O..."}, 5, 3, -1, -1, -1},
    // Forward-right stone with the far-left point taken (step 3).
    StraightCase{"shut_by_a_diagonal_pair", {".........", ".........", "....X....", "..O..X..."}, 5, 3, -1, -1, -1},
    StraightCase{"two_spaces", {".........", "....O....", ".........", "........."}, 5, 2, 6, 0, 1},
    // Both points beside forward 2 occupied (step 6).
    StraightCase{"two_spaces_shut", {".........", "....O....", "...X.X...", "........."}, 5, 2, -1, -1, 0},
    StraightCase{"three_spaces_no_reach", {"....O....", ".........", ".........", "........."}, 5, 1, 10, 0, 0},
    // A stone beside forward 3 hides forward 4 (step 9).
    StraightCase{"three_spaces_hidden", {"....O....", "...X.....", ".........", "........."}, 5, 1, -1, -1, 0}
), [](const ::testing::TestParamInfo<StraightCase> &i) { return std::string(i.param.name); });

} // namespace
} // namespace quorban
