/*
 * Test helpers that build an engine from text rows, run its analysis steps in order, and check the
 * results. A check copies the stones into a fresh engine, rebuilds the tables and maps there and
 * compares them with the engine's own. Each checker returns an empty string when all agrees, or a
 * description of the first difference it finds. checkScratch also requires the scratch board to be
 * back in the state of the main board after trial moves.
 */
#include "consistency.h"

#include "board.h"
#include "reading.h"
#include "relations.h"

#include <sstream>

namespace quorban::testing {

// Board size is the number of rows; 'X' is black, 'O' is white, and anything else, or a short row,
// is empty. Board and scratch get the same stones.
std::unique_ptr<Engine> makeEngine(const std::vector<std::string> &rows)
{
    auto e = std::make_unique<Engine>();
    e->board = std::make_unique<Goban>();
    e->scratch = std::make_unique<Goban>();
    const int n = int(rows.size());
    e->size = int16_t(n);
    e->board->setSize(n);
    e->scratch->setSize(n);
    for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) {
            const char c = x - 1 < int(rows[y - 1].size()) ? rows[y - 1][x - 1] : '.';
            const int16_t v = c == 'X' ? kBlack : c == 'O' ? kWhite : kEmpty;
            e->board->stones[x][y] = v;
            e->scratch->stones[x][y] = v;
        }
    }
    e->callState = 2;
    return e;
}

// Rebuilds the chains and then the capture, can't-play and one-liberty maps, in the same order
// checkBoard uses. Chains are read and captured ones marked only when read is true.
void analyseBoard(Engine &e, bool read)
{
    Goban &g = *e.board;
    prepareScratch(e);
    e.selector = 1;
    copyStones(e, g);
    buildRenTable(e, g);
    buildToruMap(g);
    buildUtenaiMap(e, g);
    buildUtuTrrMap(g);
    resetPointMaps(g);
    if (read) {
        readAllChains(e);
        markCapturedChains(e);
    }
}

// In the tests this runs after analyseBoard.
void analyseRelations(Engine &e)
{
    Goban &g = *e.board;
    buildStoneRelations(e, g);
    buildReach(e, g);
    buildChainLinks(e, g);
}

namespace {

// Compares element by element, so two containers of different types with equal contents count as
// equal.
template <typename A, typename B>
bool sameList(const A &a, const B &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

// Reports only the first field that differs, prefixed with b's chain number.
std::string compareRen(const Ren &a, const Ren &b)
{
    std::ostringstream out;
    out << "Ren " << b.number << ": ";
    if (a.number != b.number || a.colour != b.colour || a.pointCount != b.pointCount)
        return out.str() + "number, colour or size differs";
    if (!sameList(a.xs, b.xs) || !sameList(a.ys, b.ys))
        return out.str() + "points differ";
    for (int k = 0; k < 4; ++k)
        if (a.neighbourCount[k] != b.neighbourCount[k])
            return out.str() + "neighbour count " + std::to_string(k) + " differs";
    if (a.touchCount != b.touchCount || !sameList(a.touching, b.touching))
        return out.str() + "touching list differs";
    if (!sameList(a.libertyXs, b.libertyXs) || !sameList(a.libertyYs, b.libertyYs))
        return out.str() + "liberty list differs";
    // The liberty list must be as long as neighbourCount[0].
    if (int(a.libertyXs.size()) != a.neighbourCount[0])
        return out.str() + "liberty list and count disagree";
    return {};
}

} // namespace

std::string checkBoard(const Goban &g, bool withMaps)
{
    auto fresh = std::make_unique<Engine>();
    fresh->board = std::make_unique<Goban>();
    fresh->scratch = std::make_unique<Goban>();
    Goban &f = *fresh->board;
    f.setSize(g.size);
    // All kDim×kDim entries, edge ring included, so the rebuild sees exactly what g holds.
    for (int x = 0; x < kDim; ++x)
        for (int y = 0; y < kDim; ++y)
            f.stones[x][y] = g.stones[x][y];
    const int n = g.size;
    // Rows and columns 0 and n+1 must all be kEdge, or later neighbour reads would leave the
    // board.
    for (int i = 0; i <= n + 1; ++i)
        if (g.stones[0][i] != kEdge || g.stones[n + 1][i] != kEdge || g.stones[i][0] != kEdge
            || g.stones[i][n + 1] != kEdge)
            return "edge ring broken";
    buildRenTable(*fresh, f);
    const RenTable &a = g.renTable, &b = f.renTable;
    // An invalid table is reported before any comparison, even if its contents would match.
    if (!a.valid)
        return "table marked invalid";
    if (a.count != b.count)
        return "Ren count " + std::to_string(a.count) + " instead of " + std::to_string(b.count);
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y)
            if (a.numberMap[x][y] != b.numberMap[x][y])
                return "number map differs at " + std::to_string(x) + "," + std::to_string(y);
    for (int i = 1; i <= b.count; ++i) {
        const Ren *ra = a.get(i);
        if (!ra)
            return "Ren " + std::to_string(i) + " missing";
        const std::string d = compareRen(*ra, *b.get(i));
        if (!d.empty())
            return d;
    }
    // The maps for both colours, index 0 and 1, at every point on the board.
    if (withMaps) {
        buildToruMap(f);
        buildUtenaiMap(*fresh, f);
        buildUtuTrrMap(f);
        for (int c = 0; c < 2; ++c)
            for (int x = 1; x <= n; ++x)
                for (int y = 1; y <= n; ++y) {
                    const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
                    if (g.toru[c][x][y] != f.toru[c][x][y])
                        return "Toru map differs" + at;
                    if (g.utenai[c][x][y] != f.utenai[c][x][y])
                        return "Utenai map differs" + at;
                    if (g.utuTrr[c][x][y] != f.utuTrr[c][x][y])
                        return "UtuTrr map differs" + at;
                }
    }
    return {};
}

std::string checkScratch(const Engine &e)
{
    const Goban &s = *e.scratch;
    const Goban &b = *e.board;
    // The scratch must be reset after trial moves: selector back at 1, no moves or prisoners left,
    // and the same stones as the board.
    if (e.selector != 1)
        return "selector left at " + std::to_string(e.selector);
    if (s.tejun.current != 0 || s.tejun.length != 0)
        return "trial moves left in the Tejun";
    if (s.tejun.prisoners[0] != 0 || s.tejun.prisoners[1] != 0)
        return "prisoners left in the Tejun";
    if (s.size != b.size)
        return "scratch size differs";
    for (int x = 1; x <= b.size; ++x)
        for (int y = 1; y <= b.size; ++y)
            if (s.stones[x][y] != b.stones[x][y])
                return "scratch stone differs at " + std::to_string(x) + "," + std::to_string(y);
    // Without the maps, since only the chain table of the scratch is checked.
    const std::string d = checkBoard(s, false);
    return d.empty() ? d : "scratch: " + d;
}

} // namespace quorban::testing
