#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace kobanza {

class BoardWidget;
class ProfilePanelView;
class ResultsPanelView;
class TalkBox;
class Watching;

// The watching window ("観戦"): the board, the two players with their
// prisoners and clocks, the conditions, the lists of watchers, members and
// those waiting, the information box, the controls and the talk panel. It
// draws the controller's state and forwards clicks; controls carry their
// names.
class WatchingView : public QWidget {
    Q_OBJECT
public:
    explicit WatchingView(std::unique_ptr<Watching> controller, QWidget *parent = nullptr);
    ~WatchingView() override;

    Watching &controller() { return *m_controller; }
    BoardWidget *boardWidget() const { return m_board; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void playerMenu(bool black);
    bool stepKey(QKeyEvent *event);

    std::unique_ptr<Watching> m_controller;
    BoardWidget *m_board = nullptr;
    QPushButton *m_blackName = nullptr;
    QPushButton *m_whiteName = nullptr;
    QLabel *m_blackCaptures = nullptr;
    QLabel *m_whiteCaptures = nullptr;
    QLabel *m_blackClock = nullptr;
    QLabel *m_whiteClock = nullptr;
    QLabel *m_blackConsideration = nullptr;
    QLabel *m_whiteConsideration = nullptr;
    QLabel *m_handicap = nullptr;
    QLabel *m_komi = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_moveNumber = nullptr;
    QLabel *m_result = nullptr;
    QLabel *m_watcherCount = nullptr;
    QListWidget *m_watchers = nullptr;
    QLabel *m_memberCount = nullptr;
    QListWidget *m_members = nullptr;
    QLabel *m_waitingCount = nullptr;
    QListWidget *m_waiting = nullptr;
    QTextEdit *m_info = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
    QPushButton *m_numbers = nullptr;
    QPushButton *m_verdict = nullptr;
    QLabel *m_verdictText = nullptr;
    QRadioButton *m_blackSide = nullptr;
    QRadioButton *m_whiteSide = nullptr;
    QFrame *m_talkPanel = nullptr;
    QComboBox *m_partner = nullptr;
    TalkBox *m_talk = nullptr;
    QLineEdit *m_talkInput = nullptr;
    QComboBox *m_phrases = nullptr;
    ProfilePanelView *m_profile = nullptr;
    ResultsPanelView *m_results = nullptr;
};

} // namespace kobanza
