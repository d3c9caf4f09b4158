/*
 * Serves the club's HTTP side with libmicrohttpd, driven from the Qt event loop rather than by
 * threads of the daemon's own. Each request passes through onUri, which creates its Pending, then
 * onAccess, which refuses bodies and other verbs, finds a route, checks Basic credentials and
 * calls the route with a WebReply. A route may answer at once or later; WebReply brings every
 * answer to the server's thread, where answerLater stores it and resumes the suspended connection
 * so that onAccess can queue it. Connection records shared by the callbacks let sweep and shedIdle
 * cut slow or idle sockets, and member checks hash passwords on a thread pool behind a CheckQueue.
 */
#include "webserver.h"

#include "clubconfig.h"
#include "wire/cp932.h"
#include "wire/user_ids.h"
#include "membercheck.h"
#include "memberstore.h"
#include "passwordhash.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>
#include <optional>
#include <QUuid>
#include <microhttpd.h>
#include <openssl/crypto.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace kobanza::club {

namespace {

// A longer password counts as a failed check before any hash runs.
constexpr int kMaxPasswordChars = 64;
// MemberStatus.cgi cuts a profile to this many characters after removing its line breaks.
constexpr int kMaxProfileChars = 1000;

// Only differences of these stamps are used: requestStart against now in sweep and shedIdle.
qint64 monotonicMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The body is encoded in the club's code page; contentType is not set here, so it keeps
// WebResponse's default.
WebResponse textResponse(const QString &text, int status = MHD_HTTP_OK)
{
    WebResponse r;
    r.status = status;
    r.body = cp932::encode(text);
    return r;
}

// ASCII status text for refusals; a newline is appended to the given text.
WebResponse plainResponse(int status, const QByteArray &text)
{
    WebResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=us-ascii";
    r.body = text + "\n";
    return r;
}

// Query values are percent-encoded bytes: UTF-8 when they read as UTF-8,
// otherwise the club's code page.
QString queryValue(const WebRequest &request, const QByteArray &key)
{
    // Pairs are scanned in order and the first whose raw key matches exactly wins; a pair without
    // '=' is skipped. For "UserID=ab%41&Password=x" and key "UserID" the bytes are "abA".
    for (const QByteArray &pair : request.query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0 || pair.left(eq) != key)
            continue;
        const QByteArray bytes = QByteArray::fromPercentEncoding(pair.mid(eq + 1));
        // A fresh decoder per value: any invalid UTF-8 sequence sets hasError, and then the whole
        // value is decoded again as CP932.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            text = cp932::decode(bytes);
        return text;
    }
    // An absent key gives an empty string, which the member check then treats as a missing
    // password.
    return {};
}

// A NUL or another control character in an ID or a password is refused
// before any hash sees it: the hash pads a short key with NULs, so
// "alicepass" followed by a NUL would pass for "alicepass".
bool hasControlCharacter(const QString &text)
{
    // Other_Control covers the C0 and C1 controls, so NUL, tab, CR and LF are all refused.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Both sides are hashed first so that CRYPTO_memcmp always compares two 32-byte digests, whatever
// the lengths of the inputs, in a time that does not depend on where they differ.
bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    const QByteArray ha = QCryptographicHash::hash(a, QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    return CRYPTO_memcmp(ha.constData(), hb.constData(), size_t(ha.size())) == 0;
}

// Each CR and each LF becomes one space, so "a\r\nb" becomes "a  b" and a value can never add a
// line to the answer.
QString withoutBreaks(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The challenge makes a browser ask for the credentials that authorised() compares.
WebResponse unauthorised()
{
    WebResponse r = textResponse(QStringLiteral("authorization required"), MHD_HTTP_UNAUTHORIZED);
    r.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"kobanza-club\"")));
    return r;
}

// With MUST_COPY the daemon keeps its own copy of the body, so `answer` may go away after this
// returns; destroying the response only drops this reference to the queued one. MHD_NO, also when
// no response could be made, tells the daemon to close the connection.
MHD_Result queue(MHD_Connection *connection, const WebResponse &answer)
{
    MHD_Response *response = MHD_create_response_from_buffer(size_t(answer.body.size()),
                                                              const_cast<char *>(answer.body.constData()),
                                                              MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.constData());
    for (const auto &header : answer.headers)
        MHD_add_response_header(response, header.first.constData(), header.second.constData());
    const MHD_Result result = MHD_queue_response(connection, unsigned(answer.status), response);
    MHD_destroy_response(response);
    return result;
}

