/*
 * Builds the watching window's widgets around a Watching controller it owns and connects each
 * control to a controller call. Whenever the controller emits changed, render redraws every label,
 * list and panel from it. The view keeps no game state of its own: clicks go to the controller and
 * come back through render, so button checks, the side radio buttons and the partner choice show
 * what the controller holds. Keys that step through the game are caught on the window and, through
 * an event filter, on its buttons, and are passed to the controller's pressKey.
 */
#include "game/watching_view.h"

#include "board/board_widget.h"
#include "game/watching.h"
#include "members/profile_panel_view.h"
#include "members/results_panel_view.h"
#include "members/talk_box.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kobanza {

namespace {
// Sets the Qt object name and returns the same widget, so a widget can be created, named and
// stored in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}


// Refills the list only when its texts differ from items, order included, because clear() would
// reset the selection and scroll position on every render. A watcher list still showing the same
// two names is left alone; a third name clears and rebuilds it.
void fillList(QListWidget *list, const QStringList &items)
{
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->item(i)->text());
    if (shown != items) {
        list->clear();
        list->addItems(items);
    }
}
} // namespace

WatchingView::WatchingView(std::unique_ptr<Watching> controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("frmkansen"));
    Watching &c = *m_controller;
    setWindowTitle(c.caption());

    auto *layout = new QHBoxLayout(this);
    auto *boardColumn = new QVBoxLayout;
    // The board column takes three parts of the width and the side column, added below with 2,
    // takes two.
    layout->addLayout(boardColumn, 3);
    m_board = named(new BoardWidget(this), "picgoban");
    // The widget draws from the controller's shown board through this pointer, so stepping back or
    // forward needs no new board, only the refresh at the end of render.
    m_board->setBoard(&c.board());
    // The board takes the keys that step through the game.
    m_board->setFocusPolicy(Qt::StrongFocus);
    boardColumn->addWidget(m_board, 1);
    // Kept in the layout when empty, so that the board does not move.
    m_verdictText = named(new QLabel(this), "lblkeisei");
    m_verdictText->setMinimumHeight(m_verdictText->fontMetrics().height());
    boardColumn->addWidget(m_verdictText);

    auto *controls = new QHBoxLayout;
    m_back = named(new QPushButton(QStringLiteral("＜"), this), "cmdmodosu");
    m_forward = named(new QPushButton(QStringLiteral("＞"), this), "cmdsusumu");
    m_moveNumber = named(new QLabel(this), "lbltesuu");
    m_numbers = named(new QPushButton(QStringLiteral("番　号"), this), "cmdbangou");
    m_verdict = named(new QPushButton(QStringLiteral("形勢判断"), this), "cmdkeisei");
    // The button is checkable so that it shows whether a verdict is up; render sets the check from
    // the controller's verdict, not from the click.
    m_verdict->setCheckable(true);
    m_blackSide = named(new QRadioButton(QStringLiteral("黒側観戦"), this), "optkurogawa");
    m_whiteSide = named(new QRadioButton(QStringLiteral("白側観戦"), this), "optsirogawa");
    auto *chat = named(new QPushButton(QStringLiteral("チャット"), this), "cmdchat");
    auto *help = named(new QPushButton(QStringLiteral("説明"), this), "cmdsetumei");
    auto *end = named(new QPushButton(QStringLiteral("終了"), this), "cmdend");
    for (QWidget *w : std::initializer_list<QWidget *>{m_back, m_moveNumber, m_forward, m_numbers, m_verdict,
                                                       m_blackSide, m_whiteSide, chat, help, end})
        controls->addWidget(w);
    boardColumn->addLayout(controls);
    // Press and release are forwarded separately because the controller steps back on press and
    // keeps stepping while the button is held, until release.
    connect(m_back, &QPushButton::pressed, this, [&c] { c.pressBack(); });
    connect(m_back, &QPushButton::released, this, [&c] { c.releaseBack(); });
    // Jumps straight to the live position; render enables this button only while stepped back.
    connect(m_forward, &QPushButton::clicked, this, [&c] { c.returnToLive(); });
    connect(m_numbers, &QPushButton::clicked, this, [&c] { c.toggleNumbers(); });
    connect(m_verdict, &QPushButton::clicked, this, [&c] { c.toggleVerdict(); });
    connect(m_blackSide, &QRadioButton::clicked, this, [&c] { c.setSide(Watching::Side::Black); });
    connect(m_whiteSide, &QRadioButton::clicked, this, [&c] { c.setSide(Watching::Side::White); });
    connect(chat, &QPushButton::clicked, this, [&c] { c.openTalk(); });
    connect(help, &QPushButton::clicked, this, [&c] { c.showHelp(); });
    connect(end, &QPushButton::clicked, this, [&c] { c.finish(); });

    auto *side = new QVBoxLayout;
    layout->addLayout(side, 2);
    // Builds one player's frame, with the flat name button and the prisoners on the first row and
    // the clock and consideration count on the second. The created widgets are handed back through
    // the reference parameters.
    const auto player = [&](const char *frame, QPushButton *&name, const char *nameId, QLabel *&captures,
                            const char *capturesId, QLabel *&clock, const char *clockId, QLabel *&consideration,
                            const char *considerationId) {
        auto *f = named(new QFrame(this), frame);
        f->setFrameShape(QFrame::StyledPanel);
        auto *grid = new QGridLayout(f);
        name = named(new QPushButton(f), nameId);
        name->setFlat(true);
        captures = named(new QLabel(f), capturesId);
        clock = named(new QLabel(f), clockId);
        consideration = named(new QLabel(f), considerationId);
        grid->addWidget(name, 0, 0);
        grid->addWidget(captures, 0, 1);
        grid->addWidget(clock, 1, 0);
        grid->addWidget(consideration, 1, 1);
        side->addWidget(f);
    };
    player("pickuro", m_blackName, "lblkuroname", m_blackCaptures, "lblkuroageha", m_blackClock, "lblkurotokei",
           m_blackConsideration, "lblkurokouryo");
    player("picsiro", m_whiteName, "lblsironame", m_whiteCaptures, "lblsiroageha", m_whiteClock, "lblsirotokei",
           m_whiteConsideration, "lblsirokouryo");
    connect(m_blackName, &QPushButton::clicked, this, [this] { playerMenu(true); });
    connect(m_whiteName, &QPushButton::clicked, this, [this] { playerMenu(false); });

    auto *conditions = named(new QFrame(this), "picjouken");
    auto *conditionLines = new QVBoxLayout(conditions);
    m_handicap = named(new QLabel(conditions), "lblteai");
    m_komi = named(new QLabel(conditions), "lblkomi");
    m_time = named(new QLabel(conditions), "lblmotijikan");
    for (QLabel *l : {m_handicap, m_komi, m_time})
        conditionLines->addWidget(l);
    side->addWidget(conditions);
    m_result = named(new QLabel(this), "lblkekka");
    side->addWidget(m_result);

    auto *lists = new QHBoxLayout;
    // Puts a count label above each list; the accessible name lets a screen reader tell the three
    // lists apart, since their count labels are separate widgets.
    const auto list = [&](QLabel *&count, const char *countId, QListWidget *&items, const char *itemsId,
                          const QString &name) {
        auto *column = new QVBoxLayout;
        count = named(new QLabel(this), countId);
        items = named(new QListWidget(this), itemsId);
        items->setAccessibleName(name);
        column->addWidget(count);
        column->addWidget(items);
        lists->addLayout(column);
    };
    list(m_watcherCount, "lblkansensuu", m_watchers, "lstkansen", QStringLiteral("観戦者"));
    list(m_memberCount, "lblnyuusitu", m_members, "lstnyuusitu", QStringLiteral("入室者"));
    list(m_waitingCount, "lbltaikyokumati", m_waiting, "lsttaikyokumati", QStringLiteral("対局待"));
    side->addLayout(lists, 1);

    m_info = named(new QTextEdit(this), "txtjouhou");
    m_info->setReadOnly(true);
    m_info->setAccessibleName(QStringLiteral("情報"));
    side->addWidget(m_info, 1);

    m_talkPanel = named(new QFrame(this), "picchat");
    m_talkPanel->setFrameShape(QFrame::Box);
    auto *talkLayout = new QVBoxLayout(m_talkPanel);
    auto *partnerRow = new QHBoxLayout;
    auto *partnerLabel = new QLabel(QStringLiteral("会話相手"), m_talkPanel);
    m_partner = named(new QComboBox(m_talkPanel), "cmbaite");
    m_partner->setAccessibleName(partnerLabel->text());
    partnerRow->addWidget(partnerLabel);
    partnerRow->addWidget(m_partner, 1);
    talkLayout->addLayout(partnerRow);
    // Each line is added at the end as it comes.
    m_talk = named(new TalkBox(TalkBox::Order::OldestFirst, m_talkPanel), "txtchat");
    // The box starts from the history the controller already holds; later lines arrive through
    // talkAdded, which is connected at the end of the constructor.
    m_talk->showHistory(c.talkHistory());
    m_talk->setAccessibleName(QStringLiteral("会話"));
    talkLayout->addWidget(m_talk);
    auto *inputRow = new QHBoxLayout;
    m_talkInput = named(new QLineEdit(m_talkPanel), "txtchatnyuuryoku");
    m_talkInput->setAccessibleName(QStringLiteral("会話"));
    auto *send = named(new QPushButton(QStringLiteral("送　信"), m_talkPanel), "cmdsousin");
    m_phrases = named(new QComboBox(m_talkPanel), "cmbtourokubun");
    m_phrases->setAccessibleName(QStringLiteral("登録文"));
    m_phrases->addItem(QStringLiteral("登録文"));
    m_phrases->addItems(c.phrases());
    auto *closeTalk = named(new QPushButton(QStringLiteral("閉じる"), m_talkPanel), "cmdchattojiru");
    inputRow->addWidget(m_talkInput, 1);
    inputRow->addWidget(send);
    inputRow->addWidget(m_phrases);
    inputRow->addWidget(closeTalk);
    talkLayout->addLayout(inputRow);
    side->addWidget(m_talkPanel);
    // Item 0 is the （選択） prompt that render puts before talkPlayers, so items 1 and 2 are the
    // black and the white player. Choosing the prompt does nothing.
    connect(m_partner, &QComboBox::activated, this, [&c](int index) {
        if (index == 1 || index == 2)
            c.choosePartner(index == 1 ? Watching::Side::Black : Watching::Side::White);
    });
    // Return in the input and the send button share this; the input is cleared only after its text
    // has gone to the controller.
    const auto sendTalk = [this, &c] {
        c.sendTalk(m_talkInput->text());
        m_talkInput->clear();
    };
    connect(m_talkInput, &QLineEdit::returnPressed, this, sendTalk);
    connect(send, &QPushButton::clicked, this, sendTalk);
    // Item 0 is the 登録文 caption, so choosing item i inserts phrase i - 1 at the cursor. The combo
    // is then set back to the caption, so it always shows the caption between picks.
    connect(m_phrases, &QComboBox::activated, this, [this, &c](int index) {
        if (index > 0)
            m_talkInput->insert(c.phrase(index - 1));
        m_phrases->setCurrentIndex(0);
    });
    connect(closeTalk, &QPushButton::clicked, this, [&c] { c.closeTalk(); });

    m_profile = new ProfilePanelView(this);
    side->addWidget(m_profile);
    connect(m_profile, &ProfilePanelView::closeClicked, this, [&c] { c.closeProfile(); });
    m_results = new ResultsPanelView(this);
    side->addWidget(m_results);
    connect(m_results, &ResultsPanelView::closeClicked, this, [&c] { c.closeResults(); });

    // Buttons would move the focus with the arrows: here the arrows step
    // through the game wherever the focus is, except in a text or a list.
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        button->installEventFilter(this);

    // Everything shown follows from changed; this first render fills the widgets before the first
    // tick arrives.
    connect(&c, &Watching::changed, this, &WatchingView::render);
    connect(&c, &Watching::talkAdded, m_talk, &TalkBox::addLine);
    render();
}

