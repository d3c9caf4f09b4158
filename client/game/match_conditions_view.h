#pragma once

#include <QWidget>
#include <map>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kobanza {

class MatchConditions;

// The match-conditions window ("対局条件設定"): the option groups, the
// opponent's change with ＯＫ/ＮＯ, and the decided conditions. It draws the
// controller's state and forwards clicks; controls carry their names.
class MatchConditionsView : public QWidget {
    Q_OBJECT
public:
    explicit MatchConditionsView(std::unique_ptr<MatchConditions> controller, QWidget *parent = nullptr);
    ~MatchConditionsView() override;

    MatchConditions &controller() { return *m_controller; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void render();

    std::unique_ptr<MatchConditions> m_controller;
    QLabel *m_heading = nullptr;
    QLabel *m_status = nullptr;
    QFrame *m_choices = nullptr;
    QWidget *m_handicapGroup = nullptr;
    QWidget *m_stoneGroup = nullptr;
    QWidget *m_timeOverGroup = nullptr;
    std::map<int, QRadioButton *> m_handicaps; // by MatchConditions::Handicap
    std::map<int, QRadioButton *> m_stones;    // 2..9
    std::map<QString, QRadioButton *> m_times;
    std::map<QString, QRadioButton *> m_timeOvers;
    QPushButton *m_send = nullptr;
    QFrame *m_counter = nullptr;
    QLabel *m_counterLines[3] = {};
    QFrame *m_decided = nullptr;
    QLabel *m_decidedHeading = nullptr;
    QLabel *m_decidedHandicap = nullptr;
    QLabel *m_decidedKomi = nullptr;
};

} // namespace kobanza
