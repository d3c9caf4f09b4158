/*
 * Builds the profile form over a ProfileEntry: one line box for each item before Profile::Comment,
 * plus a multi-line box for the comment. Every box is filled once from profile() in the
 * constructor and is not refreshed later, so load() has to run before the view is built. Edits go
 * straight to setItem(), the two buttons call registerProfile() and back(), and busyChanged
 * disables the register button and shows the wait cursor for as long as a fetch runs.
 */
#include "settings/profile_entry_view.h"

#include "settings/profile_entry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

ProfileEntryView::ProfileEntryView(ProfileEntry &entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("frmprofil"));
    setWindowTitle(ProfileEntry::kTitle);
    auto *heading = new QLabel(ProfileEntry::kHeading, this);
    heading->setObjectName(QStringLiteral("lblsetumei"));
    heading->setWordWrap(true);

    auto *form = new QFormLayout;
    const Profile &p = m_entry.profile();
    // Items run from 0 up to, but not including, Profile::Comment; the comment item gets a
    // multi-line box below.
    for (int i = 0; i < Profile::Comment; ++i) {
        auto *box = new QLineEdit(p.items[size_t(i)], this);
        box->setObjectName(QStringLiteral("txtprofil") + QString::number(i));
        box->setAccessibleName(Profile::kLabels[size_t(i)]);
        if (i == Profile::Residence)
            box->setPlaceholderText(ProfileEntry::kResidenceHint);
        if (i == Profile::GoHistory)
            box->setPlaceholderText(ProfileEntry::kHistoryHint);
        // textEdited fires only on user edits, not on the initial text set above, so building the
        // form does not call setItem(). i is captured by value, so each box writes its own item.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString &t) { m_entry.setItem(i, t); });
        form->addRow(Profile::kLabels[size_t(i)], box);
        m_lines.append(box);
    }
    m_comment = new QPlainTextEdit(p.items[Profile::Comment], this);
    m_comment->setObjectName(QStringLiteral("txtprofil5"));
    m_comment->setAccessibleName(Profile::kLabels[Profile::Comment]);
    // QPlainTextEdit has no textEdited signal, so textChanged is used, and the whole text is sent
    // on every change.
    connect(m_comment, &QPlainTextEdit::textChanged, this,
            [this] { m_entry.setItem(Profile::Comment, m_comment->toPlainText()); });
    form->addRow(Profile::kLabels[Profile::Comment], m_comment);
    for (int i = 0; i < m_lines.size(); ++i) {
        // Each line box hands focus to the next one, and the last to the comment box: with five
        // line boxes, 0 to 3 go to boxes 1 to 4, and box 4 goes to m_comment. The cast gives both
        // branches of the conditional the same type.
        QWidget *next = i + 1 < m_lines.size() ? static_cast<QWidget *>(m_lines[i + 1]) : m_comment;
        // next is the context object, so the connection ends when the target box is destroyed.
        connect(m_lines[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }

    auto *registerButton = new QPushButton(QStringLiteral("登  録"), this);
    registerButton->setObjectName(QStringLiteral("cmdtouroku"));
    auto *back = new QPushButton(QStringLiteral("戻  る"), this);
    back->setObjectName(QStringLiteral("cmdmodoru"));
    connect(registerButton, &QPushButton::clicked, this, [this] { m_entry.registerProfile(); });
    connect(back, &QPushButton::clicked, this, [this] { m_entry.back(); });
    // Disabling the button mirrors the m_busy guard in registerProfile(), and the wait cursor
    // covers the whole window until busyChanged(false).
    connect(&m_entry, &ProfileEntry::busyChanged, this, [this, registerButton](bool busy) {
        registerButton->setEnabled(!busy);
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(registerButton);
    buttons->addWidget(back);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

} // namespace kobanza
