#include "seating.h"

#include "clubcontext.h"
#include "membertext.h"
#include "referee.h"
#include "roomlobby.h"
#include "seatreturn.h"
#include "watching.h"
#include "wire/client_lines.h"
#include "wire/connection_lines.h"
#include "wire/handicap.h"
#include "wire/lobby_lines.h"
#include "wire/negotiation.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcClubMatch, "kobanza.club.match")

namespace kobanza::club {

namespace {

constexpr int kMaxResumeChars = 24;

// The waiting options as the table keeps them: a plain wish or board size
// (the points in it are the server's), or else the opponent of an
// adjourned game to resume.
void takeOptions(Table &t, const QString &options, int points)
{
    static const QRegularExpression plainOption(QStringLiteral("^(#09|#13|#21|%6|%[1245][ 0-9]{4})$"));
    if (options.isEmpty() || plainOption.match(options).hasMatch()) {
        t.options = options;
        if (t.options.size() == 6) // the points are the server's, right-aligned
            t.options = t.options.left(2) + QStringLiteral("%1").arg(points, 4);
        return;
    }
    QString opponent = CleanMemberText(options, kMaxResumeChars);
    opponent.remove(QRegularExpression(QStringLiteral("[:;@*%#()]")));
    t.resumeOpponent = opponent;
}

} // namespace

Seating::Seating(ClubContext &club, RoomLobby &lobby, Watching &watching, SeatReturn &seatReturn, Referee &referee)
    : m_club(club)
    , m_lobby(lobby)
    , m_watching(watching)
    , m_seatReturn(seatReturn)
    , m_referee(referee)
{
}

void Seating::grant(Session &s, const Table &t, int code)
{
    m_club.send(s, wire::ChannelGrantLine(code, t.channel, s.display));
}

void Seating::enter(Session &s, const wire::TableEntry &entry)
{
    Room &room = m_club.roomOf(s);
    if (!room.acceptsChannel(entry.channel)) {
        m_club.send(s, wire::ChannelErrorLine(s.display)); // no such table in his room
        return;
    }
    Table &t = room.table(entry.channel);
    if (entry.watchWhileWaiting) {
        if (t.state == Table::State::Playing && s.seatChannel != entry.channel)
            m_watching.watch(s, room, t);
        return;
    }
    if (m_seatReturn.mayReturn(s, t)) {
        // A player going back to his game gives up the table he waited at
        // meanwhile: it must not keep him once his line is gone.
        if (s.seatChannel != 0 && s.seatChannel != entry.channel)
            leaveSeat(s, true);
        m_seatReturn.returnToSeat(s, t);
        return;
    }
    if (s.seatChannel == entry.channel) { // asked again for his own table
        grant(s, t, t.first == &s ? 1 : 2);
        return;
    }
    switch (t.state) {
    case Table::State::Vacant:
        return sitToWait(s, room, t, entry);
    case Table::State::Waiting:
        return apply(s, room, t);
    case Table::State::Negotiating:
        return grant(s, t, 3); // somebody applied first
    case Table::State::Playing:
        return m_watching.watch(s, room, t);
    }
}

void Seating::sitToWait(Session &s, Room &room, Table &t, const wire::TableEntry &entry)
{
    if (!s.member) {
        grant(s, t, 3);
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
    t.sameDirection = entry.sameDirection;
    takeOptions(t, entry.options, s.points);
    s.seatChannel = t.channel;
    grant(s, t, 1);
    m_club.announceTable(room, t);
}

void Seating::apply(Session &s, Room &room, Table &t)
{
    if (!s.member || t.first == nullptr) {
        grant(s, t, 3);
        return;
    }
    m_watching.leave(s, true);
    leaveSeat(s, true);
    t.state = Table::State::Negotiating;
    t.second = &s;
    t.secondId = s.userId;
    t.secondDisplay = s.display;
    s.seatChannel = t.channel;
    grant(s, t, 2);
    m_club.announceTable(room, t);
}

void Seating::leaveSeat(Session &s, bool announce, bool broken)
{
    if (s.seatChannel == 0)
        return;
    Room &room = m_club.roomOf(s);
    Table &t = room.table(s.seatChannel);
    s.seatChannel = 0;
    if (t.first != &s && t.second != &s)
        return;
    m_referee.observeLeave(s, t, broken);
    m_seatReturn.noteLeaving(s, t);
    if (announce)
        m_club.relayAt(t, s, wire::ChannelOutLine());
    else if (broken && t.gameGoesOn())
        m_club.relayAt(t, s, wire::PairCutLine(s.talkName)); // his seat waits: the others hear why he is silent
    if (t.state == Table::State::Playing) {
        if (t.first == &s)
            t.first = nullptr;
        if (t.second == &s)
            t.second = nullptr;
        if (t.first || t.second || (broken && t.gameGoesOn())) {
            m_club.announceTable(room, t);
            return;
        }
    } else if (t.second == &s) {
        // The applicant gave up: the waiting member waits again.
        t.second = nullptr;
        t.secondId.clear();
        t.secondDisplay.clear();
        t.agreement = Agreement{};
        t.state = Table::State::Waiting;
        m_club.announceTable(room, t);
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
    m_club.announceTable(room, t);
}

void Seating::leaveUnlessWaiting(Session &s)
{
    if (s.seatChannel == 0)
        return;
    const Table &t = m_club.roomOf(s).table(s.seatChannel);
    if (!(t.state == Table::State::Waiting && t.first == &s))
        leaveSeat(s, true);
}

void Seating::channelOut(Session &s, const QString &suffix)
{
    // "%": a watcher back to the lobby after a finished ranking game.
    const bool backToLobby = suffix.startsWith(u'*') || suffix.startsWith(u'%');
    m_watching.leave(s, true);
    if (s.seatChannel != 0) {
        m_club.relayAt(m_club.roomOf(s).table(s.seatChannel), s, wire::ChannelOutLine(suffix.left(1)));
        leaveSeat(s, false);
    }
    if (backToLobby) {
        m_lobby.enterEntrants(s, true);
        m_lobby.sendPicture(s); // his lobby is loaded afresh
    }
}

void Seating::fight(Session &s, const QString &suffix)
{
    if (s.seatChannel == 0)
        return;
    Room &room = m_club.roomOf(s);
    Table &t = room.table(s.seatChannel);
    if (t.state != Table::State::Negotiating || !t.first || !t.second)
        return;
    // Both must have agreed through the club: one line alone starts nothing.
    if (!t.agreement.reached()) {
        qCInfo(lcClubMatch) << "a game asked for before it was agreed:" << s.userId;
        return;
    }
    t.state = Table::State::Playing;
    t.moves = 0;
    t.game.restart();
    t.game.boardSize = wire::ParseFightArgument(suffix).value_or(t.boardSize());
    t.game.oppositeBoards = !(room.code == u"gr" && t.sameDirection);
    t.game.rebuildBoard();
    m_club.announceTable(room, t);
}

void Seating::decide(Session &s, const wire::DecisionRequest &request)
{
    // The club's own points of both members where it knows them; the
    // other's points as written only before the two sit at one table.
    int otherPoints = wire::ClampPoints(request.otherPoints);
    int boardSize = 19;
    if (s.seatChannel != 0) {
        const Table &t = m_club.roomOf(s).table(s.seatChannel);
        const Session *other = t.first == &s ? t.second : t.second == &s ? t.first : nullptr;
        if (other)
            otherPoints = other->points;
        boardSize = t.boardSize();
    }
    const wire::handicap::Decision d = wire::handicap::DecideByPoints(s.points, otherPoints, boardSize);
    m_club.send(s, wire::DecisionAnswerLine({d.codes.own, d.codes.other, d.komi}));
}

bool Seating::relayNegotiation(Session &s, const QString &text, const wire::TableText &said)
{
    // Lines at a game, a watched game or no table are table talk as before.
    if (s.seatChannel == 0)
        return false;
    Table &t = m_club.roomOf(s).table(s.seatChannel);
    if (t.state == Table::State::Playing)
        return false;
    // A waiting member alone speaks to nobody.
    Session *other = t.first == &s ? t.second : t.second == &s ? t.first : nullptr;
    if (t.state != Table::State::Negotiating || !other) {
        qCDebug(lcClubMatch) << "a negotiation line with nobody to answer it:" << s.userId;
        return true;
    }
    // The conditions say whether the game is rated; the three lines of the
    // agreement open the game.
    m_referee.observe(s, t, text, said, [&] { m_club.send(*other, wire::RelayedLine(s.display, text)); });
    return true;
}

void Seating::talk(Session &s, const QString &text, const wire::TableText &said)
{
    Room &room = m_club.roomOf(s);
    // A member who waits alone and watches a game meanwhile talks to that game.
    int channel = s.seatChannel;
    if (channel == 0 || (s.watchChannel != 0 && room.table(channel).people() < 2))
        channel = s.watchChannel;
    if (channel == 0)
        return; // nobody to hear it
    Table &t = room.table(channel);
    m_referee.observe(s, t, text, said, [&] { m_club.relayAt(t, s, text); });
}

} // namespace kobanza::club
