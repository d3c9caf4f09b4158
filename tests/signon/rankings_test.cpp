// The rankings window's rules: building the table, paging, search, years,
// the menu on a name and the way back; the ranking lines themselves.
#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "members/head_to_head.h"
#include "session/program_state.h"
#include "rankings/rankings.h"
#include "wire/cp932.h"
#include "wire/grades.h"
#include "wire/rankings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kobanza::testing {
namespace {

// Builds one wire entry. The ID is "abc" plus n padded to five digits, and the display is a
// handle, a blank and the grade for the points. thousandths is the win rate times 1000 rounded
// down by integer division, 0 with no games: 2 wins and 1 loss give 2000 / 3 = 666.
wire::RankingEntry member(int n, int points, int wins = 0, int losses = 0)
{
    wire::RankingEntry e;
    e.userId = QStringLiteral("abc%1").arg(n, 5, 10, QLatin1Char('0'));
    e.display = QStringLiteral("会員%1 ").arg(n) + GradeOfPoints(points);
    e.points = points;
    e.wins = wins;
    e.losses = losses;
    e.games = wins + losses;
    e.thousandths = wins + losses == 0 ? 0 : wins * 1000 / (wins + losses);
    return e;
}

// Fixture on the shared fakes, with the transport connected before any window opens. The own
// identity uses the ID that member(181, ...) produces, so point answers built by pointsAnswer
// contain the member himself.
class RankingsTest : public ::testing::Test, protected PortsOnFakes {
protected:
    RankingsTest()
    {
        transport.connectToHost(QStringLiteral("club"), 7000);
        identity.userId = QStringLiteral("abc00181");
        identity.handleName = QStringLiteral("会員181");
        identity.gradeText = QStringLiteral("初段");
        room.roomCode = QStringLiteral("gr");
    }

    // Replaces any earlier window with a new one in the given mode and opens it. The returned
    // reference is valid only until the next open, which destroys the previous window.
    Rankings &open(RankingMode mode)
    {
        rankings = std::make_unique<Rankings>(Rankings::Ports{link, timers, dialogs, clock, files}, identity, room, mode);
        rankings->open();
        return *rankings;
    }

    // Delivers one server line, then advances one rankings tick so the window acts on it before
    // the test checks anything.
    void serverSends(const QString &line)
    {
        receive(line);
        timers.advance(Rankings::kTickMs);
    }

