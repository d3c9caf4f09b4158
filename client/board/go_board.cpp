#include "board/go_board.h"

#include <QStringList>
#include <cmath>

namespace kobanza {

QString GoBoard::refusalText(Verdict v)
{
    switch (v) {
    case Verdict::Ko: return QStringLiteral("コウ立てをして下さい。");
    case Verdict::Forbidden: return QStringLiteral("着手禁止です。");
    default: return {};
    }
}

GoBoard::GoBoard(int boardSize)
    : m_size(IsBoardSize(boardSize) ? boardSize : 19)
{
}

void GoBoard::reset(int boardSize)
{
    if (IsBoardSize(boardSize))
        m_size = boardSize;
    clear();
}

void GoBoard::clear()
{
    m_cells.fill(cell::Empty);
    m_numbers.fill(0);
    m_captured.fill(0);
    m_moveNumber = 0;
    m_moves.clear();
    m_handicap = {};
    m_latest.reset();
    m_koActive = false;
    m_koPoint = {};
    m_provisional.reset();
}

int GoBoard::cell(BoardPoint p) const
{
    return p.isOn(m_size) ? at(p) : cell::Empty;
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
    return p.isOn(m_size) ? m_numbers[p.y * (kMaxBoardSize + 1) + p.x] : 0;
}

void GoBoard::placeHandicap(const Handicap &h)
{
    m_handicap = h;
    for (const BoardPoint &p : HandicapPoints(h, m_size)) {
        at(p) = cell::Black;
        m_numbers[p.y * (kMaxBoardSize + 1) + p.x] = 0;
    }
}

GoBoard::Chain GoBoard::chainAt(BoardPoint q, int code) const
{
    Chain chain;
    if (!q.isOn(m_size) || at(q) != code)
        return chain;
    // The chain list grows in list order, neighbours left, up, right, down.
    std::array<bool, (kMaxBoardSize + 1) * (kMaxBoardSize + 1)> listed{};
    chain.points.append(q);
    listed[q.y * (kMaxBoardSize + 1) + q.x] = true;
    for (qsizetype i = 0; i < chain.points.size(); ++i) {
        const BoardPoint p = chain.points[i];
        for (const BoardPoint &d : kNeighbourSteps) {
            const BoardPoint n{p.x + d.x, p.y + d.y};
            if (!n.isOn(m_size))
                continue;
            const int v = at(n);
            if (v == cell::Empty)
                chain.hasLiberty = true;
            else if (v == code && !listed[n.y * (kMaxBoardSize + 1) + n.x]) {
                listed[n.y * (kMaxBoardSize + 1) + n.x] = true;
                chain.points.append(n);
            }
        }
    }
    return chain;
}

int GoBoard::captureTest(BoardPoint q, StoneColour c)
{
    const Chain chain = chainAt(q, CellCode(c));
    if (chain.points.isEmpty() || chain.hasLiberty)
        return 0;
    for (const BoardPoint &p : chain.points) {
        at(p) = cell::Empty;
        m_numbers[p.y * (kMaxBoardSize + 1) + p.x] = 0;
        if (m_latest == p)
            m_latest.reset();
    }
    m_captured[index(c)] += int(chain.points.size());
    return int(chain.points.size());
}

GoBoard::Placed GoBoard::placeAndCapture(BoardPoint p, StoneColour c)
{
    Placed placed;
    at(p) = CellCode(c);
    const Chain own = chainAt(p, CellCode(c));
    const bool koCandidate = own.points.size() == 1 && !own.hasLiberty;
    for (const BoardPoint &d : kNeighbourSteps)
        placed.taken += captureTest({p.x + d.x, p.y + d.y}, Opponent(c));
    placed.ko = koCandidate && placed.taken == 1;
    // A stone that took nothing and has no liberty is taken off at once.
    captureTest(p, c);
    return placed;
}

GoBoard::Verdict GoBoard::testOwnMove(BoardPoint p, StoneColour c) const
{
    if (!p.isOn(m_size) || at(p) != cell::Empty)
        return Verdict::Ignored;
    GoBoard trial(*this);
    trial.at(p) = CellCode(c);
    const bool noLiberty = !trial.chainAt(p, CellCode(c)).hasLiberty;
    if (!noLiberty && !m_koActive)
        return Verdict::Accepted;
    for (const BoardPoint &d : kNeighbourSteps) {
        const BoardPoint q{p.x + d.x, p.y + d.y};
        const Chain chain = trial.chainAt(q, CellCode(Opponent(c)));
        if (chain.points.isEmpty() || chain.hasLiberty)
            continue;
        if (m_koActive && chain.points.size() == 1 && q == m_koPoint)
            return Verdict::Ko;
        if (noLiberty)
            return Verdict::Accepted; // it captures
    }
    return noLiberty ? Verdict::Forbidden : Verdict::Accepted;
}

GoBoard::Verdict GoBoard::clickOwn(BoardPoint p, StoneColour c)
{
    const Verdict v = testOwnMove(p, c);
    if (v == Verdict::Accepted)
        m_provisional = Provisional{p, c};
    return v;
}

void GoBoard::pointerAt(double gridX, double gridY)
{
    if (!m_provisional)
        return;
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
    play(m);
    m_koActive = false;
    m_koPoint = {};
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
    return applyReceived(m->colour, entry.trimmed().sliced(1));
}

GoBoard::Received GoBoard::applyReceived(StoneColour c, QStringView code)
{
    const auto m = DecodePointCode(code.trimmed(), c, m_size);
    if (!m || (!m->isPass() && at(m->point) != cell::Empty))
        return Received::Damaged;
    play(*m);
    return m->isPass() ? Received::Pass : Received::Stone;
}

bool GoBoard::play(const Move &m)
{
    if (!m.isPass() && (!m.point.isOn(m_size) || at(m.point) != cell::Empty))
        return false;
    m_provisional.reset();
    m_koActive = false;
    m_koPoint = {};
    ++m_moveNumber;
    m_moves.append(m);
    if (m.isPass())
        return true;
    m_latest = m.point;
    const Placed placed = placeAndCapture(m.point, m.colour);
    if (at(m.point) != cell::Empty)
        m_numbers[m.point.y * (kMaxBoardSize + 1) + m.point.x] = m_moveNumber;
    if (placed.ko) {
        m_koActive = true;
        m_koPoint = m.point;
    }
    return true;
}

void GoBoard::placeReview(BoardPoint p, StoneColour c)
{
    if (!p.isOn(m_size))
        return;
    m_provisional.reset();
    at(p) = cell::Empty;
    m_numbers[p.y * (kMaxBoardSize + 1) + p.x] = 0;
    placeAndCapture(p, c);
}

void GoBoard::setStone(BoardPoint p, std::optional<StoneColour> c)
{
    if (!p.isOn(m_size))
        return;
    at(p) = !c ? cell::Empty : *c == StoneColour::Black ? cell::Black : cell::White;
    m_numbers[p.y * (kMaxBoardSize + 1) + p.x] = 0;
}

void GoBoard::erase(BoardPoint p)
{
    if (!p.isOn(m_size))
        return;
    at(p) = cell::Empty;
    m_numbers[p.y * (kMaxBoardSize + 1) + p.x] = 0;
    if (m_latest == p)
        m_latest.reset();
    if (m_provisional && m_provisional->point == p)
        m_provisional.reset();
}

void GoBoard::replay(const QList<Move> &moves, const Handicap &h, int count)
{
    const qsizetype k = count < 0 ? moves.size() : std::min<qsizetype>(count, moves.size());
    clear();
    placeHandicap(h);
    for (qsizetype i = 0; i < k; ++i) {
        const Move &m = moves[i];
        if (!play(m)) {
            // An entry that cannot be placed still holds its place in the list.
            ++m_moveNumber;
            m_moves.append(m);
            m_koActive = false;
        }
    }
}

void GoBoard::replayEntries(const QStringList &entries, const Handicap &h, int *skipped)
{
    QList<Move> moves;
    int bad = 0;
    for (const QString &e : entries) {
        if (const auto m = ParseMoveEntry(e, m_size))
            moves.append(*m);
        else
            ++bad;
    }
    if (skipped)
        *skipped = bad;
    replay(moves, h);
}

bool GoBoard::everyChainHasLiberty() const
{
    for (int y = 1; y <= m_size; ++y)
        for (int x = 1; x <= m_size; ++x) {
            const int v = at({x, y});
            if (v != cell::Empty && !chainAt({x, y}, v).hasLiberty)
                return false;
        }
    return true;
}

} // namespace kobanza
