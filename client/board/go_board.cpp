/*
 * Keeps a position on top of the rules board and adds the move list, per-point move numbers, the
 * latest-move mark and a provisional stone. Every counted move goes through play, which is reached
 * from confirmProvisional, passOwn, applyReceived and replay. placeReview, setStone, erase and
 * placeHandicap change stones without touching the move list or the move count. Move numbers live
 * in a flat array with a row stride of kMaxBoardSize + 1, so 1-based x and y index it directly,
 * and forgetTakenStones keeps it in step with the rules board after captures.
 */
#include "board/go_board.h"

#include <QStringList>
#include <cmath>

namespace kobanza {

QString GoBoard::refusalText(Verdict v)
{
    // Only Ko and Forbidden carry a message; Accepted and Ignored give an empty string.
    switch (v) {
    case Verdict::Ko: return QStringLiteral("コウ立てをして下さい。");
    case Verdict::Forbidden: return QStringLiteral("着手禁止です。");
    default: return {};
    }
}

// An unknown size falls back to 19; m_size is set first so the rules board is built with the
// checked size.
GoBoard::GoBoard(int boardSize)
    : m_size(IsBoardSize(boardSize) ? boardSize : 19)
    , m_stones(m_size)
{
}

void GoBoard::reset(int boardSize)
{
    // An unknown size keeps the current one, but the board is cleared either way.
    if (IsBoardSize(boardSize))
        m_size = boardSize;
    clear();
}

void GoBoard::clear()
{
    m_stones = rules::Board(m_size);
    // The whole array is zeroed, including the rows and columns beyond this board's size.
    m_numbers.fill(0);
    m_moveNumber = 0;
    m_moves.clear();
    m_handicap = {};
    m_latest.reset();
    m_provisional.reset();
}

int GoBoard::cell(BoardPoint p) const
{
    switch (m_stones.at(point(p))) {
    case rules::Colour::Black: return cell::Black;
    case rules::Colour::White: return cell::White;
    default: return cell::Empty;
    }
}

std::optional<StoneColour> GoBoard::stoneAt(BoardPoint p) const
{
    switch (cell(p)) {
    case cell::Black: return StoneColour::Black;
    case cell::White: return StoneColour::White;
    default: return std::nullopt;
    }
}

int GoBoard::moveNumberAt(BoardPoint p) const
{
    // Off-board points read 0 instead of indexing outside the used part of the array.
    return p.isOn(m_size) ? m_numbers[p.y * (kMaxBoardSize + 1) + p.x] : 0;
}

BoardPoint GoBoard::koPoint() const
{
    const auto &ko = m_stones.ko();
    return ko ? BoardPoint{ko->stone.x, ko->stone.y} : BoardPoint{};
}

void GoBoard::placeHandicap(const Handicap &h)
{
    m_handicap = h;
    // Stones are set directly, without capture checks, and get number 0; the move number does not
    // advance.
    for (const BoardPoint &p : HandicapPoints(h, m_size)) {
        m_stones.setStone(point(p), rules::Colour::Black);
        numberAt(p) = 0;
    }
}

void GoBoard::forgetTakenStones()
{
    // Every point is scanned, so the numbers of all stones the rules board removed are cleared,
    // whichever chain they belonged to.
    for (int y = 1; y <= m_size; ++y)
        for (int x = 1; x <= m_size; ++x)
            if (m_stones.at({x, y}) == rules::Colour::Empty)
                numberAt({x, y}) = 0;
    // The latest mark goes too when its own stone was taken, as in a suicide.
    if (m_latest && cell(*m_latest) == cell::Empty)
        m_latest.reset();
}

GoBoard::Verdict GoBoard::testOwnMove(BoardPoint p, StoneColour c) const
{
    switch (m_stones.check(point(p), colour(c))) {
    case rules::MoveCheck::Legal: return Verdict::Accepted;
    case rules::MoveCheck::Ko: return Verdict::Ko;
    case rules::MoveCheck::Suicide: return Verdict::Forbidden;
    // Off-board and occupied points map to Ignored, so no message is shown for them.
    case rules::MoveCheck::OffBoard:
    case rules::MoveCheck::Occupied: break;
    }
    return Verdict::Ignored;
}

GoBoard::Verdict GoBoard::clickOwn(BoardPoint p, StoneColour c)
{
    const Verdict v = testOwnMove(p, c);
    // A refused click leaves any earlier provisional stone standing.
    if (v == Verdict::Accepted)
        m_provisional = Provisional{p, c};
    return v;
}

void GoBoard::pointerAt(double gridX, double gridY)
{
    if (!m_provisional)
        return;
    // Example: a provisional stone on x = 4 survives the pointer at 4.5 and goes at 4.6.
    if (std::abs(gridX - m_provisional->point.x) > 0.5 || std::abs(gridY - m_provisional->point.y) > 0.5)
        m_provisional.reset();
}

std::optional<Move> GoBoard::confirmProvisional()
{
    if (!m_provisional)
        return std::nullopt;
    const Move m = Move::stone(m_provisional->colour, m_provisional->point);
    // The board may have changed under the provisional stone.
    if (testOwnMove(m.point, m.colour) != Verdict::Accepted) {
        m_provisional.reset();
        return std::nullopt;
    }
    // play also clears the provisional stone, so a confirmed stone no longer shows as provisional.
    play(m);
    // The ko concerns the player's own moves only: his own stone never
    // leaves one behind.
    m_stones.releaseKo();
    return m;
}

void GoBoard::passOwn(StoneColour c)
{
    play(Move::pass(c));
}

GoBoard::Received GoBoard::applyReceived(QStringView entry)
{
    const auto m = ParseMoveEntry(entry, m_size);
    if (!m)
        return Received::Damaged;
    // The parse has already checked the letter; trimming and dropping the first character leaves
    // the point code, which is decoded again with the parsed colour.
    return applyReceived(m->colour, entry.trimmed().sliced(1));
}

GoBoard::Received GoBoard::applyReceived(StoneColour c, QStringView code)
{
    const auto m = DecodePointCode(code.trimmed(), c, m_size);
    // An occupied point is refused here as Damaged, so play is never asked to reject it.
    if (!m || (!m->isPass() && cell(m->point) != cell::Empty))
        return Received::Damaged;
    play(*m);
    return m->isPass() ? Received::Pass : Received::Stone;
}

bool GoBoard::play(const Move &m)
{
    if (!m.isPass()) {
        // Only off-board and occupied points are refused; ko and suicide are not checked.
        const rules::MoveCheck check = m_stones.check(point(m.point), colour(m.colour));
        if (check == rules::MoveCheck::OffBoard || check == rules::MoveCheck::Occupied)
            return false;
    }
    m_provisional.reset();
    // The move number rises before the stone is numbered, so the first move is 1.
    ++m_moveNumber;
    m_moves.append(m);
    if (m.isPass()) {
        // A pass leaves the latest-move mark on the previous stone.
        m_stones.pass();
        return true;
    }
    // A received move or a record is played as it came: the ko is the
    // sender's to check, and a stone left without a liberty goes.
    const rules::MoveResult r = m_stones.playUnchecked(point(m.point), colour(m.colour));
    // The mark is set before forgetTakenStones runs, so a stone that took itself off loses the
    // mark there.
    m_latest = m.point;
    if (r.captured > 0 || r.suicided > 0)
        forgetTakenStones();
    // A suicided stone leaves its point empty and gets no number.
    if (cell(m.point) != cell::Empty)
        numberAt(m.point) = m_moveNumber;
    return true;
}

void GoBoard::placeReview(BoardPoint p, StoneColour c)
{
    if (!p.isOn(m_size))
        return;
    m_provisional.reset();
    // Emptying the point first lets a review stone replace one of either colour; the new stone
    // gets number 0.
    m_stones.setStone(point(p), rules::Colour::Empty);
    numberAt(p) = 0;
    const rules::MoveResult r = m_stones.playUnchecked(point(p), colour(c));
    if (r.captured > 0 || r.suicided > 0)
        forgetTakenStones();
}

void GoBoard::setStone(BoardPoint p, std::optional<StoneColour> c)
{
    if (!p.isOn(m_size))
        return;
    m_stones.setStone(point(p), c ? colour(*c) : rules::Colour::Empty);
    // Any number the point had goes, so a set stone shows no move number.
    numberAt(p) = 0;
}

void GoBoard::erase(BoardPoint p)
{
    if (!p.isOn(m_size))
        return;
    m_stones.setStone(point(p), rules::Colour::Empty);
    numberAt(p) = 0;
    // The latest mark and a provisional stone on this point are removed with it.
    if (m_latest == p)
        m_latest.reset();
    if (m_provisional && m_provisional->point == p)
        m_provisional.reset();
}

void GoBoard::replay(const QList<Move> &moves, const Handicap &h, int count)
{
    // k is taken before clear: a count below 0 means all moves, and a count past the end is
    // clamped, so 5 of 3 moves plays 3.
    const qsizetype k = count < 0 ? moves.size() : std::min<qsizetype>(count, moves.size());
    clear();
    placeHandicap(h);
    for (qsizetype i = 0; i < k; ++i) {
        const Move &m = moves[i];
        // play fails only off the board or on a stone; the entry is still numbered so later
        // numbers match the record, and the ko left by the previous move is released.
        if (!play(m)) {
            // An entry that cannot be placed still holds its place in the list.
            ++m_moveNumber;
            m_moves.append(m);
            m_stones.releaseKo();
        }
    }
}

void GoBoard::replayEntries(const QStringList &entries, const Handicap &h, int *skipped)
{
    QList<Move> moves;
    int bad = 0;
    for (const QString &e : entries) {
        // Unreadable entries are dropped before numbering, so the moves after them take lower
        // numbers than their place in the list.
        if (const auto m = ParseMoveEntry(e, m_size))
            moves.append(*m);
        else
            ++bad;
    }
    if (skipped)
        *skipped = bad;
    // All parsed moves are played; count keeps its default.
    replay(moves, h);
}

bool GoBoard::everyChainHasLiberty() const
{
    // Hands the whole consistency check to the rules board.
    return m_stones.checkConsistency();
}

} // namespace kobanza
