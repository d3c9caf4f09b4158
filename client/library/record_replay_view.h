#pragma once

#include <QDialog>

class QLabel;

namespace kobanza {

class BoardWidget;
class RecordReplay;
struct BoardAppearance;

// The replay's window: the board, the players and four step buttons.
class RecordReplayView : public QDialog {
    Q_OBJECT
public:
    RecordReplayView(RecordReplay &replay, const BoardAppearance &appearance, QWidget *parent = nullptr);

    BoardWidget *boardWidget() const { return m_board; }

private:
    void sync();

    RecordReplay &m_replay;
    BoardWidget *m_board = nullptr;
    QLabel *m_position = nullptr;
};

} // namespace kobanza
