/*
 * Loads ClubConfig from an INI file in a fixed order. The file's permissions are checked first,
 * then numbers and addresses, then host names that default to the just-read game listen address.
 * After that come the web settings, the database path, the club texts, and finally the web
 * identity and staff ID. An absent key keeps the value already in the struct. A present but
 * invalid key stops loading with a message in error, and no later key is read.
 */
#include "clubconfig.h"

#include "wire/user_ids.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace kobanza::club {

namespace {

// An absent key leaves out unchanged and succeeds; besides numeric IPv4 or IPv6 text only
// "localhost" is accepted, and any other text fails with the key named in error.
bool readAddress(const QSettings &s, const QString &key, QHostAddress &out, QString &error)
{
    if (!s.contains(key))
        return true;
    const QString text = s.value(key).toString().trimmed();
    QHostAddress address;
    if (text == u"localhost")
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(text)) {
        error = QStringLiteral("%1: not an IP address: %2").arg(key, text);
        return false;
    }
    // out is written only after the text has parsed, so a failure leaves the earlier value.
    out = address;
    return true;
}

// The value must parse as an integer within min..max inclusive; e.g. game/port "70000" fails
// against 0..65535 and "abc" fails as not a number.
bool readInt(const QSettings &s, const QString &key, int &out, int min, int max, QString &error)
{
    if (!s.contains(key))
        return true;
    bool ok = false;
    const int value = s.value(key).toString().trimmed().toInt(&ok);
    if (!ok || value < min || value > max) {
        error = QStringLiteral("%1: expected a number from %2 to %3").arg(key).arg(min).arg(max);
        return false;
    }
    out = value;
    return true;
}

void readText(const QSettings &s, const QString &key, QString &out)
{
    if (s.contains(key)) {
        const QVariant v = s.value(key);
        // QSettings splits unquoted values at commas into a list.
        out = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
    }
}

// Only "1", "true", "yes" and "on", in any case, give true; any other value that is present, a
// misspelling included, sets false.
void readBool(const QSettings &s, const QString &key, bool &out)
{
    if (s.contains(key)) {
        const QString t = s.value(key).toString().trimmed().toLower();
        out = t == u"1" || t == u"true" || t == u"yes" || t == u"on";
    }
}

// Accepts one or two digits for the month (1 to 12), a slash, and one or two digits for the day (1
// to 31), such as "3/25"; an absent key succeeds.
bool readDate(const QSettings &s, const QString &key, int &month, int &day, QString &error)
{
    if (!s.contains(key))
        return true;
    const QString text = s.value(key).toString().trimmed();
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(1).toInt() > 12
        || m.captured(2).toInt() < 1 || m.captured(2).toInt() > 31) {
        error = QStringLiteral("%1: expected month/day, e.g. 3/25").arg(key);
        return false;
    }
    // month and day are written only after both have passed, so a failure leaves the earlier date.
    month = m.captured(1).toInt();
    day = m.captured(2).toInt();
    return true;
}

// The file must be readable, kept from other users and valid INI.
bool checkFile(const QFileInfo &info, const QString &path, QString &error)
{
    // A directory, a missing file or an unreadable file fails here, before any setting is parsed.
    if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("cannot read config file %1").arg(path);
        return false;
    }
    // The config holds the web server's authentication pair and names the
    // TLS key: nobody but its owner may read or change it.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Any of the four group or other read/write bits fails; e.g. mode 644 carries ReadGroup and
    // ReadOther and is refused, while 600 or 400 pass. Execute bits are not looked at.
    if (info.permissions() & others) {
        error = QStringLiteral("config file %1 may be read or changed by other users; "
                               "make it readable by its owner only (chmod 600 %1)")
                    .arg(path);
        return false;
    }
    return true;
}

