// The start window against the real kobanza-club on loopback: member check
// and notice over HTTP, then the general and the ranking room over TCP.

#include "app/qt_http_client.h"
#include "app/qt_timers.h"
#include "app/qt_transport.h"
#include "club_harness.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "wire/scramble.h"
#include "link/web_fetch.h"
#include "ports/desktop.h"
#include "session/credentials.h"
#include "signon/start_window.h"
#include "fakes.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club::testing;
using kobanza::testing::FakeDesktop;

namespace {

constexpr int kBoundMs = 20000; // only a bound for a broken run

// One member's client: its own data directory, real socket, HTTP and timers.
struct Client {
    // Member order matters: files takes dir's path, and credentials, link and web take references
    // to members declared above them; start comes after them so it is destroyed first.
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    QtTransport transport;
    QtHttpClient http;
    QtTimers timers;
    kobanza::testing::FakeDialogs dialogs;
    kobanza::testing::FakeClock clock;
    FakeDesktop desktop;
    FileCredentialStore credentials{files};
    Link link{transport, dialogs, files};
    WebFetch web{http, link};
    Identity identity;
    RoomState room;
    NoticeValues notice;
    std::unique_ptr<StartWindow> start;
    QString entered;

    // Points the web base at the loopback HTTP port the club listens on and marks the start guide
    // as seen before the first open.
    explicit Client(quint16 webPort)
    {
        files.writeText(files::WebBase, QStringLiteral("http://127.0.0.1:%1/").arg(webPort));
        files.writeText(files::StartGuideSeen, QStringLiteral("1"));
        open();
    }

    // Can be called again to model a new start over the same data directory: it replaces the
    // window, reconnects roomEntered and loads from the files the earlier run left.
    void open()
    {
        // No upgrader is given, so this window starts no upgrade.
        StartWindow::Ports ports{link, web, files, timers, dialogs, clock, desktop, credentials, nullptr};
        ClientSettings settings;
        start = std::make_unique<StartWindow>(ports, StartWindow::State{identity, room, notice}, settings,
                                              ScreenMetrics{1280, 1024, 24, 96});
        // entered keeps the room code of the last roomEntered emission; the tests wait for it to
        // become non-empty.
        QObject::connect(start.get(), &StartWindow::roomEntered, [this](const QString &code) { entered = code; });
        start->load();
        start->activate();
    }

    // Everything the server sent since the login, one message per entry.
    QStringList messagesUntil(const QString &text)
    {
        QStringList got;
        // On time-out the caller's checks tell what was missing.
        (void)QTest::qWaitFor(
            [&] {
                // Each message the link delivers is appended; the joined text is then searched, so
                // the marker may sit anywhere among the collected messages.
                link.poll([&](const QString &m) {
                    got.append(m);
                    return true;
                });
                return got.join(u'\n').contains(text);
            },
            kBoundMs);
        return got;
    }

    // Presses start then send, waits for the notices panel, presses next and waits for the room
    // panel; false means one of the waits ran out at kBoundMs.
    bool signOn(const QString &id, const QString &password)
    {
        start->startClicked();
        start->sendClicked(id, password);
        if (!QTest::qWaitFor([&] { return start->view().noticesPanel; }, kBoundMs))
            return false;
        start->nextClicked();
        return QTest::qWaitFor([&] { return start->view().roomPanel; }, kBoundMs);
    }
};

// Starts a club process for each test, so members and their data never carry over between tests.
struct ClubFixture : ::testing::Test {
    ClubProcess club;

