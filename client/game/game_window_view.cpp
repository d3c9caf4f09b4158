/*
 * Builds the game window's widgets around a GameWindow controller that the view owns: the board on
 * the left and a column of panels, buttons, talk and watchers on the right. Every button and board
 * event is forwarded to the controller and nothing is decided here. Any change in the controller
 * emits changed, and render then re-reads all texts and visibilities from it. Talk lines instead
 * go straight to the talk box as they arrive. Closing the window is allowed only when the
 * controller agrees.
 */
#include "game/game_window_view.h"

#include "board/board_widget.h"
#include "game/counting.h"
#include "game/counting_panel.h"
#include "game/game_clock_view.h"
#include "game/game_window.h"
#include "game/game_window_menus_view.h"
#include "game/phrase_window_view.h"
#include "members/talk_box.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

namespace {
// Sets the object name and returns the same pointer, so a widget can be made and named in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

// The lambdas below capture the controller by reference; the view owns it through m_controller.
GameWindowView::GameWindowView(std::unique_ptr<GameWindow> controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("frmtaikyoku"));
    GameWindow &c = *m_controller;
    setWindowTitle(c.caption());

    auto *layout = new QHBoxLayout(this);
    m_board = named(new BoardWidget(this), "picgoban");
    m_board->setBoard(&c.board());
    // Stretch 3 against the side column's 2: the board takes three fifths of spare width.
    layout->addWidget(m_board, 3);

    auto *side = new QVBoxLayout;
    layout->addLayout(side, 2);

    // Makes one framed row of colour, name and captures labels and writes the new labels back
    // through the caller's pointer references. Only the frame is named here.
    const auto panel = [&](const char *name, QLabel *&who, QLabel *&colour, QLabel *&captures) {
        auto *f = named(new QFrame(this), name);
        f->setFrameShape(QFrame::StyledPanel);
        auto *l = new QHBoxLayout(f);
        colour = new QLabel(f);
        who = new QLabel(f);
        captures = new QLabel(f);
        l->addWidget(colour);
        l->addWidget(who, 1);
        l->addWidget(captures);
        side->addWidget(f);
    };
    // Opponent first, so the opponent's panel sits above one's own.
    panel("picaite", m_opponentName, m_opponentColour, m_opponentCaptures);
    panel("picjibun", m_ownName, m_ownColour, m_ownCaptures);
    m_opponentName->setObjectName(QStringLiteral("lblaitename"));
    m_ownName->setObjectName(QStringLiteral("lbljibunname"));

    side->addWidget(new GameClockView(c.gameClock(), m_board, this));
    m_conditions = named(new QLabel(this), "lbljouken");
    side->addWidget(m_conditions);
    auto *status = new QHBoxLayout;
    m_moveNumber = named(new QLabel(this), "lbltesuu");
    m_turn = named(new QLabel(this), "lblteban");
    // The text is fixed; render only shows or hides this label.
    m_reviewLabel = named(new QLabel(QStringLiteral("検討モード"), this), "lblkentou");
    status->addWidget(m_moveNumber);
    status->addWidget(m_turn, 1);
    status->addWidget(m_reviewLabel);
    side->addLayout(status);
    m_result = named(new QLabel(this), "lblkekka");
    side->addWidget(m_result);

    // The yes and no buttons are visible only while the controller has a question pending; the
    // notice text shows on its own otherwise.
    m_noticePanel = named(new QFrame(this), "picmsg");
    m_noticePanel->setFrameShape(QFrame::Box);
    auto *noticeLayout = new QVBoxLayout(m_noticePanel);
    m_notice = named(new QLabel(m_noticePanel), "lblmsg");
    m_notice->setWordWrap(true);
    noticeLayout->addWidget(m_notice);
    auto *answers = new QHBoxLayout;
    m_yes = named(new QPushButton(QStringLiteral("はい"), m_noticePanel), "cmdhai");
    m_no = named(new QPushButton(QStringLiteral("いいえ"), m_noticePanel), "cmdiie");
    answers->addWidget(m_yes);
    answers->addWidget(m_no);
    noticeLayout->addLayout(answers);
    side->addWidget(m_noticePanel);
    connect(m_yes, &QPushButton::clicked, this, [&c] { c.answerYes(); });
    connect(m_no, &QPushButton::clicked, this, [&c] { c.answerNo(); });

    m_countPanel = new CountingPanel(this);
    side->addWidget(m_countPanel);

    m_undoPanel = named(new QFrame(this), "picmatta");
    auto *undoLayout = new QHBoxLayout(m_undoPanel);
    auto *undoLabel = new QLabel(QStringLiteral("戻す手数"), m_undoPanel);
    m_undoCount = named(new QLineEdit(m_undoPanel), "txtmatta");
    m_undoCount->setAccessibleName(undoLabel->text());
    // Typing is limited to 1 through 999, but an empty field still sends 0, as toInt gives 0 when
    // conversion fails.
    m_undoCount->setValidator(new QIntValidator(1, 999, m_undoCount));
    auto *undoSend = named(new QPushButton(QStringLiteral("送信"), m_undoPanel), "cmdmattasousin");
    undoLayout->addWidget(undoLabel);
    undoLayout->addWidget(m_undoCount);
    undoLayout->addWidget(undoSend);
    side->addWidget(m_undoPanel);
    connect(undoSend, &QPushButton::clicked, this, [this, &c] {
        c.sendUndo(m_undoCount->text().toInt());
        m_undoCount->clear();
    });

