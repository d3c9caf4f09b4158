#include "signon/pending_game_entry.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "signon/pending_game.h"
#include "signon/room_checks.h"
#include "signon/room_login.h"

namespace kobanza {

PendingGameEntry::PendingGameEntry(Ports ports, RoomChecks &rooms, RoomLogin &login)
    : m_ports(ports)
    , m_rooms(rooms)
    , m_login(login)
{
}

bool PendingGameEntry::handle()
{
    LocalFiles &f = m_ports.files;
    const auto text = f.readAll(files::PendingGame);
    const auto game = text ? ParsePendingGame(*text) : std::nullopt;
    f.remove(files::PendingGame);
    if (!game)
        return false;
    if (const auto port = f.readInt(files::ServerPort); port && *port >= 1 && *port <= 65535)
        m_ports.link.setServerPort(*port);
    if (!f.exists(files::InterruptedGame))
        f.writeText(files::InterruptedGame, game->interruptedRecord);
    if (game->roomCode != QStringLiteral("ra"))
        return true;
    if (m_rooms.ranking())
        m_login.enter(*game);
    return true;
}

} // namespace kobanza