// A missing header gives an empty array, so callers test isEmpty.
QByteArray header(MHD_Connection *connection, const char *name)
{
    const char *value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value ? QByteArray(value) : QByteArray();
}

// Fills `out` or sets `error`; the contents must hold a PEM BEGIN marker.
bool readPem(const QString &path, QByteArray &out, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // At most 1 MiB (1 << 20 bytes) is read; anything beyond is dropped.
    out = file.read(1 << 20);
    if (!out.contains("-----BEGIN ")) {
        error = QStringLiteral("%1 is not a PEM file").arg(path);
        return false;
    }
    return true;
}

} // namespace

// One open connection: its socket and when its current request began.
struct WebServer::Connection {
    // The daemon's handle, which is also the key of this record in m_connections.
    MHD_Connection *handle = nullptr;
    // Set to -1 by cut, or when the daemon gave no descriptor; sweep and shedIdle skip such
    // connections.
    int fd = -1;
    qint64 requestStart = 0; // or since the last answer, while idle
    bool inRequest = false;  // its request line has come
    bool waiting = false;    // suspended until its answer comes
};

// One request from its first line to its answer.
struct WebServer::Pending {
    // The full request target with its query string: the url onAccess receives lacks the query, so
    // readRequest takes it from here.
    QByteArray uri;
    // Set on the first onAccess call; later calls for the same request only deliver the answer.
    bool started = false;
    // Set once `answer` holds the response; answerLater ignores any further reply.
    bool answered = false;
    WebResponse answer;
    MHD_Connection *connection = nullptr;
    // Given when the request reaches a route; onCompleted removes it from m_waiting only when it
    // is nonzero.
    quint64 token = 0;
};

// The daemon's C callbacks; each gets the WebServer as `cls`.
struct WebCallbacks {
    // The first callback of every request: its return value becomes the `*context` that onAccess
    // and onCompleted receive. Marking the connection inRequest keeps shedIdle from cutting it.
    static void *onUri(void *cls, const char *uri, MHD_Connection *connection)
    {
        if (WebServer::Connection *c = static_cast<WebServer *>(cls)->m_connections.value(connection))
            c->inRequest = true;
        auto *pending = new WebServer::Pending;
        pending->uri = QByteArray(uri);
        return pending;
    }

    // Runs once when a request ends, answered or not. Dropping its token means a late WebReply
    // finds nothing in answerLater; the connection's times reset so that its idle age counts from
    // now.
    static void onCompleted(void *cls, MHD_Connection *connection, void **context, MHD_RequestTerminationCode)
    {
        auto *server = static_cast<WebServer *>(cls);
        auto *pending = static_cast<WebServer::Pending *>(*context);
        if (pending) {
            if (pending->token)
                server->m_waiting.remove(pending->token);
            delete pending;
            *context = nullptr;
        }
        if (WebServer::Connection *c = server->m_connections.value(connection)) {
            c->requestStart = monotonicMs();
            c->waiting = false;
            c->inRequest = false;
        }
    }

