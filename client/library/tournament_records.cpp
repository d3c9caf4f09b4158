/*
 * Fetches tournament records from the general server through a timer-driven state machine. open
 * asks for the list and request for one numbered record; with no connection up, both go through
 * connect, which waits in Connecting for the greeting before greeted sends the pending request.
 * Each tick polls the link and hands whole messages to dispatch, which routes them to listArrived
 * or recordArrived; these update m_lines or m_record and notify the context. Ticks also time
 * giving up, reconnecting while nothing has arrived and closing an idle Listed connection.
 */
#include "library/tournament_records.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "ports/transport.h"
#include "wire/cp932.h"
#include "wire/lobby_lines.h"

namespace kobanza {

TournamentRecords::TournamentRecords(TournamentRecordsContext &context)
    : m_context(context)
    , m_timer(context.timers().create(kTickMs))
{
    m_timer->onTick = [this] { tick(); };
}

TournamentRecords::~TournamentRecords()
{
    if (m_phase != Phase::Closed)
        m_context.link().closeServer();
}

void TournamentRecords::open()
{
    // Ignored while a connection or request is in progress; an open list is dropped and fetched
    // again over a new connection.
    if (m_phase == Phase::Connecting || m_phase == Phase::AwaitingList || m_phase == Phase::AwaitingRecord)
        return;
    if (m_phase == Phase::Listed)
        m_context.link().closeServer();
    connect(0);
}

void TournamentRecords::request(int number)
{
    if (number < 1 || m_phase == Phase::Connecting || m_phase == Phase::AwaitingList
        || m_phase == Phase::AwaitingRecord)
        return;
    // With no connection the number waits in m_wanted until the greeting arrives.
    if (m_phase == Phase::Closed)
        return connect(number);
    m_context.link().sendMessage(wire::TournamentRecordRequestLine(number));
    m_phase = Phase::AwaitingRecord;
    // Restarting the count gives each request its own full kGiveUpTick wait.
    m_tick = 0;
}

void TournamentRecords::close()
{
    if (m_phase != Phase::Closed)
        m_context.link().closeServer();
    stop();
}

void TournamentRecords::stop()
{
    m_timer->stop();
    m_phase = Phase::Closed;
}

void TournamentRecords::connect(int wanted)
{
    Link &link = m_context.link();
    const LocalFiles &files = m_context.files();
    // The general server, as the rooms other than the ranking room use it.
    const QString scrambled = files.readText(files::GeneralAddress).trimmed();
    if (!scrambled.isEmpty()) {
        link.setScrambledAddress(scrambled);
        link.descrambleServerAddress();
    }
    // A port outside 1 to 65535 in the file is ignored, leaving the link's current port.
    if (const auto port = files.readInt(files::ServerPort); port && *port >= 1 && *port <= 65535)
        link.setServerPort(*port);
    m_wanted = wanted;
    m_tick = 0;
    m_anyBytes = false;
    if (link.connectHost().isEmpty() || link.serverPort() < 1 || link.serverPort() > 65535) {
        // Nowhere to connect to: no point waiting a minute to say so.
        m_context.dialogs().inform(kCannotConnect);
        return stop();
    }
    link.connectServer();
    m_phase = Phase::Connecting;
    m_timer->start();
}

void TournamentRecords::tick()
{
    ++m_tick;
    Link &link = m_context.link();
    switch (m_phase) {
    case Phase::Closed:
        m_timer->stop();
        return;
    case Phase::Connecting: {
        Transport &transport = link.transport();
        if (transport.bytesAvailable() > 0) {
            QByteArray bytes;
            if (transport.readAll(bytes) && !bytes.isEmpty()) {
                m_anyBytes = true;
                // Anything else read while waiting for the greeting is discarded.
                if (cp932::decode(bytes).contains(QStringView(wire::kGreeting)))
                    return greeted();
            }
        }
        if (m_tick >= kGiveUpTick)
            return giveUp();
        // Until any byte arrives, the connection is retried every kReconnectEvery ticks up to
        // kLastReconnectTick; after that only the give-up limit applies.
        if (!m_anyBytes && m_tick % kReconnectEvery == 0 && m_tick <= kLastReconnectTick) {
            link.closeServer();
            link.connectServer();
        }
        return;
    }
    case Phase::AwaitingList:
    case Phase::AwaitingRecord:
        link.poll([this](const QString &message) { return dispatch(message); });
        // The phase is read again because dispatch may have moved it to Listed or Closed during
        // the poll.
        if ((m_phase == Phase::AwaitingList || m_phase == Phase::AwaitingRecord) && m_tick >= kGiveUpTick)
            giveUp();
        return;
    case Phase::Listed:
        link.poll([this](const QString &message) { return dispatch(message); });
        // m_idle restarts when a list arrives or a record request fails.
        if (m_phase == Phase::Listed && ++m_idle >= kIdleCloseTicks)
            close();
        return;
    }
}

void TournamentRecords::greeted()
{
    Link &link = m_context.link();
    // A partial line read before the greeting is dropped so it cannot join the first reply.
    link.dropPartialLine();
    if (m_wanted > 0) {
        link.sendMessage(wire::TournamentRecordRequestLine(m_wanted));
        m_phase = Phase::AwaitingRecord;
    } else {
        link.sendMessage(wire::TournamentListRequestLine());
        m_phase = Phase::AwaitingList;
    }
}

bool TournamentRecords::dispatch(const QString &message)
{
    if (m_phase == Phase::Closed)
        return true; // a record closed the connection: the rest of the batch is stale
    if (message.contains(QStringView(wire::kTournamentRecordKeyword))) {
        recordArrived(message);
        return true;
    }
    if (const auto entries = wire::ParseTournamentList(message))
        listArrived(*entries);
    return true;
}

void TournamentRecords::listArrived(const QStringList &entries)
{
    m_lines.clear();
    // Entries are numbered from 1 in a three-wide field, e.g. "(  1) ".
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_lines.append(QStringLiteral("(%1) ").arg(i + 1, 3) + entries[i]);
    m_showsServerRecords = true;
    // A list arriving in another phase still replaces the lines but leaves the phase alone.
    if (m_phase == Phase::AwaitingList) {
        m_phase = Phase::Listed;
        m_idle = 0;
    }
    m_context.tournamentListChanged();
}

void TournamentRecords::recordArrived(const QString &message)
{
    if (m_phase != Phase::AwaitingRecord)
        return; // nobody asked for it
    const auto record = wire::ParseTournamentRecord(message);
    if (!record || record->isEmpty()) {
        // The list stays, and so does the connection, for another choice.
        m_phase = Phase::Listed;
        m_idle = 0;
        m_context.dialogs().inform(kNoRecord);
        return;
    }
    m_record = *record;
    m_hasRecord = true;
    // The connection is closed before the context is told, so the context already sees the Closed
    // phase.
    close();
    m_context.tournamentRecordArrived();
}

void TournamentRecords::giveUp()
{
    m_context.dialogs().inform(kCannotConnect);
    close();
}

} // namespace kobanza