// Listen addresses, ports, limits and the tournament's numbers and dates.
bool readNumbers(const QSettings &s, ClubConfig &c, QString &error)
{
    // The reads are chained with &&, so the first invalid key stops the chain with its message in
    // error, while the keys before it are already stored in c.
    return readAddress(s, QStringLiteral("game/address"), c.gameAddress, error)
           && readInt(s, QStringLiteral("game/port"), c.gamePort, 0, 65535, error)
           && readInt(s, QStringLiteral("game/maxLineBytes"), c.maxLineBytes, 256, 1 << 20, error)
           && readInt(s, QStringLiteral("game/maxOutputBytes"), c.maxOutputBytes, 4096, 1 << 28, error)
           && readInt(s, QStringLiteral("game/maxConnections"), c.maxConnections, 1, 100000, error)
           && readInt(s, QStringLiteral("game/maxConnectionsPerAddress"), c.maxConnectionsPerAddress, 1, 100000,
                      error)
           && readInt(s, QStringLiteral("game/maxLinesPerSecond"), c.maxLinesPerSecond, 1, 100000, error)
           && readInt(s, QStringLiteral("game/loginTimeoutSeconds"), c.loginTimeoutSeconds, 1, 86400, error)
           && readInt(s, QStringLiteral("game/idleTimeoutSeconds"), c.idleTimeoutSeconds, 10, 864000, error)
           && readAddress(s, QStringLiteral("web/address"), c.webAddress, error)
           && readInt(s, QStringLiteral("web/port"), c.webPort, 0, 65535, error)
           && readInt(s, QStringLiteral("web/memberCheckWindowSeconds"), c.memberCheckWindowSeconds, 1, 30 * 86400,
                      error)
           && readInt(s, QStringLiteral("web/maxConnections"), c.webMaxConnections, 1, 100000, error)
           && readInt(s, QStringLiteral("web/maxConnectionsPerAddress"), c.webMaxConnectionsPerAddress, 1, 100000,
                      error)
           && readInt(s, QStringLiteral("web/idleTimeoutSeconds"), c.webIdleTimeoutSeconds, 1, 3600, error)
           && readInt(s, QStringLiteral("web/requestTimeoutSeconds"), c.webRequestTimeoutSeconds, 1, 3600, error)
           && readInt(s, QStringLiteral("web/maxHeaderBytes"), c.webMaxHeaderBytes, 2048, 1 << 20, error)
           && readInt(s, QStringLiteral("security/maxPendingChecks"), c.maxPendingChecks, 1, 100000, error)
           && readInt(s, QStringLiteral("security/maxPendingChecksPerAddress"), c.maxPendingChecksPerAddress, 1,
                      1000, error)
           && readInt(s, QStringLiteral("security/pbkdf2Iterations"), c.pbkdf2Iterations, 1000, 10000000, error)
           && readInt(s, QStringLiteral("club/tournamentBoardSize"), c.tournamentBoardSize, 9, 21, error)
           && readInt(s, QStringLiteral("club/tournamentLimitPoints"), c.tournamentLimitPoints, 0, 9, error)
           && readInt(s, QStringLiteral("club/sameOpponentLimit"), c.sameOpponentLimit, 0, 9, error)
           && readDate(s, QStringLiteral("club/tournamentStart"), c.tournamentStartMonth, c.tournamentStartDay, error)
           && readDate(s, QStringLiteral("club/tournamentEnd"), c.tournamentEndMonth, c.tournamentEndDay, error);
}

bool isAnyAddress(const QHostAddress &a)
{
    // Compares against all three wildcard forms, because Any, AnyIPv4 and AnyIPv6 are distinct
    // QHostAddress values.
    return a == QHostAddress(QHostAddress::Any) || a == QHostAddress(QHostAddress::AnyIPv4)
           || a == QHostAddress(QHostAddress::AnyIPv6);
}

// The hosts written into the notice file (the listen address by default)
// and the rooms' stop marks. Clients cannot reach "any address": a club
// listening everywhere must say which address it is reached at.
bool readHosts(const QSettings &s, ClubConfig &c, QString &error)
{
    // Reads gameAddress, so readNumbers must run first; each host key that is missing then falls
    // back to the listen address's text.
    const QString listen = c.gameAddress.toString();
    c.rankingHost = c.generalHost = c.rankingSpareHost = c.generalSpareHost = listen;
    readText(s, QStringLiteral("game/rankingHost"), c.rankingHost);
    readText(s, QStringLiteral("game/generalHost"), c.generalHost);
    readText(s, QStringLiteral("game/rankingSpareHost"), c.rankingSpareHost);
    readText(s, QStringLiteral("game/generalSpareHost"), c.generalSpareHost);
    readBool(s, QStringLiteral("game/rankingStopped"), c.rankingStopped);
    readBool(s, QStringLiteral("game/generalStopped"), c.generalStopped);
    if (isAnyAddress(c.gameAddress)
        && !(s.contains(QStringLiteral("game/rankingHost")) && s.contains(QStringLiteral("game/generalHost"))
             && s.contains(QStringLiteral("game/rankingSpareHost"))
             && s.contains(QStringLiteral("game/generalSpareHost")))) {
        error = QStringLiteral("game/address listens on every address: set game/rankingHost, game/generalHost, "
                               "game/rankingSpareHost and game/generalSpareHost to the address members reach");
        return false;
    }
    return true;
}

