/*
 * LobbyView builds every widget of the lobby window once, in its constructor, and afterwards only
 * mirrors the state of the Lobby it owns. Clicks, key presses and typed text are forwarded as
 * calls on the Lobby or on its talk object. The Lobby's change signals drive the show methods,
 * which read its accessors and set text, visibility and checked state. At its end the constructor
 * calls each show method once, so the window starts in step with the controller; a new show method
 * needs both a connection and that first call.
 */
#include "lobby/lobby_view.h"
#include "lobby/lobby_talk.h"
#include "lobby/lobby_texts.h"

#include "lobby/lobby.h"
#include "lobby/table_list_model.h"
#include "lobby/table_menu.h"
#include "members/profile_panel_view.h"
#include "members/talk_box.h"

#include <tuple>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kobanza {

namespace {

// Names the widget and returns the same pointer with its own type, so creating, naming and storing
// a control fit in one expression. The names passed in are plain ASCII, so the Latin-1 conversion
// is exact.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// An empty, named label; the show methods fill in its text later.
QLabel *label(const char *name, QWidget *parent)
{
    return named(new QLabel(parent), name);
}

} // namespace

// Takes ownership of the controller. It must be non-null, because the body dereferences it right
// away.
LobbyView::LobbyView(std::unique_ptr<Lobby> lobby, QWidget *parent)
    : QWidget(parent)
    , m_lobby(std::move(lobby))
{
    setObjectName(QStringLiteral("frmlobby"));
    setWindowTitle(m_lobby->caption());
    // A close that closeEvent accepts only hides the widget, so the view lives on with whoever
    // holds it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The table list: one row per table, repainted row by row.
    m_model = new TableListModel(*m_lobby, this);
    m_tables = named(new QTableView(this), "lsttable");
    m_tables->setModel(m_model);
    m_tables->verticalHeader()->hide();
    m_tables->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's line height plus 6 pixels; a 16-pixel line gives
    // 22-pixel rows.
    m_tables->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // With no selection and no editing, a click only reaches the clicked handler connected below.
    m_tables->setSelectionMode(QAbstractItemView::NoSelection);
    m_tables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tables->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *header = m_tables->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The two name columns share the leftover width; every other column keeps a width that the
    // user can drag.
    header->setSectionResizeMode(TableListModel::First, QHeaderView::Stretch);
    header->setSectionResizeMode(TableListModel::Second, QHeaderView::Stretch);
    // One full-width ideograph serves as the unit, so narrow columns fit whole characters. If the
    // glyph is 14 px wide, TableNo, Spectators and Moves get 42 px and Status gets 70 px.
    const int em = fontMetrics().horizontalAdvance(QStringLiteral("国"));
    m_tables->setColumnWidth(TableListModel::TableNo, em * 3);
    m_tables->setColumnWidth(TableListModel::Status, em * 5);
    m_tables->setColumnWidth(TableListModel::Spectators, em * 3);
    m_tables->setColumnWidth(TableListModel::Moves, em * 3);

    // The entrants list.
    auto *entrantsCaption = named(new QLabel(QStringLiteral("入室者"), this), "lblnyuusitusha");
    // List row i always holds entrant line i, because showEntrants keeps them aligned, so the
    // clicked row can go straight to the Lobby as an index.
    m_entrants = named(new QListWidget(this), "lstlobyinname");
    connect(m_entrants, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { entrantClicked(m_entrants->row(item)); });

    // The own score panel.
    m_score = named(new QFrame(this), "picseisekidata");
    m_score->setFrameShape(QFrame::StyledPanel);
    // A grid of caption and value: the caption sits in column 0 and the value label in column 1,
    // one row for each of the five figures.
    auto *scoreLayout = new QGridLayout(m_score);
    m_points = label("lblten", m_score);
    m_rank = label("lblrank", m_score);
    m_grade = label("lbldan", m_score);
    m_record = label("lblvf", m_score);
    m_rate = label("lblritu", m_score);
    scoreLayout->addWidget(new QLabel(QStringLiteral("点数"), m_score), 0, 0);
    scoreLayout->addWidget(m_points, 0, 1);
    scoreLayout->addWidget(new QLabel(QStringLiteral("順位"), m_score), 1, 0);
    scoreLayout->addWidget(m_rank, 1, 1);
    scoreLayout->addWidget(new QLabel(QStringLiteral("段級"), m_score), 2, 0);
    scoreLayout->addWidget(m_grade, 2, 1);
    scoreLayout->addWidget(new QLabel(QStringLiteral("成績"), m_score), 3, 0);
    scoreLayout->addWidget(m_record, 3, 1);
    scoreLayout->addWidget(new QLabel(QStringLiteral("勝率"), m_score), 4, 0);
    scoreLayout->addWidget(m_rate, 4, 1);

    m_seated = label("lblinsuu", this);
    m_outside = label("lbloutsuu", this);
    m_roomTalk = named(new QPushButton(QStringLiteral("全員会話"), this), "cmdzeninkaiwa");
    m_leave = named(new QPushButton(QStringLiteral("退 室"), this), "cmdend");
    connect(m_roomTalk, &QPushButton::clicked, this, [this] { m_lobby->talk().openRoomTalk(); });
    connect(m_leave, &QPushButton::clicked, this, [this] { m_lobby->leaveRoom(); });
    m_conditional = named(new QPushButton(QStringLiteral("条件対局"), this), "cmdjoukentaikyoku");
    m_release = named(new QPushButton(QStringLiteral("解 除"), this), "cmdkaijo");
    connect(m_conditional, &QPushButton::clicked, this, [this] { m_lobby->openWishPanel(); });
    connect(m_release, &QPushButton::clicked, this, [this] { m_lobby->release(); });
    // A click on a table's status button, or on the first label of a vacant table.
    connect(m_tables, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // Model rows start at 0 and table numbers at 1, so row 0 is table 1.
        const int t = index.row() + 1;
        // A name, or a game's status in the ranking room, opens the table's menu.
        const bool onName = index.column() == TableListModel::First || index.column() == TableListModel::Second;
        if ((onName || index.column() == TableListModel::Status)
            && ShowTableMenu(this, *m_lobby, t, !onName, QCursor::pos()))
            return;
        // Otherwise only a status click, or a click on the first name column of a vacant table,
        // reaches clickTable; other cells do nothing.
        if (index.column() == TableListModel::Status
            || (index.column() == TableListModel::First && m_lobby->table(t).state == TableState::Vacant))
            m_lobby->clickTable(t);
    });

    // The talk panel.
    m_talk = named(new QFrame(this), "pickaiwa");
    m_talk->setFrameShape(QFrame::StyledPanel);
    // Newest line on top; each line is added as it comes.
    m_conversation = named(new TalkBox(TalkBox::Order::NewestFirst, m_talk), "txtkaiwa");
    // The stored history is loaded once here. Later lines arrive through conversationAdded,
    // connected further down.
    m_conversation->showHistory(m_lobby->talk().conversation());
    m_input = named(new QLineEdit(m_talk), "txtsnddata");
    auto *send = named(new QPushButton(QStringLiteral("送  信"), m_talk), "cmdsousin");
    auto *close = named(new QPushButton(QStringLiteral("閉じる"), m_talk), "cmdkaiwatojiru");
    auto *phrasesButton = named(new QPushButton(QStringLiteral("登録文"), m_talk), "cmdtourokubun");
    m_phrases = named(new QListWidget(m_talk), "lstkaiwa");
    // textEdited fires only for user edits, not for setText, so showTalk writing the input back
    // never loops into setInput.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString &t) { m_lobby->talk().setInput(t); });
    // Pressing Enter in the input and clicking the send button both end in the same send.
    connect(m_input, &QLineEdit::returnPressed, this, [this] { m_lobby->talk().send(); });
    connect(send, &QPushButton::clicked, this, [this] { m_lobby->talk().send(); });
    connect(close, &QPushButton::clicked, this, [this] { m_lobby->talk().close(); });
    connect(phrasesButton, &QPushButton::clicked, this, [this] { m_lobby->talk().showPhraseList(); });
    // The clicked row is passed to the talk object as an index into its phrase list.
    connect(m_phrases, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { m_lobby->talk().choosePhrase(m_phrases->row(item)); });
    auto *talkLayout = new QVBoxLayout(m_talk);
    // The conversation takes three parts of the height and the phrase list two; the input row
    // keeps its natural height.
    talkLayout->addWidget(m_conversation, 3);
    talkLayout->addWidget(m_phrases, 2);
    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(send);
    inputRow->addWidget(phrasesButton);
    inputRow->addWidget(close);
    talkLayout->addLayout(inputRow);

    auto *side = new QVBoxLayout;
    side->addWidget(entrantsCaption);
    side->addWidget(m_entrants, 2);
    side->addWidget(m_score);
    side->addWidget(m_seated);
    side->addWidget(m_outside);
    side->addWidget(m_roomTalk);
    // Adds zero, one or two menu buttons, depending on what the room offers, between room talk and
    // "条件対局".
    addRankingButtons(side);
    side->addWidget(m_conditional);
    side->addWidget(m_release);
    side->addWidget(m_leave);

    auto *left = new QVBoxLayout;
    // The extras exist only when the Lobby asks for them; otherwise m_extras stays null, and
    // showMatch checks for that.
    if (m_lobby->generalRoomExtras()) {
        m_extras = new QWidget(this);
        // generalRoomExtras returns a layout without a parent; setLayout hands it to m_extras.
        m_extras->setLayout(generalRoomExtras());
        m_extras->layout()->setContentsMargins(0, 0, 0, 0);
        left->addWidget(m_extras);
    }
    // matchPanels must run before any showMatch call. It sets m_wishPanel, m_conditions,
    // m_reasonPanel and m_result, which showMatch uses without null checks.
    left->addWidget(matchPanels());
    // On the left, the table list gets three parts of the height, and the talk panel and the
    // profile panel one part each.
    left->addWidget(m_tables, 3);
    left->addWidget(m_talk, 1);
    // The profile panel of "自己紹介".
    m_profile = new ProfilePanelView(this);
    connect(m_profile, &ProfilePanelView::closeClicked, this, [this] { m_lobby->closeProfile(); });
    left->addWidget(m_profile, 1);

    // The left column gets three parts of the width and the side column one.
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(side, 1);

    connect(m_lobby.get(), &Lobby::entrantsChanged, this, &LobbyView::showEntrants);
    connect(m_lobby.get(), &Lobby::scoreChanged, this, &LobbyView::showScore);
    connect(m_lobby.get(), &Lobby::countersChanged, this, &LobbyView::showCounters);
    connect(m_lobby.get(), &Lobby::talkChanged, this, &LobbyView::showTalk);
    // Conversation changes go straight to the talk box, without a show method in between.
    connect(m_lobby.get(), &Lobby::conversationAdded, m_conversation, &TalkBox::addLine);
    connect(m_lobby.get(), &Lobby::conversationCleared, m_conversation, &TalkBox::clearLines);
    // While a profile is awaited, the cursor waits. Afterwards the cursor is restored only if the
    // Lobby is not busy, so a busy cursor is not cleared early.
    connect(m_lobby.get(), &Lobby::profileChanged, this, [this] {
        m_profile->show(m_lobby->profilePanel());
        if (m_lobby->waitingProfile())
            setCursor(Qt::WaitCursor);
        else if (!m_lobby->busy())
            unsetCursor();
    });
    // Match changes and table changes both redraw through showMatch; the table number carried by
    // tableChanged is dropped.
    connect(m_lobby.get(), &Lobby::matchChanged, this, &LobbyView::showMatch);
    connect(m_lobby.get(), &Lobby::tableChanged, this, &LobbyView::showMatch);
    // The busy flag alone decides the cursor here: it shows the wait cursor while busy and
    // restores the normal one afterwards.
    connect(m_lobby.get(), &Lobby::busyChanged, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });

    // The program ending with the lobby open still says goodbye to the room.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, m_lobby.get(), &Lobby::programEnding);

    // First fill, because the signals connected above fire only on later changes.
    showEntrants();
    showScore();
    showCounters();
    showTalk();
    showMatch();
    m_profile->show(m_lobby->profilePanel());
}

