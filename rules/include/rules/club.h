#pragma once

#include <string>
#include <string_view>

namespace rules {

// ---- A game that counts --------------------------------------------------

// A game counts once it has more than ten moves (passes included, handicap
// stones not): before that no result moves points, a pass does nothing, an
// interrupted game is not forfeited and a silent opponent ends it without
// a result.
inline constexpr int kCountedAfterMoves = 10;
constexpr bool CountsAsPlayed(int moveCount)
{
    return moveCount > kCountedAfterMoves;
}

// A game whose result moves points: a game of the ranking room, not
// casual, that counts.
constexpr bool IsRatedGame(bool rankingRoom, bool casual, int moveCount)
{
    return rankingRoom && !casual && CountsAsPlayed(moveCount);
}

// ---- The points a result moves -------------------------------------------

// A result moves ten points, changed by an adjustment: the winner gains ten
// plus his adjustment, the loser loses ten minus his.
inline constexpr int kPointsPerResult = 10;
// Above these points (八段 and stronger) a player's adjustment is one less.
inline constexpr int kStrongPlayerPoints = 4179;

// The time code of the fifty-minute game.
constexpr bool IsFiftyMinuteTime(std::string_view timeCode)
{
    return timeCode == "50";
}

// One player's adjustment: +1 with black, -1 with white; one less in a
// fifty-minute game, one less above kStrongPlayerPoints.
constexpr int PointsAdjustment(bool playsBlack, bool fiftyMinuteGame, int points)
{
    int a = playsBlack ? 1 : -1;
    if (fiftyMinuteGame)
        a -= 1;
    if (points > kStrongPlayerPoints)
        a -= 1;
    return a;
}

// A loss on time costs this much more: two in a fifty-minute game, else one.
constexpr int TimeOverPenalty(bool fiftyMinuteGame)
{
    return fiftyMinuteGame ? 2 : 1;
}

// The points a player's result moves, with his adjustment: ten plus it for
// a win (gained), ten minus it for a loss (lost).
constexpr int PointsMoved(bool won, int adjustment)
{
    return won ? kPointsPerResult + adjustment : kPointsPerResult - adjustment;
}

struct RatedPlayer {
    bool playsBlack = false;
    int points = 0;
};
struct PointsChange {
    int gain = kPointsPerResult; // the winner's
    int loss = kPointsPerResult; // the loser's
    friend constexpr bool operator==(const PointsChange &, const PointsChange &) = default;
};
// The points a rated result moves, as the club reckons them.
constexpr PointsChange PointsForResult(const RatedPlayer &winner, const RatedPlayer &loser, bool fiftyMinuteGame,
                                       bool lostOnTime)
{
    PointsChange p;
    p.gain = PointsMoved(true, PointsAdjustment(winner.playsBlack, fiftyMinuteGame, winner.points));
    int lossAdjustment = PointsAdjustment(loser.playsBlack, fiftyMinuteGame, loser.points);
    if (lostOnTime)
        lossAdjustment -= TimeOverPenalty(fiftyMinuteGame);
    p.loss = PointsMoved(false, lossAdjustment);
    return p;
}

// ---- A counted result ----------------------------------------------------

// The result of a count from the two totals (territory, prisoners and the
// komi's whole points) and whether the komi has a half point (white's).
// Without a half point the margin is the difference and a tie (jigo) goes
// to white; with it the margin is the whole points below the difference,
// 0 for a win by half a point.
struct CountResult {
    bool blackWins = false;
    int margin = 0;   // whole points; the half point of a half komi not included
    bool jigo = false; // a tie without komi's half point, won by white
    friend constexpr bool operator==(const CountResult &, const CountResult &) = default;
};
constexpr CountResult DecideCount(int blackTotal, int whiteTotal, bool halfPointKomi)
{
    const int d = blackTotal - whiteTotal;
    CountResult r;
    r.blackWins = d > 0;
    if (!halfPointKomi) {
        r.margin = d < 0 ? -d : d;
        r.jigo = d == 0;
    } else {
        r.margin = d > 0 ? d - 1 : -d;
    }
    return r;
}

// The result report's kind code of a counted result: the margin in two
// digits, "99" for 99 or more, "00" below one point (and for jigo).
std::string MarginKind(int margin);

} // namespace rules
