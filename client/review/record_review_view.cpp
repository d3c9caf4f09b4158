/*
 * Builds the review window around a RecordReview that it holds by reference. Every button, key and
 * board click is passed straight to the review. The review's changed signal drives sync, which
 * rereads the review's state into the labels, the button visibility and the board. The board
 * widget draws through pointers to the review's own board and overlay, so the review must outlive
 * the window. Closing goes through closeEvent, which calls leave once; the informed signal writes
 * messages into the information box, and beep sounds the application bell.
 */
#include "review/record_review_view.h"

#include "board/board_appearance.h"
#include "board/board_widget.h"
#include "review/record_review.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kobanza {

namespace {
// Tooltip for the two counting buttons, which are created disabled.
const QString kNotReady = QStringLiteral("準備中です。");
}

// Every side button is made here. Each gets an object name so it can be found by that name, and
// auto-default is turned off so pressing Enter does not click a button just because it has focus.
QPushButton *RecordReviewView::button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

RecordReviewView::RecordReviewView(RecordReview &review, const BoardAppearance &appearance, QWidget *parent)
    : QDialog(parent), m_review(review)
{
    setObjectName(QStringLiteral("frmkifu"));
    setWindowTitle(RecordReview::kTitle);
    auto *outer = new QHBoxLayout(this);
    m_board = new BoardWidget(this);
    m_board->setObjectName(QStringLiteral("picgoban"));
    m_board->setAppearance(appearance);
    // The widget reads the review's board and overlay through these pointers. The review changes
    // them in place, so sync only has to ask for a refresh.
    m_board->setBoard(&review.board());
    m_board->setOverlay(&review.overlay());
    m_board->setMinimumSize(460, 460);
    // Lets the board take keyboard focus by click or Tab.
    m_board->setFocusPolicy(Qt::StrongFocus);
    outer->addWidget(m_board, 1);
    // The click's second argument is dropped, and the point goes to the review as it is.
    connect(m_board, &BoardWidget::pointClicked, this, [this](BoardPoint p, bool) { m_review.clickPoint(p); });

    auto *side = new QVBoxLayout;
    outer->addLayout(side);
    // Adds a named label to the side column and returns it, so the move number and capture labels
    // can be kept for sync.
    const auto label = [&](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        side->addWidget(l);
        return l;
    };
    // The header labels are set only here; sync never touches them again.
    label(QStringLiteral("lblhizuke"), review.dateText());
    label(QStringLiteral("lblkuro"), review.blackText());
    label(QStringLiteral("lblsiro"), review.whiteText());
    label(QStringLiteral("lblteai"), review.handicapText());
    label(QStringLiteral("lblkomi"), review.komiText());
    // Left empty here; sync fills them, starting with the call at the end of the constructor.
    m_blackCaptured = label(QStringLiteral("lblkuroagehama"), QString());
    m_whiteCaptured = label(QStringLiteral("lblsiroagehama"), QString());
    m_moveNumber = label(QStringLiteral("lbltesuu"), QString());

    // Read-only. It shows the review's info when not annotating, and any message sent through
    // informed at any time.
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("txtjouhou"));
    m_info->setReadOnly(true);
    m_info->setAccessibleName(QStringLiteral("情報"));
    m_info->setMaximumHeight(110);
    side->addWidget(m_info);

    auto *steps = new QGridLayout;
    side->addLayout(steps);
    auto *back = button(QStringLiteral("cmdback"), QStringLiteral("＜"));
    auto *play = button(QStringLiteral("cmdplay"), QStringLiteral("＞"));
    // Held down, they step again on every tick.
    connect(play, &QPushButton::pressed, this, [this] { m_review.hold(true); });
    connect(back, &QPushButton::pressed, this, [this] { m_review.hold(false); });
    connect(play, &QPushButton::released, this, [this] { m_review.release(); });
    connect(back, &QPushButton::released, this, [this] { m_review.release(); });
    m_backTen = button(QStringLiteral("cmdback10"), QStringLiteral("＜10"));
    m_fwdTen = button(QStringLiteral("cmdfwd10"), QStringLiteral("10＞"));
    m_backComment = button(QStringLiteral("cmdbackcmt"), QStringLiteral("＜注釈"));
    m_fwdComment = button(QStringLiteral("cmdfwdcmt"), QStringLiteral("注釈＞"));
    auto *start = button(QStringLiteral("cmdshoki"), QStringLiteral("◆"));
    connect(m_backTen, &QPushButton::clicked, &review, &RecordReview::backTen);
    connect(m_fwdTen, &QPushButton::clicked, &review, &RecordReview::forwardTen);
    connect(m_backComment, &QPushButton::clicked, &review, &RecordReview::previousAnnotated);
    connect(m_fwdComment, &QPushButton::clicked, &review, &RecordReview::nextAnnotated);
    connect(start, &QPushButton::clicked, &review, &RecordReview::toStart);
    steps->addWidget(back, 0, 0);
    steps->addWidget(play, 0, 1);
    steps->addWidget(m_backTen, 1, 0);
    steps->addWidget(m_fwdTen, 1, 1);
    // The annotation-step pair shares the cells of the ten-move pair. sync shows only one pair,
    // depending on whether the record has annotations.
    steps->addWidget(m_backComment, 1, 0);
    steps->addWidget(m_fwdComment, 1, 1);
    steps->addWidget(start, 0, 2);

    auto *numbers = new QHBoxLayout;
    side->addLayout(numbers);
    numbers->addWidget(new QLabel(QStringLiteral("手順番号表示"), this));
    auto *on = new QRadioButton(QStringLiteral("する"), this);
    on->setObjectName(QStringLiteral("opttejunon"));
    auto *off = new QRadioButton(QStringLiteral("しない"), this);
    off->setObjectName(QStringLiteral("opttejunoff"));
    // Numbers start off, and only する is connected. The two radio buttons share this dialog as
    // their parent, so checking しない unchecks する, and its toggled(false) turns numbers off.
    off->setChecked(true);
    numbers->addWidget(on);
    numbers->addWidget(off);
    connect(on, &QRadioButton::toggled, this, [this](bool checked) { m_review.setShowNumbers(checked); });

    auto *variations = new QHBoxLayout;
    side->addLayout(variations);
    const QString letters[] = {QStringLiteral("Ａ"), QStringLiteral("Ｂ"), QStringLiteral("Ｃ")};
    for (int v = 0; v < 3; ++v) {
        // The names become cmdhenkaa, cmdhenkab and cmdhenkac. Button v shows variation v + 1,
        // because 0 means going back to the record.
        m_variations[v] = button(QStringLiteral("cmdhenka%1").arg(QChar(u'a' + v)), QStringLiteral("変化図") + letters[v]);
        connect(m_variations[v], &QPushButton::clicked, this, [this, v] { m_review.showVariation(v + 1); });
        variations->addWidget(m_variations[v]);
    }
    auto *variationRow = new QHBoxLayout;
    side->addLayout(variationRow);
    auto *varBack = button(QStringLiteral("cmdhenkaback"), QStringLiteral("＜変化"));
    auto *varFwd = button(QStringLiteral("cmdhenkafwd"), QStringLiteral("変化＞"));
    auto *toRecord = button(QStringLiteral("cmdkifuni"), QStringLiteral("棋譜に戻る"));
    connect(varBack, &QPushButton::clicked, &review, &RecordReview::variationBack);
    connect(varFwd, &QPushButton::clicked, &review, &RecordReview::variationForward);
    connect(toRecord, &QPushButton::clicked, this, [this] { m_review.showVariation(0); });
    variationRow->addWidget(varBack);
    variationRow->addWidget(varFwd);
    variationRow->addWidget(toRecord);

    auto *tools = new QHBoxLayout;
    side->addLayout(tools);
    auto *count = button(QStringLiteral("cmdkeisan"), QStringLiteral("計算"));
    auto *handCount = button(QStringLiteral("cmdtekeisan"), QStringLiteral("手計算"));
    auto *verdict = button(QStringLiteral("cmdkeisei"), QStringLiteral("形勢判断"));
    connect(verdict, &QPushButton::clicked, &review, &RecordReview::toggleVerdict);
    tools->addWidget(verdict);
    // 計算 and 手計算 are shown but disabled, with kNotReady as their tooltip.
    for (QPushButton *b : {count, handCount}) {
        b->setEnabled(false);
        b->setToolTip(kNotReady);
        tools->addWidget(b);
    }
    auto *flip = button(QStringLiteral("cmdhanten"), QStringLiteral("反転"));
    connect(flip, &QPushButton::clicked, &review, &RecordReview::toggleFlip);
    tools->addWidget(flip);

    m_annotate = button(QStringLiteral("cmdtensaku"), QStringLiteral("棋譜添削"));
    connect(m_annotate, &QPushButton::clicked, &review, &RecordReview::startAnnotating);
    side->addWidget(m_annotate);
    // Only the tooltip is set here; whether the button is enabled is left to sync.
    if (!review.canAnnotate())
        m_annotate->setToolTip(QStringLiteral("この棋譜には注釈を付けられません。"));

    // The annotation panel.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("fratensaku"));
    auto *panel = new QGridLayout(m_panel);
    const struct {
        const char *name;
        QString text;
        AnnotationEditor::Tool tool;
    } toolButtons[] = {{"cmdkigou", QStringLiteral("記号付加"), AnnotationEditor::Tool::Mark},
        {"cmdcomment", QStringLiteral("コメント付加"), AnnotationEditor::Tool::Comment},
        {"cmdhenkazua", QStringLiteral("変化図Ａ付加"), AnnotationEditor::Tool::VariationA},
        {"cmdhenkazub", QStringLiteral("変化図Ｂ付加"), AnnotationEditor::Tool::VariationB},
        {"cmdhenkazuc", QStringLiteral("変化図Ｃ付加"), AnnotationEditor::Tool::VariationC}};
    int column = 0;
    for (const auto &t : toolButtons) {
        auto *b = new QPushButton(t.text, m_panel);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, tool = t.tool] { m_review.chooseTool(tool); });
        // Three tool buttons go to a row. Index 0 to 2 fill row 0, and index 3 and 4 go to row 1
        // in columns 0 and 1. The mark field, the comment and the delete and confirm buttons take
        // rows 2 to 4.
        panel->addWidget(b, column / 3, column % 3);
        ++column;
    }
    auto *markLabel = new QLabel(QStringLiteral("記号"), m_panel);
    auto *mark = new QLineEdit(QStringLiteral("A"), m_panel);
    mark->setObjectName(QStringLiteral("txtkigou"));
    mark->setAccessibleName(markLabel->text());
    // The field holds one character. When it is emptied nothing is sent, so the review keeps the
    // last mark character.
    mark->setMaxLength(1);
    connect(mark, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!t.isEmpty())
            m_review.setMarkText(t[0]);
    });
    panel->addWidget(markLabel, 2, 0);
    panel->addWidget(mark, 2, 1);
    auto *commentLabel = new QLabel(QStringLiteral("コメント"), m_panel);
    m_comment = new QPlainTextEdit(m_panel);
    m_comment->setObjectName(QStringLiteral("txtcomment"));
    m_comment->setAccessibleName(commentLabel->text());
    m_comment->setMaximumHeight(60);
    // Each edit goes to the review's draft. sync writes the draft back only when it differs, and
    // with this widget's signals blocked, so the two never loop.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { m_review.setComment(m_comment->toPlainText()); });
    panel->addWidget(commentLabel, 3, 0);
    panel->addWidget(m_comment, 3, 1, 1, 2);
    auto *remove = new QPushButton(QStringLiteral("削除"), m_panel);
    remove->setObjectName(QStringLiteral("cmdsakujo"));
    auto *confirm = new QPushButton(QStringLiteral("確　定"), m_panel);
    confirm->setObjectName(QStringLiteral("cmdkakutei"));
    for (QPushButton *b : {remove, confirm})
        b->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, &review, &RecordReview::deletePart);
    connect(confirm, &QPushButton::clicked, &review, &RecordReview::confirm);
    panel->addWidget(remove, 4, 0);
    panel->addWidget(confirm, 4, 1);
    side->addWidget(m_panel);

    auto *end = button(QStringLiteral("cmdend"), QStringLiteral("終了"));
    // 終了 closes the dialog, which runs closeEvent and, through it, leave.
    connect(end, &QPushButton::clicked, this, &QDialog::close);
    side->addWidget(end);
    side->addStretch(1);

    // Connected at the end, after every widget that sync touches exists. The direct call then
    // shows the first state.
    connect(&review, &RecordReview::changed, this, &RecordReviewView::sync);
    connect(&review, &RecordReview::beep, this, [] { QApplication::beep(); });
    connect(&review, &RecordReview::informed, m_info, &QPlainTextEdit::setPlainText);
    sync();
}

