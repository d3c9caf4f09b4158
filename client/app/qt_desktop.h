#pragma once

#include "ports/desktop.h"

namespace kobanza {

// The system's web browser and detached programs.
class QtDesktop final : public Desktop {
public:
    void openUrl(const QString &url) override;
    bool startProgram(const QString &path) override;
    bool composeMail(const QStringList &attachments) override;
};

} // namespace kobanza
