/*
 * Builds the `Form8` editor window: a menu bar for board size, move numbers and marks, the board
 * widget, and a side column with the status label, handicap list, buttons, save panel and
 * explanation box. Each widget signal forwards straight to a `StoneEditor` method, and the view
 * keeps no editor state apart from whether the handicap list is open. The controller's `changed`
 * signal drives `sync`, which re-reads everything from the controller: board, status text,
 * handicap items, menu checks and panel visibility. Controller methods therefore only need to emit
 * `changed` for the window to follow.
 */
#include "records/stone_editor_view.h"

#include "board/board_widget.h"
#include "records/stone_editor.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

namespace {
// One tooltip shared by both disabled print buttons, the board print and the explanation print.
const QString kNoPrinter = QStringLiteral("印刷はこの版ではまだ使えません。");

// Creates a parented button whose object name comes from a Latin-1 literal, so `findChild` can
// look it up by that name.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The accessible name carries the field's label, because the `QFormLayout` row label is a separate
// widget from the line edit.
QLineEdit *box(QWidget *parent, const char *name, const QString &label)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(label);
    return e;
}
} // namespace

StoneEditorView::StoneEditorView(StoneEditor &c, QWidget *parent)
    : QMainWindow(parent)
    , m_controller(c)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(StoneEditor::kTitle);
    // The size depends on the controller's screen class, for example 900 x 760 above class 3.
    resize(c.windowSize());

    // Menus: board size, move numbers, marks on the print.
    auto *sizes = menuBar()->addMenu(QStringLiteral("路盤数"));
    sizes->setObjectName(QStringLiteral("mnurobansuu"));
    // `QActionGroup` is exclusive by default, so the four size items behave like radio items;
    // `sync` still re-checks them from `boardSize` so the menu shows the controller's size rather
    // than just the last click.
    auto *sizeGroup = new QActionGroup(this);
    const struct {
        int lines;
        const char *name;
        QString text;
    } sizeItems[] = {{9, "mnu9ro", QStringLiteral("９路盤")}, {13, "mnu13ro", QStringLiteral("13路盤")},
                     {19, "mnu19ro", QStringLiteral("19路盤")}, {21, "mnu21ro", QStringLiteral("21路盤")}};
    for (const auto &item : sizeItems) {
        QAction *a = sizes->addAction(item.text);
        a->setObjectName(QString::fromLatin1(item.name));
        a->setCheckable(true);
        // `sync` compares this stored line count with `boardSize()` to decide which item is
        // checked.
        a->setData(item.lines);
        sizeGroup->addAction(a);
        m_sizeActions.append(a);
        // The count is copied into a local so the lambda captures a plain int, not the loop's
        // reference into `sizeItems`, which dies when the constructor returns. `c` is captured by
        // reference, so the controller must outlive the window.
        const int lines = item.lines;
        connect(a, &QAction::triggered, this, [&c, lines] { c.sizeChosen(lines); });
    }
    // Builds a two-item exclusive menu ("する" / "しない"). The created actions are written into the
    // out-references so `sync` can check them later. `chosen` is copied into each lambda, so it
    // outlives this call.
    auto addToggle = [this](const QString &title, const char *menuName, const char *onName, const char *offName,
                            QAction *&on, QAction *&off, std::function<void(bool)> chosen) {
        auto *menu = menuBar()->addMenu(title);
        menu->setObjectName(QString::fromLatin1(menuName));
        auto *group = new QActionGroup(this);
        on = menu->addAction(QStringLiteral("する"));
        off = menu->addAction(QStringLiteral("しない"));
        on->setObjectName(QString::fromLatin1(onName));
        off->setObjectName(QString::fromLatin1(offName));
        for (QAction *a : {on, off}) {
            a->setCheckable(true);
            group->addAction(a);
        }
        connect(on, &QAction::triggered, this, [chosen] { chosen(true); });
        connect(off, &QAction::triggered, this, [chosen] { chosen(false); });
    };
    // The numbers toggle fills `m_numbersOn`/`m_numbersOff`, and the marks toggle fills
    // `m_marksOn`/`m_marksOff`.
    addToggle(QStringLiteral("手順番号表示"), "mnutejun", "mnutejunsuru", "mnutejunsinai", m_numbersOn, m_numbersOff,
              [&c](bool on) { c.showNumbersChosen(on); });
    addToggle(QStringLiteral("記号打刻"), "mnukigou", "mnukigousuru", "mnukigousinai", m_marksOn, m_marksOff,
              [&c](bool on) { c.stampMarksChosen(on); });

    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    setCentralWidget(central);

    // The widget is given the address of the controller's `GoBoard` and reads it whenever `sync`
    // calls `refresh`. That pointer is another reason the controller must outlive the view.
    m_board = new BoardWidget(central);
    m_board->setAppearance(c.appearance());
    m_board->setScreenClass(c.screenClass());
    m_board->setBoard(&c.board());
    row->addWidget(m_board, 1);
    // One signal serves both mouse buttons; the `right` flag picks `rightClick` or `leftClick`.
    connect(m_board, &BoardWidget::pointClicked, this, [&c](BoardPoint p, bool right) {
        right ? c.rightClick(p) : c.leftClick(p);
    });

    auto *side = new QWidget(central);
    side->setMaximumWidth(280);
    auto *col = new QVBoxLayout(side);
    row->addWidget(side);
    m_status = new QLabel(side);
    m_status->setObjectName(QStringLiteral("lblteban"));
    col->addWidget(m_status);

    // The list's open or closed state is the only visible state the view keeps for itself: the
    // button toggles it, and `sync` forces it hidden when there are no items.
    m_handicapButton = button(side, "cmdokigo", QStringLiteral("置碁"));
    col->addWidget(m_handicapButton);
    m_handicaps = new QListWidget(side);
    m_handicaps->setObjectName(QStringLiteral("lstokigo"));
    m_handicaps->setAccessibleName(QStringLiteral("置碁"));
    m_handicaps->setMaximumHeight(180);
    m_handicaps->hide();
    col->addWidget(m_handicaps);
    connect(m_handicapButton, &QPushButton::clicked, this, [this] { m_handicaps->setVisible(!m_handicaps->isVisible()); });
    // The list is hidden before the controller is called, so the `sync` that `handicapChosen` may
    // trigger finds it already closed.
    connect(m_handicaps, &QListWidget::itemClicked, this, [this, &c](QListWidgetItem *item) {
        m_handicaps->hide();
        c.handicapChosen(item->text());
    });

    auto *clear = button(side, "cmdclear", QStringLiteral("クリヤ"));
    auto *save = button(side, "cmdkifuhozon", QStringLiteral("棋譜保存"));
    auto *print = button(side, "cmdbaninsatu", QStringLiteral("盤面印刷"));
    // Printing is shown but disabled, with `kNoPrinter` as the tooltip.
    print->setEnabled(false);
    print->setToolTip(kNoPrinter);
    auto *explain = button(side, "cmdsetumei", QStringLiteral("説明"));
    auto *back = button(side, "cmdmodoru", QStringLiteral("戻る"));
    for (QPushButton *b : {clear, save, print, explain, back})
        col->addWidget(b);
    connect(clear, &QPushButton::clicked, this, [&c] { c.clearClicked(); });
    connect(save, &QPushButton::clicked, this, [&c] { c.saveClicked(); });
    connect(explain, &QPushButton::clicked, this, [&c] { c.explanationClicked(); });
    connect(back, &QPushButton::clicked, this, [&c] { c.backClicked(); });

    // The save panel.
    auto *panel = new QGroupBox(QStringLiteral("棋譜保存"), side);
    panel->setObjectName(QStringLiteral("frmhozon"));
    // Kept as a plain `QWidget` because only its visibility changes, and only `sync` changes it,
    // from `savePanelVisible()`.
    m_savePanel = panel;
    auto *form = new QFormLayout(panel);
    m_title = box(panel, "txttitle", QStringLiteral("題名"));
    m_black = box(panel, "txtkuro", QStringLiteral("黒"));
    m_white = box(panel, "txtsiro", QStringLiteral("白"));
    m_result = box(panel, "txtkekka", QStringLiteral("結果"));
    // Filled from `kKomiChoices`; `currentText()` is passed to the controller unchanged.
    m_komi = new QComboBox(panel);
    m_komi->setObjectName(QStringLiteral("cmbkomi"));
    m_komi->setAccessibleName(QStringLiteral("コミ"));
    m_komi->addItems(StoneEditor::kKomiChoices);
    form->addRow(QStringLiteral("題名"), m_title);
    form->addRow(QStringLiteral("黒"), m_black);
    form->addRow(QStringLiteral("白"), m_white);
    form->addRow(QStringLiteral("結果"), m_result);
    form->addRow(QStringLiteral("コミ"), m_komi);
    auto *keep = button(panel, "cmdhozon", QStringLiteral("保存"));
    auto *sgf = button(panel, "cmdsgfhozon", QStringLiteral("SGF保存"));
    auto *close = button(panel, "cmdtojiru", QStringLiteral("閉じる"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(keep);
    buttons->addWidget(sgf);
    buttons->addWidget(close);
    form->addRow(buttons);
    col->addWidget(panel);
    // Brace-initialises `CreatedRecordFields` positionally: title, black, white, result, komi. The
    // order must match the struct's member order, and the SGF button below repeats it.
    connect(keep, &QPushButton::clicked, this, [this, &c] {
        c.saveConfirmed({m_title->text(), m_black->text(), m_white->text(), m_result->text(), m_komi->currentText()});
    });
    connect(sgf, &QPushButton::clicked, this, [this, &c] {
        c.sgfConfirmed({m_title->text(), m_black->text(), m_white->text(), m_result->text(), m_komi->currentText()});
    });
    // Closing goes through the controller, and the panel disappears only when `sync` reads
    // `savePanelVisible()` as false.
    connect(close, &QPushButton::clicked, this, [&c] { c.savePanelClosed(); });

    // The explanation.
    auto *explanation = new QGroupBox(QStringLiteral("説明"), side);
    explanation->setObjectName(QStringLiteral("frmsetumei"));
    // Like the save panel, its visibility is set only by `sync`, from `explanationVisible()`.
    m_explanation = explanation;
    auto *ev = new QVBoxLayout(explanation);
    auto *text = new QLabel(StoneEditor::kExplanation, explanation);
    text->setObjectName(QStringLiteral("lblsetumei"));
    text->setWordWrap(true);
    ev->addWidget(text);
    auto *printText = button(explanation, "cmdsetumeiinsatu", QStringLiteral("印刷"));
    printText->setEnabled(false);
    printText->setToolTip(kNoPrinter);
    auto *closeText = button(explanation, "cmdsetumeitojiru", QStringLiteral("閉じる"));
    auto *eb = new QHBoxLayout;
    eb->addWidget(printText);
    eb->addWidget(closeText);
    ev->addLayout(eb);
    col->addWidget(explanation);
    connect(closeText, &QPushButton::clicked, this, [&c] { c.explanationClosed(); });
    // The stretch keeps the side column packed at the top when the window is taller than its
    // widgets.
    col->addStretch(1);

    // The first `sync` runs after every widget exists, so the opening window already matches the
    // controller.
    connect(&c, &StoneEditor::changed, this, &StoneEditorView::sync);
    sync();
}

void StoneEditorView::sync()
{
    const StoneEditor &c = m_controller;
    // The numbers flag is pushed before `refresh` so the redraw uses it.
    m_board->setShowNumbers(c.showNumbers());
    m_board->refresh();
    const QString colour = c.colourToPlace() == StoneColour::Black ? QStringLiteral("黒") : QStringLiteral("白");
    QString status = QStringLiteral("次は%1　手数 %2　%3").arg(colour).arg(c.board().moveNumber()).arg(c.handicapText());
    // A second line with the save path appears only after something has been saved in this window.
    if (!c.lastSaved().isEmpty())
        status += QStringLiteral("\n保存先：%1").arg(c.lastSaved());
    m_status->setText(status);
    // The list is refilled only when its items differ from the controller's, as after a board size
    // change. A `sync` caused by a stone placement leaves an open list untouched.
    const QStringList items = c.handicapItems();
    QStringList shown;
    for (int i = 0; i < m_handicaps->count(); ++i)
        shown.append(m_handicaps->item(i)->text());
    if (shown != items) {
        m_handicaps->clear();
        m_handicaps->addItems(items);
    }
    // An empty item list (the tooltip names the 21-line board) disables the button and hides a
    // list that was opened before the size changed.
    m_handicapButton->setEnabled(!items.isEmpty());
    if (items.isEmpty()) {
        m_handicapButton->setToolTip(QStringLiteral("21路盤には置碁がありません。"));
        m_handicaps->hide();
    } else {
        m_handicapButton->setToolTip(QString());
    }
    // Exactly one size action ends up checked, or none if the board size is not one of the four
    // menu sizes.
    for (QAction *a : m_sizeActions)
        a->setChecked(a->data().toInt() == c.boardSize());
    (c.showNumbers() ? m_numbersOn : m_numbersOff)->setChecked(true);
    (c.stampMarks() ? m_marksOn : m_marksOff)->setChecked(true);
    // Both boxes follow the controller's flags on every `sync`, so closing either one only needs
    // the controller to clear its flag and emit `changed`.
    m_savePanel->setVisible(c.savePanelVisible());
    m_explanation->setVisible(c.explanationVisible());
}

} // namespace kobanza
