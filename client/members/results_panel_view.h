#pragma once

#include <QFrame>

class QLabel;
class QPlainTextEdit;

namespace kobanza {

struct ResultsPanel;

// The results panel ("picseiseki") of the windows that show a member's
// results: name, points, run of wins, the totals and "閉じる"
// (objectName "cmdseisekitojiru").
class ResultsPanelView : public QFrame {
    Q_OBJECT
public:
    explicit ResultsPanelView(QWidget *parent = nullptr);
    void show(const ResultsPanel &panel);

signals:
    void closeClicked();

private:
    QLabel *m_caption = nullptr;
    QLabel *m_points = nullptr;
    QLabel *m_run = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

} // namespace kobanza
