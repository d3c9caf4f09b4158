/*
 * Maps pair go's four seat letters to names, colours, turn order and panel text, all taken from
 * the GameSetup and the own colour. Seats are turned into indices 0..3 and combined modulo 4. From
 * the member's seat m_setup.pairSeat, the successor is one seat on, the partner two and the
 * predecessor three. mover uses whether the own pair sits at a and c, together with m_firstMover,
 * to choose the opening seat.
 */
#include "game/pair_seats.h"

#include "game/game_window.h"
#include "wire/negotiation.h"

namespace kobanza {

namespace {

const QString kYourTurn = QStringLiteral("あなたの手番です。");

// 'a'..'d' give 0..3; any other character gives a value outside that range, which name rejects.
int seatIndex(QChar seat)
{
    return seat.unicode() - u'a';
}
QChar seatAt(int index)
{
    // Wraps any index, negative ones too: -1 gives 'd' and 5 gives 'b'.
    return QChar(u'a' + ((index % 4) + 4) % 4);
}

} // namespace

PairSeats::PairSeats(const GameSetup &setup, StoneColour ownColour, bool firstMover)
    : m_setup(setup), m_ownColour(ownColour), m_firstMover(firstMover)
{ }

QChar PairSeats::seatOf(const QString &sender) const
{
    for (int i = 0; i < 4; ++i) {
        const QChar seat = seatAt(i);
        // The own seat and empty names are skipped. A sender matches the name with its grade, or
        // the bare name when no grade is set; with no match the result is a null QChar.
        if (seat == m_setup.pairSeat || m_setup.pairNames[i].isEmpty())
            continue;
        const QString &name = m_setup.pairNames[i];
        const QString &grade = m_setup.pairGrades[i];
        if (sender == wire::SenderField(name, grade) || (grade.isEmpty() && sender == name))
            return seat;
    }
    return {};
}

QChar PairSeats::mover(int movesPlayed) const
{
    // a, b, c, d when seat a moves first, else b, c, d, a.
    const bool ownPairIsAc = seatIndex(m_setup.pairSeat) % 2 == 0;
    // Own seat 'c' (index 2) with m_firstMover true gives first 0, so after 5 moves seatAt(5) is
    // 'b'. Own seat 'b' with m_firstMover true gives first 1, so 'b' opens.
    const int first = ownPairIsAc == m_firstMover ? 0 : 1;
    return seatAt(first + movesPlayed);
}

QChar PairSeats::predecessor() const
{
    return seatAt(seatIndex(m_setup.pairSeat) + 3);
}
QChar PairSeats::successor() const
{
    return seatAt(seatIndex(m_setup.pairSeat) + 1);
}
bool PairSeats::partner(QChar seat) const
{
    return seat == seatAt(seatIndex(m_setup.pairSeat) + 2);
}

QString PairSeats::name(QChar seat) const
{
    const int i = seatIndex(seat);
    return i >= 0 && i < 4 ? m_setup.pairNames[i] : QString();
}

StoneColour PairSeats::colour(QChar seat) const
{
    // The member's own seat and the partner's seat play the own colour; the other two play the
    // opponent's.
    return seat == m_setup.pairSeat || partner(seat) ? m_ownColour : Opponent(m_ownColour);
}

QString PairSeats::turnText(int movesPlayed) const
{
    const QChar next = mover(movesPlayed);
    if (next == m_setup.pairSeat)
        return kYourTurn;
    return (partner(next) ? QStringLiteral("味方の") : QStringLiteral("相手の")) + name(next)
        + QStringLiteral("さんの手番です。");
}

QString PairSeats::ownSidePanel() const
{
    // XOR with 2 turns 0 into 2 and 1 into 3, and back, which is the partner's index.
    const int partner = seatIndex(m_setup.pairSeat) ^ 2;
    return wire::SenderField(m_setup.ownName, m_setup.ownGrade) + u'\n'
        + wire::SenderField(m_setup.pairNames[partner], m_setup.pairGrades[partner]);
}

QString PairSeats::otherSidePanel() const
{
    // The other pair in seat order: b and d, or a and c.
    const int first = (seatIndex(m_setup.pairSeat) + 1) % 2;
    return wire::SenderField(m_setup.pairNames[first], m_setup.pairGrades[first]) + u'\n'
        + wire::SenderField(m_setup.pairNames[first + 2], m_setup.pairGrades[first + 2]);
}

} // namespace kobanza
