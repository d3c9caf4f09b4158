// Watching a game from the lobby: entering a table of a game in progress,
// collecting the game text the club sends a new watcher, and the hand-over
// to the watching window.
#include "lobby/lobby.h"
#include "lobby/lobby_texts.h"

#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
#include "wire/grades.h"
#include "wire/negotiation.h"
#include "wire/pair_lines.h"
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

bool Lobby::isOwnTable(int t) const
{
    if (t < 1 || t > m_layout.tables)
        return false;
    const TableRow &row = table(t);
    return t == m_ownTable || row.firstId == m_identity.userId || row.firstLabel.contains(ownDisplay());
}

void Lobby::watchTable(int t)
{
    if (t < 1 || t > m_layout.tables || m_busy || m_left || m_pointerBusy || m_watchState != WatchState::Idle
        || m_applyState != ApplyState::Idle)
        return;
    TableRow &row = m_tables[size_t(t - 1)];
    if (row.noWatch) {
        m_dialogs.inform(lobbytext::kNoWatching);
        if (m_waitState == WaitState::Idle)
            m_ownTable = 0;
        return;
    }
    const bool whileWaiting = m_waitState != WaitState::Idle;
    if (!whileWaiting && (row.firstLabel.isEmpty() || row.secondLabel.isEmpty()))
        return;
    m_watch = {};
    m_watch.table = t;
    m_watch.whileWaiting = whileWaiting;
    m_watch.firstName = playerName(row.firstLabel);
    m_watch.firstId = row.firstId;
    QString second = row.secondLabel;
    if (second.startsWith(u'対'))
        second.remove(0, 1);
    m_watch.secondName = playerName(second.trimmed());
    m_watch.secondId = row.secondId;
    m_watch.savedFirst = row.firstLabel;
    m_watch.savedSecond = row.secondLabel;
    // The member's own waiting table stays his; otherwise the watched
    // table is the one he acts on, and its lines wait until he is back.
    if (!whileWaiting)
        m_ownTable = t;
    row.secondLabel.clear();
    row.firstLabel = lobbytext::kWatcherLabel;
    setPointerBusy(true);
    m_link.sendMessage(wire::LobbyOutLine(m_identity.userId));
    m_watchState = WatchState::ToSend;
    emit tableChanged(t);
    emit matchChanged();
}

bool Lobby::collectWatchLine(const QString &line)
{
    if (m_watchState == WatchState::Idle)
        return false;
    // The game text goes on until a line holds its closing "@".
    if (m_watch.collecting) {
        const qsizetype at = line.indexOf(u'@');
        m_watch.buffer += at < 0 ? line : line.left(at);
        if (at >= 0) {
            m_watch.collecting = false;
            m_watch.complete = true;
        }
        return true;
    }
    if (line.startsWith(kCopyKeyword)) {
        const qsizetype at = line.indexOf(u'@');
        m_watch.buffer = at < 0 ? line : line.left(at);
        m_watch.collecting = at < 0;
        m_watch.complete = at >= 0;
        return true;
    }
    if (wire::ParseWatchersLine(line)) {
        m_watch.watchers = line;
        return true;
    }
    if (m_watchState == WatchState::Sent) {
        // Moves played meanwhile belong to the game text.
        const auto relayed = wire::SplitRelayed(line);
        if (relayed && relayed->text.startsWith(kMoveKeyword)) {
            m_watch.buffer += relayed->text.mid(kMoveKeyword.size());
            return true;
        }
        // The club could not let the member watch (the game ended meanwhile).
        if (const auto grant = wire::ParseChannelGrant(line);
            grant && grant->member == ownDisplay() && grant->code == 3) {
            stopWatchEntry(lobbytext::kNoWatching);
            return true;
        }
    }
    return false;
}

bool Lobby::watchTextComplete() const
{
    return m_watchState == WatchState::Sent && m_watch.complete && !m_link.recvIncomplete();
}

void Lobby::stopWatchEntry(const QString &text)
{
    TableRow &row = m_tables[size_t(m_watch.table - 1)];
    row.firstLabel = m_watch.savedFirst;
    row.secondLabel = m_watch.savedSecond;
    const int t = m_watch.table;
    const bool whileWaiting = m_watch.whileWaiting;
    m_watch = {};
    m_watchState = WatchState::Idle;
    setPointerBusy(false);
    if (!whileWaiting)
        m_ownTable = 0;
    emit tableChanged(t);
    emit matchChanged();
    if (!text.isEmpty())
        m_dialogs.inform(text);
    if (!whileWaiting)
        m_link.sendMessage(wire::EntrantArrivedLine(
            {m_identity.userId, QChar(), wire::SenderField(m_identity.handleName, m_identity.gradeText)}));
}

WatchSetup Lobby::watchSetup() const
{
    WatchSetup s;
    s.ownId = m_identity.userId;
    s.ownName = m_identity.handleName;
    s.ownGrade = m_identity.gradeText;
    s.roomCode = m_room.roomCode;
    s.channel = m_layout.channelOfTable(m_watch.table);
    s.whileWaiting = m_watch.whileWaiting;
    s.firstName = m_watch.firstName;
    s.firstId = m_watch.firstId;
    s.secondName = m_watch.secondName;
    s.secondId = m_watch.secondId;
    s.gameText = m_watch.buffer;
    if (const auto names = wire::ParseWatchersLine(m_watch.watchers))
        s.watchersText = names->join(u';');
    if (m_watch.table >= 1 && m_watch.table <= m_layout.tables) {
        const TableRow &row = table(m_watch.table);
        s.sameDirection = row.sameDirection;
        if (m_layout.isGeneral()) {
            // The waiting line offered the board; a label may still say it.
            s.boardSize = row.offeredBoardSize;
            const QString &label = m_watch.savedSecond;
            if (label.contains(QStringLiteral("(９路")))
                s.boardSize = 9;
            else if (label.contains(QStringLiteral("(13路")))
                s.boardSize = 13;
            else if (label.contains(QStringLiteral("(21路")))
                s.boardSize = 21;
        }
    }
    if (m_pair.watchTable >= 1 && m_pair.watchTable <= kPairTables) {
        s.channel = wire::pair::ChannelOfTable(m_pair.watchTable);
        s.pairPlayers = pairTable(m_pair.watchTable).labels;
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
    m_watchState = WatchState::Idle;
    m_watch.complete = false;
    setPointerBusy(false);
    if (!m_watch.whileWaiting)
        m_link.setCurrentWindow(Window::None);
    emit openWatching(setup);
}

void Lobby::returnFromWatching(const QString &pending)
{
    if (m_watch.table >= 1 && m_watch.table <= m_layout.tables) {
        TableRow &row = m_tables[size_t(m_watch.table - 1)];
        row.firstLabel = m_watch.savedFirst;
        row.secondLabel = m_watch.savedSecond;
        emit tableChanged(m_watch.table);
    }
    m_watch = {};
    m_watch.returning = true;
    m_link.setCurrentWindow(Window::Lobby);
    activate();
    if (!pending.isEmpty() && !handleLine(pending) && m_application == Application::Recognised) {
        m_application = Application::Answering;
        m_applicationTimer->start();
    }
}

} // namespace kobanza