    // A started connection gets its record and may make shedIdle cut an idle one; a closed one
    // loses its record (take gives null for an unknown handle, which delete accepts).
    static void onConnection(void *cls, MHD_Connection *connection, void **, MHD_ConnectionNotificationCode what)
    {
        auto *server = static_cast<WebServer *>(cls);
        if (what == MHD_CONNECTION_NOTIFY_STARTED) {
            auto *c = new WebServer::Connection;
            c->handle = connection;
            if (const MHD_ConnectionInfo *info =
                    MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
                c->fd = info->connect_fd;
            c->requestStart = monotonicMs();
            server->m_connections.insert(connection, c);
            server->shedIdle();
        } else {
            delete server->m_connections.take(connection);
        }
    }

    // Nothing of a body is read (no route takes one), and only GET and HEAD.
    static std::optional<WebResponse> refused(MHD_Connection *connection, const QByteArray &verb)
    {
        // Any Content-Length but "0", or any Transfer-Encoding, gets 413 before the verb is looked
        // at, so a POST with a body gets 413 rather than 405.
        const QByteArray length = header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        if ((!length.isEmpty() && length.trimmed() != "0")
            || !header(connection, MHD_HTTP_HEADER_TRANSFER_ENCODING).isEmpty())
            return plainResponse(MHD_HTTP_CONTENT_TOO_LARGE, "no body is accepted here");
        if (verb != MHD_HTTP_METHOD_GET && verb != MHD_HTTP_METHOD_HEAD) {
            WebResponse r = plainResponse(MHD_HTTP_METHOD_NOT_ALLOWED, "only GET and HEAD");
            r.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
            return r;
        }
        return std::nullopt;
    }

    // The path comes from the daemon's url, the query from the full target after its first '?',
    // the address from the daemon and the Authorization header as sent.
    static WebRequest readRequest(MHD_Connection *connection, const char *url, const QByteArray &verb,
                                  const WebServer::Pending &pending)
    {
        WebRequest request;
        request.method = verb;
        request.path = QByteArray(url);
        const qsizetype mark = pending.uri.indexOf('?');
        if (mark >= 0)
            request.query = pending.uri.mid(mark + 1);
        if (const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
            request.remote = QHostAddress(info->client_addr);
        request.authorization = header(connection, MHD_HTTP_HEADER_AUTHORIZATION);
        return request;
    }

    static MHD_Result onAccess(void *cls, MHD_Connection *connection, const char *url, const char *method,
                               const char *, const char *, size_t *uploadSize, void **context)
    {
        auto *server = static_cast<WebServer *>(cls);
        auto *pending = static_cast<WebServer::Pending *>(*context);
        if (!pending) // never without the first-line callback; be safe anyway
            *context = pending = new WebServer::Pending;
        if (pending->started) {
            if (*uploadSize != 0) { // a body nobody announced: drop the connection
                *uploadSize = 0;
                return MHD_NO;
            }
            // Called before the answer exists: nothing is queued and the request stays open.
            if (!pending->answered)
                return MHD_YES;
            // After answerLater resumed the connection the daemon calls in again and the stored
            // answer goes out.
            return queue(connection, pending->answer);
        }
        // The order is refusal, route, credentials: an unknown path gets 404 before any
        // credentials are checked.
        pending->started = true;
        pending->connection = connection;
        const QByteArray verb(method);
        if (const auto refusal = refused(connection, verb))
            return queue(connection, *refusal);
        const WebRequest request = readRequest(connection, url, verb, *pending);
        const WebServer::Route *route = server->findRoute(request.path);
        if (!route)
            return queue(connection, plainResponse(MHD_HTTP_NOT_FOUND, "not found"));
        if (!server->authorised(request))
            return queue(connection, unauthorised());

        // The token is registered before the route runs, so a reply given at once, or from another
        // thread before this returns, finds its Pending in answerLater.
        pending->token = server->m_nextToken++;
        server->m_waiting.insert(pending->token, pending);
        WebReply reply;
        reply.m_server = server;
        reply.m_token = pending->token;
        (*route)(request, reply);
        // Answered synchronously: answerLater found the connection not waiting and did not resume
        // it, so the answer is queued here and nothing is suspended.
        if (pending->answered)
            return queue(connection, pending->answer);
        // Answered later: the connection waits without a time-out of its own.
        if (WebServer::Connection *c = server->m_connections.value(connection))
            c->waiting = true;
        // While suspended the daemon does not call onAccess; `waiting` keeps sweep and shedIdle
        // away from it.
        MHD_suspend_connection(connection);
        return MHD_YES;
    }
};

// A reply whose server is gone is dropped. On the server's thread answerLater runs at once; from
// another thread, such as a member check's pool thread, the call is queued to the server's thread,
// where the guarded pointer is tested again.
void WebReply::operator()(WebResponse response) const
{
    if (!m_server)
        return;
    const quint64 token = m_token;
    if (QThread::currentThread() == m_server->thread()) {
        m_server->answerLater(token, std::move(response));
        return;
    }
    QMetaObject::invokeMethod(
        m_server.data(),
        [server = m_server, token, response = std::move(response)]() mutable {
            if (server)
                server->answerLater(token, std::move(response));
        },
        Qt::QueuedConnection);
}

// The check queue is bounded by the configured totals, overall and per address.
WebServer::WebServer(const ClubConfig &config, MemberStore &members, MemberCheckLog &checks, Clock clock,
                     QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_members(members)
    , m_checks(checks)
    , m_clock(std::move(clock))
    , m_queue(config.maxPendingChecks, config.maxPendingChecksPerAddress)
{
    // At least one thread, so member checks run even when no ideal thread count is known.
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    // A hash nobody's password matches, checked when the ID is unknown.
    m_dummyHash = passwordhash::make(QUuid::createUuid().toString(), config.pbkdf2Iterations);

    // The notice bytes are sent as they are, with the default content type.
    addRoute("/play/Information.dat", [this](const WebRequest &, WebReply reply) {
        WebResponse r;
        r.body = m_notice;
        reply(r);
    });

    // Files the club offers under play/, from the folder the config names
    // (only these names: nothing else of the folder is reachable).
    for (const char *name : {"verup.exe", "verup.exe.sig", "manual.exe", "SoftOperation.html"}) {
        // Each name is a string literal, so capturing the pointer stays valid; these paths do not
        // end in '/', so findRoute's prefix fallback never leads to them from other paths.
        addRoute(QByteArray("/play/") + name,
                 [this, name](const WebRequest &, WebReply reply) { reply(servedFile(QLatin1String(name))); });
    }

    addRoute("/cgibin/Manager.cgi", [this](const WebRequest &request, WebReply reply) { memberCheck(request, reply); });

    // The ID must have a user ID's shape, be known and not blocked, and have passed a member check
    // from this address within the window, converted to milliseconds (600 s gives 600000 ms).
    addRoute("/cgibin/MemberStatus.cgi", [this](const WebRequest &request, WebReply reply) {
        const QString id = queryValue(request, "ID");
        const auto member = wire::IsUserIdShape(id) ? m_members.find(id) : std::nullopt;
        // The script carries no password: only the address that passed the
        // member check for this ID may change its profile.
        if (!member || member->blocked
            || !m_checks.passedRecently(id, request.remote, m_clock(),
                                        qint64(m_config.memberCheckWindowSeconds) * 1000)) {
            reply(textResponse(QStringLiteral("not found"), MHD_HTTP_FORBIDDEN));
            return;
        }
        // Breaks are replaced before the cut, so the stored profile is at most 1000 characters on
        // one line.
        const QString profile = withoutBreaks(queryValue(request, "Jouhou")).left(kMaxProfileChars);
        if (!m_members.setProfile(id, profile)) {
            reply(textResponse(QStringLiteral("error"), MHD_HTTP_INTERNAL_SERVER_ERROR));
            return;
        }
        reply(textResponse(QStringLiteral("OK")));
    });
}

// The pool is drained first, so no member check is still running while the server goes away.
WebServer::~WebServer()
{
    m_pool.waitForDone();
    if (m_daemon) {
        // Waiting requests must be resumed before the daemon may stop.
        for (Pending *pending : std::as_const(m_waiting))
            if (pending->connection && !pending->answered) {
                // Each suspended request gets a 503 and is resumed, since the daemon cannot stop
                // while connections are suspended.
                pending->answered = true;
                pending->answer = plainResponse(MHD_HTTP_SERVICE_UNAVAILABLE, "shutting down");
                MHD_resume_connection(pending->connection);
            }
        MHD_stop_daemon(m_daemon);
    }
    // Deletes the records the daemon did not report closed.
    qDeleteAll(m_connections);
}

void WebServer::addRoute(const QByteArray &path, Route route)
{
    // A second route for the same path replaces the first.
    m_routes.insert(path, std::move(route));
}

const WebServer::Route *WebServer::findRoute(const QByteArray &path) const
{
    // An exact path first, then each prefix ending in '/', longest first: "/a/b/c" tries "/a/b/",
    // then "/a/", then "/".
    if (const auto it = m_routes.constFind(path); it != m_routes.cend())
        return &it.value();
    for (qsizetype slash = path.lastIndexOf('/'); slash >= 0; slash = path.lastIndexOf('/', slash - 1)) {
        if (const auto it = m_routes.constFind(path.left(slash + 1)); it != m_routes.cend())
            return &it.value();
        // Stops at the leading slash: a search from slash - 1 = -1 would start again at the end of
        // the path.
        if (slash == 0)
            break;
    }
    return nullptr;
}

bool WebServer::secure() const
{
    // TLS is used exactly when a certificate path is configured.
    return !m_config.webCertificate.isEmpty();
}

namespace {

// The listen address as the daemon takes it; false for an IPv6 address.
bool SocketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &storage)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        auto *a = reinterpret_cast<sockaddr_in *>(&storage);
        // The caller zeroed `storage`, so fields not set here stay zero.
        a->sin_family = AF_INET;
        a->sin_port = htons(port);
        a->sin_addr.s_addr = htonl(v4);
        return true;
    }
    auto *a = reinterpret_cast<sockaddr_in6 *>(&storage);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(port);
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    memcpy(&a->sin6_addr, &v6, sizeof v6);
    return false;
}

} // namespace

