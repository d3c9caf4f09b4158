#pragma once

#include <QDateTime>
#include <functional>

namespace kobanza::club {

// Milliseconds since the epoch. The program reads the system clock; tests
// hand in a manual one.
using Clock = std::function<qint64()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}

} // namespace kobanza::club
