// Watching a game from the lobby: entering a table of a game in progress,
// collecting the game text the club sends a new watcher, and the hand-over
// to the watching window.
#include "lobby/lobby_watch.h"

#include "lobby/lobby.h"
#include "lobby/lobby_texts.h"
#include "lobby/table_rows.h"

#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
#include "wire/grades.h"
#include "wire/negotiation.h"
#include "wire/pair_lines.h"
#include "wire/rooms.h"
#include "wire/watch_lines.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLobbyWatch, "kobanza.lobby.watch")

namespace kobanza {

namespace {

const QString kCopyKeyword = QStringLiteral("GSS");
const QString kMoveKeyword = QStringLiteral("/DATA");

// A player's name as a table label gives it: cut before "(", else before
// the first blank, else before the numeral of the grade.
QString playerName(const QString &label)
{
    if (const qsizetype paren = label.indexOf(u'('); paren > 0)
        return label.left(paren).trimmed();
    if (const qsizetype blank = label.indexOf(u' '); blank > 0)
        return label.left(blank);
    if (const qsizetype dan = label.indexOf(u'段'); dan > 1)
        return label.left(dan - 1);
    if (const qsizetype kyu = label.indexOf(u'級'); kyu > 1)
        return label.left(kyu - (TwoDigitKyuBefore(label, kyu) ? 2 : 1));
    return label;
}

} // namespace

LobbyWatch::LobbyWatch(LobbyWatchContext &context) : m_context(context) { }

void LobbyWatch::enter(int t)
{
    TableRow &row = m_context.row(t);
    const bool whileWaiting = m_context.isWaiting();
    if (row.noWatch) {
        m_context.dialogs().inform(lobbytext::kNoWatching);
        if (!whileWaiting)
            m_context.setOwnTable(0);
        return;
    }
    if (!whileWaiting && (row.firstLabel.isEmpty() || row.secondLabel.isEmpty()))
        return;
    m_entry = {};
    m_collecting = false;
    m_complete = false;
    m_returning = false;
    m_entry.table = t;
    m_entry.whileWaiting = whileWaiting;
    m_entry.firstName = playerName(row.firstLabel);
    m_entry.firstId = row.firstId;
    QString second = row.secondLabel;
    if (second.startsWith(u'対'))
        second.remove(0, 1);
    m_entry.secondName = playerName(second.trimmed());
    m_entry.secondId = row.secondId;
    m_entry.savedFirst = row.firstLabel;
    m_entry.savedSecond = row.secondLabel;
    // The member's own waiting table stays his; otherwise the watched
    // table is the one he acts on, and its lines wait until he is back.
    if (!whileWaiting)
        m_context.setOwnTable(t);
    row.secondLabel.clear();
    row.firstLabel = lobbytext::kWatcherLabel;
    m_context.setPointerBusy(true);
    m_context.link().sendMessage(wire::LobbyOutLine(m_context.identity().userId));
    m_state = State::ToSend;
    m_context.tableChanged(t);
    m_context.matchChanged();
}

bool LobbyWatch::sendEntry()
{
    if (m_state != State::ToSend)
        return false;
    // The table of a game in progress is no game of the member's own:
    // the file of the table he plays at stays as it is. A pair game's
    // watcher entered its channel at the click.
    if (!m_context.link().pairGame()) {
        wire::TableEntry e;
        e.channel = m_context.layout().channelOfTable(m_entry.table);
        e.name = m_context.ownDisplay();
        e.watchWhileWaiting = m_entry.whileWaiting;
        m_context.link().sendMessage(wire::TableEntryLine(e));
    }
    m_state = State::Sent;
    return true;
}

bool LobbyWatch::collect(const QString &line)
{
    if (m_state == State::Idle)
        return false;
    // The game text goes on until a line holds its closing "@".
    if (m_collecting) {
        const qsizetype at = line.indexOf(u'@');
        m_entry.gameText += at < 0 ? line : line.left(at);
        if (at >= 0) {
            m_collecting = false;
            m_complete = true;
        }
        return true;
    }
    if (line.startsWith(kCopyKeyword)) {
        const qsizetype at = line.indexOf(u'@');
        m_entry.gameText = at < 0 ? line : line.left(at);
        m_collecting = at < 0;
        m_complete = at >= 0;
        return true;
    }
    if (wire::ParseWatchersLine(line)) {
        m_entry.watchers = line;
        return true;
    }
    if (m_state == State::Sent) {
        // Moves played meanwhile belong to the game text.
        const auto relayed = wire::SplitRelayed(line);
        if (relayed && relayed->text.startsWith(kMoveKeyword)) {
            m_entry.gameText += relayed->text.mid(kMoveKeyword.size());
            return true;
        }
        // The club could not let the member watch (the game ended meanwhile).
        if (const auto grant = wire::ParseChannelGrant(line);
            grant && grant->member == m_context.ownDisplay() && grant->code == 3) {
            stop(lobbytext::kNoWatching);
            return true;
        }
    }
    return false;
}

bool LobbyWatch::textComplete() const
{
    return m_state == State::Sent && m_complete && !m_context.link().recvIncomplete();
}

void LobbyWatch::stop(const QString &text)
{
    restoreLabels();
    const int t = m_entry.table;
    const bool whileWaiting = m_entry.whileWaiting;
    m_entry = {};
    m_collecting = false;
    m_complete = false;
    m_returning = false;
    m_state = State::Idle;
    m_context.setPointerBusy(false);
    if (!whileWaiting)
        m_context.setOwnTable(0);
    if (hasTableRow(t))
        m_context.tableChanged(t);
    m_context.matchChanged();
    if (!text.isEmpty())
        m_context.dialogs().inform(text);
    const Identity &me = m_context.identity();
    if (!whileWaiting)
        m_context.link().sendMessage(
            wire::EntrantArrivedLine({me.userId, QChar(), wire::SenderField(me.handleName, me.gradeText)}));
}

void LobbyWatch::handedOver()
{
    m_state = State::Idle;
    m_complete = false;
    m_context.setPointerBusy(false);
    if (!m_entry.whileWaiting)
        m_context.link().setCurrentWindow(Window::None);
}

bool LobbyWatch::hasTableRow(int table) const
{
    return table >= 1 && table <= m_context.layout().tables;
}

void LobbyWatch::restoreLabels()
{
    // A pair game's entry has no ordinary table (0): no row to give back.
    if (!hasTableRow(m_entry.table))
        return;
    TableRow &row = m_context.row(m_entry.table);
    row.firstLabel = m_entry.savedFirst;
    row.secondLabel = m_entry.savedSecond;
}

void LobbyWatch::restoreAfterWatching()
{
    restoreLabels();
    if (hasTableRow(m_entry.table))
        m_context.tableChanged(m_entry.table);
    m_entry = {};
    m_collecting = false;
    m_complete = false;
    m_returning = true;
}

bool LobbyWatch::takeReturning()
{
    const bool returning = m_returning;
    m_returning = false;
    return returning;
}

// ---------------------------------------------------------------- the lobby's side

bool Lobby::isOwnTable(int t) const
{
    if (t < 1 || t > m_layout.tables)
        return false;
    const TableRow &row = table(t);
    return t == m_ownTable || row.firstId == m_identity.userId || row.firstLabel.contains(ownDisplay());
}

void Lobby::watchTable(int t)
{
    if (t < 1 || t > m_layout.tables || m_busy || m_left || m_pointerBusy || isEnteringWatch() || isApplying())
        return;
    m_watch->enter(t);
}

WatchSetup Lobby::watchSetup() const
{
    const LobbyWatch::Entry &entry = m_watch->entry();
    WatchSetup s;
    s.ownId = m_identity.userId;
    s.ownName = m_identity.handleName;
    s.ownGrade = m_identity.gradeText;
    s.roomCode = m_room.roomCode;
    s.channel = m_layout.channelOfTable(entry.table);
    s.whileWaiting = entry.whileWaiting;
    s.firstName = entry.firstName;
    s.firstId = entry.firstId;
    s.secondName = entry.secondName;
    s.secondId = entry.secondId;
    s.gameText = entry.gameText;
    if (const auto names = wire::ParseWatchersLine(entry.watchers))
        s.watchersText = names->join(u';');
    if (entry.table >= 1 && entry.table <= m_layout.tables) {
        const TableRow &row = table(entry.table);
        s.sameDirection = row.sameDirection;
        if (m_layout.isGeneral()) {
            // The waiting line offered the board; a label may still say it.
            s.boardSize = row.offeredBoardSize;
            const QString &label = entry.savedSecond;
            if (label.contains(QStringLiteral("(９路")))
                s.boardSize = 9;
            else if (label.contains(QStringLiteral("(13路")))
                s.boardSize = 13;
            else if (label.contains(QStringLiteral("(21路")))
                s.boardSize = 21;
        }
    }
    if (const int pairTable = m_pair->watchedTable(); pairTable >= 1 && pairTable <= kPairTables) {
        s.channel = wire::pair::ChannelOfTable(pairTable);
        s.pairPlayers = m_pair->table(pairTable).labels;
    }
    for (const Entrants::Item &i : m_entrants.items())
        if (i.entrant.userId != m_identity.userId)
            s.members.append(i.entrant);
    for (int t = 1; t <= m_layout.tables; ++t) {
        const TableRow &row = table(t);
        if (row.state == TableState::Waiting && t != m_ownTable)
            s.waiting.insert(m_layout.channelOfTable(t), WaitingListName(row.firstLabel));
    }
    return s;
}

void Lobby::openWatchingNow()
{
    const WatchSetup setup = watchSetup();
    m_tick->stop();
    m_watch->handedOver();
    emit openWatching(setup);
}

void Lobby::returnFromWatching(const QString &pending)
{
    m_watch->restoreAfterWatching();
    m_link.setCurrentWindow(Window::Lobby);
    activate();
    if (!pending.isEmpty() && !handleLine(pending))
        m_match->startAnswering();
}

} // namespace kobanza