// Defined here, where Lobby is a complete type, because the header only forward-declares Lobby and
// the unique_ptr's deleter needs the full type.
LobbyView::~LobbyView() = default;

// The panels of waiting and applying: the wishes of "条件対局", the
// conditions of a received application with the reasons of a refusal,
// and the decided handicap.
QWidget *LobbyView::matchPanels()
{
    // The four panels are stacked with zero margins. showMatch alone decides which of them are
    // visible.
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wishPanel(box));
    layout->addWidget(conditionsPanel(box));
    layout->addWidget(reasonPanel(box));
    layout->addWidget(resultPanel(box));
    return box;
}

// "条件対局": the wishes, the adjourned games to resume, "ＯＫ" and "閉じる".
QFrame *LobbyView::wishPanel(QWidget *box)
{
    m_wishPanel = named(new QFrame(box), "picnozomi");
    m_wishPanel->setFrameShape(QFrame::StyledPanel);
    auto *wishes = new QHBoxLayout(m_wishPanel);
    // Each entry gives the wish value, the caption as UTF-8 text and the object name.
    for (const auto &[wish, caption, name] :
         {std::tuple{int(Lobby::SameLevel), "同じくらいの人と", "optonaji"},
          std::tuple{int(Lobby::BitStronger), "少し強い人と", "opttuyoi"},
          std::tuple{int(Lobby::BitWeaker), "少し弱い人と", "optyowai"},
          std::tuple{int(Lobby::TeachMe), "教えて下さい", "optosiete"},
          std::tuple{int(Lobby::Reserved), "予約対局", "optyoyaku"}}) {
        auto *option = named(new QRadioButton(QString::fromUtf8(caption), m_wishPanel), name);
        // The wish value kept on the button lets showMatch check the right radio button by
        // comparing this property with l.wish().
        option->setProperty("wish", wish);
        // The capture copies wish into the lambda under the same name, because a structured
        // binding cannot be captured directly before C++20.
        connect(option, &QRadioButton::clicked, this, [this, wish = wish] { m_lobby->chooseWish(wish); });
        m_wishes.append(option);
        wishes->addWidget(option);
    }
    // The resume option is made separately so that showMatch can enable or disable it. It is still
    // added to m_wishes, so its checked state follows the same rule as the others.
    m_resumeOption = named(new QRadioButton(QStringLiteral("打掛再開"), m_wishPanel), "optutikake");
    m_resumeOption->setProperty("wish", int(Lobby::Resume));
    connect(m_resumeOption, &QRadioButton::clicked, this, [this] { m_lobby->chooseWish(Lobby::Resume); });
    m_wishes.append(m_resumeOption);
    wishes->addWidget(m_resumeOption);
    // The stored adjourned games; choosing one posts the waiting.
    m_adjourned = named(new QListWidget(m_wishPanel), "lstutikake");
    m_adjourned->setAccessibleName(QStringLiteral("打掛再開"));
    connect(m_adjourned, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_lobby->chooseAdjourned(m_adjourned->row(item)); });
    wishes->addWidget(m_adjourned);
    auto *post = named(new QPushButton(QStringLiteral("ＯＫ"), m_wishPanel), "cmdnozomiok");
    auto *closeWishes = named(new QPushButton(QStringLiteral("閉じる"), m_wishPanel), "cmdnozomitojiru");
    connect(post, &QPushButton::clicked, this, [this] { m_lobby->postWithWish(); });
    connect(closeWishes, &QPushButton::clicked, this, [this] { m_lobby->closeWishPanel(); });
    wishes->addWidget(post);
    wishes->addWidget(closeWishes);
    return m_wishPanel;
}

