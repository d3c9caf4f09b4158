/*
 * Backs the timer port with QTimer: each created timer owns a QTimer whose timeout calls onTick,
 * if set, and passes start, stop and the interval straight through.
 */
#include "app/qt_timers.h"

#include <QTimer>

namespace kobanza {

namespace {
class QtTimer final : public Timer {
public:
    explicit QtTimer(int intervalMs)
    {
        m_timer.setInterval(intervalMs);
        // onTick is read at each timeout, so it may be set or changed after the timer starts.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (onTick)
                onTick();
        });
    }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setInterval(int ms) override { m_timer.setInterval(ms); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};
} // namespace

std::unique_ptr<Timer> QtTimers::create(int intervalMs)
{
    return std::make_unique<QtTimer>(intervalMs);
}

} // namespace kobanza