    auto *buttons = new QHBoxLayout;
    // Buttons join the row in the order they are made.
    const auto button = [&](const QString &caption, const char *name) {
        auto *b = named(new QPushButton(caption, this), name);
        buttons->addWidget(b);
        return b;
    };
    m_pass = button(QStringLiteral("パス"), "cmdpass");
    m_resign = button(QStringLiteral("投了"), "cmdtouryou");
    m_undo = button(QStringLiteral("手戻し"), "cmdmatta");
    m_stop = button(QStringLiteral("中止"), "cmdchuusi");
    m_adjourn = button(QStringLiteral("打掛け"), "cmdutikake");
    m_review = button(QStringLiteral("説明"), "cmdsetumei");
    side->addLayout(buttons);
    connect(m_pass, &QPushButton::clicked, this, [&c] { c.pass(); });
    connect(m_resign, &QPushButton::clicked, this, [&c] { c.resign(); });
    connect(m_undo, &QPushButton::clicked, this, [&c] { c.openUndo(); });
    connect(m_stop, &QPushButton::clicked, this, [&c] { c.stop(); });
    connect(m_adjourn, &QPushButton::clicked, this, [&c] { c.adjourn(); });
    connect(m_review, &QPushButton::clicked, this, [&c] { c.reviewButton(); });

    auto *endButtons = new QHBoxLayout;
    m_postReview = named(new QPushButton(QStringLiteral("局後の検討手直し"), this), "cmdhansei");
    m_another = named(new QPushButton(QStringLiteral("もう一局"), this), "cmdmouikkyoku");
    m_next = named(new QPushButton(QStringLiteral("次の対局"), this), "cmdtuginotaikyoku");
    m_end = named(new QPushButton(QStringLiteral("終了"), this), "cmdend");
    m_record = named(new QPushButton(QStringLiteral("棋譜"), this), "cmdkifu");
    // Parented to the button, which opens it on click; the two actions save in the own record
    // format or as SGF.
    auto *recordMenu = new QMenu(m_record);
    named(recordMenu->addAction(QStringLiteral("棋譜保存"), this, [&c] { c.saveRecord(); }), "mnukifhozon");
    named(recordMenu->addAction(QStringLiteral("SGF保存"), this, [&c] { c.exportSgf(); }), "mnusgfhozon");
    m_record->setMenu(recordMenu);
    for (QPushButton *b : {m_postReview, m_another, m_next, m_end, m_record})
        endButtons->addWidget(b);
    side->addLayout(endButtons);
    connect(m_postReview, &QPushButton::clicked, this, [&c] { c.requestPostReview(); });
    connect(m_another, &QPushButton::clicked, this, [&c] { c.requestAnotherGame(); });
    connect(m_next, &QPushButton::clicked, this, [&c] { c.nextGame(); });
    connect(m_end, &QPushButton::clicked, this, [&c] { c.finish(); });

    // Each line is added at the end as it comes.
    m_talk = named(new TalkBox(TalkBox::Order::OldestFirst, this), "txtkaiwa");
    // The talk already held by the controller is shown first; later lines arrive through
    // talkAdded.
    m_talk->showHistory(c.talkHistory());
    m_talk->setAccessibleName(QStringLiteral("会話"));
    side->addWidget(m_talk, 1);
    auto *talkRow = new QHBoxLayout;
    m_talkInput = named(new QLineEdit(this), "txtkaiwanyuuryoku");
    m_talkInput->setAccessibleName(QStringLiteral("会話"));
    m_talkButton = named(new QPushButton(QStringLiteral("会  話"), this), "cmdkaiwa");
    m_chatYes = named(new QPushButton(QStringLiteral("会話する"), this), "cmdchatyes");
    m_chatNo = named(new QPushButton(QStringLiteral("会話しない"), this), "cmdchatno");
    talkRow->addWidget(m_talkInput, 1);
    talkRow->addWidget(m_talkButton);
    talkRow->addWidget(m_chatYes);
    talkRow->addWidget(m_chatNo);
    side->addLayout(talkRow);
    // Return in the input sends its text and empties it. The talk button does not send; it opens
    // the phrase window.
    const auto sendTalk = [this, &c] {
        c.sendTalk(m_talkInput->text());
        m_talkInput->clear();
    };
    connect(m_talkInput, &QLineEdit::returnPressed, this, sendTalk);
    // "会  話" opens the phrase window, made once and kept with this window.
    connect(m_talkButton, &QPushButton::clicked, this, [this, &c] {
        // Made on first click and kept as a child; the controller's phrase window is likewise made
        // on first request.
        if (!m_phraseView)
            m_phraseView = new PhraseWindowView(c.phraseWindow(), this);
        m_phraseView->open();
    });
    connect(m_chatYes, &QPushButton::clicked, this, [&c] { c.setChatWithWatchers(true); });
    connect(m_chatNo, &QPushButton::clicked, this, [&c] { c.setChatWithWatchers(false); });

