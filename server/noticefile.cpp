#include "noticefile.h"

#include "clubconfig.h"
#include "wire/cp932.h"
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
    const QString crlf = QStringLiteral("\r\n");
    const QString breaks = QStringLiteral("\r\n");

    if (c.version.isEmpty() || hasAny(c.version, QStringLiteral(":") + breaks))
        return fail(QStringLiteral("club/version must be a non-empty text without \":\""));
    QString t = QStringLiteral("version:") + c.version + u':' + (c.versionMandatory ? u'1' : u'0') + crlf;

    const QString webBase = !c.webBase.isEmpty()
                                ? c.webBase
                                : QStringLiteral("http://%1:%2/").arg(c.webAddress.toString()).arg(webPort);
    if (hasAny(webBase, QStringLiteral(";") + breaks) || !webBase.endsWith(u'/'))
        return fail(QStringLiteral("web/base must end in \"/\" and must not contain \";\""));
    t += QStringLiteral("kanri;") + webBase + u';' + crlf;

    struct Host { const char *key; QString host; bool stopped; };
    const Host hosts[] = {{"game/rankingHost", c.rankingHost, c.rankingStopped},
                          {"game/generalHost", c.generalHost, c.generalStopped},
                          {"game/rankingSpareHost", c.rankingSpareHost, false},
                          {"game/generalSpareHost", c.generalSpareHost, false}};
    QString addresses = QStringLiteral("N0K0hc");
    for (const Host &h : hosts) {
        const auto scrambled = scramble::scramble(h.host);
        if (!scrambled)
            return fail(QStringLiteral("%1 \"%2\" cannot be written into the notice file: its scrambled "
                                       "form would hold a separator (\"y\", \";\", a line break) or begin "
                                       "with \"n\", or it is longer than %3 characters; use another "
                                       "address or name for this host")
                            .arg(QLatin1String(h.key), h.host)
                            .arg(scramble::kMaxAddressLength));
        addresses += u'y' + (h.stopped ? QStringLiteral("n") : QString()) + *scrambled;
    }
    t += addresses + u'y' + crlf;

    const auto port = portcode::encodePort(gamePort);
    if (!port)
        return fail(QStringLiteral("game port %1 cannot be written into the notice file").arg(gamePort));
    t += QStringLiteral("TOLVAR") + *port + crlf;

    if (c.clockManual.size() != 2 || hasAny(c.clockManual, breaks))
        return fail(QStringLiteral("club/clockManual must be two characters, e.g. 03"));
    t += QStringLiteral("tokeishudou;") + c.clockManual + crlf;

    if (hasAny(c.jidomiss, QStringLiteral(";") + breaks) || hasAny(c.jidogood, QStringLiteral(";") + breaks))
        return fail(QStringLiteral("club/jidomiss and club/jidogood must not contain \";\""));
    t += QStringLiteral("jidomiss=") + c.jidomiss + u';' + crlf;
    t += QStringLiteral("jidogood=") + c.jidogood + u';' + crlf;

    if (c.tournamentBoardSize != 9 && c.tournamentBoardSize != 13 && c.tournamentBoardSize != 19
        && c.tournamentBoardSize != 21)
        return fail(QStringLiteral("club/tournamentBoardSize must be 9, 13, 19 or 21"));
    t += QStringLiteral("bansize;%1%2").arg(c.tournamentBoardSize, 2, 10, QLatin1Char('0')).arg(c.tournamentLimitPoints)
         + crlf;

    if (hasAny(c.clubRoomCaption + c.clubRoomDescription + c.clubRoomKey, QStringLiteral(";") + breaks)
        || c.clubRoomCaption.isEmpty() || c.clubRoomKey.size() != 3)
        return fail(QStringLiteral("club/clubRoomCaption must be set, club/clubRoomKey must be 3 characters, "
                                   "and neither they nor club/clubRoomDescription may contain \";\""));
    t += QStringLiteral("ROOM;") + c.clubRoomCaption + u';' + (c.clubRoomRealName ? QStringLiteral("N") : QString())
         + c.clubRoomKey + u';' + c.clubRoomDescription + u';' + crlf;

    static const QRegularExpression timeCode(QStringLiteral("^(NHK|[0-9]{2}[XB])$"));
    if (!QStringList{QStringLiteral("xx"), QStringLiteral("mm"), QStringLiteral("uu"), QStringLiteral("kk")}
             .contains(c.tournamentEntryCode)
        || (c.tournamentKind != u"L" && c.tournamentKind != u"T")
        || !timeCode.match(c.tournamentTimeCode).hasMatch())
        return fail(QStringLiteral("club/tournamentEntryCode must be xx, mm, uu or kk, club/tournamentKind L or T, "
                                   "club/tournamentTimeCode NHK or two digits and X or B"));
    t += QStringLiteral("taikai;") + c.tournamentEntryCode + QString::number(c.sameOpponentLimit)
         + c.tournamentKind + c.tournamentTimeCode + crlf;

    if (!c.tournamentName.isEmpty()) {
        if (!(c.tournamentName.endsWith(QStringLiteral("大会")) || c.tournamentName.endsWith(u'戦'))
            || hasAny(c.tournamentName, QStringLiteral("「」") + breaks) || c.tournamentName.size() > 18
            || c.tournamentStartMonth == 0 || c.tournamentEndMonth == 0)
            return fail(QStringLiteral("club/tournamentName must end in 大会 or 戦 (at most 18 characters) and "
                                       "club/tournamentStart and club/tournamentEnd must be set"));
        t += QStringLiteral("「%1」%2月%3日～%4月%5日")
                 .arg(c.tournamentName)
                 .arg(c.tournamentStartMonth)
                 .arg(c.tournamentStartDay)
                 .arg(c.tournamentEndMonth)
                 .arg(c.tournamentEndDay)
             + crlf;
    }

    if (!c.urgentNotice.isEmpty()) {
        if (hasAny(c.urgentNotice, QStringLiteral("！")))
            return fail(QStringLiteral("club/urgentNotice must not contain \"！\" (it ends the notice)"));
        t += QStringLiteral("急告：") + c.urgentNotice + QStringLiteral("！") + crlf;
    }

    // The notice text starts on the line after its keyword.
    t += QStringLiteral("表示：") + crlf + c.noticeText;

    // Everything must survive the trip through CP932.
    if (cp932::decode(cp932::encode(t)) != t)
        return fail(QStringLiteral("the club's texts hold characters that Shift_JIS (CP932) cannot carry"));
    out.text = t;
    return out;
}

} // namespace kobanza::club