// The web server's base, HTTPS pair, authentication pair and files folder;
// paths are relative to the config's folder.
bool readWeb(const QSettings &s, const QDir &base, ClubConfig &c, QString &error)
{
    readText(s, QStringLiteral("web/base"), c.webBase);
    readText(s, QStringLiteral("web/certificate"), c.webCertificate);
    readText(s, QStringLiteral("web/key"), c.webKey);
    // Exactly one of the pair being set fails; both empty means plain HTTP.
    if (c.webCertificate.isEmpty() != c.webKey.isEmpty()) {
        error = QStringLiteral("web/certificate and web/key go together: set both for HTTPS, or neither");
        return false;
    }
    if (!c.webCertificate.isEmpty()) {
        // Both paths become absolute from the config's folder and are cleaned; e.g.
        // "../tls/key.pem" beside /etc/club/club.ini becomes /etc/tls/key.pem.
        c.webCertificate = QDir::cleanPath(base.absoluteFilePath(c.webCertificate));
        c.webKey = QDir::cleanPath(base.absoluteFilePath(c.webKey));
    }
    // A base URL is demanded only on a wildcard web address; otherwise an empty webBase stays
    // empty.
    if (isAnyAddress(c.webAddress) && c.webBase.isEmpty()) {
        error = QStringLiteral("web/address listens on every address: set web/base to the URL members reach");
        return false;
    }
    readText(s, QStringLiteral("web/user"), c.webUser);
    readText(s, QStringLiteral("web/password"), c.webPassword);
    QString files;
    readText(s, QStringLiteral("web/filesFolder"), files);
    // An empty or absent folder leaves filesFolder as it was, empty by default, so nothing is
    // served.
    if (!files.isEmpty())
        c.filesFolder = QDir::cleanPath(base.absoluteFilePath(files));
    return true;
}

// The club's texts: version, notices, club room and tournament settings.
void readClubTexts(const QSettings &s, ClubConfig &c)
{
    readText(s, QStringLiteral("club/version"), c.version);
    readBool(s, QStringLiteral("club/versionMandatory"), c.versionMandatory);
    readText(s, QStringLiteral("club/noticeText"), c.noticeText);
    // The two characters backslash and n in the INI value become CR LF, so one INI line can hold a
    // notice of several lines.
    c.noticeText.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    readText(s, QStringLiteral("club/urgentNotice"), c.urgentNotice);
    readText(s, QStringLiteral("club/clockManual"), c.clockManual);
    readText(s, QStringLiteral("club/jidomiss"), c.jidomiss);
    readText(s, QStringLiteral("club/jidogood"), c.jidogood);
    readText(s, QStringLiteral("club/clubRoomCaption"), c.clubRoomCaption);
    readText(s, QStringLiteral("club/clubRoomKey"), c.clubRoomKey);
    readBool(s, QStringLiteral("club/clubRoomRealName"), c.clubRoomRealName);
    readText(s, QStringLiteral("club/clubRoomDescription"), c.clubRoomDescription);
    readText(s, QStringLiteral("club/tournamentEntryCode"), c.tournamentEntryCode);
    readText(s, QStringLiteral("club/tournamentKind"), c.tournamentKind);
    readText(s, QStringLiteral("club/tournamentTimeCode"), c.tournamentTimeCode);
    readText(s, QStringLiteral("club/tournamentName"), c.tournamentName);
    readText(s, QStringLiteral("club/exemptStaffId"), c.exemptStaffId);
}

bool checkIdentities(const ClubConfig &c, QString &error)
{
    // The lengths are exact and are checked after all reads, so the built-in defaults, 3 and 5
    // characters long, pass when the keys are absent.
    if (c.webUser.size() != 3 || c.webPassword.size() != 5) {
        error = QStringLiteral("web/user must be 3 characters and web/password 5 characters");
        return false;
    }
    // An empty staff ID skips the check; any other value must pass wire::IsUserIdShape.
    if (!c.exemptStaffId.isEmpty() && !wire::IsUserIdShape(c.exemptStaffId)) {
        error = QStringLiteral("club/exemptStaffId must be three lower-case letters and five digits");
        return false;
    }
    return true;
}

} // namespace

// c is not reset first, so for each absent key it keeps the value it already held.
bool ClubConfig::load(const QString &path, ClubConfig &c, QString &error)
{
    const QFileInfo info(path);
    if (!checkFile(info, path, error))
        return false;
    // QSettings reports a parse failure through status(), which is checked next.
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        error = QStringLiteral("config file %1 is not a valid INI file").arg(path);
        return false;
    }
    const QDir base = info.absoluteDir();
    // This order is required: readHosts uses the gameAddress that readNumbers has just stored.
    if (!readNumbers(s, c, error) || !readHosts(s, c, error) || !readWeb(s, base, c, error))
        return false;
    // Without database/path the database is kobanza-club.sqlite beside the config file.
    QString db = QStringLiteral("kobanza-club.sqlite");
    readText(s, QStringLiteral("database/path"), db);
    c.databasePath = QDir::cleanPath(base.absoluteFilePath(db));
    readClubTexts(s, c);
    return checkIdentities(c, error);
}

} // namespace kobanza::club
