/*
 * Turns a member reply into MemberData: trailing line breaks are stripped, then the single
 * remaining line must split into exactly eight comma fields, with fields 2, 3, 4 and 7 read as
 * trimmed integers and field 5 never read.
 */
#include "signon/member_data.h"

#include <QStringList>

namespace kobanza {

std::optional<MemberData> ParseMemberData(const QString &body)
{
    QString line = body;
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    if (line.contains(u'\n') || line.contains(u'\r'))
        return std::nullopt;
    const QStringList f = line.split(u',');
    if (f.size() != 8)
        return std::nullopt;
    auto number = [](const QString &text, int &out) {
        bool ok = false;
        out = text.trimmed().toInt(&ok);
        return ok;
    };
    MemberData d;
    d.fullName = f[0].trimmed();
    d.handleName = f[1].trimmed();
    d.profileItem = f[6].trimmed();
    if (!number(f[2], d.points) || !number(f[3], d.wins) || !number(f[4], d.losses) || !number(f[7], d.rankNo))
        return std::nullopt;
    // Points may be negative here; only wins, losses and the rank number are bounded below.
    if (d.wins < 0 || d.losses < 0 || d.rankNo < 0)
        return std::nullopt;
    return d;
}

} // namespace kobanza