// The conditions of a received application with "ＯＫ", "変更" and "ＮＯ".
QFrame *LobbyView::conditionsPanel(QWidget *box)
{
    m_conditions = named(new QFrame(box), "picjouken");
    m_conditions->setFrameShape(QFrame::StyledPanel);
    auto *conditions = new QVBoxLayout(m_conditions);
    conditions->addWidget(new QLabel(lobbytext::kConditionsHeading, m_conditions));
    // Four empty labels. showMatch fills them by index from conditionsLines and hides those past
    // the end of that list.
    for (const char *name : {"lblaite", "lblteai", "lbljikan", "lbljikangire"}) {
        m_conditionLines.append(label(name, m_conditions));
        conditions->addWidget(m_conditionLines.last());
    }
    auto *help = new QLabel(lobbytext::kConditionsHelp, m_conditions);
    help->setWordWrap(true);
    conditions->addWidget(help);
    auto *answers = new QHBoxLayout;
    auto *ok = named(new QPushButton(QStringLiteral("ＯＫ"), m_conditions), "cmdok");
    auto *change = named(new QPushButton(QStringLiteral("変更"), m_conditions), "cmdhenkou");
    auto *no = named(new QPushButton(QStringLiteral("ＮＯ"), m_conditions), "cmdno");
    // The three answers only forward to the Lobby; showMatch then shows the panels that follow.
    connect(ok, &QPushButton::clicked, this, [this] { m_lobby->acceptApplication(); });
    connect(change, &QPushButton::clicked, this, [this] { m_lobby->changeApplication(); });
    connect(no, &QPushButton::clicked, this, [this] { m_lobby->refuseApplication(); });
    answers->addWidget(ok);
    answers->addWidget(change);
    answers->addWidget(no);
    conditions->addLayout(answers);
    return m_conditions;
}

