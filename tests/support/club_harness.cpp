/*
 * Runs the club server as a child process for tests and talks to it over loopback. ClubProcess
 * writes an INI config into its temporary directory, adds members through one-shot runs of the
 * server binary, then launches the server with port 0 and reads the chosen game and web ports from
 * its standard output. httpGet goes through Qt networking, RawSocket uses POSIX sockets bound to a
 * chosen loopback source for hand-made requests, and LineClient exchanges CP932 lines over a
 * QTcpSocket. Every wait is bounded by kWaitMs, and ensureApp runs first wherever Qt sockets or
 * event loops are needed.
 */
#include "club_harness.h"

#include "wire/cp932.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kobanza::club::testing {

// Creates the single Qt application object only once; argc and argv are static because
// QCoreApplication keeps referring to them for its whole life.
void ensureApp()
{
    static int argc = 1;
    static char name[] = "club_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

ClubProcess::~ClubProcess()
{
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(kWaitMs);
    }
}

// Runs a separate invocation of the server binary on the same config, feeds stdinText plus a
// newline on standard input, and returns the exit code, or -1 when it never started; out gets
// standard output followed by standard error.
int ClubProcess::admin(const QStringList &args, const QString &stdinText, QString *out)
{
    QProcess p;
    p.start(QStringLiteral(KOBANZA_CLUB_BINARY), QStringList{QStringLiteral("--config"), configPath} + args);
    if (!p.waitForStarted(kWaitMs))
        return -1;
    p.write(stdinText.toUtf8() + "\n");
    // Closing the write channel gives the child end-of-file, so a command reading standard input
    // does not wait for more.
    p.closeWriteChannel();
    p.waitForFinished(kWaitMs);
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

bool ClubProcess::start(const QList<TestMember> &members, const QStringList &extraGame,
                        const QStringList &extraClub, const QStringList &extraWeb,
                        const QStringList &extraSecurity)
{
    ensureApp();
    gamePort = webPort = 0;
    // The config must exist before the members are added, because admin passes it with --config.
    configPath = dir.filePath(QStringLiteral("club.ini"));
    QFile ini(configPath);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // Port 0 in the game and web sections lets the server pick free ports, which launch then
    // learns from its output.
    QStringList lines = {
        QStringLiteral("[game]"), QStringLiteral("address=127.0.0.1"), QStringLiteral("port=0"),
        QStringLiteral("maxConnectionsPerAddress=20")};
    lines += extraGame;
    lines += QStringList{QStringLiteral("[web]"), QStringLiteral("address=127.0.0.1"), QStringLiteral("port=0")};
    lines += extraWeb;
    lines += QStringList{QStringLiteral("[database]"), QStringLiteral("path=club.sqlite"), QStringLiteral("[security]")};
    // The default iteration count is added only when the extra security lines don't set one, so a
    // test can choose its own without a duplicate key.
    if (!extraSecurity.join(u'\n').contains(u"pbkdf2Iterations"))
        lines += QStringLiteral("pbkdf2Iterations=1000");
    lines += extraSecurity;
    lines += QStringList{QStringLiteral("[club]"),
              QStringLiteral("version=VER N2.52"), QStringLiteral("clockManual=13"),
              QStringLiteral("noticeText=お知らせです。")};
    lines += extraClub;
    // Each extra list lands under the section header written just before it, e.g. extraWeb goes
    // into [web] and extraClub into [club].
    ini.write(lines.join(u'\n').toUtf8() + "\n");
    ini.close();

    // Each member is added with "member add" and the password on standard input; the first nonzero
    // exit stops start before the server is launched.
    for (const TestMember &m : members)
        if (admin({QStringLiteral("member"), QStringLiteral("add"), m.id, m.fullName, m.handle,
                   QString::number(m.points)},
                  m.password)
            != 0)
            return false;
    return launch();
}

bool ClubProcess::restart()
{
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(kWaitMs);
    }
    // Zeroed so launch waits for the new process to announce its ports instead of returning at
    // once with the old ones.
    gamePort = webPort = 0;
    return launch();
}

bool ClubProcess::launch()
{
    m_process = std::make_unique<QProcess>();
    m_process->start(QStringLiteral(KOBANZA_CLUB_BINARY), {QStringLiteral("--config"), configPath});
    if (!m_process->waitForStarted(kWaitMs))
        return false;
    QByteArray out;
    static const QRegularExpression game(QStringLiteral("game server on \\S+ port (\\d+)"));
    static const QRegularExpression web(QStringLiteral("web server on https?://[^:]+:(\\d+)/"));
    while (gamePort == 0 || webPort == 0) {
        if (!m_process->waitForReadyRead(kWaitMs))
            return false;
        // Output is accumulated and matched as a whole, since an announcement may arrive split
        // over two reads.
        out += m_process->readAllStandardOutput();
        const QString text = QString::fromUtf8(out);
        if (const auto m = game.match(text); m.hasMatch())
            gamePort = quint16(m.captured(1).toInt());
        if (const auto m = web.match(text); m.hasMatch())
            webPort = quint16(m.captured(1).toInt());
    }
    return true;
}

