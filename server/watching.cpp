// Watchers at a table: a member who starts watching a game in progress is
// sent the club's copy of the game and the table's watchers; a watcher who
// waits at a table of his own meanwhile leaves only the watched table
// ("/EXITKANSEN#:", read in the table talk).
#include "gamecopy.h"
#include "gameserver.h"

#include "wire/game_copy.h"
#include "wire/watch_lines.h"

namespace kobanza::club {

void GameServer::sendGameCopy(Session &s, const Table &t)
{
    send(s, wire::GameCopyLine(CopyOfGame(t.game, t.firstDisplay, t.secondDisplay)));
    QStringList names;
    for (const Session *watcher : t.spectators)
        if (watcher != &s)
            names.append(watcher->display);
    send(s, wire::WatchersLine(names));
}

} // namespace kobanza::club
