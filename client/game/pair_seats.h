#pragma once

#include "board/go_board.h"

#include <QChar>
#include <QString>

namespace kobanza {

struct GameSetup;

// Pair go's four seats 'a'..'d' as this member sees them: a and c one pair
// ("$"), b and d the other ("\"). Moves go round the seats in order; the
// seats say who sits where, whose turn it is and what the panels show.
class PairSeats {
public:
    PairSeats(const GameSetup &setup, StoneColour ownColour, bool firstMover);

    QChar seatOf(const QString &sender) const; // null: not one of the other three
    QChar mover(int movesPlayed) const; // whose turn after so many moves
    QChar predecessor() const; // the seat whose move gives the turn to us
    QChar successor() const; // the seat that answers our moves
    bool partner(QChar seat) const;
    QString name(QChar seat) const;
    StoneColour colour(QChar seat) const;
    QString turnText(int movesPlayed) const;
    // The players of each side, one a line: the member and his partner, and
    // the two opponents in seat order.
    QString ownSidePanel() const;
    QString otherSidePanel() const;

private:
    const GameSetup &m_setup;
    StoneColour m_ownColour;
    bool m_firstMover;
};

} // namespace kobanza