// Spins the event loop through QTest::qWaitFor until the reply finishes; past kWaitMs the reply is
// aborted, and the status then reads 0 when no HTTP status arrived.
HttpAnswer httpGet(quint16 port, const QString &pathAndQuery, const QString &user, const QString &password)
{
    ensureApp();
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(pathAndQuery)));
    if (!user.isEmpty())
        request.setRawHeader("Authorization", "Basic " + (user + u':' + password).toUtf8().toBase64());
    QNetworkReply *reply = manager.get(request);
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs))
        reply->abort();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    delete reply;
    return answer;
}

bool memberCheck(quint16 webPort, const QString &id, const QString &password)
{
    const HttpAnswer a = httpGet(webPort, QStringLiteral("cgibin/Manager.cgi?UserID=%1&Password=%2").arg(id, password));
    // Counts as passing only with HTTP 200 and a body that lacks "not found".
    return a.status == 200 && !a.body.contains("not found");
}

RawSocket::~RawSocket()
{
    close();
}

void RawSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Binding to `from` before connecting makes the connection come from that source address; false
// when socket, bind or connect fails.
bool RawSocket::connectTo(quint16 port, const char *from)
{
    close();
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
        return false;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &peer.sin_addr);
    return ::connect(m_fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) == 0;
}

bool RawSocket::send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process; partial sends loop until every byte is out.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// With headers ending at offset 100 and Content-Length 5, it returns once the buffer holds 109
// bytes; without Content-Length it reads until the peer closes, recv fails or the bound passes.
QByteArray RawSocket::readAnswer(int boundMs)
{
    QByteArray in;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < boundMs) {
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end >= 0) {
            static const QRegularExpression length(QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"));
            const auto m = length.match(QString::fromLatin1(in.left(end)));
            if (m.hasMatch() && in.size() - end - 4 >= m.captured(1).toLongLong())
                return in;
        }
        pollfd p{m_fd, POLLIN, 0};
        // Waits only for the remaining time, but at least 1 ms, so the timeout never reaches 0 or
        // a negative value, which poll treats as waiting forever.
        if (::poll(&p, 1, int(qMax<qint64>(1, boundMs - timer.elapsed()))) <= 0)
            break;
        char buffer[16384];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        in.append(buffer, n);
    }
    return in;
}

// Arriving data is read and dropped; a recv of 0 or an error counts as closed, while a poll
// timeout or the bound passing means still open.
bool RawSocket::closedWithin(int boundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < boundMs) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(qMax<qint64>(1, boundMs - timer.elapsed()))) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return true;
    }
    return false;
}

int httpStatus(const QByteArray &answer)
{
    if (!answer.startsWith("HTTP/1."))
        return 0;
    // Takes the three digits after "HTTP/1.x ", e.g. "HTTP/1.1 404 Not Found" gives 404.
    return answer.mid(9, 3).toInt();
}

QByteArray httpBody(const QByteArray &answer)
{
    const qsizetype end = answer.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : answer.mid(end + 4);
}

QByteArray basicAuth(const QString &user, const QString &password)
{
    // A whole header line with its CRLF, ready to splice into a hand-written request.
    return "Authorization: Basic " + (user + u':' + password).toUtf8().toBase64() + "\r\n";
}

bool LineClient::connectTo(quint16 port)
{
    ensureApp();
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    return m_socket.waitForConnected(kWaitMs);
}

void LineClient::send(const QString &line)
{
    sendRaw(cp932::encode(line) + "\r");
}

void LineClient::sendRaw(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.waitForBytesWritten(kWaitMs);
}

// Keeps a buffer across calls, so extra lines from one read wait for later calls; nothing is
// returned only when no complete line is buffered and nothing arrives within kWaitMs.
std::optional<QString> LineClient::next()
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            return cp932::decode(line);
        }
        // Checking what Qt already holds first avoids blocking in waitForReadyRead while data sits
        // unread.
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(kWaitMs))
            return std::nullopt;
        m_buffer += m_socket.readAll();
    }
}

std::optional<QString> LineClient::waitFor(const QString &text, QStringList *skipped)
{
    while (const auto line = next()) {
        if (line->contains(text))
            return line;
        if (skipped)
            skipped->append(*line);
    }
    return std::nullopt;
}

// Drains whatever still arrives into the buffer until a wait times out, so those lines stay
// readable through next, then reports whether the socket ended disconnected.
bool LineClient::waitClosed()
{
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return true;
    while (m_socket.waitForReadyRead(kWaitMs))
        m_buffer += m_socket.readAll();
    return m_socket.state() == QAbstractSocket::UnconnectedState;
}

// Waits for the greeting before sending, but does not wait for any reply to the login line.
bool LineClient::login(quint16 port, const QString &loginLine)
{
    if (!connectTo(port) || !waitFor(QStringLiteral("SelectCorner")))
        return false;
    send(loginLine);
    return true;
}

} // namespace kobanza::club::testing
