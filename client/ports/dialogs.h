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
    // A file name to save to, or empty when the user cancels.
    virtual QString askSaveFileName(const QString &title, const QString &suggested, const QString &filter) = 0;
};

} // namespace kobanza
