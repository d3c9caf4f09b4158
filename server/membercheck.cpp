/*
 * Keeps, under one mutex, which member ID last passed a password check from which address and
 * when, and how often each address failed lately. record stores a pass; passedRecently and admit
 * later compare the caller's address and clock against it, and admit also spends that pass once.
 * recordFailure and tooManyFailures keep a per-address list of failure times inside a fixed
 * window. Both maps compare addresses through addressKey, so there is one key per host.
 */
#include "membercheck.h"

#include <algorithm>

namespace kobanza::club {

QString MemberCheckLog::addressKey(const QHostAddress &address)
{
    bool isV4 = false;
    // An IPv4-mapped IPv6 address converts with isV4 set, so it yields the same key as the plain
    // IPv4 form of that host.
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

void MemberCheckLog::record(const QString &userId, const QHostAddress &address, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    m_checks.insert(userId, Passed{addressKey(address), nowMs});
    if (m_checks.size() > 200000) { // a flood of checks: keep the recent half
        QList<qint64> times;
        times.reserve(m_checks.size());
        for (const Passed &p : std::as_const(m_checks))
            times.append(p.at);
        // Only the middle element needs its final place. Removing entries older than it drops
        // about half, so 200001 entries keep roughly 100001.
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        const qint64 median = times[times.size() / 2];
        m_checks.removeIf([median](const auto &it) { return it.value().at < median; });
    }
}

bool MemberCheckLog::passedRecently(const QString &userId, const QHostAddress &address,
                                    qint64 nowMs, qint64 windowMs) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_checks.constFind(userId);
    // The last test rejects a pass stamped later than nowMs, which the subtraction alone would
    // accept as recent.
    return found != m_checks.constEnd() && found->address == addressKey(address)
           && nowMs - found->at <= windowMs && nowMs >= found->at;
}

bool MemberCheckLog::admit(const QString &userId, const QHostAddress &address, qint64 nowMs, qint64 windowMs)
{
    if (!passedRecently(userId, address, nowMs, windowMs))
        return false;
    QMutexLocker lock(&m_mutex);
    const auto found = m_checks.find(userId);
    if (found == m_checks.end() || found->used)
        return false;
    found->used = true;
    return true;
}

void MemberCheckLog::recordFailure(const QHostAddress &address, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    QList<qint64> &times = m_failures[addressKey(address)];
    times.removeIf([nowMs](qint64 t) { return nowMs - t > kFailureWindowMs; });
    // At most twice kMaxFailures times are kept per address, which is enough for tooManyFailures
    // to reach its limit.
    if (times.size() < kMaxFailures * 2)
        times.append(nowMs);
    if (m_failures.size() > 100000) // a flood of addresses: forget the oldest state
        m_failures.clear();
}

bool MemberCheckLog::tooManyFailures(const QHostAddress &address, qint64 nowMs, int inFlight) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_failures.constFind(addressKey(address));
    if (found == m_failures.constEnd())
        return inFlight >= kMaxFailures;
    // Checks still running count first: 18 failures in the window plus 2 in flight reach the limit
    // of 20.
    int recent = inFlight;
    for (const qint64 t : *found)
        if (nowMs - t <= kFailureWindowMs)
            ++recent;
    return recent >= kMaxFailures;
}

} // namespace kobanza::club