    void SetUp() override
    {
        // Two members the tests sign on with, by the ID, handle, points and password the tests
        // below use; a failed start aborts the test.
        ASSERT_TRUE(club.start({{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("たろう"), 2430,
                                 QStringLiteral("taro-pass")},
                                {QStringLiteral("def67890"), QStringLiteral("鈴木花子"), QStringLiteral("はなこ"), 3100,
                                 QStringLiteral("hana-pass")}},
                               {}, {QStringLiteral("urgentNotice=")}));
    }
};

TEST_F(ClubFixture, SignsOnReadsTheNoticeAndEntersTheGeneralRoom)
{
    Client taro(club.webPort);
    ASSERT_TRUE(taro.signOn(QStringLiteral("abc12345"), QStringLiteral("taro-pass")))
        << taro.dialogs.shown.join(u'|').toStdString();
    // The confirmation message shows the ID and password were accepted.
    EXPECT_TRUE(taro.dialogs.shown.contains(QStringLiteral("ユーザＩＤ、パスワードが確認されました。")));
    // The notice carried the game server's address and port.
    EXPECT_EQ(taro.link.serverPort(), club.gamePort);
    // The general address is stored scrambled and descrambles back to loopback.
    EXPECT_EQ(scramble::descramble(taro.files.readText(files::GeneralAddress)), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(taro.start->view().noticesText.contains(QStringLiteral("お知らせです。")));
    // The member data were stored.
    EXPECT_EQ(taro.files.readText(files::HandleName), QStringLiteral("たろう"));
    // Points come from the club's member data, the 2430 given in SetUp.
    EXPECT_EQ(taro.files.readInt(files::Points), 2430);
    EXPECT_EQ(taro.files.readText(files::UserId), QStringLiteral("abc12345"));

    // Clicking general connects over TCP and waits for the greeting; roomEntered then reports gr.
    taro.start->generalClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !taro.entered.isEmpty(); }, kBoundMs))
        << taro.dialogs.shown.join(u'|').toStdString();
    EXPECT_EQ(taro.entered, QStringLiteral("gr"));
    // The server took the login line: the room's entrant list names the member.
    const QStringList got = taro.messagesUntil(QStringLiteral("/ENTRYNAME"));
    ASSERT_TRUE(got.join(u'\n').contains(QStringLiteral("/ENTRYNAME"))) << got.join(u'|').toStdString();
    // The entrant list shows the handle with 初段, the grade whose points the settings window sets
    // to 2430.
    EXPECT_TRUE(got.join(u'\n').contains(QStringLiteral("たろう 初段"))) << got.join(u'|').toStdString();
}

TEST_F(ClubFixture, EntersTheRankingRoomAndAsksForThePointsHistory)
{
    Client hanako(club.webPort);
    ASSERT_TRUE(hanako.signOn(QStringLiteral("def67890"), QStringLiteral("hana-pass")));
    hanako.start->rankingClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hanako.entered.isEmpty(); }, kBoundMs))
        << hanako.dialogs.shown.join(u'|').toStdString();
    // The ranking room reports ra.
    EXPECT_EQ(hanako.entered, QStringLiteral("ra"));
    // The ranking login line is answered with the member's score line, and
    // the points-history request with the history.
    const QStringList got = hanako.messagesUntil(QStringLiteral("/grfdata"));
    const QString all = got.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("newscr@はなこ 五段@3100"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("/grfdata"))) << all.toStdString();
    // In the ranking room the grade text turns into a rank form ending in 位.
    EXPECT_EQ(hanako.identity.gradeText.right(1), QStringLiteral("位"));
}

TEST_F(ClubFixture, WrongPasswordIsNotConfirmed)
{
    Client taro(club.webPort);
    taro.start->startClicked();
    taro.start->sendClicked(QStringLiteral("abc12345"), QStringLiteral("wrong-pass"));
    // Waits for the first dialog, which is the refusal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !taro.dialogs.shown.isEmpty(); }, kBoundMs));
    EXPECT_EQ(taro.dialogs.shown.value(0),
              QStringLiteral("ユーザＩＤ又はパスワードが確認できません。もう一度入力を確かめて下さい。"));
    // A refusal writes no ID file.
    EXPECT_FALSE(taro.files.exists(files::UserId));
}

TEST_F(ClubFixture, ReturningMemberSignsOnWithTheStoredIdAndEntersAgain)
{
    {
        Client first(club.webPort);
        ASSERT_TRUE(first.signOn(QStringLiteral("abc12345"), QStringLiteral("taro-pass")));
        // The next start of the same data directory.
        first.open();
        // The ID and password stored by the first sign-on let start go straight to the notice,
        // with no send.
        first.start->startClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.start->view().noticesPanel; }, kBoundMs));
        first.start->nextClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.start->view().roomPanel; }, kBoundMs));
        first.start->generalClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first.entered.isEmpty(); }, kBoundMs))
            << first.dialogs.shown.join(u'|').toStdString();
        EXPECT_EQ(first.entered, QStringLiteral("gr"));
        const QStringList got = first.messagesUntil(QStringLiteral("/ENTRYNAME"));
        EXPECT_TRUE(got.join(u'\n').contains(QStringLiteral("たろう"))) << got.join(u'|').toStdString();
    }
}

} // namespace
