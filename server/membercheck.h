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
// the game server's login line carries no password. An ID is admitted from
// one address at a time (the latest check moves it), and entering a room
// uses the admission up (leaving the room renews it). Thread-safe: the web
// server records from its worker threads.
class MemberCheckLog {
public:
    void record(const QString &userId, const QHostAddress &address, qint64 nowMs);
    bool passedRecently(const QString &userId, const QHostAddress &address, qint64 nowMs,
                        qint64 windowMs) const;
    // passedRecently() and its admission not used yet; it is used up when
    // the answer is true.
    bool admit(const QString &userId, const QHostAddress &address, qint64 nowMs, qint64 windowMs);

    // Failed password checks per address: after too many within the window
    // the address is answered "not found" without a check until it passes.
    // Checks of the address still running count as failures (inFlight).
    void recordFailure(const QHostAddress &address, qint64 nowMs);
    bool tooManyFailures(const QHostAddress &address, qint64 nowMs, int inFlight = 0) const;
    static constexpr int kMaxFailures = 20;
    static constexpr qint64 kFailureWindowMs = 10 * 60 * 1000;

    // The same host whether it arrived as IPv4 or as IPv4-mapped IPv6.
    static QString addressKey(const QHostAddress &address);

private:
    mutable QMutex m_mutex;
    struct Passed {
        QString address;
        qint64 at = 0;
        bool used = false; // a room login took the admission
    };
    QHash<QString, Passed> m_checks; // ID -> where and when it last passed
    QHash<QString, QList<qint64>> m_failures;       // address -> times of recent failures
};

} // namespace kobanza::club
