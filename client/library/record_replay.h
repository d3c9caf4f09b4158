#pragma once

#include "board/go_board.h"
#include "records/record_file.h"

#include <QObject>
#include <QString>

namespace kobanza {

// A read-only replay of one record: the board after any number of its
// moves, stepped from the first to the last.
class RecordReplay : public QObject {
    Q_OBJECT
public:
    // `setupBlack` and `setupWhite` stand on the board before the first
    // move (a record from another program may place them anywhere).
    RecordReplay(OwnRecord record, int boardSize, QList<BoardPoint> setupBlack = {},
                 QList<BoardPoint> setupWhite = {}, QObject *parent = nullptr);

    const GoBoard &board() const { return m_board; }
    const OwnRecord &record() const { return m_record; }
    int boardSize() const { return m_board.size(); }
    int position() const { return m_position; }
    int moveCount() const { return int(m_record.entries.size()); }
    // "12手目 / 143手" for the view's status line.
    QString positionText() const;

    void first();
    void back();
    void forward();
    void last();

signals:
    void changed();

private:
    void go(int position);

    OwnRecord m_record;
    QList<BoardPoint> m_setupBlack, m_setupWhite;
    Handicap m_handicap;
    GoBoard m_board;
    int m_position = 0;
};

} // namespace kobanza
