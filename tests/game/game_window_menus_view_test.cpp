// The menus on the game window's player names, offscreen: a click on a
// name opens the menu, its entries reach the controller, and the profile
// and results panels show the club's answers (screenshots of both are
// written to the build folder for review).
#include "ports_on_fakes.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "game/game_window_menus.h"
#include "game/game_window_view.h"
#include "gui_application.h"
#include "link/link.h"
#include "wire/cp932.h"
#include "widgets.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// Builds a shown GameWindowView whose controller is a GameWindow on the fakes, in the room "ra",
// so the menus can be driven through real widgets found by object name.
class GameMenusViewTest : public ::testing::Test, protected PortsOnFakes {
protected:
    void SetUp() override
    {
        // The application object has to exist before any widget is made.
        ensureApplication();
        transport.connectToHost(QStringLiteral("club"), 7000);
        GameSetup s;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.roomCode = u"ra"_qs;
        // The view takes ownership of the controller and reaches it through controller().
        window = std::make_unique<GameWindowView>(
            std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, s));
        window->controller().start();
        window->resize(1100, 760);
        // Until the window is shown, isVisible is false for every child, so shown() could never
        // hold.
        window->show();
    }

    void receive(const QString &line)
    {
        PortsOnFakes::receive(line);
        timers.advance(GameWindow::kTickMs);
    }
    // Clicks the opponent's name and chooses an entry of the menu.
    void choose(const char *entry)
    {
        // lblaitename is the opponent's name label; a left click on it must make mnujouhou
        // visible.
        QTest::mouseClick(window->findChild<QLabel *>(QStringLiteral("lblaitename")), Qt::LeftButton);
        auto *menu = window->findChild<QMenu *>(QStringLiteral("mnujouhou"));
        // A fatal failure here leaves only this helper, which is why callers wrap choose in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->isVisible());
        // The entry is triggered directly, then the menu is hidden and pending events are
        // processed before the test checks.
        menu->findChild<QAction *>(QString::fromLatin1(entry))->trigger();
        menu->hide();
        QCoreApplication::processEvents();
    }
    bool shown(const char *name)
    {
        auto *w = window->findChild<QWidget *>(QString::fromLatin1(name));
        // A missing widget counts as not shown.
        return w && w->isVisible();
    }
    void screenshot(const char *name) { kobanza::testing::screenshot(*window, QLatin1String(name)); }

    std::unique_ptr<GameWindowView> window;
};

} // namespace

TEST_F(GameMenusViewTest, NameMenuOpensTheProfileAndTheResults)
{
    EXPECT_FALSE(shown("picprofile"));
    EXPECT_FALSE(shown("picseiseki"));

    ASSERT_NO_FATAL_FAILURE(choose("mnujikoshoukai"));
    // sentLines is searched rather than drained, so the other lines sent earlier do not matter.
    EXPECT_TRUE(transport.sentLines().contains(u"/RQEPFLabc00002"_qs));
    receive(u"/SNDPFL佐藤一郎;大阪府;;;10;よろしくお願いします"_qs);
    EXPECT_TRUE(shown("picprofile"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblpflname"))->text(), u"佐藤 ２級"_qs);
    screenshot("game_window_profile");
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("cmdpfltojiru")), Qt::LeftButton);
    EXPECT_FALSE(shown("picprofile"));

    ASSERT_NO_FATAL_FAILURE(choose("mnuseiseki"));
    EXPECT_TRUE(transport.sentLines().contains(u"/SEISEKIabc00002"_qs));
    // Split as written: 2150 points, 120 wins, 98 losses, then 17 and 12 for the last thirty
    // games. 120 of 218 gives 0.550, and 17 of 29 gives 0.586.
    receive(u"/seiseki2150" "0120" "0098" "171203"_qs);
    EXPECT_TRUE(shown("picseiseki"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblseisekiten"))->text(), u"2150点"_qs);
    EXPECT_EQ(window->findChild<QPlainTextEdit *>(QStringLiteral("txtseiseki"))->toPlainText(),
              u"通算\n　120勝98敗\n　0.550\n最近３０局\n　17勝12敗\n　0.586"_qs);
    screenshot("game_window_results");
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("cmdseisekitojiru")), Qt::LeftButton);
    EXPECT_FALSE(shown("picseiseki"));
}
