// The program shell with the real lobby against the real kobanza-club: the
// start window signs on and enters the general room, the window switcher
// opens the lobby, and "退 室" brings the member back to the room panel.

#include "club_harness.h"

#include "app/lobby_host.h"
#include "lobby/lobby.h"
#include "lobby/lobby_view.h"
#include "app/qt_http_client.h"
#include "app/qt_timers.h"
#include "app/qt_transport.h"
#include "app/window_switcher.h"
#include "fakes.h"
#include "gui_application.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "ports/desktop.h"
#include "session/credentials.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <gtest/gtest.h>

namespace kobanza::testing {
namespace {

constexpr int kBoundMs = 20000; // only a bound for a broken run

// A second member, who speaks to the club line by line.
const club::testing::TestMember kOther{QStringLiteral("abc12346"), QStringLiteral("佐藤花子"), QStringLiteral("佐藤"),
                                       2150, QStringLiteral("pw22")};

// The program with the real start window and lobby, signed on to the real
// club as one member.
struct ProgramFixture : ::testing::Test {
    club::testing::ClubProcess club;
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    QtTransport transport;
    QtHttpClient http;
    QtTimers timers;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeDesktop desktop;
    FileCredentialStore credentials{files};
    Link link{transport, dialogs, files};
    WebFetch web{http, link};
    std::unique_ptr<AppContext> app;
    std::unique_ptr<WindowSwitcher> switcher;

    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(club.start({{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("たろう"), 2430,
                                 QStringLiteral("taro-pass")},
                                kOther}));
        files.writeText(files::WebBase, QStringLiteral("http://127.0.0.1:%1/").arg(club.webPort));
        files.writeText(files::StartGuideSeen, QStringLiteral("1"));
        app.reset(new AppContext{files, link, web, timers, dialogs, clock, desktop, credentials, nullptr,
                                 ClientSettings{}, {}, {}, {}});
        switcher = std::make_unique<WindowSwitcher>(*app);
        switcher->setLobbyFactory(OpenLobbyWindow);
    }

    QString shown() const { return dialogs.shown.join(u'|'); }
    void click(const char *name)
    {
        auto *b = switcher->current()->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        b->click();
    }
    bool visible(const char *name) const
    {
        const QWidget *w = switcher->current()->findChild<QWidget *>(QString::fromLatin1(name));
        return w && w->isVisible();
    }
    bool inLobby() const { return switcher->current()->objectName() == QStringLiteral("frmlobby"); }

    // Signs on with ID and password and reaches the room panel.
    void signOn()
    {
        switcher->openStart();
        click("cmdkaisi");
        ASSERT_TRUE(visible("frmidentry"));
        switcher->current()->findChild<QLineEdit *>(QStringLiteral("txtuserid"))->setText(QStringLiteral("abc12345"));
        switcher->current()->findChild<QLineEdit *>(QStringLiteral("txtpassword"))->setText(QStringLiteral("taro-pass"));
        click("cmdsousin");
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible("frmosirase"); }, kBoundMs)) << shown().toStdString();
        click("cmdtaikyoku");
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible("frmroom"); }, kBoundMs)) << shown().toStdString();
    }

    // "退 室": back on the start window's room panel.
    void leave()
    {
        click("cmdend");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !inLobby(); }, kBoundMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible("frmroom"); }, kBoundMs)) << shown().toStdString();
    }
};

TEST_F(ProgramFixture, EnterTheRoomAndLeaveThroughTheSwitcher)
{
    ASSERT_NO_FATAL_FAILURE(signOn());
    click("cmdippan");
    ASSERT_TRUE(QTest::qWaitFor([&] { return inLobby(); }, kBoundMs)) << shown().toStdString();

    // The lobby lists the member from the server's entrants list.
    const qsizetype shownBefore = dialogs.shown.size();
    QWidget *lobby = switcher->current();
    EXPECT_EQ(lobby->windowTitle(), QStringLiteral("一般対局室"));
    auto *entrants = lobby->findChild<QListWidget *>(QStringLiteral("lstlobyinname"));
    ASSERT_NE(entrants, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entrants->count() == 1; }, kBoundMs));
    EXPECT_EQ(entrants->item(0)->text(), QStringLiteral("たろう 初段"));
    EXPECT_FALSE(app->identity.justLoggedIn); // the lobby's first activation took the mark

    // "退 室": back on the start window's room panel, the connection closed.
    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_FALSE(app->room.inFreeRoom);
    EXPECT_EQ(dialogs.shown.size(), shownBefore) << shown().toStdString();
}

// The member waits at a table; another member applies. The lobby shows
// the conditions, "変更" opens the match-conditions window through the
// switcher, and its "ｷｬﾝｾﾙ" loads the lobby again.
TEST_F(ProgramFixture, AnApplicationIsChangedInTheMatchConditionsWindow)
{
    ASSERT_NO_FATAL_FAILURE(signOn());
    click("cmdippan");
    ASSERT_TRUE(QTest::qWaitFor([&] { return inLobby(); }, kBoundMs)) << shown().toStdString();
    auto *lobby = qobject_cast<LobbyView *>(switcher->current());
    ASSERT_NE(lobby, nullptr);
    lobby->lobby().clickTable(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lobby->lobby().waitState() == Lobby::WaitState::Confirmed; }, kBoundMs));

    club::testing::LineClient other;
    ASSERT_TRUE(club::testing::memberCheck(club.webPort, kOther.id, kOther.password));
    ASSERT_TRUE(other.login(club.gamePort, QStringLiteral("gr;abc12346;佐藤 ２級")));
    ASSERT_TRUE(other.waitFor(QStringLiteral("001wait*abc12345")));
    other.send(QStringLiteral("/LOBYOUT@abc12346"));
    other.send(QStringLiteral("/1;佐藤 ２級"));
    ASSERT_TRUE(other.waitFor(QStringLiteral("/CHANNELIN:002")));
    other.send(QStringLiteral("/CONDITION@abc12346;佐藤;２級;2150;S2;30;BB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("picjouken"); }, kBoundMs)) << shown().toStdString();
    click("cmdhenkou");
    ASSERT_TRUE(QTest::qWaitFor([&] { return switcher->current()->objectName() == u"frmjouken"; }, kBoundMs));
    click("cmdcancel");
    EXPECT_EQ(other.waitFor(QStringLiteral("CHANNELOUT")), QStringLiteral("たろう 初段:/CHANNELOUT*"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return inLobby(); }, kBoundMs));
    ASSERT_NO_FATAL_FAILURE(leave());
}

// Out of the tournament period the tournament room shows only the last
// results: its notice on every visit, and the watch-only it sets ends with
// the visit, so the member is not taken for a non-member the next time.
TEST_F(ProgramFixture, ResultsOnlyVisitShowsItsNoticeEveryTime)
{
    const QString question = QStringLiteral("現在大会は催されていませんが、前回大会の成績は見れます。成績を見ますか。？");
    const QString notice = QStringLiteral("大会は挙行されていません。前回大会の成績だけは見れます。");
    ASSERT_NO_FATAL_FAILURE(signOn());
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        dialogs.shown.clear();
        dialogs.answers = {true};
        click("cmdtaikai");
        ASSERT_TRUE(QTest::qWaitFor([&] { return inLobby(); }, kBoundMs)) << shown().toStdString();
        EXPECT_EQ(dialogs.shown, (QStringList{question, notice}));
        EXPECT_TRUE(app->identity.watchOnly);
        ASSERT_NO_FATAL_FAILURE(leave());
        EXPECT_FALSE(app->identity.watchOnly);
    }
}

} // namespace
} // namespace kobanza::testing
