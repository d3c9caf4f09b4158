#include "watching.h"

#include "clubcontext.h"
#include "gamecopy.h"
#include "wire/game_copy.h"
#include "wire/game_lines.h"
#include "wire/client_lines.h"
#include "wire/lobby_lines.h"
#include "wire/watch_lines.h"

namespace kobanza::club {

Watching::Watching(ClubContext &club)
    : m_club(club)
{
}

void Watching::watch(Session &s, Room &room, Table &t)
{
    if (s.watchChannel == t.channel)
        return;
    leave(s, true);
    t.spectators.append(&s);
    s.watchChannel = t.channel;
    m_club.send(s, wire::ChannelGrantLine(4, t.channel, s.display));
    sendGameCopy(s, t);
    m_club.relayAt(t, s, QString::fromUtf16(wire::kChannelIn));
    m_club.announceTable(room, t);
}

void Watching::leave(Session &s, bool announce)
{
    if (s.watchChannel == 0)
        return;
    Room &room = m_club.roomOf(s);
    Table &t = room.table(s.watchChannel);
    s.watchChannel = 0;
    t.spectators.removeAll(&s);
    if (announce)
        m_club.relayAt(t, s, wire::ChannelOutLine());
    if (t.state != Table::State::Vacant)
        m_club.announceTable(room, t);
}

void Watching::sendGameCopy(Session &s, const Table &t)
{
    m_club.send(s, wire::GameCopyLine(CopyOfGame(t.game, t.firstDisplay, t.secondDisplay)));
    // The table's watchers, himself among them: he counts them as the
    // players and the lobby do.
    QStringList names;
    for (const Session *watcher : t.spectators)
        names.append(watcher->display);
    m_club.send(s, wire::WatchersLine(names));
}

void Watching::answerRestoreRequest(Session &s, int table)
{
    wire::GameCopy copy;
    const auto roomIt = m_club.rooms().find(s.room);
    if (roomIt != m_club.rooms().end()) {
        const auto tableIt = roomIt->second.tables.find(table);
        // Only the two players of a game in progress are given its copy;
        // anybody else learns that there is no game to continue.
        if (tableIt != roomIt->second.tables.end()) {
            const Table &t = tableIt->second;
            const bool player = !s.userId.isEmpty() && (s.userId == t.firstId || s.userId == t.secondId);
            if (player && t.gameGoesOn())
                copy = CopyOfGame(t.game, t.firstDisplay, t.secondDisplay);
        }
    }
    m_club.send(s, wire::GameCopyLine(copy));
}

} // namespace kobanza::club
