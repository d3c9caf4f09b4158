#pragma once

#include <QMainWindow>

class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QAction;

namespace kobanza {

class RecordLibrary;
struct ReviewSetup;
using RecordReplaySetup = ReviewSetup;

// The record library's widgets (`Form7`, "棋譜検討"): the source panel
// `pickifsel`, the list `lstkif` with its buttons and search boxes, and
// the menu "棋譜選択". Everything shown comes from the controller.
class RecordLibraryView : public QMainWindow {
    Q_OBJECT
public:
    explicit RecordLibraryView(RecordLibrary &controller, QWidget *parent = nullptr);

    QMenu *selectionMenu() const { return m_menu; }

protected:
    // Game record files dropped on the window open for replay.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void sync();
    void openReplay(const RecordReplaySetup &setup);

    RecordLibrary &m_controller;
    QWidget *m_sources = nullptr;
    QWidget *m_listPanel = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QPushButton *m_sort = nullptr;
    QWidget *m_search = nullptr; // the search boxes and "検索"
    QLineEdit *m_opponent = nullptr;
    QLineEdit *m_date = nullptr;
    QComboBox *m_mark = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_show = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_mail = nullptr;
    QAction *m_toRemovable = nullptr;
    QAction *m_toHardDisk = nullptr;
    QAction *m_opponentSearch = nullptr;
};

} // namespace kobanza
