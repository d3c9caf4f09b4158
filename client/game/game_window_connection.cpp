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

// The opponent heard nothing from this side and ended the game as his win
// by default: the game is over here too, as the same game lost, so that
// this side claims no win of its own when he leaves the table afterwards.
void GameWindow::onOpponentWonByDefault()
{
    showNotice(QStringLiteral("こちらからの応答が相手に届かなかったため、相手の勝ちとして対局が終了しました。"
                              "終了してください。"),
               -1);
    setResult(false, QStringLiteral("相手中断"), QString());
    enterOver(false);
}

} // namespace kobanza
