#include "board/board_geometry.h"

#include <algorithm>

namespace kobanza {

namespace {
struct Cells {
    int width;
    int height;
    int margin;
};

// 19 lines by screen class, 1 to 6, and one larger step for the large size
// at class 6.
constexpr Cells k19[] = {{22, 23, 12}, {24, 25, 13}, {30, 31, 16}, {35, 36, 18}, {40, 41, 22}, {45, 46, 25},
                         {50, 51, 27}};
// 21 lines: classes 4 and above share the largest cells.
constexpr Cells k21[] = {{19, 20, 10}, {25, 26, 13}, {29, 30, 15}, {37, 38, 19}, {37, 38, 19}, {37, 38, 19},
                         {41, 42, 21}};
} // namespace

BoardPoint BoardGeometry::pointAt(int px, int py) const
{
    auto nearest = [](int pixel, int margin, int cell) {
        const int from = pixel - margin;
        if (from < -cell / 2)
            return 0;
        if (from < 0)
            return 1;
        const int whole = from / cell;
        const int rest = from % cell;
        return whole + 1 + (2 * rest >= cell ? 1 : 0);
    };
    const BoardPoint p{nearest(px, leftMargin, cellWidth), nearest(py, topMargin, cellHeight)};
    return p.isOn(lines) ? p : BoardPoint{};
}

BoardGeometry ComputeBoardGeometry(int lines, int screenClass, bool large)
{
    if (!IsBoardSize(lines))
        lines = 19;
    const int step = std::clamp(screenClass, 1, 6) - 1 + (large ? 1 : 0);
    if (lines == 21) {
        const Cells c = k21[step];
        return {lines, c.width, c.height, c.margin, c.margin};
    }
    const Cells c = k19[step];
    if (lines == 19)
        return {lines, c.width, c.height, c.margin, c.margin};
    // Smaller boards keep the 19-line board's extent with fewer, wider cells.
    return ScaledBoardGeometry(lines, c.height * 18 / (lines - 1) * 4 / 5);
}

BoardGeometry ScaledBoardGeometry(int lines, int cellHeight)
{
    const int h = std::max(cellHeight, 8);
    const int margin = h / 2 + 1;
    return {lines, h - 1, h, margin, margin};
}

} // namespace kobanza
