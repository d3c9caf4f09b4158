#pragma once

#include "checkqueue.h"
#include "clock.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;
struct MHD_Daemon;
struct MHD_Connection;

namespace kobanza::club {

struct ClubConfig;
class MemberStore;
class MemberCheckLog;
class WebServer;

struct WebRequest {
    QByteArray method;
    QByteArray path;      // without the query
    QByteArray query;     // as sent: percent-encoded
    QHostAddress remote;
    QByteArray authorization;
};

struct WebResponse {
    int status = 200;
    QByteArray contentType = "text/plain; charset=Shift_JIS";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// How a route answers: at once, or later from any thread (the connection
// waits meanwhile without holding the event loop). Answer exactly once.
class WebReply {
public:
    void operator()(WebResponse response) const;

private:
    friend class WebServer;
    friend struct WebCallbacks;
    QPointer<WebServer> m_server;
    quint64 m_token = 0;
};

// The club's web server: the notice file, the member check and member data
// script, and the profile registration script. Every request must carry the
// configured authentication pair.
//
// It runs on libmicrohttpd in the club's event loop, which bounds what a
// client can make the club hold before any route sees the request: header
// bytes, connections in all and per address, idle and whole-request time.
// No route takes a body: one announced is refused before it is read.
class WebServer : public QObject {
    Q_OBJECT
public:
    WebServer(const ClubConfig &config, MemberStore &members, MemberCheckLog &checks,
              Clock clock = systemClock(), QObject *parent = nullptr);
    ~WebServer() override;

    void setNotice(const QByteArray &cp932Bytes) { m_notice = cp932Bytes; }
    bool listen(QString &error);
    quint16 port() const { return m_port; }
    bool secure() const;

    // A route for GET and HEAD; a path ending in "/" serves everything below it.
    using Route = std::function<void(const WebRequest &, WebReply)>;
    void addRoute(const QByteArray &path, Route route);

    // "fullname,handle,points,wins,losses,,residence,rank": the member data line.
    static QString memberLine(const QString &fullName, const QString &handle, int points, int wins,
                              int losses, const QString &profile, int rank);

    // Connections open now (for tests and the load tool).
    int connectionCount() const { return int(m_connections.size()); }

private:
    friend class WebReply;
    friend struct WebCallbacks;
    struct Connection;
    struct Pending;

    bool authorised(const WebRequest &request) const;
    // A file of web/filesFolder, or a 404 and a log line that says what is missing.
    WebResponse servedFile(const QString &name) const;
    void memberCheck(const WebRequest &request, WebReply reply);
    void answerLater(quint64 token, WebResponse response);
    bool loadTls(QString &error);
    void startPumping();
    void pump();
    void sweep();
    void shedIdle();
    void cut(Connection *c);
    const Route *findRoute(const QByteArray &path) const;

    const ClubConfig &m_config;
    MemberStore &m_members;
    MemberCheckLog &m_checks;
    Clock m_clock;
    QByteArray m_notice;
    quint16 m_port = 0;

    MHD_Daemon *m_daemon = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_runTimer = nullptr;
    QTimer *m_sweepTimer = nullptr;
    QByteArray m_certificate, m_key;
    QHash<QByteArray, Route> m_routes;
    QHash<MHD_Connection *, Connection *> m_connections;
    QHash<quint64, Pending *> m_waiting; // requests answered later, by token
    quint64 m_nextToken = 1;

    CheckQueue m_queue;
    QThreadPool m_pool;
    QString m_dummyHash; // checked for unknown IDs, so that they cost the same time
};

} // namespace kobanza::club
