#pragma once

#include <QString>

namespace kobanza {

// Modal questions and messages. The program shows message boxes; tests
// script the answers and record what was shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void inform(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    // OK and Cancel, for "try again" questions; true on OK. Without a box
    // of its own the question is asked as yes/no.
    virtual bool askOkCancel(const QString &text) { return askYesNo(text); }
    // A file name to save to, or empty when the user cancels.
    virtual QString askSaveFileName(const QString &title, const QString &suggested, const QString &filter) = 0;
    // A file to open, or empty when the user cancels.
    virtual QString askOpenFileName(const QString &title, const QString &filter) = 0;
};

} // namespace kobanza
