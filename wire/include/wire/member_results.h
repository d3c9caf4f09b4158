#pragma once

#include <QString>
#include <optional>

// A member's results as the windows that list members show them on
// "成績": the request and the club's answer.
namespace kobanza::wire {

// "/SEISEKI" + ID: asks for a member's results.
QString ResultsRequestLine(const QString &userId);

struct MemberResults {
    int points = 0;
    int wins = 0;
    int losses = 0;
    int recentWins = 0;    // of the last thirty games
    int recentLosses = 0;
    int run = 0;           // the current run of wins
    bool operator==(const MemberResults &) const = default;
};

// "/seiseki" + points (4 digits) + the results: wins and losses in 4 and 4
// digits, 5 and 4 when the wins need five, else 5 and 5; then the last
// thirty games' wins and losses and the run of wins, 2 digits each.
// Every field is held to what its width can show.
QString ResultsReplyLine(const MemberResults &results);
// A line that begins with "/seiseki". Results of another length than 14,
// 15 or 16 characters give 0 wins and 0 losses; the last six characters
// are always the recent games and the run. Nothing when a field that is
// read is not a number.
std::optional<MemberResults> ParseResultsReply(const QString &line);

// The results of a member from his totals and his results history (newest
// first; each record begins with "-" for a win or "+" for a loss).
MemberResults ResultsFromHistory(int points, int wins, int losses, const QString &history);

} // namespace kobanza::wire