bool WebServer::listen(QString &error)
{
    // Epoll with no thread of the daemon's own: pump runs it from the event loop; suspend and
    // resume let routes answer later.
    unsigned flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    if (secure()) {
        if (!loadTls(error))
            return false;
        flags |= MHD_USE_TLS;
    }
    sockaddr_storage storage{};
    // An IPv6 address needs MHD_USE_IPv6 for the daemon to take a sockaddr_in6.
    if (!SocketAddress(m_config.webAddress, quint16(m_config.webPort), storage))
        flags |= MHD_USE_IPv6;

    QList<MHD_OptionItem> options = {
        {MHD_OPTION_SOCK_ADDR, 0, &storage},
        {MHD_OPTION_CONNECTION_LIMIT, m_config.webMaxConnections, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, m_config.webMaxConnectionsPerAddress, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, m_config.webIdleTimeoutSeconds, nullptr},
        // The request line and headers must fit into about half of this.
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, 2 * m_config.webMaxHeaderBytes, nullptr},
        {MHD_OPTION_URI_LOG_CALLBACK, intptr_t(&WebCallbacks::onUri), this},
        {MHD_OPTION_NOTIFY_COMPLETED, intptr_t(&WebCallbacks::onCompleted), this},
        {MHD_OPTION_NOTIFY_CONNECTION, intptr_t(&WebCallbacks::onConnection), this},
    };
    if (secure()) {
        // The daemon keeps these pointers, so m_certificate and m_key must not change while it
        // runs; loadTls NUL-terminated both.
        options.append({MHD_OPTION_HTTPS_MEM_CERT, 0, m_certificate.data()});
        options.append({MHD_OPTION_HTTPS_MEM_KEY, 0, m_key.data()});
    }
    options.append({MHD_OPTION_END, 0, nullptr});

    m_daemon = MHD_start_daemon(flags, quint16(m_config.webPort), nullptr, nullptr, &WebCallbacks::onAccess, this,
                                MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!m_daemon) {
        error = QStringLiteral("web server cannot listen on %1 port %2")
                    .arg(m_config.webAddress.toString())
                    .arg(m_config.webPort);
        return false;
    }
    // The port actually bound, which differs from webPort when that is 0.
    m_port = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
    startPumping();
    return true;
}

