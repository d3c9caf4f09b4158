/*
 * Steps a read-only board through one stored record: go rebuilds the board from nothing for the
 * first n entries and emits changed, and first, back, forward and last only choose n. The
 * constructor fixes the size to 9, 13, 21 or 19 and shows position 0.
 */
#include "library/record_replay.h"

#include <algorithm>

namespace kobanza {

RecordReplay::RecordReplay(OwnRecord record, int boardSize, QList<BoardPoint> setupBlack,
                           QList<BoardPoint> setupWhite, QObject *parent)
    : QObject(parent), m_record(std::move(record)), m_setupBlack(std::move(setupBlack)),
      m_setupWhite(std::move(setupWhite)),
      m_handicap(HandicapFromText(m_record.handicapText).value_or(Handicap{})),
      m_board(boardSize == 9 || boardSize == 13 || boardSize == 21 ? boardSize : 19)
{
    go(0);
}

QString RecordReplay::positionText() const
{
    return QStringLiteral("%1手目 / %2手").arg(m_position).arg(moveCount());
}

void RecordReplay::go(int position)
{
    // Clamping makes back at 0 and forward at the end rebuild the same position and still emit
    // changed.
    m_position = std::clamp(position, 0, moveCount());
    // Without set-up stones the board replays the entries with the record's handicap; with them,
    // the handicap is not placed.
    if (m_setupBlack.isEmpty() && m_setupWhite.isEmpty()) {
        m_board.replayEntries(m_record.entries.mid(0, m_position), m_handicap);
        emit changed();
        return;
    }
    // Set-up stones first, then the moves as they came (a move that cannot
    // be placed is passed over, as a replay does).
    m_board.clear();
    for (const BoardPoint &p : std::as_const(m_setupBlack))
        m_board.setStone(p, StoneColour::Black);
    for (const BoardPoint &p : std::as_const(m_setupWhite))
        m_board.setStone(p, StoneColour::White);
    for (const QString &entry : m_record.entries.mid(0, m_position)) {
        const auto m = ParseMoveEntry(entry, m_board.size());
        if (!m)
            continue;
        if (m->isPass())
            m_board.passOwn(m->colour);
        else
            m_board.play(*m);
    }
    emit changed();
}

void RecordReplay::first()
{
    go(0);
}
void RecordReplay::back()
{
    go(m_position - 1);
}
void RecordReplay::forward()
{
    go(m_position + 1);
}
void RecordReplay::last()
{
    go(moveCount());
}

} // namespace kobanza
