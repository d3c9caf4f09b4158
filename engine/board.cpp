// Chains and empty regions, flood fill, the move test and the move maps.
#include "board.h"

#include <algorithm>

namespace quorban {

namespace {

// Only black and white count; empty and any other board value do not.
bool isStone(int c) { return c == kBlack || c == kWhite; }

} // namespace

void count4(const Goban &g, int x, int y, int counts[4])
{
    counts[0] = counts[1] = counts[2] = counts[3] = 0;
    // The low two bits of each neighbour's colour pick its counter.
    for (int d = 0; d < 4; ++d)
        ++counts[g.colourAt(x + kDx4[d], y + kDy4[d]) & 3];
}

// Neighbours are listed in kDx4/kDy4 order.
int list4(const Goban &g, int x, int y, int c, Point out[4])
{
    int n = 0;
    for (int d = 0; d < 4; ++d) {
        const int qx = x + kDx4[d], qy = y + kDy4[d];
        if (g.colourAt(qx, qy) == c)
            out[n++] = Point{int16_t(qx), int16_t(qy)};
    }
    return n;
}

bool hasEmpty4(const Goban &g, int x, int y)
{
    for (int d = 0; d < 4; ++d)
        if (g.colourAt(x + kDx4[d], y + kDy4[d]) == kEmpty)
            return true;
    return false;
}

int lineOf(const Goban &g, int x, int y)
{
    const int n = g.size;
    // The smallest distance to any edge, capped at the centre line: on 19×19, (4,10) gives
    // min(4,10,16,10,10) = 4 and (10,10) gives 10.
    return std::min({x, y, n + 1 - x, n + 1 - y, (n + 1) / 2});
}

int adjacentChains(const Goban &g, int x, int y, int c, int16_t out[4])
{
    int n = 0;
    for (int d = 0; d < 4; ++d) {
        const int qx = x + kDx4[d], qy = y + kDy4[d];
        if (g.colourAt(qx, qy) != c)
            continue;
        const int16_t r = g.renTable.numberAt(qx, qy);
        // A point with no chain number is skipped, and a chain touching p on two sides is listed
        // once.
        if (r == 0 || std::find(out, out + n, r) != out + n)
            continue;
        out[n++] = r;
    }
    return n;
}

bool addIfAbsent(std::vector<Point> &list, Point p, std::size_t capacity)
{
    // A full list silently refuses further points.
    if (list.size() >= capacity || contains(list, p))
        return false;
    list.push_back(p);
    return true;
}

bool contains(const std::vector<Point> &list, Point p)
{
    return std::find(list.begin(), list.end(), p) != list.end();
}

void floodFill(Engine &e, const Goban &g, int x, int y)
{
    e.flood.clear();
    e.visited.clear();
    if (!g.onBoard(x, y))
        return;
    // The colour comes from the start point, so an empty start fills its whole empty region.
    const int colour = g.stones[x][y];
    e.visited.mark(x, y);
    e.flood.push(x, y);
    // e.flood serves as the breadth-first queue: it grows while i walks it, and the loop ends when
    // no new point is pushed.
    for (int i = 0; i < e.flood.count; ++i) {
        const int px = e.flood.xs[i], py = e.flood.ys[i];
        for (int d = 0; d < 4; ++d) {
            const int qx = px + kDx4[d], qy = py + kDy4[d];
            if (!g.onBoard(qx, qy) || e.visited.test(qx, qy))
                continue;
            if (g.stones[qx][qy] == colour)
                e.flood.push(qx, qy);
        }
    }
}

bool floodChainWithoutLiberty(Engine &e, const Goban &g, int x, int y)
{
    e.flood.clear();
    e.visited.clear();
    // An off-board start returns false with an empty flood.
    if (!g.onBoard(x, y))
        return false;
    const int colour = g.stones[x][y];
    e.visited.mark(x, y);
    e.flood.push(x, y);
    for (int i = 0; i < e.flood.count; ++i) {
        const int px = e.flood.xs[i], py = e.flood.ys[i];
        for (int d = 0; d < 4; ++d) {
            const int qx = px + kDx4[d], qy = py + kDy4[d];
            if (!g.onBoard(qx, qy))
                continue;
            const int c = g.stones[qx][qy];
            // Returns at the first liberty, leaving e.flood only partly filled; callers must not
            // treat it as the whole chain.
            if (c == kEmpty)
                return false;
            if (c == colour && !e.visited.test(qx, qy))
                e.flood.push(qx, qy);
        }
    }
    return true;
}

bool floodHasNoLiberty(const Engine &e, const Goban &g)
{
    for (int i = 0; i < e.flood.count; ++i)
        if (hasEmpty4(g, e.flood.xs[i], e.flood.ys[i]))
            return false;
    return true;
}

void resetRenTable(RenTable &t)
{
    t.count = 0;
    for (auto &row : t.numberMap)
        for (auto &v : row)
            v = 0;
    t.objects.clear();
    // Slot 0 stays unused so chain numbers start at 1, and 0 in numberMap means no chain.
    t.objects.resize(1);
    t.valid = false;
}

void computeSurroundings(Engine &e, Goban &g, Ren &r)
{
    // Uses visited2, so e.visited, which floodFill clears, is left alone.
    VisitMap &seen = e.visited2;
    seen.clear();
    for (auto &c : r.neighbourCount)
        c = 0;
    r.touching.clear();
    r.libertyXs.clear();
    r.libertyYs.clear();
    for (int i = 0; i < r.pointCount; ++i) {
        for (int d = 0; d < 4; ++d) {
            const int qx = r.xs[i] + kDx4[d], qy = r.ys[i] + kDy4[d];
            // The bounds are the array's, not the board's, so border points are read through
            // colourAt and counted too.
            if (qx < 0 || qy < 0 || qx >= kDim || qy >= kDim || seen.test(qx, qy))
                continue;
            const int c = g.colourAt(qx, qy);
            if (c == r.colour)
                continue;
            ++r.neighbourCount[c & 3];
            // A stone chain's touching list holds only chains of the opposite colour, while an
            // empty region's list holds chains of both colours. Only empty regions and chains of
            // one colour are ever compared, so empties never count as liberties of an empty
            // region.
            if (isStone(c)) {
                const int16_t n = g.renTable.numberAt(qx, qy);
                if (n != 0 && std::find(r.touching.begin(), r.touching.end(), n) == r.touching.end())
                    r.touching.push_back(n);
            } else if (c == kEmpty) {
                r.libertyXs.push_back(int16_t(qx));
                r.libertyYs.push_back(int16_t(qy));
            }
        }
    }
    r.touchCount = int16_t(r.touching.size());
}

void buildRenTable(Engine &e, Goban &g)
{
    RenTable &t = g.renTable;
    resetRenTable(t);
    const int n = g.size;
    // Pass 0 numbers stone chains and pass 1 numbers empty regions, so stone chains take the low
    // numbers. With two black chains, one white chain and three empty regions, chains get 1 to 3
    // and regions 4 to 6, each in scan order.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 1; y <= n; ++y) {
            for (int x = 1; x <= n; ++x) {
                const int c = g.stones[x][y];
                const bool wanted = pass == 0 ? isStone(c) : c == kEmpty;
                // Points already numbered by an earlier fill are skipped, so each chain or region
                // is filled once.
                if (!wanted || t.numberMap[x][y] != 0)
                    continue;
                floodFill(e, g, x, y);
                auto ren = std::make_unique<Ren>();
                ren->number = int16_t(t.count + 1);
                ren->colour = int16_t(c);
                ren->pointCount = e.flood.count;
                ren->xs.assign(e.flood.xs, e.flood.xs + e.flood.count);
                ren->ys.assign(e.flood.ys, e.flood.ys + e.flood.count);
                for (int i = 0; i < e.flood.count; ++i)
                    t.numberMap[e.flood.xs[i]][e.flood.ys[i]] = ren->number;
                t.objects.push_back(std::move(ren));
                ++t.count;
            }
        }
    }
    // Surroundings are computed only after numbering, because they read the neighbours' numbers.
    for (int i = 1; i <= t.count; ++i)
        computeSurroundings(e, g, *t.objects[i]);
    t.valid = true;
}

