#include "webserver.h"

#include "clubconfig.h"
#include "wire/cp932.h"
#include "wire/user_ids.h"
#include "membercheck.h"
#include "memberstore.h"
#include "passwordhash.h"

#include <QCryptographicHash>
#include <QFuture>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <openssl/crypto.h>

namespace kobanza::club {

namespace {

const QByteArray kTextType = "text/plain; charset=Shift_JIS";
constexpr int kMaxPasswordChars = 64;
constexpr int kMaxProfileChars = 1000;

QHttpServerResponse textResponse(const QString &text,
                                 QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
{
    return QHttpServerResponse(kTextType, cp932::encode(text), status);
}

// Query values are percent-encoded bytes: UTF-8 when they read as UTF-8,
// otherwise the club's code page.
QString queryValue(const QHttpServerRequest &request, const QByteArray &key)
{
    const QByteArray query = request.url().query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0 || pair.left(eq) != key)
            continue;
        const QByteArray bytes = QByteArray::fromPercentEncoding(pair.mid(eq + 1));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            text = cp932::decode(bytes);
        return text;
    }
    return {};
}

bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    const QByteArray ha = QCryptographicHash::hash(a, QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    return CRYPTO_memcmp(ha.constData(), hb.constData(), size_t(ha.size())) == 0;
}

QString withoutBreaks(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

WebServer::WebServer(const ClubConfig &config, MemberStore &members, MemberCheckLog &checks, Clock clock,
                     QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_members(members)
    , m_checks(checks)
    , m_clock(std::move(clock))
    , m_http(new QHttpServer(this))
{
    const auto unauthorised = [] {
        QHttpServerResponse r(kTextType, QByteArray("authorization required"),
                              QHttpServerResponse::StatusCode::Unauthorized);
        r.setHeader("WWW-Authenticate", "Basic realm=\"kobanza-club\"");
        return r;
    };

    m_http->route("/play/Information.dat", [this, unauthorised](const QHttpServerRequest &request) {
        if (!authorised(request))
            return unauthorised();
        return QHttpServerResponse(kTextType, m_notice);
    });

    m_http->route("/cgibin/Manager.cgi", [this, unauthorised](const QHttpServerRequest &request) {
        if (!authorised(request))
            return QtFuture::makeReadyFuture(unauthorised());
        const QString id = queryValue(request, "UserID");
        const QString password = queryValue(request, "Password");
        const QHostAddress address = request.remoteAddress();
        const auto member = wire::IsUserIdShape(id) ? m_members.find(id) : std::nullopt;
        if (m_checks.tooManyFailures(address, m_clock()))
            return QtFuture::makeReadyFuture(textResponse(QStringLiteral("not found")));
        if (!member || member->blocked || password.isEmpty() || password.size() > kMaxPasswordChars) {
            m_checks.recordFailure(address, m_clock());
            return QtFuture::makeReadyFuture(textResponse(QStringLiteral("not found")));
        }
        const QString line = memberLine(member->fullName, member->handle, member->points, member->wins,
                                        member->losses, member->profile, m_members.rankOf(id));
        // The slow hash runs off the event loop so that games go on meanwhile.
        return QtConcurrent::run([line, password, id, hash = member->passwordHash, address,
                                  checks = &m_checks, clock = m_clock] {
            if (!passwordhash::verify(password, hash)) {
                checks->recordFailure(address, clock());
                return textResponse(QStringLiteral("not found"));
            }
            checks->record(id, address, clock());
            return textResponse(line);
        });
    });

    m_http->route("/cgibin/MemberStatus.cgi", [this, unauthorised](const QHttpServerRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const QString id = queryValue(request, "ID");
        const auto member = wire::IsUserIdShape(id) ? m_members.find(id) : std::nullopt;
        // The script carries no password: only the address that passed the
        // member check for this ID may change its profile.
        if (!member || member->blocked
            || !m_checks.passedRecently(id, request.remoteAddress(), m_clock(),
                                        qint64(m_config.memberCheckWindowSeconds) * 1000))
            return textResponse(QStringLiteral("not found"), QHttpServerResponse::StatusCode::Forbidden);
        const QString profile = withoutBreaks(queryValue(request, "Jouhou")).left(kMaxProfileChars);
        if (!m_members.setProfile(id, profile))
            return textResponse(QStringLiteral("error"), QHttpServerResponse::StatusCode::InternalServerError);
        return textResponse(QStringLiteral("OK"));
    });
}

WebServer::~WebServer() = default;

bool WebServer::listen(QString &error)
{
    m_port = m_http->listen(m_config.webAddress, quint16(m_config.webPort));
    if (m_port == 0) {
        error = QStringLiteral("web server cannot listen on %1 port %2")
                    .arg(m_config.webAddress.toString())
                    .arg(m_config.webPort);
        return false;
    }
    return true;
}

bool WebServer::authorised(const QHttpServerRequest &request) const
{
    const QByteArray expected = "Basic " + (m_config.webUser + u':' + m_config.webPassword).toUtf8().toBase64();
    for (const auto &header : request.headers())
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            return sameSecret(header.second.trimmed(), expected);
    return false;
}

QString WebServer::memberLine(const QString &fullName, const QString &handle, int points, int wins, int losses,
                              const QString &profile, int rank)
{
    // A comma inside a value would shift the fields the client reads.
    const auto field = [](QString text) { return withoutBreaks(text.replace(u',', u'，')); };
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
