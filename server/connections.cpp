/*
 * Owns the game listening socket and one Session per accepted TCP connection, keyed by socket.
 * Incoming bytes are split into CR-ended lines, limited in size and rate, decoded from CP932 and
 * handed to the Listener. Outgoing lines are CP932-encoded with CR LF. A session ends through
 * drop, refuseAndClose or a disconnect. detach calls Listener::leaving at most once per logged-in
 * session, and forget erases the session and lowers its address count.
 */
#include "connections.h"

#include "clubconfig.h"
#include "membercheck.h"
#include "wire/cp932.h"
#include "wire/lobby_lines.h"
#include "wire/portcode.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace kobanza::club {

namespace {

// Ports the notice file can carry when the config asks for any free port.
constexpr int kFreePortFirst = 2400;
// Random picks never reach kFreePortLast, as bounded returns values below its argument.
constexpr int kFreePortLast = 11700;

} // namespace

Connections::Connections(const ClubConfig &config, Clock clock, Listener &listener, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_clock(std::move(clock))
    , m_listener(listener)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &Connections::accept);
}

Connections::~Connections()
{
    for (auto &entry : m_sessions) {
        // Signals to this object are cut first, so the queued forget and readFrom handlers cannot
        // run on a destroyed object; sockets are aborted rather than closed gracefully.
        entry.first->disconnect(this);
        entry.first->abort();
        entry.first->deleteLater();
    }
}

bool Connections::listen(QString &error)
{
    m_server->setListenBacklogSize(1024);
    if (m_config.gamePort != 0) {
        // A fixed port must be one encodePort accepts, because it is written into the notice file;
        // the check comes first, so such a port is never bound.
        if (!portcode::encodePort(m_config.gamePort)) {
            error = QStringLiteral("game/port %1 cannot be written into the notice file; choose another port "
                                   "between %2 and %3")
                        .arg(m_config.gamePort)
                        .arg(kFreePortFirst)
                        .arg(kFreePortLast);
            return false;
        }
        if (!m_server->listen(m_config.gameAddress, quint16(m_config.gamePort))) {
            error = QStringLiteral("game server cannot listen on %1 port %2: %3")
                        .arg(m_config.gameAddress.toString())
                        .arg(m_config.gamePort)
                        .arg(m_server->errorString());
            return false;
        }
        return true;
    }
    // Port 0 means up to 200 random tries in the range, skipping ports encodePort rejects or that
    // are already taken; after 200 failures listen fails.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int port = kFreePortFirst + int(QRandomGenerator::global()->bounded(kFreePortLast - kFreePortFirst));
        if (portcode::encodePort(port) && m_server->listen(m_config.gameAddress, quint16(port)))
            return true;
    }
    error = QStringLiteral("game server found no free port on %1").arg(m_config.gameAddress.toString());
    return false;
}

quint16 Connections::port() const
{
    return m_server->serverPort();
}

QHostAddress Connections::address() const
{
    return m_server->serverAddress();
}

void Connections::accept()
{
    while (m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        const QString key = MemberCheckLog::addressKey(socket->peerAddress());
        // Over either limit the connection is aborted at once, with no greeting, and is never
        // counted.
        if (int(m_sessions.size()) >= m_config.maxConnections
            || m_perAddress.value(key) >= m_config.maxConnectionsPerAddress) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Lines are small and must not wait for the peer's delayed acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Peers that vanish without closing are found by the system's probes.
        socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        auto session = std::make_unique<Session>();
        session->socket = socket;
        session->peer = socket->peerAddress();
        session->peerKey = key;
        // Both the login timeout and the idle timeout count from the moment of accepting.
        session->connectedMs = session->lastLineMs = m_clock();
        m_perAddress[key] += 1;
        Session &s = *session;
        // s stays valid after the move, because the map holds the unique_ptr and the Session
        // itself does not move.
        m_sessions.emplace(socket, std::move(session));

        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Queued, so forget runs after the socket has finished emitting disconnected.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); },
                Qt::QueuedConnection);
        send(s, QString::fromUtf16(wire::kGreeting));
    }
}

void Connections::readFrom(QTcpSocket *socket)
{
    const auto found = m_sessions.find(socket);
    if (found == m_sessions.end())
        return;
    Session &s = *found->second;
    // A closing session's bytes are read and thrown away so they do not pile up.
    if (s.closing) {
        socket->readAll();
        return;
    }
    s.input.append(socket->readAll());
    // lineFrom may close the session, and the lines still buffered are then left unprocessed.
    while (!s.closing) {
        const qsizetype cr = s.input.indexOf('\r');
        if (cr < 0) {
            // Without a CR yet, the buffered part may not exceed maxLineBytes; e.g. with the 8192
            // default, 8193 bytes with no CR drop the connection.
            if (s.input.size() > m_config.maxLineBytes)
                drop(s); // a line that never ends
            return;
        }
        QByteArray bytes = s.input.left(cr);
        s.input.remove(0, cr + 1);
        // Leading LF bytes are stripped so CR LF line ends also work; an LF inside the line is
        // kept.
        while (bytes.startsWith('\n'))
            bytes.remove(0, 1);
        // Every line counts against the rate, an empty one included.
        if (bytes.size() > m_config.maxLineBytes || !countLine(s)) {
            drop(s);
            return;
        }
        if (bytes.isEmpty())
            continue;
        m_listener.lineFrom(s, cp932::decode(bytes));
    }
}

