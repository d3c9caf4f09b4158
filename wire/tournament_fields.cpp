/*
 * Converts a result report to and from a tournament form in which a ○ or × mark replaces the
 * report's first three characters.
 */
#include "wire/tournament_fields.h"

namespace kobanza::wire {

namespace {
constexpr char16_t kWon = u'○';
constexpr char16_t kLost = u'×';
} // namespace

QString TournamentFieldsText(const ResultReport &r)
{
    // The result report without its sign and points.
    return QChar(r.won ? kWon : kLost) + ResultReportText(r).mid(3);
}

std::optional<ResultReport> ParseTournamentFields(QStringView text)
{
    if (text.isEmpty() || (text.front() != kWon && text.front() != kLost))
        return std::nullopt;
    const bool won = text.front() == kWon;
    // A sign with zero points rebuilds the report format that ParseResultReport reads, and the
    // points are then reset to 0.
    auto r = ParseResultReport(QString(won ? QStringLiteral("-00") : QStringLiteral("+00")) + text.mid(1).toString());
    if (!r)
        return std::nullopt;
    r->points = 0;
    return r;
}

} // namespace kobanza::wire
