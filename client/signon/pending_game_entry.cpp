/*
 * Handles a pending game file at start: it is parsed and removed together, the server port comes
 * from file, and the interrupted record is saved once. A ranking game counted as played and not
 * exempt may be kept for continuing, which takeContinued hands out once; otherwise the ranking
 * checks run and RoomLogin enters with the game. ContinuedGame builds the game window's hand-over
 * from a continued game.
 */
#include "signon/pending_game_entry.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "rules/club.h"
#include "session/hand_over.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "wire/match_codes.h"
#include "wire/rooms.h"
#include "session/pending_game.h"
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
    // Removed before the parse result is checked, so an unreadable file is gone as well and is not
    // met again.
    f.remove(files::PendingGame);
    if (!game)
        return false;
    // Only ports from 1 to 65535 are applied; anything else leaves the link's port alone.
    if (const auto port = f.readInt(files::ServerPort); port && *port >= 1 && *port <= 65535)
        m_ports.link.setServerPort(*port);
    if (!f.exists(files::InterruptedGame))
        f.writeText(files::InterruptedGame, game->interruptedRecord);
    if (!wire::IsRankingRoom(game->roomCode))
        return true;
    // A rated game beyond its tenth move is lost unless it goes on.
    if (rules::CountsAsPlayed(game->moveCount) && !game->exempt && m_ports.dialogs.askYesNo(kContinueQuestion)) {
        m_continued = *game;
        return false;
    }
    if (m_rooms.ranking())
        m_login.enter(*game);
    return true;
}

std::optional<PendingGame> PendingGameEntry::takeContinued()
{
    return std::exchange(m_continued, std::nullopt);
}

AgreedGame ContinuedGame(const PendingGame &game)
{
    AgreedGame g;
    g.ownCode = game.handicap;
    g.opponentCode = wire::codes::Mirror(game.handicap);
    g.komi = game.komi;
    g.time = game.timeCode;
    g.casual = game.exempt;
    g.newGame = false;
    g.continueFromServer = true;
    // "name grade@ID"
    const qsizetype at = game.opponent.lastIndexOf(u'@');
    const QString display = at >= 0 ? game.opponent.left(at) : game.opponent;
    g.opponentId = at >= 0 ? game.opponent.mid(at + 1) : QString();
    const qsizetype blank = display.lastIndexOf(u' ');
    g.opponentName = blank > 0 ? display.left(blank) : display;
    g.opponentGrade = blank > 0 ? display.mid(blank + 1) : QString();
    g.ownTag = game.tag.isEmpty() ? QChar(u'$') : game.tag[0];
    g.opponentTag = game.opponentTag.isEmpty() ? QChar(u'\\') : game.opponentTag[0];
    return g;
}

} // namespace kobanza