    Identity identity;
    RoomState room;
    std::unique_ptr<Rankings> rankings;
};

// Points answer of count members, member i having top - 2 * i points. With the default top, member
// 1 has 2998 and member 181 has 2638, the value the own-row check expects.
QString pointsAnswer(int count, int top = 3000)
{
    QList<wire::RankingEntry> entries;
    for (int i = 1; i <= count; ++i)
        entries.append(member(i, top - i * 2));
    return wire::RankingAnswerLine(wire::RankingKind::Points, entries);
}

TEST(RankingLines, RequestsRoundTrip)
{
    using Span = wire::RankingRequest::Span;
    // Each request maps to one line both ways. The points ranking has only the all-time form, and
    // a given year is appended as four digits.
    const QList<std::pair<wire::RankingRequest, QString>> cases = {
        {{wire::RankingKind::Points, Span::AllTime, 0}, QStringLiteral("/RANKING")},
        {{wire::RankingKind::WinRate, Span::AllTime, 0}, QStringLiteral("/RITURANK")},
        {{wire::RankingKind::Games, Span::AllTime, 0}, QStringLiteral("/KYOKSUURANK")},
        {{wire::RankingKind::WinRate, Span::ThisYear, 0}, QStringLiteral("/HONNENRITURANK")},
        {{wire::RankingKind::Games, Span::ThisYear, 0}, QStringLiteral("/HONNENKYOKRANK")},
        {{wire::RankingKind::WinRate, Span::Year, 2025}, QStringLiteral("/ZENNENRITURANK2025")},
        {{wire::RankingKind::Games, Span::Year, 2009}, QStringLiteral("/ZENNENKYOKRANK2009")},
    };
    for (const auto &[request, line] : cases) {
        EXPECT_EQ(wire::RankingRequestLine(request), line);
        EXPECT_EQ(wire::ParseRankingRequest(line), request) << line.toStdString();
    }
    // Rejected, in order: text after the command, a two-digit year, a non-numeric year, an unknown
    // command, and a line without the leading slash.
    for (const char *bad : {"/RANKINGX", "/ZENNENRITURANK25", "/ZENNENKYOKRANKabcd", "/HONNENRANK", "rank"})
        EXPECT_FALSE(wire::ParseRankingRequest(QString::fromUtf8(bad))) << bad;
}

TEST(RankingLines, AnswersParseAndSkipMalformedEntries)
{
    struct Case {
        const char *name;
        QString line;
        QList<std::tuple<int, QString, QString>> expected; // number, display, ID
    };
    // Each entry after the kind and colon is a number, the display and the ID, with colons between
    // entries; the points number may be signed, so "-0010" reads as -10. A win-rate number packs
    // thousandths, wins and losses into 4 + 5 + 5 digits: "00100000100099" is 10 thousandths, 1
    // win, 99 losses.
    const QList<Case> cases = {
        {"points", QStringLiteral("/rank:2430山田 三段abc00001:-0010谷 20級abc00002"),
         {{2430, QStringLiteral("山田 三段"), QStringLiteral("abc00001")}, {-10, QStringLiteral("谷 20級"), QStringLiteral("abc00002")}}},
        {"refusal mark and short entries", QStringLiteral("/rank:2430\\山田 三段abc00001:12:abcd:2x00名前abc00003"),
         {{2430, QStringLiteral("山田 三段"), QStringLiteral("abc00001")}}},
        {"games with extra text", QStringLiteral("/kyoksuu:00123鈴木 ２級$何かabc00004"),
         {{123, QStringLiteral("鈴木 ２級"), QStringLiteral("abc00004")}}},
        {"win rate", QStringLiteral("/ritu:10000001000000佐藤 初段abc00005:00100000100099田中 １級abc00006"),
         {{1000, QStringLiteral("佐藤 初段"), QStringLiteral("abc00005")}, {10, QStringLiteral("田中 １級"), QStringLiteral("abc00006")}}},
        {"no entries", QStringLiteral("/ritu"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = wire::ParseRankingAnswer(c.line);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->entries.size(), c.expected.size());
        for (qsizetype i = 0; i < c.expected.size(); ++i) {
            const wire::RankingEntry &e = answer->entries[i];
            const int number = answer->kind == wire::RankingKind::Points
                                   ? e.points
                                   : (answer->kind == wire::RankingKind::Games ? e.games : e.thousandths);
            EXPECT_EQ(number, std::get<0>(c.expected[i]));
            EXPECT_EQ(e.display, std::get<1>(c.expected[i]));
            EXPECT_EQ(e.userId, std::get<2>(c.expected[i]));
        }
    }
    // A line with text before the slash is not a ranking answer at all.
    EXPECT_FALSE(wire::ParseRankingAnswer(QStringLiteral("山田:/rank:2430山田 三段abc00001")));
}

TEST(RankingLines, WinRateAlwaysHasThreeDecimals)
{
    const QList<std::pair<int, QString>> cases = {
        {0, QStringLiteral("0.000")}, {10, QStringLiteral("0.010")}, {5, QStringLiteral("0.005")},
        {667, QStringLiteral("0.667")}, {1000, QStringLiteral("1.000")}};
    // Thousandths are shown as a whole part and three zero-padded decimals, so 5 becomes 0.005.
    for (const auto &[thousandths, text] : cases)
        EXPECT_EQ(wire::WinRateText(thousandths), text);
}

TEST_F(RankingsTest, DanAndKyuSplitAtTheLowerEndOfShodan)
{
    // The split is by position, not by points. The table is cut at the first entry under 2360, so
    // the 2400-point entry after the 2359 one still lands in the kyu ranking and not in the dan
    // one.
    const QString line = QStringLiteral("/rank:2500甲 二段abc00001:2360乙 初段abc00002:2359丙 １級abc00003:2400丁 初段abc00004");
    struct Case {
        RankingMode mode;
        QStringList names;
    };
    for (const Case &c : {Case{RankingMode::DanPoints, {QStringLiteral("甲 二段"), QStringLiteral("乙 初段")}},
                          Case{RankingMode::KyuPoints, {QStringLiteral("丙 １級"), QStringLiteral("丁 初段")}}}) {
        Rankings &r = open(c.mode);
        serverSends(line);
        QStringList names;
        for (const Rankings::Entry &e : r.entries())
            names.append(e.display);
        EXPECT_EQ(names, c.names);
    }
    // A first entry below 2360: no dan ranking, everything in the kyu one.
    open(RankingMode::DanPoints);
    serverSends(QStringLiteral("/rank:2000甲 ２級abc00001:1900乙 ３級abc00002"));
    EXPECT_EQ(rankings->entryCount(), 0);
    open(RankingMode::KyuPoints);
    serverSends(QStringLiteral("/rank:2000甲 ２級abc00001:1900乙 ３級abc00002"));
    EXPECT_EQ(rankings->entryCount(), 2);
}

TEST_F(RankingsTest, LabelsAndTies)
{
    Rankings &r = open(RankingMode::DanPoints);
    EXPECT_TRUE(r.busy());
    serverSends(QStringLiteral("/rank:2500甲 二段abc00001:2500乙 二段abc00002:2430丙 初段abc00003"));
    EXPECT_FALSE(r.busy());
    ASSERT_EQ(r.entryCount(), 3);
    // Tied points share a rank and the next rank skips: 2500, 2500, 2430 give 1, 1, 3. The labels
    // are right-aligned to four characters before the rank suffix.
    EXPECT_EQ(r.entries()[0].rankLabel, QStringLiteral("   1位"));
    EXPECT_EQ(r.entries()[1].rankLabel, QStringLiteral("   1位"));
    EXPECT_EQ(r.entries()[2].rankLabel, QStringLiteral("   3位"));
    EXPECT_EQ(r.entries()[2].scoreLabel, QStringLiteral("2430点"));

    open(RankingMode::WinRate);
    serverSends(QStringLiteral("/ritu:00100000100099田中 １級abc00006"));
    // A win-rate label is WinRateText of the thousandths followed by the wins and losses. A games
    // label is the count right-aligned to five characters.
    EXPECT_EQ(rankings->entries()[0].scoreLabel, QStringLiteral("0.010(1勝99敗)"));
    open(RankingMode::Games);
    serverSends(QStringLiteral("/kyoksuu:00123鈴木 ２級abc00004"));
    EXPECT_EQ(rankings->entries()[0].scoreLabel, QStringLiteral("  123局"));
    // plainHandle is the display with its grade part taken off.
    EXPECT_EQ(rankings->entries()[0].plainHandle, QStringLiteral("鈴木"));
}

TEST_F(RankingsTest, OwnEntryOpensItsPageAndPagingStaysInTheTable)
{
    Rankings &r = open(RankingMode::DanPoints);
    serverSends(pointsAnswer(300));
    ASSERT_EQ(r.entryCount(), 300);
    // ownIndex is one-based. Pages hold 90 rows and start at 0, 90, 180 and 270, so member 181
    // opens the page at 180 as its row 0.
    EXPECT_EQ(r.ownIndex(), 181);
    EXPECT_EQ(r.pageStart(), 180);
    QList<Rankings::Row> rows = r.pageRows();
    EXPECT_EQ(rows[0].colour, Rankings::kOwnRow);
    EXPECT_EQ(rows[0].name, QStringLiteral("会員181 ") + GradeOfPoints(3000 - 362));
    EXPECT_EQ(rows[1].colour, Rankings::kOtherRow);

    struct Step {
        void (Rankings::*action)();
        int pageStart;
    };
    // nextPage stops at 270, the last start below 300, and previousPage stops at 0. Extra presses
    // leave pageStart unchanged.
    for (const Step &s : {Step{&Rankings::nextPage, 270}, Step{&Rankings::nextPage, 270},
                          Step{&Rankings::previousPage, 180}, Step{&Rankings::previousPage, 90},
                          Step{&Rankings::previousPage, 0}, Step{&Rankings::previousPage, 0}}) {
        (r.*s.action)();
        EXPECT_EQ(r.pageStart(), s.pageStart);
    }
    // The last page shows 30 entries and 60 empty rows.
    r.nextPage();
    r.nextPage();
    r.nextPage();
    rows = r.pageRows();
    EXPECT_FALSE(rows[29].name.isEmpty());
    EXPECT_TRUE(rows[30].name.isEmpty());
}

TEST_F(RankingsTest, Search)
{
    Rankings &r = open(RankingMode::DanPoints);
    serverSends(QStringLiteral("/rank:2600山田 花子 三段abc00001:2550山田 三段abc00002:2500田中(東京) 二段abc00003"));
    struct Case {
        const char *name;
        QString text;
        int hit;
        QString message;
    };
    // searchHit is a one-based position, or 0 when nothing is found. A handle equal to the text
    // wins over an earlier one that only contains it. A blank is removed from both sides, the
    // bracket part of a handle is not searched, and full-width brackets in the text are refused
    // with kNoBrackets.
    const QList<Case> cases = {
        {"whole handle before a longer one holding it", QStringLiteral("山田"), 2, {}},
        {"the first blank is taken out of both", QStringLiteral("山田花子"), 1, {}},
        {"part of a handle", QStringLiteral("花子"), 1, {}},
        {"no bracket part in handles", QStringLiteral("田中"), 3, {}},
        {"not found", QStringLiteral("佐藤"), 0, Rankings::kNotFound},
        {"brackets", QStringLiteral("田中（東京）"), 0, Rankings::kNoBrackets},
        {"found again", QStringLiteral("田中"), 3, {}},
        {"a second failure after a success", QStringLiteral("鈴木"), 0, Rankings::kNotFound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        r.search(c.text);
        EXPECT_EQ(r.searchHit(), c.hit);
        EXPECT_EQ(dialogs.shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        if (c.hit > 0) {
            // All three entries sit on the first page, so the hit's row index is its position
            // minus one.
            EXPECT_EQ(r.pageRows()[c.hit - 1].colour, Rankings::kHitRow);
        }
    }
}

TEST_F(RankingsTest, YearRequests)
{
    Rankings &r = open(RankingMode::WinRate);
    serverSends(QStringLiteral("/ritu:10000001000000佐藤 初段abc00005"));
    // sent() is called once to drop lines recorded so far, so later checks see only new lines.
    sent();
    r.thisYear();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/HONNENRITURANK")});
    EXPECT_EQ(r.title(), QStringLiteral("勝率ランキング（2026年）"));
    // Asking for another span empties the table until its answer arrives.
    EXPECT_EQ(r.entryCount(), 0);
    serverSends(QStringLiteral("/ritu:10000001000000佐藤 初段abc00005"));
    r.previousYear();
    r.previousYear(); // ignored while the first is on its way
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/ZENNENRITURANK2025")});
    // After kYearWaitTicks ticks with no answer, kNoYearData is shown and the window is idle
    // again. The next previousYear goes one more year back.
    for (int i = 0; i < Rankings::kYearWaitTicks; ++i)
        timers.advance(Rankings::kTickMs);
    EXPECT_EQ(dialogs.shown, QStringList{Rankings::kNoYearData});
    EXPECT_FALSE(r.busy());
    r.previousYear();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/ZENNENRITURANK2024")});

    Rankings &games = open(RankingMode::Games);
    EXPECT_EQ(games.title(), QStringLiteral("局数ランキング（From 2006/1）"));
    // The games ranking counts years back the same way as the win-rate one.
    games.previousYear();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/ZENNENKYOKRANK2025")});
    Rankings &points = open(RankingMode::DanPoints);
    points.thisYear();
    EXPECT_TRUE(sent().isEmpty()); // the points rankings have no years
}

TEST_F(RankingsTest, KeepAliveEvery240Ticks)
{
    open(RankingMode::DanPoints);
    for (int i = 0; i < Rankings::kKeepAliveTicks - 1; ++i)
        timers.advance(Rankings::kTickMs);
    EXPECT_TRUE(sent().isEmpty());
    timers.advance(Rankings::kTickMs);
    // Nothing is sent before kKeepAliveTicks ticks, and the tick that reaches the count sends
    // "rank".
    EXPECT_EQ(sent(), QStringList{QStringLiteral("rank")});
}

TEST_F(RankingsTest, MenuOnAName)
{
    // Head-to-head matches history records only against the chosen member's exact display. The
    // record against a third member is never listed, and a longer handle that starts the same way
    // finds no games.
    files.writeText(files::PointsHistory,
                    QStringLiteral("-xx2612131S1K0CC佐藤 初段+xx2612127K2S005佐藤 初段-xx2612111K1s012鈴木 ２級"));
    Rankings &r = open(RankingMode::WinRate);
    serverSends(QStringLiteral("/ritu:10000001000000佐藤 初段abc00005:00000000000001佐藤花 ２級abc00007"));
    sent();
    r.chooseRow(0);
    r.menuProfile();
    // The profile request is /RQEPFL@ plus the chosen row's ID. The reply's semicolon-separated
    // items fill the panel, with the comment ending before "/VF".
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/RQEPFL@abc00005")});
    serverSends(QStringLiteral("/SNDPFL\\佐藤花子;東京;;;3;よろしく/VF2勝1敗"));
    EXPECT_TRUE(r.profilePanel().visible);
    EXPECT_EQ(r.profilePanel().profile.items[Profile::FullName], QStringLiteral("佐藤花子"));
    EXPECT_EQ(r.profilePanel().profile.items[Profile::Comment], QStringLiteral("よろしく"));

    r.chooseRow(0);
    r.menuHeadToHead();
    // The two matching games come out newest first, followed by the record and WinRateText of the
    // rate, 500 thousandths here.
    EXPECT_EQ(r.headToHeadText(),
              QStringLiteral("2026年12月13日(日)白：互先   コ　ミ：黒半目   ○中押し\n"
                             "2026年12月12日(土)黒：２子局 コ　ミ：白半目   ×５目半\n"
                             "1勝1敗    0.500"));
    // Only the whole handle: "佐藤花" has no games here.
    r.chooseRow(1);
    r.menuHeadToHead();
    EXPECT_EQ(r.headToHeadText(), HeadToHead::kNone);
    r.chooseRow(5); // an empty row opens no menu
    // A row past the last entry leaves menuEntry at 0, so no menu is open.
    EXPECT_EQ(r.menuEntry(), 0);
}

TEST_F(RankingsTest, BackAnnouncesTheMemberToTheLobby)
{
    struct Case {
        const char *name;
        QString roomCode;
        bool refusal;
        QString line;
    };
    // The stored rank number is read only by the ranking-room case.
    files.setRankNo(42);
    const QList<Case> cases = {
        {"general room", QStringLiteral("gr"), false, QStringLiteral("/LOBYIN@abc00181会員181 初段")},
        {"refusing talk", QStringLiteral("gr"), true, QStringLiteral("/LOBYIN@abc00181会員181\\ 初段")},
        {"ranking room: the rank from its file", QStringLiteral("ra"), false, QStringLiteral("/LOBYIN@abc00181会員181 42位")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        room.roomCode = c.roomCode;
        room.chatRefusal = c.refusal;
        Rankings &r = open(RankingMode::DanPoints);
        bool closed = false;
        QObject::connect(&r, &Rankings::closed, [&] { closed = true; });
        sent();
        r.back();
        // A second back() adds no line, and the tick stays stopped.
        r.back();
        EXPECT_EQ(sent(), QStringList{c.line});
        EXPECT_TRUE(closed);
        EXPECT_FALSE(r.tickRunning());
    }
}

} // namespace
} // namespace kobanza::testing