// Rereads everything that depends on the position, the editor and the annotations.
void RecordReviewView::sync()
{
    const bool annotated = m_review.showsAnnotationSteps();
    m_fwdTen->setVisible(!annotated);
    m_backTen->setVisible(!annotated);
    m_fwdComment->setVisible(annotated);
    m_backComment->setVisible(annotated);
    m_moveNumber->setText(m_review.moveNumberText());
    m_moveNumber->setAccessibleName(m_review.spokenPosition());
    m_board->setAccessibleName(QStringLiteral("碁盤 ") + m_review.spokenPosition());
    m_blackCaptured->setText(QStringLiteral("黒 ") + m_review.capturedText(StoneColour::Black));
    m_whiteCaptured->setText(QStringLiteral("白 ") + m_review.capturedText(StoneColour::White));
    // The panel is visible only while the editor is open. 棋譜添削 is disabled during editing, and
    // also for a record that canAnnotate refuses.
    const bool editing = m_review.editor().isOpen();
    m_panel->setVisible(editing);
    m_annotate->setEnabled(m_review.canAnnotate() && !editing);
    // Comparing first avoids resetting the text, and with it the cursor, after each edit typed
    // into the box. The blocker keeps setPlainText from echoing back into setComment.
    if (editing && m_comment->toPlainText() != m_review.editor().draft().comment) {
        const QSignalBlocker block(m_comment);
        m_comment->setPlainText(m_review.editor().draft().comment);
    }
    // While editing, the box is left as it is; otherwise it follows the review's info.
    if (!editing && m_info->toPlainText() != m_review.info())
        m_info->setPlainText(m_review.info());
    // A variation button works only outside editing, and only when the shown position's annotation
    // has that variation. Position 0 reads the start annotation, and position n reads move n-1's.
    // For example, at position 12 button Ｂ is enabled only if moves[11] has a non-empty
    // variations[1].
    for (int v = 0; v < 3; ++v)
        m_variations[v]->setEnabled(!editing && m_review.position() <= m_review.moveCount()
                                    && !(m_review.position() == 0 ? m_review.record().start
                                                                  : m_review.record().moves[m_review.position() - 1].annotation)
                                            .variations[v].isEmpty());
    m_board->setShowNumbers(m_review.showsNumbers());
    m_board->refresh();
}

// Keys the review uses stop here; all others go on to the dialog's own handling.
void RecordReviewView::keyPressEvent(QKeyEvent *event)
{
    if (m_review.key(event->key()))
        return;
    // Escape is swallowed, so QDialog's own Escape handling, which rejects the dialog, never runs.
    if (event->key() == Qt::Key_Escape)
        return; // the window is left by "終了"
    QDialog::keyPressEvent(event);
}

void RecordReviewView::closeEvent(QCloseEvent *event)
{
    // A record that could not be written keeps the window open once, with
    // the message, so that the annotations are not lost unseen.
    if (!m_left) {
        // Set before leave, so a second close after a failed write goes straight through without
        // writing.
        m_left = true;
        if (!m_review.leave()) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

} // namespace kobanza
