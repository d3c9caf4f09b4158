#pragma once

// A proxy between a client and kobanza-club for tests: it passes the lines
// of both directions on, and on command drops the next lines that contain
// a text, holds them back, or cuts the connection as if the club closed it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace kobanza::testing {

class FaultProxy : public QObject {
public:
    enum class Direction { ToClub, ToClient };
    ~FaultProxy() override;

    // Listens on a free loopback port and passes every connection on to the
    // club's port.
    bool listen(quint16 clubPort);
    quint16 port() const { return m_server.serverPort(); }

    // The next `count` lines in that direction that contain `text` are lost.
    void drop(Direction d, const QString &text, int count = 1);
    // Every line in that direction that contains `text` is lost until
    // the rule is lifted (an empty text lifts it).
    void blackHole(Direction d, const QString &text);
    // Lines in that direction that contain `text` wait until release().
    void hold(Direction d, const QString &text);
    void release();
    // Closes both sides of every connection now.
    void cut();

    int droppedLines() const { return m_dropped; }
    int connections() const { return m_connections; }

private:
    struct Rule {
        Direction direction;
        QString text;
        int count; // -1: until lifted
        bool hold;
    };
    struct Pair {
        QTcpSocket *client = nullptr;
        QTcpSocket *club = nullptr;
        QByteArray fromClient, fromClub;
    };
    void accept();
    void pass(Pair *p, Direction d);
    // What becomes of one line: false when it is lost or held.
    bool forward(Direction d, const QByteArray &line, Pair *p);

    QTcpServer m_server;
    quint16 m_clubPort = 0;
    QList<Pair *> m_pairs;
    QList<Rule> m_rules;
    struct Held {
        Pair *pair;
        Direction direction;
        QByteArray line;
    };
    QList<Held> m_held;
    int m_dropped = 0;
    int m_connections = 0;
};

} // namespace kobanza::testing
