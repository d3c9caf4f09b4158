// The start window's controller with the fakes: scripted web answers, a
// manual clock and an in-memory connection.

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "link/link.h"
#include "wire/portcode.h"
#include "wire/scramble.h"
#include "link/web_fetch.h"
#include "ports/desktop.h"
#include "session/credentials.h"
#include "signon/pending_game_entry.h"
#include "signon/start_window.h"
#include "signon/upgrader.h"
#include "ports_on_fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// The web base SetUp writes; the notice and member-data URLs are built from it.
const QString kWebBase = u"http://club.example/"_qs;
// Four addresses in the order noticeBody packs them: ranking, general, then their spares.
const QString kRanking = u"10.0.0.1"_qs;
const QString kGeneral = u"10.0.0.2"_qs;
const QString kRankingSpare = u"10.0.0.3"_qs;
const QString kGeneralSpare = u"10.0.0.4"_qs;
// The web credentials handed to the upgrader; the upgrade tests check that both downloads carry
// them.
const WebCredentials kClubWeb{u"club"_qs, u"secret"_qs};
// A member-data answer whose points field is 2430, matching member()'s default, so taking it
// changes no stored points.
const QString kMemberLine = u"山田太郎,たろう,2430,10,5,0,東京,7"_qs;

// A notice as the club writes it; `extra` goes after the version entry.
QString noticeBody(const QString &extra = {}, bool withText = true, const QString &version = StartWindow::kVersionLabel)
{
    // The version defaults to the window's own label so no upgrade starts; the last field is 1 for
    // a mandatory upgrade, as the Upgrade cases use.
    QString t = u"version:"_qs + version + u":0\r\n"_qs;
    // Each address is scrambled and followed by y, in the order ranking, general, ranking spare,
    // general spare.
    t += u"N0K0hcy"_qs + *scramble::scramble(kRanking) + u"y"_qs + *scramble::scramble(kGeneral) + u"y"_qs
        + *scramble::scramble(kRankingSpare) + u"y"_qs + *scramble::scramble(kGeneralSpare) + u"y\r\n"_qs;
    // The encoded port is read back as 7000, which link.serverPort() reports after the notice.
    t += u"TOLVAR"_qs + *portcode::encodePort(7000) + u"\r\n"_qs;
    // The tournament entry and its caption; TournamentEntryWritesTheClassFiles finds the end
    // stored as month 4, day 5.
    t += u"taikai;xx3T30X\r\n「第１回名人大会」３月２５日～４月５日\r\n"_qs;
    t += extra;
    // With withText false the notice has no text section, and the window does not accept it: it
    // keeps polling.
    if (withText)
        t += u"表示：\r\n今月の例会は２０日です。"_qs;
    return t;
}

// Combines a gtest fixture with the fakes; credentials and web are built on ports that
// PortsOnFakes supplies.
struct StartFixture : ::testing::Test, PortsOnFakes {
    // A separate HTTP fake for the upgrader, so upgrade downloads are counted apart from the
    // notice and member-data requests.
    FakeHttp upgradeHttp;
    FileCredentialStore credentials{files};
    WebFetch web{http, link};
    Identity identity;
    RoomState room;
    NoticeValues notice;
    ClientSettings settings;
    std::unique_ptr<Upgrader> upgrader;
    std::unique_ptr<StartWindow> start;
    QStringList entered;
    int quits = 0;
    // Points echoed in signOn()'s member-data reply, kept equal to what member() stored.
    int memberPoints = 2430;

    void SetUp() override
    {
        // webHome is where first run and non-members fetch from; members use the WebBase file
        // written next.
        settings.webHome = u"http://home.example/"_qs;
        files.writeText(files::WebBase, kWebBase);
    }

    // May be called again to model a new start over the same files; an upgrader must be set
    // before, since the ports take upgrader.get() at this moment.
    void make(ScreenMetrics screen = {1280, 1024, 24, 96})
    {
        StartWindow::Ports ports{link, web, files, timers, dialogs, clock, desktop, credentials, upgrader.get()};
        start = std::make_unique<StartWindow>(ports, StartWindow::State{identity, room, notice}, settings, screen);
        QObject::connect(start.get(), &StartWindow::roomEntered, [this](const QString &c) { entered.append(c); });
        QObject::connect(start.get(), &StartWindow::quitRequested, [this] { ++quits; });
        ASSERT_TRUE(start->load());
        start->activate();
    }

    // A member who signed on before: ID, password, points and handle on disk.
    void member(const QString &id = u"abc12345"_qs, int points = 2430)
    {
        memberPoints = points;
        files.writeText(files::UserId, id);
        // The blank and & in the password check that the member-data query percent-encodes it.
        credentials.savePassword(u"pass word&1"_qs);
        files.writeInt(files::Points, points);
        files.writeText(files::HandleName, u"たろう"_qs);
        files.writeText(files::GradeText, u"初段"_qs);
        files.writeInt(files::RankNo, 7);
        files.writeText(files::RecordText, u"10:5:0:0"_qs);
        files.writeText(files::StartGuideSeen, u"1"_qs);
    }

    // Empty when nothing was requested.
    QString lastUrl() const { return http.requests.empty() ? QString() : http.requests.back().url.toString(); }
    // 100 ms is one web-poll tick: 600 ticks make the 60 s fallback.
    void tick(int ms = 100) { timers.advance(ms); }
    void reply(const QString &body)
    {
        // The body is encoded to CP932, as the club sends it, and the tick lets the poll pick the
        // answer up.
        http.answer(cp932::encode(body));
        tick();
    }

    // Signed on: notice read, member data read, room panel shown.
    void signOn()
    {
        start->startClicked();
        reply(noticeBody());
        start->nextClicked();
        reply(u"山田太郎,たろう,%1,10,5,0,東京,7"_qs.arg(memberPoints));
        ASSERT_TRUE(start->view().roomPanel);
        dialogs.shown.clear();
    }

    void greet()
    {
        // The server's greeting line; the second of ticking lets the greeting wait read it and
        // send the login line.
        transport.queueRead("SelectCorner\r\n");
        tick(1000);
    }
};


// --- start-up -------------------------------------------------------------------------

TEST_F(StartFixture, FirstRunWritesTheDefaultsAndShowsTheGuide)
{
    // With no WebBase file, first run writes webHome there.
    files.remove(files::WebBase);
    // An existing record format is replaced by kbf too.
    files.writeText(files::RecordFormat, u"dokuji"_qs);
    make();
    EXPECT_TRUE(files.exists(files::NewMember));
    EXPECT_EQ(files.readValues(files::BoardColour), (QStringList{u"210"_qs, u"156"_qs, u"92"_qs}));
    EXPECT_EQ(files.readValues(files::BackgroundColour), (QStringList{u"230"_qs, u"210"_qs, u"190"_qs}));
    EXPECT_EQ(files.readText(files::StoneType), u"nn"_qs);
    EXPECT_EQ(files.readText(files::WebBase), settings.webHome);
    EXPECT_EQ(files.readText(files::RecordFormat), u"kbf"_qs);
    EXPECT_EQ(files.readText(files::RemovableDrive), u"F"_qs);
    EXPECT_EQ(files.readInt(files::FirstRunMonth), 12);
    // First run writes 16 game phrases.
    EXPECT_EQ(files.readValues(files::GamePhrases).size(), 16);
    EXPECT_TRUE(QFile::exists(files.path(files::OwnRecordsFolder)));
    EXPECT_EQ(files.readInt(files::SavedRecordCount), 0);
    EXPECT_TRUE(start->view().guidePanel);
    EXPECT_TRUE(start->view().guideText.startsWith(u"対局を始めるに当たって以下のことを確認ください。"_qs));
}

