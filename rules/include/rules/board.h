#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace rules {

// Boards of 1 to 21 lines; the club plays on 9, 13, 19 and 21.
inline constexpr int kMaxBoardSize = 21;
constexpr bool IsClubBoardSize(int lines)
{
    return lines == 9 || lines == 13 || lines == 19 || lines == 21;
}

// What a cell holds. Empty, Black and White are also the engine's colour
// codes 0, 1 and 2; Wall marks the border around the board.
enum class Colour : std::uint8_t { Empty = 0, Black = 1, White = 2, Wall = 3 };
constexpr Colour Opponent(Colour c)
{
    return c == Colour::Black ? Colour::White : c == Colour::White ? Colour::Black : c;
}
constexpr bool IsStone(Colour c) { return c == Colour::Black || c == Colour::White; }

// A point: column x (1 = leftmost line) and row y (1 = topmost line).
struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point &, const Point &) = default;
};

// Whether a stone may go on a point, and why not.
enum class MoveCheck {
    Legal,
    OffBoard, // outside the board (or not a stone colour)
    Occupied, // a stone stands there
    Ko,       // retaking a ko at once
    Suicide,  // the stone's chain would have no liberty and it captures nothing
};

// What one stone did.
struct MoveResult {
    MoveCheck check = MoveCheck::Legal; // anything but Legal: the board is unchanged
    int captured = 0;                   // stones of the other colour taken off
    int suicided = 0;                   // own stones taken off (only by playUnchecked)
    bool ko = false;                    // the move made a ko
    bool played() const { return check == MoveCheck::Legal; }
};

// A simple ko: a single stone without a liberty of its own took a single
// stone. The other colour may not play on the taken stone's point until
// some other move (or a pass) has been made.
struct Ko {
    Point point;            // where retaking is forbidden (the stone just taken)
    Point stone;            // the single stone that took it
    Colour forbidden;       // the colour that may not play on `point`
    friend constexpr bool operator==(const Ko &, const Ko &) = default;
};

// A Go position with its rules: stones, captures, suicide and simple ko.
// The cells are one flat array of (size + 2)² cells whose outer ring is
// wall, so that the four neighbours of every point on the board are cells
// too (KataGo's layout); neighbours are visited left, up, right, down.
// Standard library only.
class Board {
public:
    // A board of `size` lines; a size outside 1..kMaxBoardSize gives 19.
    explicit Board(int size = 19);

    int size() const { return m_size; }
    bool isOn(Point p) const { return p.x >= 1 && p.y >= 1 && p.x <= m_size && p.y <= m_size; }
    // The stone on p; Wall outside the board.
    Colour at(Point p) const { return isOn(p) ? m_cells[loc(p)] : Colour::Wall; }
    // Every point empty, the captures counted from zero, no ko.
    void clear();

    // Whether colour c may play on p now (nothing is changed).
    MoveCheck check(Point p, Colour c) const;
    // Plays a legal move: the stone goes on p, the neighbouring chains of
    // the other colour left without a liberty are taken off (several at
    // once), and a ko arises or is released. An illegal move changes
    // nothing and is answered with its check.
    MoveResult play(Point p, Colour c);
    // The stone goes on any empty point of the board, whatever the ko, and
    // a chain of its own left without a liberty after the captures is taken
    // off and counted as captured: a received move or a record as it came.
    // Only OffBoard and Occupied are refused.
    MoveResult playUnchecked(Point p, Colour c);
    // A pass: the ko is released.
    void pass();

    // Sets a point as it stands (set-up stones, review edits): no
    // captures, the ko is released. Colour::Empty takes a stone off
    // without counting it as captured.
    void setStone(Point p, Colour c);

    // Stones of colour c taken off by captures (and suicides).
    int captured(Colour c) const { return c == Colour::Black ? m_captured[0] : c == Colour::White ? m_captured[1] : 0; }
    // Stones of colour c on the board.
    int stones(Colour c) const { return c == Colour::Black ? m_onBoard[0] : c == Colour::White ? m_onBoard[1] : 0; }

    const std::optional<Ko> &ko() const { return m_ko; }
    // Forgets the ko (the client forgets it after the player's own move).
    void releaseKo() { m_ko.reset(); }

    // The chain through p: its stones and its liberties (0 for an empty point).
    int chainSize(Point p) const;
    int liberties(Point p) const;

    // Debug check: rebuilds what is derived from the stones (stone counts,
    // the wall, liberties of every chain, the ko, the capture counts) and
    // compares. Empty when consistent, else what is wrong.
    std::string consistencyError() const;
    bool checkConsistency() const { return consistencyError().empty(); }

private:
    static constexpr int kStride = kMaxBoardSize + 2;
    static constexpr int kCells = kStride * kStride;
    using Marks = std::array<bool, kCells>;

    int stride() const { return m_size + 2; }
    int loc(Point p) const { return p.x + p.y * stride(); }
    Point pointOf(int loc) const { return {loc % stride(), loc / stride()}; }
    std::array<int, 4> neighbours(int loc) const
    {
        const int s = stride();
        return {loc - 1, loc - s, loc + 1, loc + s};
    }
    static int side(Colour c) { return c == Colour::Black ? 0 : 1; }

    // Marks the chain through loc in `chain`; its size.
    int markChain(int loc, Marks &chain) const;
    // Whether the chain through loc has a liberty other than `except`.
    bool hasLibertyExcept(int loc, int except) const;
    // Takes off the chain through loc; the stones taken.
    int removeChain(int loc);
    MoveResult place(Point p, Colour c, bool checked);

    int m_size = 19;
    std::array<Colour, kCells> m_cells{};
    std::array<int, 2> m_captured{};
    std::array<int, 2> m_onBoard{};
    // Every stone ever put on (by moves and set-up) and every stone set-up
    // took off, per colour: put - taken by set-up - captured = on the board.
    std::array<int, 2> m_put{};
    std::array<int, 2> m_setupRemoved{};
    std::optional<Ko> m_ko;
};

} // namespace rules
