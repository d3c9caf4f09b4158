#pragma once

#include "clock.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class QHttpServer;
class QHttpServerRequest;

namespace kobanza::club {

struct ClubConfig;
class MemberStore;
class MemberCheckLog;

// The club's web server: the notice file, the member check and member data
// script, and the profile registration script. Every request must carry the
// configured authentication pair.
class WebServer : public QObject {
    Q_OBJECT
public:
    WebServer(const ClubConfig &config, MemberStore &members, MemberCheckLog &checks,
              Clock clock = systemClock(), QObject *parent = nullptr);
    ~WebServer() override;

    void setNotice(const QByteArray &cp932Bytes) { m_notice = cp932Bytes; }
    bool listen(QString &error);
    quint16 port() const { return m_port; }

    // "fullname,handle,points,wins,losses,,residence,rank": the member data line.
    static QString memberLine(const QString &fullName, const QString &handle, int points, int wins,
                              int losses, const QString &profile, int rank);

private:
    bool authorised(const QHttpServerRequest &request) const;

    const ClubConfig &m_config;
    MemberStore &m_members;
    MemberCheckLog &m_checks;
    Clock m_clock;
    QHttpServer *m_http = nullptr;
    QByteArray m_notice;
    quint16 m_port = 0;
};

} // namespace kobanza::club
