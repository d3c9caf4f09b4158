// The game window offscreen: its named controls exist, clicks reach the
// controller, and screenshots of a game in play and at its end are written
// to the build folder for review.
#include "board/board_widget.h"
#include "ports_on_fakes.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "game/game_window_view.h"
#include "gui_application.h"
#include "link/link.h"
#include "members/talk_box.h"
#include "members/talk_history.h"
#include "printers.h"
#include "wire/cp932.h"
#include "widgets.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// Each test gets a new window around its own controller, wired to the fake link, timers, dialogs,
// files and clock from PortsOnFakes. A test that needs another setup replaces the window itself.
class GameViewTest : public ::testing::Test, protected PortsOnFakes {
protected:
    void SetUp() override
    {
        // Qt widgets need the application object, so it is made before any view is built.
        ensureApplication();
        // The fake transport is connected before the game starts; the first test reads the game's
        // outgoing lines from transport.sentLines().
        transport.connectToHost(QStringLiteral("club"), 7000);
        // The names and grades set here are what the two name labels must show, joined by a space,
        // as in "山田 三段".
        GameSetup s;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.ownCode = u"KK"_qs;
        s.time = u"30"_qs;
        s.timeOver = u"CC"_qs;
        s.roomCode = u"gr"_qs;
        // The view takes ownership of the controller, and the fixture owns the view.
        window = std::make_unique<GameWindowView>(
            std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, s));
        // The controller is started before the window is shown; the pair test repeats this order.
        window->controller().start();
        // A fixed size keeps the screenshots alike from run to run.
        window->resize(1100, 760);
        window->show();
    }

    // Received lines are handled on the controller's tick, so each one is followed by one tick of
    // the fake timers, which the checks after it rely on.
    void receive(const QString &line)
    {
        PortsOnFakes::receive(line);
        timers.advance(GameWindow::kTickMs);
    }
    void clickPoint(BoardPoint p)
    {
        BoardWidget *board = window->boardWidget();
        // The click lands on the pixel the board widget gives for the point, so the test does not
        // depend on the board's layout.
        QTest::mouseClick(board, Qt::LeftButton, {}, board->pixelOf(p));
    }
    template <typename W>
    W *control(const char *name)
    {
        // The result is null when no child has this object name or the child is not a W, which is
        // why some checks assert on it first.
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    void screenshot(const char *name) { kobanza::testing::screenshot(*window, QLatin1String(name)); }

    std::unique_ptr<GameWindowView> window;
};

} // namespace

