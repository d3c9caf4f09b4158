// Games broken off in the middle: when the line of the last player at a
// running game breaks, the club keeps the game (its copy of the moves
// included) while the players may come back and continue it, and settles
// it when they do not. A player who leaves his table on purpose frees it
// as before.

#include "gameserver.h"

#include "session.h"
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

bool GameServer::keepInterrupted(const Table &t) const
{
    // Only a game still going on is worth keeping.
    return t.state == Table::State::Playing && !t.game.over;
}

bool GameServer::rejoinGame(Session &s, Table &t)
{
    if (!keepInterrupted(t) || !s.member)
        return false;
    int seat = -1;
    if (!t.first && s.userId == t.firstId)
        seat = 0;
    else if (!t.second && s.userId == t.secondId)
        seat = 1;
    if (seat < 0)
        return false;
    m_watching.leave(s, true);
    leaveSeat(s, true);
    (seat == 0 ? t.first : t.second) = &s;
    s.seatChannel = t.channel;
    t.game.left[size_t(seat)] = false;
    t.leftAtMs[size_t(seat)] = 0;
    qCDebug(lcInterrupted) << "back at table" << t.channel << s.userId;
    send(s, wire::ChannelGrantLine(seat == 0 ? 1 : 2, t.channel, s.display));
    announceTable(roomOf(s), t);
    return true;
}

void GameServer::settleInterrupted()
{
    const qint64 now = m_clock();
    for (auto &[code, room] : rooms()) {
        for (auto &[channel, t] : room.tables) {
            if (!keepInterrupted(t))
                continue;
            int gone = -1;
            for (int seat = 0; seat < 2; ++seat)
                if (t.leftAtMs[size_t(seat)] != 0 && now - t.leftAtMs[size_t(seat)] >= kKeepMs)
                    gone = seat;
            if (gone < 0)
                continue;
            // The player who stayed wins a rated game; otherwise the game
            // is stored without a result.
            const int stayed = (gone == 0 ? t.second : t.first) ? 1 - gone : -1;
            const bool rated = RatedGame(code, t.game);
            t.game.over = true;
            if (rated && stayed >= 0)
                m_referee.recordResult(code, t, stayed, wire::resultkind::OpponentStopped, false);
            else
                m_referee.recordResult(code, t, -1, QString(), false);
            qCDebug(lcInterrupted) << "settled the game left at table" << channel;
            if (stayed < 0) {
                for (Session *other : t.everyone())
                    if (other->watchChannel == t.channel)
                        other->watchChannel = 0;
                t.clear();
            }
            announceTable(room, t);
        }
    }
}

} // namespace kobanza::club
