// The room-choice panel of the start window: each room button asks
// RoomChecks and hands a room that passed to RoomLogin.

#include "signon/start_window.h"

#include "signon/pending_game_entry.h"
#include "signon/room_checks.h"
#include "signon/room_login.h"

namespace kobanza {

// --- room buttons --------------------------------------------------------------

void StartWindow::rankingClicked()
{
    if (m_view.busy || !m_rooms->ranking())
        return;
    // A pending game the member chose to continue goes with the login.
    const std::optional<PendingGame> continued = m_pendingGame->takeContinued();
    m_login->enter(continued, continued.has_value());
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

} // namespace kobanza