TEST_F(StartFixture, SmallScreenWarnsAndScaledFontsAreAccepted)
{
    // Below 1024×768 the layout is class 2 and warns; 144 dpi is 150 % of 96, and the layout still
    // accepts it.
    make({800, 600, 24, 144}); // class 2, 150 % scaling
    EXPECT_EQ(start->layout().screenClass, 2);
    EXPECT_EQ(start->layout().twipsPerPixel, 12);
    EXPECT_TRUE(dialogs.shown.contains(u"画面サイズは１０２４×７６８以上にしてお使いください。"_qs));
}

TEST_F(StartFixture, TournamentClassExpiresAfterItsEndButNotAcrossTheYearEnd)
{
    files.writeValues(files::TournamentClass, {u"mm"_qs, u"五段"_qs});
    // The tournament ends in month 1, on day 31.
    files.writeInt(files::TournamentEndMonth, 1);
    files.writeInt(files::TournamentEndDay, 31);
    // Seen from the end of the preceding year, the January end still lies ahead, so the class is
    // kept.
    clock.time = QDateTime(QDate(2026, 12, 20), QTime(10, 0));
    make();
    EXPECT_TRUE(files.exists(files::TournamentClass));
    // After that end, in the following year, load deletes the class file.
    clock.time = QDateTime(QDate(2027, 2, 1), QTime(10, 0));
    make();
    EXPECT_FALSE(files.exists(files::TournamentClass));
}

// --- start with an ID -----------------------------------------------------------------

TEST_F(StartFixture, StartWithAnIdReadsTheNoticeThenTheMemberData)
{
    member();
    make();
    start->startClicked();
    // Start with a stored ID fetches the notice under the WebBase file's address, as the default
    // web user.
    EXPECT_EQ(lastUrl(), kWebBase + u"play/Information.dat"_qs);
    EXPECT_TRUE(start->view().busy);
    EXPECT_EQ(link.currentWindow(), Window::StartNotice);
    EXPECT_EQ(http.requests.back().user, WebCredentials::kDefaultUser);

    reply(noticeBody());
    EXPECT_TRUE(start->view().noticesPanel);
    EXPECT_FALSE(start->view().startControls);
    EXPECT_TRUE(start->view().noticesText.contains(u"今月の例会は２０日です。"_qs));
    // Once a notice with text is accepted the poll stops.
    EXPECT_FALSE(start->webPollActive());
    EXPECT_EQ(link.serverPort(), 7000);
    // The ranking address is stored scrambled.
    EXPECT_EQ(scramble::descramble(files.readText(files::RankingAddress)), kRanking);

    start->nextClicked();
    const QUrl url = http.requests.back().url;
    // Next requests the member data from the management CGI under the web base.
    EXPECT_EQ(url.path(), u"/cgibin/Manager.cgi"_qs);
    // Values are percent-encoded: the password's blank and "&" stay inside it.
    EXPECT_EQ(QUrlQuery(url).queryItemValue(u"Password"_qs, QUrl::FullyDecoded), u"pass word&1"_qs);
    EXPECT_EQ(link.currentWindow(), Window::StartMemberData);

    reply(kMemberLine);
    EXPECT_TRUE(start->view().roomPanel);
    EXPECT_FALSE(start->view().busy);
    // The member line's fields land in their files and in identity; justLoggedIn marks this
    // sign-on.
    EXPECT_EQ(files.readText(files::FullName), u"山田太郎"_qs);
    EXPECT_EQ(files.readText(files::RecordText), u"10:5:0:0"_qs);
    EXPECT_EQ(files.readInt(files::Points), 2430);
    EXPECT_EQ(files.readText(files::GradeText), u"初段"_qs);
    EXPECT_EQ(files.readInt(files::RankNo), 7);
    EXPECT_EQ(identity.handleName, u"たろう"_qs);
    EXPECT_TRUE(identity.justLoggedIn);
    // The tournament caption and description follow from the notice's tournament entry.
    EXPECT_EQ(start->view().tournamentCaption, u"大会対局室"_qs);
    EXPECT_EQ(start->view().tournamentDescription,
              u"持時間は３０分、時間切れ即負けです。同一相手とは３回まで対局できます。各クラスに分かれての大会です。手合いは同段級はにぎり、１段級差１子です。"_qs);
}

