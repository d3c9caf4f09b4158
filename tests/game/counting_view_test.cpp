// The count in the game window offscreen: the panel's controls, the marks
// on the board picture, and screenshots of the engine's marks, the result
// panel and the hand count, written to the build folder for review.
#include "board/board_widget.h"
#include "ports_on_fakes.h"
#include "files/local_files.h"
#include "game/counting.h"
#include "game/game_window.h"
#include "game/game_window_view.h"
#include "game/position_engine.h"
#include "gui_application.h"
#include "link/link.h"
#include "printers.h"
#include "wire/cp932.h"
#include "widgets.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// Black holds the columns left of the middle, white those right of it; the
// stones at (2, 2) and (8, 8) are dead, the middle column is neutral.
class NineLineEngine final : public PositionEngine {
public:
    // Pushes one status per entry of colours, in the same row-major order; size only sets the row
    // length.
    EngineJudgement judge(int size, const QVector<int> &colours) override
    {
        EngineJudgement j{0, {}};
        for (int i = 0; i < colours.size(); ++i) {
            // For size 9, index 10 gives x = 10 % 9 + 1 = 2 and y = 10 / 9 + 1 = 2, the point (2,
            // 2); index 80 gives (9, 9).
            const int x = i % size + 1, y = i / size + 1;
            // The two named points are tested before the colour, so they report 3 whatever colours
            // holds there; other stones report 9, and empty points report 1, 2 or 0 by their
            // column.
            if ((x == 2 && y == 2) || (x == 8 && y == 8))
                j.status << 3;
            else if (colours[i] != 0)
                j.status << 9;
            else
                j.status << (x < 5 ? 1 : x > 5 ? 2 : 0);
        }
        return j;
    }
};

class CountingViewTest : public ::testing::Test, protected PortsOnFakes {
protected:
    // Plays a 9 by 9 game into counting through the fake ports, so each test starts in
    // Phase::Counting with the window shown at a fixed size for the screenshots.
    void SetUp() override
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
        s.komi = u"K65"_qs;
        s.boardSize = 9;
        s.roomCode = u"gr"_qs;
        // engine is declared before window, so the window is destroyed first and never reaches a
        // dead engine through its Ports pointer.
        window = std::make_unique<GameWindowView>(std::make_unique<GameWindow>(
            GameWindow::Ports{link, timers, dialogs, files, clock, nullptr, &engine}, s));
        window->controller().start();
        window->resize(1100, 760);
        window->show();
        // Black walls the fourth column, white the sixth; each drops a
        // stone into the other's area; then both pass.
        GameWindow &c = window->controller();
        // Rounds 1 to 9 put black on (4, i) and white on (6, i); round 10 puts black on (8, 8) and
        // white on (2, 2), the points the engine reports as 3.
        for (int i = 1; i <= 10; ++i) {
            const BoardPoint own = i <= 9 ? BoardPoint{4, i} : BoardPoint{8, 8};
            const BoardPoint theirs = i <= 9 ? BoardPoint{6, i} : BoardPoint{2, 2};
            c.clickBoard(own);
            c.clickBoard(own);
            receive(u"/DOKT0!"_qs);
            receive(u"/DATA:\\S"_qs + PointCode(theirs) + u'!');
        }
        c.pass();
        receive(u"/DOKT0!"_qs);
        // After the own pass is acknowledged, the opponent's pass makes two in a row, which the
        // first test checks as the counting phase.
        receive(u"/PASS:\\"_qs);
    }

    void receive(const QString &text)
    {
        // Opponent lines carry the setup's opponent name and grade as their prefix, and the fake
        // timers advance one window tick after each, so the lines are fed one tick apart.
        PortsOnFakes::receive(u"佐藤 ２級:"_qs + text);
        timers.advance(GameWindow::kTickMs);
    }
    template <typename W>
    W *control(const char *name)
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    void click(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    void clickPoint(BoardPoint p)
    {
        BoardWidget *board = window->boardWidget();
        // Clicks at the widget's pixel for the point, so the click goes through the board widget's
        // own mouse handling.
        QTest::mouseClick(board, Qt::LeftButton, {}, board->pixelOf(p));
    }
    void screenshot(const char *name) { kobanza::testing::screenshot(*window, QLatin1String(name)); }

    NineLineEngine engine;
    std::unique_ptr<GameWindowView> window;
};

} // namespace

TEST_F(CountingViewTest, EngineMarksThenTheResultPanel)
{
    ASSERT_EQ(window->controller().phase(), GameWindow::Phase::Counting);
    EXPECT_EQ(control<QPushButton>("cmdpass")->text(), u"計算"_qs);
    EXPECT_EQ(control<QLabel>("lblkeisanannai")->text(), u"「計算」をクリックしてください。"_qs);
    EXPECT_FALSE(control<QWidget>("frakeisan")->isVisible());

    click("cmdpass");
    EXPECT_FALSE(control<QPushButton>("cmdpass")->isVisible());
    EXPECT_TRUE(control<QWidget>("pickeisan")->isVisible());
    EXPECT_TRUE(control<QLabel>("lblkeisanchuui")->text().startsWith(u"死石に×印"_qs));
    EXPECT_TRUE(control<QPushButton>("cmdkeisanok")->isVisible());
    EXPECT_EQ(control<QPushButton>("cmdtekeisan")->text(), u"手計算"_qs);
    screenshot("counting_marks");

    // The same OK button turns the marks into the result table; its second press closes the panel
    // and ends the game.
    click("cmdkeisanok");
    const QString table = control<QLabel>("lblkeisan")->text();
    EXPECT_TRUE(table.startsWith(u" 　　 ［黒］［白］\n地　： "_qs)) << table.toStdString();
    EXPECT_TRUE(table.contains(u"黒半目勝ち"_qs) || table.contains(u"白"_qs));
    EXPECT_FALSE(control<QLabel>("lblkeisanchuui")->isVisible());
    screenshot("counting_result");

    click("cmdkeisanok");
    EXPECT_FALSE(control<QWidget>("pickeisan")->isVisible());
    EXPECT_TRUE(control<QPushButton>("cmdend")->isVisible());
    EXPECT_TRUE(control<QPushButton>("cmdkifu")->isVisible());
    EXPECT_FALSE(control<QLabel>("lblkekka")->text().isEmpty());
    screenshot("counting_over");
}

TEST_F(CountingViewTest, HandCountOnTheBoardPicture)
{
    click("cmdpass");
    click("cmdtekeisan");
    EXPECT_EQ(control<QPushButton>("cmdtekeisan")->text(), u"結果表示"_qs);
    EXPECT_FALSE(control<QPushButton>("cmdkeisanok")->isVisible());
    Counting *c = window->controller().counting();
    // A first click on a stone selects it; a second click on it takes it off, leaving the cell
    // empty.
    clickPoint({2, 2});
    EXPECT_EQ(c->mark({2, 2}), Counting::Mark::Selected);
    screenshot("counting_by_hand_selected");
    clickPoint({2, 2});
    EXPECT_EQ(c->cell({2, 2}), cell::Empty);
    clickPoint({8, 8});
    clickPoint({8, 8});
    click("cmdtekeisan");
    EXPECT_EQ(c->stage(), Counting::Stage::Shown);
    // The emptied point lies left of black's wall on the fourth column, so the shown count gives
    // it to black.
    EXPECT_EQ(c->mark({2, 2}), Counting::Mark::BlackTerritory);
    EXPECT_TRUE(control<QPushButton>("cmdkeisanok")->isVisible());
    screenshot("counting_by_hand_result");
}
