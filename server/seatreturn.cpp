#include "seatreturn.h"

#include "clubcontext.h"
#include "gameplay.h"
#include "referee.h"
#include "roomlobby.h"
#include "watching.h"
#include "wire/game_lines.h"
#include "wire/lobby_lines.h"

#include <QLoggingCategory>

namespace kobanza::club {

Q_LOGGING_CATEGORY(lcInterrupted, "kobanza.club.interrupted")

namespace {

// As long as the longest wait of the client that stayed (five minutes of
// silence before it gives up on its opponent).
constexpr qint64 kKeepMs = 5 * 60 * 1000;

} // namespace

SeatReturn::SeatReturn(ClubContext &club, RoomLobby &lobby, Watching &watching, Referee &referee)
    : m_club(club)
    , m_lobby(lobby)
    , m_watching(watching)
    , m_referee(referee)
{
}

bool SeatReturn::keepsSeatOnDrop(const Session &s) const
{
    if (s.seatChannel == 0)
        return false;
    const auto room = m_club.rooms().find(s.room);
    if (room == m_club.rooms().end())
        return false;
    const auto table = room->second.tables.find(s.seatChannel);
    if (table == room->second.tables.end())
        return false;
    const Table &t = table->second;
    return t.gameGoesOn() && (t.first == &s || t.second == &s)
           && (t.first != &s || t.second) && (t.second != &s || t.first); // the other player is still there
}

namespace {
int keptSeat(const Session &s, const Table &t)
{
    if (!t.gameGoesOn() || !s.member || s.userId.isEmpty())
        return -1;
    return !t.first && s.userId == t.firstId ? 0 : !t.second && s.userId == t.secondId ? 1 : -1;
}
} // namespace

bool SeatReturn::mayReturn(const Session &s, const Table &t) const
{
    return keptSeat(s, t) >= 0;
}

bool SeatReturn::returnToSeat(Session &s, Table &t)
{
    const int seat = keptSeat(s, t);
    if (seat < 0)
        return false;
    m_watching.leave(s, true);
    (seat == 0 ? t.first : t.second) = &s;
    ObserveReturn(t.game, seat);
    t.leftAtMs[size_t(seat)] = 0; // back in time: the game is not settled
    s.seatChannel = t.channel;
    m_lobby.leaveEntrants(s); // a player at his table is no entrant of the lobby
    qCDebug(lcInterrupted) << "back at table" << t.channel << s.userId;
    m_club.send(s, wire::ChannelGrantLine(seat + 1, t.channel, s.display));
    m_club.announceTable(m_club.roomOf(s), t);
    return true;
}

void SeatReturn::noteLeaving(const Session &s, Table &t)
{
    const int seat = t.first == &s ? 0 : t.second == &s ? 1 : -1;
    if (seat >= 0 && t.gameGoesOn())
        t.leftAtMs[size_t(seat)] = m_club.now();
}

void SeatReturn::settleInterrupted()
{
    const qint64 now = m_club.now();
    for (auto &[code, room] : m_club.rooms()) {
        for (auto &[channel, t] : room.tables) {
            if (!t.gameGoesOn())
                continue;
            if (m_referee.settleAbsence(code, t)) {
                m_club.announceTable(room, t); // the game is over: the table is free
                continue;
            }
            int gone = -1;
            for (int seat = 0; seat < 2; ++seat)
                if (t.leftAtMs[size_t(seat)] != 0 && now - t.leftAtMs[size_t(seat)] >= kKeepMs)
                    gone = seat;
            if (gone >= 0)
                settleLeftGame(code, room, t, gone);
        }
    }
}

void SeatReturn::settleLeftGame(const QString &roomCode, Room &room, Table &t, int gone)
{
    // The player who stayed wins a rated game; otherwise the game is
    // stored without a result.
    const int stayed = (gone == 0 ? t.second : t.first) ? 1 - gone : -1;
    const bool rated = RatedGame(roomCode, t.game);
    t.game.over = true;
    if (rated && stayed >= 0)
        m_referee.recordResult(roomCode, t, stayed, wire::resultkind::OpponentStopped, false);
    else
        m_referee.recordResult(roomCode, t, -1, QString(), false);
    qCDebug(lcInterrupted) << "settled the game left at table" << t.channel;
    if (stayed < 0) {
        for (Session *other : t.everyone())
            if (other->watchChannel == t.channel)
                other->watchChannel = 0;
        t.clear();
    }
    m_club.announceTable(room, t);
}

} // namespace kobanza::club
