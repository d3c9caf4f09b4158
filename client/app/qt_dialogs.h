#pragma once

#include "ports/clock.h"
#include "ports/dialogs.h"

namespace kobanza {

// Modal message boxes.
class QtDialogs final : public Dialogs {
public:
    void inform(const QString &text) override;
    bool askYesNo(const QString &text) override;
    QString askSaveFileName(const QString &title, const QString &suggested, const QString &filter) override;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace kobanza
