// The watching window offscreen: its named controls exist, clicks reach
// the controller, and screenshots from black's and white's side, stepped
// back, and at the end of a game are written to the build folder.
#include "board/board_widget.h"
#include "ports_on_fakes.h"
#include "files/local_files.h"
#include "game/position_engine.h"
#include "game/watching.h"
#include "game/watching_view.h"
#include "gui_application.h"
#include "link/link.h"
#include "members/talk_box.h"
#include "members/talk_history.h"
#include "printers.h"
#include "wire/cp932.h"
#include "widgets.h"

#include <QDir>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// A game of 24 moves on 19 lines, as the club's copy gives it: black's
// codes are written for white's board.
QString sampleGame()
{
    const BoardPoint black[] = {{16, 4}, {4, 16}, {17, 16}, {10, 10}, {3, 10}, {14, 15},
                                {16, 10}, {12, 4}, {6, 3}, {15, 14}, {10, 16}, {13, 13}};
    const BoardPoint white[] = {{4, 4}, {16, 16}, {16, 14}, {4, 10}, {10, 4}, {14, 16},
                                {4, 14}, {15, 16}, {3, 6}, {10, 14}, {12, 16}, {7, 10}};
    QString text = QStringLiteral("GSS黒：山田 三段白：佐藤 ２級:互先K6530CC");
    for (int i = 0; i < 12; ++i) {
        text += QStringLiteral(":$K") + PointCode(TurnedPoint(black[i], 19)) + u'!';
        text += QStringLiteral(":\\S") + PointCode(white[i]) + u'!';
    }
    return text;
}

// A stand-in for the engine that gives the left half of the board to black
// and the right half to white, and takes the stones standing in the other
// colour's half for dead: enough to see every mark drawn.
class HalfBoardEngine final : public PositionEngine {
public:
    EngineJudgement judge(int size, const QVector<int> &colours) override
    {
        ++calls;
        EngineJudgement j;
        j.result = undecided ? 1 : 0;
        if (undecided)
            return j;
        const int middle = (size + 1) / 2;
        for (int i = 0; i < colours.size(); ++i) {
            const int x = i % size + 1;
            const int own = x < middle ? 1 : x > middle ? 2 : 0;
            const int c = colours[i];
            j.status << (c == 0 ? own : own != 0 && c != own ? 3 : 9);
        }
        return CheckedJudgement(j, size, colours);
    }
    bool undecided = false;
    int calls = 0;
};

class WatchingViewTest : public ::testing::Test, protected PortsOnFakes {
protected:
    void SetUp() override
    {
        ensureApplication();
        transport.connectToHost(QStringLiteral("club"), 7000);
        WatchSetup s;
        s.ownId = u"abc00009"_qs;
        s.ownName = u"鈴木"_qs;
        s.ownGrade = u"初段"_qs;
        s.roomCode = u"gr"_qs;
        s.firstName = u"山田"_qs;
        s.secondName = u"佐藤"_qs;
        s.gameText = sampleGame();
        s.watchersText = u"見物 初段;伊藤 五段"_qs;
        s.members = {{u"abc00005"_qs, QChar(), u"田中 ５級"_qs}, {u"abc00006"_qs, QChar(), u"木村 ３級"_qs}};
        s.waiting = {{7, u"高橋 二段"_qs}};
        open(s);
    }

    void open(const WatchSetup &s)
    {
        window.reset();
        window = std::make_unique<WatchingView>(
            std::make_unique<Watching>(Watching::Ports{link, timers, dialogs, files, clock, nullptr, &engine}, s));
        window->controller().start();
        window->resize(1100, 760);
        window->show();
    }

    void receive(const QString &line)
    {
        PortsOnFakes::receive(line);
        timers.advance(Watching::kTickMs);
    }
    template <typename W>
    W *child(const char *name) const
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    void screenshot(const char *name) { kobanza::testing::screenshot(*window, QLatin1String(name)); }

    HalfBoardEngine engine;
    std::unique_ptr<WatchingView> window;
};

} // namespace

