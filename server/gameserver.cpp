#include "gameserver.h"

#include "membercheck.h"
#include "memberstore.h"
#include "membertext.h"
#include "wire/client_lines.h"
#include "wire/lobby_lines.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>

namespace kobanza::club {

Q_LOGGING_CATEGORY(lcClubServer, "kobanza.club.server")

GameServer::GameServer(const ClubConfig &config, MemberStore &members, MemberCheckLog &checks,
                       Clock clock, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_members(members)
    , m_checks(checks)
    , m_clock(clock)
    , m_connections(config, clock, *this)
    , m_lobby(*this)
    , m_desk(*this)
    , m_watching(*this)
    , m_referee(*this)
    , m_seatReturn(*this, m_lobby, m_watching, m_referee)
    , m_seating(*this, m_lobby, m_watching, m_seatReturn, m_referee)
    , m_pairGo(*this, m_watching, m_seating)
    , m_postReview(*this, m_watching)
    , m_signOn(*this, checks, m_connections)
    , m_archive(*this)
    , m_sweepTimer(new QTimer(this))
{
    connect(m_sweepTimer, &QTimer::timeout, this, &GameServer::sweep);
    m_sweepTimer->start(5000);
    m_blockTimer = new QTimer(this);
    connect(m_blockTimer, &QTimer::timeout, this, &GameServer::endBlockedSessions);
    m_blockTimer->start(3000);
}

GameServer::~GameServer() = default;

bool GameServer::listen(QString &error)
{
    return m_connections.listen(error);
}

quint16 GameServer::port() const
{
    return m_connections.port();
}

QHostAddress GameServer::address() const
{
    return m_connections.address();
}

int GameServer::connectionCount() const
{
    return m_connections.count();
}

// ---------------------------------------------------------------- connections

void GameServer::sweep()
{
    m_connections.dropSilent();
    m_seatReturn.settleInterrupted();
}

void GameServer::endBlockedSessions()
{
    const QList<Session *> sessions = m_connections.sessions();
    bool anyMember = false;
    for (const Session *s : sessions)
        anyMember = anyMember || (s->member && s->loggedIn && !s->closing);
    if (!anyMember)
        return;
    const QSet<QString> blocked = m_members.blockedIds();
    if (blocked.isEmpty())
        return;
    for (Session *s : sessions) {
        if (s->member && s->loggedIn && !s->closing && blocked.contains(s->userId))
            m_connections.refuseAndClose(*s, wire::AccountNoticeLine({wire::AccountNotice::Kind::IdDeleted, {}}));
    }
}

void GameServer::lineFrom(Session &s, const QString &line)
{
    const wire::ClientLine recognised = wire::RecogniseClientLine(line);
    if (!s.loggedIn) {
        // The record window asks for the tournament records without
        // entering a room; any other line before a login is a login line.
        if (recognised.command == wire::Command::TournamentList
            || recognised.command == wire::Command::TournamentRecord)
            handleCommand(s, recognised);
        else
            handleLogin(s, line);
        return;
    }
    handleCommand(s, recognised);
}

void GameServer::leaving(Session &s)
{
    // A member who was in a room stays admitted from this address for the
    // window after he leaves, so that he may go on to another room.
    if (s.member)
        m_checks.record(s.userId, s.peer, m_clock());
    m_watching.leave(s, true);
    m_seating.leaveSeat(s, !m_seatReturn.keepsSeatOnDrop(s), true);
    m_pairGo.lineBroke(s);
    m_pairGo.leave(s);
    m_lobby.leave(s);
    // The one place every list of every table goes through before the
    // session is freed: whatever a part missed, nothing names him now.
    if (const int missed = m_lobby.forget(s))
        qCWarning(lcClubServer) << "a member who went was still named in" << missed << "places:" << s.userId;
}

// ---------------------------------------------------------------- the context of the parts

const ClubConfig &GameServer::config() const
{
    return m_config;
}

MemberStore &GameServer::members()
{
    return m_members;
}

qint64 GameServer::now() const
{
    return m_clock();
}

void GameServer::send(Session &to, const QString &line)
{
    m_connections.send(to, line);
}

void GameServer::sendToEach(const QList<Session *> &targets, const QString &line, const Session *except,
                            bool skipRefusers)
{
    m_connections.sendToEach(targets, line, except, skipRefusers);
}

std::map<QString, Room> &GameServer::rooms()
{
    return m_lobby.rooms();
}

// ---------------------------------------------------------------- lines

void GameServer::handleLogin(Session &s, const QString &line)
{
    const auto admission = m_signOn.admit(s, line);
    if (!admission)
        return; // refused or dropped
    m_lobby.join(s);
    if (!admission->notice.isEmpty())
        send(s, admission->notice);
    if (s.member && s.room == u"ra") {
        m_signOn.sendOwnScore(s);
        if (!admission->login.unreportedResult.isEmpty())
            m_referee.settleUnreported(s, admission->login.unreportedResult);
    }
    m_lobby.enterEntrants(s, false);
    m_lobby.sendPicture(s);
    m_pairGo.sendPicture(s);
}

void GameServer::handleCommand(Session &s, const wire::ClientLine &line)
{
    switch (line.command) {
    case wire::Command::KeepAlive:
        return;
    case wire::Command::LobbyChat:
        return m_lobby.talk(s, line.argument);
    case wire::Command::ChatEnd:
        return m_lobby.endTalk(s, line.argument);
    case wire::Command::LobbyOut:
        return lobbyOut(s);
    case wire::Command::LobbyIn:
        return m_lobby.lobbyIn(s, line.argument);
    case wire::Command::Profile:
        return m_desk.setProfile(s, line.argument);
    case wire::Command::ProfileRequest:
        return m_desk.sendProfile(s, line.argument);
    case wire::Command::History:
        return m_desk.sendHistory(s, line.argument);
    case wire::Command::Results:
        return m_desk.sendResults(s, line.argument);
    case wire::Command::DeleteTempId:
        return; // temporary IDs live only as long as their connection
    case wire::Command::ChannelOut:
        m_pairGo.leave(s); // and whatever the member had besides
        return m_seating.channelOut(s, line.argument);
    case wire::Command::Fight:
        return m_seating.fight(s, line.argument);
    case wire::Command::Ranking:
        return m_desk.sendRanking(s, line.argument);
    case wire::Command::TournamentList:
        return m_archive.sendList(s);
    case wire::Command::TournamentRecord:
        return m_archive.sendRecord(s, line.argument);
    case wire::Command::TableEntry:
        return tableEntry(s, line.argument);
    case wire::Command::TableTalk:
        return tableTalk(s, line.argument);
    }
}

void GameServer::lobbyOut(Session &s)
{
    m_lobby.leaveEntrants(s);
    m_watching.leave(s, true);
    m_seating.leaveUnlessWaiting(s);
}

void GameServer::tableEntry(Session &s, const QString &line)
{
    const auto entry = wire::ParseTableEntry(line);
    if (!entry || m_pairGo.enter(s, *entry))
        return;
    // A finished game's table is free: anybody but its players who asks
    // for it takes it up, and the finished game's people are off it.
    // A table in review is not free: a member who asks for it joins the
    // review, or is refused.
    Room &room = roomOf(s);
    if (room.acceptsChannel(entry->channel) && s.seatChannel != entry->channel) {
        const auto table = room.tables.find(entry->channel);
        if (table != room.tables.end() && m_postReview.enter(s, table->second))
            return;
        if (table != room.tables.end() && table->second.finished())
            table->second.release();
    }
    const int seatBefore = s.seatChannel;
    const int watchBefore = s.watchChannel;
    m_seating.enter(s, *entry);
    // A seat or a watch at one of the room's tables takes him off the pair tables.
    if ((s.seatChannel != 0 && s.seatChannel != seatBefore) || (s.watchChannel != 0 && s.watchChannel != watchBefore))
        m_pairGo.leave(s);
}

// ---------------------------------------------------------------- table talk

void GameServer::tableTalk(Session &s, const QString &line)
{
    // What the others are sent is what the club reads.
    const QString text = CleanMemberText(line, m_config.maxLineBytes);
    const wire::TableText said = wire::RecogniseTableText(text);
    if (m_pairGo.talk(s, text, said) || m_postReview.talk(s, text, said))
        return;
    // What the players say may end their game: its table is free at once.
    Table *seat = s.seatChannel != 0 ? &roomOf(s).table(s.seatChannel) : nullptr;
    const bool wentOn = seat && seat->gameGoesOn();
    const auto announceEnd = qScopeGuard([&] {
        if (wentOn && seat->finished())
            announceTable(roomOf(s), *seat);
    });
    const auto talk = [&] { m_seating.talk(s, text, said); };
    const auto negotiate = [&] {
        if (!m_seating.relayNegotiation(s, text, said))
            talk();
    };
    std::visit(wire::Overloaded{
                   // "/TEAIGIME": the member asks the club for the handicap.
                   [&](const wire::DecisionRequest &request) { m_seating.decide(s, request); },
                   [&](const wire::Conditions &) { negotiate(); },
                   [&](const wire::Acceptance &) { negotiate(); },
                   [&](const wire::AcceptanceAcknowledged &) { negotiate(); },
                   [&](const wire::Refusal &) { negotiate(); },
                   // The watched table only; nobody is told more.
                   [&](const wire::WatchExit &) { m_watching.leave(s, true); },
                   [&](const wire::RestoreRequest &request) {
                       m_watching.answerRestoreRequest(s, request.table);
                       talk(); // relayed too: the opponent rebuilds his board as well
                   },
                   [&](const auto &) { talk(); },
               },
               said);
}

} // namespace kobanza::club
