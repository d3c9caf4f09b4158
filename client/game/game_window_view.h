/*
 * Declares the Qt widget for the game window, which holds its GameWindow controller through a
 * unique_ptr and keeps plain pointers to every control it lays out. The controller and the board
 * widget are handed out to callers, a private render() draws the window, and closeEvent is
 * overridden so the widget decides on closing itself. All control pointers start null.
 */
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QFrame;

namespace kobanza {

class BoardWidget;
class CountingPanel;
class GameWindow;
class PhraseWindowView;
class TalkBox;

// The game window ("対局画面"): the board, the two players' panels, the
// conditions, the notice panel, the buttons, the conversation box and the
// watchers list. It draws the controller's state and forwards clicks;
// controls carry their names.
class GameWindowView : public QWidget {
    Q_OBJECT
public:
    // Takes sole ownership of the controller, so the view must not outlive being handed a null
    // pointer: controller() dereferences it unchecked.
    explicit GameWindowView(std::unique_ptr<GameWindow> controller, QWidget *parent = nullptr);
    // Defined out of line so the unique_ptr can destroy GameWindow where that type is complete,
    // since this header only forward-declares it.
    ~GameWindowView() override;

    GameWindow &controller() { return *m_controller; }
    BoardWidget *boardWidget() const { return m_board; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void render();

    // Declared first among the members, so it is destroyed after all of them.
    std::unique_ptr<GameWindow> m_controller;
    BoardWidget *m_board = nullptr;
    QLabel *m_ownName = nullptr;
    QLabel *m_ownColour = nullptr;
    QLabel *m_ownCaptures = nullptr;
    QLabel *m_opponentName = nullptr;
    QLabel *m_opponentColour = nullptr;
    QLabel *m_opponentCaptures = nullptr;
    QLabel *m_conditions = nullptr;
    QLabel *m_moveNumber = nullptr;
    QLabel *m_turn = nullptr;
    QLabel *m_reviewLabel = nullptr;
    QLabel *m_result = nullptr;
    QFrame *m_noticePanel = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
    QFrame *m_undoPanel = nullptr;
    CountingPanel *m_countPanel = nullptr;
    QLineEdit *m_undoCount = nullptr;
    QPushButton *m_pass = nullptr;
    QPushButton *m_resign = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_adjourn = nullptr;
    QPushButton *m_review = nullptr;
    QPushButton *m_talkButton = nullptr;
    PhraseWindowView *m_phraseView = nullptr;
    QPushButton *m_chatYes = nullptr;
    QPushButton *m_chatNo = nullptr;
    QPushButton *m_postReview = nullptr;
    QPushButton *m_another = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_end = nullptr;
    QPushButton *m_record = nullptr; // "棋譜": save, SGF
    TalkBox *m_talk = nullptr;
    QLineEdit *m_talkInput = nullptr;
    QLabel *m_watcherCount = nullptr;
    QListWidget *m_watchers = nullptr;
};

} // namespace kobanza
