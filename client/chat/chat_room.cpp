/*
 * Runs the chat room's logic. Each tick it polls the link and turns recognised server lines into
 * changes to the entrant list, the conversation and the private-talk state. It also turns the
 * window's actions into lines sent to the server, and the view reads the state back through the
 * getters and redraws on the signals. A private talk is held by two members: m_talkEndShown opens
 * it, and m_partner, which may stay empty while unknown, says where lines go. Polling starts only
 * after activate(). Leaving takes leave() and then, one second later, leaveTimerTick().
 */
#include "chat/chat_room.h"

#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
#include "wire/grades.h"
#include "wire/lobby_lines.h"
#include "wire/user_ids.h"

#include <QRegularExpression>

namespace kobanza {

namespace {

// Only ASCII a..z counts; letters of other scripts are refused.
bool isLowerAscii(QChar c) { return c >= u'a' && c <= u'z'; }

// A listed member's ID: two lower-case letters at its 2nd and 3rd places
// and a member number of 1 .. 99999 in its last five (the non-member ID
// "aaa00000" is never listed).
bool listableId(const QString &id)
{
    // The first character is not checked, only the length and the two letters after it.
    if (id.size() != 8 || !isLowerAscii(id[1]) || !isLowerAscii(id[2]))
        return false;
    int number = 0;
    int digits = 0;
    // Only the leading run of digits in the last five places counts: "xab12x45" gives 12 and is
    // accepted, while "xab00000" gives 0 and is refused.
    for (QChar c : QStringView(id).sliced(3)) {
        // isDigit alone would also pass non-ASCII digits, and the code of every one of those is
        // above '9'.
        if (!c.isDigit() || c.unicode() > u'9')
            break;
        number = number * 10 + (c.unicode() - u'0');
        ++digits;
    }
    return digits > 0 && number >= 1 && number <= 99999;
}

} // namespace

ChatRoom::ChatRoom(Link &link, Timers &timers, Dialogs &dialogs, Identity &identity, RoomState &room,
                   QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_timers(timers)
    , m_dialogs(dialogs)
    , m_identity(identity)
    , m_room(room)
{
    // Makes this window the link's current one and discards any line received only in part so far.
    m_link.setCurrentWindow(Window::ChatRoom);
    m_link.dropPartialLine();
    // The tick timer is made stopped and activate() starts it; the leave timer is started only by
    // leave().
    m_tick = m_timers.create(kTickMs);
    m_tick->onTick = [this] { tick(); };
    m_leaveTimer = m_timers.create(1000);
    m_leaveTimer->onTick = [this] { leaveTimerTick(); };
}

ChatRoom::~ChatRoom() = default;

void ChatRoom::activate()
{
    m_tick->start();
}

bool ChatRoom::tickRunning() const { return m_tick->isActive(); }

QStringList ChatRoom::entrantLines() const
{
    QStringList lines;
    for (const Entrant &e : m_entrants)
        lines.append(e.display);
    return lines;
}

bool ChatRoom::menuOffersTalk() const
{
    // False for a row out of range (-1 when no menu is open) and for the member's own row, so
    // nobody can open a private talk with themselves.
    return m_menuRow >= 0 && m_menuRow < m_entrants.size() && m_entrants[m_menuRow].userId != m_identity.userId;
}

// ---------------------------------------------------------------- ticks

void ChatRoom::tick()
{
    // Each line the poll delivers goes through handleLine, and the callback answers true for every
    // one.
    m_link.poll([this](const QString &line) {
        handleLine(line);
        return true;
    });
}

void ChatRoom::handleLine(const QString &line)
{
    // Server lines are recognised from the start of the line, so nothing a
    // member says can pass for one of them.
    if (const auto list = wire::ParseEntrantList(line)) {
        // A full list replaces the present one and drops IDs that listableId refuses; single
        // arrivals below are added without that check.
        QList<Entrant> entrants;
        for (const wire::Entrant &e : list->entrants)
            if (listableId(e.userId))
                entrants.append({e.userId, e.name});
        setEntrants(entrants);
        return;
    }
    // An arrival without a name of two characters or more is no arrival.
    if (const auto arrived = wire::ParseEntrantArrived(line)) {
        arrive(arrived->entrant.userId, arrived->shownName);
        return;
    }
    // A departure without "@" changes nothing.
    if (const auto left = wire::ParseEntrantLeft(line)) {
        depart(left->userId);
        return;
    }
    if (const auto talk = wire::ParseChatRoomTalk(line)) {
        talkReceived(*talk);
        return;
    }
    if (const auto end = wire::ParseTalkEnd(line)) {
        talkEnded(*end);
        return;
    }
    if (const auto profile = wire::ParseProfileReply(line)) {
        m_profile.profile = Profile::fromAnswer(*profile);
        m_profile.visible = true;
        m_waitingProfile = false;
        // busyChanged carries the unchanged busy flag so that the view, which reads both busy()
        // and waitingProfile(), drops the wait cursor.
        emit profileChanged();
        emit busyChanged(m_busy);
        return;
    }
}

void ChatRoom::arrive(const QString &userId, const QString &name)
{
    // An arrival whose ID is already present is ignored, so the first name stays.
    for (const Entrant &e : m_entrants)
        if (e.userId == userId)
            return;
    m_entrants.append({userId, name});
    emit entrantsChanged();
}

void ChatRoom::depart(const QString &userId)
{
    for (qsizetype i = 0; i < m_entrants.size(); ++i)
        if (m_entrants[i].userId == userId) {
            // The leaver moves to the front of m_departed, where idOfName can still find them; the
            // oldest entry beyond kMaxDeparted (100) falls off the end. An unknown ID changes
            // nothing.
            m_departed.prepend(m_entrants.takeAt(i));
            if (m_departed.size() > kMaxDeparted)
                m_departed.removeLast();
            // Rows shift after a removal, so an open menu would point at the wrong member; it is
            // closed.
            if (m_menuRow >= 0) {
                m_menuRow = -1;
                emit menuChanged();
            }
            emit entrantsChanged();
            return;
        }
}

void ChatRoom::talkReceived(const wire::Talk &talk)
{
    if (!talk.privateTalk) {
        insertLine(talk.text);
        return;
    }
    if (talk.receiver != m_identity.userId)
        return; // another member's private line
    // The sender's name is the text before the first ':', as sendLine builds it; a text without
    // ':' gives the whole text.
    const QString name = talk.text.section(u':', 0, 0);
    // On the first private line while no talk is open, the member is told, leaves the lobby list
    // and the talk opens, with the partner found by name (empty when nobody matches). Once a talk
    // is open with a known partner, lines are shown without comparing their sender.
    if (!m_talkEndShown) {
        m_dialogs.inform(name + kTalkRequest);
        sendLobbyOut();
        m_talkEndShown = true;
        m_partner = idOfName(name);
        emit talkStateChanged();
    } else if (m_partner.isEmpty()) {
        m_partner = idOfName(name);
        emit talkStateChanged();
    }
    insertLine(talk.text);
}

void ChatRoom::talkEnded(const wire::TalkEnd &end)
{
    if (end.receiver != m_identity.userId)
        return;
    // Only the partner ends the talk (a line without a sender is taken
    // as the partner's).
    if (!end.sender.isEmpty() && !m_partner.isEmpty() && end.sender != m_partner)
        return;
    m_dialogs.inform(kPartnerClosed);
    // The member goes back on the lobby list through the same line an arrival uses.
    sendLobbyIn();
    m_talkEndShown = false;
    m_partner.clear(); // later lines go to the whole room again
    emit talkStateChanged();
}

void ChatRoom::setEntrants(QList<Entrant> entrants)
{
    m_entrants = std::move(entrants);
    // Row numbers of the old list mean nothing in the new one, so the menu is closed.
    m_menuRow = -1;
    emit menuChanged();
    emit entrantsChanged();
}

void ChatRoom::insertLine(const QString &text)
{
    emit conversationAdded(m_conversation.add(text));
}

QString ChatRoom::idOfName(const QString &name) const
{
    // Present entrants are searched before recent leavers, newest leaver first, and the member's
    // own entry is skipped. The first match wins, so two members with one name resolve to the
    // earlier one in that order.
    for (const QList<Entrant> *list : {&m_entrants, &m_departed})
        for (const Entrant &e : *list)
            if (e.userId != m_identity.userId && SplitNameAndGrade(e.display).name == name)
                return e.userId;
    return {};
}

// ---------------------------------------------------------------- actions

bool ChatRoom::hasOwnId() const
{
    return listableId(m_identity.userId) && !wire::IsTemporaryId(m_identity.userId);
}

void ChatRoom::sendLine()
{
    // Nothing is sent while leaving.
    if (m_busy)
        return;
    if (!hasOwnId()) {
        m_dialogs.inform(kNoTalkWithoutId);
        return;
    }
    QString text = m_input;
    // Of a text with line breaks only what follows the first is sent, and
    // no break may end the line early.
    if (const qsizetype brk = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))); brk >= 0) {
        text = text.mid(brk + 1);
        if (text.startsWith(u'\n') && m_input[brk] == u'\r')
            text.remove(0, 1);
    }
    text.remove(u'\r');
    text.remove(u'\n');
    // The input stays in place, so it can be sent after the talk ends.
    if (m_talkEndShown && m_partner.isEmpty()) {
        // Not to the whole room what was meant for one member.
        m_dialogs.inform(kPartnerUnknown);
        return;
    }
    const QString speech = m_identity.handleName + u':' + text;
    if (!m_talkEndShown) {
        m_link.sendMessage(wire::RoomTalkLine(speech)); // comes back from the server
    } else {
        m_link.sendMessage(wire::ChatRoomPrivateTalkLine(m_partner, speech));
        insertLine(speech); // the server sends a private line to the partner only
    }
    // Cleared only after a send; the view then puts the empty text back in the box.
    m_input.clear();
    emit inputChanged();
}

