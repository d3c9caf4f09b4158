// The game window rebuilt from the club's copy of the game.
#include "game/game_window.h"

namespace kobanza {

void GameWindow::restoreMoves(const QList<Move> &moves)
{
    const Handicap handicap = m_board.handicap();
    m_board.clear();
    m_board.placeHandicap(handicap);
    for (const Move &m : moves) {
        if (m.isPass())
            m_board.passOwn(m.colour);
        else if (!m_board.stoneAt(m.point))
            m_board.play(m); // a point already taken: the entry is left out, never played over a stone
    }
    // Turn, acknowledgement and pass notes follow from the last move.
    rebuild(m_board.moveNumber());
}

} // namespace kobanza
