#pragma once

// Test harness: the real kobanza-club on free loopback ports with a
// temporary database, clients that speak CP932 lines, and HTTP requests.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace kobanza::club::testing {

constexpr int kWaitMs = 10000; // only a bound for a broken run; passing runs take milliseconds

void ensureApp();

struct TestMember {
    QString id, fullName, handle;
    int points;
    QString password;
};

class ClubProcess {
public:
    ~ClubProcess();
    // Writes the config (plus extra INI lines appended to their sections),
    // adds the members through the command line and starts the server.
    bool start(const QList<TestMember> &members, const QStringList &extraGame = {},
               const QStringList &extraClub = {});
    int admin(const QStringList &args, const QString &stdinText, QString *out = nullptr);

    quint16 gamePort = 0;
    quint16 webPort = 0;
    QString configPath;
    QTemporaryDir dir;

private:
    std::unique_ptr<QProcess> m_process;
};

struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

// GET with the given authentication pair (none when user is empty).
HttpAnswer httpGet(quint16 port, const QString &pathAndQuery, const QString &user = QStringLiteral("kbz"),
                   const QString &password = QStringLiteral("gosrv"));

// The member check that opens the game server to this address.
bool memberCheck(quint16 webPort, const QString &id, const QString &password);

class LineClient {
public:
    bool connectTo(quint16 port);
    void send(const QString &line);            // CP932, ended by CR
    void sendRaw(const QByteArray &bytes);
    // The next line received (without CR LF), or nothing within the bound.
    std::optional<QString> next();
    // Lines up to and including the first one containing text; nothing when it never came.
    std::optional<QString> waitFor(const QString &text, QStringList *skipped = nullptr);
    bool waitClosed();
    void abort() { m_socket.abort(); }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Logs in after the greeting; returns false when the greeting never came.
    bool login(quint16 port, const QString &loginLine);

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

} // namespace kobanza::club::testing
