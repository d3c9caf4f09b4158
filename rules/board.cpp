/*
 * Implements a Go board whose stones sit in a flat cell array ringed by Wall cells, so neighbour
 * lookups never need bounds checks. Both play and playUnchecked go through place. It puts the
 * stone down, takes off neighbouring opponent chains left without a liberty, takes off its own
 * chain if an unchecked move leaves it without one, and records a simple ko. Chains are found by
 * breadth-first fills in markChain and hasLibertyExcept. The put, captured, on-board and
 * set-up-removed counters change together, so consistencyError can rebuild them from the cells and
 * compare.
 */
#include "rules/board.h"

#include <cstdlib>

namespace rules {

// The size is settled before clear runs, because stride, the wall and every index depend on
// m_size.
Board::Board(int size)
    : m_size(size >= 1 && size <= kMaxBoardSize ? size : 19)
{
    clear();
}

void Board::clear()
{
    // Cells beyond (size + 2)² are never used and stay Empty.
    m_cells.fill(Colour::Empty);
    // For 9 lines the stride is 11, so rows 0 and 10 and columns 0 and 10 of indices 0..120 become
    // Wall.
    const int s = stride();
    for (int i = 0; i < s; ++i) {
        m_cells[i] = Colour::Wall;                     // top row
        m_cells[(s - 1) * s + i] = Colour::Wall;       // bottom row
        m_cells[i * s] = Colour::Wall;                 // left column
        m_cells[i * s + s - 1] = Colour::Wall;         // right column
    }
    m_captured.fill(0);
    m_onBoard.fill(0);
    m_put.fill(0);
    m_setupRemoved.fill(0);
    m_ko.reset();
}

// The list works as a queue for a breadth-first fill over same-colour neighbours, and walls and
// other colours stop it. The caller passes cleared marks.
int Board::markChain(int start, Marks &chain) const
{
    const Colour c = m_cells[start];
    // The chain list grows in list order, neighbours left, up, right, down.
    std::array<int, kCells> list;
    int count = 0;
    list[count++] = start;
    chain[start] = true;
    for (int i = 0; i < count; ++i)
        for (const int n : neighbours(list[i]))
            if (m_cells[n] == c && !chain[n]) {
                chain[n] = true;
                list[count++] = n;
            }
    return count;
}

// This is the same fill, but it returns at the first empty neighbour other than `except`. With
// except = -1 no cell matches, so any liberty counts, and only a chain without liberties is walked
// in full.
bool Board::hasLibertyExcept(int start, int except) const
{
    const Colour c = m_cells[start];
    Marks chain{};
    std::array<int, kCells> list;
    int count = 0;
    list[count++] = start;
    chain[start] = true;
    for (int i = 0; i < count; ++i)
        for (const int n : neighbours(list[i])) {
            if (m_cells[n] == Colour::Empty && n != except)
                return true;
            if (m_cells[n] == c && !chain[n]) {
                chain[n] = true;
                list[count++] = n;
            }
        }
    return false;
}

// The removed colour's captured count rises and its on-board count falls by the chain size.
int Board::removeChain(int start)
{
    const Colour c = m_cells[start];
    Marks chain{};
    const int count = markChain(start, chain);
    for (int at = 0; at < kCells; ++at)
        if (chain[at])
            m_cells[at] = Colour::Empty;
    m_captured[side(c)] += count;
    m_onBoard[side(c)] -= count;
    return count;
}

MoveCheck Board::check(Point p, Colour c) const
{
    if (!isOn(p) || !IsStone(c))
        return MoveCheck::OffBoard;
    const int at = loc(p);
    if (m_cells[at] != Colour::Empty)
        return MoveCheck::Occupied;
    if (m_ko && m_ko->point == p && m_ko->forbidden == c)
        return MoveCheck::Ko;
    // Legal when the stone has an empty neighbour, takes a chain of the
    // other colour (whose last liberty is p), or joins a chain of its own
    // colour that keeps a liberty elsewhere.
    for (const int n : neighbours(at)) {
        const Colour v = m_cells[n];
        if (v == Colour::Empty)
            return MoveCheck::Legal;
        // An opponent chain whose last liberty is `at` is captured by this stone, which gives the
        // stone a liberty even when it is surrounded.
        if (v == Opponent(c) && !hasLibertyExcept(n, at))
            return MoveCheck::Legal;
        if (v == c && hasLibertyExcept(n, at))
            return MoveCheck::Legal;
    }
    return MoveCheck::Suicide;
}

MoveResult Board::play(Point p, Colour c)
{
    return place(p, c, true);
}

MoveResult Board::playUnchecked(Point p, Colour c)
{
    return place(p, c, false);
}

// The unchecked path refuses only off-board and occupied points, so ko and suicide are left to the
// capture and removal steps below.
MoveResult Board::place(Point p, Colour c, bool checked)
{
    MoveResult r;
    if (checked) {
        r.check = check(p, c);
        if (r.check != MoveCheck::Legal)
            return r;
    } else if (!isOn(p) || !IsStone(c)) {
        r.check = MoveCheck::OffBoard;
        return r;
    } else if (m_cells[loc(p)] != Colour::Empty) {
        r.check = MoveCheck::Occupied;
        return r;
    }
    // Every placed stone releases the previous ko, so a ko lasts one move.
    m_ko.reset();
    const int at = loc(p);
    // A single stone with no empty neighbour may start a ko.
    bool single = true, open = false;
    for (const int n : neighbours(at)) {
        // Both flags are read before the stone goes down: single means no own-colour neighbour,
        // and open means an empty one.
        single = single && m_cells[n] != c;
        open = open || m_cells[n] == Colour::Empty;
    }
    m_cells[at] = c;
    ++m_onBoard[side(c)];
    ++m_put[side(c)];
    const Colour other = Opponent(c);
    int lastTaken = -1;
    // Each neighbour is tested after the earlier removals. A chain touching the stone on two sides
    // is therefore taken once, and its second cell is already Empty.
    for (const int n : neighbours(at))
        if (m_cells[n] == other && !hasLibertyExcept(n, -1)) {
            r.captured += removeChain(n);
            lastTaken = n;
        }
    if (r.captured == 0 && !hasLibertyExcept(at, -1)) {
        // Only unchecked: the own chain goes as captured.
        r.suicided = removeChain(at);
        return r;
    }
    // For example, black fills a point with no black or empty neighbour and takes exactly one
    // white stone, so white may not play on that stone's point next. Taking two stones makes no
    // ko.
    if (single && !open && r.captured == 1) {
        r.ko = true;
        m_ko = Ko{pointOf(lastTaken), p, other};
    }
    return r;
}

void Board::pass()
{
    m_ko.reset();
}

// Wall is refused. Replacing a stone counts the old one as removed by set-up and the new one as
// put, so put − removed − captured still equals the stones on the board.
void Board::setStone(Point p, Colour c)
{
    if (!isOn(p) || c == Colour::Wall)
        return;
    m_ko.reset();
    Colour &cell = m_cells[loc(p)];
    if (cell == c)
        return;
    if (IsStone(cell)) {
        --m_onBoard[side(cell)];
        ++m_setupRemoved[side(cell)];
    }
    cell = c;
    if (IsStone(c)) {
        ++m_onBoard[side(c)];
        ++m_put[side(c)];
    }
}

int Board::chainSize(Point p) const
{
    if (!IsStone(at(p)))
        return 0;
    Marks chain{};
    return markChain(loc(p), chain);
}

// `counted` keeps a liberty shared by several stones of the chain from being counted twice.
int Board::liberties(Point p) const
{
    if (!IsStone(at(p)))
        return 0;
    Marks chain{};
    markChain(loc(p), chain);
    Marks counted{};
    int libs = 0;
    const int cells = stride() * stride();
    for (int i = 0; i < cells; ++i)
        if (chain[i])
            for (const int n : neighbours(i))
                if (m_cells[n] == Colour::Empty && !counted[n]) {
                    counted[n] = true;
                    ++libs;
                }
    return libs;
}

// Checks run in a fixed order and return the first failure, so later invariants are tested only
// when earlier ones hold.
std::string Board::consistencyError() const
{
    const int s = stride();
    std::array<int, 2> counted{};
    for (int i = 0; i < kCells; ++i) {
        const Colour v = m_cells[i];
        if (i >= s * s) {
            if (v != Colour::Empty)
                return "a cell beyond the board is used";
            continue;
        }
        const Point p = pointOf(i);
        const bool border = p.x == 0 || p.y == 0 || p.x == s - 1 || p.y == s - 1;
        if (border != (v == Colour::Wall))
            return border ? "the wall has a gap" : "a wall cell stands on the board";
        if (IsStone(v)) {
            ++counted[side(v)];
            if (!hasLibertyExcept(i, -1))
                return "a chain without a liberty stands on the board";
        }
    }
    if (counted != m_onBoard)
        return "the stone counts differ from the stones on the board";
    for (int k = 0; k < 2; ++k) {
        if (m_captured[k] < 0 || m_put[k] < 0 || m_setupRemoved[k] < 0)
            return "a negative count";
        if (m_put[k] - m_setupRemoved[k] - m_captured[k] != counted[k])
            return "the stones put, taken by set-up and captured do not add up to the stones on the board";
    }
    if (m_ko) {
        const Ko &ko = *m_ko;
        if (!IsStone(ko.forbidden))
            return "the ko forbids no colour";
        if (at(ko.point) != Colour::Empty)
            return "the ko point is not empty";
        if (at(ko.stone) != Opponent(ko.forbidden))
            return "the ko stone is not of the taking colour";
        if (std::abs(ko.point.x - ko.stone.x) + std::abs(ko.point.y - ko.stone.y) != 1)
            return "the ko point is not beside the ko stone";
        // The ko stone must stand alone with the taken point as its only liberty.
        if (chainSize(ko.stone) != 1 || liberties(ko.stone) != 1)
            return "the ko stone is not a single stone with the ko point as its only liberty";
    }
    return {};
}

} // namespace rules
