/*
 * A Qt view for a ResultsPanel. The constructor lays out the caption, a row with the points and
 * run labels, a read-only text box and a close button that emits closeClicked. show() copies a
 * panel model into those widgets.
 */
#include "members/results_panel_view.h"

#include "members/results_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

ResultsPanelView::ResultsPanelView(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("picseiseki"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblseisekiname"));
    m_points = new QLabel(this);
    m_points->setObjectName(QStringLiteral("lblseisekiten"));
    m_run = new QLabel(this);
    m_run->setObjectName(QStringLiteral("lblrenshou"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtseiseki"));
    m_text->setReadOnly(true);
    m_text->setAccessibleName(QStringLiteral("成績"));
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdseisekitojiru"));
    connect(close, &QPushButton::clicked, this, &ResultsPanelView::closeClicked);
    auto *top = new QHBoxLayout;
    top->addWidget(m_points);
    top->addWidget(m_run);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    // From top to bottom: the caption, the points and run row, the text box, then the
    // right-aligned close button.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addLayout(top);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
}

void ResultsPanelView::show(const ResultsPanel &panel)
{
    // Visibility comes from the model and every text is replaced. The lines are joined by
    // newlines, so each entry becomes one line of the text box.
    setVisible(panel.visible);
    m_caption->setText(panel.caption);
    m_points->setText(panel.pointsText);
    m_run->setText(panel.runText);
    m_text->setPlainText(panel.lines.join(u'\n'));
}

} // namespace kobanza
