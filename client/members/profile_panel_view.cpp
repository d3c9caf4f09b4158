/*
 * A read-only Qt view of a ProfilePanel. The constructor builds a form of five line edits and a
 * plain-text comment box, labelled from Profile::kLabels. show() copies the panel's visibility,
 * caption and items into them. The close button forwards its click through closeClicked, while the
 * print button stays disabled with the kNoPrinter tooltip.
 */
#include "members/profile_panel_view.h"

#include "members/profile.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

ProfilePanelView::ProfilePanelView(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("picprofile"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblpflname"));
    auto *form = new QFormLayout;
    // These names pair index by index with m_lines and with items FullName..GoHistory; the comment
    // box is named txtpfl5 separately.
    static const std::array<const char *, 5> names = {"txtpfl0", "txtpfl1", "txtpfl2", "txtpfl3", "txtpfl4"};
    for (size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i] = new QLineEdit(this);
        m_lines[i]->setObjectName(QString::fromLatin1(names[i]));
        m_lines[i]->setReadOnly(true);
        // Indexes 0..4 serve both kLabels and items, because the first five items are exactly the
        // line edits.
        m_lines[i]->setAccessibleName(Profile::kLabels[i]);
        form->addRow(Profile::kLabels[i], m_lines[i]);
    }
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("txtpfl5"));
    m_comment->setReadOnly(true);
    m_comment->setAccessibleName(Profile::kLabels[Profile::Comment]);
    form->addRow(Profile::kLabels[Profile::Comment], m_comment);

    // Every widget is parented to this frame, which owns it.
    auto *print = new QPushButton(QStringLiteral("印刷"), this);
    print->setObjectName(QStringLiteral("cmdpflprint"));
    print->setEnabled(false);
    print->setToolTip(kNoPrinter);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdpfltojiru"));
    connect(close, &QPushButton::clicked, this, &ProfilePanelView::closeClicked);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void ProfilePanelView::show(const ProfilePanel &panel)
{
    // The texts are refreshed even when the panel is hidden, so it shows current data once made
    // visible.
    setVisible(panel.visible);
    m_caption->setText(panel.caption);
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->setText(panel.profile.items[i]);
    m_comment->setPlainText(panel.profile.items[Profile::Comment]);
}

} // namespace kobanza
