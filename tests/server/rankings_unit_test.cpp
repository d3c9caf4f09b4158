// The club's ranking answers computed from its members.
#include "rankings.h"

#include "wire/grades.h"

#include <gtest/gtest.h>

namespace kobanza::club {
namespace {

// Builds a member with an empty history that is not blocked unless told otherwise.
Member member(const QString &id, const QString &handle, int points, int wins, int losses,
              const QString &history = {}, bool blocked = false)
{
    Member m;
    m.userId = id;
    m.handle = handle;
    m.points = points;
    m.wins = wins;
    m.losses = losses;
    m.history = history;
    m.blocked = blocked;
    return m;
}

// Keeps the IDs in answer order, so each comparison checks the sorting as well as who is listed.
QStringList idsOf(const QString &line)
{
    QStringList ids;
    const auto answer = wire::ParseRankingAnswer(line);
    for (const wire::RankingEntry &e : answer->entries)
        ids.append(e.userId);
    return ids;
}

TEST(ClubRankings, RecordOfYearCountsTheYearsRecords)
{
    // Each record begins with '+' or '-'. The year comes from two digits three characters after
    // that mark, e.g. "26" → 2026. 2024 appears in no record, so it counts zero.
    const QString history = QStringLiteral("-xx2612131S1K0CC佐藤 初段+xx2612127K2S005佐藤 初段-xx2501111K1s012鈴木 ２級+xx25");
    struct Case {
        int year, wins, losses;
    };
    for (const Case &c : {Case{2026, 1, 1}, Case{2025, 1, 0}, Case{2024, 0, 0}}) {
        const YearRecord r = RecordOfYear(history, c.year);
        EXPECT_EQ(r.wins, c.wins) << c.year;
        EXPECT_EQ(r.losses, c.losses) << c.year;
    }
}

TEST(ClubRankings, AnswersAreSortedAndLeaveOutBlockedMembersAndMembersWithoutGames)
{
    // 乙 has no games, so it is listed only by points. 丁 is blocked and never listed, whatever its
    // 3000 points.
    const QList<Member> members = {
        member(QStringLiteral("abc00001"), QStringLiteral("甲"), 2500, 1, 3),
        member(QStringLiteral("abc00002"), QStringLiteral("乙"), 2600, 0, 0),
        member(QStringLiteral("abc00003"), QStringLiteral("丙"), 2500, 10, 5,
               QStringLiteral("-xx2612131S1K0CC甲 二段-xx2612121S1K0CC甲 二段")),
        member(QStringLiteral("abc00004"), QStringLiteral("丁"), 3000, 9, 0, {}, true),
        member(QStringLiteral("abc00005"), QStringLiteral("戊"), 1000, 2, 1),
    };
    using Span = wire::RankingRequest::Span;
    struct Case {
        const char *name;
        wire::RankingRequest request;
        QStringList ids;
    };
    // Win rates: 丙 10/15 and 戊 2/3 both give 666 thousandths, and 丙 comes first for its 15 games.
    // 甲 follows with 1/4. Only 丙's history names 26, so only 丙 has games this year.
    const QList<Case> cases = {
        {"points, ties by ID", {wire::RankingKind::Points, Span::AllTime, 0},
         {QStringLiteral("abc00002"), QStringLiteral("abc00001"), QStringLiteral("abc00003"), QStringLiteral("abc00005")}},
        {"win rate, more games first among equal rates", {wire::RankingKind::WinRate, Span::AllTime, 0},
         {QStringLiteral("abc00003"), QStringLiteral("abc00005"), QStringLiteral("abc00001")}},
        {"games", {wire::RankingKind::Games, Span::AllTime, 0},
         {QStringLiteral("abc00003"), QStringLiteral("abc00001"), QStringLiteral("abc00005")}},
        {"this year's games from the histories", {wire::RankingKind::Games, Span::ThisYear, 0}, {QStringLiteral("abc00003")}},
        {"an earlier year without games", {wire::RankingKind::WinRate, Span::Year, 2020}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(RankingAnswerFor(members, c.request, 2026)), c.ids);
    }
    const auto rates = wire::ParseRankingAnswer(
        RankingAnswerFor(members, {wire::RankingKind::WinRate, Span::AllTime, 0}, 2026));
    // 10/15 is 666.67 thousandths and is cut down to 666, not rounded up.
    EXPECT_EQ(rates->entries[0].thousandths, 666);
    EXPECT_EQ(rates->entries[2].thousandths, 250);
    // The display is the handle, a space and the grade for the member's points.
    EXPECT_EQ(rates->entries[1].display, QStringLiteral("戊 ") + GradeOfPoints(1000));
}

TEST(ClubRankings, AnAnswerHoldsAtMost4000Entries)
{
    QList<Member> members;
    // Every member has one win and one loss, and points n % 3000 make many ties. The default
    // request still yields exactly kMaxRankingEntries entries.
    for (int n = 1; n <= kMaxRankingEntries + 10; ++n)
        members.append(member(QStringLiteral("abc%1").arg(n, 5, 10, QLatin1Char('0')), QStringLiteral("h"), n % 3000, 1, 1));
    EXPECT_EQ(idsOf(RankingAnswerFor(members, {}, 2026)).size(), kMaxRankingEntries);
}

TEST(ClubResults, AnswerFromTheStoreAndTheHistory)
{
    // An unknown member: zeros in the four-digit widths.
    EXPECT_EQ(ResultsAnswerFor(std::nullopt), QStringLiteral("/seiseki" "0000" "0000" "0000" "000000"));
    const Member m = member(QStringLiteral("abc12345"), QStringLiteral("山田"), 2441, 12, 3,
                            QStringLiteral("-11261213 1K1K6CC佐藤 ２級-10261212 1K1K6JJ鈴木 10級+09261211 1S1K612田中 初段"));
    EXPECT_EQ(ResultsAnswerFor(m), QStringLiteral("/seiseki" "2441" "0012" "0003" "020102"));
}

} // namespace
} // namespace kobanza::club