TEST_F(StartFixture, ShortStoredPasswordStopsTheStart)
{
    member();
    // Three characters, below the four required: the start stops before any request.
    credentials.savePassword(u"abc"_qs);
    make();
    start->startClicked();
    EXPECT_EQ(dialogs.shown, QStringList{u"パスワードの文字数を４文字以上にしてください。"_qs});
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(StartFixture, MalformedMemberDataTakesTheLocalFallback)
{
    member();
    make();
    start->startClicked();
    reply(noticeBody());
    start->nextClicked();
    reply(u"山田,太郎,たろう,9999,10,5,0,東京,1"_qs); // a comma in the name would shift the fields
    // The line is refused as a whole: stored points and rank stay and no full name is written,
    // while the room panel still opens.
    EXPECT_TRUE(start->view().roomPanel);
    EXPECT_EQ(files.readInt(files::Points), 2430);
    EXPECT_EQ(files.readInt(files::RankNo), 7);
    EXPECT_FALSE(files.exists(files::FullName));
}

struct MemberDataCase {
    const char *name;
    const char *line;
    const char *message; // empty: the room panel shows
    int points;          // stored points afterwards
};

class MemberDataAnswers : public StartFixture, public ::testing::WithParamInterface<MemberDataCase> {};

TEST_P(MemberDataAnswers, Outcome)
{
    member();
    make();
    start->startClicked();
    reply(noticeBody());
    start->nextClicked();
    reply(QString::fromUtf8(GetParam().line));
    const QString message = QString::fromUtf8(GetParam().message);
    if (message.isEmpty()) {
        EXPECT_TRUE(start->view().roomPanel);
    } else {
        EXPECT_FALSE(start->view().roomPanel);
        EXPECT_TRUE(dialogs.shown.contains(message)) << dialogs.shown.join(u'|').toStdString();
    }
    // Every outcome, refusal or not, stops the poll.
    EXPECT_FALSE(start->webPollActive());
    EXPECT_EQ(files.readInt(files::Points), GetParam().points);
}

// Points of 0 and 10000 are not taken and the stored 2430 remains, while 3000 is; a 19-character
// handle is accepted, and one of 20 makes the line fall back to stored points.
INSTANTIATE_TEST_SUITE_P(Cases, MemberDataAnswers, ::testing::Values(
    MemberDataCase{"not_found", "not found", "ユーザＩＤ及びパスワードを確かめて下さい。", 2430},
    MemberDataCase{"unusable", "unusable", "送信した名前は既に使われていますので、別の名前にして下さい。", 2430},
    MemberDataCase{"forbidden_handle", "山田太郎,たろう五段,2600,1,1,0,東京,7",
                   "ハンドル名にシステムで禁止している文字や記号が使われていますので、変更してください。記号は使わないでください。", 2430},
    MemberDataCase{"points_zero_keep_stored", "山田太郎,たろう,0,1,1,0,東京,7", "", 2430},
    MemberDataCase{"points_10000_keep_stored", "山田太郎,たろう,10000,1,1,0,東京,7", "", 2430},
    MemberDataCase{"points_taken", "山田太郎,たろう,3000,1,1,0,東京,7", "", 3000},
    MemberDataCase{"handle_19_accepted", "山田太郎,abcdefghijklmnopqrs,3000,1,1,0,東京,7", "", 3000},
    MemberDataCase{"handle_20_falls_back", "山田太郎,abcdefghijklmnopqrst,3000,1,1,0,東京,7", "", 2430}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartFixture, HandleLengthIsCheckedInShiftJisBytes)
{
    member();
    make();
    start->startClicked();
    reply(noticeBody());
    files.writeText(files::HandleName, u"あいうえおか(東京)"_qs); // 12 bytes before "("
    files.remove(files::NewMember);
    // Next checks the stored handle before sending; the part from ( on is not counted, so 12 bytes
    // pass.
    start->nextClicked();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    files.writeText(files::HandleName, u"あいうえおかa"_qs); // 13 bytes
    // Six double-byte characters plus one ASCII letter make 13 Shift JIS bytes, one more than the
    // 12 that passed.
    start->nextClicked();
    EXPECT_EQ(dialogs.shown, QStringList{u"ハンドル名が規定の長さを超えていますので、変更してください。"_qs});
}

TEST_F(StartFixture, ProfileIsWrittenWhenMissingAndMendedWhenItDiffers)
{
    member();
    make();
    signOn();
    // With no profile file one is written from the member line: full name, region, then four empty
    // fields.
    EXPECT_EQ(files.readAll(files::Profile), u"山田太郎;東京;;;;\r\n"_qs);
    files.writeAll(files::Profile, u"別人;大阪;a;b;c;d\r\n"_qs);
    files.mark(files::ProfileSent);
    make();
    signOn();
    // Only the first two fields are replaced; the other four stay, and the sent marker is removed.
    EXPECT_EQ(files.readAll(files::Profile), u"山田太郎;東京;a;b;c;d\r\n"_qs);
    EXPECT_FALSE(files.exists(files::ProfileSent));
}

TEST_F(StartFixture, EmptyProfileReminderOnlyAtTheFirstSignOn)
{
    const QString reminder =
        u"あなたの自己紹介が何も登録されていませんので出来れば登録するようにしてください。開始画面の「設定」から「自己紹介」をクリックすると出来ます。"_qs;
    member();
    files.writeAll(files::Profile, u"山田太郎;東京;;;;\r\n"_qs);
    make();
    start->startClicked(); // a routine start: no reminder
    reply(noticeBody());
    start->nextClicked();
    reply(kMemberLine);
    EXPECT_TRUE(start->view().roomPanel);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // IdChanged marks the first sign-on after an ID change; only then is the empty-profile
    // reminder shown, and the marker is consumed.
    files.mark(files::IdChanged);
    make();
    start->startClicked();
    reply(noticeBody());
    start->nextClicked();
    reply(kMemberLine);
    EXPECT_EQ(dialogs.shown, QStringList{reminder});
    EXPECT_FALSE(files.exists(files::IdChanged));
}

// --- the ID panel ----------------------------------------------------------------------

TEST_F(StartFixture, StartWithoutAnIdShowsTheIdPanel)
{
    make();
    start->startClicked();
    EXPECT_TRUE(start->view().idPanel);
    EXPECT_TRUE(start->view().idPanelText.startsWith(u"ユーザＩＤ、パスワードを入力して"_qs));
    // Without a stored ID start only shows the panel and sends nothing.
    EXPECT_TRUE(http.requests.empty());
}

struct VerifyCase {
    const char *name;
    const char *body;
    bool fails; // true: the HTTP request fails (any status but 200)
    bool confirmed;
};

class IdCheck : public StartFixture, public ::testing::WithParamInterface<VerifyCase> {};

// Only a well-formed member line confirms; a not-found answer, an HTML page, an empty body or a
// failed request all leave no ID or password behind and close the ID panel.
TEST_P(IdCheck, OnlyAMemberLineConfirmsTheId)
{
    make();
    start->startClicked();
    start->sendClicked(u"abc12345"_qs, u"secret1"_qs);
    // The ID goes into the verification request's query.
    EXPECT_TRUE(lastUrl().contains(u"UserID=abc12345"_qs));
    if (GetParam().fails) {
        http.fail();
        tick();
    } else {
        reply(QString::fromUtf8(GetParam().body));
    }
    if (GetParam().confirmed) {
        EXPECT_TRUE(dialogs.shown.contains(u"ユーザＩＤ、パスワードが確認されました。"_qs));
        EXPECT_EQ(files.readText(files::UserId), u"abc12345"_qs);
        EXPECT_EQ(credentials.loadPassword(), std::optional<QString>(u"secret1"_qs));
        // 0x0077 masks the group and other bits of QFile::Permissions, so none of them may be set
        // on the password file.
        EXPECT_EQ(QFile::permissions(files.path(files::UserPassword)) & 0x0077, 0) << "owner-only";
        // After confirmation the notice is requested at once.
        EXPECT_EQ(lastUrl(), kWebBase + u"play/Information.dat"_qs);
        EXPECT_TRUE(identity.justLoggedIn);
    } else {
        EXPECT_FALSE(files.exists(files::UserId));
        EXPECT_FALSE(credentials.loadPassword());
        EXPECT_FALSE(start->view().idPanel);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IdCheck, ::testing::Values(
    VerifyCase{"member_line", "山田太郎,たろう,2430,10,5,0,東京,7", false, true},
    VerifyCase{"not_found", "not found", false, false},
    VerifyCase{"captive_portal_page", "<html><body>Please log in to the hotel network</body></html>", false, false},
    VerifyCase{"empty_page", "", false, false},
    VerifyCase{"server_error", "", true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartFixture, WrongPasswordShowsTheCheckMessage)
{
    make();
    start->startClicked();
    start->sendClicked(u"abc12345"_qs, u"wrong"_qs);
    reply(u"not found"_qs);
    EXPECT_EQ(dialogs.shown, QStringList{u"ユーザＩＤ又はパスワードが確認できません。もう一度入力を確かめて下さい。"_qs});
    // A refusal stops the poll.
    EXPECT_FALSE(start->webPollActive());
}

TEST_F(StartFixture, NonMemberWithoutAHandleCannotEnter)
{
    make();
    // With neither ID nor handle the window refuses before any request.
    start->sendClicked(QString(), QString());
    EXPECT_EQ(dialogs.shown, QStringList{u"ユーザＩＤ及びパスワードの入力がありませんので使用できません。"_qs});
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(StartFixture, NonMemberWithoutAGradeWatchesEverywhere)
{
    // A handle but no grade file: the visitor may only watch, in every room.
    files.writeText(files::HandleName, u"みるだけ"_qs);
    make();
    start->sendClicked(u"abc"_qs, QString());
    EXPECT_EQ(dialogs.shown.value(0), u"ユーザＩＤ及びパスワードの入力がありませんので、どの対局室でも観戦のみの機能となります。"_qs);
    EXPECT_TRUE(identity.watchOnly);
    EXPECT_TRUE(identity.watchOnlyEverywhere);
    // A non-member's notice comes from webHome, not from the WebBase file.
    EXPECT_EQ(lastUrl(), settings.webHome + u"play/Information.dat"_qs);
    reply(noticeBody());
    start->nextClicked(); // watch-only: no member data
    EXPECT_TRUE(start->view().roomPanel);
    // Next asks no member data: the notice stays the only request.
    EXPECT_EQ(http.requests.size(), 1u);
}

TEST_F(StartFixture, NonMemberWithAGradeIsAskedAndNoReturns)
{
    files.writeText(files::HandleName, u"みるだけ"_qs);
    files.writeText(files::GradeText, u"初段"_qs);
    make();
    // The first answer no returns without a request; the second try answers yes.
    dialogs.answers = {false};
    start->sendClicked(QString(), QString());
    EXPECT_TRUE(http.requests.empty());
    dialogs.answers = {true};
    start->sendClicked(QString(), QString());
    EXPECT_TRUE(identity.watchOnly);
    // With a grade file the watch-only limit does not cover every room.
    EXPECT_FALSE(identity.watchOnlyEverywhere);
    EXPECT_EQ(http.requests.size(), 1u);
}

// --- failures and the fallback ---------------------------------------------------------

TEST_F(StartFixture, WebErrorWithoutAnIdStopsThePoll)
{
    files.writeText(files::HandleName, u"みるだけ"_qs);
    make();
    start->sendClicked(QString(), QString());
    dialogs.shown.clear();
    http.fail();
    tick();
    // Without an ID there are no stored member data to fall back on: a message, and the poll
    // stops.
    EXPECT_EQ(dialogs.shown, QStringList{u"インターネットに接続出来ていません。"_qs});
    EXPECT_FALSE(start->webPollActive());
}

TEST_F(StartFixture, WebErrorWithAnIdUsesTheLocalFiles)
{
    member();
    // The port comes from this file when the notice cannot be read.
    files.writeInt(files::ServerPort, 7100);
    make();
    start->startClicked();
    http.fail();
    tick();
    // The failed request falls back to the stored member data and opens the room panel.
    EXPECT_TRUE(start->view().roomPanel);
    EXPECT_EQ(identity.points, 2430);
    EXPECT_EQ(identity.gradeText, u"初段"_qs);
    EXPECT_EQ(identity.rankNo, 7);
    EXPECT_EQ(link.serverPort(), 7100);
}

TEST_F(StartFixture, NoAnswerFor60SecondsUsesTheLocalFiles)
{
    member();
    make();
    start->startClicked();
    // At 59,900 ms, 599 ticks, the fallback has not happened; the next 100 ms tick reaches 600 and
    // triggers it.
    tick(59'900);
    EXPECT_FALSE(start->view().roomPanel);
    tick(100);
    EXPECT_TRUE(start->view().roomPanel);
    EXPECT_EQ(start->webPollTicks(), 600);
}

TEST_F(StartFixture, NoticeWithoutTextKeepsPollingUntilTheFallback)
{
    member();
    make();
    start->startClicked();
    // A notice without text is not taken, so the poll runs on until the 60 s fallback.
    reply(noticeBody({}, false));
    EXPECT_FALSE(start->view().noticesPanel);
    EXPECT_TRUE(start->webPollActive());
    tick(60'000);
    EXPECT_TRUE(start->view().roomPanel);
}

TEST_F(StartFixture, FallbackWithoutPointsAsksForAGrade)
{
    member();
    // No points file: the fallback has no points to name a grade by.
    files.remove(files::Points);
    make();
    start->startClicked();
    http.fail();
    tick();
    EXPECT_EQ(dialogs.shown, QStringList{u"点数が読みこまれませんでしたので、「設定」をクリックし、段級を入力して「保存」をクリックしてください。"_qs});
    // The AskGrade marker holds 1; the settings window shows its grade entry while this marker
    // exists.
    EXPECT_EQ(files.readText(files::AskGrade), u"1"_qs);
    EXPECT_FALSE(start->view().roomPanel);
}

TEST_F(StartFixture, ResultFilesOutOfStepStopTheStart)
{
    member();
    make();
    // A result-name file without its result file is out of step and stops the start.
    files.mark(files::UnreportedResultName);
    start->startClicked();
    EXPECT_EQ(dialogs.shown, QStringList{u"ファイル操作をされた可能性がありますので、事務局までご連絡ください。"_qs});
    files.remove(files::UnreportedResultName);
    // Abandoned-game credentials stop it with a second message; neither stop sends a request.
    files.mark(files::AbandonedGameCredentials);
    start->startClicked();
    EXPECT_EQ(dialogs.shown.value(1), u"前の対局でファイル操作の可能性がありますので、事務局までご連絡ください。"_qs);
    EXPECT_TRUE(http.requests.empty());
}

// --- urgent notice and version ----------------------------------------------------------

TEST_F(StartFixture, UrgentNoticeShowsBlinksAndIsSuppressedUntilItChanges)
{
    member();
    make();
    start->startClicked();
    // The text between the colon and the exclamation mark is what the urgent panel shows.
    reply(noticeBody(u"急告：サーバ保守のお知らせ！\r\n"_qs));
    EXPECT_TRUE(start->view().urgentPanel);
    EXPECT_EQ(start->view().urgentText, u"サーバ保守のお知らせ"_qs);
    const bool heading = start->view().urgentHeading;
    // 700 ms later the heading has toggled: it blinks.
    tick(700);
    EXPECT_NE(start->view().urgentHeading, heading);
    // Ticking suppress and then OK goes on to the notices.
    start->urgentSuppressToggled(true);
    start->urgentOkClicked();
    EXPECT_TRUE(start->view().noticesPanel);
    EXPECT_FALSE(start->view().urgentPanel);

    // The same text again: not shown.
    make();
    start->startClicked();
    reply(noticeBody(u"急告：サーバ保守のお知らせ！\r\n"_qs));
    EXPECT_FALSE(start->view().urgentPanel);
    EXPECT_TRUE(start->view().noticesPanel);

    // A changed text: shown, and the suppression is cleared.
    make();
    start->startClicked();
    reply(noticeBody(u"急告：別のお知らせ！\r\n"_qs));
    EXPECT_TRUE(start->view().urgentPanel);
    // A new urgent text clears the suppression marker and is stored as the current urgent notice.
    EXPECT_FALSE(files.exists(files::UrgentNoticeSeen));
    EXPECT_EQ(files.readText(files::UrgentNotice), u"別のお知らせ"_qs);
}

TEST_F(StartFixture, UrgentOkWithoutNoticeTextRequestsTheMemberData)
{
    member();
    make();
    start->startClicked();
    reply(noticeBody(u"急告：注意！\r\n"_qs, false));
    start->urgentOkClicked();
    // Without notice text, OK goes straight to the member-data request.
    EXPECT_EQ(link.currentWindow(), Window::StartMemberData);
    EXPECT_TRUE(lastUrl().contains(u"Manager.cgi"_qs));
}

// A key pair and a signature made here, as the club would make them.
struct SigningKey {
    // The PEM public key, written to a file for the upgrader.
    QByteArray publicPem;
    EVP_PKEY *key = nullptr;
    SigningKey()
    {
        // A fresh Ed25519 key per instance; its public half is written as PEM into a memory BIO
        // and copied out before the BIO is freed.
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        char *data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        publicPem = QByteArray(data, int(n));
        BIO_free(bio);
    }
    // Frees the key made in the constructor.
    ~SigningKey() { EVP_PKEY_free(key); }
    QByteArray sign(const QByteArray &data) const
    {
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        // Ed25519 signs without a separate digest, so the digest argument is null.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
        size_t length = 0;
        // The first call with no buffer gets the signature length; the second writes the signature
        // into a buffer of that size.
        EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
        QByteArray sig(qsizetype(length), '\0');
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &length,
                       reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
        EVP_MD_CTX_free(ctx);
        return sig;
    }
};

TEST_F(StartFixture, SameOrEmptyVersionStartsNoUpgrade)
{
    // An empty key path; the version checks below must not reach the upgrader at all.
    upgrader = std::make_unique<Upgrader>(upgradeHttp, files, dialogs, desktop, QString(), kClubWeb);
    member();
    make();
    start->startClicked();
    reply(noticeBody());
    make();
    start->startClicked();
    // An empty version field starts nothing either.
    reply(noticeBody({}, true, QString()));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(upgradeHttp.requests.empty());
}

// goodSignature signs the downloaded bytes or other ones; mandatory sets the version line's last
// field; started is whether the program is run.
struct UpgradeCase {
    const char *name;
    bool goodSignature;
    bool mandatory;
    bool started;
};

class Upgrade : public StartFixture, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(Upgrade, RunsOnlyAVerifiedProgram)
{
    const SigningKey signer;
    // The public key goes into the fixture's temporary directory.
    const QString keyPath = dir.filePath(u"club.pem"_qs);
    QFile keyFile(keyPath);
    ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly));
    keyFile.write(signer.publicPem);
    keyFile.close();
    upgrader = std::make_unique<Upgrader>(upgradeHttp, files, dialogs, desktop, keyPath, kClubWeb);
    member();
    make();
    start->startClicked();
    dialogs.answers = {true, false}; // upgrade: yes; open the page: no
    const QString version = u"version:VER N2.60:"_qs + (GetParam().mandatory ? u"1"_qs : u"0"_qs) + u"\r\n"_qs;
    // section drops the notice's first line, the version line, which the line built above
    // replaces.
    reply(version + noticeBody().section(u"\r\n"_qs, 1));
    ASSERT_EQ(upgradeHttp.requests.size(), 1u);
    EXPECT_EQ(upgradeHttp.requests[0].url.toString(), settings.webHome + u"play/verup.exe"_qs);
    EXPECT_TRUE(start->view().downloadPanel);
    const QByteArray program = "#!/bin/sh\necho upgraded\n";
    // Answering the program download makes the upgrader request the signature.
    upgradeHttp.answer(program);
    ASSERT_EQ(upgradeHttp.requests.size(), 2u);
    EXPECT_EQ(upgradeHttp.requests[1].url.toString(), settings.webHome + u"play/verup.exe.sig"_qs);
    // Both downloads carry the club's web credentials, like every other request.
    for (const HttpClient::Request &request : upgradeHttp.requests) {
        EXPECT_EQ(request.user, kClubWeb.user);
        EXPECT_EQ(request.password, kClubWeb.password);
    }
    // A bad case signs other bytes, so the program fails verification.
    upgradeHttp.answer(GetParam().goodSignature ? signer.sign(program) : signer.sign("something else"));
    EXPECT_EQ(desktop.programs.size(), GetParam().started ? 1u : 0u);
    if (GetParam().started) {
        // The program started has exactly the downloaded bytes.
        EXPECT_EQ(desktop.programBytes, program.size());
    }
    // Nothing is left at the download path in either outcome.
    EXPECT_FALSE(QFile::exists(files.path(u"yama/verup.exe"_qs)));
    // The window asks to quit when the program runs or when a mandatory upgrade fails.
    EXPECT_EQ(quits, GetParam().started || GetParam().mandatory ? 1 : 0);
    if (!GetParam().started) {
        // A failed check shows its message last.
        EXPECT_TRUE(dialogs.shown.last().startsWith(u"バージョンアップのプログラムを確認できませんでした"_qs));
        if (!GetParam().mandatory) { // a failed optional upgrade goes on to the notices
            EXPECT_TRUE(start->view().noticesPanel);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Upgrade, ::testing::Values(
    UpgradeCase{"verified", true, false, true},
    UpgradeCase{"bad_signature", false, false, false},
    UpgradeCase{"bad_signature_mandatory", false, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartFixture, UpgradeWithoutAClubKeyIsNeverRun)
{
    // No key path: verification cannot succeed whatever is downloaded.
    upgrader = std::make_unique<Upgrader>(upgradeHttp, files, dialogs, desktop, QString(), kClubWeb);
    member();
    make();
    start->startClicked();
    dialogs.answers = {true, true};
    reply(u"version:VER N2.60:0\r\n"_qs + noticeBody().section(u"\r\n"_qs, 1));
    upgradeHttp.answer("program");
    upgradeHttp.answer("signature");
    EXPECT_TRUE(desktop.programs.isEmpty());
    // The second yes opens webHome on the desktop instead.
    EXPECT_EQ(desktop.urls, QStringList{settings.webHome});
}

// --- rooms ----------------------------------------------------------------------------------

struct RoomRefusal {
    const char *name;
    const char *userId;
    int points;
    const char *message;
};

class RankingRoomChecks : public StartFixture, public ::testing::WithParamInterface<RoomRefusal> {};

TEST_P(RankingRoomChecks, Refusals)
{
    // member() writes this ID and these points before the window loads.
    member(QString::fromUtf8(GetParam().userId), GetParam().points);
    make();
    signOn();
    start->rankingClicked();
    const QString message = QString::fromUtf8(GetParam().message);
    if (message.isEmpty()) {
        EXPECT_TRUE(dialogs.shown.isEmpty());
        // An accepted entry connects to the ranking address on port 7000 and waits for the
        // greeting.
        EXPECT_EQ(transport.connects, QStringList{kRanking + u":7000"_qs});
        EXPECT_TRUE(start->greetingActive());
    } else {
        EXPECT_EQ(dialogs.shown, QStringList{message});
        EXPECT_TRUE(transport.connects.isEmpty());
    }
}

// 8999 points enter and 9000 are refused; an ID whose first three characters are the same is
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, RankingRoomChecks, ::testing::Values(
    RoomRefusal{"accepted", "abc12345", 8999, ""},
    RoomRefusal{"same_three_characters", "aaabc123", 2430, "IDが不正です。"},
    RoomRefusal{"nine_thousand_points", "abc12345", 9000, "師範格の方はこの部屋はご利用できません。"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartFixture, RankingServerStoppedUnlessAHostOverrideIsSet)
{
    member();
    make();
    start->startClicked();
    // Appending n to the address entry makes the notice report the ranking server as stopped.
    reply(noticeBody().replace(u"N0K0hcy"_qs, u"N0K0hcyn"_qs));
    start->nextClicked();
    reply(kMemberLine);
    dialogs.shown.clear();
    start->rankingClicked();
    EXPECT_EQ(dialogs.shown, QStringList{u"現在ランキング対局サーバ停止中です。他の対局室をご利用ください。"_qs});
    // A host override bypasses the stop and is connected to in place of the notice's address.
    files.writeText(files::HostOverride, u"127.0.0.1"_qs);
    start->rankingClicked();
    EXPECT_EQ(transport.connects, QStringList{u"127.0.0.1:7000"_qs});
}

TEST_F(StartFixture, RankingLoginLineAndPointsHistoryRequest)
{
    member();
    make();
    signOn();
    start->rankingClicked();
    // Nothing is sent before the greeting, however long the wait.
    tick(3000);
    greet();
    const QStringList sent = transport.sentLines();
    ASSERT_EQ(sent.size(), 2);
    // The ranking login line, then the points-history request naming the ID.
    EXPECT_EQ(sent[0], u"ra;abc1234524300007;たろう初段!pass;10:5:0:0;"_qs);
    EXPECT_EQ(sent[1], u"/GRFDATAabc12345"_qs);
    EXPECT_EQ(entered, QStringList{u"ra"_qs});
    // The grade text becomes a rank, 7位, matching the stored rank number 7.
    EXPECT_EQ(identity.gradeText, u"7位"_qs);
    EXPECT_FALSE(start->greetingActive());
}

TEST_F(StartFixture, ZzzIdAndUnreportedResultSkipThePointsHistoryRequest)
{
    member(u"zzz00001"_qs);
    make();
    signOn();
    start->rankingClicked();
    greet();
    // A zzz ID sends only the login line.
    EXPECT_EQ(transport.sentLines().size(), 1);

    member();
    // An unreported result with its name file is appended to the login line, no history request
    // follows, and both files are deleted.
    files.writeText(files::UnreportedResult, u"+30261213 1K1K0NOはなこ 二段"_qs);
    files.writeText(files::UnreportedResultName, u"たろう 初段"_qs);
    // Clearing what was written keeps the first run's lines out of sentLines.
    transport.written.clear();
    make();
    signOn();
    start->rankingClicked();
    greet();
    const QStringList sent = transport.sentLines();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].endsWith(u";+30261213 1K1K0NOはなこ 二段"_qs));
    EXPECT_FALSE(files.exists(files::UnreportedResult));
    EXPECT_FALSE(files.exists(files::UnreportedResultName));
}

TEST_F(StartFixture, GeneralRoomLoginLineWithChatRefusal)
{
    member();
    files.writeText(files::ChatRefusal, u"1"_qs);
    make();
    signOn();
    start->generalClicked();
    EXPECT_EQ(transport.connects, QStringList{kGeneral + u":7000"_qs});
    greet();
    // With chat refusal the general login line carries a backslash after the handle; the chat
    // room's line below has none.
    EXPECT_EQ(transport.sentLines(), QStringList{u"gr;abc12345;たろう\\ 初段"_qs});
    EXPECT_EQ(entered, QStringList{u"gr"_qs});
    EXPECT_TRUE(room.inFreeRoom);
}

TEST_F(StartFixture, NonMemberEntersTheGeneralRoomWithTheFixedId)
{
    files.writeText(files::HandleName, u"みるだけ"_qs);
    make();
    start->sendClicked(QString(), QString());
    reply(noticeBody());
    start->nextClicked();
    start->generalClicked();
    greet();
    EXPECT_EQ(transport.sentLines(), QStringList{u"gr;aaa00000;みるだけ "_qs});
    // The fixed non-member ID aaa00000 is used, with the settings' non-member password.
    EXPECT_EQ(identity.userPassword, settings.nonMemberPassword);
}

TEST_F(StartFixture, GreetingRetriesThenTheSpareServerIsKept)
{
    member();
    make();
    signOn();
    const QString before = files.readText(files::RankingAddress);
    start->rankingClicked();
    tick(20'000); // silent: reconnects at 5, 10, 15, the spare at 20
    // The first connect, three reconnects and the spare make five.
    EXPECT_EQ(transport.connects.size(), 5);
    EXPECT_EQ(transport.connects.last(), kRankingSpare + u":7000"_qs);
    EXPECT_TRUE(room.spareInUse);
    greet();
    // Through the spare only the login line goes out.
    EXPECT_EQ(transport.sentLines().size(), 1); // no points-history request through the spare
    EXPECT_NE(files.readText(files::RankingAddress), before);
    // The spare is kept: the ranking address file now holds the spare's scrambled address.
    EXPECT_EQ(scramble::descramble(files.readText(files::RankingAddress)), kRankingSpare);
}

TEST_F(StartFixture, SpareWithoutAnAddressLeavesTheRoomAddressAlone)
{
    member();
    make();
    signOn();
    // Without a spare address file the stored general address is left as it was.
    files.remove(files::GeneralSpareAddress);
    const QString before = files.readText(files::GeneralAddress);
    start->generalClicked();
    tick(20'000);
    greet();
    EXPECT_EQ(files.readText(files::GeneralAddress), before);
    EXPECT_FALSE(before.isEmpty());
}

TEST_F(StartFixture, NoGreetingFor60SecondsGivesUp)
{
    member();
    make();
    signOn();
    start->generalClicked();
    // After 60 s without a greeting the window gives up with a message, stops waiting, is no
    // longer busy and enters no room.
    tick(60'000);
    EXPECT_EQ(dialogs.shown, QStringList{u"対局サーバに接続出来ません。終了してください。"_qs});
    EXPECT_FALSE(start->greetingActive());
    EXPECT_FALSE(start->view().busy);
    EXPECT_TRUE(entered.isEmpty());
}

TEST_F(StartFixture, ClubRoomKeyChecks)
{
    member();
    make();
    start->startClicked();
    // A ROOM entry adds the club room with its caption and the key ABC.
    reply(noticeBody(u"ROOM;囲碁クラブ;ABC;説明;\r\n"_qs));
    start->nextClicked();
    reply(kMemberLine);
    EXPECT_EQ(start->view().clubCaption, u"囲碁クラブ"_qs);
    dialogs.shown.clear();
    // Three clicks: no key file, a wrong key, the right key; only the first two show messages and
    // only the third connects.
    start->clubClicked();
    files.writeText(files::ClubRoomKey, u"XYZ"_qs);
    start->clubClicked();
    files.writeText(files::ClubRoomKey, u"ABC"_qs);
    start->clubClicked();
    EXPECT_EQ(dialogs.shown, (QStringList{u"この対局室は現在特殊利用で通常の方は利用できません。"_qs,
                                          u"この対局室利用のキーが合致しません。"_qs}));
    greet();
    EXPECT_EQ(transport.sentLines(), QStringList{u"sp;abc12345;たろう 初段"_qs});
}

// --- tournaments -------------------------------------------------------------------------

struct TournamentCase {
    // entry replaces the notice's tournament entry; month and day set the clock; answers script
    // the questions; room is the expected room code; message must be among the dialogs, or empty.
    const char *name;
    const char *entry;  // taikai entry
    int points;
    int month, day;
    std::vector<bool> answers;
    const char *room;   // empty: nobody enters
    const char *message;
};

class TournamentRoom : public StartFixture, public ::testing::WithParamInterface<TournamentCase> {};

TEST_P(TournamentRoom, Entry)
{
    const TournamentCase &c = GetParam();
    member(u"abc12345"_qs, c.points);
    clock.time = QDateTime(QDate(2026, c.month, c.day), QTime(10, 0));
    make();
    start->startClicked();
    QString body = noticeBody();
    body.replace(u"taikai;xx3T30X"_qs, QString::fromUtf8(c.entry));
    reply(body);
    start->nextClicked();
    reply(u"山田太郎,たろう,%1,10,5,0,東京,7"_qs.arg(c.points));
    dialogs.shown.clear();
    dialogs.answers.assign(c.answers.begin(), c.answers.end());
    start->tournamentClicked();
    const QString message = QString::fromUtf8(c.message);
    if (!message.isEmpty())
        EXPECT_TRUE(dialogs.shown.contains(message)) << dialogs.shown.join(u'|').toStdString();
    else
        EXPECT_TRUE(dialogs.shown.size() <= 1) << dialogs.shown.join(u'|').toStdString();
    const QString code = QString::fromUtf8(c.room);
    if (code.isEmpty()) {
        EXPECT_TRUE(transport.connects.isEmpty());
        return;
    }
    // The room code chosen for the class is also the login line's first field.
    EXPECT_EQ(room.roomCode, code);
    greet();
    EXPECT_TRUE(transport.sentLines().value(0).startsWith(code + u";abc12345;"_qs));
}

// Inside the period an entry is asked for, outside it the last results are offered; for mm 3920
// points enter and 3919 do not, for kk 2119 enter and 2120 do not, and 9000 points enter nothing
// with no message.
INSTANTIATE_TEST_SUITE_P(Cases, TournamentRoom, ::testing::Values(
    TournamentCase{"inside_entry_yes", "taikai;xx3T30X", 3000, 3, 30, {true}, "ua", "あなたの参加クラスは有段Ａクラスとなります。"},
    TournamentCase{"inside_entry_no", "taikai;xx3T30X", 3000, 3, 30, {false}, "", "エントリーしますか？。"},
    TournamentCase{"outside_results_yes", "taikai;xx3T30X", 3000, 6, 1, {true}, "mm", "現在大会は催されていませんが、前回大会の成績は見れます。成績を見ますか。？"},
    TournamentCase{"league_outside_results", "taikai;xx3L30B", 3000, 6, 1, {true}, "le", "現在ﾘｰｸﾞ戦は催されていませんが、前回ﾘｰｸﾞ戦の成績は見れます。成績を見ますか。？"},
    TournamentCase{"mm_refuses_3919", "taikai;mm3T30X", 3919, 3, 30, {true}, "", "条件に合いませんので参加できません。"},
    TournamentCase{"mm_accepts_3920", "taikai;mm3T30X", 3920, 3, 30, {true}, "mm", "あなたの参加クラスは名人戦クラスとなります。"},
    TournamentCase{"kk_refuses_2120", "taikai;kk3T30X", 2120, 3, 30, {true}, "", "条件に合いませんので参加できません。"},
    TournamentCase{"kk_accepts_2119", "taikai;kk3T30X", 2119, 3, 30, {true}, "ka", "あなたの参加クラスは級位Ａクラスとなります。"},
    TournamentCase{"nine_thousand_silent", "taikai;xx3T30X", 9000, 3, 30, {true}, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartFixture, TournamentEntryWritesTheClassFiles)
{
    member(u"abc12345"_qs, 3000);
    clock.time = QDateTime(QDate(2026, 3, 30), QTime(10, 0));
    make();
    signOn();
    dialogs.answers = {true};
    start->tournamentClicked();
    // 3000 points give class ua with grade text 四段, and the period's end from the caption is
    // stored.
    EXPECT_EQ(files.readValues(files::TournamentClass), (QStringList{u"ua"_qs, u"四段"_qs}));
    EXPECT_EQ(files.readInt(files::TournamentEndMonth), 4);
    EXPECT_EQ(files.readInt(files::TournamentEndDay), 5);
    EXPECT_TRUE(files.exists(files::TournamentTable));
    // The class, time and time kind are kept in the room state for the game.
    EXPECT_EQ(room.tournamentClass, 2);
    EXPECT_EQ(room.tournamentTimeMinutes, 30);
    EXPECT_EQ(room.tournamentTimeKind, u"BB"_qs);
}

TEST_F(StartFixture, WatchOnlyCannotEnterTheTournament)
{
    files.writeText(files::HandleName, u"みるだけ"_qs);
    make();
    start->sendClicked(QString(), QString());
    reply(noticeBody());
    dialogs.shown.clear();
    start->tournamentClicked();
    // A watch-only visitor gets one message and no connection.
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(transport.connects.isEmpty());
}

// --- a pending game at start ---------------------------------------------------------------

QString pendingGame(const QString &room, int moves, bool exempt = false)
{
    // Opponent line, own line, then the room line with the codes, the komi, the time and the
    // exempt flag, before the moves.
    QString text = u"はなこ 二段@def67890\r\nたろう 初段\r\nK1"_qs + room + u"$-1\r\nK05\r\n50\r\n"_qs
        + (exempt ? u"1"_qs : u"0"_qs) + u"\r\n"_qs;
    // Moves alternate K and S with a four-digit number from 301: move 1 is K0301JT600, move 2
    // S0302JT600.
    for (int i = 1; i <= moves; ++i)
        text += u"%1%2JT600\r\n"_qs.arg(i % 2 ? u"K"_qs : u"S"_qs).arg(300 + i, 4, 10, QLatin1Char('0'));
    return text;
}

TEST_F(StartFixture, PendingRankingGameOfMoreThanTenMovesIsForfeited)
{
    member();
    // The stored ranking address and port are used, since the forfeit goes out before any notice
    // is read.
    files.writeText(files::RankingAddress, *scramble::scramble(kRanking));
    files.writeInt(files::ServerPort, 7000);
    files.writeText(files::PointsHistory, u"-10261201 1K1K0CCold"_qs);
    // Eleven moves in the ranking room, more than ten, so the game counts as lost.
    files.writeAll(files::PendingGame, pendingGame(u"ra"_qs, 11));
    make();
    start->startClicked();
    // The pending file is deleted as soon as start is clicked.
    EXPECT_FALSE(files.exists(files::PendingGame));
    EXPECT_EQ(transport.connects, QStringList{kRanking + u":7000"_qs});
    greet();
    // 10 minus the stored adjustment (-1) = 11; 2026-12-13 is a Sunday.
    const QString record = u"+11261213" "1K1K0UFはなこ 二段@def67890"_qs;
    EXPECT_EQ(transport.sentLines(), QStringList{u"/SAIKAIBATU@abc12345"_qs + record});
    // The same record is put at the front of the points history.
    EXPECT_TRUE(files.readText(files::PointsHistory).startsWith(record));
    EXPECT_FALSE(files.exists(files::InterruptedGame));
    const int closes = transport.closes;
    tick(1000);
    // One second after the forfeit the connection is closed, and no room is entered.
    EXPECT_EQ(transport.closes, closes + 1);
    EXPECT_TRUE(entered.isEmpty());
    EXPECT_FALSE(start->view().busy);
}

TEST_F(StartFixture, PendingRankingGameMayBeContinuedFromTheClubsCopy)
{
    member();
    files.writeAll(files::PendingGame, pendingGame(u"ra"_qs, 11));
    make();
    std::optional<AgreedGame> continued;
    QObject::connect(start.get(), &StartWindow::gameContinued, [&](const AgreedGame &g) { continued = g; });
    // yes to the continue question, answered within signOn.
    dialogs.answers = {true};
    // The member is asked, agrees, and signs on as usual.
    ASSERT_NO_FATAL_FAILURE(signOn());
    EXPECT_FALSE(files.exists(files::PendingGame));
    start->rankingClicked();
    greet();
    // The login line without the history request, no forfeit, no lobby:
    // the game window takes over.
    EXPECT_EQ(transport.sentLines(), QStringList{u"ra;abc1234524300007;たろう初段!pass;10:5:0:0;"_qs});
    EXPECT_TRUE(entered.isEmpty());
    ASSERT_TRUE(continued);
    EXPECT_TRUE(continued->continueFromServer);
    EXPECT_EQ(continued->ownCode, u"K1"_qs);
    EXPECT_EQ(continued->opponentCode, u"S1"_qs);
    EXPECT_EQ(continued->komi, u"K05"_qs);
    EXPECT_EQ(continued->time, u"50"_qs);
    EXPECT_EQ(continued->opponentName, u"はなこ"_qs);
    EXPECT_EQ(continued->opponentGrade, u"二段"_qs);
    EXPECT_EQ(continued->opponentId, u"def67890"_qs);
    // Own and opponent codes, komi, time and the opponent's name, grade and ID are taken from the
    // pending file.
    EXPECT_EQ(continued->ownTag, u'$');
    EXPECT_EQ(continued->opponentTag, u'\\');
    // Named as in the ranking room's lobby.
    EXPECT_EQ(identity.handleName, u"たろう初段"_qs);
    EXPECT_EQ(identity.gradeText, u"7位"_qs);
    // The report of the break stays until the game goes on or is lost.
    EXPECT_EQ(files.readText(files::InterruptedGame), u"K1K0UFはなこ 二段@def67890"_qs);
}

TEST_F(StartFixture, PendingGameOfTenMovesLogsInNormally)
{
    member();
    files.writeText(files::RankingAddress, *scramble::scramble(kRanking));
    files.writeInt(files::ServerPort, 7000);
    files.writeAll(files::PendingGame, pendingGame(u"ra"_qs, 10));
    make();
    start->startClicked();
    greet();
    EXPECT_TRUE(transport.sentLines().value(0).startsWith(u"ra;abc12345"_qs));
    // Ten moves is not more than ten: the normal login goes out and the break is kept in
    // InterruptedGame.
    EXPECT_EQ(files.readText(files::InterruptedGame), u"K1K0UFはなこ 二段@def67890"_qs);
    // Nothing to lose yet: the member is not asked.
    EXPECT_FALSE(dialogs.shown.contains(PendingGameEntry::kContinueQuestion));
}

TEST_F(StartFixture, PendingGeneralGameIsDroppedAndTheNextStartIsNormal)
{
    member();
    files.writeAll(files::PendingGame, pendingGame(u"gr"_qs, 30));
    make();
    start->startClicked();
    // A general-room game is not forfeited: the file is dropped and this click sends and requests
    // nothing.
    EXPECT_FALSE(files.exists(files::PendingGame));
    EXPECT_TRUE(transport.connects.isEmpty());
    EXPECT_TRUE(http.requests.empty());
    // The next click starts normally with the notice.
    start->startClicked();
    EXPECT_EQ(lastUrl(), kWebBase + u"play/Information.dat"_qs);
}

TEST_F(StartFixture, UnreadablePendingGameIsDeletedAndTheStartGoesOn)
{
    member();
    files.writeAll(files::PendingGame, u"garbage"_qs);
    make();
    start->startClicked();
    // An unreadable file is deleted and the start goes on to request the notice.
    EXPECT_FALSE(files.exists(files::PendingGame));
    EXPECT_EQ(lastUrl(), kWebBase + u"play/Information.dat"_qs);
}

TEST_F(StartFixture, ForfeitThatCannotReachTheServerMarksTheResumeFailed)
{
    member();
    files.writeText(files::RankingAddress, *scramble::scramble(kRanking));
    files.writeInt(files::ServerPort, 7000);
    files.writeAll(files::PendingGame, pendingGame(u"ra"_qs, 11));
    make();
    start->startClicked();
    // 60 s without a greeting: the forfeit cannot be sent.
    tick(60'000);
    // Asked first whether to continue the game (unscripted: no).
    EXPECT_EQ(dialogs.shown.value(0), PendingGameEntry::kContinueQuestion);
    EXPECT_EQ(dialogs.shown.value(2),
              u"対局サーバに接続出来ませんので結局打ち継ぎできません。相手勝ち貴方の負けと処理致します。終了してください。"_qs);
    // The ResumeFailed marker remembers the lost game for the next entry.
    EXPECT_EQ(files.readText(files::ResumeFailed), u"utitugifail"_qs);

    // The next entry reports the lost game first.
    make();
    signOn();
    start->generalClicked();
    greet();
    const QStringList sent = transport.sentLines();
    ASSERT_EQ(sent.size(), 2);
    // The next entry, even into the general room, reports the lost game before logging in, and the
    // marker is removed.
    EXPECT_EQ(sent[0], u"/SAIKAIBATU@abc12345+10261213" "1K1K0UFはなこ 二段@def67890"_qs);
    EXPECT_FALSE(files.exists(files::ResumeFailed));
}

// --- returning from a room --------------------------------------------------------------

TEST_F(StartFixture, ReturningFromARoomShowsTheRoomPanelAtOnce)
{
    member();
    // Returning from a room shows the room panel at once, sends nothing and clears the flag.
    room.returning = true;
    make();
    EXPECT_TRUE(start->view().roomPanel);
    EXPECT_FALSE(start->view().startControls);
    EXPECT_TRUE(http.requests.empty());
    EXPECT_FALSE(room.returning);
}

// Watch-only belongs to the visit of one room; only the entry without an ID
// keeps it for the whole run.
struct WatchOnlyReturn {
    const char *name;
    bool signOnWithoutId;
    bool watchOnlyAfter;
};

class WatchOnlyOnReturn : public StartFixture, public ::testing::WithParamInterface<WatchOnlyReturn> {};

TEST_P(WatchOnlyOnReturn, IsResetToTheSignOnsOwn)
{
    files.writeText(files::HandleName, u"たろう"_qs);
    files.writeText(files::StartGuideSeen, u"1"_qs);
    if (GetParam().signOnWithoutId) {
        make();
        start->sendClicked(QString(), QString()); // watching everywhere: no grade file
        reply(noticeBody());
    } else {
        member();
        make();
        signOn();
    }
    identity.watchOnly = true; // e.g. the lobby showed only the last results
    room.returning = true;
    make();
    // load resets watchOnly to what the sign-on itself set: off for a member, on for an entry
    // without an ID.
    EXPECT_EQ(identity.watchOnly, GetParam().watchOnlyAfter);
    ASSERT_TRUE(start->view().roomPanel);
    dialogs.shown.clear();
    dialogs.answers = {false}; // no results-only visit
    start->tournamentClicked();
    // The non-member refusal appears only when watchOnly stayed on.
    EXPECT_EQ(dialogs.shown.value(0) == u"非会員の方は大会・リーグ戦対局室をご利用できません。"_qs,
              GetParam().watchOnlyAfter) << dialogs.shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, WatchOnlyOnReturn, ::testing::Values(
    WatchOnlyReturn{"member_may_play_again", false, false},
    WatchOnlyReturn{"entry_without_id_still_watches", true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartFixture, DelayedCloseMarkerClosesTheSocketOnce)
{
    member();
    // The marker is removed at load; the socket is closed once, not by 1999 ms but by 11,999 ms.
    files.mark(files::CloseSocketLater, false);
    make();
    EXPECT_FALSE(files.exists(files::CloseSocketLater));
    tick(1999);
    EXPECT_EQ(transport.closes, 0);
    tick(10'000);
    EXPECT_EQ(transport.closes, 1);
}

// The chat room logs in with its code and never with the refusal mark.
TEST_F(StartFixture, ChatRoomLogsInWithoutTheRefusalMark)
{
    member();
    files.writeText(files::ChatRefusal, u"1"_qs);
    make();
    signOn();
    start->chatClicked();
    // One connection for the chat room.
    EXPECT_EQ(transport.connects.size(), 1);
    greet();
    // No backslash in the chat line although ChatRefusal holds 1.
    EXPECT_EQ(transport.sentLines(), QStringList{u"ch;abc12345;たろう 初段"_qs});
    EXPECT_EQ(entered, QStringList{u"ch"_qs});
}

TEST_F(StartFixture, RecordButtonsNeedTheOwnFormat)
{
    make();
    files.writeText(files::RecordFormat, u"sgf"_qs);
    start->editorClicked();
    start->recordsClicked();
    // With the SGF format each record button shows its own message.
    EXPECT_EQ(dialogs.shown, (QStringList{u"SGF形式では本機能は使用出来ません。"_qs, u"独自形式の棋譜のみが対象となります。"_qs}));
}

} // namespace
