/*
 * Rules for rooms and tournaments, worked out from a date, points, an ID or the notice values,
 * with no state of their own. Month arithmetic wraps through monthsAfter, so a period can run
 * across the year end. The class and entry checks share the same point thresholds. The text
 * builders turn notice values into the captions and descriptions the start window shows.
 */
#include "signon/room_rules.h"

#include "session/program_state.h"
#include "wire/rooms.h"
#include "wire/user_ids.h"

namespace kobanza::room {

namespace {
// Months from the start month to m, 0..11.
int monthsAfter(int from, int m)
{
    // The double modulo keeps the result in 0..11 when the difference is negative: from 11 to 2
    // gives (-9 % 12 + 12) % 12 = 3.
    return ((m - from) % 12 + 12) % 12;
}
} // namespace

bool InTournamentPeriod(const QDate &today, int sM, int sD, int eM, int eD)
{
    // A month outside 1..12 never counts as inside the period. Days are not range-checked.
    if (sM < 1 || sM > 12 || eM < 1 || eM > 12)
        return false;
    const int m = today.month();
    const int d = today.day();
    const int span = monthsAfter(sM, eM);
    // Positions are counted in months from the start month. For 15 Nov to 10 Feb the span is 3. On
    // 5 Jan `at` is 2, which is inside. On 11 Feb `at` equals the span and 11 > 10, so that day is
    // outside.
    const int at = monthsAfter(sM, m);
    // A span of zero is a period within one month, so both day limits apply at once.
    if (span == 0)
        return m == sM && sD <= d && d <= eD;
    if (at == 0)
        return d >= sD;
    if (at == span)
        return d <= eD;
    return at < span;
}

bool TournamentClassExpired(const QDate &today, int endMonth, int endDay)
{
    if (endMonth < 1 || endMonth > 12)
        return true;
    // This counts the months until the end month. With end month 2, December gives 2 and the class
    // has not expired; March gives 11 and it has. An end month of 0, as from a missing file,
    // counts as expired.
    const int untilEnd = monthsAfter(today.month(), endMonth);
    if (untilEnd == 0)
        return today.day() > endDay;
    return untilEnd > 3;
}

QString ClassForPoints(int points)
{
    // The thresholds are tested from the top down, so 2500 points falls through to UpperB.
    if (points >= 3920)
        return wire::RoomCodeOf(wire::RoomKind::Master);
    if (points >= 2840)
        return wire::RoomCodeOf(wire::RoomKind::UpperA);
    if (points >= 2120)
        return wire::RoomCodeOf(wire::RoomKind::UpperB);
    if (points >= 1040)
        return wire::RoomCodeOf(wire::RoomKind::KyuA);
    return wire::RoomCodeOf(wire::RoomKind::KyuB);
}

QString ClassMessage(const QString &code)
{
    QString name;
    switch (wire::TournamentClassOfRoom(code)) {
    case 1: name = QStringLiteral("名人戦クラス"); break;
    case 2: name = QStringLiteral("有段Ａクラス"); break;
    case 3: name = QStringLiteral("有段Ｂクラス"); break;
    case 4: name = QStringLiteral("級位Ａクラス"); break;
    case 5: name = QStringLiteral("級位Ｂクラス"); break;
    // A room whose class number is not 1 to 5 gets an empty message.
    default: return {};
    }
    return QStringLiteral("あなたの参加クラスは") + name + QStringLiteral("となります。");
}

bool MeetsEntryCondition(const QString &entryCode, int points)
{
    if (entryCode == QStringLiteral("mm"))
        return points >= 3920;
    if (entryCode == QStringLiteral("uu"))
        return points >= 2840;
    // "kk" admits exactly the points below ClassForPoints' UpperB threshold. Any other code admits
    // everyone.
    if (entryCode == QStringLiteral("kk"))
        return points <= 2119;
    return true;
}

bool IdLooksInvalid(const QString &userId)
{
    // "zzz" IDs are the club's own and sign on to the ranking room.
    if (wire::IsTemporaryId(userId))
        return false;
    // An ID shorter than three characters never looks invalid. "aaab" does.
    return userId.size() >= 3 && userId[0] == userId[1] && userId[1] == userId[2];
}

QString WideNumber(int n)
{
    QString s = QString::number(n);
    for (QChar &c : s)
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(u'０' + (c.unicode() - u'0')));
    return s;
}

TournamentTexts TournamentDescription(const NoticeValues &n)
{
    QString time;
    const QString code = n.tournamentTimeCode;
    if (code == QStringLiteral("NHK")) {
        time = QStringLiteral("時間はNHK方式で、１分単位の合計１０回の考慮時間つきの１手３０秒の秒読みです。");
    } else if (code.size() == 3) {
        const int minutes = code.left(2).toInt();
        if (code[2] == u'X')
            time = QStringLiteral("持時間は") + WideNumber(minutes) + QStringLiteral("分、時間切れ即負けです。");
        else if (code[2] == u'B')
            time = QStringLiteral("持時間は") + WideNumber(minutes) + QStringLiteral("分、使い果たした後１手３０秒の秒読みです。");
    }
    QString limit;
    // A limit of zero or less gives the no-limit sentence.
    if (n.sameOpponentLimit == 1)
        limit = QStringLiteral("同一相手とは１回しか対局できません。");
    else if (n.sameOpponentLimit > 1)
        limit = QStringLiteral("同一相手とは") + WideNumber(n.sameOpponentLimit) + QStringLiteral("回まで対局できます。");
    else
        limit = QStringLiteral("同一相手との回数制限はありません。");
    TournamentTexts t;
    t.description = time + limit;
    // Only "L" selects the league caption. Any other kind, empty included, gets the tournament
    // caption and the sentence about classes.
    if (n.tournamentKind == QStringLiteral("L")) {
        t.caption = QStringLiteral("ﾘｰｸﾞ戦対局室");
        t.description += QStringLiteral("手合いは同段級はにぎり、１段級差１子です。");
    } else {
        t.caption = QStringLiteral("大会対局室");
        t.description += QStringLiteral("各クラスに分かれての大会です。手合いは同段級はにぎり、１段級差１子です。");
    }
    return t;
}

} // namespace kobanza::room
