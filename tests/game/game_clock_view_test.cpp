// The clock faces of the game window offscreen: both times, the NHK
// periods, the own face pressed by a click, and the time-over box over the
// board; screenshots in byo-yomi, in the NHK system and after the time
// ran out go to the build folder for review.
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_clock.h"
#include "game/game_window.h"
#include "game/game_window_view.h"
#include "gui_application.h"
#include "link/link.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

class ClockViewTest : public ::testing::Test {
protected:
    void open(const QString &time, const QString &timeOver, const QString &room = u"gr"_qs)
    {
        ensureApplication();
        transport.connectToHost(QStringLiteral("club"), 7000);
        GameSetup s;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.ownCode = u"KK"_qs;
        s.time = time;
        s.timeOver = timeOver;
        s.roomCode = room;
        window = std::make_unique<GameWindowView>(
            std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock, &sound}, s));
        window->controller().start();
        window->resize(1100, 760);
        window->show();
    }
    GameClock &gameClock() { return window->controller().gameClock(); }
    void seconds(int n) { timers.advance(qint64(n) * 1000); }
    template <typename W>
    W *control(const char *name)
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    QString text(const char *name)
    {
        if (auto *l = control<QLabel>(name))
            return l->text();
        if (auto *b = control<QPushButton>(name))
            return b->text();
        return QStringLiteral("<missing>");
    }
    void screenshot(const char *name)
    {
        QDir().mkpath(QStringLiteral(KOBANZA_SCREENSHOT_DIR));
        EXPECT_TRUE(window->grab().save(QStringLiteral(KOBANZA_SCREENSHOT_DIR "/%1.png").arg(QLatin1String(name))));
    }

    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeClock clock;
    FakeSound sound;
    Link link{transport, dialogs, files};
    std::unique_ptr<GameWindowView> window;
};

TEST_F(ClockViewTest, ByoYomiAndTheTimeOverBox)
{
    open(u"10"_qs, u"CC"_qs);
    EXPECT_EQ(text("lblaitetime"), u"残り時間：10分0秒"_qs);
    EXPECT_EQ(text("cmdjibuntime"), u"残り時間：10分0秒"_qs);
    EXPECT_FALSE(control<QLabel>("lbljibunkouryo")->isVisible());
    seconds(612);
    EXPECT_EQ(text("cmdjibuntime"), u"消費時間：12秒"_qs);
    screenshot("game_window_in_byoyomi");

    seconds(18);
    QLabel *box = control<QLabel>("lbljikangire");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), u"時間が切れました。！！"_qs);
    screenshot("game_window_time_over");
    window->controller().clickBoard({10, 10});
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ClockViewTest, NhkPeriodsAreShown)
{
    open(u"NH"_qs, u"BB"_qs);
    EXPECT_EQ(text("lbljibunkouryo"), u"残り考慮時間：10回"_qs);
    EXPECT_EQ(text("lblaitekouryo"), u"残り考慮時間：10回"_qs);
    seconds(95);
    EXPECT_EQ(text("lbljibunkouryo"), u"残り考慮時間：8回"_qs);
    EXPECT_EQ(text("cmdjibuntime"), u"消費時間：5秒"_qs);
    screenshot("game_window_nhk");
}

TEST_F(ClockViewTest, ClickOnTheOwnFacePressesTheClock)
{
    files.mark(files::ClockPress);
    open(u"30"_qs, u"BB"_qs, u"ra"_qs);
    EXPECT_EQ(text("cmdjibuntime"), u"30:00"_qs);
    seconds(4);
    window->controller().clickBoard({4, 4});
    window->controller().clickBoard({4, 4});
    seconds(2);
    EXPECT_TRUE(gameClock().ownRunning());
    QTest::mouseClick(control<QPushButton>("cmdjibuntime"), Qt::LeftButton);
    EXPECT_FALSE(gameClock().ownRunning());
    EXPECT_EQ(text("cmdjibuntime"), u"29:54"_qs);
}

TEST_F(ClockViewTest, NoLimitHidesTheTimes)
{
    open(u"00"_qs, u"BB"_qs);
    EXPECT_FALSE(control<QLabel>("lblaitetime")->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdjibuntime")->isVisible());
}

} // namespace
