#pragma once

#include "memberstore.h"
#include "wire/rankings.h"

#include <QList>
#include <QString>
#include <optional>

namespace kobanza::club {

// The most entries one answer carries.
inline constexpr int kMaxRankingEntries = 4000;

// Wins and losses of one member in one year, counted from his results
// history (records begin with "-" for a win or "+" for a loss and carry
// the year's last two digits at their 4th and 5th characters).
struct YearRecord {
    int wins = 0;
    int losses = 0;
};
YearRecord RecordOfYear(const QString &history, int year);

// The answer to a ranking request, computed from the members (blocked
// members are left out): points from the highest down; win rate from the
// highest, more games first among equal rates; games from the most. Only
// members with games are in the win-rate and games rankings. Ties keep
// the order of the user IDs.
QString RankingAnswerFor(const QList<Member> &members, const wire::RankingRequest &request, int currentYear);

// The "/seiseki" answer for a member: points and totals from the store,
// the last thirty games and the run of wins from his history; zeros for
// an unknown member.
QString ResultsAnswerFor(const std::optional<Member> &member);

} // namespace kobanza::club