int moveTest(Engine &e, Goban &g, int c, int x, int y)
{
    e.captures.clear();
    // Both early refusals return before the board is touched.
    if (!g.onBoard(x, y) || g.stones[x][y] != kEmpty)
        return kMoveOccupied;
    if (!isStone(c))
        return kMoveOccupied;
    const int o = opponent(c);
    g.stones[x][y] = int16_t(c);
    VisitMap &checked = e.visited2;
    checked.clear();
    for (int d = 0; d < 4; ++d) {
        const int qx = x + kDx4[d], qy = y + kDy4[d];
        // Each opponent chain is tested once: its points, even a partial flood, are marked as
        // checked.
        if (g.colourAt(qx, qy) != o || checked.seen(qx, qy))
            continue;
        const bool captured = floodChainWithoutLiberty(e, g, qx, qy);
        for (int i = 0; i < e.flood.count; ++i)
            checked.mark(e.flood.xs[i], e.flood.ys[i]);
        if (captured)
            for (int i = 0; i < e.flood.count; ++i)
                e.captures.push(e.flood.xs[i], e.flood.ys[i]);
    }
    int result = kMoveLegal;
    if (!hasEmpty4(g, x, y)) {
        // Suicide is possible only when the point has no empty neighbour and nothing is captured;
        // the own chain is then flooded for a liberty.
        if (e.captures.count == 0) {
            if (floodChainWithoutLiberty(e, g, x, y))
                result = kMoveSuicide;
        } else if (e.captures.count == 1) {
            const Tejun &t = g.tejun;
            const int m = t.current;
            // Ko: one stone is captured, it stands where move m was played, and move m itself
            // captured exactly one stone at (x, y).
            if (m > 1 && m < kTejunSlots && e.captures.xs[0] == t.xs[m] && e.captures.ys[0] == t.ys[m]
                && t.captureCount[m] == 1 && !t.captured[m].empty() && t.captured[m][0].x == x
                && t.captured[m][0].y == y)
                result = kMoveKo;
        }
    }
    g.stones[x][y] = kEmpty;
    return result;
}