bool Connections::countLine(Session &s)
{
    const qint64 now = m_clock();
    if (now - s.windowStartMs >= 1000) {
        s.windowStartMs = now;
        s.linesInWindow = 0;
    }
    if (++s.linesInWindow > m_config.maxLinesPerSecond)
        return false; // flooding
    // Only accepted lines refresh lastLineMs, which dropSilent uses for the idle timeout.
    s.lastLineMs = now;
    return true;
}

void Connections::dropSilent()
{
    const qint64 now = m_clock();
    for (auto &entry : m_sessions) {
        Session &s = *entry.second;
        if (s.closing)
            continue;
        // A session not yet logged in is judged against the login timeout from connectedMs;
        // otherwise, and while still within that time, the idle timeout applies.
        if (!s.loggedIn && now - s.connectedMs > qint64(m_config.loginTimeoutSeconds) * 1000)
            drop(s);
        else if (now - s.lastLineMs > qint64(m_config.idleTimeoutSeconds) * 1000)
            drop(s);
    }
}

QByteArray Connections::encodeLine(const QString &line)
{
    QString text = line;
    // CR and LF in the text become blanks, so one call can never send more than one line.
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return cp932::encode(text) + "\r\n";
}

void Connections::send(Session &s, const QString &line)
{
    sendBytes(s, encodeLine(line));
}

void Connections::sendToEach(const QList<Session *> &targets, const QString &line, const Session *except,
                             bool skipRefusers)
{
    // Encoded once, and the same bytes go to every target.
    const QByteArray bytes = encodeLine(line);
    const QList<Session *> copy = targets; // a slow reader may be dropped meanwhile
    for (Session *t : copy)
        if (t != except && !(skipRefusers && t->refusesTalk))
            sendBytes(*t, bytes);
}

void Connections::sendBytes(Session &s, const QByteArray &bytes)
{
    // Closing sessions and sockets no longer connected get nothing.
    if (s.closing || s.socket->state() != QAbstractSocket::ConnectedState)
        return;
    qsizetype done = 0;
    // The direct send is tried only with nothing queued, so bytes never overtake earlier ones
    // still in the socket's buffer.
    if (s.socket->bytesToWrite() == 0) {
        // Nothing queued: hand the line to the kernel at once, which spares
        // a round through the event loop per member when a room is told.
        const ssize_t n = ::send(int(s.socket->socketDescriptor()), bytes.constData(), size_t(bytes.size()),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        // If the send would block or fails, n is 0 or less and the whole line goes to the socket's
        // buffer.
        if (n > 0)
            done = n;
        if (done == bytes.size())
            return;
    }
    // The unsent rest plus what is already queued is measured against maxOutputBytes; e.g. with
    // the 1 MiB default and 1,040,000 bytes queued, a 10,000-byte line exceeds it.
    if (s.socket->bytesToWrite() + bytes.size() - done > m_config.maxOutputBytes) {
        drop(s); // the client does not read what it is sent
        return;
    }
    s.socket->write(bytes.constData() + done, bytes.size() - done);
}

void Connections::refuseAndClose(Session &s, const QString &notice)
{
    send(s, notice);
    // Set after the notice is sent, because sendBytes ignores closing sessions.
    s.closing = true;
    QTcpSocket *socket = s.socket;
    // disconnectFromHost is deferred so the notice can be flushed first; the abort after 5 seconds
    // ends a close that the peer never completes.
    QTimer::singleShot(0, socket, [socket] { socket->disconnectFromHost(); });
    QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
}

void Connections::drop(Session &s)
{
    // A second drop of the same session does nothing.
    if (s.closing)
        return;
    s.closing = true;
    QTcpSocket *socket = s.socket;
    // Leave the room and close outside of whatever loop found the fault.
    QTimer::singleShot(0, this, [this, socket] {
        const auto found = m_sessions.find(socket);
        if (found == m_sessions.end())
            return;
        detach(*found->second);
        socket->abort();
    });
}

void Connections::forget(QTcpSocket *socket)
{
    const auto found = m_sessions.find(socket);
    if (found == m_sessions.end())
        return;
    Session &s = *found->second;
    s.closing = true;
    detach(s);
    // The address count is lowered, and the key is removed at zero so m_perAddress keeps only live
    // addresses.
    if (--m_perAddress[s.peerKey] <= 0)
        m_perAddress.remove(s.peerKey);
    m_sessions.erase(found);
    // deleteLater, not delete, because the socket may still be delivering its own signal.
    socket->deleteLater();
}

void Connections::detach(Session &s)
{
    // Listener::leaving runs only for a logged-in session and only once, whether drop or forget
    // reaches detach first.
    const bool wasIn = s.loggedIn && !s.detached;
    s.detached = true;
    if (wasIn)
        m_listener.leaving(s);
}

Session *Connections::liveSession(const QString &userId)
{
    for (auto &entry : m_sessions) {
        Session &s = *entry.second;
        // Closing sessions are skipped, so a member who is being dropped is not found.
        if (s.loggedIn && !s.closing && s.userId == userId)
            return &s;
    }
    return nullptr;
}

QList<Session *> Connections::sessions() const
{
    // The pointers stay owned by m_sessions and become invalid once forget erases their session.
    QList<Session *> out;
    for (const auto &entry : m_sessions)
        out.append(entry.second.get());
    return out;
}

} // namespace kobanza::club
