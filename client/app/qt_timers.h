#pragma once

#include "ports/timers.h"

namespace kobanza {

// Timers on QTimer, ticking on the user-interface thread.
class QtTimers final : public Timers {
public:
    std::unique_ptr<Timer> create(int intervalMs) override;
};

} // namespace kobanza