void buildToruMap(Goban &g)
{
    for (auto &plane : g.toru)
        for (auto &row : plane)
            for (auto &v : row)
                v = 0;
    const RenTable &t = g.renTable;
    for (int i = 1; i <= t.count; ++i) {
        const Ren &r = *t.objects[i];
        // A stone chain in atari marks its single liberty in the opponent's plane (index colour −
        // 1) as a capturing point.
        if (!isStone(r.colour) || r.liberties() != 1 || r.libertyXs.empty())
            continue;
        g.toru[opponent(r.colour) - 1][r.libertyXs[0]][r.libertyYs[0]] = 1;
    }
}

void buildUtenaiMap(Engine &e, Goban &g)
{
    const int n = g.size;
    // Occupied points are unplayable for both colours; the loop starts every empty point as
    // playable.
    for (int c = 0; c < 2; ++c)
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y)
                g.utenai[c][x][y] = g.stones[x][y] != kEmpty ? 1 : 0;
    for (int x = 1; x <= n; ++x) {
        for (int y = 1; y <= n; ++y) {
            // A point with an empty neighbour is always legal, so only fully surrounded empties
            // need moveTest.
            if (g.stones[x][y] != kEmpty || hasEmpty4(g, x, y))
                continue;
            for (int c = kBlack; c <= kWhite; ++c) {
                // A capturing point is left playable without a test.
                if (g.toru[c - 1][x][y])
                    continue;
                if (moveTest(e, g, c, x, y) != kMoveLegal)
                    g.utenai[c - 1][x][y] = 1;
            }
        }
    }
}