void ChatRoom::chooseEntrant(int row)
{
    if (row < 0 || row >= m_entrants.size())
        return;
    m_menuRow = row;
    emit menuChanged();
}

void ChatRoom::menuTalk()
{
    if (!menuOffersTalk() || m_busy)
        return;
    if (!hasOwnId()) {
        m_dialogs.inform(kNoTalkWithoutId);
        return;
    }
    // The talk opens at once with a known partner and an emptied box; the partner learns of it
    // only from the first private line.
    m_partner = m_entrants[m_menuRow].userId;
    m_menuRow = -1;
    m_input.clear();
    m_talkEndShown = true;
    sendLobbyOut();
    emit menuChanged();
    emit talkStateChanged();
    emit inputChanged();
}

void ChatRoom::menuProfile()
{
    if (m_menuRow < 0 || m_menuRow >= m_entrants.size())
        return;
    const Entrant &e = m_entrants[m_menuRow];
    const NameAndGrade split = SplitNameAndGrade(e.display);
    // The caption is kept until the reply arrives, and handleLine shows the panel only then.
    m_profile.caption = split.grade.isEmpty() ? split.name : split.name + u' ' + split.grade;
    // busyChanged lets the view show the wait cursor until the reply comes.
    m_waitingProfile = true;
    m_link.sendMessage(wire::ProfileRequestLine(e.userId, false));
    m_menuRow = -1;
    emit menuChanged();
    emit busyChanged(m_busy);
}

