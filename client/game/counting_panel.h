#pragma once

#include "board/board_appearance.h"
#include "board/go_board.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace kobanza {

class Counting;

// The counting panel of the game window (`pickeisan`): the guide line, the
// warning in red, the result table, the opponent's verdict and the buttons
// "手計算"/"結果表示" and "ＯＫ". It also keeps the counted position and its
// marks (dead-stone crosses, territory squares, the selected stone) for the
// board picture. It draws the count's state and forwards the clicks.
class CountingPanel : public QWidget {
    Q_OBJECT
public:
    explicit CountingPanel(QWidget *parent = nullptr);

    // Draws the count (none before two passes); `open` while the game is
    // in its counting phase: the panel closes with the end of the game.
    void render(Counting *counting, bool open);

    // The counted position and its marks once a count exists.
    bool showsCount() const { return m_counting != nullptr; }
    const GoBoard *board() const { return &m_board; }
    const BoardOverlay *overlay() const { return &m_overlay; }

private:
    Counting *m_counting = nullptr;
    QLabel *m_guide = nullptr;
    QFrame *m_panel = nullptr;
    QLabel *m_red = nullptr;
    QLabel *m_lines = nullptr;
    QLabel *m_opponent = nullptr;
    QPushButton *m_manual = nullptr;
    QPushButton *m_ok = nullptr;
    GoBoard m_board;
    BoardOverlay m_overlay;
};

} // namespace kobanza
