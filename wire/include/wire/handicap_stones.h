#pragma once

#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <optional>

namespace kobanza {

// Handicap stones of a game. The third stone stands on the far corner when
// the board is seen from black's side and on the near corner from white's
// side: both are the same point of the real board.
struct Handicap {
    int stones = 0;            // 0 for an even game, 2..9
    bool thirdOnFarCorner = true;
    friend bool operator==(const Handicap &, const Handicap &) = default;
};

// The third stone's corner on this client's board: far when the player is
// black or both boards are drawn alike, near otherwise.
inline bool ThirdStoneOnFarCorner(bool playerIsBlack, Orientation o)
{
    return playerIsBlack || o == Orientation::Same;
}

// The stone counts a board of this size offers: 2 to 9 on 19 lines, 2 to 4
// on 9 and 13 lines, none on 21 lines (the rules library's, as Qt lists).
QList<int> HandicapChoices(int boardSize);
// The points of the handicap, empty for an even game or a count the board
// size does not offer (the rules library's table).
QList<BoardPoint> HandicapPoints(const Handicap &h, int boardSize);

// "互先", "２子局", "３子局(K)", "３子局(S)", "４子局" .. "９子局".
QString HandicapText(const Handicap &h);
// Reads those texts back; "３子局" alone counts as the far corner. Nothing
// for any other text.
std::optional<Handicap> HandicapFromText(const QString &text);

} // namespace kobanza