bool WebServer::loadTls(QString &error)
{
    // Fails without TLS support in the library, or when the key file has any group or other
    // permission bit, checked before either file is read.
    if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
        error = QStringLiteral("web/certificate: this build of libmicrohttpd has no TLS");
        return false;
    }
    if (QFile::permissions(m_config.webKey)
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)) {
        error = QStringLiteral("web/key: %1 may be read by other users; make it readable by its owner only "
                               "(chmod 600 %1)")
                    .arg(m_config.webKey);
        return false;
    }
    if (!readPem(m_config.webCertificate, m_certificate, error) || !readPem(m_config.webKey, m_key, error))
        return false;
    // The daemon takes the PEM texts as C strings.
    m_certificate.append('\0');
    m_key.append('\0');
    return true;
}

// The daemon's epoll descriptor wakes the pump; a timer runs it when the
// daemon asks to be run later, another sweeps once a second.
void WebServer::startPumping()
{
    // The epoll descriptor turns readable when any socket the daemon watches is ready, which wakes
    // pump.
    const int epollFd = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_EPOLL_FD)->epoll_fd;
    m_notifier = new QSocketNotifier(epollFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WebServer::pump);
    m_runTimer = new QTimer(this);
    m_runTimer->setSingleShot(true);
    connect(m_runTimer, &QTimer::timeout, this, &WebServer::pump);
    m_sweepTimer = new QTimer(this);
    connect(m_sweepTimer, &QTimer::timeout, this, &WebServer::sweep);
    m_sweepTimer->start(1000);
    pump();
}

