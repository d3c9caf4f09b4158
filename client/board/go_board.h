#pragma once

#include "board/handicap.h"
#include "rules/board.h"
#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kobanza {

// One board position with its rules, as every window that shows a board
// keeps it: the stones, the move list and move number, the prisoners, the
// ko state and the provisional stone of the two-click placement. The
// stones, captures, suicide and ko are the rules library's board; this
// class adds the move list, the move numbers, the latest-move mark and the
// two-click placement. No drawing and no messages: callers redraw after
// each change.
class GoBoard {
public:
    // What the first click of an own move may answer.
    enum class Verdict {
        Accepted,
        Ignored,   // outside the board or on a stone: no message
        Ko,        // "コウ立てをして下さい。"
        Forbidden, // "着手禁止です。"
    };
    static QString refusalText(Verdict v);

    // What became of a move received from the opponent.
    enum class Received {
        Stone,
        Pass,
        Damaged, // bad letter or code, point off the board or occupied: nothing changed
    };

    explicit GoBoard(int boardSize = 19);

    int size() const { return m_size; }
    // A new empty board of this size (an unknown size keeps the current one).
    void reset(int boardSize);
    // Every point empty, prisoners, move list, move number and ko cleared.
    void clear();

    int cell(BoardPoint p) const; // cell code; Empty outside the board
    std::optional<StoneColour> stoneAt(BoardPoint p) const;
    // The number of the move that put the stone now on p; 0 for empty
    // points, handicap stones and review stones.
    int moveNumberAt(BoardPoint p) const;
    // Stones of this colour captured so far.
    int captured(StoneColour c) const { return m_stones.captured(colour(c)); }
    // Moves and passes played so far (handicap stones do not count).
    int moveNumber() const { return m_moveNumber; }
    const QList<Move> &moves() const { return m_moves; }
    const Handicap &handicap() const { return m_handicap; }
    // The stone that carries the latest-move mark.
    std::optional<BoardPoint> latest() const { return m_latest; }
    // Set after the opponent took a single stone with a single stone: the
    // player may not take back at once on the ko point.
    bool koActive() const { return m_stones.ko().has_value(); }
    // The stone that took by ko ({0, 0} without a ko).
    BoardPoint koPoint() const;

    // Black stones on the handicap points (on top of what stands).
    void placeHandicap(const Handicap &h);

    // The first click of an own move: checks without changing anything.
    Verdict testOwnMove(BoardPoint p, StoneColour c) const;

    // Two-click placement. The provisional stone is shown but not written
    // into the board until it is confirmed.
    Verdict clickOwn(BoardPoint p, StoneColour c);
    struct Provisional {
        BoardPoint point;
        StoneColour colour;
    };
    const std::optional<Provisional> &provisional() const { return m_provisional; }
    void clearProvisional() { m_provisional.reset(); }
    // The pointer stands at this position in grid units (1.0 = first line):
    // more than half a step away from the provisional stone removes it.
    void pointerAt(double gridX, double gridY);
    // The second click: plays the provisional stone as the player's own
    // move (captures, clears the ko, counts and lists it). Nothing when no
    // provisional stone stands.
    std::optional<Move> confirmProvisional();

    // The player passes: counted and listed, the provisional stone goes.
    void passOwn(StoneColour c);

    // A move of the opponent as it arrived (colour letter and four-digit
    // code, already in this client's orientation).
    Received applyReceived(QStringView entry);
    Received applyReceived(StoneColour c, QStringView code);

    // Plays a stone on an empty point as the next move: captures, counts,
    // lists it and marks it as the latest move. A stone left without a
    // liberty is taken off like any captured chain. False (nothing
    // changed) when the point is off the board or occupied.
    bool play(const Move &m);

    // Review mode: either colour on any point, the move list untouched.
    void placeReview(BoardPoint p, StoneColour c);
    void erase(BoardPoint p);
    // Sets a point as it stands, without captures or move list (a counted
    // position is shown so); nothing for an empty point.
    void setStone(BoardPoint p, std::optional<StoneColour> c);

    // Rebuilds the position from scratch: the handicap, then moves 1..count
    // (all when count < 0); passes and entries that cannot be placed are
    // skipped; the ko state follows from the last move.
    void replay(const QList<Move> &moves, const Handicap &h, int count = -1);
    // The same from list entries; entries that do not read as moves are
    // skipped and counted in *skipped.
    void replayEntries(const QStringList &entries, const Handicap &h, int *skipped = nullptr);

    // Debug check: the rules board's consistency (every chain has a
    // liberty, the ko and the capture counts agree with the stones).
    bool everyChainHasLiberty() const;

    // The stones as the rules library keeps them.
    const rules::Board &stones() const { return m_stones; }

private:
    static rules::Colour colour(StoneColour c) { return c == StoneColour::Black ? rules::Colour::Black : rules::Colour::White; }
    static rules::Point point(BoardPoint p) { return {p.x, p.y}; }
    int &numberAt(BoardPoint p) { return m_numbers[p.y * (kMaxBoardSize + 1) + p.x]; }
    // Move numbers and the latest-move mark of stones a move took off.
    void forgetTakenStones();

    int m_size = 19;
    rules::Board m_stones{19};
    // The number of the move that put each stone, 0 for an empty point.
    std::array<int, (kMaxBoardSize + 1) * (kMaxBoardSize + 1)> m_numbers{};
    int m_moveNumber = 0;
    QList<Move> m_moves;
    Handicap m_handicap;
    std::optional<BoardPoint> m_latest;
    std::optional<Provisional> m_provisional;
};

} // namespace kobanza
