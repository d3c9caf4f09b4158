/*
 * Turns the server's score fields into display text. parse splits the colon-separated record, and
 * WinRateText renders a rate of wins. SplitOwnDisplayName cuts the grade off a display name at its
 * 段 or 級, and CorrectionNotice builds the result-correction message from a notice field.
 */
#include "members/own_score.h"

#include "wire/grades.h"

#include <QStringList>
#include <cmath>

namespace kobanza {

RecordFields RecordFields::parse(const QString &recordText)
{
    const QStringList f = recordText.split(u':');
    RecordFields r;
    // QStringList::value gives an empty string for a missing field; the number LeadingNumber
    // returns is rounded to the nearest int.
    r.wins = int(std::lround(LeadingNumber(f.value(0))));
    r.losses = int(std::lround(LeadingNumber(f.value(1))));
    r.notice = f.value(2);
    r.count = int(std::lround(LeadingNumber(f.value(3))));
    return r;
}

QString WinRateText(int wins, int losses)
{
    // wins is checked before losses, so 0 wins and 0 losses give "0.000" without a division.
    if (wins <= 0)
        return QStringLiteral("0.000");
    if (losses <= 0)
        return QStringLiteral("1.000");
    const long long permille = 1000LL * wins / (static_cast<long long>(wins) + losses);
    // For example, 3 wins and 1 loss give 750 and "0.750"; 1 win and 19 losses give 50, padded to
    // "0.050".
    return QStringLiteral("0.") + QStringLiteral("%1").arg(permille, 3, 10, QLatin1Char('0'));
}

OwnNameAndGrade SplitOwnDisplayName(const QString &displayName)
{
    qsizetype start = -1;
    bool trimmed = true;
    // The dan digit is the one character just before 段; a 段 at index 0 is not taken as a grade.
    if (const qsizetype dan = displayName.indexOf(u'段'); dan >= 1) {
        start = dan - 1;
    } else if (const qsizetype kyu = displayName.indexOf(u'級'); kyu >= 1) {
        // When TwoDigitKyuBefore holds, the grade starts two characters before 級; otherwise it
        // starts one before.
        const bool twoDigits = TwoDigitKyuBefore(displayName, kyu, 40);
        start = twoDigits ? kyu - 2 : kyu - 1;
        trimmed = twoDigits; // a one-digit kyu keeps the blank before it in the name
    }
    // Without a grade marker the whole name is trimmed and the grade is empty.
    if (start < 0)
        return {displayName.trimmed(), {}};
    const QString name = displayName.left(start);
    return {trimmed ? name.trimmed() : name, displayName.mid(start)};
}

QString CorrectionNotice(const QString &notice, const QString &miss, const QString &good)
{
    // An empty field or "0" means there is nothing to show.
    if (notice.isEmpty() || notice == u"0")
        return {};
    const QChar code = notice[0];
    // The names begin at the third character, after the code and one separator character.
    const QString names = notice.mid(2);
    const bool several = notice.contains(u'、');
    // The game count is one more than the number of "、", e.g. "1:A、B" gives 2.
    const QString games = QString::number(notice.count(u'、') + 1);
    QString body;
    if (code == u'1') {
        body = several ? names + QStringLiteral("との対局") + games + QStringLiteral("局で") + miss
                       : names + QStringLiteral("との対局で") + miss;
    } else if (code == u'2') {
        body = several ? names + QStringLiteral("との対局") + games +
                QStringLiteral("局で正しい自動計算結果を手計算で勝ちとされた対局があったため、結果を修正し減点しました。＜結果判定係＞")
                       : names + QStringLiteral("との対局で") + good;
    } else if (several) {
        return {};
    } else if (code == u'3') {
        body = names + QStringLiteral("との対局は両方勝ちとなっていたため棋譜を確認の結果、勝敗判定不能と判断され無勝負としました。＜結果判定係＞");
    } else if (code == u'4') {
        body = names + QStringLiteral("との対局で中断両者勝ちになっておりましたが、棋譜を判定した結果貴殿の方を負けとして結果を修正し減点しました。＜結果判定係＞");
    } else if (code == u'5') {
        body = names + QStringLiteral("との対局で中断両者勝ちになっておりましたが、棋譜を判定した結果勝敗判定不能と判断され無勝負としました。＜結果判定係＞");
    } else {
        return {};
    }
    return QStringLiteral(" 【お知らせ】\r\n") + body;
}

} // namespace kobanza