// The reasons of a refusal: the stored ones and a typed one.
QFrame *LobbyView::reasonPanel(QWidget *box)
{
    m_reasonPanel = named(new QFrame(box), "picriyuu");
    m_reasonPanel->setFrameShape(QFrame::StyledPanel);
    auto *reasons = new QVBoxLayout(m_reasonPanel);
    m_reasons = named(new QListWidget(m_reasonPanel), "lstriyuu");
    auto *reasonCaption = new QLabel(QStringLiteral("理由"), m_reasonPanel);
    m_reason = named(new QLineEdit(m_reasonPanel), "txtriyuu");
    // The edit takes the caption's text as its accessible name, and the caption points to the edit
    // as its buddy.
    m_reason->setAccessibleName(reasonCaption->text());
    reasonCaption->setBuddy(m_reason);
    // A stored reason is chosen by its row index; typed text goes to the Lobby on each user edit.
    connect(m_reasons, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_lobby->chooseReason(m_reasons->row(item)); });
    connect(m_reason, &QLineEdit::textEdited, this, [this](const QString &t) { m_lobby->setReasonText(t); });
    auto *send = named(new QPushButton(QStringLiteral("送信"), m_reasonPanel), "cmdriyuusousin");
    auto *closeReasons = named(new QPushButton(QStringLiteral("閉じる"), m_reasonPanel), "cmdriyuutojiru");
    connect(send, &QPushButton::clicked, this, [this] { m_lobby->sendRefusal(); });
    connect(closeReasons, &QPushButton::clicked, this, [this] { m_lobby->closeReasonPanel(); });
    reasons->addWidget(m_reasons);
    auto *reasonRow = new QHBoxLayout;
    reasonRow->addWidget(reasonCaption);
    reasonRow->addWidget(m_reason, 1);
    reasonRow->addWidget(send);
    reasonRow->addWidget(closeReasons);
    reasons->addLayout(reasonRow);
    return m_reasonPanel;
}

