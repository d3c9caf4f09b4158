#pragma once

#include "clock.h"
#include "session.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <unordered_map>

class QTcpServer;
class QTcpSocket;

namespace kobanza::club {

struct ClubConfig;

// The game server's TCP side: it accepts connections within the limits of
// the config (connections in all and per address), cuts what arrives into
// lines ended by CR (bounded in length and in lines per second), decodes
// them from CP932, and sends lines ended by CR LF, dropping a member who
// does not read what he is sent.
class Connections : public QObject {
    Q_OBJECT
public:
    // What the game server is told of its connections.
    class Listener {
    public:
        // A line arrived (not empty, decoded).
        virtual void lineFrom(Session &s, const QString &line) = 0;
        // A logged-in member's connection goes, once: whatever he held in
        // the rooms is given up.
        virtual void leaving(Session &s) = 0;

    protected:
        ~Listener() = default;
    };

    Connections(const ClubConfig &config, Clock clock, Listener &listener, QObject *parent = nullptr);
    ~Connections() override;

    // Listens on the configured address and port. Port 0 picks a free port
    // that the notice file can carry.
    bool listen(QString &error);
    quint16 port() const;
    QHostAddress address() const;
    int count() const { return int(m_sessions.size()); }

    void send(Session &s, const QString &line);
    void sendToEach(const QList<Session *> &targets, const QString &line, const Session *except, bool skipRefusers);
    // Sends the notice, then closes the connection (the member is told why).
    void refuseAndClose(Session &s, const QString &notice);
    // Closes the connection outside of whatever loop found the fault.
    void drop(Session &s);
    // Drops connections that never logged in or went silent.
    void dropSilent();

    // The logged-in session of this user ID that is not closing, if any.
    Session *liveSession(const QString &userId);
    QList<Session *> sessions() const;

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    // Counts a line against the flood limit; false when the member floods.
    bool countLine(Session &s);
    void sendBytes(Session &s, const QByteArray &bytes);
    void forget(QTcpSocket *socket);
    void detach(Session &s);

    static QByteArray encodeLine(const QString &line);

    const ClubConfig &m_config;
    Clock m_clock;
    Listener &m_listener;
    QTcpServer *m_server = nullptr;
    std::unordered_map<QTcpSocket *, std::unique_ptr<Session>> m_sessions;
    QHash<QString, int> m_perAddress;
};

} // namespace kobanza::club
