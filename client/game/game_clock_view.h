#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace kobanza {

class GameClock;

// The two clock faces of the game window: each player's time and, in the
// NHK system, his remaining consideration periods. The member's own face
// is a button (a click presses his clock in manual clock press mode). The
// red time-over box lies over the board given as `boardArea`.
class GameClockView : public QWidget {
    Q_OBJECT
public:
    GameClockView(GameClock &clock, QWidget *boardArea, QWidget *parent = nullptr);

    void render();

private:
    GameClock &m_clock;
    QLabel *m_opponentTime = nullptr;
    QLabel *m_opponentConsideration = nullptr;
    QPushButton *m_ownTime = nullptr;
    QLabel *m_ownConsideration = nullptr;
    QLabel *m_timeOverBox = nullptr;
};

} // namespace kobanza
