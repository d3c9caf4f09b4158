/*
 * Declares the editor window. It holds a reference to its `StoneEditor` and raw pointers to the
 * child widgets `sync` updates. The widgets are parented to the window, so Qt deletes them with
 * it.
 */
#pragma once

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QAction;

namespace kobanza {

class BoardWidget;
class StoneEditor;

// The editor window's widgets (`Form8`). Everything it shows comes from
// the controller; clicks go straight back to it.
class StoneEditorView : public QMainWindow {
    Q_OBJECT
public:
    explicit StoneEditorView(StoneEditor &controller, QWidget *parent = nullptr);

    // Exposes the board widget to callers outside the window.
    BoardWidget *boardWidget() const { return m_board; }

private:
    void sync();

    // The controller is never owned here and must outlive the window.
    StoneEditor &m_controller;
    BoardWidget *m_board = nullptr;
    QLabel *m_status = nullptr;
    QListWidget *m_handicaps = nullptr;
    QPushButton *m_handicapButton = nullptr;
    QWidget *m_savePanel = nullptr;
    QWidget *m_explanation = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_black = nullptr;
    QLineEdit *m_white = nullptr;
    QLineEdit *m_result = nullptr;
    QComboBox *m_komi = nullptr;
    // Kept in menu order, each carrying its line count as data.
    QList<QAction *> m_sizeActions;
    QAction *m_numbersOn = nullptr;
    QAction *m_numbersOff = nullptr;
    QAction *m_marksOn = nullptr;
    QAction *m_marksOff = nullptr;
};

} // namespace kobanza
