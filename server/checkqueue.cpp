/*
 * Keeps each address's checks in a deque, and m_turns holds the addresses with waiting checks in
 * serving order. push appends to the address's deque. take serves the front of the first address
 * in m_turns and requeues that address at the end if more checks wait. done lowers the running
 * count after a check has run. An address leaves m_addresses once nothing of it waits or runs; one
 * mutex guards all of this state.
 */
#include "checkqueue.h"

namespace kobanza::club {

CheckQueue::Admission CheckQueue::push(const QString &address, Job run, Job refuse)
{
    Job pushedOut;
    {
        QMutexLocker lock(&m_mutex);
        PerAddress &mine = m_addresses[address];
        // Running checks count toward the per-address limit too, so quickly served checks do not
        // let an address exceed it.
        const int ownPending = int(mine.waiting.size()) + mine.running;
        if (ownPending >= m_perAddress) {
            // operator[] above may have created the entry; it is removed again so a refused
            // address leaves nothing behind.
            if (mine.waiting.empty() && mine.running == 0)
                m_addresses.remove(address);
            return Admission::AddressFull;
        }
        if (m_waiting >= m_capacity) {
            // Full: take the place of the newest check of the address with
            // the most waiting, when that is more than this address holds.
            QString richest;
            // Starting from this address's own count means only an address holding strictly more
            // can lose a check; e.g. with 3 waiting here, an address with 3 keeps them and one
            // with 4 loses its newest.
            qsizetype most = qsizetype(mine.waiting.size());
            for (auto it = m_addresses.cbegin(); it != m_addresses.cend(); ++it)
                if (qsizetype(it->waiting.size()) > most) {
                    most = qsizetype(it->waiting.size());
                    richest = it.key();
                }
            if (richest.isEmpty()) {
                if (mine.waiting.empty() && mine.running == 0)
                    m_addresses.remove(address);
                return Admission::Full;
            }
            PerAddress &rich = m_addresses[richest];
            // The refuse job is moved out and called only after the lock is released, so it may
            // call back into the queue.
            pushedOut = std::move(rich.waiting.back().refuse);
            rich.waiting.pop_back();
            --m_waiting;
            if (rich.waiting.empty()) {
                m_turns.removeOne(richest);
                if (rich.running == 0)
                    m_addresses.remove(richest);
            }
        }
        // Looked up again after the removals above, because mine may no longer refer to the stored
        // entry.
        PerAddress &again = m_addresses[address];
        // An address joins m_turns only when its deque goes from empty to non-empty, so it appears
        // there at most once.
        if (again.waiting.empty())
            m_turns.append(address);
        again.waiting.push_back(Entry{std::move(run), std::move(refuse)});
        ++m_waiting;
    }
    if (pushedOut)
        pushedOut();
    return Admission::Queued;
}

CheckQueue::Taken CheckQueue::take()
{
    QMutexLocker lock(&m_mutex);
    if (m_turns.isEmpty())
        return {};
    const QString address = m_turns.takeFirst();
    PerAddress &entry = m_addresses[address];
    // take relies on every address in m_turns having at least one waiting check.
    Job job = std::move(entry.waiting.front().run);
    entry.waiting.pop_front();
    --m_waiting;
    ++entry.running;
    if (!entry.waiting.empty())
        m_turns.append(address); // its next check waits for the others' turns
    return Taken{std::move(job), address};
}

void CheckQueue::done(const QString &address)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_addresses.find(address);
    if (it == m_addresses.end())
        return;
    // The entry is erased only when nothing runs and nothing waits; while checks still wait,
    // m_turns still names it.
    if (--it->running <= 0 && it->waiting.empty())
        m_addresses.erase(it);
}

int CheckQueue::pending(const QString &address) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_addresses.constFind(address);
    return it == m_addresses.cend() ? 0 : int(it->waiting.size()) + it->running;
}

int CheckQueue::waiting() const
{
    QMutexLocker lock(&m_mutex);
    return m_waiting;
}

} // namespace kobanza::club
