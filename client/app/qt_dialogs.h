#pragma once

#include "ports/clock.h"
#include "ports/dialogs.h"

class QCoreApplication;

namespace kobanza {

// Loads Qt's own Japanese texts (qtbase_ja: the standard buttons and
// dialogs of Qt). False when the translation is not installed.
bool InstallQtJapanese(QCoreApplication &app);

// Modal message boxes; their buttons read "ＯＫ", "はい" and "いいえ".
class QtDialogs final : public Dialogs {
public:
    void inform(const QString &text) override;
    bool askYesNo(const QString &text) override;
    bool askOkCancel(const QString &text) override;
    QString askSaveFileName(const QString &title, const QString &suggested, const QString &filter) override;
    QString askOpenFileName(const QString &title, const QString &filter) override;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace kobanza
