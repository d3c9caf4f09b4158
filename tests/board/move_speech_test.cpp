// What a screen reader says for a position: Go coordinates without "I",
// rows from the bottom, the move number and the last move.
#include "board/move_speech.h"

#include <gtest/gtest.h>

using namespace kobanza;

namespace {

struct PointCase {
    BoardPoint point;
    int size;
    QString spoken;
};

TEST(MoveSpeech, PointsInGoCoordinates)
{
    const PointCase cases[] = {
        {{1, 19}, 19, u"A1"_qs},   // bottom left
        {{1, 1}, 19, u"A19"_qs},   // top left
        {{8, 10}, 19, u"H10"_qs},
        {{9, 10}, 19, u"J10"_qs},  // no "I"
        {{16, 4}, 19, u"Q16"_qs},
        {{19, 19}, 19, u"T1"_qs},
        {{21, 1}, 21, u"V21"_qs},
        {{5, 5}, 9, u"E5"_qs},
        {{0, 3}, 19, QString()},   // off the board
        {{10, 20}, 19, QString()},
    };
    for (const PointCase &c : cases)
        EXPECT_EQ(PointSpeech(c.point, c.size), c.spoken) << c.point.x << "," << c.point.y;
}

struct PositionCase {
    int number;
    std::optional<Move> last;
    QString spoken;
};

TEST(MoveSpeech, MoveNumberAndLastMove)
{
    const PositionCase cases[] = {
        {0, std::nullopt, u"0手目"_qs},
        {1, Move::stone(StoneColour::Black, {16, 4}), u"1手目 黒 Q16"_qs},
        {12, Move::stone(StoneColour::White, {3, 17}), u"12手目 白 C3"_qs},
        {13, Move::pass(StoneColour::Black), u"13手目 黒 パス"_qs},
        {14, Move::stone(StoneColour::White, {25, 1}), u"14手目"_qs}, // a point off the board is not said
    };
    for (const PositionCase &c : cases)
        EXPECT_EQ(PositionSpeech(c.number, c.last, 19), c.spoken);
}

} // namespace
