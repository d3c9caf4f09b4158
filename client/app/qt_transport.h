/*
 * The socket transport's declaration: one QTcpSocket per object, and the last failure's code kept
 * for errorNumber, zero until something fails.
 */
#pragma once

#include "ports/transport.h"

#include <QTcpSocket>

namespace kobanza {

// The game-server connection over a QTcpSocket.
class QtTransport final : public Transport {
public:
    QtTransport();
    void connectToHost(const QString &host, quint16 port) override;
    void close() override;
    bool write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override;
    bool readAll(QByteArray &out) override;
    int errorNumber() const override { return m_error; }

private:
    QTcpSocket m_socket;
    int m_error = 0;
};

} // namespace kobanza
