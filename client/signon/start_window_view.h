/*
 * Declares the start window's widget class, which draws a StartWindow controller's View and
 * forwards each user action to it. panel, button and label are small factories that create a
 * widget under its parent and set the objectName it is found by.
 */
#pragma once

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QWidget;

namespace kobanza {

class StartWindow;

// The start window's widgets. Each control carries its name as its
// objectName (cmdkaisi, cmdsousin, cmdranking, ...); the panels are
// frmstart, frmidentry, frmosirase, frmkyuukoku, frmsetumei, frmroom and
// frmdownload.
class StartWindowView : public QMainWindow {
    Q_OBJECT
public:
    explicit StartWindowView(StartWindow &controller, QWidget *parent = nullptr);

    // Draws the controller's state.
    void refresh();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *panel(const QString &name);
    QPushButton *button(QWidget *parent, const QString &name, const QString &caption);
    QLabel *label(QWidget *parent, const QString &name, const QString &text);

    // Held by reference, so the controller must outlive the view.
    StartWindow &m_controller;
    // Set by the first close so endClicked is called only once.
    bool m_quitting = false;

    // These pointers are filled in by the constructor and read by refresh; the widgets are owned
    // through Qt's parent chain.
    QWidget *m_start = nullptr;
    QWidget *m_idPanel = nullptr;
    QWidget *m_notices = nullptr;
    QWidget *m_urgent = nullptr;
    QWidget *m_guide = nullptr;
    QWidget *m_rooms = nullptr;
    QWidget *m_download = nullptr;

    QLabel *m_version = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_idText = nullptr;
    QLineEdit *m_idBox = nullptr;
    QLineEdit *m_passwordBox = nullptr;
    QTextEdit *m_noticeBox = nullptr;
    QLabel *m_urgentHeading = nullptr;
    QLabel *m_urgentText = nullptr;
    QCheckBox *m_urgentCheck = nullptr;
    QLabel *m_guideText = nullptr;
    QPushButton *m_settings = nullptr;
    QPushButton *m_records = nullptr;
    QPushButton *m_chatRoom = nullptr;
    QPushButton *m_tournament = nullptr;
    QLabel *m_tournamentText = nullptr;
    QPushButton *m_club = nullptr;
    QLabel *m_clubText = nullptr;
    QLabel *m_downloadText = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace kobanza
