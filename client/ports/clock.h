#pragma once

#include <QDateTime>

namespace kobanza {

// Today's date and time. Tests set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

} // namespace kobanza
