/*
 * Writes and reads lobby table status lines. Each line has three channel digits and a state word;
 * occupied tables add a block of IDs after "*", then ":"-separated fields with names in the second
 * field and the people count last. The reader first cuts the names field out, so words inside
 * names can't pass for state words. It then sorts the line by the words that are left and records
 * each marker as a flag. Fields are returned as raw text.
 */
#include "wire/table_status.h"

#include "fields.h"
#include "wire/handles.h"

namespace kobanza::wire {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Where the names field lies: [begin, end). Absent when the line has
// fewer than two ":".
struct NamesField {
    qsizetype begin = -1;
    qsizetype end = -1;
    bool present() const { return begin >= 0; }
};

NamesField namesFieldOf(const QString &line)
{
    const qsizetype first = line.indexOf(u':');
    if (first < 0)
        return {};
    const qsizetype second = line.indexOf(u':', first + 1);
    if (second < 0)
        return {};
    const qsizetype third = line.indexOf(u':', second + 1);
    // The names run from after the second ':' to the third, or to the end of the line. For
    // example, in "012wait*ID:opt:name:3" they are "name".
    return {second + 1, third < 0 ? line.size() : third};
}

QString withoutNames(const QString &line, const NamesField &names)
{
    if (!names.present())
        return line;
    // The example above becomes "012wait*ID:opt::3", keeping both colons around the cut.
    QString out = line.left(names.begin);
    out += QStringView(line).sliced(names.end);
    return out;
}

} // namespace

QString TableStatusLine(const TableStatus &t)
{
    const QString ch = detail::fixedDigits(t.channel, 3);
    const QString people = QString::number(t.people);
    // A leading "#" before the first name marks the same direction.
    const QString same = t.sameDirection ? QStringLiteral("#") : QString();
    using State = TableStatus::State;
    switch (t.state) {
    case State::Vacant:
        return ch + QStringLiteral("vacant");
    case State::Waiting:
        // In a waiting line the first field holds options and the second holds the name.
        return ch + QStringLiteral("wait*") + t.firstId + detail::fixedDigits(t.firstPoints, 4) + u':' + t.options + u':'
               + same + t.firstDisplay + u':' + people;
    case State::Adjourned:
        // An adjourned line leaves the options field empty and adds the opponent in brackets after
        // the name.
        return ch + QStringLiteral("utikake*") + t.firstId + detail::fixedDigits(t.firstPoints, 4) + QStringLiteral("::")
               + same + t.firstDisplay + QStringLiteral("(対") + t.resumeOpponent + QStringLiteral("):") + people;
    case State::Negotiating:
        // With two players, the IDs sit back to back after "*" and the names are joined by "対".
        return ch + QStringLiteral("nego*") + t.firstId + t.secondId + QStringLiteral("::") + t.firstDisplay + u'対'
               + t.secondDisplay + u':' + people;
    case State::Playing:
        return ch + QStringLiteral("fight*") + t.firstId + t.secondId + u'@' + detail::fixedDigits(t.moves, 3)
               + QStringLiteral("::") + t.firstDisplay + u'対' + t.secondDisplay + u':' + people;
    case State::Reviewing:
    case State::ReviewingAlone:
        return ch + (t.state == State::Reviewing ? QStringLiteral("kentou*") : QStringLiteral("nkentou*")) + t.firstId
               + t.secondId + QStringLiteral("::") + t.firstDisplay + u'対' + t.secondDisplay + u':' + people;
    }
    return {};
}

bool IsTableStatusShape(QStringView line)
{
    // The line needs three ASCII digits and at least one more character.
    if (line.size() < 4 || !isAsciiDigit(line[0]) || !isAsciiDigit(line[1]) || !isAsciiDigit(line[2]))
        return false;
    const QStringView rest = line.sliced(3);
    // These markers pass even when TableStatusWords() lacks them.
    if (rest.startsWith(u'%') || rest.startsWith(u"nfight") || rest.startsWith(u"nkentou"))
        return true;
    for (const QString &word : TableStatusWords())
        if (rest.startsWith(word))
            return true;
    return false;
}

std::optional<TableStatusFields> ParseTableStatus(const QString &line)
{
    if (!IsTableStatusShape(line))
        return std::nullopt;
    const NamesField names = namesFieldOf(line);
    const QString outside = withoutNames(line, names);

    TableStatusFields t;
    // The shape check has already proved all three characters are digits.
    t.channel = (line[0].unicode() - u'0') * 100 + (line[1].unicode() - u'0') * 10 + (line[2].unicode() - u'0');
    // Order matters: a line holding "vacant" is Vacant before any other word is checked, and "%"
    // marks a waiting table. A line with none of these words is refused.
    if (outside.contains(u"vacant"))
        t.kind = TableStatusFields::Kind::Vacant;
    else if (outside.contains(u"wait") || outside.contains(u'%'))
        t.kind = TableStatusFields::Kind::Waiting;
    else if (outside.contains(u"utikake"))
        t.kind = TableStatusFields::Kind::Adjourned;
    else if (outside.contains(u"fight") || outside.contains(u"shori") || outside.contains(u"nego")
             || outside.contains(u"end") || outside.contains(u"kentou"))
        t.kind = TableStatusFields::Kind::Game;
    else
        return std::nullopt;

    if (const qsizetype star = outside.indexOf(u'*'); star >= 0) {
        t.hasStar = true;
        // The first ID is the eight characters after "*", and afterId is the next eight. In a game
        // that is the second ID; in a waiting line it starts with the four points digits.
        t.firstId = outside.mid(star + 1, 8);
        t.afterId = outside.mid(star + 9, 8);
    }
    // The last '@' outside the names gives up to three move characters.
    if (const qsizetype at = outside.lastIndexOf(u'@'); at >= 0) {
        t.hasMoves = true;
        t.moves = outside.mid(at + 1, 3);
    }
    t.percent = outside.contains(u'%');
    t.nego = outside.contains(u"nego");
    t.end = outside.contains(u"end");
    t.shori = outside.contains(u"shori");
    t.kentou = outside.contains(u"kentou");
    // The "n" forms also set kentou and fight, since each contains the shorter word.
    t.nkentou = outside.contains(u"nkentou");
    t.fight = outside.contains(u"fight");
    t.nfight = outside.contains(u"nfight");

    if (names.present()) {
        const qsizetype first = line.indexOf(u':');
        // Field 1 runs from after the first ':' to the second, which sits just before names.begin.
        t.field1 = line.mid(first + 1, names.begin - 1 - (first + 1));
        t.field2 = line.mid(names.begin, names.end - names.begin);
        // Field 3 holds what follows the third ':', such as the people count.
        if (names.end < line.size())
            t.field3 = line.mid(names.end + 1);
    } else if (const qsizetype first = line.indexOf(u':'); first >= 0) {
        // With one ':' there is no names field, and field 1 is everything after that colon.
        t.field1 = line.mid(first + 1);
    }
    return t;
}

} // namespace kobanza::wire
