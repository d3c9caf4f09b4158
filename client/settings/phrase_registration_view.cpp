/*
 * Builds the window that edits one phrase list held by a PhraseRegistration. The title and the
 * box's accessible name both carry the list's caption. Every edit in the box is pushed straight
 * into the registration, so it always holds what is typed. The view keeps no state of its own, and
 * its lambdas hold a reference to the registration, which therefore has to outlive the window.
 */
#include "settings/phrase_registration_view.h"

#include "settings/phrase_registration.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

PhraseRegistrationView::PhraseRegistrationView(PhraseRegistration &registration, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmkaiwatouroku"));
    setWindowTitle(PhraseRegistration::kTitle + QStringLiteral("（") + PhraseRegistration::listCaption(registration.list())
                   + QStringLiteral("）"));
    auto *explanation = new QLabel(PhraseRegistration::kExplanation, this);
    explanation->setObjectName(QStringLiteral("lblsetumei"));
    explanation->setWordWrap(true);
    auto *box = new QPlainTextEdit(registration.text(), this);
    box->setObjectName(QStringLiteral("txtkaiwa"));
    box->setAccessibleName(PhraseRegistration::listCaption(registration.list()));
    // textChanged fires on every change, including the refill after a save, so registration.text()
    // never lags behind the box.
    connect(box, &QPlainTextEdit::textChanged, this, [&registration, box] { registration.setText(box->toPlainText()); });
    auto *save = new QPushButton(QStringLiteral("登録"), this);
    save->setObjectName(QStringLiteral("cmdtouroku"));
    auto *back = new QPushButton(QStringLiteral("戻る"), this);
    back->setObjectName(QStringLiteral("cmdmodoru"));
    connect(save, &QPushButton::clicked, this, [&registration, box] {
        // Only after a successful save is the box refilled from registration.text(), so the member
        // sees the text in whatever form save() left it; a failed save leaves the box as typed.
        if (registration.save())
            box->setPlainText(registration.text());
    });
    connect(back, &QPushButton::clicked, this, [&registration] { registration.back(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    // Stretch factor 1 gives the box all the spare height, while the label and the button row keep
    // their natural size.
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    resize(800, 600);
}

} // namespace kobanza