void WebServer::pump()
{
    if (!m_daemon)
        return;
    // A second round: the daemon watches its listening socket again only in
    // the round after a connection below the limit closed.
    MHD_run(m_daemon);
    MHD_run(m_daemon);
    // The daemon's timeout is capped at 60000 ms (90000 becomes 60000); without one the run timer
    // stops.
    MHD_UNSIGNED_LONG_LONG wait = 0;
    if (MHD_get_timeout(m_daemon, &wait) == MHD_YES)
        m_runTimer->start(int(qMin<MHD_UNSIGNED_LONG_LONG>(wait, 60000)));
    else
        m_runTimer->stop();
}

void WebServer::sweep()
{
    // A request that takes too long in all (a client sending its headers a
    // byte at a time stays within the idle time-out) loses its connection.
    const qint64 limit = qint64(m_config.webRequestTimeoutSeconds) * 1000;
    const qint64 now = monotonicMs();
    bool any = false;
    for (Connection *c : std::as_const(m_connections))
        if (!c->waiting && c->fd >= 0 && now - c->requestStart > limit) {
            cut(c);
            any = true;
        }
    if (any)
        pump();
}

// `fd` at -1 marks the connection as cut, so neither sweep nor shedIdle picks it again; the pump
// scheduled here lets the daemon close it.
void WebServer::cut(Connection *c)
{
    // The daemon closes it in its next round: the peer gets nothing more.
    ::shutdown(c->fd, SHUT_RDWR);
    // A one-second time-out makes the daemon drop the connection in a coming round.
    MHD_set_connection_option(c->handle, MHD_CONNECTION_OPTION_TIMEOUT, 1u);
    c->fd = -1;
    QTimer::singleShot(0, this, &WebServer::pump);
}

void WebServer::shedIdle()
{
    // Near the limit, connections that sent nothing make room for new ones
    // (oldest first), so that idle connections cannot lock members out.
    if (m_connections.size() < qsizetype(m_config.webMaxConnections) - 1)
        return;
    Connection *oldest = nullptr;
    for (Connection *c : std::as_const(m_connections))
        if (!c->inRequest && !c->waiting && c->fd >= 0 && (!oldest || c->requestStart < oldest->requestStart))
            oldest = c;
    if (oldest)
        cut(oldest);
}

void WebServer::answerLater(quint64 token, WebResponse response)
{
    // A token already ended by onCompleted, or a second answer, is ignored.
    Pending *pending = m_waiting.value(token);
    if (!pending || pending->answered)
        return;
    pending->answered = true;
    pending->answer = std::move(response);
    // Only a suspended connection is resumed; otherwise the route answered during onAccess, which
    // queues the answer itself.
    if (WebServer::Connection *c = m_connections.value(pending->connection); c && c->waiting) {
        c->waiting = false;
        MHD_resume_connection(pending->connection);
        QTimer::singleShot(0, this, &WebServer::pump);
    }
}

