#include "app/qt_transport.h"

namespace kobanza {

namespace {
// Socket errors other than a wrong state are reported as 10000 + Qt's code.
constexpr int kSocketErrorBase = 10000;
} // namespace

QtTransport::QtTransport()
{
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void QtTransport::connectToHost(const QString &host, quint16 port)
{
    m_socket.abort();
    m_socket.connectToHost(host, port);
}

void QtTransport::close()
{
    m_socket.abort();
}

bool QtTransport::write(const QByteArray &bytes)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        m_error = kWrongStateError;
        return false;
    }
    if (m_socket.write(bytes) != bytes.size()) {
        m_error = kSocketErrorBase + int(m_socket.error());
        return false;
    }
    m_socket.flush();
    return true;
}

qint64 QtTransport::bytesAvailable() const
{
    return m_socket.bytesAvailable();
}

bool QtTransport::readAll(QByteArray &out)
{
    // What arrived before the peer closed is still handed out.
    out = m_socket.readAll();
    if (!out.isEmpty())
        return true;
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        m_error = kWrongStateError;
        return false;
    }
    return true;
}

} // namespace kobanza
