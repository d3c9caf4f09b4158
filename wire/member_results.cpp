/*
 * Builds and parses the members' results lines: a request carrying a user ID, and a reply carrying
 * points, total wins and losses, recent wins and losses and a run count as fixed-width digit
 * fields. The reply widens the win and loss fields to five digits when a count passes 9999, and
 * the parser recovers the widths from the reply's length. ResultsFromHistory derives the recent
 * counts and the run from a history text of "-" and "+" marks.
 */
#include "wire/member_results.h"

#include "fields.h"

namespace kobanza::wire {

namespace {
const QString kRequest = QStringLiteral("/SEISEKI");
const QString kReply = QStringLiteral("/seiseki");
constexpr int kRecentGames = 30;

// Only non-empty text made entirely of ASCII digits is accepted, so a sign or a blank makes the
// field fail.
std::optional<int> number(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return digits.toInt();
}
} // namespace

QString ResultsRequestLine(const QString &userId) { return kRequest + userId; }

QString ResultsReplyLine(const MemberResults &r)
{
    // Wins widen whenever losses widen, so the only width pairs are 4/4, 5/4 and 5/5, and each has
    // its own reply length; wins 120 with losses 10001 gives 5 and 5.
    const int winDigits = r.wins > 9999 || r.losses > 9999 ? 5 : 4;
    const int lossDigits = r.losses > 9999 ? 5 : 4;
    return kReply + detail::fixedDigits(r.points, 4) + detail::fixedDigits(r.wins, winDigits)
        + detail::fixedDigits(r.losses, lossDigits) + detail::fixedDigits(r.recentWins, 2)
        + detail::fixedDigits(r.recentLosses, 2) + detail::fixedDigits(r.run, 2);
}

std::optional<MemberResults> ParseResultsReply(const QString &line)
{
    if (!line.startsWith(kReply))
        return std::nullopt;
    const QStringView text = QStringView(line).mid(kReply.size());
    MemberResults r;
    const auto points = number(text.left(4));
    // At least four digits of points and six recent digits must follow the keyword.
    if (!points || text.size() < 4 + 6)
        return std::nullopt;
    r.points = *points;
    const QStringView results = text.mid(4);
    int winDigits = 0;
    int lossDigits = 0;
    // After the points there are 14, 15 or 16 characters, for widths 4/4, 5/4 or 5/5 plus six
    // recent digits; any other length leaves wins and losses unread but still reads the recent
    // fields.
    switch (results.size()) {
    case 14: winDigits = 4; lossDigits = 4; break;
    case 15: winDigits = 5; lossDigits = 4; break;
    case 16: winDigits = 5; lossDigits = 5; break;
    default: break;
    }
    if (winDigits > 0) {
        const auto wins = number(results.left(winDigits));
        const auto losses = number(results.mid(winDigits, lossDigits));
        if (!wins || !losses)
            return std::nullopt;
        r.wins = *wins;
        r.losses = *losses;
    }
    // The recent fields are read from the end, so they are found whatever widths come before them.
    const QStringView recent = results.right(6);
    const auto recentWins = number(recent.left(2));
    const auto recentLosses = number(recent.mid(2, 2));
    const auto run = number(recent.mid(4, 2));
    if (!recentWins || !recentLosses || !run)
        return std::nullopt;
    r.recentWins = *recentWins;
    r.recentLosses = *recentLosses;
    r.run = *run;
    return r;
}

MemberResults ResultsFromHistory(int points, int wins, int losses, const QString &history)
{
    // Recent counts and the run start at zero and are counted from the history.
    MemberResults r{points, wins, losses, 0, 0, 0};
    int games = 0;
    bool running = true;
    for (QChar c : history) {
        // Characters other than "-" and "+" are skipped.
        if (c != u'-' && c != u'+')
            continue;
        // A "-" counts as a win here.
        const bool won = c == u'-';
        // Only the first 30 marks count toward recent wins and losses, while the run counts wins
        // up to the first loss with no limit; "--+-" gives 3 wins, 1 loss and run 2.
        if (games < kRecentGames)
            ++(won ? r.recentWins : r.recentLosses);
        ++games;
        if (running && won)
            ++r.run;
        else
            running = false;
    }
    return r;
}

} // namespace kobanza::wire
