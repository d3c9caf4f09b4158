#include "room.h"

#include "session.h"

namespace kobanza::club {

int Table::people() const
{
    return (first ? 1 : 0) + (second ? 1 : 0) + int(spectators.size());
}

QList<Session *> Table::everyone() const
{
    QList<Session *> out;
    if (first)
        out.append(first);
    if (second)
        out.append(second);
    out.append(spectators);
    return out;
}

void Table::clear()
{
    const int keep = channel;
    *this = Table();
    channel = keep;
}

QString Table::statusLine() const
{
    const QString ch = QStringLiteral("%1").arg(channel, 3, 10, QLatin1Char('0'));
    const QString pts = QStringLiteral("%1").arg(firstPoints, 4, 10, QLatin1Char('0'));
    const QString count = QString::number(people());
    switch (state) {
    case State::Vacant:
        return ch + QStringLiteral("vacant");
    case State::Waiting:
        if (!resumeOpponent.isEmpty())
            return ch + QStringLiteral("utikake*") + firstId + pts + QStringLiteral("::")
                   + (sameDirection ? QStringLiteral("#") : QString()) + firstDisplay
                   + QStringLiteral("(対") + resumeOpponent + QStringLiteral("):") + count;
        return ch + QStringLiteral("wait*") + firstId + pts + u':' + options + u':'
               + (sameDirection ? QStringLiteral("#") : QString()) + firstDisplay + u':' + count;
    case State::Negotiating:
        return ch + QStringLiteral("nego*") + firstId + secondId + QStringLiteral("::") + firstDisplay
               + u'対' + secondDisplay + u':' + count;
    case State::Playing:
        return ch + QStringLiteral("fight*") + firstId + secondId + u'@'
               + QStringLiteral("%1").arg(moves, 3, 10, QLatin1Char('0')) + QStringLiteral("::")
               + firstDisplay + u'対' + secondDisplay + u':' + count;
    }
    return {};
}

Table &Room::table(int channel)
{
    auto [it, inserted] = tables.try_emplace(channel);
    if (inserted)
        it->second.channel = channel;
    return it->second;
}

Room Room::make(const QString &code)
{
    Room r;
    r.code = code;
    struct Range { const char *code; int first; int last; };
    static const Range ranges[] = {
        {"ra", 1, 200}, {"gr", 1, 80},    {"le", 101, 200}, {"mm", 101, 120}, {"ua", 121, 140},
        {"ub", 141, 160}, {"ka", 161, 180}, {"kb", 181, 200}, {"sp", 201, 220},
    };
    for (const Range &range : ranges)
        if (code == QLatin1String(range.code)) {
            r.firstChannel = range.first;
            r.lastChannel = range.last;
        }
    return r;
}

} // namespace kobanza::club
