#pragma once

#include <QList>
#include <QString>
#include <optional>

// The club's rankings: the requests a client sends and the answers the
// server builds from its members, each with one builder and one parser.
namespace kobanza::wire {

enum class RankingKind { Points, WinRate, Games };

// "/RANKING" (points), "/RITURANK" (win rate), "/KYOKSUURANK" (games);
// this year: "/HONNENRITURANK", "/HONNENKYOKRANK"; an earlier year:
// "/ZENNENRITURANK" or "/ZENNENKYOKRANK" and the year in four digits.
struct RankingRequest {
    enum class Span { AllTime, ThisYear, Year };
    RankingKind kind = RankingKind::Points;
    Span span = Span::AllTime;
    int year = 0; // Span::Year only

    bool operator==(const RankingRequest &) const = default;
};
QString RankingRequestLine(const RankingRequest &request);
// Only the whole line in one of those shapes (the points ranking has no
// year requests).
std::optional<RankingRequest> ParseRankingRequest(const QString &line);

// One entry of an answer. The name part on the wire is the display name
// followed by the 8-character user ID; it may begin with "\" (the member
// refuses conversation) and, in the games ranking, carry "$" and extra
// text after the name.
struct RankingEntry {
    int points = 0;     // points ranking
    int games = 0;      // games ranking
    int thousandths = 0; // win rate, 0 .. 1000
    int wins = 0;
    int losses = 0;
    QString display;    // name and grade, without the marks and the ID
    QString userId;

    bool operator==(const RankingEntry &) const = default;
};

// "/rank" then ":" points(4, or 5 with "-") name ID for each entry;
// "/ritu" then ":" rate(4: "1000" or "0" and thousandths) wins(5)
// losses(5) name ID; "/kyoksuu" then ":" games(5) name ID.
struct RankingAnswer {
    RankingKind kind = RankingKind::Points;
    QList<RankingEntry> entries;
};
QString RankingAnswerLine(RankingKind kind, const QList<RankingEntry> &entries);
// Lines that begin with "/rank", "/ritu" or "/kyoksuu". Entries that do
// not hold their numbers and an ID are left out.
std::optional<RankingAnswer> ParseRankingAnswer(const QString &line);

// "1.000", else "0." and three digits ("0.010"): always three decimals.
QString WinRateText(int thousandths);

} // namespace kobanza::wire
