/*
 * Gives the handicap counts each board size offers and the points of the stones: two opposite
 * corners first, then the other corners, then the sides, then the centre.
 */
#include "rules/handicap.h"

#include <algorithm>
#include <optional>

namespace rules {

namespace {
struct StarLines {
    int nearLine;
    int farLine;
};

// Only 9, 13 and 19 lines have star lines, so any other size gets none and HandicapPoints returns
// empty.
std::optional<StarLines> starLines(int boardSize)
{
    switch (boardSize) {
    case 9: return StarLines{3, 7};
    case 13: return StarLines{4, 10};
    case 19: return StarLines{4, 16};
    default: return std::nullopt;
    }
}

// This line is used only from five stones up, which only 19 lines offer.
constexpr int kMiddleLine = 10; // 19 lines only
} // namespace

std::vector<int> HandicapChoices(int boardSize)
{
    if (boardSize == 19)
        return {2, 3, 4, 5, 6, 7, 8, 9};
    if (boardSize == 9 || boardSize == 13)
        return {2, 3, 4};
    return {};
}

bool OffersHandicap(int boardSize, int stones)
{
    const std::vector<int> choices = HandicapChoices(boardSize);
    return std::find(choices.begin(), choices.end(), stones) != choices.end();
}

std::vector<Point> HandicapPoints(int boardSize, int stones, bool thirdOnFarCorner)
{
    const auto star = starLines(boardSize);
    if (!star || !OffersHandicap(boardSize, stones))
        return {};
    const int n = star->nearLine;
    const int f = star->farLine;
    const int m = kMiddleLine;
    std::vector<Point> points{{n, f}, {f, n}};
    if (stones == 2)
        return points;
    if (stones == 3) {
        points.push_back(thirdOnFarCorner ? Point{f, f} : Point{n, n});
        return points;
    }
    points.push_back({f, f});
    points.push_back({n, n});
    // With 19 lines and 7 stones the points are (4,16), (16,4), (16,16) and (4,4), then the sides
    // (4,10) and (16,10), then the centre (10,10).
    if (stones >= 6) {
        points.push_back({n, m});
        points.push_back({f, m});
    }
    if (stones == 8 || stones == 9) {
        points.push_back({m, n});
        points.push_back({m, f});
    }
    if (stones == 5 || stones == 7 || stones == 9)
        points.push_back({m, m});
    return points;
}

} // namespace rules
