#pragma once

#include "wire/point_code.h"

#include <QString>
#include <optional>

namespace kobanza {

// What a screen reader says for a position: the move number and the last
// move in Go coordinates. Columns are letters from the left without "I"
// ("A" to "T" on 19 lines, to "V" on 21); rows count from the bottom.
// Every window that shows a game's position (watching, review) names its
// board and move number with these.

// "Q16" for column 16, row 4 from the top on 19 lines; empty off the board.
QString PointSpeech(BoardPoint p, int boardSize);
// "黒 Q16", "白 パス"; empty off the board.
QString MoveSpeech(const Move &move, int boardSize);
// "12手目 黒 Q16"; "0手目" before the first move.
QString PositionSpeech(int moveNumber, const std::optional<Move> &last, int boardSize);

} // namespace kobanza
