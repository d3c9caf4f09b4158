#pragma once

#include <QWidget>
#include <memory>

class QBoxLayout;
class QFrame;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;

namespace kobanza {

class Lobby;
class ProfilePanelView;
class TableListModel;
class TalkBox;

// The lobby's window: the table list, the entrants list, the own score
// panel, the counters and the talk panel. It draws the controller's state
// and forwards clicks and keys; controls carry the window's control names.
class LobbyView : public QWidget {
    Q_OBJECT
public:
    explicit LobbyView(std::unique_ptr<Lobby> lobby, QWidget *parent = nullptr);
    ~LobbyView() override;

    Lobby &lobby() { return *m_lobby; }
    TableListModel &tableModel() { return *m_model; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showEntrants();
    void showScore();
    void showCounters();
    void showTalk();
    void entrantClicked(int row);
    void addRankingButtons(QBoxLayout *side);
    QWidget *matchPanels();
    QFrame *wishPanel(QWidget *box);
    QFrame *conditionsPanel(QWidget *box);
    QFrame *reasonPanel(QWidget *box);
    QFrame *resultPanel(QWidget *box);
    void showMatch();

    std::unique_ptr<Lobby> m_lobby;
    TableListModel *m_model = nullptr;
    QTableView *m_tables = nullptr;
    QListWidget *m_entrants = nullptr;
    QFrame *m_score = nullptr;
    QLayout *generalRoomExtras();
    void addPairTable(QGridLayout *pairs, int table);

    QLabel *m_points = nullptr;
    QLabel *m_rank = nullptr;
    QLabel *m_grade = nullptr;
    QLabel *m_record = nullptr;
    QLabel *m_rate = nullptr;
    QLabel *m_seated = nullptr;
    QLabel *m_outside = nullptr;
    QPushButton *m_roomTalk = nullptr;
    QPushButton *m_leave = nullptr;
    QFrame *m_talk = nullptr;
    TalkBox *m_conversation = nullptr;
    QLineEdit *m_input = nullptr;
    QListWidget *m_phrases = nullptr;
    ProfilePanelView *m_profile = nullptr;

    // Waiting and applying.
    QPushButton *m_conditional = nullptr; // "条件対局"
    QPushButton *m_release = nullptr;     // "解 除"
    QWidget *m_extras = nullptr;          // the general room's board sizes and pair-go tables
    QFrame *m_wishPanel = nullptr;
    QList<QRadioButton *> m_wishes;
    QRadioButton *m_resumeOption = nullptr;
    QListWidget *m_adjourned = nullptr;
    QFrame *m_conditions = nullptr;       // picjouken
    QList<QLabel *> m_conditionLines;     // lblaite, handicap, time, time-over
    QFrame *m_reasonPanel = nullptr;
    QListWidget *m_reasons = nullptr;
    QLineEdit *m_reason = nullptr;
    QFrame *m_result = nullptr;           // picconteai
    QList<QLabel *> m_resultLines;
};

} // namespace kobanza
