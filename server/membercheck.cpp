#include "membercheck.h"

namespace kobanza::club {

QString MemberCheckLog::addressKey(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

void MemberCheckLog::record(const QString &userId, const QHostAddress &address, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    auto &byAddress = m_checks[userId];
    byAddress.insert(addressKey(address), nowMs);
    if (byAddress.size() > 16) { // keep the table small: forget the oldest
        auto oldest = byAddress.begin();
        for (auto it = byAddress.begin(); it != byAddress.end(); ++it)
            if (it.value() < oldest.value())
                oldest = it;
        byAddress.erase(oldest);
    }
}

bool MemberCheckLog::passedRecently(const QString &userId, const QHostAddress &address,
                                    qint64 nowMs, qint64 windowMs) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_checks.constFind(userId);
    if (found == m_checks.constEnd())
        return false;
    const auto at = found->constFind(addressKey(address));
    return at != found->constEnd() && nowMs - at.value() <= windowMs && nowMs >= at.value();
}

void MemberCheckLog::recordFailure(const QHostAddress &address, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    QList<qint64> &times = m_failures[addressKey(address)];
    times.removeIf([nowMs](qint64 t) { return nowMs - t > kFailureWindowMs; });
    if (times.size() < kMaxFailures * 2)
        times.append(nowMs);
    if (m_failures.size() > 100000) // a flood of addresses: forget the oldest state
        m_failures.clear();
}

bool MemberCheckLog::tooManyFailures(const QHostAddress &address, qint64 nowMs) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_failures.constFind(addressKey(address));
    if (found == m_failures.constEnd())
        return false;
    int recent = 0;
    for (const qint64 t : *found)
        if (nowMs - t <= kFailureWindowMs)
            ++recent;
    return recent >= kMaxFailures;
}

} // namespace kobanza::club
