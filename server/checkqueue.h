#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <deque>
#include <functional>

namespace kobanza::club {

// The slow password checks waiting for a worker. The queue is bounded, and
// it is fair between addresses: workers take one check from each waiting
// address in turn, and when the queue is full a newcomer takes the place of
// the last check of the address holding the most, so that one address (or
// a few) flooding it cannot make every other member wait. Thread-safe.
class CheckQueue {
public:
    using Job = std::function<void()>;

    CheckQueue(int capacity, int perAddress) : m_capacity(capacity), m_perAddress(perAddress) {}

    enum class Admission { Queued, Full, AddressFull };
    // On Queued, a check of another address may have been pushed out: its
    // refuse is called (at once, in the caller's thread). run is called
    // later by a worker, refuse when the check was pushed out.
    Admission push(const QString &address, Job run, Job refuse);

    struct Taken {
        Job run;
        QString address;
    };
    // The next check in turn; an empty job when nothing is waiting. Call
    // done() with its address once it has run.
    Taken take();
    void done(const QString &address);

    // Checks of this address waiting or running.
    int pending(const QString &address) const;
    int waiting() const;

private:
    struct Entry {
        Job run, refuse;
    };
    struct PerAddress {
        std::deque<Entry> waiting;
        int running = 0;
    };
    int m_capacity;
    int m_perAddress;
    mutable QMutex m_mutex;
    QHash<QString, PerAddress> m_addresses;
    QList<QString> m_turns; // addresses with waiting checks, in serving order
    int m_waiting = 0;
};

} // namespace kobanza::club
