/*
 * Builds the head-to-head summary for one opponent. records() cuts a results history into records,
 * each starting at a "-" or "+". from() keeps the records whose opponent part matches the plain
 * handle, turns each one into a Japanese line through gameLine(), and counts wins and losses. It
 * then appends a totals line with the win rate. The helpers at the top turn the digits of
 * handicaps, komi and small margins into full-width forms.
 */
#include "members/head_to_head.h"

#include "wire/grades.h"
#include "wire/rankings.h"

namespace kobanza {

namespace {

QString fullWidth(QChar digit)
{
    if (digit < u'0' || digit > u'9')
        return QString(digit);
    // Maps '0'..'9' onto U+FF10..U+FF19, so '3' becomes U+FF13; any other character passes through
    // unchanged.
    return QString(QChar(0xFF10 + (digit.unicode() - u'0')));
}

QString fullWidthNumber(const QString &digits)
{
    QString out;
    for (QChar c : digits)
        out += fullWidth(c);
    return out;
}

const QStringList kWeekdays = {QStringLiteral("(日)"), QStringLiteral("(月)"), QStringLiteral("(火)"),
                               QStringLiteral("(水)"), QStringLiteral("(木)"), QStringLiteral("(金)"),
                               QStringLiteral("(土)")};

} // namespace

QStringList HeadToHead::records(const QString &history)
{
    QStringList out;
    qsizetype start = -1;
    // The loop runs one past the end so the last record is closed at i == size. Text before the
    // first sign is dropped because start is still -1 there, e.g. "x-ab+cd" gives "-ab" and "+cd".
    for (qsizetype i = 0; i <= history.size(); ++i) {
        if (i < history.size() && history[i] != u'-' && history[i] != u'+')
            continue;
        if (start >= 0)
            out.append(history.mid(start, i - start));
        start = i;
    }
    return out;
}

QString HeadToHead::gameLine(const QString &r)
{
    // Characters from 1: sign, 4-5 year, 6-7 month, 8-9 day, 10 weekday,
    // 11 colour, 12 handicap, 13 komi side, 14 komi, 15-16 result.
    const auto at = [&](int from, int count = 1) { return r.mid(from - 1, count); };
    QString line = QStringLiteral("20") + at(4, 2) + u'年' + at(6, 2) + u'月' + at(8, 2) + u'日';
    // A weekday digit of 1..7 indexes kWeekdays starting from Sunday; 0, a non-digit or a missing
    // character adds no weekday.
    const int weekday = at(10).toInt();
    if (weekday >= 1 && weekday <= 7)
        line += kWeekdays[weekday - 1];
    line += at(11) == u"S" ? QStringLiteral("白：") : QStringLiteral("黒：");
    const QString handicap = at(12);
    // A handicap of "1", or no character at all, counts as an even game.
    line += handicap == u"1" || handicap.isEmpty() ? QStringLiteral("互先   ") : fullWidthNumber(handicap) + QStringLiteral("子局 ");
    const QString side = at(13);
    line += QStringLiteral("コ　ミ：") + (side.compare(u"S", Qt::CaseInsensitive) == 0 ? u'白' : u'黒');
    const QString komi = at(14);
    // The komi digit "0" means a half point, and 1..6 gives the full-width digit plus 目半. 7..9
    // gives (k+1)*12, e.g. "7" gives "96目半". A non-digit adds nothing.
    if (komi == u"0")
        line += QStringLiteral("半目   ");
    else if (!komi.isEmpty() && komi[0].isDigit() && komi[0] < u'7')
        line += fullWidthNumber(komi) + QStringLiteral("目半 ");
    else if (!komi.isEmpty() && komi[0].isDigit())
        line += QString::number((komi.toInt() + 1) * 12) + QStringLiteral("目半 ");
    // A leading "-" marks a win (○); anything else is a loss (×).
    line += r.startsWith(u'-') ? u'○' : u'×';
    const QString result = at(15, 2);
    if (result == u"CC")
        line += QStringLiteral("中押し");
    else if (result == u"JJ")
        line += QStringLiteral("時間切");
    else if (result == u"ZZ")
        line += QStringLiteral("相手中断");
    else if (result == u"XX")
        line += QStringLiteral("席外し");
    else if (result == u"00")
        line += QStringLiteral("半目");
    else {
        bool ok = false;
        const int margin = result.toInt(&ok);
        // A margin that parses and is below 10 is shown full-width, e.g. "05" gives "５目半".
        // Otherwise the two characters are kept as they are, e.g. "12" gives "12目半".
        line += (ok && margin < 10 ? fullWidthNumber(QString::number(margin)) : result) + QStringLiteral("目半");
    }
    return line;
}

HeadToHead HeadToHead::from(const QString &history, const QString &plainHandle)
{
    HeadToHead h;
    for (const QString &record : records(history)) {
        // Records shorter than 17 characters have no opponent part and are skipped.
        if (record.size() < 17)
            continue;
        // mid(16) starts at the 17th character; SplitNameAndGrade removes the grade before the
        // comparison.
        if (SplitNameAndGrade(record.mid(16)).name != plainHandle)
            continue;
        h.lines.append(gameLine(record));
        if (record.startsWith(u'-'))
            ++h.wins;
        else
            ++h.losses;
    }
    // With no matching games, kNone stands alone and wins and losses stay 0, so the rate below
    // never divides by zero.
    if (h.lines.isEmpty()) {
        h.lines.append(kNone);
        return h;
    }
    const int games = h.wins + h.losses;
    h.lines.append(QString::number(h.wins) + u'勝' + QString::number(h.losses) + QStringLiteral("敗    ")
                   + wire::WinRateText(int(qint64(h.wins) * 1000 / games)));
    return h;
}

} // namespace kobanza
