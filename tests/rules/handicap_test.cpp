/*
 * Tests the handicap stone points for each board size, stone count and far or near third stone,
 * checks that OffersHandicap agrees with whether any points come back, and checks that the points
 * can all be set as black stones without a capture. It also checks the handicap choices offered
 * per size and that the two third-stone placements mirror each other through the centre.
 */
#include "rules/handicap.h"

#include <gtest/gtest.h>

#include <vector>

namespace rules {
namespace {

struct HandicapCase {
    int size;
    int stones;
    bool far;
    std::vector<Point> points;
};

// 9 and 13 lines give points for 2 to 4 stones and 19 lines for 2 to 9; 21 and 7 lines, and counts
// of 0, 1 or above the range, give none. The far flag changes only the third stone, for example
// (16, 16) against (4, 4) on 19 lines.
const HandicapCase kHandicapCases[] = {
    {9, 2, true, {{3, 7}, {7, 3}}},
    {9, 3, true, {{3, 7}, {7, 3}, {7, 7}}},
    {9, 3, false, {{3, 7}, {7, 3}, {3, 3}}},
    {9, 4, true, {{3, 7}, {7, 3}, {7, 7}, {3, 3}}},
    {9, 5, true, {}},
    {9, 9, true, {}},
    {13, 2, true, {{4, 10}, {10, 4}}},
    {13, 3, true, {{4, 10}, {10, 4}, {10, 10}}},
    {13, 3, false, {{4, 10}, {10, 4}, {4, 4}}},
    {13, 4, true, {{4, 10}, {10, 4}, {10, 10}, {4, 4}}},
    {13, 6, true, {}},
    {19, 0, true, {}},
    {19, 1, true, {}},
    {19, 2, true, {{4, 16}, {16, 4}}},
    {19, 3, true, {{4, 16}, {16, 4}, {16, 16}}},
    {19, 3, false, {{4, 16}, {16, 4}, {4, 4}}},
    {19, 4, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}}},
    {19, 5, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {10, 10}}},
    {19, 6, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}}},
    {19, 7, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}, {10, 10}}},
    {19, 8, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}, {10, 4}, {10, 16}}},
    {19, 9, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}, {10, 4}, {10, 16}, {10, 10}}},
    {19, 10, true, {}},
    {21, 2, true, {}},
    {21, 4, true, {}},
    {7, 2, true, {}},
};

TEST(RulesHandicap, PointsForEverySize)
{
    for (const auto &c : kHandicapCases) {
        SCOPED_TRACE(::testing::Message() << c.size << " lines, " << c.stones << " stones, far " << c.far);
        EXPECT_EQ(HandicapPoints(c.size, c.stones, c.far), c.points);
        EXPECT_EQ(OffersHandicap(c.size, c.stones), !c.points.empty());
        // The stones stand on the board, each on a point of its own, and
        // none is taken when they are set.
        Board board(c.size);
        // Each point is checked Legal before it is set, so no point repeats an earlier one, and
        // the black stone count must equal the number of points.
        for (const Point &p : c.points) {
            EXPECT_EQ(board.check(p, Colour::Black), MoveCheck::Legal);
            board.setStone(p, Colour::Black);
        }
        EXPECT_EQ(board.stones(Colour::Black), int(c.points.size()));
        EXPECT_TRUE(board.checkConsistency()) << board.consistencyError();
    }
}

TEST(RulesHandicap, ChoicesPerSize)
{
    EXPECT_EQ(HandicapChoices(19), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(HandicapChoices(13), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(HandicapChoices(9), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(HandicapChoices(21).empty());
    EXPECT_TRUE(HandicapChoices(7).empty());
}

// Mirroring the near third stone through the centre, (x, y) to (n + 1 - x, n + 1 - y), must give
// the far third stone: on 19 lines (4, 4) becomes (16, 16).
TEST(RulesHandicap, ThirdStoneFromEitherSideIsOnePoint)
{
    for (const int n : {9, 13, 19}) {
        const Point far = HandicapPoints(n, 3, true)[2];
        const Point near = HandicapPoints(n, 3, false)[2];
        // Turned around the centre, the near corner is the far corner.
        EXPECT_EQ((Point{n + 1 - near.x, n + 1 - near.y}), far) << n;
    }
}

} // namespace
} // namespace rules