// The decided handicap: heading, handicap and komi.
QFrame *LobbyView::resultPanel(QWidget *box)
{
    m_result = named(new QFrame(box), "picconteai");
    m_result->setFrameShape(QFrame::StyledPanel);
    auto *result = new QVBoxLayout(m_result);
    // Three empty labels, filled by index from resultLines in showMatch.
    for (const char *name : {"lblkekka", "lblkekkateai", "lblkekkakomi"}) {
        m_resultLines.append(label(name, m_result));
        result->addWidget(m_resultLines.last());
    }
    return m_result;
}

void LobbyView::showMatch()
{
    const Lobby &l = *m_lobby;
    // "条件対局" and "退 室" are shown and hidden together, following one flag.
    m_conditional->setVisible(l.waitingButtonsShown());
    m_leave->setVisible(l.waitingButtonsShown());
    // An application being answered hides what would act on the room.
    const bool answering = l.conditionsPanelShown() || l.reasonPanelShown() || l.resultPanelShown();
    m_release->setVisible(l.releaseShown() && !answering);
    if (m_extras)
        m_extras->setVisible(!answering);
    m_wishPanel->setVisible(l.wishPanelShown());
    // A wish button is checked when its stored value equals the Lobby's current wish.
    for (QRadioButton *option : m_wishes)
        option->setChecked(option->property("wish").toInt() == l.wish());
    // The resume option and the adjourned list are refreshed only while the wish panel is shown.
    if (l.wishPanelShown()) {
        const bool offered = l.resumeOffered();
        m_resumeOption->setEnabled(offered);
        m_resumeOption->setToolTip(offered ? QString() : lobbytext::kNoAdjourned);
        // The list of games is non-empty only when resume is offered and is also the chosen wish;
        // otherwise the list is hidden.
        const QStringList games = offered && l.wish() == Lobby::Resume ? l.adjournedGames() : QStringList();
        m_adjourned->setVisible(!games.isEmpty());
        // The list is rebuilt only when the count or the first entry differs. For example, the
        // same three games leave the items, and the clicked row, untouched on each refresh.
        if (games.size() != m_adjourned->count() || (m_adjourned->count() > 0 && m_adjourned->item(0)->text() != games.value(0))) {
            m_adjourned->clear();
            m_adjourned->addItems(games);
        }
    }
    // While the reason panel is up, the conditions panel stays hidden even if its own flag is on.
    m_conditions->setVisible(l.conditionsPanelShown() && !l.reasonPanelShown());
    const QStringList &lines = l.conditionsLines();
    // value(i) gives an empty string past the end. With three condition lines, the fourth label
    // gets empty text and is hidden.
    for (int i = 0; i < m_conditionLines.size(); ++i) {
        m_conditionLines[i]->setText(lines.value(i));
        m_conditionLines[i]->setVisible(i < lines.size());
    }
    m_reasonPanel->setVisible(l.reasonPanelShown());
    if (l.reasonPanelShown()) {
        // The reason list is rebuilt only when its count changes. The current row is then set from
        // the Lobby on every refresh.
        if (m_reasons->count() != l.reasons().size()) {
            m_reasons->clear();
            m_reasons->addItems(l.reasons());
        }
        m_reasons->setCurrentRow(l.chosenReason());
    }
    m_result->setVisible(l.resultPanelShown());
    // Result lines are written even while the panel is hidden; indexes past the end of resultLines
    // get empty text.
    for (int i = 0; i < m_resultLines.size(); ++i)
        m_resultLines[i]->setText(l.resultLines().value(i));
    // The table list gives way to the panels of an application.
    m_tables->setVisible(!answering);
}

