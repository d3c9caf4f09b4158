#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kobanza {

class ProfilePanelView;
class Rankings;

// The rankings window: 90 rows in three columns of 30 (rank, score, name),
// the paging, search and year buttons, "戻る", the search panel, the
// profile panel and the head-to-head panel.
class RankingsView : public QWidget {
    Q_OBJECT
public:
    explicit RankingsView(Rankings &rankings, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTable();
    void nameClicked(int row);

    Rankings &m_rankings;
    QLabel *m_title = nullptr;
    QList<QLabel *> m_rank, m_score, m_name;
    QWidget *m_searchPanel = nullptr;
    QLineEdit *m_searchText = nullptr;
    ProfilePanelView *m_profile = nullptr;
    QWidget *m_headToHeadPanel = nullptr;
    QPlainTextEdit *m_headToHead = nullptr;
};

} // namespace kobanza
