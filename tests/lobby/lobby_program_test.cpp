// The program shell with the real lobby against the real kobanza-club: the
// start window signs on and enters the general room, the window switcher
// opens the lobby, and "退 室" brings the member back to the room panel.

#include "../server/club_harness.h"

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
#include "lobby/lobby_host.h"
#include "ports/desktop.h"
#include "signon/credentials.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kobanza::testing {
namespace {

constexpr int kBoundMs = 20000; // only a bound for a broken run

TEST(LobbyInTheProgram, EnterTheRoomAndLeaveThroughTheSwitcher)
{
    ensureApplication();
    club::testing::ClubProcess club;
    ASSERT_TRUE(club.start({{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("たろう"), 2430,
                             QStringLiteral("taro-pass")}}));

    QTemporaryDir dir;
    LocalFiles files(dir.path());
    files.writeText(files::WebBase, QStringLiteral("http://127.0.0.1:%1/").arg(club.webPort));
    files.writeText(files::StartGuideSeen, QStringLiteral("1"));
    QtTransport transport;
    QtHttpClient http;
    QtTimers timers;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeDesktop desktop;
    FileCredentialStore credentials(files);
    Link link(transport, dialogs, files);
    WebFetch web(http, link);
    AppContext app{files, link, web, timers, dialogs, clock, desktop, credentials, nullptr, ClientSettings{}, {}, {}, {}};
    WindowSwitcher switcher(app);
    switcher.setLobbyFactory(OpenLobbyWindow);

    switcher.openStart();
    const auto click = [&](const char *name) {
        auto *b = switcher.current()->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        b->click();
    };
    const auto visible = [&](const char *name) {
        const QWidget *w = switcher.current()->findChild<QWidget *>(QString::fromLatin1(name));
        return w && w->isVisible();
    };

    click("cmdkaisi");
    ASSERT_TRUE(visible("frmidentry"));
    switcher.current()->findChild<QLineEdit *>(QStringLiteral("txtuserid"))->setText(QStringLiteral("abc12345"));
    switcher.current()->findChild<QLineEdit *>(QStringLiteral("txtpassword"))->setText(QStringLiteral("taro-pass"));
    click("cmdsousin");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("frmosirase"); }, kBoundMs)) << dialogs.shown.join(u'|').toStdString();
    click("cmdtaikyoku");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("frmroom"); }, kBoundMs)) << dialogs.shown.join(u'|').toStdString();
    click("cmdippan");
    ASSERT_TRUE(QTest::qWaitFor([&] { return switcher.current()->objectName() == QStringLiteral("frmlobby"); }, kBoundMs))
        << dialogs.shown.join(u'|').toStdString();

    // The lobby lists the member from the server's entrants list.
    const qsizetype shownBefore = dialogs.shown.size();
    QWidget *lobby = switcher.current();
    EXPECT_EQ(lobby->windowTitle(), QStringLiteral("一般対局室"));
    auto *entrants = lobby->findChild<QListWidget *>(QStringLiteral("lstlobyinname"));
    ASSERT_NE(entrants, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entrants->count() == 1; }, kBoundMs));
    EXPECT_EQ(entrants->item(0)->text(), QStringLiteral("たろう 初段"));
    EXPECT_FALSE(app.identity.justLoggedIn); // the lobby's first activation took the mark

    // "退 室": back on the start window's room panel, the connection closed.
    click("cmdend");
    ASSERT_TRUE(QTest::qWaitFor([&] { return switcher.current()->objectName() != QStringLiteral("frmlobby"); }, kBoundMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("frmroom"); }, kBoundMs)) << dialogs.shown.join(u'|').toStdString();
    EXPECT_FALSE(app.room.inFreeRoom);
    EXPECT_EQ(dialogs.shown.size(), shownBefore) << dialogs.shown.join(u'|').toStdString();
}

} // namespace
} // namespace kobanza::testing