namespace {

// A seat of a pair-go table: a label that answers a click.
class SeatLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // May stay empty; a click then does nothing beyond the label's own handling.
    std::function<void()> onClick;

protected:
    // Only a left-button release triggers onClick, and the base handler still runs after it.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace

// The general room's board-size buttons with their caption, and its two
// pair-go tables: seats in red while a table gathers players, blue while it
// plays or is processed.
QLayout *LobbyView::generalRoomExtras()
{
    auto *extras = new QVBoxLayout;
    auto *sizes = new QHBoxLayout;
    sizes->addWidget(named(new QLabel(lobbytext::kBoardSizeCaption, this), "lblbansentaku"));
    // Each entry gives the board size, the caption as UTF-8 text and the object name.
    for (const auto &[size, caption, name] : {std::tuple{9, "９路盤", "cmd9ro"}, std::tuple{13, "13路盤", "cmd13ro"},
                                              std::tuple{21, "21路盤", "cmd21ro"}}) {
        auto *b = named(new QPushButton(QString::fromUtf8(caption), this), name);
        // Clicking toggles a button by itself. The boardSizeChanged connection below then checks
        // only the button whose size equals the chosen one.
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, [this, size = size] { m_lobby->chooseBoardSize(size); });
        // The button is the connection's context, so the connection ends when the button is
        // destroyed.
        connect(m_lobby.get(), &Lobby::boardSizeChanged, b, [b, size = size](int chosen) { b->setChecked(chosen == size); });
        sizes->addWidget(b);
    }
    sizes->addStretch(1);
    extras->addLayout(sizes);

    auto *pairs = new QGridLayout;
    // The caption spans all eight columns of row 0; pair table t takes row t.
    pairs->addWidget(new QLabel(QStringLiteral("ペア碁対局"), this), 0, 0, 1, 8);
    for (int t = 1; t <= Lobby::kPairTables; ++t)
        addPairTable(pairs, t);
    extras->addLayout(pairs);
    return extras;
}

