/*
 * Declares the settings window view: a QWidget that owns no settings of its own. It mirrors a
 * SettingsWindow controller, which must outlive it since only a reference is kept. update() pulls
 * the controller's View into the widgets; widget signals push user actions back; eventFilter and
 * closeEvent handle the right click and leaving.
 */
#pragma once

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace kobanza {

class SettingsWindow;

// The settings window's widgets: they show the controller's state and
// hand every change to it.
class SettingsWindowView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindowView(SettingsWindow &settings, QWidget *parent = nullptr);

protected:
    // Leaving is allowed only after SettingsWindow::back() returns true.
    void closeEvent(QCloseEvent *event) override;
    // Installed on the adjourned-records button only.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs whenever the controller emits changed, and after user actions whose checkboxes must be
    // restored.
    void update();
    // The parts of update(), each showing one group of the window.
    void showIdentity();
    void showAddress();
    void showAppearance();
    void showColourEditor();
    void showPatternChooser();
    void showAdjournedList();
    void drawBoardPreview();

    // Not owned; the controller must outlive this view.
    SettingsWindow &m_settings;
    // True while update() writes widgets, so signals caused by those writes are not sent to the
    // controller.
    bool m_updating = false;
    // Set once leaving has been agreed, so back() is asked only once.
    bool m_leaving = false;

    QLineEdit *m_id = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_grade = nullptr;
    QComboBox *m_gradeEntry = nullptr;
    QLineEdit *m_drive = nullptr;
    QCheckBox *m_chatRefusal = nullptr;
    QCheckBox *m_guide = nullptr;
    QCheckBox *m_urgent = nullptr;
    QCheckBox *m_gameServer = nullptr;
    QCheckBox *m_managementServer = nullptr;
    QCheckBox *m_roomKey = nullptr;
    QFrame *m_addressBox = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLineEdit *m_address = nullptr;
    QLabel *m_portLabel = nullptr;
    QLineEdit *m_port = nullptr;
    QPushButton *m_addressDelete = nullptr;

    QCheckBox *m_boardPattern = nullptr;
    QCheckBox *m_boardColour = nullptr;
    QCheckBox *m_backgroundPattern = nullptr;
    QCheckBox *m_backgroundColour = nullptr;
    QLabel *m_boardPreview = nullptr;
    QLabel *m_backgroundPreview = nullptr;

    QFrame *m_colourEditor = nullptr;
    QLabel *m_colourCaption = nullptr;
    // Indexed 0, 1, 2 for red, green and blue, matching Rgb's r, g and b.
    QScrollBar *m_bars[3] = {};
    QLineEdit *m_numbers[3] = {};
    QLabel *m_colourPatch = nullptr;

    QFrame *m_patternChooser = nullptr;
    QLabel *m_patternCaption = nullptr;
    // Index i shows pattern number i + 1.
    QPushButton *m_patterns[2] = {};

    // Indexed by the Stones enum value.
    QRadioButton *m_stones[3] = {};
    QCheckBox *m_sizeNormal = nullptr;
    QCheckBox *m_sizeLarge = nullptr;
    QCheckBox *m_kbf = nullptr;
    QCheckBox *m_sgf = nullptr;
    QRadioButton *m_clockAuto = nullptr;
    QRadioButton *m_clockManual = nullptr;
    QRadioButton *m_opposite = nullptr;
    QRadioButton *m_same = nullptr;

    QPushButton *m_adjourned = nullptr;
    QFrame *m_adjournedBox = nullptr;
    QListWidget *m_adjournedList = nullptr;
    QFrame *m_phrasePanel = nullptr;
};

} // namespace kobanza
