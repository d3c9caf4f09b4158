/*
 * Tests the club's rule functions for when a game counts, whether it is rated, the points
 * adjustments and penalties, the points change for a result, and the outcome and two-digit margin
 * of a counted game. Each test walks a table of inputs with expected answers.
 */
#include "rules/club.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

// The boundary sits exactly at kCountedAfterMoves: 10 moves do not count, 11 do. The static_assert
// shows that both CountsAsPlayed and the constant can be evaluated at compile time.
TEST(RulesClub, AGameCountsAfterItsTenthMove)
{
    const struct {
        int moves;
        bool counts;
    } cases[] = {{0, false}, {1, false}, {10, false}, {11, true}, {12, true}, {500, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.moves);
        EXPECT_EQ(CountsAsPlayed(c.moves), c.counts);
    }
    EXPECT_EQ(kCountedAfterMoves, 10);
    static_assert(!CountsAsPlayed(kCountedAfterMoves) && CountsAsPlayed(kCountedAfterMoves + 1));
}

// A game is rated only in the ranking room, only when it is not casual, and only once it counts as
// played, so ten moves in the ranking room are still unrated.
TEST(RulesClub, RatedGames)
{
    const struct {
        const char *name;
        bool rankingRoom;
        bool casual;
        int moves;
        bool rated;
    } cases[] = {
        {"ranking room, eleven moves", true, false, 11, true},
        {"ranking room, ten moves", true, false, 10, false},
        {"ranking room, no move", true, false, 0, false},
        {"casual game", true, true, 120, false},
        {"another room", false, false, 120, false},
        {"another room, casual", false, true, 120, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsRatedGame(c.rankingRoom, c.casual, c.moves), c.rated);
    }
}

// For 2430 points with normal time, black gets +1 and white -1, while with fifty-minute time they
// get 0 and -2. Black changes from 1 to 0 between 4179 and 4180 points. PointsMoved with true
// gives 10 plus the adjustment and with false 10 minus it, for every case.
TEST(RulesClub, PointsAdjustmentAndPenalty)
{
    const struct {
        bool black;
        bool fifty;
        int points;
        int adjustment;
    } cases[] = {
        {true, false, 2430, 1},  {false, false, 2430, -1}, {true, true, 2430, 0},   {false, true, 2430, -2},
        {true, false, 4179, 1},  {true, false, 4180, 0},   {false, true, 5000, -3}, {true, true, 9000, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.black << c.fifty << ' ' << c.points);
        EXPECT_EQ(PointsAdjustment(c.black, c.fifty, c.points), c.adjustment);
        EXPECT_EQ(PointsMoved(true, c.adjustment), 10 + c.adjustment);
        EXPECT_EQ(PointsMoved(false, c.adjustment), 10 - c.adjustment);
    }
    EXPECT_EQ(TimeOverPenalty(true), 2);
    EXPECT_EQ(TimeOverPenalty(false), 1);
    EXPECT_TRUE(IsFiftyMinuteTime("50"));
    EXPECT_FALSE(IsFiftyMinuteTime("30"));
    EXPECT_FALSE(IsFiftyMinuteTime(""));
}

// Each result names winner and loser with their colour and points; the fifty-minute and on-time
// flags change the pair of points changes that is expected.
TEST(RulesClub, PointsChangeOfAResult)
{
    const struct {
        const char *name;
        RatedPlayer winner;
        RatedPlayer loser;
        bool fifty;
        bool onTime;
        PointsChange change;
    } cases[] = {
        {"black wins by resignation", {true, 2430}, {false, 2150}, false, false, {11, 11}},
        {"white wins by resignation", {false, 2430}, {true, 2150}, false, false, {9, 9}},
        {"white wins on time, fifty minutes, black strong", {false, 2000}, {true, 4200}, true, true,
         {8, 10 - (1 - 1 - 1 - 2)}},
        {"black wins on time", {true, 2000}, {false, 2000}, false, true, {11, 12}},
        {"both strong, fifty minutes", {true, 5000}, {false, 5000}, true, false, {9, 13}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointsForResult(c.winner, c.loser, c.fifty, c.onTime), c.change);
    }
}

// DecideCount reports the winner, a whole-point margin and a jigo flag. With no half komi, equal
// totals are a jigo given to white. With half komi, margin 0 means half a point, and 55 against 50
// gives black 4 for 4.5. MarginKind writes two digits, so 150 becomes "99" and a negative margin
// "00".
TEST(RulesClub, CountedResultAndItsKind)
{
    const struct {
        const char *name;
        int black;
        int white;
        bool half;
        CountResult result;
        const char *kind;
    } cases[] = {
        {"black by three, no komi", 53, 50, false, {true, 3, false}, "03"},
        {"white by three, no komi", 50, 53, false, {false, 3, false}, "03"},
        {"jigo goes to white", 50, 50, false, {false, 0, true}, "00"},
        {"half komi, equal totals: white by half a point", 50, 50, true, {false, 0, false}, "00"},
        {"half komi, black one ahead: black by half a point", 51, 50, true, {true, 0, false}, "00"},
        {"half komi, black five ahead: black by 4.5", 55, 50, true, {true, 4, false}, "04"},
        {"half komi, white three ahead: white by 3.5", 50, 53, true, {false, 3, false}, "03"},
        {"a margin of a hundred keeps two digits", 200, 50, false, {true, 150, false}, "99"},
        {"twelve", 62, 50, false, {true, 12, false}, "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CountResult r = DecideCount(c.black, c.white, c.half);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(MarginKind(r.margin), c.kind);
    }
    EXPECT_EQ(MarginKind(99), "99");
    EXPECT_EQ(MarginKind(-1), "00");
}

} // namespace
} // namespace rules
