/*
 * Keeps the room's unseated members and the list line for each, in the same order. replaceAll
 * rebuilds everything from a full list, and arrive and leave change one member, found by user ID.
 * The two show methods rebuild every line's marks in place. The shownTalking flag records whether
 * a line currently carries a conversation mark.
 */
#include "lobby/entrants.h"

#include <QSet>

namespace kobanza {

namespace {

// A member who is talking gets only the talking mark, even if he also refuses talk. The refusal
// mark appears only on members who are not talking.
QString listedLine(const lobbymsg::Entrant &e)
{
    if (e.talking())
        return e.name + Entrants::kTalkingMark;
    if (e.refuses())
        return e.name + Entrants::kRefusesMark;
    return e.name;
}

} // namespace

QStringList Entrants::lines() const
{
    QStringList out;
    out.reserve(m_items.size());
    for (const Item &i : m_items)
        out.append(i.line);
    return out;
}

int Entrants::indexOf(const QString &userId) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].entrant.userId == userId)
            return int(i);
    return -1;
}

// The first occurrence of an ID wins: for IDs a, b, a the list keeps a and b, in that order.
void Entrants::replaceAll(const QList<lobbymsg::Entrant> &entrants)
{
    // A set of the IDs seen keeps a list of any size linear.
    m_items.clear();
    m_items.reserve(entrants.size());
    QSet<QString> seen;
    seen.reserve(entrants.size());
    for (const lobbymsg::Entrant &e : entrants) {
        if (seen.contains(e.userId))
            continue;
        seen.insert(e.userId);
        m_items.append(Item{e, listedLine(e), e.talking()});
    }
}

void Entrants::arrive(const lobbymsg::EntrantArrived &arrival)
{
    // The line uses the arrival's shown name rather than the entrant's name, and it starts without
    // a conversation mark. An entry that is already listed keeps its position.
    Item item{arrival.entrant, arrival.shownName + (arrival.refuses ? kRefusesMark : QString()), false};
    const int at = indexOf(arrival.entrant.userId);
    if (at >= 0)
        m_items[at] = item;
    else
        m_items.append(item);
}

bool Entrants::leave(const QString &userId)
{
    const int at = indexOf(userId);
    if (at < 0)
        return false;
    m_items.removeAt(at);
    return true;
}

// Every line is rebuilt, so earlier conversation marks on other members disappear. These two
// members get kOthersTalkingMark, not the kTalkingMark that replaceAll uses.
void Entrants::showTalkBetween(const QString &a, const QString &b)
{
    for (Item &i : m_items) {
        const bool talking = i.entrant.userId == a || i.entrant.userId == b;
        i.line = i.entrant.name + (talking ? kOthersTalkingMark : QString()) +
            (i.entrant.refuses() ? kRefusesMark : QString());
        i.shownTalking = talking;
    }
}

void Entrants::showWithoutTalkMarks()
{
    for (Item &i : m_items) {
        i.line = i.entrant.name + (i.entrant.refuses() ? kRefusesMark : QString());
        i.shownTalking = false;
    }
}

} // namespace kobanza
