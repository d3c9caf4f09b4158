/*
 * Relays each loopback client connection to the club's port and applies rules set by the test to
 * the lines on the way. accept() pairs each client socket with a new club socket, and pass() cuts
 * each direction's bytes into whole lines. For each line, forward() lets the first matching rule
 * drop it or keep it back. cut() tears every pair down, so the client has to connect again.
 */
#include "fault_proxy.h"

#include "wire/cp932.h"

#include <QHostAddress>

namespace kobanza::testing {

FaultProxy::~FaultProxy()
{
    // The sockets go with this object as its children; the pairs that
    // name them go first, and no signal of theirs reaches a pair after.
    for (Pair *p : std::as_const(m_pairs)) {
        p->client->disconnect();
        p->club->disconnect();
        delete p;
    }
}

bool FaultProxy::listen(quint16 clubPort)
{
    m_clubPort = clubPort;
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    // Port 0 lets the system pick a free port, which port() reports; the club port is stored first
    // because accept() reads it.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void FaultProxy::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        auto *p = new Pair;
        p->client = client;
        p->club = new QTcpSocket(this);
        client->setParent(this);
        m_pairs.append(p);
        // Counts connections ever accepted, not open ones, so a reconnect after cut() makes it 2.
        ++m_connections;
        QObject::connect(client, &QTcpSocket::readyRead, this, [this, p] { pass(p, Direction::ToClub); });
        QObject::connect(p->club, &QTcpSocket::readyRead, this, [this, p] { pass(p, Direction::ToClient); });
        // Either side closing closes the other.
        QTcpSocket *club = p->club;
        QObject::connect(client, &QTcpSocket::disconnected, club, [club] { club->disconnectFromHost(); });
        QObject::connect(club, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        p->club->connectToHost(QHostAddress::LocalHost, m_clubPort);
    }
}

void FaultProxy::pass(Pair *p, Direction d)
{
    QTcpSocket *from = d == Direction::ToClub ? p->client : p->club;
    QByteArray &buffer = d == Direction::ToClub ? p->fromClient : p->fromClub;
    buffer += from->readAll();
    // The client ends its lines with CR, the club with CR LF; the greeting
    // is passed as it comes.
    const char end = d == Direction::ToClub ? '\r' : '\n';
    // Each line keeps its terminator and is written unchanged: from "AB\rCD" the line "AB\r" goes
    // on and "CD" waits for more bytes.
    for (qsizetype at = buffer.indexOf(end); at >= 0; at = buffer.indexOf(end)) {
        const QByteArray line = buffer.left(at + 1);
        buffer.remove(0, at + 1);
        if (forward(d, line, p))
            (d == Direction::ToClub ? p->club : p->client)->write(line);
    }
    if (d == Direction::ToClient && buffer.contains("SelectCorner")) {
        p->client->write(buffer);
        buffer.clear();
    }
}

bool FaultProxy::forward(Direction d, const QByteArray &line, Pair *p)
{
    const QString text = cp932::decode(line);
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        Rule &r = m_rules[i];
        // The first matching rule decides; hold rules keep the line with its pair and are neither
        // counted as dropped nor used up.
        if (r.direction != d || !text.contains(r.text))
            continue;
        if (r.hold) {
            m_held.append({p, d, line});
            return false;
        }
        ++m_dropped;
        // A rule with count 2 loses two lines and is then removed; count -1 never reaches zero, so
        // it stays.
        if (r.count > 0 && --r.count == 0)
            m_rules.removeAt(i);
        return false;
    }
    return true;
}

void FaultProxy::drop(Direction d, const QString &text, int count)
{
    m_rules.append({d, text, count, false});
}

void FaultProxy::blackHole(Direction d, const QString &text)
{
    // Removing back to front keeps the indexes valid; only the unlimited drop rule of that
    // direction goes, so each direction has at most one black hole.
    for (qsizetype i = m_rules.size() - 1; i >= 0; --i)
        if (m_rules[i].direction == d && m_rules[i].count < 0 && !m_rules[i].hold)
            m_rules.removeAt(i);
    if (!text.isEmpty())
        m_rules.append({d, text, -1, false});
}

void FaultProxy::hold(Direction d, const QString &text)
{
    m_rules.append({d, text, -1, true});
}

void FaultProxy::release()
{
    // Hold rules go first so later lines pass; kept lines are written in arrival order, except
    // those whose pair is no longer listed.
    for (qsizetype i = m_rules.size() - 1; i >= 0; --i)
        if (m_rules[i].hold)
            m_rules.removeAt(i);
    for (const Held &h : std::as_const(m_held))
        if (m_pairs.contains(h.pair))
            (h.direction == Direction::ToClub ? h.pair->club : h.pair->client)->write(h.line);
    m_held.clear();
}

void FaultProxy::cut()
{
    for (Pair *p : std::as_const(m_pairs)) {
        for (QTcpSocket *socket : {p->client, p->club}) {
            // Signals are cut before the abort so that no disconnected or readyRead handler
            // reaches the pair deleted below; the sockets themselves are deleted once the event
            // loop runs.
            socket->disconnect();
            socket->abort();
            socket->deleteLater();
        }
        delete p;
    }
    m_pairs.clear();
    m_held.clear();
}

} // namespace kobanza::testing
