// The room-choice panel of the start window: each room button asks
// RoomChecks and hands a room that passed to RoomLogin; a pending game
// found by the start button goes the same way.

#include "signon/start_window.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "signon/pending_game.h"
#include "signon/room_checks.h"
#include "signon/room_login.h"

namespace kobanza {

// --- room buttons --------------------------------------------------------------

void StartWindow::rankingClicked()
{
    if (!m_view.busy && m_rooms->ranking())
        m_login->enter();
}

void StartWindow::generalClicked()
{
    if (!m_view.busy && m_rooms->general())
        m_login->enter();
}

void StartWindow::clubClicked()
{
    if (!m_view.busy && m_rooms->club())
        m_login->enter();
}

void StartWindow::tournamentClicked()
{
    if (m_view.busy)
        return;
    if (m_rooms->tournament(m_view.tournamentCaption.contains(QStringLiteral("ﾘｰｸﾞ"))))
        m_login->enter();
}

void StartWindow::chatClicked()
{
    // No login to a room whose window cannot be shown.
    if (m_view.busy || !m_view.chatRoomBuilt)
        return;
    if (m_rooms->chat())
        m_login->enter();
}

void StartWindow::roomEndClicked()
{
    m_login->cancel();
    emit reloadRequested(true);
}

// --- a pending game found by the start button ---------------------------------------

// True when the start button's work ends here.
bool StartWindow::handlePendingGame()
{
    LocalFiles &f = m_ports.files;
    const auto text = f.readAll(files::PendingGame);
    const auto game = text ? ParsePendingGame(*text) : std::nullopt;
    f.remove(files::PendingGame);
    if (!game) {
        startClicked(); // unreadable: dropped, and the start goes on normally
        return true;
    }
    if (const auto port = f.readInt(files::ServerPort); port && *port >= 1 && *port <= 65535)
        m_ports.link.setServerPort(*port);
    if (!f.exists(files::InterruptedGame))
        f.writeText(files::InterruptedGame, game->interruptedRecord);
    if (game->roomCode != QStringLiteral("ra"))
        return true;
    if (m_rooms->ranking())
        m_login->enter(*game);
    return true;
}

} // namespace kobanza
