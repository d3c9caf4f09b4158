// The whole program shell against the real kobanza-club: the start window's
// buttons are clicked, the real socket, HTTP and timers carry the sign-on,
// and the window switcher hands over to the lobby.

#include "app/qt_http_client.h"
#include "app/qt_timers.h"
#include "app/qt_transport.h"
#include "app/window_switcher.h"
#include "club_harness.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "ports/desktop.h"
#include "session/credentials.h"
#include "fakes.h"
#include "gui_application.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club::testing;
using kobanza::testing::ensureApplication;
using kobanza::testing::FakeDesktop;

namespace {

// Passed to every QTest::qWaitFor below as 20000 ms, that is 20 seconds per wait.
constexpr int kBoundMs = 20000; // only a bound for a broken run

TEST(SignOnThroughTheWindows, ClicksTheWayIntoTheGeneralRoom)
{
    ensureApplication();
    ClubProcess club;
    // The club is started with one member whose id and password are the ones typed into the boxes
    // below, and whose handle たろう is what the identity check and the entrant list check expect at
    // the end.
    ASSERT_TRUE(club.start({{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("たろう"), 2430,
                             QStringLiteral("taro-pass")}}));

    QTemporaryDir dir;
    LocalFiles files(dir.path());
    // The web base points the HTTP side at the club process's own web port on loopback, so the
    // sign-on requests reach the harness.
    files.writeText(files::WebBase, QStringLiteral("http://127.0.0.1:%1/").arg(club.webPort));
    // With the start guide marked as seen, the start panel is not covered by the guide panel,
    // which the start window test has to close before it can click the start button.
    files.writeText(files::StartGuideSeen, QStringLiteral("1"));
    QtTransport transport;
    QtHttpClient http;
    QtTimers timers;
    kobanza::testing::FakeDialogs dialogs;
    kobanza::testing::FakeClock clock;
    FakeDesktop desktop;
    FileCredentialStore credentials(files);
    Link link(transport, dialogs, files);
    WebFetch web(http, link);
    AppContext app{files, link, web, timers, dialogs, clock, desktop, credentials, nullptr, ClientSettings{}, {}, {}, {}};
    WindowSwitcher switcher(app);
    // The real lobby is replaced by a bare widget named frmlobby; the last wait only checks that
    // the switcher swapped to what this factory returns.
    switcher.setLobbyFactory([](AppContext &, WindowSwitcher &) {
        auto lobby = std::make_unique<QWidget>();
        lobby->setObjectName(QStringLiteral("frmlobby"));
        return lobby;
    });

    switcher.openStart();
    QWidget *start = switcher.current();
    // The button must exist and be visible before it is clicked, so a panel that failed to open
    // fails here under the button's name.
    auto click = [&](const char *name) {
        auto *b = start->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        b->click();
    };
    auto visible = [&](const char *name) {
        const QWidget *w = start->findChild<QWidget *>(QString::fromLatin1(name));
        return w && w->isVisible();
    };
    const QString shots = QStringLiteral(KOBANZA_SCREENSHOT_DIR);
    QDir().mkpath(shots);

    click("cmdkaisi");
    ASSERT_TRUE(visible("frmidentry"));
    start->findChild<QLineEdit *>(QStringLiteral("txtuserid"))->setText(QStringLiteral("abc12345"));
    start->findChild<QLineEdit *>(QStringLiteral("txtpassword"))->setText(QStringLiteral("taro-pass"));
    click("cmdsousin");
    // On failure, every dialog text the fake recorded is printed, so a refusal from the club shows
    // why the next panel never appeared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("frmosirase"); }, kBoundMs)) << dialogs.shown.join(u'|').toStdString();
    start->grab().save(shots + QStringLiteral("/club-notices.png"));
    click("cmdtaikyoku");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("frmroom"); }, kBoundMs)) << dialogs.shown.join(u'|').toStdString();
    start->grab().save(shots + QStringLiteral("/club-room-choice.png"));
    click("cmdippan");
    // The condition reads switcher.current() and not start, because opening the lobby replaces the
    // start window; start is not touched again after this.
    ASSERT_TRUE(QTest::qWaitFor([&] { return switcher.current()->objectName() == QStringLiteral("frmlobby"); }, kBoundMs))
        << dialogs.shown.join(u'|').toStdString();

    EXPECT_EQ(app.room.roomCode, QStringLiteral("gr"));
    EXPECT_EQ(app.identity.handleName, QStringLiteral("たろう"));
    EXPECT_TRUE(app.identity.justLoggedIn);
    // What the lobby will read: the room's entrant list from the server.
    QString received;
    // Each round drains the link's pending lines into received, one per line, until an /ENTRYNAME
    // line has come or the bound runs out.
    const bool got = QTest::qWaitFor(
        [&] {
            link.poll([&](const QString &m) {
                received += m + u'\n';
                return true;
            });
            return received.contains(QStringLiteral("/ENTRYNAME"));
        },
        kBoundMs);
    EXPECT_TRUE(got) << received.toStdString();
    // The entrant list must carry the member's handle followed by a grade text.
    EXPECT_TRUE(received.contains(QStringLiteral("たろう 初段"))) << received.toStdString();
}

} // namespace