void ChatRoom::menuClose()
{
    m_menuRow = -1;
    emit menuChanged();
    // The list is redrawn as well as the menu closed.
    emit entrantsChanged();
}

void ChatRoom::endTalk()
{
    if (!m_talkEndShown)
        return;
    m_talkEndShown = false;
    // Without a known partner no ending line can be addressed, but the member still returns to the
    // lobby list.
    if (!m_partner.isEmpty()) {
        m_link.sendMessage(wire::TalkEndLine(m_partner));
        m_partner.clear();
    }
    sendLobbyIn();
    emit talkStateChanged();
}

void ChatRoom::sendLobbyIn()
{
    wire::Entrant me;
    me.userId = m_identity.userId;
    // Handle name, a blank and the grade, the same shape as an entrant's display text.
    me.name = m_identity.handleName + u' ' + m_identity.gradeText;
    m_link.sendMessage(wire::EntrantArrivedLine(me));
}

void ChatRoom::sendLobbyOut()
{
    m_link.sendMessage(wire::LobbyOutLine(m_identity.userId));
}

void ChatRoom::leave()
{
    // Pressing again while leaving, or after leaving, does nothing.
    if (m_busy || m_left)
        return;
    m_busy = true;
    sendLobbyOut();
    // Polling stops now, but the server closes only when the leave timer fires a second later, so
    // the lobby-out line is sent before the connection goes.
    m_tick->stop();
    m_leaveTimer->start();
    emit busyChanged(true);
}

void ChatRoom::leaveTimerTick()
{
    // Stopped first, so it fires only once.
    m_leaveTimer->stop();
    m_link.closeServer();
    m_room.returning = true;
    m_left = true;
    m_busy = false;
    emit busyChanged(false);
    emit leftRoom();
}

bool ChatRoom::requestClose()
{
    // Until the member has left through leave(), the close box only tells them to press the leave
    // button.
    if (m_left)
        return true;
    m_dialogs.inform(kPressLeave);
    return false;
}

void ChatRoom::showHelp()
{
    m_helpShown = true;
    emit helpChanged();
}

void ChatRoom::hideHelp()
{
    m_helpShown = false;
    emit helpChanged();
}

void ChatRoom::closeProfile()
{
    m_profile.visible = false;
    emit profileChanged();
}

} // namespace kobanza
