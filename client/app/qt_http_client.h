#pragma once

#include "ports/http.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QPointer>

class QNetworkReply;

namespace kobanza {

// HTTP GET over QNetworkAccessManager. A reply counts as complete only with
// status 200 and a body within the request's limit; anything else is an
// error (state 11).
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;
    void get(const Request &request) override;
    QByteArray read(qint64 maxBytes) override;

private:
    void abandon();
    void report(int state);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    qint64 m_readPos = 0;
    qint64 m_maxBytes = 0;
    bool m_receiving = false;
};

} // namespace kobanza
