// The notice file, the member line and the room rules, as tables.

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/portcode.h"
#include "wire/scramble.h"
#include "signon/member_data.h"
#include "signon/notice.h"
#include "session/pending_game.h"
#include "signon/room_rules.h"
#include "signon/screen_layout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;

namespace {

// Unwraps scramble::scramble so notice bodies can be built from plain dotted addresses.
QString scrambled(const QString &host)
{
    return *scramble::scramble(host);
}

// Unwraps the port code the same way; only 7000 is passed here.
QString port(int p)
{
    return *portcode::encodePort(p);
}

// --- notice entries -------------------------------------------------------------

TEST(Notice, ReadsEveryEntry)
{
    // Entries are CRLF-separated lines, each known by how it starts. Adjacent literals such as
    // u"y\r\n" "TOLVAR"_qs join into one literal before the suffix applies, so each piece of this
    // concatenation is a whole QString.
    const QString body = u"version:VER N2.60:1\r\n"
                         "kanri;http://club.example:8080/;\r\n"
                         "N0K0hcy"_qs + scrambled(u"10.0.0.1"_qs) + u"y"_qs + scrambled(u"10.0.0.2"_qs) + u"y"_qs
        + scrambled(u"10.0.0.3"_qs) + u"y"_qs + scrambled(u"10.0.0.4"_qs) + u"y\r\n"
                                                                               "TOLVAR"_qs
        + port(7000)
        + u"\r\n"
          "tokeishudou;13\r\n"
          "jidomiss=a,b;\r\n"
          "jidogood=c;\r\n"
          "bansize;131500\r\n"
          "ROOM;囲碁クラブ;NABC;どなたでもどうぞ;\r\n"
          "taikai;mm3TNHK\r\n"
          "「第５回名人大会」３月２５日～４月５日\r\n"
          "急告：明日は休みです！\r\n"
          "表示：\r\nお知らせです。"_qs;
    // managementAddress and the two jido strings come back beside values, not inside it.
    const ParsedNotice n = ParseNotice(body);
    const NoticeValues &v = n.values;
    EXPECT_EQ(v.newVersion, u"VER N2.60"_qs);
    EXPECT_EQ(v.versionMandatory, u"1"_qs);
    EXPECT_EQ(n.managementAddress, u"http://club.example:8080/"_qs);
    EXPECT_EQ(scramble::descramble(v.rankingAddress), u"10.0.0.1"_qs);
    EXPECT_EQ(scramble::descramble(v.generalAddress), u"10.0.0.2"_qs);
    EXPECT_EQ(scramble::descramble(v.rankingSpare), u"10.0.0.3"_qs);
    EXPECT_EQ(scramble::descramble(v.generalSpare), u"10.0.0.4"_qs);
    // No leading "n" on either address, so nothing is stopped; compare the test further down,
    // where both carry one.
    EXPECT_EQ(v.serverStopped, 0);
    EXPECT_EQ(v.serverPort, 7000);
    // "tokeishudou;13" splits into the flag (set) and the digit 3.
    EXPECT_TRUE(v.clockManualFlag);
    EXPECT_EQ(v.clockManualDigit, 3);
    EXPECT_EQ(n.jidoMiss, u"a,b"_qs);
    EXPECT_EQ(n.jidoGood, u"c"_qs);
    // "bansize;131500" splits into board size 13 and the points limit 1500.
    EXPECT_EQ(v.tournamentBoardSize, 13);
    EXPECT_EQ(v.tournamentLimitPoints, 1500);
    EXPECT_EQ(v.clubRoomCaption, u"囲碁クラブ"_qs);
    EXPECT_TRUE(v.clubRoomRealName);
    EXPECT_EQ(v.clubRoomKey, u"ABC"_qs);
    EXPECT_EQ(v.clubRoomDescription, u"どなたでもどうぞ"_qs);
    // "taikai;mm3TNHK" gives entry code "mm", same-opponent limit 3, kind "T" and time code "NHK".
    EXPECT_EQ(v.tournamentEntryCode, u"mm"_qs);
    EXPECT_EQ(v.sameOpponentLimit, 3);
    EXPECT_EQ(v.tournamentKind, u"T"_qs);
    EXPECT_EQ(v.tournamentTimeCode, u"NHK"_qs);
    // The name is the bracketed part, and the full-width dates ３月２５日～４月５日 give 3/25 to 4/5.
    EXPECT_EQ(v.tournamentName, u"「第５回名人大会」"_qs);
    EXPECT_EQ(v.startMonth, 3);
    EXPECT_EQ(v.startDay, 25);
    EXPECT_EQ(v.endMonth, 4);
    EXPECT_EQ(v.endDay, 5);
    EXPECT_TRUE(v.hasUrgent);
    // "急告：" and the closing "！" are not part of the urgent text.
    EXPECT_EQ(v.urgentText, u"明日は休みです"_qs);
    EXPECT_TRUE(v.hasNoticeText);
    EXPECT_EQ(v.noticeText, u"お知らせです。"_qs);
}

TEST(Notice, EntriesBeforeTheVersionAreNotSeen)
{
    // The port line comes before "version" and is ignored (port stays 0), while "taikai" after it
    // is read: kind "L".
    const ParsedNotice n = ParseNotice(u"TOLVAR"_qs + port(7000) + u"\r\nversion:V:0\r\ntaikai;xx0L30X\r\n"_qs);
    EXPECT_EQ(n.values.serverPort, 0);
    EXPECT_EQ(n.values.tournamentKind, u"L"_qs);
}

TEST(Notice, LeadingNOnBothAddressesLeavesTheGeneralStop)
{
    // A leading "n" on both main addresses gives serverStopped 2, and the addresses are still read
    // without it.
    const ParsedNotice n = ParseNotice(u"N0K0hcyn"_qs + scrambled(u"10.0.0.1"_qs) + u"yn"_qs + scrambled(u"10.0.0.2"_qs)
                                       + u"yyy\r\n"_qs);
    EXPECT_EQ(n.values.serverStopped, 2);
    EXPECT_EQ(scramble::descramble(n.values.rankingAddress), u"10.0.0.1"_qs);
    EXPECT_EQ(scramble::descramble(n.values.generalAddress), u"10.0.0.2"_qs);
}

struct KanriCase {
    const char *address;
    bool taken;
};

class NoticeKanri : public ::testing::TestWithParam<KanriCase> {};

// The address passes only if it is http or https, carries no user part, and ends in "/"; anything
// else leaves managementAddress empty.
TEST_P(NoticeKanri, OnlyAWebAddressEndingInASlashIsTaken)
{
    const QString address = QString::fromUtf8(GetParam().address);
    const ParsedNotice n = ParseNotice(u"kanri;"_qs + address + u";\r\n"_qs);
    EXPECT_EQ(n.managementAddress, GetParam().taken ? address : QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoticeKanri, ::testing::Values(
    KanriCase{"http://club.example/", true},
    KanriCase{"https://club.example:8443/kobanza/", true},
    KanriCase{"http://club.example", false},        // no trailing "/"
    KanriCase{"ftp://club.example/", false},
    KanriCase{"javascript:alert(1)/", false},
    KanriCase{"http://user:pw@club.example/", false},
    KanriCase{"club.example/", false},
    KanriCase{"", false}));

TEST(Notice, PortOutsideTheRangeIsIgnoredAndTheOldPortStays)
{
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    files.writeInt(files::ServerPort, 7000);
    // Characters that decode to 0 and to 65536.
    for (const int value : {0, 65536}) {
        const int code = value + portcode::kPortOffset;
        const QString chars = QString(QChar(char16_t(code / 100))) + QChar(char16_t(code % 100));
        const ParsedNotice n = ParseNotice(u"TOLVAR"_qs + chars + u"\r\n"_qs);
        EXPECT_EQ(n.values.serverPort, 0) << value;
        // The rejected port parses as 0, and storing it leaves the 7000 already in the file.
        StoreNotice(n, files);
        EXPECT_EQ(files.readInt(files::ServerPort), 7000) << value;
    }
}

TEST(Notice, AMainAddressEqualToThePreviousNoticeLeavesTheRoomFileAlone)
{
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    const QString ra = scrambled(u"10.0.0.1"_qs);
    const QString body = u"N0K0hcy"_qs + ra + u"y"_qs + scrambled(u"10.0.0.2"_qs) + u"y"_qs + scrambled(u"10.0.0.3"_qs)
        + u"y"_qs + scrambled(u"10.0.0.4"_qs) + u"y\r\n"_qs;
    // The first store writes the ranking address both as current and as previous, and keeps the
    // spares scrambled.
    StoreNotice(ParseNotice(body), files);
    EXPECT_EQ(files.readText(files::RankingAddress), ra);
    EXPECT_EQ(files.readText(files::PreviousRankingAddress), ra);
    EXPECT_EQ(scramble::descramble(files.readText(files::GeneralSpareAddress)), u"10.0.0.4"_qs);

    const QString byHand = scrambled(u"192.168.1.9"_qs);
    files.writeText(files::RankingAddress, byHand);
    // The second store carries the same address as the previous notice, so the hand-written
    // RankingAddress survives.
    StoreNotice(ParseNotice(body), files);
    EXPECT_EQ(files.readText(files::RankingAddress), byHand);
}

TEST(Notice, InvalidManagementAddressKeepsTheWebBaseFile)
{
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    files.writeText(files::WebBase, u"http://old.example/"_qs);
    // An address without the trailing "/" fails the check, and WebBase keeps its old value; a
    // valid https address replaces it.
    StoreNotice(ParseNotice(u"kanri;http://evil.example;\r\n"_qs), files);
    EXPECT_EQ(files.readText(files::WebBase), u"http://old.example/"_qs);
    StoreNotice(ParseNotice(u"kanri;https://new.example/;\r\n"_qs), files);
    EXPECT_EQ(files.readText(files::WebBase), u"https://new.example/"_qs);
}

TEST(Notice, DefaultClubRoomCaptionRemovesTheClubFiles)
{
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    StoreNotice(ParseNotice(u"ROOM;囲碁クラブ;ABC;説明;\r\n"_qs), files);
    // The key is not among the stored values; only the caption and the description are.
    EXPECT_EQ(files.readValues(files::ClubRoom), (QStringList{u"囲碁クラブ"_qs, u"説明"_qs}));
    files.writeText(files::ClubRoomKey, u"ABC"_qs);
    // With the caption 同好会対局室 both the room file and the key file, written by hand above, are
    // removed.
    StoreNotice(ParseNotice(u"ROOM;同好会対局室;XXX;;\r\n"_qs), files);
    EXPECT_FALSE(files.exists(files::ClubRoom));
    EXPECT_FALSE(files.exists(files::ClubRoomKey));
}

TEST(Notice, LeagueNameAndFullWidthDates)
{
    // The name may end in 戦」 as well as 大会」, and two-digit full-width numbers such as １１ are read
    // as 11.
    const ParsedNotice n = ParseNotice(u"「冬季リーグ戦」１１月２０日～２月１０日"_qs);
    EXPECT_EQ(n.values.tournamentName, u"「冬季リーグ戦」"_qs);
    EXPECT_EQ(n.values.startMonth, 11);
    EXPECT_EQ(n.values.startDay, 20);
    EXPECT_EQ(n.values.endMonth, 2);
    EXPECT_EQ(n.values.endDay, 10);
}

// --- member line ----------------------------------------------------------------

struct MemberCase {
    const char *name;
    const char *body;
    bool ok;
};

class MemberLine : public ::testing::TestWithParam<MemberCase> {};

TEST_P(MemberLine, OnlyAWellFormedLineIsMemberData)
{
    EXPECT_EQ(ParseMemberData(QString::fromUtf8(GetParam().body)).has_value(), GetParam().ok);
}

// Eight comma fields on one line; a trailing CRLF is allowed but a second line is not. Worked
// case: a comma inside the name makes "たろう" the third field, where points must be a number, so the
// line fails.
INSTANTIATE_TEST_SUITE_P(Cases, MemberLine, ::testing::Values(
    MemberCase{"plain", "山田太郎,たろう,2430,10,5,0,東京,7", true},
    MemberCase{"trailing_break", "山田太郎,たろう,2430,10,5,0,東京,7\r\n", true},
    MemberCase{"comma_in_name_shifts_fields", "山田,太郎,たろう,2430,10,5,0,東京,7", false},
    MemberCase{"seven_fields", "山田太郎,たろう,2430,10,5,0,東京", false},
    MemberCase{"points_not_a_number", "山田太郎,たろう,abc,10,5,0,東京,7", false},
    MemberCase{"rank_not_a_number", "山田太郎,たろう,2430,10,5,0,東京,x", false},
    MemberCase{"two_lines", "山田太郎,たろう,2430,10,5,0,東京,7\r\nmore", false},
    MemberCase{"error_page", "<html><body>Service unavailable</body></html>", false},
    MemberCase{"captive_portal", "<html><head><title>Login</title></head></html>", false},
    MemberCase{"not_found", "not found", false},
    MemberCase{"empty", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MemberLine, FieldsInOrder)
{
    // Fields are trimmed: " たろう " reads as たろう. The sixth field is not checked here.
    const auto d = ParseMemberData(u"山田太郎, たろう ,2430,10,5,0,東京,7"_qs);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fullName, u"山田太郎"_qs);
    EXPECT_EQ(d->handleName, u"たろう"_qs);
    EXPECT_EQ(d->points, 2430);
    EXPECT_EQ(d->wins, 10);
    EXPECT_EQ(d->losses, 5);
    EXPECT_EQ(d->profileItem, u"東京"_qs);
    EXPECT_EQ(d->rankNo, 7);
}

// --- room rules -----------------------------------------------------------------

struct PeriodCase {
    int sM, sD, eM, eD;
    int month, day;
    bool inside;
};

class TournamentPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(TournamentPeriod, Inside)
{
    const PeriodCase &c = GetParam();
    // The year is fixed and only month and day are compared. A start later than the end wraps
    // across the year end, and an all-zero period is never inside.
    EXPECT_EQ(room::InTournamentPeriod(QDate(2026, c.month, c.day), c.sM, c.sD, c.eM, c.eD), c.inside)
        << c.month << "/" << c.day;
}

INSTANTIATE_TEST_SUITE_P(Cases, TournamentPeriod, ::testing::Values(
    PeriodCase{3, 25, 4, 5, 3, 24, false},
    PeriodCase{3, 25, 4, 5, 3, 25, true},
    PeriodCase{3, 25, 4, 5, 4, 5, true},
    PeriodCase{3, 25, 4, 5, 4, 6, false},
    PeriodCase{2, 20, 4, 10, 3, 1, true},
    PeriodCase{2, 20, 4, 10, 3, 31, true},
    PeriodCase{2, 20, 4, 10, 2, 19, false},
    PeriodCase{2, 20, 4, 10, 5, 1, false},
    PeriodCase{5, 3, 5, 20, 5, 2, false},
    PeriodCase{5, 3, 5, 20, 5, 3, true},
    PeriodCase{5, 3, 5, 20, 5, 20, true},
    PeriodCase{5, 3, 5, 20, 5, 21, false},
    // Across the year end: November to February.
    PeriodCase{11, 20, 2, 10, 11, 19, false},
    PeriodCase{11, 20, 2, 10, 11, 20, true},
    PeriodCase{11, 20, 2, 10, 12, 31, true},
    PeriodCase{11, 20, 2, 10, 1, 15, true},
    PeriodCase{11, 20, 2, 10, 2, 10, true},
    PeriodCase{11, 20, 2, 10, 2, 11, false},
    PeriodCase{11, 20, 2, 10, 6, 1, false},
    PeriodCase{0, 0, 0, 0, 6, 1, false}));

struct ExpiryCase {
    int eM, eD;
    int month, day;
    bool expired;
};

class ClassExpiry : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(ClassExpiry, Expired)
{
    const ExpiryCase &c = GetParam();
    // A date after the end month and day is expired, except that a date more than three months
    // before the end counts as last season's and is expired too; January's end seen in December is
    // not.
    EXPECT_EQ(room::TournamentClassExpired(QDate(2026, c.month, c.day), c.eM, c.eD), c.expired)
        << c.month << "/" << c.day << " end " << c.eM << "/" << c.eD;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassExpiry, ::testing::Values(
    ExpiryCase{4, 5, 4, 5, false},
    ExpiryCase{4, 5, 4, 6, true},
    ExpiryCase{4, 5, 5, 1, true},
    ExpiryCase{4, 5, 3, 1, false},
    ExpiryCase{4, 5, 1, 10, false},   // three months before
    ExpiryCase{4, 5, 12, 10, true},   // more than three months before: last season's
    ExpiryCase{1, 31, 12, 15, false}, // an end month of January seen in December
    ExpiryCase{2, 10, 11, 25, false},
    ExpiryCase{1, 31, 2, 1, true},
    ExpiryCase{0, 0, 6, 1, true}));

TEST(RoomRules, EntryConditionsAndClasses)
{
    // "mm" needs at least 3920 points, "kk" needs fewer than 2120, "uu" fails at 2839, and "xx"
    // takes anyone. ClassForPoints steps at 3920, 2840, 2120 and 1040.
    EXPECT_FALSE(room::MeetsEntryCondition(u"mm"_qs, 3919));
    EXPECT_TRUE(room::MeetsEntryCondition(u"mm"_qs, 3920));
    EXPECT_TRUE(room::MeetsEntryCondition(u"kk"_qs, 2119));
    EXPECT_FALSE(room::MeetsEntryCondition(u"kk"_qs, 2120));
    EXPECT_FALSE(room::MeetsEntryCondition(u"uu"_qs, 2839));
    EXPECT_TRUE(room::MeetsEntryCondition(u"xx"_qs, 0));
    EXPECT_EQ(room::ClassForPoints(3920), u"mm"_qs);
    EXPECT_EQ(room::ClassForPoints(3919), u"ua"_qs);
    EXPECT_EQ(room::ClassForPoints(2840), u"ua"_qs);
    EXPECT_EQ(room::ClassForPoints(2120), u"ub"_qs);
    EXPECT_EQ(room::ClassForPoints(1040), u"ka"_qs);
    EXPECT_EQ(room::ClassForPoints(1039), u"kb"_qs);
    EXPECT_TRUE(room::IdLooksInvalid(u"aaabc123"_qs));
    EXPECT_FALSE(room::IdLooksInvalid(u"zzz00001"_qs));
    EXPECT_FALSE(room::IdLooksInvalid(u"abc12345"_qs));
}

// --- pending game ---------------------------------------------------------------

TEST(PendingGameFile, ReadsTheRecordAndCountsMovesOnce)
{
    // Lines: opponent with "@" and ID, own line, then "K1ra$-1", giving room "ra", tag "$" and
    // score -1. The opponent tag is the other of "$" and "\".
    QString text = u"はなこ 二段@def67890\r\nたろう 初段\r\nK1ra$-1\r\nK05\r\n50\r\n0\r\n"_qs;
    for (int i = 1; i <= 11; ++i) {
        const QString entry = u"K%1"_qs.arg(300 + i, 4, 10, QLatin1Char('0'));
        // arg(300 + i, 4, 10, '0') gives K0301 to K0311; each move appears as both an AT and a JT
        // line yet counts once, so 11 moves.
        text += entry + u"AT600\r\n"_qs + entry + u"JT590\r\n"_qs; // the same move twice
    }
    const auto g = ParsePendingGame(text);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->roomCode, u"ra"_qs);
    EXPECT_EQ(g->tag, u"$"_qs);
    EXPECT_EQ(g->opponentTag, u"\\"_qs);
    EXPECT_EQ(g->scoreValue, -1);
    EXPECT_EQ(g->moveCount, 11);
    EXPECT_FALSE(g->exempt);
    EXPECT_EQ(g->interruptedRecord, u"K1K0UFはなこ 二段@def67890"_qs);
    // A tag of "?" rejects the whole file.
    EXPECT_FALSE(ParsePendingGame(u"x\r\ny\r\nK1ra?0\r\nK05\r\n50\r\n0\r\n"_qs));
    EXPECT_FALSE(ParsePendingGame(u"only one line"_qs));
}

TEST(PendingGameFile, ForfeitRecordFields)
{
    // 2026-12-13 is a Sunday: weekday 1.
    EXPECT_EQ(ForfeitRecord(11, QDate(2026, 12, 13), u"K1K0UFx"_qs), u"+11261213" "1K1K0UFx"_qs);
    // The layout is "+", the count in two digits, then year, month and day, then the weekday with
    // Sunday as 1. Single-digit month and day are padded with a space: 2027-01-05 gives "27 1 5",
    // and Tuesday gives 3.
    EXPECT_EQ(ForfeitRecord(9, QDate(2027, 1, 5), u"r"_qs), u"+0927 1 53r"_qs);
}

} // namespace

// --- screen class ---------------------------------------------------------------

namespace {

struct ScreenCase {
    int width, height;
    double dpi;
    int screenClass, cellWidth, cellHeight, margin;
    double factor1, factor2, fontFactor;
    int wideLevel;
    bool wideEnough;
};

class ScreenClasses : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenClasses, ClassAndFactors)
{
    const ScreenCase &c = GetParam();
    const ScreenLayout l = ComputeScreenLayout({c.width, c.height, 24, c.dpi});
    EXPECT_EQ(l.screenClass, c.screenClass);
    EXPECT_EQ(l.cellWidth, c.cellWidth);
    EXPECT_EQ(l.cellHeight, c.cellHeight);
    EXPECT_EQ(l.leftMargin, c.margin);
    EXPECT_EQ(l.topMargin, c.margin);
    EXPECT_DOUBLE_EQ(l.factor1, c.factor1);
    EXPECT_DOUBLE_EQ(l.factor2, c.factor2);
    EXPECT_DOUBLE_EQ(l.fontFactor, c.fontFactor);
    EXPECT_EQ(l.wideLevel, c.wideLevel);
    EXPECT_EQ(l.wideEnough, c.wideEnough);
}

// The class follows the screen size, and factor2 and wideLevel rise with the extra width of wide
// screens. At 120 dpi only fontFactor drops (1.8 to 1.45 at 2560x1440). Only 1024x600 is
// wideEnough.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenClasses, ::testing::Values(
    ScreenCase{1600, 1200, 96, 6, 45, 46, 25, 1.8, 1.8, 1.8, 0, false},
    ScreenCase{2560, 1440, 96, 6, 45, 46, 25, 1.8, 2.1, 1.8, 4, false},
    ScreenCase{2560, 1440, 120, 6, 45, 46, 25, 1.8, 2.1, 1.45, 4, false},
    ScreenCase{1280, 1024, 96, 5, 40, 41, 22, 1.6, 1.6, 1.5, 0, false},
    ScreenCase{1920, 1080, 96, 5, 40, 41, 22, 1.6, 1.9, 1.5, 3, false},
    ScreenCase{1600, 900, 96, 4, 35, 36, 18, 1.4, 1.7, 1.3, 2, false},
    ScreenCase{1024, 768, 96, 3, 30, 31, 16, 1.2, 1.2, 1.2, 0, false},
    ScreenCase{1280, 800, 96, 3, 30, 31, 16, 1.2, 1.4, 1.2, 1, false},
    ScreenCase{1366, 768, 120, 3, 30, 31, 16, 1.2, 1.6, 0.95, 2, false},
    ScreenCase{1024, 600, 96, 2, 24, 25, 13, 1.0, 1.0, 1.0, 0, true},
    ScreenCase{800, 600, 96, 2, 24, 25, 13, 1.0, 1.0, 1.0, 0, false},
    ScreenCase{800, 480, 96, 1, 22, 23, 12, 0.8, 1.0, 0.8, 0, false},
    ScreenCase{640, 480, 96, 1, 22, 23, 12, 0.8, 0.8, 0.8, 0, false}));

