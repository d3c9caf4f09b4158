/*
 * Builds the chat room's window from widgets and wires them to a ChatRoom in both directions.
 * Clicks, keys and edits call the controller's actions, and the controller's signals redraw the
 * entrant list, the input box, the end-talk button, the help and profile panels and the cursor. At
 * the end the constructor draws the present state once, so a room that already has lines and
 * entrants shows them when the window opens. The conversation box is filled from the history
 * first, and after that each new line arrives through conversationAdded.
 */
#include "chat/chat_room_view.h"

#include "chat/chat_room.h"
#include "members/profile_panel_view.h"
#include "members/talk_box.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

namespace {

// Sets the widget's object name and returns the widget, so it can be made and named in one
// expression.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

ChatRoomView::ChatRoomView(ChatRoom &room, QWidget *parent)
    : QWidget(parent)
    , m_room(room)
{
    setObjectName(QStringLiteral("frmchatroom"));
    setWindowTitle(ChatRoom::kTitle);

    auto *heading = named(new QLabel(ChatRoom::kHeading, this), "lbltitle");
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    heading->setFont(big);
    auto *instruction = named(new QLabel(ChatRoom::kInstruction, this), "lblsetumei");
    instruction->setWordWrap(true);

    // Newest line on top; each line is added as it comes.
    m_conversation = named(new TalkBox(TalkBox::Order::NewestFirst, this), "txtkaiwa");
    // The box starts with the history already held, and only later lines come through
    // conversationAdded, so no line appears twice.
    m_conversation->showHistory(m_room.conversation());
    m_conversation->setAccessibleName(QStringLiteral("会話"));
    m_input = named(new QLineEdit(this), "txtsnddata");
    m_input->setAccessibleName(QStringLiteral("会話文"));
    auto *send = named(new QPushButton(QStringLiteral("送  信"), this), "cmdkaiwasousin");
    m_talkEnd = named(new QPushButton(QStringLiteral("会話終了"), this), "cmdkaiwaend");
    auto *leave = named(new QPushButton(QStringLiteral("退 室"), this), "cmdtaisitu");
    auto *help = named(new QPushButton(QStringLiteral("説 明"), this), "cmdhelp");
    // textEdited fires for typing but not for setText, so showInput writing the box does not echo
    // back into the room.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString &t) { m_room.setInput(t); });
    connect(m_input, &QLineEdit::returnPressed, this, [this] { m_room.sendLine(); });
    connect(send, &QPushButton::clicked, this, [this] { m_room.sendLine(); });
    connect(m_talkEnd, &QPushButton::clicked, this, [this] { m_room.endTalk(); });
    connect(leave, &QPushButton::clicked, this, [this] { m_room.leave(); });
    connect(help, &QPushButton::clicked, this, [this] { m_room.showHelp(); });

    auto *entrantsCaption = named(new QLabel(ChatRoom::kEntrantsHeading, this), "lblnyuusitusha");
    m_entrants = named(new QListWidget(this), "lstlobyinname");
    m_entrants->setAccessibleName(ChatRoom::kEntrantsHeading);
    // The clicked item's row goes to entrantClicked, which opens the menu.
    connect(m_entrants, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { entrantClicked(m_entrants->row(item)); });

    m_help = named(new QPlainTextEdit(this), "txthelp");
    m_help->setReadOnly(true);
    m_help->setPlainText(ChatRoom::kHelpLines.join(u'\n'));
    auto *helpClose = named(new QPushButton(QStringLiteral("閉じる"), this), "cmdhelptojiru");
    connect(helpClose, &QPushButton::clicked, this, [this] { m_room.hideHelp(); });
    auto *helpPanel = named(new QWidget(this), "pichelp");
    auto *helpLayout = new QVBoxLayout(helpPanel);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLayout->addWidget(m_help);
    helpLayout->addWidget(helpClose, 0, Qt::AlignRight);

    m_profile = new ProfilePanelView(this);
    connect(m_profile, &ProfilePanelView::closeClicked, this, [this] { m_room.closeProfile(); });

    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(send);
    inputRow->addWidget(m_talkEnd);
    auto *left = new QVBoxLayout;
    left->addWidget(heading);
    left->addWidget(instruction);
    // Stretch factors share the height 3 : 1 : 2 among the conversation, help and profile panels;
    // the width is split 3 : 1 between this column and the side column.
    left->addWidget(m_conversation, 3);
    left->addLayout(inputRow);
    left->addWidget(helpPanel, 1);
    left->addWidget(m_profile, 2);

    auto *side = new QVBoxLayout;
    side->addWidget(entrantsCaption);
    side->addWidget(m_entrants, 1);
    side->addWidget(help);
    side->addWidget(leave);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(side, 1);

    connect(&m_room, &ChatRoom::entrantsChanged, this, &ChatRoomView::showEntrants);
    connect(&m_room, &ChatRoom::conversationAdded, m_conversation, &TalkBox::addLine);
    connect(&m_room, &ChatRoom::inputChanged, this, &ChatRoomView::showInput);
    connect(&m_room, &ChatRoom::talkStateChanged, this, &ChatRoomView::showTalkState);
    connect(&m_room, &ChatRoom::helpChanged, helpPanel, [this, helpPanel] { helpPanel->setVisible(m_room.helpShown()); });
    connect(&m_room, &ChatRoom::profileChanged, this, [this] { m_profile->show(m_room.profilePanel()); });
    // The signal's value is not used. The cursor waits while leaving or while a profile reply is
    // awaited, so both flags are read.
    connect(&m_room, &ChatRoom::busyChanged, this, [this] {
        if (m_room.busy() || m_room.waitingProfile())
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });

    // The help panel starts hidden, and helpChanged shows it.
    helpPanel->setVisible(false);
    m_profile->show(m_room.profilePanel());
    showEntrants();
    showInput();
    showTalkState();
    m_input->setFocus();
}

void ChatRoomView::showEntrants()
{
    const QStringList lines = m_room.entrantLines();
    // The whole list is rebuilt on every change, which also drops any selection.
    m_entrants->clear();
    m_entrants->addItems(lines);
}

void ChatRoomView::showInput()
{
    // Setting the same text would move the text cursor to the end; the comparison avoids that.
    if (m_input->text() != m_room.input())
        m_input->setText(m_room.input());
    // Focus returns to the input after every change.
    m_input->setFocus();
}

void ChatRoomView::showTalkState()
{
    m_talkEnd->setVisible(m_room.talkEndShown());
}

void ChatRoomView::entrantClicked(int row)
{
    // The controller records the row first, so menuOffersTalk answers for this row when the menu
    // is built.
    m_room.chooseEntrant(row);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnulobyin"));
    QAction *talk = menu.addAction(QStringLiteral("会話"));
    talk->setObjectName(QStringLiteral("mnukaiwa"));
    // On the member's own row the talk entry is hidden.
    talk->setVisible(m_room.menuOffersTalk());
    QAction *profile = menu.addAction(QStringLiteral("自己紹介"));
    profile->setObjectName(QStringLiteral("mnujikosyoukai"));
    menu.addAction(QStringLiteral("閉じる"))->setObjectName(QStringLiteral("mnutojiru"));
    // exec blocks until a choice is made. A dismissed menu returns null and is handled like "閉じる",
    // so the menu row is always reset.
    QAction *chosen = menu.exec(QCursor::pos());
    if (chosen == talk)
        m_room.menuTalk();
    else if (chosen == profile)
        m_room.menuProfile();
    else
        m_room.menuClose();
}

void ChatRoomView::closeEvent(QCloseEvent *event)
{
    // The window stays open until the room has been left.
    if (m_room.requestClose())
        event->accept();
    else
        event->ignore();
}

} // namespace kobanza
