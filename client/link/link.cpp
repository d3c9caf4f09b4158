#include "link/link.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "wire/scramble.h"
#include "ports/dialogs.h"
#include "ports/transport.h"

namespace kobanza {

namespace {
const QString kSendFailed =
    QStringLiteral("何らかのトラブルが発生しており送信出来ません。終了してください。");
}

Link::Link(Transport &transport, Dialogs &dialogs, const LocalFiles &files)
    : m_transport(transport)
    , m_dialogs(dialogs)
    , m_files(files)
    , m_inbox(1)
{
}

QString Link::inbox(int i) const
{
    return i >= 1 && size_t(i) < m_inbox.size() ? m_inbox[size_t(i)] : QString();
}

void Link::setInbox(int i, const QString &text)
{
    if (i < 1)
        return;
    if (size_t(i) >= m_inbox.size())
        m_inbox.resize(size_t(i) + 1);
    m_inbox[size_t(i)] = text;
}

void Link::dropPartialLine()
{
    m_recvPending = false;
    m_recvBuffer.clear();
}

void Link::descrambleServerAddress()
{
    m_serverHost = scramble::descramble(m_scrambledAddress);
}

QString Link::connectHost() const
{
    if (m_files.exists(files::HostOverride)) {
        const QString host = m_files.readText(files::HostOverride).trimmed();
        if (!host.isEmpty())
            return host;
    }
    return m_serverHost;
}

void Link::connectServer()
{
    m_transport.connectToHost(connectHost(), quint16(m_serverPort));
}

void Link::closeServer()
{
    m_transport.close();
    m_held.clear(); // unread lines of a closed connection are not handed to the next one
}

void Link::sendMessage(const QString &text)
{
    // A line break inside the text would put a second command on the wire.
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    QByteArray bytes = cp932::encode(line);
    bytes.append('\r');
    if (m_transport.write(bytes))
        return;
    if (m_currentWindow == Window::Game)
        return; // the game window notices trouble by its own watchdogs
    m_sendBroken = true;
    if (!m_placementPending)
        m_dialogs.inform(kSendFailed);
}

void Link::recordReceiveError(int number)
{
    if (m_pairGame)
        return;
    m_receiveErrorNumber = number;
    m_receiveError = number == Transport::kWrongStateError ? 1 : 2;
}

void Link::receiveMessages()
{
    m_recvIncomplete = false;
    QByteArray chunk;
    if (!m_transport.readAll(chunk)) {
        recordReceiveError(m_transport.errorNumber());
        return;
    }
    if (chunk.isEmpty())
        return;
    const bool endsLine = chunk.endsWith('\n');
    if (m_recvPending)
        m_recvBuffer.append(chunk);
    else
        m_recvBuffer = chunk;
    if (!endsLine) {
        m_recvPending = true;
        m_recvIncomplete = true;
        if (m_recvBuffer.size() > kMaxPendingBytes) {
            // A line that never ends: drop it rather than grow without bound.
            m_recvBuffer.clear();
            m_recvPending = false;
            recordReceiveError(kOutOfMemoryError);
        }
        return;
    }
    m_recvPending = false;
    cut();
}

void Link::cut()
{
    // Message 1 runs up to the first CR; message k starts two bytes after
    // the (k-1)-th CR (skipping its LF) and runs up to the k-th CR. What
    // follows the last CR is dropped.
    m_inboxCount = 0;
    const char *data = m_recvBuffer.constData();
    const qsizetype size = m_recvBuffer.size();
    qsizetype start = 0;
    for (qsizetype p = 0; p < size; ++p) {
        if (data[p] != '\r')
            continue;
        ++m_inboxCount;
        const QString message = start < p ? cp932::decode(QByteArrayView(data + start, p - start)) : QString();
        setInbox(m_inboxCount, message);
        start = p + 2;
    }
    m_recvBuffer.clear();
}

void Link::poll(const std::function<bool(const QString &)> &handle)
{
    while (!m_held.empty()) {
        const QString message = m_held.front();
        m_held.pop_front();
        if (!handle(message))
            return;
    }
    receiveMessages();
    if (m_recvIncomplete)
        return;
    for (int i = 1; size_t(i) < m_inbox.size() && !m_inbox[size_t(i)].isEmpty(); ++i) {
        const QString message = m_inbox[size_t(i)];
        m_inbox[size_t(i)].clear();
        if (!handle(message)) {
            for (int j = i + 1; size_t(j) < m_inbox.size() && !m_inbox[size_t(j)].isEmpty(); ++j) {
                m_held.push_back(m_inbox[size_t(j)]);
                m_inbox[size_t(j)].clear();
            }
            return;
        }
    }
}

} // namespace kobanza