TEST(ScreenClasses, ScaledDesktopsCountAsNormalOrLargeFonts)
{
    // 96 dpi and anything below large fonts give 15; 120 and 144 give 12, as does 0 falling back
    // to 15.
    EXPECT_EQ(TwipsPerPixel(96), 15);
    EXPECT_EQ(TwipsPerPixel(120), 12);
    EXPECT_EQ(TwipsPerPixel(144), 12); // 150 %: nearer to large
    EXPECT_EQ(TwipsPerPixel(100), 15);
    EXPECT_EQ(TwipsPerPixel(0), 15);
    const ScreenLayout centred = ComputeScreenLayout({2560, 1440, 24, 96});
    // The 1500 x 1150 layout is centred: (2560 - 1500) / 2 = 530 and (1440 - 1150) / 2 = 145.
    EXPECT_EQ(centred.leftOffset, (2560 - 1500) / 2);
    EXPECT_EQ(centred.topOffset, (1440 - 1150) / 2);
}

} // namespace

namespace {

// Texts from the club's web server and from files are outside input: any
// text parses to something or nothing, never a crash.
TEST(OutsideInput, ArbitraryTextNeverBreaksTheReaders)
{
    // Fragments of entry keys, separators, full-width characters and U+FFFD, so random joins often
    // come close to real entries.
    const QStringList pieces = {u"version"_qs, u"kanri"_qs, u";"_qs, u":"_qs, u"N0K0hc"_qs, u"y"_qs, u"n"_qs,
                                u"TOLVAR"_qs, u"tokeishudou"_qs, u"jidomiss"_qs, u"bansize"_qs, u"ROOM"_qs,
                                u"taikai;"_qs, u"表示："_qs, u"急告："_qs, u"！"_qs, u"大会」"_qs, u"戦」"_qs,
                                u"「"_qs, u"月"_qs, u"日"_qs, u"～"_qs, u"１２"_qs, u"99"_qs, u"\r\n"_qs, u","_qs,
                                u"$"_qs, u"\\"_qs, u"ra"_qs, u"K1"_qs, u"-"_qs, u"\uFFFD"_qs};
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    // A fixed seed makes every run build the same 3000 texts; next() drops the low 8 bits of the
    // state.
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // From zero to 23 pieces per text, so empty text is tried too.
        const int n = int(next() % 24);
        for (int i = 0; i < n; ++i)
            text += pieces[int(next() % pieces.size())];
        SCOPED_TRACE(text.toStdString());
        const ParsedNotice notice = ParseNotice(text);
        const NoticeValues &v = notice.values;
        EXPECT_TRUE(v.serverStopped >= 0 && v.serverStopped <= 2) << v.serverStopped;
        EXPECT_TRUE(v.serverPort >= 0 && v.serverPort <= 65535) << v.serverPort;
        if (!notice.managementAddress.isEmpty()) {
            EXPECT_TRUE(IsWebBaseUrl(notice.managementAddress)) << notice.managementAddress.toStdString();
        }
        // Storing only every 50th notice keeps file writes few. The folder persists across rounds,
        // so WebBase must stay sound through a chain of stores.
        if (round % 50 == 0) {
            StoreNotice(notice, files);
            // Only the web-base file takes the management address, and only a sound one.
            const QString webBase = files.readText(files::WebBase).trimmed();
            EXPECT_TRUE(webBase.isEmpty() || IsWebBaseUrl(webBase)) << webBase.toStdString();
        }
        // A member line has its eight fields; nothing else is taken for one.
        if (const auto member = ParseMemberData(text)) {
            // Any text taken as a member line has at least eight comma fields and no line break
            // once trimmed.
            EXPECT_GE(text.trimmed().split(u',').size(), 8);
            EXPECT_FALSE(text.trimmed().contains(u'\n'));
        }
        if (const auto pending = ParsePendingGame(text)) {
            EXPECT_TRUE(pending->tag == u"\\"_qs || pending->tag == u"$"_qs) << pending->tag.toStdString();
            EXPECT_NE(pending->tag, pending->opponentTag);
        }
        // Whatever the notice held, the tournament description always has a caption.
        EXPECT_FALSE(room::TournamentDescription(v).caption.isEmpty());
    }
}

} // namespace
