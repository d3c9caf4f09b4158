/*
 * Builds the wire answers for ranking and results requests from the stored members. RecordOfYear
 * splits a history string at every '-' or '+' mark and counts the records whose two year digits
 * match. RankingAnswerFor leaves out blocked members, and for a span other than all time it
 * replaces the total wins and losses with one year's counts. It then computes each win rate in
 * thousandths, sorts by the requested kind with the user ID breaking ties, and keeps at most
 * kMaxRankingEntries rows. ResultsAnswerFor passes one member's stored values to the wire helpers,
 * or sends an empty result.
 */
#include "rankings.h"

#include "wire/grades.h"
#include "wire/member_results.h"

#include <algorithm>

namespace kobanza::club {

// Records shorter than their fixed fields (16 characters) are not counted.
YearRecord RecordOfYear(const QString &history, int year)
{
    YearRecord r;
    // The year is padded to two digits, so 2007 gives "07" and is compared with the characters at
    // record offsets 3 and 4.
    const QString yy = QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
    qsizetype start = -1;
    // The loop runs one step past the end so that the last record, which no mark follows, is
    // closed like the others.
    for (qsizetype i = 0; i <= history.size(); ++i) {
        if (i < history.size() && history[i] != u'-' && history[i] != u'+')
            continue;
        // A record runs from its own mark up to the next mark, so its length is i - start. The
        // first mark only sets start, so any text before it is never counted.
        if (start >= 0 && i - start >= 16 && QStringView(history).mid(start + 3, 2) == yy) {
            if (history[start] == u'-')
                ++r.wins;
            else
                ++r.losses;
        }
        // Every mark starts the next record, whether or not the current one counted.
        start = i;
    }
    return r;
}

QString RankingAnswerFor(const QList<Member> &members, const wire::RankingRequest &request, int currentYear)
{
    // The game count is kept beside the entry so the sort comparators can use it directly.
    struct Row {
        wire::RankingEntry entry;
        int games = 0;
    };
    QList<Row> rows;
    for (const Member &m : members) {
        if (m.blocked)
            continue;
        Row row;
        wire::RankingEntry &e = row.entry;
        e.userId = m.userId;
        e.display = m.handle + u' ' + GradeOfPoints(m.points);
        e.points = m.points;
        e.wins = m.wins;
        e.losses = m.losses;
        // Only wins and losses follow the span. Points stay the member's current total.
        if (request.span != wire::RankingRequest::Span::AllTime) {
            const int year = request.span == wire::RankingRequest::Span::ThisYear ? currentYear : request.year;
            const YearRecord y = RecordOfYear(m.history, year);
            e.wins = y.wins;
            e.losses = y.losses;
        }
        row.games = e.wins + e.losses;
        e.games = row.games;
        // Widened to 64 bits before the multiplication by 1000. For example, 3 wins out of 4 games
        // gives 750.
        e.thousandths = row.games == 0 ? 0 : int(qint64(e.wins) * 1000 / row.games);
        // The points ranking keeps members without games. The other two rankings drop them.
        if (request.kind != wire::RankingKind::Points && row.games == 0)
            continue;
        rows.append(row);
    }
    const auto byId = [](const Row &a, const Row &b) { return a.entry.userId < b.entry.userId; };
    switch (request.kind) {
    case wire::RankingKind::Points:
        // Ties on the sort key fall back to the user ID, which gives the result a fixed order.
        std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            return a.entry.points != b.entry.points ? a.entry.points > b.entry.points : byId(a, b);
        });
        break;
    case wire::RankingKind::WinRate:
        std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            if (a.entry.thousandths != b.entry.thousandths)
                return a.entry.thousandths > b.entry.thousandths;
            return a.games != b.games ? a.games > b.games : byId(a, b);
        });
        break;
    case wire::RankingKind::Games:
        std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            return a.games != b.games ? a.games > b.games : byId(a, b);
        });
        break;
    }
    QList<wire::RankingEntry> entries;
    for (const Row &row : rows) {
        // The cap is applied after sorting, so the highest-ranked rows are the ones kept.
        if (entries.size() >= kMaxRankingEntries)
            break;
        entries.append(row.entry);
    }
    return wire::RankingAnswerLine(request.kind, entries);
}

QString ResultsAnswerFor(const std::optional<Member> &member)
{
    // An unknown member gets a reply built from an empty results value.
    if (!member)
        return wire::ResultsReplyLine({});
    return wire::ResultsReplyLine(wire::ResultsFromHistory(member->points, member->wins, member->losses, member->history));
}

} // namespace kobanza::club
