/*
 * Checks handicap stone placement: for each board size, stone count and choice of third corner,
 * HandicapPoints must return exactly the listed points in the listed order, and HandicapChoices
 * must offer the matching counts per size. A second test checks the third stone as each player
 * sees it when the two views of the board are turned against each other. A third checks that
 * HandicapText and HandicapFromText read each other's output back, including the default when text
 * names no corner.
 */
#include "board/handicap.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobanza {
namespace {

// One expected placement. far chooses the third stone's corner: on 9 lines it gives (7, 7) when
// true and (3, 3) when false. An empty points list means the size and count together give no
// stones at all.
struct HandicapCase {
    int size;
    int stones;
    bool far;
    std::vector<BoardPoint> points;
};

// Sizes 9 and 13 take only 2 to 4 stones, 19 takes 2 to 9, and 21 none. On 19 lines, 1 and 10
// stones give nothing. In every listed row the first two stones sit at opposite corners, e.g. (4,
// 16) and (16, 4) on 19 lines, and on 19 lines a larger count keeps the earlier points of a
// smaller count in front.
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
    {19, 2, true, {{4, 16}, {16, 4}}},
    {19, 3, true, {{4, 16}, {16, 4}, {16, 16}}},
    {19, 3, false, {{4, 16}, {16, 4}, {4, 4}}},
    {19, 4, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}}},
    {19, 5, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {10, 10}}},
    {19, 6, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}}},
    {19, 7, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}, {10, 10}}},
    {19, 8, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}, {10, 4}, {10, 16}}},
    {19, 9, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}, {10, 4}, {10, 16}, {10, 10}}},
    {19, 1, true, {}},
    {19, 10, true, {}},
    {21, 2, true, {}},
    {21, 4, true, {}},
};

TEST(HandicapTest, PointsForEverySize)
{
    for (const auto &c : kHandicapCases) {
        SCOPED_TRACE(::testing::Message() << c.size << " lines, " << c.stones << " stones, far " << c.far);
        const QList<BoardPoint> points = HandicapPoints({c.stones, c.far}, c.size);
        // ASSERT leaves the whole test, so a wrong count stops the remaining cases, but the loop
        // below never indexes past the end of points.
        ASSERT_EQ(points.size(), qsizetype(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(points[i], c.points[i]) << i;
    }
    // These lists match the non-empty rows of the table: every count from 2 up to the largest one
    // placed for that size.
    EXPECT_EQ(HandicapChoices(19), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(HandicapChoices(13), (QList<int>{2, 3, 4}));
    EXPECT_EQ(HandicapChoices(9), (QList<int>{2, 3, 4}));
    EXPECT_TRUE(HandicapChoices(21).isEmpty());
}

TEST(HandicapTest, ThirdStoneSeenFromEachSide)
{
    // Black's far corner and white's near corner are one point of the real board.
    const Handicap black{3, ThirdStoneOnFarCorner(true, Orientation::Opposite)};
    // With Opposite orientation the same corner choice flips between the players: black's far
    // corner is (16, 16), white's is (4, 4), and TurnedPoint maps (4, 4) on 19 lines to 20 - 4 =
    // 16 on both axes.
    const Handicap white{3, ThirdStoneOnFarCorner(false, Orientation::Opposite)};
    EXPECT_EQ(HandicapPoints(black, 19)[2], (BoardPoint{16, 16}));
    EXPECT_EQ(HandicapPoints(white, 19)[2], (BoardPoint{4, 4}));
    EXPECT_EQ(TurnedPoint(HandicapPoints(white, 19)[2], 19), HandicapPoints(black, 19)[2]);
    // With Same orientation, white's choice also lands on the far corner.
    EXPECT_TRUE(ThirdStoneOnFarCorner(false, Orientation::Same));
}

TEST(HandicapTest, TextsReadBack)
{
    // Each case must convert both ways. 0 stones has its own text, and only 3 stones carries a
    // suffix that keeps the far and near choices apart.
    const struct {
        Handicap h;
        const char *text;
    } cases[] = {
        {{0, true}, "互先"}, {{2, true}, "２子局"}, {{3, true}, "３子局(K)"}, {{3, false}, "３子局(S)"},
        {{4, true}, "４子局"}, {{9, true}, "９子局"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HandicapText(c.h), QString::fromUtf8(c.text));
        EXPECT_EQ(HandicapFromText(QString::fromUtf8(c.text)), c.h);
    }
    // A 3-stone text without a suffix reads as the far corner; ten stones and empty text give no
    // value.
    EXPECT_EQ(HandicapFromText(QStringLiteral("３子局")), (Handicap{3, true}));
    EXPECT_FALSE(HandicapFromText(QStringLiteral("10子局")));
    EXPECT_FALSE(HandicapFromText(QStringLiteral("")));
}

} // namespace
} // namespace kobanza