WebResponse WebServer::servedFile(const QString &name) const
{
    // No configured folder gives an empty path and a 404 with a warning, as a missing file does.
    const QString path = m_config.filesFolder.isEmpty() ? QString() : m_config.filesFolder + u'/' + name;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("kobanza-club: web: play/%1 asked for, but %2")
                                    .arg(name, path.isEmpty() ? QStringLiteral("no web/filesFolder is configured")
                                                              : path + QStringLiteral(" does not exist"));
        return plainResponse(MHD_HTTP_NOT_FOUND, "not found");
    }
    WebResponse r;
    // A page names its own character set.
    r.contentType = name.endsWith(QStringLiteral(".html")) ? QByteArray("text/html")
                                                            : QByteArray("application/octet-stream");
    // The whole file is read into the body.
    r.body = file.readAll();
    return r;
}

bool WebServer::authorised(const WebRequest &request) const
{
    // Built from the configured user and password on each call and compared against the trimmed
    // header; onAccess calls it for every routed request.
    const QByteArray expected = "Basic " + (m_config.webUser + u':' + m_config.webPassword).toUtf8().toBase64();
    return !request.authorization.isEmpty() && sameSecret(request.authorization.trimmed(), expected);
}

void WebServer::memberCheck(const WebRequest &request, WebReply reply)
{
    const QString id = queryValue(request, "UserID");
    const QString password = queryValue(request, "Password");
    const QHostAddress address = request.remote;
    const QString key = MemberCheckLog::addressKey(address);
    // Checks still running count as failures until they pass.
    if (m_checks.tooManyFailures(address, m_clock(), m_queue.pending(key))) {
        reply(textResponse(QStringLiteral("not found")));
        return;
    }
    // An empty, overlong or control-bearing input counts as a failure without any hash.
    if (password.isEmpty() || password.size() > kMaxPasswordChars || hasControlCharacter(password)
        || hasControlCharacter(id)) {
        m_checks.recordFailure(address, m_clock());
        reply(textResponse(QStringLiteral("not found")));
        return;
    }
    const auto member = wire::IsUserIdShape(id) ? m_members.find(id) : std::nullopt;
    const bool known = member && !member->blocked;
    // An unknown or blocked member gets no line and the dummy hash, and its check fails whatever
    // the password.
    const QString line = known ? memberLine(member->fullName, member->handle, member->points, member->wins,
                                            member->losses, member->profile, m_members.rankOf(id))
                               : QString();
    const QString hash = known ? member->passwordHash : m_dummyHash;

    // The slow hash runs off the event loop so that games go on meanwhile;
    // an unknown ID is checked against a dummy hash so that it costs the same.
    const auto run = [line, password, id, hash, known, address, checks = &m_checks, clock = m_clock, reply] {
        if (!passwordhash::verify(password, hash) || !known) {
            checks->recordFailure(address, clock());
            reply(textResponse(QStringLiteral("not found")));
            return;
        }
        checks->record(id, address, clock());
        reply(textResponse(line));
    };
    const auto busy = [reply] {
        WebResponse r = textResponse(QStringLiteral("busy: too many member checks at once, try again shortly"),
                                     MHD_HTTP_SERVICE_UNAVAILABLE);
        r.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("5")));
        reply(r);
    };
    // When the queue does not take the check, busy answers here with 503 and Retry-After 5.
    if (m_queue.push(key, run, busy) != CheckQueue::Admission::Queued) {
        busy();
        return;
    }
    // Each pool task takes one entry from the queue, not necessarily the one pushed here; an empty
    // take does nothing, and done frees the address's slot after the run.
    m_pool.start([this] {
        const CheckQueue::Taken taken = m_queue.take();
        if (!taken.run)
            return;
        taken.run();
        m_queue.done(taken.address);
    });
}

// Fields in order: full name, handle, points, wins, losses, an empty field, residence and rank.
QString WebServer::memberLine(const QString &fullName, const QString &handle, int points, int wins, int losses,
                              const QString &profile, int rank)
{
    // A comma inside a value would shift the fields the client reads.
    const auto field = [](QString text) { return withoutBreaks(text.replace(u',', u'，')); };
    // The residence is the second ';' section of the profile: "a;Osaka;x" gives "Osaka".
    const QString residence = profile.section(u';', 1, 1);
    return QStringLiteral("%1,%2,%3,%4,%5,,%6,%7")
        .arg(field(fullName), field(handle))
        .arg(points)
        .arg(wins)
        .arg(losses)
        .arg(field(residence))
        .arg(rank);
}

} // namespace kobanza::club
