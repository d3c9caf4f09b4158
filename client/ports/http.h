#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace kobanza {

// Plain HTTP GET with progress states, as the link's fetch uses it. The
// program uses QNetworkAccessManager; unit tests script the answers.
//
// Progress states: 1 resolving, 2 resolved, 3 connecting, 4 connected,
// 5 sending, 6 sent, 7 receiving, 8 received, 9 closing, 10 closed,
// 11 error, 12 complete (all data received with status 200).
class HttpClient {
public:
    struct Request {
        QUrl url;
        QString user;         // HTTP authentication; empty for none
        QString password;
        qint64 maxBytes = 0;  // a longer body is an error
        int timeoutMs = 30000;
    };

    virtual ~HttpClient() = default;

    // Starts a GET; a request still running is abandoned.
    virtual void get(const Request &request) = 0;

    // Reads up to maxBytes of the received body; empty when all is read.
    virtual QByteArray read(qint64 maxBytes) = 0;

    // Called with each progress state as the request advances.
    std::function<void(int state)> onState;
    // Called as the body arrives: bytes so far, and the total (-1 when unknown).
    std::function<void(qint64 received, qint64 total)> onProgress;
};

} // namespace kobanza