TEST_F(GameViewTest, NamedControlsAndAGameInPlay)
{
    EXPECT_EQ(window->windowTitle(), u"一般対局室対局画面"_qs);
    ASSERT_NE(control<BoardWidget>("picgoban"), nullptr);
    // Each name must match some widget; the missing name is printed with the failure.
    for (const char *name : {"cmdpass", "cmdtouryou", "cmdmatta", "cmdchuusi", "cmdutikake", "cmdsetumei",
                             "cmdend", "cmdtuginotaikyoku", "cmdkaiwa", "lstkansen", "txtkaiwa"})
        EXPECT_NE(window->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(control<QLabel>("lbljibunname")->text(), u"山田 三段"_qs);
    EXPECT_EQ(control<QLabel>("lblaitename")->text(), u"佐藤 ２級"_qs);
    // While the game is in play, the pass button shows and the end button is hidden; the end test
    // checks the reverse.
    EXPECT_TRUE(control<QPushButton>("cmdpass")->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdend")->isVisible());

    // Two clicks on a point send the move.
    clickPoint({4, 4});
    // The first click only marks the point as a provisional stone; the second confirms it and
    // sends the move line.
    clickPoint({4, 4});
    EXPECT_TRUE(transport.sentLines().contains(u"/DATA:$K1616!"_qs));
    // Each received line starts with the sender's name and grade: here the opponent's move, a
    // watcher joining and a greeting.
    receive(u"佐藤 ２級:/DOKT3!"_qs);
    receive(u"佐藤 ２級:/DATA:\\S1616!"_qs);
    receive(u"見物 初段:/CHANNELIN"_qs);
    receive(u"佐藤 ２級:/MSG:\\よろしくお願いします。"_qs);
    // The watcher who joined is the only entry in the watchers list.
    EXPECT_EQ(control<QListWidget>("lstkansen")->count(), 1);
    QApplication::processEvents(); // the box adds what came once the event loop runs
    // The conversation shows the speaker's name without the grade, then a full-width colon.
    EXPECT_EQ(control<QPlainTextEdit>("txtkaiwa")->toPlainText(), u"佐藤：よろしくお願いします。"_qs);
    EXPECT_EQ(control<QLabel>("lblkansensuu")->text(), u"観戦者：1人"_qs);
    screenshot("game_window_in_play");
}

// The conversation box, newest line at the end, holds no more lines than
// the controller keeps, whether a tick brings many or a few; a long line
// shows its first characters.
TEST_F(GameViewTest, TheTalkBoxHoldsAtMostItsBound)
{
    auto *box = control<TalkBox>("txtkaiwa");
    ASSERT_NE(box, nullptr);
    // The lines from..to-1 arrive as one batch, followed by one tick and one pass of the event
    // loop. Each line is numbered and padded with 300 characters, so no two are alike.
    const auto said = [&](int from, int to) {
        QStringList lines;
        for (int i = from; i < to; ++i)
            lines.append(u"佐藤 ２級:/MSG:\\%1行目 "_qs.arg(i) + QString(300, u'碁'));
        PortsOnFakes::receive(lines);
        timers.advance(GameWindow::kTickMs);
        QApplication::processEvents();
    };
    const auto line = [](int i) { return u"佐藤：%1行目 "_qs.arg(i) + QString(300, u'碁'); };
    const auto block = [&](int n) { return box->document()->findBlockByNumber(n).text(); };
    const int bound = TalkHistory::kMaxLines;
    said(0, bound + 20);
    EXPECT_EQ(box->document()->blockCount(), bound);
    EXPECT_EQ(block(0), line(20));
    EXPECT_EQ(block(bound - 1), line(bound + 19));
    for (int i = bound + 20; i < bound + 70; i += 10) {
        said(i, i + 10);
        EXPECT_EQ(box->document()->blockCount(), bound);
    }
    EXPECT_EQ(block(0), line(70));
    EXPECT_EQ(block(bound - 1), line(bound + 69));
    // An 8000-character line is cut so that the shown line, with the three characters of "佐藤：", is
    // kMaxLineChars long.
    receive(u"佐藤 ２級:/MSG:\\"_qs + QString(8000, u'x'));
    QApplication::processEvents();
    EXPECT_EQ(box->document()->blockCount(), bound);
    EXPECT_EQ(block(bound - 1), u"佐藤："_qs + QString(TalkHistory::kMaxLineChars - 3, u'x'));
    // The box holds the controller's talkText exactly, apart from the final newline that
    // toPlainText leaves out.
    EXPECT_EQ(box->toPlainText() + u'\n', window->controller().talkText());
    screenshot("game_window_talk_flood");
}

TEST_F(GameViewTest, EndOfGameShowsTheEndButtons)
{
    // An end line from the opponent puts the window into its end state.
    receive(u"佐藤 ２級:/ENDSnage\\abc00002"_qs);
    // The pass button gives way to the end and next-game buttons.
    EXPECT_FALSE(control<QPushButton>("cmdpass")->isVisible());
    EXPECT_TRUE(control<QPushButton>("cmdend")->isVisible());
    EXPECT_TRUE(control<QPushButton>("cmdtuginotaikyoku")->isVisible());
    EXPECT_EQ(control<QLabel>("lblkekka")->text(), u"黒中押し勝ち。"_qs);
    // The record menu: 棋譜保存 and SGF保存.
    auto *record = control<QPushButton>("cmdkifu");
    // The record button must exist, show and carry a menu before its two actions are looked up.
    ASSERT_TRUE(record && record->isVisible() && record->menu());
    EXPECT_NE(window->findChild<QAction *>(u"mnukifhozon"_qs), nullptr);
    EXPECT_NE(window->findChild<QAction *>(u"mnusgfhozon"_qs), nullptr);
    screenshot("game_window_at_the_end");
}

// Pair go: both pairs' names, and at the end "終了" without "次の対局".
TEST_F(GameViewTest, PairGameShowsFourNames)
{
    // The fixture's setup becomes a pair game, seat c, with four names and grades in pairNames and
    // pairGrades.
    GameSetup s = window->controller().setup();
    s.pairSeat = u'c';
    s.ownName = u"鈴木"_qs;
    s.ownGrade = u"初段"_qs;
    s.pairNames = {u"山田"_qs, u"佐藤"_qs, u"鈴木"_qs, u"田中"_qs};
    s.pairGrades = {u"三段"_qs, u"２級"_qs, u"初段"_qs, u"５級"_qs};
    // Assigning the new view destroys the fixture's window; the new one is started and shown in
    // the same order as in SetUp.
    window = std::make_unique<GameWindowView>(
        std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, s));
    window->controller().start();
    window->resize(1100, 760);
    window->show();
    EXPECT_EQ(window->windowTitle(), u"ペア碁対局画面"_qs);
    // Each side's label holds two lines. The own label shows 鈴木, then 山田; the opponent's shows 佐藤,
    // then 田中.
    EXPECT_EQ(control<QLabel>("lbljibunname")->text(), u"鈴木 初段\n山田 三段"_qs);
    EXPECT_EQ(control<QLabel>("lblaitename")->text(), u"佐藤 ２級\n田中 ５級"_qs);
    // After the move from 山田, the turn label names 佐藤 as next to play.
    receive(u"山田 三段:/DATA:$K0404!"_qs);
    EXPECT_EQ(control<QLabel>("lblteban")->text(), u"相手の佐藤さんの手番です。"_qs);
    screenshot("game_window_pair_in_play");
    // A stop from 田中 ends the pair game with the end button shown and no next-game button.
    receive(u"田中 ５級:/CHUUSI"_qs);
    EXPECT_TRUE(control<QPushButton>("cmdend")->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdtuginotaikyoku")->isVisible());
}
