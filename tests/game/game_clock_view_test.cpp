// The clock faces of the game window offscreen: both times, the NHK
// periods, the own face pressed by a click, and the time-over box over the
// board; screenshots in byo-yomi, in the NHK system and after the time
// ran out go to the build folder for review.
#include "files/file_names.h"
#include "game/game_clock.h"
#include "game/game_window_view.h"
#include "gui_application.h"
#include "sample_games.h"
#include "widgets.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// The fixture opens one game window offscreen on the fakes that GamePortsOnFakes supplies, and it
// keeps the window so that every check in a test reads the same widgets.
class ClockViewTest : public ::testing::Test, protected GamePortsOnFakes {
protected:
    // The time and time-over codes go to SampleGame as given. The controller is started before the
    // window is shown, and the fixed 1100×760 size gives every screenshot the same dimensions.
    void open(const QString &time, const QString &timeOver, const QString &room = u"gr"_qs)
    {
        // Qt needs an application object before any widget is built, so this comes first.
        ensureApplication();
        window = std::make_unique<GameWindowView>(std::make_unique<GameWindow>(ports(), SampleGame(time, timeOver, room)));
        window->controller().start();
        window->resize(1100, 760);
        window->show();
    }
    GameClock &gameClock() { return window->controller().gameClock(); }
    template <typename W>
    W *control(const char *name)
    {
        // findChild looks up a child by object name and type, and returns null when no child of
        // that type has the name.
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    // The own face is a button and the other faces are labels, so the label lookup is tried first
    // and the button second. A name that matches neither gives "<missing>", so the EXPECT_EQ
    // prints a readable mismatch instead of dereferencing null.
    QString text(const char *name)
    {
        if (auto *l = control<QLabel>(name))
            return l->text();
        if (auto *b = control<QPushButton>(name))
            return b->text();
        return QStringLiteral("<missing>");
    }
    void screenshot(const char *name) { kobanza::testing::screenshot(*window, QLatin1String(name)); }

    std::unique_ptr<GameWindowView> window;
};

TEST_F(ClockViewTest, ByoYomiAndTheTimeOverBox)
{
    // With the ten-minute code, both faces start at 10分0秒, and the periods label stays hidden.
    open(u"10"_qs, u"CC"_qs);
    EXPECT_EQ(text("lblaitetime"), u"残り時間：10分0秒"_qs);
    EXPECT_EQ(text("cmdjibuntime"), u"残り時間：10分0秒"_qs);
    EXPECT_FALSE(control<QLabel>("lbljibunkouryo")->isVisible());
    // 612 seconds is the full 600 plus 12 more, so the own face changes from time left to the 12
    // seconds spent since then.
    seconds(612);
    EXPECT_EQ(text("cmdjibuntime"), u"消費時間：12秒"_qs);
    screenshot("game_window_in_byoyomi");

    // This brings the total to 612 + 18 = 630 seconds, and with time-over code "CC" the time-over
    // label is then shown over the board.
    seconds(18);
    QLabel *box = control<QLabel>("lbljikangire");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), u"時間が切れました。！！"_qs);
    screenshot("game_window_time_over");
    // A click anywhere on the board dismisses the time-over box.
    window->controller().clickBoard({10, 10});
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ClockViewTest, NhkPeriodsAreShown)
{
    open(u"NH"_qs, u"BB"_qs);
    // Both period counters start at 10, and after 95 seconds the own counter reads 8 with 5
    // seconds spent.
    EXPECT_EQ(text("lbljibunkouryo"), u"残り考慮時間：10回"_qs);
    EXPECT_EQ(text("lblaitekouryo"), u"残り考慮時間：10回"_qs);
    seconds(95);
    EXPECT_EQ(text("lbljibunkouryo"), u"残り考慮時間：8回"_qs);
    EXPECT_EQ(text("cmdjibuntime"), u"消費時間：5秒"_qs);
    screenshot("game_window_nhk");
}

TEST_F(ClockViewTest, ClickOnTheOwnFacePressesTheClock)
{
    // The clock-press option is marked before open(), so the window is built with it already set.
    files.mark(files::ClockPress);
    // In room "ra", the own face shows plain minutes and seconds ("30:00") instead of the labelled
    // Japanese text.
    open(u"30"_qs, u"BB"_qs, u"ra"_qs);
    EXPECT_EQ(text("cmdjibuntime"), u"30:00"_qs);
    seconds(4);
    // Two clicks on one point play a move, as in the end-to-end tests.
    window->controller().clickBoard({4, 4});
    window->controller().clickBoard({4, 4});
    seconds(2);
    EXPECT_TRUE(gameClock().ownRunning());
    QTest::mouseClick(control<QPushButton>("cmdjibuntime"), Qt::LeftButton);
    EXPECT_FALSE(gameClock().ownRunning());
    // The pressed clock stopped after 4 + 2 = 6 seconds, so 30:00 became 29:54.
    EXPECT_EQ(text("cmdjibuntime"), u"29:54"_qs);
}

TEST_F(ClockViewTest, NoLimitHidesTheTimes)
{
    // The "00" code hides both the opponent's time label and the own time button.
    open(u"00"_qs, u"BB"_qs);
    EXPECT_FALSE(control<QLabel>("lblaitetime")->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdjibuntime")->isVisible());
}

} // namespace
