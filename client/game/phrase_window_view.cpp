/*
 * Draws a PhraseWindow as a tool window holding a list, an edit box and two buttons, and forwards
 * the member's actions to it. Clicks, edits and button presses call the model. The model's changed
 * signal calls update, which copies the phrases and text back into the widgets only where they
 * differ. Every close goes through closeEvent, which stores the position so that open can place
 * the window there again.
 */
#include "game/phrase_window_view.h"

#include "game/phrase_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

namespace {
// The start window's first fixed colour, and the second one lightened.
const QColor kBackground(218, 186, 173);
const QColor kListBackground(229, 224, 172);
} // namespace

PhraseWindowView::PhraseWindowView(PhraseWindow &window, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_window(window)
{
    setObjectName(QStringLiteral("frmkaiwa"));
    setWindowTitle(PhraseWindow::kTitle);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);
    setAutoFillBackground(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstkaiwa"));
    m_list->setAccessibleName(QStringLiteral("会話文"));
    QPalette lp = m_list->palette();
    lp.setColor(QPalette::Base, kListBackground);
    m_list->setPalette(lp);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("txtkaiwa"));
    m_edit->setAccessibleName(QStringLiteral("会話"));
    auto *send = new QPushButton(QStringLiteral("送信"), this);
    send->setObjectName(QStringLiteral("cmdsousin"));
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdtojiru"));

    // Choosing a row with the keyboard also chooses that phrase; the row is -1 when the list has
    // no current row, and that case is ignored.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_window.choose(row);
    });
    // itemClicked also reports a click on the row that is already current, which currentRowChanged
    // does not, so the same phrase can be chosen again after the text was edited.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { m_window.choose(m_list->row(item)); });
    // textEdited fires only for the member's typing and not for setText, so update writing the
    // model's text back does not call setText on the model again.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &t) { m_window.setText(t); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { m_window.send(); });
    connect(send, &QPushButton::clicked, this, [this] { m_window.send(); });
    // The button closes the widget instead of calling the model, so closeEvent stores the position
    // exactly as it does for the title bar's close.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(&m_window, &PhraseWindow::changed, this, &PhraseWindowView::update);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(send);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
    resize(420, 360);
    // Fills the widgets from the model once, before any changed signal has arrived.
    update();
}

void PhraseWindowView::open()
{
    m_window.open();
    // Moves the window only when a position was stored; before the first close the window system
    // chooses where it appears.
    if (const auto at = m_window.position())
        move(*at);
    show();
    raise();
    m_edit->setFocus();
}

void PhraseWindowView::update()
{
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown.append(m_list->item(i)->text());
    // Item texts are compared first, so a changed signal that only altered the text does not
    // rebuild the list and lose its current row.
    if (shown != m_window.phrases()) {
        // With the list's signals blocked, clearing and refilling it does not emit
        // currentRowChanged and choose a phrase the member never picked.
        const QSignalBlocker block(m_list);
        m_list->clear();
        m_list->addItems(m_window.phrases());
    }
    // Only a differing text is written back, so the edit box's cursor is not reset on every change
    // while the member types.
    if (m_edit->text() != m_window.text())
        m_edit->setText(m_window.text());
}

void PhraseWindowView::closeEvent(QCloseEvent *event)
{
    // pos() is handed to the model, which keeps it as the place to reopen and marks the window as
    // closed by the member.
    m_window.close(pos());
    event->accept();
}

} // namespace kobanza
