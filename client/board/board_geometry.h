#pragma once

#include "wire/point_code.h"

namespace kobanza {

// Where the lines of a board fall, in pixels: point (x, y) is drawn at
// (leftMargin + cellWidth * (x - 1), topMargin + cellHeight * (y - 1)).
// The cell is one pixel wider in height than in width, the margin about
// half a cell, and a stone is one pixel narrower than the cell.
struct BoardGeometry {
    int lines = 19;
    int cellWidth = 24;
    int cellHeight = 25;
    int leftMargin = 13;
    int topMargin = 13;

    int stoneSize() const { return cellWidth - 1; }
    int boardWidth() const { return 2 * leftMargin + cellWidth * (lines - 1); }
    int boardHeight() const { return 2 * topMargin + cellHeight * (lines - 1); }
    int pixelX(int x) const { return leftMargin + cellWidth * (x - 1); }
    int pixelY(int y) const { return topMargin + cellHeight * (y - 1); }
    // The nearest point to a pixel of the board: the remainder past a line
    // is rounded up from half a cell. Off the board gives {0, 0}.
    BoardPoint pointAt(int px, int py) const;
    // A pixel in grid units (1.0 = the first line), for the pointer test of
    // the provisional stone.
    double gridX(double px) const { return 1.0 + (px - leftMargin) / cellWidth; }
    double gridY(double py) const { return 1.0 + (py - topMargin) / cellHeight; }
};

// The geometry of a board size at a screen class (1 to 6); the large size
// ("大") takes the next class's cells.
BoardGeometry ComputeBoardGeometry(int lines, int screenClass, bool large = false);
// The same board scaled to a cell height (at least 8 pixels).
BoardGeometry ScaledBoardGeometry(int lines, int cellHeight);

} // namespace kobanza
