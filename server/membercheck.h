#pragma once

#include <QHash>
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

    // The same host whether it arrived as IPv4 or as IPv4-mapped IPv6.
    static QString addressKey(const QHostAddress &address);

private:
    mutable QMutex m_mutex;
    QHash<QString, QHash<QString, qint64>> m_checks; // ID -> address -> time
};

} // namespace kobanza::club