// Pair table t's row: its number, status button, four seats, spectators
// and moves, shown again whenever the table changes.
void LobbyView::addPairTable(QGridLayout *pairs, int t)
{
    // The table number ends every object name in the row. For table 2 this gives "cmdpch2" and the
    // seats "lblpcha2" to "lblpchd2".
    const QString n = QString::number(t);
    auto *number = new QLabel(n, this);
    number->setObjectName(QStringLiteral("lblptableno") + n);
    pairs->addWidget(number, t, 0);
    auto *status = new QPushButton(this);
    status->setObjectName(QStringLiteral("cmdpch") + n);
    connect(status, &QPushButton::clicked, this, [this, t] { m_lobby->watchPairTable(t); });
    pairs->addWidget(status, t, 1);
    std::array<QLabel *, 4> seats{};
    for (int i = 0; i < 4; ++i) {
        auto *seat = new SeatLabel(this);
        // u'a' + i gives the seat letters a to d for seats 0 to 3.
        seat->setObjectName(QStringLiteral("lblpch") + QChar(u'a' + i) + n);
        seat->setMinimumWidth(120);
        seat->setFrameShape(QFrame::Panel);
        seat->setFrameShadow(QFrame::Sunken);
        // The seat index 0 to 3 goes to the Lobby together with the table number.
        seat->onClick = [this, t, i] { m_lobby->clickPairSeat(t, i); };
        pairs->addWidget(seat, t, 2 + i);
        seats[size_t(i)] = seat;
    }
    auto *spectators = new QLabel(this);
    spectators->setObjectName(QStringLiteral("lblpkansensuu") + n);
    pairs->addWidget(spectators, t, 6);
    auto *moves = new QLabel(this);
    moves->setObjectName(QStringLiteral("lblptesuu") + n);
    pairs->addWidget(moves, t, 7);

    // The lambda captures only pointers and the table number, and reads pairTable(t) afresh on
    // each call. That lets it serve both the first paint and every change.
    const auto show = [this, t, status, seats, spectators, moves] {
        const PairTable &p = m_lobby->pairTable(t);
        status->setText(p.statusText());
        const QString colour =
            QStringLiteral("color: %1;").arg(p.blue ? QStringLiteral("blue") : QStringLiteral("red"));
        for (int i = 0; i < 4; ++i) {
            QLabel *seat = seats[size_t(i)];
            // The member's own seat is red whatever the table's colour. It must be seated, at this
            // table and at this seat index.
            const bool own = m_lobby->pairSeated() && m_lobby->pairTableOfMember() == t && m_lobby->pairSeat() == i;
            seat->setText(p.labels[size_t(i)]);
            seat->setStyleSheet(own ? QStringLiteral("color: red;") : colour);
            // Showing each seat again undoes the hiding done by an earlier watching state.
            seat->setVisible(true);
        }
        // While watching, seat 0 shows the watcher label in blue and seat 1 is hidden; seats 2 and
        // 3 keep what the loop wrote.
        if (p.watching) {
            seats[0]->setText(lobbytext::kWatcherLabel);
            seats[0]->setStyleSheet(QStringLiteral("color: blue;"));
            seats[1]->setVisible(false);
        }
        spectators->setText(p.spectators);
        moves->setText(p.moves);
    };
    // The signal covers all pair tables, so each row ignores changes to the other tables.
    connect(m_lobby.get(), &Lobby::pairTableChanged, this, [show, t](int changed) {
        if (changed == t)
            show();
    });
    // First paint; later paints come only through pairTableChanged.
    show();
}

// "ﾗﾝｷﾝｸﾞ" and "対局数" with their menus, where the room offers them.
void LobbyView::addRankingButtons(QBoxLayout *side)
{
    // The lambda captures by reference, which is fine because it is called only within this
    // method.
    const auto addMenuButton = [&](const QString &caption, const char *name,
                                   const QList<std::pair<QString, RankingMode>> &items, bool withOverall) {
        auto *button = named(new QPushButton(caption, this), name);
        // The menu's parent is the button, so the menu is destroyed along with it.
        auto *menu = new QMenu(button);
        for (const auto &[text, mode] : items)
            connect(menu->addAction(text), &QAction::triggered, this, [this, mode = mode] { m_lobby->openRankings(mode); });
        if (withOverall) {
            QAction *overall = menu->addAction(QStringLiteral("全体対局数"));
            overall->setEnabled(false);
            overall->setToolTip(QStringLiteral("この画面はまだ用意されていません。"));
        }
        button->setMenu(menu);
        side->addWidget(button);
    };
    // Each button is added only when the room offers it, so the side column may have neither, one
    // or both.
    if (m_lobby->rankingsOffered())
        addMenuButton(QStringLiteral("ﾗﾝｷﾝｸﾞ"), "cmdranking",
                      {{QStringLiteral("点数ランク（段位）"), RankingMode::DanPoints},
                       {QStringLiteral("点数ランク（級位）"), RankingMode::KyuPoints},
                       {QStringLiteral("勝率ﾗﾝｸ"), RankingMode::WinRate}}, false);
    if (m_lobby->gamesRankingOffered())
        addMenuButton(QStringLiteral("対局数"), "cmdkyokusuu", {{QStringLiteral("個人対局数"), RankingMode::Games}}, true);
}

