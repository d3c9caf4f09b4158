#pragma once

#include <QByteArray>
#include <QString>

namespace kobanza {

// The one TCP connection to the club's game server, as the link sees it.
// The program uses a QTcpSocket; unit tests use an in-memory fake.
class Transport {
public:
    // Error number of a read or write in the wrong connection state
    // (not connected, connection being set up or closed).
    static constexpr int kWrongStateError = 40006;

    virtual ~Transport() = default;

    // Starts an asynchronous connect; success shows only as received text.
    virtual void connectToHost(const QString &host, quint16 port) = 0;
    virtual void close() = 0;

    // Sends the bytes. False on failure, with errorNumber() set.
    virtual bool write(const QByteArray &bytes) = 0;

    virtual qint64 bytesAvailable() const = 0;

    // Reads everything that has arrived (possibly nothing). False on
    // failure, with errorNumber() set.
    virtual bool readAll(QByteArray &out) = 0;

    virtual int errorNumber() const = 0;
};

} // namespace kobanza
