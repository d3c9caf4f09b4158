#pragma once

#include <functional>
#include <memory>

namespace kobanza {

// A periodic timer on the user-interface thread.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;

    std::function<void()> onTick;
};

// Makes timers. The program uses QTimer; tests advance a manual clock.
class Timers {
public:
    virtual ~Timers() = default;
    virtual std::unique_ptr<Timer> create(int intervalMs) = 0;
};

} // namespace kobanza