bool selfAtari(const Goban &g, int a, int x, int y)
{
    Point empties[4];
    const int emptyCount = list4(g, x, y, kEmpty, empties);
    // Two empty neighbours already give two liberties, so this is not self-atari.
    if (emptyCount >= 2)
        return false;
    std::vector<Point> libs(empties, empties + emptyCount);
    int16_t own[4];
    const int ownCount = adjacentChains(g, x, y, a, own);
    const Point p{int16_t(x), int16_t(y)};
    // Without a capture, the liberties the merged chain would have are collected: p's empty
    // neighbours plus the own chains' liberties other than p. A second distinct liberty means no
    // self-atari. For example, one empty neighbour e and an own chain with liberties {p, e} leave
    // libs = {e}, so the result is true.
    if (!g.toru[a - 1][x][y]) {
        for (int i = 0; i < ownCount; ++i) {
            const Ren *r = g.renTable.get(own[i]);
            if (!r)
                continue;
            for (std::size_t k = 0; k < r->libertyXs.size(); ++k) {
                const Point q{r->libertyXs[k], r->libertyYs[k]};
                if (q == p || contains(libs, q))
                    continue;
                if (!libs.empty())
                    return false;
                libs.push_back(q);
            }
        }
        return true;
    }
    // From here p captures; any empty neighbour rules out self-atari.
    if (!libs.empty())
        return false;
    std::vector<Point> stones;
    int sum = 0;
    for (int i = 0; i < ownCount; ++i) {
        const Ren *r = g.renTable.get(own[i]);
        if (!r)
            continue;
        for (int k = 0; k < r->pointCount; ++k)
            addIfAbsent(stones, Point{r->xs[k], r->ys[k]}, 20);
        // Each own chain loses p as a liberty, so any chain with more than one liberty makes the
        // sum positive and returns false.
        sum += r->liberties() - 1;
        if (sum > 0)
            return false;
    }
    std::vector<Point> captured;
    int16_t opp[4];
    const int oppCount = adjacentChains(g, x, y, opponent(a), opp);
    for (int i = 0; i < oppCount; ++i) {
        const Ren *r = g.renTable.get(opp[i]);
        if (!r || r->liberties() != 1)
            continue;
        for (int k = 1; k < r->pointCount; ++k)
            addIfAbsent(captured, Point{r->xs[k], r->ys[k]}, 20);
    }
    int m = 0;
    for (const Point &c : captured) {
        for (int d = 0; d < 4; ++d) {
            const Point q{int16_t(c.x + kDx4[d]), int16_t(c.y + kDy4[d])};
            if (g.colourAt(q.x, q.y) == a && contains(stones, q))
                ++m;
        }
    }
    // m counts contacts between captured points and stones of the own chains; fewer than two is
    // judged self-atari.
    return m < 2;
}

// Reads utenai and toru as well as the chain liberties, so it must run after buildUtenaiMap,
// buildToruMap and buildRenTable.
void buildUtuTrrMap(Goban &g)
{
    for (auto &plane : g.utuTrr)
        for (auto &row : plane)
            for (auto &v : row)
                v = 0;
    const int n = g.size;
    for (int x = 1; x <= n; ++x) {
        for (int y = 1; y <= n; ++y) {
            if (g.stones[x][y] != kEmpty)
                continue;
            int counts[4];
            count4(g, x, y, counts);
            // Points with two or more empty neighbours, and points unplayable for a colour, stay
            // 0.
            if (counts[kEmpty] >= 2)
                continue;
            for (int a = kBlack; a <= kWhite; ++a)
                if (!g.utenai[a - 1][x][y])
                    g.utuTrr[a - 1][x][y] = selfAtari(g, a, x, y) ? 1 : 0;
        }
    }
}

void resetPointMaps(Goban &g)
{
    // Covers the whole kDim array, border included; each relation record is reset and then stamped
    // with its own point and colour.
    for (int x = 0; x < kDim; ++x) {
        for (int y = 0; y < kDim; ++y) {
            g.eyeMark[x][y] = 0;
            g.needsMove[x][y] = 0;
            g.dead[x][y] = 0;
            KankeiRecord &k = g.relations[x][y];
            k = KankeiRecord{};
            k.x = int16_t(x);
            k.y = int16_t(y);
            k.colour = int16_t(g.colourAt(x, y));
        }
    }
}

void copyStones(Engine &e, const Goban &g)
{
    for (int x = 0; x < kDim; ++x)
        for (int y = 0; y < kDim; ++y)
            e.boardCopy[x][y] = int16_t(x <= g.size + 1 && y <= g.size + 1 ? g.colourAt(x, y) : kEdge);
}

} // namespace quorban