TEST_F(WatchingViewTest, ShowsTheGameAndItsRoom)
{
    for (const char *name : {"picgoban", "lblkuroname", "lblsironame", "lblkuroageha", "lblsiroageha", "lblkurotokei",
                             "lblsirotokei", "lblteai", "lblkomi", "lblmotijikan", "lbltesuu", "lstkansen",
                             "lstnyuusitu", "lsttaikyokumati", "txtjouhou", "cmdmodosu", "cmdsusumu", "cmdbangou",
                             "optkurogawa", "optsirogawa", "cmdchat", "cmdsetumei", "cmdend"})
        EXPECT_TRUE(window->findChild<QWidget *>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(window->windowTitle(), u"観戦"_qs);
    EXPECT_EQ(child<QPushButton>("lblkuroname")->text(), u"黒：山田 三段"_qs);
    EXPECT_EQ(child<QLabel>("lbltesuu")->text(), u"<24>"_qs);
    EXPECT_EQ(child<QLabel>("lblkansensuu")->text(), u"観戦者：2人"_qs);
    EXPECT_EQ(child<QLabel>("lblnyuusitu")->text(), u"入室者：2人"_qs);
    EXPECT_EQ(child<QLabel>("lbltaikyokumati")->text(), u"対局待：1人"_qs);
    EXPECT_EQ(child<QListWidget>("lstkansen")->count(), 2);
    receive(u"佐藤 ２級:/DOKT95!"_qs);
    receive(u"佐藤 ２級:/THINK3:\\"_qs); // no NHK game: only the information line
    screenshot("watching_black_side");

    QTest::mouseClick(child<QRadioButton>("optsirogawa"), Qt::LeftButton);
    EXPECT_EQ(window->controller().side(), Watching::Side::White);
    screenshot("watching_white_side");

    child<QPushButton>("cmdbangou")->click();
    EXPECT_TRUE(window->boardWidget()->showsNumbers());
    QTest::mouseClick(child<QRadioButton>("optkurogawa"), Qt::LeftButton);
    QPushButton *back = child<QPushButton>("cmdmodosu");
    for (int i = 0; i < 6; ++i)
        back->click();
    EXPECT_EQ(child<QLabel>("lbltesuu")->text(), u"<18>"_qs);
    EXPECT_TRUE(child<QPushButton>("cmdsusumu")->isEnabled());
    screenshot("watching_stepped_back");
    child<QPushButton>("cmdsusumu")->click();
    EXPECT_EQ(child<QLabel>("lbltesuu")->text(), u"<24>"_qs);
}

// The talk panel's box, newest line at the end, holds no more lines than
// the controller keeps, whether a tick brings many or a few.
TEST_F(WatchingViewTest, TheTalkBoxHoldsAtMostItsBound)
{
    child<QPushButton>("cmdchat")->click();
    auto *box = child<TalkBox>("txtchat");
    ASSERT_NE(box, nullptr);
    const auto said = [&](int from, int to) {
        QStringList lines;
        for (int i = from; i < to; ++i)
            lines.append(u"佐藤 ２級:/KMSG@鈴木：%1行目 "_qs.arg(i) + QString(300, u'碁'));
        PortsOnFakes::receive(lines);
        timers.advance(Watching::kTickMs);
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
    EXPECT_EQ(box->toPlainText() + u'\n', window->controller().talkText());
    screenshot("watching_talk_flood");
}

TEST_F(WatchingViewTest, TalkPanelAndTheEnd)
{
    EXPECT_FALSE(child<QFrame>("picchat")->isVisible());
    child<QPushButton>("cmdchat")->click();
    EXPECT_TRUE(child<QFrame>("picchat")->isVisible());
    receive(u"佐藤 ２級:/KMSG@鈴木：ありがとうございます"_qs);
    QApplication::processEvents(); // the box adds what came once the event loop runs
    EXPECT_EQ(child<QPlainTextEdit>("txtchat")->toPlainText(), u"佐藤：ありがとうございます"_qs);
    receive(u"佐藤 ２級:/ENDSnage\\abc00002"_qs);
    EXPECT_EQ(child<QLabel>("lblkekka")->text(), u"黒中押し勝ち。"_qs);
    EXPECT_TRUE(child<QTextEdit>("txtjouhou")->toPlainText().contains(u"24手で白が投了しました。"_qs));
    screenshot("watching_game_over");
}

// A finished game on 9 lines: black's wall on column 3, white's on column
// 7, and a black stone left inside white's area.
QString finishedNineLineGame()
{
    QString text = QStringLiteral("GSS黒：山田 三段白：佐藤 ２級:互先K6530CC");
    for (int y = 1; y <= 9; ++y) {
        text += QStringLiteral(":$K") + PointCode(TurnedPoint({3, y}, 9)) + u'!';
        text += QStringLiteral(":\\S") + PointCode(BoardPoint{7, y}) + u'!';
    }
    text += QStringLiteral(":$K") + PointCode(TurnedPoint({8, 5}, 9)) + u'!';
    return text;
}

// "形勢判断" draws the verdict over the shown board and its score under it,
// on a finished game and on one in progress; a second press takes it away.
TEST_F(WatchingViewTest, VerdictOverlayOnFinishedAndUnfinishedGames)
{
    const struct {
        const char *name;
        int size;
        QString game;
        BoardPoint dead;      // a stone the stand-in takes for dead
        BoardPoint territory; // a point of black's
        QString score;
    } games[] = {
        // Black: columns 1, 2 and 4 (27); white: columns 6, 8 and 9 (26) with
        // the dead stone's point and its prisoner, and 6 points of komi.
        {"watching_verdict_finished", 9, finishedNineLineGame(), {8, 5}, {1, 1}, u"白7目半勝ち"_qs},
        {"watching_verdict_unfinished", 19, sampleGame(), {16, 4}, {1, 1}, QString()},
    };
    for (const auto &g : games) {
        WatchSetup s;
        s.ownId = u"abc00009"_qs;
        s.boardSize = g.size;
        s.gameText = g.game;
        open(s);
        BoardWidget *board = window->boardWidget();
        const QImage plain = board->grab().toImage();
        QPushButton *verdict = child<QPushButton>("cmdkeisei");
        ASSERT_TRUE(verdict) << g.name;
        EXPECT_EQ(verdict->text(), u"形勢判断"_qs);
        verdict->click();
        const Watching &c = window->controller();
        ASSERT_TRUE(c.verdictOverlay()) << g.name;
        EXPECT_TRUE(c.verdictOverlay()->dead(g.dead)) << g.name;
        EXPECT_EQ(c.verdictOverlay()->territory(g.territory), BoardOverlay::Territory::Black) << g.name;
        QLabel *score = child<QLabel>("lblkeisei");
        EXPECT_FALSE(score->text().isEmpty());
        EXPECT_EQ(score->text(), c.verdictText());
        if (!g.score.isEmpty())
            EXPECT_EQ(score->text(), g.score) << g.name;
        EXPECT_TRUE(verdict->isChecked());
        const QImage marked = board->grab().toImage();
        EXPECT_NE(marked, plain) << g.name;
        screenshot(g.name);
        verdict->click();
        EXPECT_TRUE(score->text().isEmpty());
        EXPECT_FALSE(verdict->isChecked());
        EXPECT_EQ(board->grab().toImage(), plain) << g.name;
    }
}

// Without a verdict there is only the reason, and nothing on the board.
TEST_F(WatchingViewTest, AnUndecidedPositionShowsOnlyTheReason)
{
    engine.undecided = true;
    const QImage plain = window->boardWidget()->grab().toImage();
    child<QPushButton>("cmdkeisei")->click();
    EXPECT_EQ(child<QLabel>("lblkeisei")->text(), u"形勢判断できません。地の決まらない所があります。"_qs);
    EXPECT_EQ(window->boardWidget()->grab().toImage(), plain);
}

// The keys reach the controller from the board, and the board and the
// move number say where the game stands.
TEST_F(WatchingViewTest, KeysStepAndTheBoardSaysTheMove)
{
    BoardWidget *board = window->boardWidget();
    QLabel *number = child<QLabel>("lbltesuu");
    // Move 24 is white's (7, 10) in black's view.
    EXPECT_EQ(number->accessibleName(), u"24手目 白 G10"_qs);
    EXPECT_EQ(board->accessibleName(), u"碁盤 24手目 白 G10"_qs);
    board->setFocus();
    QTest::keyClick(board, Qt::Key_Left);
    EXPECT_EQ(number->text(), u"<23>"_qs);
    EXPECT_EQ(number->accessibleName(), u"23手目 黒 N7"_qs);
    QTest::keyClick(board, Qt::Key_PageUp);
    EXPECT_EQ(number->text(), u"<13>"_qs);
    QTest::keyClick(board, Qt::Key_Home);
    EXPECT_EQ(number->text(), u"<0>"_qs);
    EXPECT_EQ(board->accessibleName(), u"碁盤 0手目"_qs);
    QTest::keyClick(board, Qt::Key_PageDown);
    QTest::keyClick(board, Qt::Key_Right);
    EXPECT_EQ(number->text(), u"<11>"_qs);
    QTest::keyClick(board, Qt::Key_End);
    EXPECT_EQ(number->text(), u"<24>"_qs);
    // A button with the focus does not take the arrows for itself.
    QPushButton *numbers = child<QPushButton>("cmdbangou");
    numbers->setFocus();
    QTest::keyClick(numbers, Qt::Key_Left);
    EXPECT_EQ(number->text(), u"<23>"_qs);
    QTest::keyClick(numbers, Qt::Key_End);

    // Esc closes the talk panel; the talk input keeps its own arrows.
    child<QPushButton>("cmdchat")->click();
    ASSERT_TRUE(child<QFrame>("picchat")->isVisible());
    auto *input = child<QLineEdit>("txtchatnyuuryoku");
    input->setFocus();
    input->setText(u"こんにちは"_qs);
    QTest::keyClick(input, Qt::Key_Left);
    EXPECT_EQ(number->text(), u"<24>"_qs);
    QTest::keyClick(board, Qt::Key_Escape);
    EXPECT_FALSE(child<QFrame>("picchat")->isVisible());
}