    m_watcherCount = named(new QLabel(this), "lblkansensuu");
    m_watchers = named(new QListWidget(this), "lstkansen");
    m_watchers->setAccessibleName(QStringLiteral("観戦者"));
    side->addWidget(m_watcherCount);
    side->addWidget(m_watchers);
    // The controller receives the watcher's shown text, not a row index.
    connect(m_watchers, &QListWidget::itemClicked, this,
            [&c](QListWidgetItem *item) { c.selectWatcher(item->text()); });

    connect(m_board, &BoardWidget::pointClicked, this,
            [&c](BoardPoint p, bool right) { c.clickBoard(p, right); });
    connect(m_board, &BoardWidget::pointerMoved, this, [&c](double x, double y) { c.pointerAt(x, y); });
    // Talk lines bypass render and are appended directly, so the talk box keeps its own lines.
    connect(&c, &GameWindow::changed, this, &GameWindowView::render);
    connect(&c, &GameWindow::talkAdded, m_talk, &TalkBox::addLine);
    // Not stored: it takes this window as its parent object and lives as long as it.
    new GameWindowMenusView(c.menus(), this, m_ownName, m_opponentName);
    render();
}

// Defaulted here, where GameWindow is a complete type, as the unique_ptr member's deleter
// requires.
GameWindowView::~GameWindowView() = default;

void GameWindowView::render()
{
    GameWindow &c = *m_controller;
    // Every field is set from the controller each time, so render may run any number of times with
    // the same result.
    m_ownName->setText(c.ownSidePanel());
    m_ownColour->setText(c.ownColourLabel());
    m_ownCaptures->setText(c.ownCaptures());
    m_opponentName->setText(c.otherSidePanel());
    m_opponentColour->setText(c.opponentColourLabel());
    m_opponentCaptures->setText(c.opponentCaptures());
    m_conditions->setText(c.conditionLines().join(u'\n'));
    m_moveNumber->setText(c.moveNumberText());
    m_turn->setText(c.turnText());
    m_reviewLabel->setVisible(c.reviewLabelShown());
    m_result->setText(c.resultText());
    m_noticePanel->setVisible(c.noticeShown());
    m_notice->setText(c.noticeText());
    const bool asking = c.question() != GameWindow::Question::None;
    m_yes->setVisible(asking);
    m_no->setVisible(asking);
    m_undoPanel->setVisible(c.undoBoxShown());

    // All six play buttons follow playButtonsShown first; pass is then narrowed.
    const bool play = c.playButtonsShown();
    for (QPushButton *b : {m_pass, m_resign, m_undo, m_stop, m_adjourn, m_review})
        b->setVisible(play);
    // "計算" goes once pressed.
    const bool counting = c.phase() == GameWindow::Phase::Counting;
    // Outside counting, pass shows whenever play does. During counting it shows only if a counting
    // object exists and its count is visible; with none, it is hidden.
    m_pass->setVisible(play && (!counting || (c.counting() && c.counting()->countVisible())));
    m_pass->setText(c.passButtonText());
    m_resign->setEnabled(c.resignEnabled());
    m_adjourn->setEnabled(c.adjournEnabled());
    m_review->setText(c.reviewButtonText());
    // Always enabled, whatever the phase.
    m_talkButton->setEnabled(true);
    m_next->setVisible(c.nextGameShown());
    // End and record share one flag, so the record menu is reachable exactly when end is.
    m_end->setVisible(c.endButtonsShown());
    m_record->setVisible(c.endButtonsShown());
    m_another->setVisible(c.anotherGameShown());
    m_postReview->setVisible(c.postReviewShown());
    // Only the button that would change the setting is enabled: while chatting with watchers, yes
    // is off and no is on.
    m_chatYes->setEnabled(!c.chatWithWatchers());
    m_chatNo->setEnabled(c.chatWithWatchers());

    m_watcherCount->setText(c.watcherCountText());
    m_watchers->setVisible(c.watcherListShown());
    // The list is rebuilt only when names or their order differ, since clearing would drop the
    // user's selection and scroll position on every render.
    QStringList shown;
    for (int i = 0; i < m_watchers->count(); ++i)
        shown.append(m_watchers->item(i)->text());
    if (shown != c.watchers()) {
        m_watchers->clear();
        m_watchers->addItems(c.watchers());
    }
    m_countPanel->render(c.counting(), counting);
    // While the count panel shows a count, the board draws the panel's board and overlay instead
    // of the game board set at start.
    if (m_countPanel->showsCount()) {
        m_board->setOverlay(m_countPanel->overlay());
        m_board->setBoard(m_countPanel->board());
    }
    // Repainted on every render, whether or not the board changed.
    m_board->refresh();
}

void GameWindowView::closeEvent(QCloseEvent *event)
{
    // An ignored close event leaves the window open.
    if (!m_controller->requestClose())
        event->ignore();
    else
        event->accept();
}

} // namespace kobanza
