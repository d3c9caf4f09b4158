#pragma once

#include <QString>

namespace kobanza {

// The desktop around the program: the web browser and starting programs.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openUrl(const QString &url) = 0;
    // Starts a program on its own; false when it could not be started.
    virtual bool startProgram(const QString &path) = 0;
};

} // namespace kobanza
