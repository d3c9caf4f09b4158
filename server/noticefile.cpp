#include "noticefile.h"

#include "clubconfig.h"
#include "wire/cp932.h"
#include "wire/notice_file.h"
#include "wire/portcode.h"
#include "wire/scramble.h"

#include <QRegularExpression>

namespace kobanza::club {

namespace {

bool hasAny(const QString &text, const QString &characters)
{
    for (const QChar c : characters)
        if (text.contains(c))
            return true;
    return false;
}

} // namespace

QByteArray NoticeFile::bytes() const
{
    return cp932::encode(text);
}

NoticeFile NoticeFile::build(const ClubConfig &c, int gamePort, int webPort)
{
    NoticeFile out;
    const auto fail = [&out](const QString &why) {
        out.text.clear();
        out.error = why;
        return out;
    };
    const QString breaks = QStringLiteral("\r\n");
    wire::NoticeContent n;

    if (c.version.isEmpty() || hasAny(c.version, QStringLiteral(":") + breaks))
        return fail(QStringLiteral("club/version must be a non-empty text without \":\""));
    n.version = c.version;
    n.versionMandatory = c.versionMandatory;

    const QString webBase = !c.webBase.isEmpty()
                                ? c.webBase
                                : QStringLiteral("%1://%2:%3/")
                                      .arg(c.webCertificate.isEmpty() ? u"http" : u"https", c.webAddress.toString())
                                      .arg(webPort);
    if (hasAny(webBase, QStringLiteral(";") + breaks) || !webBase.endsWith(u'/'))
        return fail(QStringLiteral("web/base must end in \"/\" and must not contain \";\""));
    n.webBase = webBase;

    struct Host { const char *key; QString host; QString *scrambled; };
    const Host hosts[] = {{"game/rankingHost", c.rankingHost, &n.rankingAddress},
                          {"game/generalHost", c.generalHost, &n.generalAddress},
                          {"game/rankingSpareHost", c.rankingSpareHost, &n.rankingSpare},
                          {"game/generalSpareHost", c.generalSpareHost, &n.generalSpare}};
    for (const Host &h : hosts) {
        const auto scrambled = scramble::scramble(h.host);
        if (!scrambled)
            return fail(QStringLiteral("%1 \"%2\" cannot be written into the notice file: its scrambled "
                                       "form would hold a separator (\"y\", \";\", a line break) or begin "
                                       "with \"n\", or it is longer than %3 characters; use another "
                                       "address or name for this host")
                            .arg(QLatin1String(h.key), h.host)
                            .arg(scramble::kMaxAddressLength));
        *h.scrambled = *scrambled;
    }
    n.rankingStopped = c.rankingStopped;
    n.generalStopped = c.generalStopped;

    if (!portcode::encodePort(gamePort))
        return fail(QStringLiteral("game port %1 cannot be written into the notice file").arg(gamePort));
    n.gamePort = gamePort;

    if (c.clockManual.size() != 2 || hasAny(c.clockManual, breaks))
        return fail(QStringLiteral("club/clockManual must be two characters, e.g. 03"));
    n.clockManual = c.clockManual;

    if (hasAny(c.jidomiss, QStringLiteral(";") + breaks) || hasAny(c.jidogood, QStringLiteral(";") + breaks))
        return fail(QStringLiteral("club/jidomiss and club/jidogood must not contain \";\""));
    n.jidoMiss = c.jidomiss;
    n.jidoGood = c.jidogood;

    if (c.tournamentBoardSize != 9 && c.tournamentBoardSize != 13 && c.tournamentBoardSize != 19
        && c.tournamentBoardSize != 21)
        return fail(QStringLiteral("club/tournamentBoardSize must be 9, 13, 19 or 21"));
    n.tournamentBoardSize = c.tournamentBoardSize;
    n.tournamentLimitPoints = c.tournamentLimitPoints;

    if (hasAny(c.clubRoomCaption + c.clubRoomDescription + c.clubRoomKey, QStringLiteral(";") + breaks)
        || c.clubRoomCaption.isEmpty() || c.clubRoomKey.size() != 3)
        return fail(QStringLiteral("club/clubRoomCaption must be set, club/clubRoomKey must be 3 characters, "
                                   "and neither they nor club/clubRoomDescription may contain \";\""));
    n.clubRoomCaption = c.clubRoomCaption;
    n.clubRoomRealName = c.clubRoomRealName;
    n.clubRoomKey = c.clubRoomKey;
    n.clubRoomDescription = c.clubRoomDescription;

    static const QRegularExpression timeCode(QStringLiteral("^(NHK|[0-9]{2}[XB])$"));
    if (!QStringList{QStringLiteral("xx"), QStringLiteral("mm"), QStringLiteral("uu"), QStringLiteral("kk")}
             .contains(c.tournamentEntryCode)
        || (c.tournamentKind != u"L" && c.tournamentKind != u"T")
        || !timeCode.match(c.tournamentTimeCode).hasMatch())
        return fail(QStringLiteral("club/tournamentEntryCode must be xx, mm, uu or kk, club/tournamentKind L or T, "
                                   "club/tournamentTimeCode NHK or two digits and X or B"));
    n.tournamentEntryCode = c.tournamentEntryCode;
    n.sameOpponentLimit = c.sameOpponentLimit;
    n.tournamentKind = c.tournamentKind;
    n.tournamentTimeCode = c.tournamentTimeCode;

    if (!c.tournamentName.isEmpty()) {
        if (!(c.tournamentName.endsWith(QStringLiteral("大会")) || c.tournamentName.endsWith(u'戦'))
            || hasAny(c.tournamentName, QStringLiteral("「」") + breaks) || c.tournamentName.size() > 18
            || c.tournamentStartMonth == 0 || c.tournamentEndMonth == 0)
            return fail(QStringLiteral("club/tournamentName must end in 大会 or 戦 (at most 18 characters) and "
                                       "club/tournamentStart and club/tournamentEnd must be set"));
        n.tournamentName = c.tournamentName;
        n.startMonth = c.tournamentStartMonth;
        n.startDay = c.tournamentStartDay;
        n.endMonth = c.tournamentEndMonth;
        n.endDay = c.tournamentEndDay;
    }

    if (!c.urgentNotice.isEmpty()) {
        if (hasAny(c.urgentNotice, QStringLiteral("！")))
            return fail(QStringLiteral("club/urgentNotice must not contain \"！\" (it ends the notice)"));
        n.urgentText = c.urgentNotice;
    }

    n.noticeText = c.noticeText;
    const QString t = wire::NoticeFileText(n);

    // Everything must survive the trip through CP932.
    if (cp932::decode(cp932::encode(t)) != t)
        return fail(QStringLiteral("the club's texts hold characters that Shift_JIS (CP932) cannot carry"));
    out.text = t;
    return out;
}

} // namespace kobanza::club
