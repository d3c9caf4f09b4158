/*
 * Declares the review's dialog window. It holds the review by reference and keeps the widgets that
 * sync must reread. It overrides key handling so keys reach the review first, and close handling
 * so that closing runs the review's leave.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kobanza {

class BoardWidget;
class RecordReview;
struct BoardAppearance;

// The review's window: the board, the record's header, the replay
// buttons, the variation buttons and the annotation panel ("棋譜添削").
class RecordReviewView : public QDialog {
    Q_OBJECT
public:
    RecordReviewView(RecordReview &review, const BoardAppearance &appearance, QWidget *parent = nullptr);

    BoardWidget *boardWidget() const { return m_board; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *button(const QString &name, const QString &text);
    void sync();

    RecordReview &m_review;
    BoardWidget *m_board = nullptr;
    QLabel *m_moveNumber = nullptr, *m_blackCaptured = nullptr, *m_whiteCaptured = nullptr;
    QPlainTextEdit *m_info = nullptr, *m_comment = nullptr;
    QWidget *m_panel = nullptr;
    QPushButton *m_fwdTen = nullptr, *m_backTen = nullptr, *m_fwdComment = nullptr, *m_backComment = nullptr;
    QPushButton *m_annotate = nullptr;
    QPushButton *m_variations[3] = {};
    // Set by the first close, so leave runs only once.
    bool m_left = false;
};

} // namespace kobanza
