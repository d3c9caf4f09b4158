// A player whose connection broke in the middle of a game keeps his seat:
// the opponent is not told that he left, and when he connects again and
// asks for his table he sits down at it again and the game goes on.
#include "gameserver.h"

#include "wire/lobby_lines.h"

namespace kobanza::club {

bool GameServer::keepsSeatOnDrop(const Session &s)
{
    if (s.seatChannel == 0)
        return false;
    const auto room = rooms().find(s.room);
    if (room == rooms().end())
        return false;
    const auto table = room->second.tables.find(s.seatChannel);
    if (table == room->second.tables.end())
        return false;
    const Table &t = table->second;
    return t.state == Table::State::Playing && !t.game.over && (t.first == &s || t.second == &s)
           && (t.first != &s || t.second) && (t.second != &s || t.first); // the other player is still there
}

bool GameServer::returnToSeat(Session &s, Table &t)
{
    if (t.state != Table::State::Playing || t.game.over || !s.member || s.userId.isEmpty())
        return false;
    const int seat = !t.first && s.userId == t.firstId ? 0 : !t.second && s.userId == t.secondId ? 1 : -1;
    if (seat < 0)
        return false;
    m_watching.leave(s, true);
    (seat == 0 ? t.first : t.second) = &s;
    t.game.left[seat] = false;
    t.leftAtMs[size_t(seat)] = 0; // back in time: the game is not settled
    s.seatChannel = t.channel;
    m_lobby.leaveEntrants(s); // a player at his table is no entrant of the lobby
    send(s, wire::ChannelGrantLine(seat + 1, t.channel, s.display));
    announceTable(roomOf(s), t);
    return true;
}

} // namespace kobanza::club
