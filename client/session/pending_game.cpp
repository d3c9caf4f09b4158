/*
 * Reads the unfinished-game file into a PendingGame and counts its moves. It also builds the date
 * fields and the forfeit line of a result record.
 */
#include "session/pending_game.h"

#include <QStringList>
#include <algorithm>

namespace kobanza {

std::optional<PendingGame> ParsePendingGame(const QString &text)
{
    // Lines are split on CRLF, and any lone CR or LF left inside a line is then removed.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines)
        line.remove(u'\r').remove(u'\n');
    // Six header lines are needed: opponent, own, codes, komi, time, and the casual flag.
    if (lines.size() < 6)
        return std::nullopt;
    PendingGame g;
    g.opponent = lines[0];
    g.own = lines[1];
    const QString third = lines[2];
    if (third.size() < 6 || lines[0].isEmpty())
        return std::nullopt;
    // The third line packs fixed fields. For "00ra$-3": handicap "00", room "ra", tag "$", score
    // -3.
    g.handicap = third.left(2);
    g.roomCode = third.mid(2, 2);
    g.tag = third.mid(4, 1);
    if (g.tag != QStringLiteral("\\") && g.tag != QStringLiteral("$"))
        return std::nullopt;
    // The opponent uses the other one of the two tags.
    g.opponentTag = g.tag == QStringLiteral("$") ? QStringLiteral("\\") : QStringLiteral("$");
    bool ok = false;
    g.scoreValue = third.mid(5).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    g.komi = lines[3];
    g.timeCode = lines[4];
    g.exempt = lines[5].trimmed() == QStringLiteral("1");
    // A move entry whose first five characters repeat the previous one's
    // replaces it (a move written again with its acknowledgement).
    QString previous;
    for (int i = 6; i < lines.size(); ++i) {
        const QString entry = lines[i].trimmed();
        if (entry.isEmpty())
            continue;
        // Only consecutive repeats are dropped; the same five characters seen again later count
        // again.
        if (entry.left(5) == previous)
            continue;
        previous = entry.left(5);
        ++g.moveCount;
    }
    g.interruptedRecord = g.handicap + g.komi.left(2) + QStringLiteral("UF") + g.opponent;
    return g;
}

QString ResultDateFields(const QDate &date)
{
    auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); };
    auto rightAligned = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char(' ')); };
    // Qt numbers Monday 1 to Sunday 7, so Sunday becomes 1 and Monday 2.
    const int weekday = date.dayOfWeek() % 7 + 1; // 1 = Sunday
    return twoDigits(date.year()) + rightAligned(date.month()) + rightAligned(date.day()) + QString::number(weekday);
}

QString ForfeitRecord(int points, const QDate &date, const QString &record)
{
    // Points are held to two digits: 120 gives "99", 5 gives "05", and a negative value gives
    // "00".
    const int clamped = std::clamp(points, 0, 99);
    return QStringLiteral("+") + QStringLiteral("%1").arg(clamped, 2, 10, QLatin1Char('0')) + ResultDateFields(date) + record;
}

} // namespace kobanza
