/*
 * Fetches one URL at a time into memory for the HTTP port. get abandons any pending reply, resets
 * the buffer and reports numbered states as the request goes out and data arrives; read then hands
 * the finished body out in chunks from a moving position. A reply ends either with states 8, 10
 * and 12, or with 11 and an empty body when the status is not 200, the transfer fails or the body
 * exceeds maxBytes.
 */
#include "app/qt_http_client.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace kobanza {

QtHttpClient::QtHttpClient() = default;

QtHttpClient::~QtHttpClient()
{
    abandon();
}

void QtHttpClient::report(int state)
{
    if (onState)
        onState(state);
}

void QtHttpClient::abandon()
{
    if (m_reply) {
        // Disconnecting first keeps abort from running the finished handler on a reply no longer
        // wanted.
        m_reply->disconnect();
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_reply = nullptr;
}

void QtHttpClient::get(const Request &request)
{
    abandon();
    m_body.clear();
    m_readPos = 0;
    m_maxBytes = request.maxBytes;
    m_receiving = false;

    QNetworkRequest req(request.url);
    req.setTransferTimeout(request.timeoutMs);
    // Redirects are followed unless they go from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Credentials go in the first request rather than after a challenge.
    if (!request.user.isEmpty()) {
        const QByteArray pair = (request.user + u':' + request.password).toUtf8();
        // For user "a" and password "b" the header carries the base64 of "a:b".
        req.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }

    report(1);
    report(3);
    report(5);
    QNetworkReply *reply = m_manager.get(req);
    m_reply = reply;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { report(6); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this](qint64 received, qint64 total) {
        if (onProgress)
            onProgress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
        if (!m_receiving) {
            m_receiving = true;
            report(7);
        }
        m_body.append(reply->readAll());
        // A limit of zero or less means none; past it the reply is dropped at once rather than
        // read to its end.
        if (m_maxBytes > 0 && m_body.size() > m_maxBytes) {
            m_body.clear();
            abandon();
            report(11);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        // A reply abandoned meanwhile is ignored, since m_reply no longer points to it.
        if (reply != m_reply)
            return;
        m_body.append(reply->readAll());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = reply->error() == QNetworkReply::NoError && status == 200 &&
                        (m_maxBytes <= 0 || m_body.size() <= m_maxBytes);
        reply->deleteLater();
        m_reply = nullptr;
        if (!ok) {
            m_body.clear();
            report(11);
            return;
        }
        report(8);
        report(10);
        report(12);
    });
}

QByteArray QtHttpClient::read(qint64 maxBytes)
{
    // Example: a 10-byte body read from position 4 with maxBytes 100 yields 6 bytes; the next read
    // yields nothing.
    const qint64 n = std::min<qint64>(maxBytes, m_body.size() - m_readPos);
    if (n <= 0)
        return {};
    QByteArray chunk = m_body.mid(m_readPos, n);
    m_readPos += n;
    return chunk;
}

} // namespace kobanza
