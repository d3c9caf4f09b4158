#pragma once

// Test harness: the real kobanza-club on free loopback ports with a
// temporary database, clients that speak CP932 lines, and HTTP requests.

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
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
               const QStringList &extraClub = {}, const QStringList &extraWeb = {},
               const QStringList &extraSecurity = {});
    int admin(const QStringList &args, const QString &stdinText, QString *out = nullptr);
    // Stops the server at once, as a crash would, and starts it again on
    // the same database (new ports).
    bool restart();

    quint16 gamePort = 0;
    quint16 webPort = 0;
    QString configPath;
    QTemporaryDir dir;

private:
    bool launch();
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

// A plain socket from a chosen loopback address (127.0.0.2 and so on are
// other hosts to the club), for requests a well-behaved client never sends.
class RawSocket {
public:
    ~RawSocket();
    bool connectTo(quint16 port, const char *from = "127.0.0.1");
    bool send(const QByteArray &bytes);
    // Everything until the peer closes, or until a whole HTTP answer (headers
    // and Content-Length bytes) came, or the bound passed.
    QByteArray readAnswer(int boundMs = kWaitMs);
    // True when the peer closed the connection within the bound.
    bool closedWithin(int boundMs);
    void close();
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// The status code of a raw HTTP answer (0 when there is none).
int httpStatus(const QByteArray &answer);
QByteArray httpBody(const QByteArray &answer);
QByteArray basicAuth(const QString &user = QStringLiteral("kbz"), const QString &password = QStringLiteral("gosrv"));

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

// Two members at one table agree their game as the windows do: the
// applicant's conditions, the waiting member's acceptance, the
// applicant's acknowledgement. Only then does "/FIGHT" start the game.
// `conditions` is the applicant's "/CONDITION" line; none when it was
// sent already.
inline const QString kSampleConditions = QStringLiteral("/CONDITION@abc12346;佐藤;２級;2150;S1;30;BB");
template <class Client>
bool AgreeGame(Client &waiting, Client &applicant, const QString &conditions = kSampleConditions)
{
    if (!conditions.isEmpty()) {
        applicant.send(conditions);
        if (!waiting.waitFor(QStringLiteral("CONDITION")))
            return false;
    }
    waiting.send(QStringLiteral("OK;00K00"));
    if (!applicant.waitFor(QStringLiteral(":OK;")))
        return false;
    applicant.send(QStringLiteral("OKACK"));
    return bool(waiting.waitFor(QStringLiteral("OKACK")));
}

} // namespace kobanza::club::testing

namespace kobanza::testing {

// Lets the sockets work for a few milliseconds, then runs `eachSecond`
// (the programs' manual clocks move on), until `done`, within a bound
// that only a broken run reaches. The manual ticks (and their keep-alives)
// stay far below the server's flood limit.
inline bool PumpUntil(const std::function<bool()> &done, const std::function<void()> &eachSecond)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < club::testing::kWaitMs) {
        QEventLoop wait;
        QTimer::singleShot(5, &wait, &QEventLoop::quit);
        wait.exec();
        eachSecond();
        if (done())
            return true;
    }
    return false;
}

} // namespace kobanza::testing
