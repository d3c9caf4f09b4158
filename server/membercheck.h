#pragma once

#include <QHash>
#include <QList>
#include <QHostAddress>
#include <QMutex>
#include <QString>

namespace kobanza::club {

// Which member IDs passed the web server's password check from which
// address, and when. The game server admits a member only from an address
// that passed the check for that ID within the configured window, because
// the game server's login line carries no password. Thread-safe: the web
// server records from its worker threads.
class MemberCheckLog {
public:
    void record(const QString &userId, const QHostAddress &address, qint64 nowMs);
    bool passedRecently(const QString &userId, const QHostAddress &address, qint64 nowMs,
                        qint64 windowMs) const;

    // Failed password checks per address: after too many within the window
    // the address is answered "not found" without a check until it passes.
    void recordFailure(const QHostAddress &address, qint64 nowMs);
    bool tooManyFailures(const QHostAddress &address, qint64 nowMs) const;
    static constexpr int kMaxFailures = 20;
    static constexpr qint64 kFailureWindowMs = 10 * 60 * 1000;

    // The same host whether it arrived as IPv4 or as IPv4-mapped IPv6.
    static QString addressKey(const QHostAddress &address);

private:
    mutable QMutex m_mutex;
    QHash<QString, QHash<QString, qint64>> m_checks; // ID -> address -> time
    QHash<QString, QList<qint64>> m_failures;       // address -> times of recent failures
};

} // namespace kobanza::club
