// Pair go in the game window: four players on seats a, b, c and d, a and c
// one pair, b and d the other. The seats (PairSeats) and the game's lines
// (PairGame) are parts of their own; here are the side panels and the end.
#include "game/game_window.h"
#include "game/pair_seats.h"

#include "game/connection_watch.h"
#include "link/link.h"
#include "ports/timers.h"
#include "wire/pair_lines.h"

namespace kobanza {

QString GameWindow::ownSidePanel() const
{
    return m_setup.isPair() ? m_seats->ownSidePanel() : ownPanelName();
}

QString GameWindow::otherSidePanel() const
{
    return m_setup.isPair() ? m_seats->otherSidePanel() : opponentPanelName();
}

void GameWindow::finishPair()
{
    // The seat is given up, then the link: no "/CHANNELOUT" from a pair seat.
    const int channel = m_watch->tableNumber();
    if (channel == 81 || channel == 82)
        send(wire::pair::PairDelLine({m_setup.pairSeat, channel - 80, m_setup.ownId, {}}));
    m_timer->stop();
    m_ports.link.closeServer();
    emit toStart();
}

} // namespace kobanza