WatchingView::~WatchingView() = default;

// Pops up a menu just below the player's name button and blocks in exec until the menu closes;
// each action calls the controller for that player. 会話 opens the talk panel, picks the player as
// partner and selects his combo item (1 black, 2 white). setCurrentIndex does not emit activated,
// so choosePartner is not called a second time.
void WatchingView::playerMenu(bool black)
{
    Watching &c = *m_controller;
    const Watching::Side player = black ? Watching::Side::Black : Watching::Side::White;
    QMenu menu(this);
    menu.addAction(QStringLiteral("自己紹介"), this, [&c, player] { c.requestProfile(player); });
    menu.addAction(QStringLiteral("成績"), this, [&c, player] { c.requestResults(player); });
    menu.addAction(QStringLiteral("会話"), this, [this, &c, player] {
        c.openTalk();
        c.choosePartner(player);
        m_partner->setCurrentIndex(player == Watching::Side::Black ? 1 : 2);
    });
    menu.setToolTipsVisible(true);
    QPushButton *anchor = black ? m_blackName : m_whiteName;
    menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void WatchingView::render()
{
    Watching &c = *m_controller;
    m_blackName->setText(QStringLiteral("黒：") + c.blackName());
    m_whiteName->setText(QStringLiteral("白：") + c.whiteName());
    m_blackCaptures->setText(c.blackCaptures());
    m_whiteCaptures->setText(c.whiteCaptures());
    for (QLabel *l : {m_blackClock, m_whiteClock})
        l->setVisible(c.clocksShown());
    m_blackClock->setText(c.blackClock());
    m_whiteClock->setText(c.whiteClock());
    for (QLabel *l : {m_blackConsideration, m_whiteConsideration})
        l->setVisible(c.considerationsShown());
    m_blackConsideration->setText(c.blackConsideration());
    m_whiteConsideration->setText(c.whiteConsideration());
    const QStringList conditions = c.conditionLines();
    // value gives an empty string for a missing line, so fewer than three condition lines leave
    // the remaining labels blank.
    m_handicap->setText(conditions.value(0));
    m_komi->setText(conditions.value(1));
    m_time->setText(conditions.value(2));
    m_moveNumber->setText(c.moveNumberText());
    // The same speech, such as 12手目 黒 Q16, names the move number label and, after 碁盤, the board,
    // so a screen reader reads the position from either widget.
    const QString speech = c.positionSpeech();
    m_moveNumber->setAccessibleName(speech);
    m_board->setAccessibleName(QStringLiteral("碁盤 ") + speech);
    // setChecked does not emit clicked, so this only mirrors the controller's verdict and never
    // toggles it again.
    m_verdict->setChecked(c.verdict().has_value());
    m_verdictText->setText(c.verdictText());
    m_verdictText->setAccessibleName(c.verdictText());
    m_board->setOverlay(c.verdictOverlay());
    m_result->setText(c.resultText());
    m_watcherCount->setText(c.watcherCountText());
    fillList(m_watchers, c.watchers());
    m_memberCount->setText(c.memberCountText());
    fillList(m_members, c.memberNames());
    m_waitingCount->setText(c.waitingCountText());
    fillList(m_waiting, c.waitingNames());
    // The text is rewritten only when it changed, then scrolled to the end so the newest line
    // shows; rewriting on every change would lose the reader's place.
    if (m_info->toPlainText() != c.information()) {
        m_info->setPlainText(c.information());
        m_info->moveCursor(QTextCursor::End);
    }
    m_blackSide->setChecked(c.side() == Watching::Side::Black);
    m_whiteSide->setChecked(c.side() == Watching::Side::White);
    m_forward->setEnabled(c.steppedBack());
    m_talkPanel->setVisible(c.talkPanelShown());
    // Items are renamed in place and only ever added, never cleared, so the chosen partner stays
    // selected as the players' names become known.
    const QStringList partners = QStringList{QStringLiteral("（選択）")} + c.talkPlayers();
    for (int i = 0; i < partners.size(); ++i) {
        if (i < m_partner->count())
            m_partner->setItemText(i, partners[i]);
        else
            m_partner->addItem(partners[i]);
    }
    m_profile->show(c.profilePanel());
    m_results->show(c.resultsPanel());
    m_board->setShowNumbers(c.numbersShown());
    m_board->refresh();
}

// The keypad flag is dropped so that keypad arrows and Page keys step too; any other modifier,
// such as Shift or Ctrl, leaves the key to Qt. Returns true only when the controller took the key.
bool WatchingView::stepKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier || !m_controller->pressKey(event->key()))
        return false;
    event->accept();
    return true;
}

void WatchingView::keyPressEvent(QKeyEvent *event)
{
    // Keys the focused control did not take (the talk input keeps its own
    // arrows and Home/End).
    if (!stepKey(event))
        QWidget::keyPressEvent(event);
}

// Installed on every button: a key press the controller takes is swallowed here, before the button
// can use it to move the focus.
bool WatchingView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && stepKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// The controller decides whether the window closes; ignoring the event leaves the window open.
void WatchingView::closeEvent(QCloseEvent *event)
{
    if (m_controller->requestClose())
        event->accept();
    else
        event->ignore();
}

} // namespace kobanza
