#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kobanza {

class ChatRoom;
class ProfilePanelView;
class TalkBox;

// The chat room's window: the entrants list, the conversation, the input
// box and the buttons, the help and profile panels. It draws the
// controller's state and forwards clicks and keys.
class ChatRoomView : public QWidget {
    Q_OBJECT
public:
    explicit ChatRoomView(ChatRoom &room, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showEntrants();
    void showInput();
    void showTalkState();
    void entrantClicked(int row);

    ChatRoom &m_room;
    QListWidget *m_entrants = nullptr;
    TalkBox *m_conversation = nullptr;
    QLineEdit *m_input = nullptr;
    QPushButton *m_talkEnd = nullptr;
    QPlainTextEdit *m_help = nullptr;
    ProfilePanelView *m_profile = nullptr;
};

} // namespace kobanza
