#include "library/record_replay.h"

#include <algorithm>

namespace kobanza {

RecordReplay::RecordReplay(OwnRecord record, int boardSize, QObject *parent)
    : QObject(parent), m_record(std::move(record)),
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
    m_position = std::clamp(position, 0, moveCount());
    m_board.replayEntries(m_record.entries.mid(0, m_position), m_handicap);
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
