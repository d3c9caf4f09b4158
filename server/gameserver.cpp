#include "gameserver.h"

#include "wire/client_lines.h"
#include "wire/cp932.h"
#include "wire/grades.h"
#include "wire/handicap.h"
#include "wire/negotiation.h"
#include "wire/handles.h"
#include "wire/lobby_lines.h"
#include "wire/user_ids.h"
#include "membercheck.h"
#include "memberstore.h"
#include "membertext.h"

#include <QRegularExpression>
#include <QTimer>

namespace kobanza::club {

namespace {

constexpr int kMaxResumeChars = 24;
constexpr int kMaxNonMemberNameBytes = 12;

} // namespace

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
    if (!s.loggedIn) {
        handleLogin(s, line);
        return;
    }
    handleCommand(s, wire::RecogniseClientLine(line));
}

void GameServer::leaving(Session &s)
{
    // A member who was in a room stays admitted from this address for the
    // window after he leaves, so that he may go on to another room.
    if (s.member)
        m_checks.record(s.userId, s.peer, m_clock());
    m_watching.leave(s, true);
    leaveSeat(s, !m_seatReturn.keepsSeatOnDrop(s), true);
    leavePairGo(s);
    m_lobby.leave(s);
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

QString GameServer::allocateTempId()
{
    for (int tries = 0; tries < 100000; ++tries) {
        const QString id = wire::TemporaryId(m_nextTempId);
        m_nextTempId = m_nextTempId >= 99999 ? 1 : m_nextTempId + 1;
        if (!m_connections.liveSession(id))
            return id;
    }
    return {};
}

// ---------------------------------------------------------------- lines

void GameServer::handleLogin(Session &s, const QString &line)
{
    const auto login = wire::ParseLogin(line);
    if (!login || !wire::IsUserIdShape(login->userId)) {
        m_connections.drop(s); // not a client of this club
        return;
    }
    const bool nonMember = login->userId == wire::kNonMemberId || wire::IsTemporaryId(login->userId);
    QString tempIdNotice;
    if (nonMember) {
        QString id = login->userId;
        if (id == wire::kNonMemberId || m_connections.liveSession(id))
            id = allocateTempId();
        if (id.isEmpty()) {
            m_connections.drop(s);
            return;
        }
        if (id != login->userId && login->room != u"ch")
            tempIdNotice = wire::AccountNoticeLine(
                {login->room == u"ra" ? wire::AccountNotice::Kind::RankingRoomId : wire::AccountNotice::Kind::GeneralRoomId,
                 id});
        QString name = wire::CleanGuestName(login->name, kMaxNonMemberNameBytes);
        if (m_members.nameHoldsHandle(name))
            name = QStringLiteral("ゲスト"); // a guest never passes for a member
        const QString grade = IsGradeName(login->grade) ? login->grade : QString();
        s.userId = id;
        s.member = false;
        s.talkName = name;
        s.display = name + u' ' + grade;
        s.points = 0;
    } else {
        const auto member = m_members.find(login->userId);
        if (!member || member->blocked) {
            m_connections.refuseAndClose(s, wire::AccountNoticeLine({wire::AccountNotice::Kind::IdDeleted, {}}));
            return;
        }
        const qint64 window = qint64(m_config.memberCheckWindowSeconds) * 1000;
        if (!m_checks.passedRecently(member->userId, s.peer, m_clock(), window)) {
            // Not a restriction: a fresh sign-on passes the member check again.
            m_connections.refuseAndClose(s, wire::AccountNoticeLine({wire::AccountNotice::Kind::SignOnAgain, {}}));
            return;
        }
        if (m_connections.liveSession(member->userId) && member->userId != m_config.exemptStaffId) {
            m_connections.refuseAndClose(s, wire::AccountNoticeLine({wire::AccountNotice::Kind::DuplicateLogin, {}}));
            return;
        }
        // The admission is used up here: another login needs another
        // member check (leaving the room renews it).
        if (!m_checks.admit(member->userId, s.peer, m_clock(), window)) {
            m_connections.refuseAndClose(s, wire::AccountNoticeLine({wire::AccountNotice::Kind::SignOnAgain, {}}));
            return;
        }
        const QString grade = GradeOfPoints(member->points);
        s.userId = member->userId;
        s.member = true;
        s.points = qBound(0, member->points, 9999);
        if (login->room == u"ra") {
            s.talkName = member->handle + grade;
            s.display = s.talkName + u' ' + QString::number(m_members.rankOf(member->userId)) + u'位';
        } else {
            s.talkName = member->handle;
            s.display = member->handle + u' ' + grade;
        }
    }
    s.loggedIn = true;
    s.room = login->room;
    s.refusesTalk = login->refusesTalk && login->room != u"ch";

    m_lobby.join(s);

    if (!tempIdNotice.isEmpty())
        send(s, tempIdNotice);
    if (s.member && s.room == u"ra") {
        const auto member = m_members.find(s.userId);
        const QString grade = GradeOfPoints(member->points);
        send(s, wire::OwnScoreLine(member->handle + u' ' + grade, s.points, m_members.rankOf(s.userId),
                                   QStringLiteral("%1:%2:0:%3").arg(member->wins).arg(member->losses)
                                       .arg(m_members.manipulations(s.userId))));
    }
    if (s.member && s.room == u"ra" && !login->unreportedResult.isEmpty())
        m_referee.settleUnreported(s, login->unreportedResult);
    m_lobby.enterEntrants(s, false);
    m_lobby.sendPicture(s);
    sendPairPicture(s);
}

void GameServer::handleCommand(Session &s, const wire::ClientLine &line)
{
    if (pairGo(s, line))
        return;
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
        return channelOut(s, line.argument);
    case wire::Command::Fight:
        return fight(s, line.argument);
    case wire::Command::Ranking:
        return m_desk.sendRanking(s, line.argument);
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
    // A waiting member keeps his table: he may watch a game while he waits.
    if (s.seatChannel != 0) {
        Table &t = roomOf(s).table(s.seatChannel);
        if (!(t.state == Table::State::Waiting && t.first == &s))
            leaveSeat(s, true);
    }
}

// ---------------------------------------------------------------- tables

void GameServer::tableEntry(Session &s, const QString &line)
{
    const auto entry = wire::ParseTableEntry(line);
    Room &room = roomOf(s);
    if (!entry)
        return;
    if (!room.acceptsChannel(entry->channel)) {
        send(s, wire::ChannelErrorLine(s.display)); // no such table in his room
        return;
    }
    Table &t = room.table(entry->channel);
    const auto grant = [&](int code) {
        send(s, wire::ChannelGrantLine(code, entry->channel, s.display));
    };
    const auto watch = [&] { m_watching.watch(s, room, t); };

    if (entry->watchWhileWaiting) {
        if (t.state == Table::State::Playing && s.seatChannel != entry->channel)
            watch();
        return;
    }
    if (m_seatReturn.returnToSeat(s, t))
        return;
    if (s.seatChannel == entry->channel) { // asked again for his own table
        grant(t.first == &s ? 1 : 2);
        return;
    }
    switch (t.state) {
    case Table::State::Vacant: {
        if (!s.member) {
            grant(3);
            return;
        }
        m_watching.leave(s, true);
        leaveSeat(s, true);
        t.clear();
        t.state = Table::State::Waiting;
        t.first = &s;
        t.firstId = s.userId;
        t.firstDisplay = s.display;
        t.firstPoints = s.points;
        t.sameDirection = entry->sameDirection;
        static const QRegularExpression plainOption(
            QStringLiteral("^(#09|#13|#21|%6|%[1245][ 0-9]{4})$"));
        if (entry->options.isEmpty() || plainOption.match(entry->options).hasMatch()) {
            t.options = entry->options;
            if (t.options.size() == 6) // the points are the server's, right-aligned
                t.options = t.options.left(2) + QStringLiteral("%1").arg(s.points, 4);
        } else {
            QString opponent = CleanMemberText(entry->options, kMaxResumeChars);
            opponent.remove(QRegularExpression(QStringLiteral("[:;@*%#()]")));
            t.resumeOpponent = opponent;
        }
        s.seatChannel = entry->channel;
        grant(1);
        announceTable(room, t);
        return;
    }
    case Table::State::Waiting:
        if (!s.member || t.first == nullptr) {
            grant(3);
            return;
        }
        m_watching.leave(s, true);
        leaveSeat(s, true);
        t.state = Table::State::Negotiating;
        t.second = &s;
        t.secondId = s.userId;
        t.secondDisplay = s.display;
        s.seatChannel = entry->channel;
        grant(2);
        announceTable(room, t);
        return;
    case Table::State::Negotiating:
        grant(3); // somebody applied first
        return;
    case Table::State::Playing:
        watch();
        return;
    }
}

void GameServer::leaveSeat(Session &s, bool announce, bool broken)
{
    if (s.seatChannel == 0)
        return;
    Room &room = roomOf(s);
    Table &t = room.table(s.seatChannel);
    s.seatChannel = 0;
    if (t.first != &s && t.second != &s)
        return;
    m_referee.observeLeave(s, t);
    m_seatReturn.noteLeaving(s, t);
    if (announce)
        relayAt(t, s, wire::ChannelOutLine());
    if (t.state == Table::State::Playing) {
        if (t.first == &s)
            t.first = nullptr;
        if (t.second == &s)
            t.second = nullptr;
        if (t.first || t.second || (broken && t.gameGoesOn())) {
            announceTable(room, t);
            return;
        }
    } else if (t.second == &s) {
        // The applicant gave up: the waiting member waits again.
        t.second = nullptr;
        t.secondId.clear();
        t.secondDisplay.clear();
        t.state = Table::State::Waiting;
        announceTable(room, t);
        return;
    }
    // The waiting member left, or the last player: the table is free.
    for (Session *other : t.everyone()) {
        if (other->seatChannel == t.channel)
            other->seatChannel = 0;
        if (other->watchChannel == t.channel)
            other->watchChannel = 0;
    }
    t.clear();
    announceTable(room, t);
}

void GameServer::channelOut(Session &s, const QString &suffix)
{
    // "%": a watcher back to the lobby after a finished ranking game.
    const bool backToLobby = suffix.startsWith(u'*') || suffix.startsWith(u'%');
    m_watching.leave(s, true);
    if (s.seatChannel != 0) {
        relayAt(roomOf(s).table(s.seatChannel), s, wire::ChannelOutLine(suffix.left(1)));
        leaveSeat(s, false);
    }
    if (backToLobby) {
        m_lobby.enterEntrants(s, true);
        m_lobby.sendPicture(s); // his lobby is loaded afresh
    }
}

void GameServer::fight(Session &s, const QString &suffix)
{
    if (s.seatChannel == 0)
        return;
    Room &room = roomOf(s);
    Table &t = room.table(s.seatChannel);
    if (t.state != Table::State::Negotiating || !t.first || !t.second)
        return;
    t.state = Table::State::Playing;
    t.moves = 0;
    t.game.restart();
    t.game.boardSize = wire::ParseFightArgument(suffix).value_or(t.boardSize());
    announceTable(room, t);
}

void GameServer::decide(Session &s, const wire::DecisionRequest &request)
{
    // The club's own points of both members where it knows them; the
    // other's points as written only before the two sit at one table.
    int otherPoints = wire::ClampPoints(request.otherPoints);
    int boardSize = 19;
    if (s.seatChannel != 0) {
        const Table &t = roomOf(s).table(s.seatChannel);
        const Session *other = t.first == &s ? t.second : t.second == &s ? t.first : nullptr;
        if (other)
            otherPoints = other->points;
        boardSize = t.boardSize();
    }
    const wire::handicap::Decision d = wire::handicap::DecideByPoints(s.points, otherPoints, boardSize);
    send(s, wire::DecisionAnswerLine({d.codes.own, d.codes.other, d.komi}));
}

void GameServer::tableTalk(Session &s, const QString &line)
{
    // What the others are sent is what the club reads.
    const QString text = CleanMemberText(line, m_config.maxLineBytes);
    const wire::TableText said = wire::RecogniseTableText(text);
    if (pairGoTalk(s, text, said))
        return;
    const auto talk = [&] { talkAtTable(s, text, said); };
    const auto negotiate = [&] {
        if (!relayNegotiation(s, text))
            talk();
    };
    std::visit(wire::Overloaded{
                   // "/TEAIGIME": the member asks the club for the handicap.
                   [&](const wire::DecisionRequest &request) { decide(s, request); },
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

void GameServer::talkAtTable(Session &s, const QString &text, const wire::TableText &said)
{
    Room &room = roomOf(s);
    // A member who waits alone and watches a game meanwhile talks to that game.
    int channel = s.seatChannel;
    if (channel == 0 || (s.watchChannel != 0 && room.table(channel).people() < 2))
        channel = s.watchChannel;
    if (channel == 0)
        return; // nobody to hear it
    relayAt(room.table(channel), s, text);
    m_referee.observe(s, room.table(channel), text, said);
}

} // namespace kobanza::club
