#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace kobanza {

// Board sizes are 9, 13, 19 or 21 lines.
constexpr int kMaxBoardSize = 21;
bool IsBoardSize(int lines);

// A point of the board: column x (1 = leftmost line) and row y (1 = topmost
// line), as this client draws the board.
struct BoardPoint {
    int x = 0;
    int y = 0;
    bool isOn(int boardSize) const { return x >= 1 && y >= 1 && x <= boardSize && y <= boardSize; }
    friend bool operator==(const BoardPoint &, const BoardPoint &) = default;
};

enum class StoneColour { Black, White };

inline StoneColour Opponent(StoneColour c) { return c == StoneColour::Black ? StoneColour::White : StoneColour::Black; }
// "K" for black, "S" for white.
QChar ColourLetter(StoneColour c);
std::optional<StoneColour> ColourFromLetter(QChar letter);

// Cell codes of a point, as every window keeps them.
namespace cell {
constexpr int Empty = 0;
constexpr int White = 8;
constexpr int Black = 9;
} // namespace cell
inline int CellCode(StoneColour c) { return c == StoneColour::Black ? cell::Black : cell::White; }

// A move of the move list: a stone or a pass.
struct Move {
    enum class Kind { Stone, Pass };
    Kind kind = Kind::Pass;
    StoneColour colour = StoneColour::Black;
    BoardPoint point; // {0, 0} for a pass

    static Move stone(StoneColour c, BoardPoint p) { return {Kind::Stone, c, p}; }
    static Move pass(StoneColour c) { return {Kind::Pass, c, {}}; }
    bool isPass() const { return kind == Kind::Pass; }
    friend bool operator==(const Move &, const Move &) = default;
};

// Point codes: x * 100 + y in four digits ("0404", "1916"); "0000" is a
// pass. The record window and the editor add 2000 to codes of columns 1 to
// 9 ("2404"). That offset is only read back on boards of 19 lines or fewer:
// on 21 lines "2105" is column 21, row 5, so codes there are never offset.
QString PointCode(BoardPoint p);
QString RecordPointCode(BoardPoint p, int boardSize);
// A decoded code: a pass or a point on the board. Nothing when the text is
// not four digits or the point lies outside 1..boardSize.
std::optional<Move> DecodePointCode(QStringView code, StoneColour colour, int boardSize);
// A saved or replayed code read back (a resumed game sends its saved moves
// so, and the club takes them so): "0000" and "2000" are passes, a code
// above 2000 is reduced by 2000 (up to 19 lines). Nothing for anything
// else that is not a point on the board: the record is damaged.
std::optional<Move> ReadSavedCode(QStringView code, StoneColour colour, int boardSize);

// Move-list entries: the colour letter and the point code ("K1604", "S0000").
QString MoveEntry(const Move &m);
QString RecordMoveEntry(const Move &m, int boardSize);
// Nothing when the letter, the digits or the point are wrong.
std::optional<Move> ParseMoveEntry(QStringView entry, int boardSize);

// The same point seen from the other side of the board.
BoardPoint TurnedPoint(BoardPoint p, int boardSize);

// How the two players' boards relate: opposite direction ("逆方向", each
// player sees the board from his side) or same direction ("同方向").
enum class Orientation { Opposite, Same };
// The code that goes to the opponent for a point of this client's board.
QString SendCode(BoardPoint p, int boardSize, Orientation orientation);

} // namespace kobanza
