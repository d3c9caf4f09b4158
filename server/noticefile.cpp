/*
 * Checks a ClubConfig one group of settings at a time and copies each group into a
 * wire::NoticeContent. build() then renders the notice text and checks that it survives CP932. The
 * steps run in a fixed order, and the first one that reports a problem stops the rest. A
 * NoticeFile comes back with either its text or the first error message set.
 */
#include "noticefile.h"

#include "clubconfig.h"
#include "wire/cp932.h"
#include "wire/notice_file.h"
#include "wire/portcode.h"
#include "wire/scramble.h"

#include <QRegularExpression>
#include <functional>

namespace kobanza::club {

namespace {

// True when text holds any single character of characters; an empty characters set never matches.
bool hasAny(const QString &text, const QString &characters)
{
    for (const QChar c : characters)
        if (text.contains(c))
            return true;
    return false;
}

// Added to each forbidden set so that no checked setting can bring a line break into the notice
// text.
const QString kBreaks = QStringLiteral("\r\n");

// Each step copies a group of settings into the notice and answers what is
// wrong with them, or nothing.

QString takeVersionAndBase(const ClubConfig &c, int webPort, wire::NoticeContent &n)
{
    // A version containing a line break is refused as well, though the message names only ":".
    if (c.version.isEmpty() || hasAny(c.version, QStringLiteral(":") + kBreaks))
        return QStringLiteral("club/version must be a non-empty text without \":\"");
    n.version = c.version;
    n.versionMandatory = c.versionMandatory;
    const QString webBase = !c.webBase.isEmpty()
                                ? c.webBase
                                : QStringLiteral("%1://%2:%3/")
                                      .arg(c.webCertificate.isEmpty() ? u"http" : u"https", c.webAddress.toString())
                                      .arg(webPort);
    // A derived base always ends in "/", so the slash check can only fail for a configured base.
    if (hasAny(webBase, QStringLiteral(";") + kBreaks) || !webBase.endsWith(u'/'))
        return QStringLiteral("web/base must end in \"/\" and must not contain \";\"");
    n.webBase = webBase;
    return {};
}

QString takeHosts(const ClubConfig &c, wire::NoticeContent &n)
{
    // Each row pairs the config key used in the error message with the host text and the
    // NoticeContent field that takes its scrambled form.
    struct Host { const char *key; QString host; QString *scrambled; };
    const Host hosts[] = {{"game/rankingHost", c.rankingHost, &n.rankingAddress},
                          {"game/generalHost", c.generalHost, &n.generalAddress},
                          {"game/rankingSpareHost", c.rankingSpareHost, &n.rankingSpare},
                          {"game/generalSpareHost", c.generalSpareHost, &n.generalSpare}};
    for (const Host &h : hosts) {
        const auto scrambled = scramble::scramble(h.host);
        // An empty result means the host cannot be carried, and the first such host ends the step.
        if (!scrambled)
            return QStringLiteral("%1 \"%2\" cannot be written into the notice file: its scrambled "
                                  "form would hold a separator (\"y\", \";\", a line break) or begin "
                                  "with \"n\", or it is longer than %3 characters; use another "
                                  "address or name for this host")
                .arg(QLatin1String(h.key), h.host)
                .arg(scramble::kMaxAddressLength);
        *h.scrambled = *scrambled;
    }
    // The stopped flags are copied only after all four hosts have scrambled.
    n.rankingStopped = c.rankingStopped;
    n.generalStopped = c.generalStopped;
    return {};
}

QString takePortAndLists(const ClubConfig &c, int gamePort, wire::NoticeContent &n)
{
    // encodePort is called only to test whether the port can be encoded; the notice keeps the
    // plain number.
    if (!portcode::encodePort(gamePort))
        return QStringLiteral("game port %1 cannot be written into the notice file").arg(gamePort);
    n.gamePort = gamePort;
    // Exactly two characters, such as "03".
    if (c.clockManual.size() != 2 || hasAny(c.clockManual, kBreaks))
        return QStringLiteral("club/clockManual must be two characters, e.g. 03");
    n.clockManual = c.clockManual;
    if (hasAny(c.jidomiss, QStringLiteral(";") + kBreaks) || hasAny(c.jidogood, QStringLiteral(";") + kBreaks))
        return QStringLiteral("club/jidomiss and club/jidogood must not contain \";\"");
    n.jidoMiss = c.jidomiss;
    n.jidoGood = c.jidogood;
    return {};
}

QString takeClubRoom(const ClubConfig &c, wire::NoticeContent &n)
{
    // One hasAny over the three fields joined together checks caption, description and key at
    // once.
    if (hasAny(c.clubRoomCaption + c.clubRoomDescription + c.clubRoomKey, QStringLiteral(";") + kBreaks)
        || c.clubRoomCaption.isEmpty() || c.clubRoomKey.size() != 3)
        return QStringLiteral("club/clubRoomCaption must be set, club/clubRoomKey must be 3 characters, "
                              "and neither they nor club/clubRoomDescription may contain \";\"");
    n.clubRoomCaption = c.clubRoomCaption;
    n.clubRoomRealName = c.clubRoomRealName;
    n.clubRoomKey = c.clubRoomKey;
    n.clubRoomDescription = c.clubRoomDescription;
    return {};
}

QString takeTournamentBoard(const ClubConfig &c, wire::NoticeContent &n)
{
    if (c.tournamentBoardSize != 9 && c.tournamentBoardSize != 13 && c.tournamentBoardSize != 19
        && c.tournamentBoardSize != 21)
        return QStringLiteral("club/tournamentBoardSize must be 9, 13, 19 or 21");
    n.tournamentBoardSize = c.tournamentBoardSize;
    n.tournamentLimitPoints = c.tournamentLimitPoints;
    return {};
}

QString takeTournament(const ClubConfig &c, wire::NoticeContent &n)
{
    // The pattern is built once and accepts "NHK" or two digits followed by X or B, such as "30X".
    static const QRegularExpression timeCode(QStringLiteral("^(NHK|[0-9]{2}[XB])$"));
    if (!QStringList{QStringLiteral("xx"), QStringLiteral("mm"), QStringLiteral("uu"), QStringLiteral("kk")}
             .contains(c.tournamentEntryCode)
        || (c.tournamentKind != u"L" && c.tournamentKind != u"T")
        || !timeCode.match(c.tournamentTimeCode).hasMatch())
        return QStringLiteral("club/tournamentEntryCode must be xx, mm, uu or kk, club/tournamentKind L or T, "
                              "club/tournamentTimeCode NHK or two digits and X or B");
    n.tournamentEntryCode = c.tournamentEntryCode;
    n.sameOpponentLimit = c.sameOpponentLimit;
    n.tournamentKind = c.tournamentKind;
    n.tournamentTimeCode = c.tournamentTimeCode;
    // With no tournament name, the step succeeds and leaves the name and dates at NoticeContent's
    // defaults.
    if (c.tournamentName.isEmpty())
        return {};
    // size() counts UTF-16 units, and 大, 会 and 戦 are one unit each.
    if (!(c.tournamentName.endsWith(QStringLiteral("大会")) || c.tournamentName.endsWith(u'戦'))
        || hasAny(c.tournamentName, QStringLiteral("「」") + kBreaks) || c.tournamentName.size() > 18
        || c.tournamentStartMonth == 0 || c.tournamentEndMonth == 0)
        return QStringLiteral("club/tournamentName must end in 大会 or 戦 (at most 18 characters) and "
                              "club/tournamentStart and club/tournamentEnd must be set");
    n.tournamentName = c.tournamentName;
    n.startMonth = c.tournamentStartMonth;
    n.startDay = c.tournamentStartDay;
    n.endMonth = c.tournamentEndMonth;
    n.endDay = c.tournamentEndDay;
    return {};
}

QString takeNotices(const ClubConfig &c, wire::NoticeContent &n)
{
    if (!c.urgentNotice.isEmpty()) {
        if (hasAny(c.urgentNotice, QStringLiteral("！")))
            return QStringLiteral("club/urgentNotice must not contain \"！\" (it ends the notice)");
        n.urgentText = c.urgentNotice;
    }
    // The notice text is copied with no check.
    n.noticeText = c.noticeText;
    return {};
}

} // namespace

QByteArray NoticeFile::bytes() const
{
    // Encodes on every call; an error result has empty text and so gives empty bytes.
    return cp932::encode(text);
}

NoticeFile NoticeFile::build(const ClubConfig &c, int gamePort, int webPort)
{
    wire::NoticeContent n;
    // Each lambda holds n by reference, so every step fills the same notice.
    const std::function<QString()> steps[] = {
        [&] { return takeVersionAndBase(c, webPort, n); },
        [&] { return takeHosts(c, n); },
        [&] { return takePortAndLists(c, gamePort, n); },
        [&] { return takeTournamentBoard(c, n); },
        [&] { return takeClubRoom(c, n); },
        [&] { return takeTournament(c, n); },
        [&] { return takeNotices(c, n); },
    };
    QString error;
    // Once a step has failed, the later steps do not run, so the message is always the first
    // failure's.
    for (const auto &step : steps)
        if (error.isEmpty())
            error = step();
    NoticeFile out;
    // The text is rendered even after an error but kept only when there was none.
    const QString t = wire::NoticeFileText(n);
    // Everything must survive the trip through CP932.
    if (error.isEmpty() && cp932::decode(cp932::encode(t)) != t)
        error = QStringLiteral("the club's texts hold characters that Shift_JIS (CP932) cannot carry");
    // Exactly one of text and error ends up set.
    if (error.isEmpty())
        out.text = t;
    else
        out.error = error;
    return out;
}

} // namespace kobanza::club