void LobbyView::showEntrants()
{
    // A copy of the lines, so the loop below compares against a fixed list.
    const QStringList lines = m_lobby->entrants().lines();
    // Rewrite only the lines that changed, so the selection stays put.
    while (m_entrants->count() > lines.size())
        delete m_entrants->takeItem(m_entrants->count() - 1);
    // Items are first dropped from the end, then each remaining item is renamed only if its text
    // differs, and missing ones are appended. With five items and three lines, items 4 and 5 are
    // deleted and items 1 to 3 kept or renamed.
    for (int i = 0; i < lines.size(); ++i) {
        if (i < m_entrants->count()) {
            if (m_entrants->item(i)->text() != lines[i])
                m_entrants->item(i)->setText(lines[i]);
        } else {
            m_entrants->addItem(lines[i]);
        }
    }
}

void LobbyView::showScore()
{
    const ScorePanel &s = m_lobby->scorePanel();
    // The value labels are written even while the panel is hidden, so it shows current figures
    // when it reappears.
    m_score->setVisible(s.visible);
    m_points->setText(s.points);
    m_rank->setText(s.rank);
    m_grade->setText(s.grade);
    m_record->setText(s.record);
    m_rate->setText(s.rate);
}

void LobbyView::showCounters()
{
    m_seated->setText(m_lobby->seatedText());
    m_outside->setText(m_lobby->outsideText());
}

void LobbyView::showTalk()
{
    m_roomTalk->setVisible(m_lobby->talk().roomTalkAvailable());
    m_talk->setVisible(m_lobby->talk().panelShown());
    // Writing only on a difference keeps the cursor position while the user types, since setText
    // moves the cursor to the end.
    if (m_input->text() != m_lobby->talk().input())
        m_input->setText(m_lobby->talk().input());
    m_phrases->setVisible(m_lobby->talk().phraseListShown());
    // While shown, the phrase list is cleared and refilled on every talk change.
    if (m_lobby->talk().phraseListShown()) {
        m_phrases->clear();
        m_phrases->addItems(m_lobby->talk().phrases());
    }
    // Each talk change while the panel is shown moves focus back to the input.
    if (m_lobby->talk().panelShown())
        m_input->setFocus();
}

void LobbyView::entrantClicked(int row)
{
    // A modal menu that lives on the stack. exec blocks until the user picks an item or dismisses
    // the menu.
    QMenu menu(QStringLiteral("入室"), this);
    menu.setObjectName(QStringLiteral("mnunyuusitu"));
    QAction *talk = menu.addAction(QStringLiteral("会話"));
    talk->setObjectName(QStringLiteral("mnukaiwa"));
    // "会話" is hidden, not disabled, when the entrant cannot be talked with.
    talk->setVisible(m_lobby->talk().canTalkWith(row));
    QAction *profile = menu.addAction(QStringLiteral("自己紹介"));
    profile->setObjectName(QStringLiteral("mnujikosyoukai"));
    menu.addAction(QStringLiteral("閉じる"))->setObjectName(QStringLiteral("mnutojiru"));
    // exec returns null on dismissal. That case, and "閉じる", match neither branch below, so nothing
    // happens.
    QAction *chosen = menu.exec(QCursor::pos());
    if (chosen == talk)
        m_lobby->talk().openPrivateTalk(row);
    else if (chosen == profile)
        m_lobby->requestProfile(row);
}

void LobbyView::closeEvent(QCloseEvent *event)
{
    // The Lobby decides whether the window may close; an ignored event leaves it open.
    if (m_lobby->requestClose())
        event->accept();
    else
        event->ignore();
}

} // namespace kobanza
