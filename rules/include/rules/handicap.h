#pragma once

#include "rules/board.h"

#include <vector>

namespace rules {

// The handicap stones' points. Near and far are the star lines (19 lines:
// 4 and 16, middle 10; 13 lines: 4 and 10; 9 lines: 3 and 7). The third
// stone stands on the far corner seen from black's side and on the near
// corner seen from white's: both are the same point of the real board.

// The stone counts a board of this size offers: 2 to 9 on 19 lines, 2 to 4
// on 9 and 13 lines, none on 21 lines (nor on any other size).
std::vector<int> HandicapChoices(int boardSize);
bool OffersHandicap(int boardSize, int stones);

// The points of `stones` handicap stones in the order they are placed;
// empty for an even game or a count the board size does not offer.
std::vector<Point> HandicapPoints(int boardSize, int stones, bool thirdOnFarCorner = true);

} // namespace rules
