// The check after the verdict. It runs when the rule-based judgement leaves
// an empty region undecided, and then answers for every point.
//
// Rules of this file:
//  - Unconditional life: chains of one colour that keep two regions each in
//    which every empty point is a liberty of theirs, while every chain around
//    those regions does the same, live even if their owner always passes. They
//    are never dead, and the opponent stones in such regions are always dead.
//  - Playouts: the finished position is played out to the end many times.
//    A side takes a chain the last move left in atari, else saves its own
//    chain the last move put in atari, else plays at random, but never fills
//    an eye of its own and never puts a chain of two stones or more into
//    atari without taking something. Every board symmetry is played, with each
//    colour moving first, and the seed of each run comes from the position it
//    sees, so the ownership counts do not change when the board is turned or
//    the colours are exchanged, and the same position always gives the same
//    counts.
//  - A position with a quarter of its points in doubt in the playouts (neither
//    colour holds them clearly) is not finished: it stays undecided, with the
//    rule-based marks, for the players to count.
//  - A chain whose stones belong to the opponent in most playouts is dead; one
//    whose stones are its own in most is alive; where the playouts are nearly
//    even the rule-based verdict stands.
//  - Seki: living chains next to an empty point that both colours border and
//    where a stone of either colour would be left in atari without taking
//    anything are in seki, and so are the chains around an eye of six
//    points or less of a chain in seki; the spaces they surround count for
//    nobody.
//  - Territory: the empty points and dead stones that only living stones of
//    one colour surround belong to that colour. Where living stones of both
//    colours border a space, a point belongs to a colour only when it is that
//    colour's in nearly every playout; the rest is neutral.
#include "settle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quorban {
namespace {

constexpr int kStride = kDim;
constexpr int kCells = kDim * kDim;
constexpr int kOffsets[4] = {-kStride, 1, kStride, -1};
constexpr int kDiagonals[4] = {-kStride + 1, kStride + 1, kStride - 1, -kStride - 1};

// Playouts per board symmetry and colour moving first.
constexpr int kRunsPerView = 6;
// A chain is dead (alive) when its mean ownership is below -kChainShare (above
// +kChainShare) of the playouts, in percent.
constexpr int kChainShare = 10;
// A point of a space both colours border is counted when its owner holds it
// in at least this share of the playouts, in percent.
constexpr int kPointShare = 80;
// A point is in doubt when neither colour holds it in kDoubtShare percent of
// the playouts more than the other; a position with kDoubtfulBoard percent of
// its points in doubt is left to the players.
constexpr int kDoubtShare = 40;
constexpr int kDoubtfulBoard = 25;
// Largest eye (points, dead stones included) through which the chains around
// it share the seki of one of them.
constexpr int kSekiEye = 6;

struct Rng {
    uint64_t s;
    uint32_t next()
    {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 16);
    }
};

// A board for fast playouts: one flat array with an edge ring, chains as
// circular lists reached from a head stone, and pseudo-liberties (one per
// stone-liberty contact) with the sum and sum of squares of their points, so
// that a chain is in atari exactly when all its contacts name one point.
struct PlayBoard {
    int n = 0;
    int8_t col[kCells];
    int16_t head[kCells];
    int16_t next[kCells];
    int16_t size[kCells];
    int16_t libs[kCells];
    int32_t libSum[kCells];
    int64_t libSq[kCells];
    int16_t empties[kCells];
    int16_t emptyAt[kCells];
    int emptyCount = 0;
    int ko = -1;

    void clear(int size)
    {
        n = size;
        for (int i = 0; i < kCells; ++i) {
            int x = i % kStride, y = i / kStride;
            col[i] = (x >= 1 && x <= n && y >= 1 && y <= n) ? 0 : 3;
            head[i] = int16_t(i);
            next[i] = int16_t(i);
            this->size[i] = 0;
            libs[i] = 0;
            libSum[i] = 0;
            libSq[i] = 0;
            emptyAt[i] = -1;
        }
        emptyCount = 0;
        for (int y = 1; y <= n; ++y)
            for (int x = 1; x <= n; ++x)
                addEmpty(x + y * kStride);
        ko = -1;
    }
    void addEmpty(int p)
    {
        emptyAt[p] = int16_t(emptyCount);
        empties[emptyCount++] = int16_t(p);
    }
    void removeEmpty(int p)
    {
        int i = emptyAt[p];
        if (i < 0)
            return;
        int last = empties[--emptyCount];
        empties[i] = int16_t(last);
        emptyAt[last] = int16_t(i);
        emptyAt[p] = -1;
    }
    void addLib(int h, int p)
    {
        ++libs[h];
        libSum[h] += p;
        libSq[h] += int64_t(p) * p;
    }
    void removeLib(int h, int p)
    {
        --libs[h];
        libSum[h] -= p;
        libSq[h] -= int64_t(p) * p;
    }
    bool isStone(int p) const { return col[p] == 1 || col[p] == 2; }
    // True when every liberty contact of chain h is the point p.
    bool onlyLiberty(int h, int p) const
    {
        return libs[h] > 0 && libSum[h] == int32_t(libs[h]) * p && libSq[h] == int64_t(libs[h]) * p * p;
    }
    bool otherLiberty(int h, int p) const { return libs[h] > 0 && !onlyLiberty(h, p); }
    // True when chain h has a liberty contact at a point other than p and q.
    bool touchesBeyond(int h, int p, int q) const
    {
        // Contacts only at p and q: a at p, b at q with a + b = libs.
        const int64_t L = libs[h], S = libSum[h], Q = libSq[h];
        if (L == 0)
            return false;
        const int64_t num = S - L * q, den = int64_t(p) - q;
        if (num % den != 0)
            return true;
        const int64_t a = num / den, b = L - a;
        if (a < 0 || b < 0)
            return true;
        return a * p * p + b * q * q != Q;
    }

    void merge(int a, int b)
    {
        if (size[a] < size[b])
            std::swap(a, b);
        int s = b;
        do {
            head[s] = int16_t(a);
            s = next[s];
        } while (s != b);
        std::swap(next[a], next[b]);
        size[a] = int16_t(size[a] + size[b]);
        libs[a] = int16_t(libs[a] + libs[b]);
        libSum[a] += libSum[b];
        libSq[a] += libSq[b];
    }
    // Removes chain h; returns the number of stones taken.
    int removeChain(int h)
    {
        int taken = 0;
        int s = h;
        do {
            int nx = next[s];
            col[s] = 0;
            addEmpty(s);
            ++taken;
            s = nx;
        } while (s != h);
        s = h;
        do {
            int nx = next[s];
            for (int d : kOffsets) {
                int t = s + d;
                if (isStone(t))
                    addLib(head[t], s);
            }
            head[s] = int16_t(s);
            next[s] = int16_t(s);
            s = nx;
        } while (s != h);
        return taken;
    }
    // Puts a stone of colour c on p (no legality test); takes chains left
    // without liberty when capture is set.
    void place(int p, int c, bool capture)
    {
        col[p] = int8_t(c);
        head[p] = int16_t(p);
        next[p] = int16_t(p);
        size[p] = 1;
        libs[p] = 0;
        libSum[p] = 0;
        libSq[p] = 0;
        removeEmpty(p);
        for (int d : kOffsets) {
            int q = p + d;
            if (col[q] == 0)
                addLib(p, q);
            else if (isStone(q))
                removeLib(head[q], p);
        }
        for (int d : kOffsets) {
            int q = p + d;
            if (col[q] == c && head[q] != head[p])
                merge(head[p], head[q]);
        }
        ko = -1;
        if (!capture)
            return;
        int taken = 0, takenAt = -1;
        for (int d : kOffsets) {
            int q = p + d;
            if (col[q] == (c ^ 3) && libs[head[q]] == 0) {
                takenAt = q;
                taken += removeChain(head[q]);
            }
        }
        int h = head[p];
        if (taken == 1 && size[h] == 1 && libs[h] == 1)
            ko = takenAt;
    }

    bool ownEye(int p, int c) const
    {
        bool edge = false;
        for (int d : kOffsets) {
            int v = col[p + d];
            if (v == 3)
                edge = true;
            else if (v != c)
                return false;
        }
        int enemies = 0;
        for (int d : kDiagonals)
            if (col[p + d] == (c ^ 3))
                ++enemies;
        return enemies < (edge ? 1 : 2);
    }

    // Legal and not a needless atari of two stones or more.
    bool playable(int p, int c) const
    {
        if (p == ko)
            return false;
        bool captures = false, liberty = false;
        for (int d : kOffsets) {
            int q = p + d;
            if (col[q] == 0)
                liberty = true;
            else if (col[q] == c) {
                if (otherLiberty(head[q], p))
                    liberty = true;
            } else if (col[q] == (c ^ 3)) {
                if (onlyLiberty(head[q], p))
                    captures = true;
            }
        }
        if (captures)
            return true;
        if (!liberty)
            return false;
        // Cheap answers first: two empty neighbours, or one empty neighbour
        // q and a neighbouring chain touching some point other than p and q.
        int emptyNext[4], emptyCount = 0;
        for (int d : kOffsets)
            if (col[p + d] == 0)
                emptyNext[emptyCount++] = p + d;
        if (emptyCount >= 2)
            return true;
        if (emptyCount == 1) {
            const int q = emptyNext[0];
            for (int d : kOffsets) {
                int r = p + d;
                if (col[r] == c && touchesBeyond(head[r], p, q))
                    return true;
            }
        }
        // Liberties and stones of the chain the move would make.
        int found[2] = {-1, -1};
        int count = 0, stones = 1;
        int16_t seen[4];
        int seenCount = 0;
        auto note = [&](int q) {
            if (q == p || col[q] != 0 || q == found[0])
                return;
            if (count < 2)
                found[count] = q;
            ++count;
        };
        for (int d : kOffsets)
            note(p + d);
        for (int d : kOffsets) {
            int q = p + d;
            if (col[q] != c)
                continue;
            int h = head[q];
            bool dup = false;
            for (int i = 0; i < seenCount; ++i)
                dup = dup || seen[i] == h;
            if (dup)
                continue;
            seen[seenCount++] = int16_t(h);
            stones += size[h];
            int s = h;
            do {
                for (int e : kOffsets)
                    note(s + e);
                s = next[s];
            } while (s != h && count < 2);
        }
        return count >= 2 || stones < 2;
    }
};

// The single liberty of chain h, or -1 when it has more or none.
int atariPoint(const PlayBoard &b, int h)
{
    if (b.libs[h] <= 0 || b.libSum[h] % b.libs[h] != 0)
        return -1;
    int l = b.libSum[h] / b.libs[h];
    return b.onlyLiberty(h, l) ? l : -1;
}

// Answer to the last move: take the chain it left in atari, else save an own
// chain it put in atari. -1 when there is nothing to answer.
int urgentMove(const PlayBoard &b, int last, int c)
{
    if (last < 0 || !b.isStone(last))
        return -1;
    int l = atariPoint(b, b.head[last]);
    if (l >= 0 && b.col[last] == (c ^ 3) && b.playable(l, c))
        return l;
    for (int d : kOffsets) {
        int q = last + d;
        if (b.col[q] != c)
            continue;
        l = atariPoint(b, b.head[q]);
        if (l >= 0 && b.playable(l, c))
            return l;
    }
    return -1;
}

// One playout from the board as it stands; owner[p] gets 1, 2 or 0 at the end.
void playOut(PlayBoard &b, int first, Rng &rng, int8_t owner[kCells])
{
    int c = first, passes = 0, last = -1;
    const int limit = 3 * b.n * b.n;
    for (int moves = 0; moves < limit && passes < 2; ++moves) {
        bool played = false;
        const int count = b.emptyCount;
        int urgent = urgentMove(b, last, c);
        last = -1;
        if (urgent >= 0) {
            b.place(urgent, c, true);
            played = true;
            last = urgent;
        } else if (count > 0) {
            int start = int(rng.next() % uint32_t(count));
            for (int i = 0; i < count; ++i) {
                int p = b.empties[(start + i) % count];
                if (b.ownEye(p, c) || !b.playable(p, c))
                    continue;
                b.place(p, c, true);
                played = true;
                last = p;
                break;
            }
        }
        if (played) {
            passes = 0;
        } else {
            ++passes;
            b.ko = -1;
        }
        c ^= 3;
    }
    for (int y = 1; y <= b.n; ++y)
        for (int x = 1; x <= b.n; ++x) {
            int p = x + y * kStride;
            int v = b.col[p];
            if (v == 0) {
                int seen = 0;
                for (int d : kOffsets)
                    if (b.isStone(p + d))
                        seen |= b.col[p + d];
                v = (seen == 1 || seen == 2) ? seen : 0;
            }
            owner[p] = int8_t(v);
        }
}

void mapPoint(int t, int n, int x, int y, int &ox, int &oy)
{
    if (t & 1)
        x = n + 1 - x;
    if (t & 2)
        y = n + 1 - y;
    if (t & 4)
        std::swap(x, y);
    ox = x;
    oy = y;
}

// Living stones in seki: next to an empty point that living stones of both
// colours border and where a stone of either colour would be left in atari
// without taking anything (the dead stones are off the board).
void markSeki(const Goban &g, uint8_t seki[kDim][kDim])
{
    const int n = g.size;
    auto colourOf = [&g](int x, int y) {
        if (!g.onBoard(x, y))
            return int(kEdge);
        int c = g.stones[x][y];
        return (c == kBlack || c == kWhite) && !g.dead[x][y] ? c : int(kEmpty);
    };
    int16_t chainOf[kDim][kDim] = {};
    std::vector<std::vector<int>> libs(1), stones(1);
    for (int x = 0; x < kDim; ++x)
        for (int y = 0; y < kDim; ++y)
            seki[x][y] = 0;
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            int c = colourOf(x, y);
            if (c == kEmpty || chainOf[x][y])
                continue;
            const int16_t id = int16_t(libs.size());
            libs.emplace_back();
            stones.emplace_back();
            auto &st = stones.back();
            auto &lb = libs.back();
            chainOf[x][y] = id;
            st.push_back(x * kDim + y);
            for (size_t i = 0; i < st.size(); ++i) {
                int px = st[i] / kDim, py = st[i] % kDim;
                for (int d = 0; d < 4; ++d) {
                    int qx = px + kDx4[d], qy = py + kDy4[d];
                    int q = colourOf(qx, qy);
                    if (q == c && !chainOf[qx][qy]) {
                        chainOf[qx][qy] = id;
                        st.push_back(qx * kDim + qy);
                    } else if (q == kEmpty && std::find(lb.begin(), lb.end(), qx * kDim + qy) == lb.end()) {
                        lb.push_back(qx * kDim + qy);
                    }
                }
            }
        }
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            if (colourOf(x, y) != kEmpty)
                continue;
            int around = 0;
            for (int d = 0; d < 4; ++d) {
                int q = colourOf(x + kDx4[d], y + kDy4[d]);
                if (q == kBlack || q == kWhite)
                    around |= q;
            }
            if (around != 3)
                continue;
            bool trapped = true;
            for (int c = kBlack; c <= kWhite && trapped; ++c) {
                std::vector<int> got;
                bool captures = false;
                for (int d = 0; d < 4; ++d) {
                    int qx = x + kDx4[d], qy = y + kDy4[d];
                    int q = colourOf(qx, qy);
                    if (q == kEmpty) {
                        if (std::find(got.begin(), got.end(), qx * kDim + qy) == got.end())
                            got.push_back(qx * kDim + qy);
                    } else if (q == opponent(c)) {
                        captures = captures || libs[size_t(chainOf[qx][qy])].size() == 1;
                    } else if (q == c) {
                        for (int l : libs[size_t(chainOf[qx][qy])])
                            if (l != x * kDim + y && std::find(got.begin(), got.end(), l) == got.end())
                                got.push_back(l);
                    }
                }
                trapped = !captures && got.size() < 2;
            }
            if (!trapped)
                continue;
            for (int d = 0; d < 4; ++d) {
                int qx = x + kDx4[d], qy = y + kDy4[d];
                int q = colourOf(qx, qy);
                if (q == kBlack || q == kWhite)
                    for (int st : stones[size_t(chainOf[qx][qy])])
                        seki[st / kDim][st % kDim] = 1;
            }
        }
    // The chains around an eye of a chain in seki share its fate.
    for (bool changed = true; changed;) {
        changed = false;
        uint8_t seen[kDim][kDim] = {};
        std::vector<int> space;
        for (int y = 1; y <= n; ++y)
            for (int x = 1; x <= n; ++x) {
                if (colourOf(x, y) != kEmpty || seen[x][y])
                    continue;
                space.assign(1, x * kDim + y);
                seen[x][y] = 1;
                std::vector<int16_t> around;
                int colours = 0;
                bool inSeki = false;
                for (size_t i = 0; i < space.size(); ++i) {
                    int px = space[i] / kDim, py = space[i] % kDim;
                    for (int d = 0; d < 4; ++d) {
                        int qx = px + kDx4[d], qy = py + kDy4[d];
                        int q = colourOf(qx, qy);
                        if (q == kEmpty && !seen[qx][qy]) {
                            seen[qx][qy] = 1;
                            space.push_back(qx * kDim + qy);
                        } else if (q == kBlack || q == kWhite) {
                            colours |= q;
                            inSeki = inSeki || seki[qx][qy];
                            if (std::find(around.begin(), around.end(), chainOf[qx][qy]) == around.end())
                                around.push_back(chainOf[qx][qy]);
                        }
                    }
                }
                if (!inSeki || colours == 3 || space.size() > size_t(kSekiEye))
                    continue;
                for (int16_t ch : around)
                    for (int st : stones[size_t(ch)])
                        if (!seki[st / kDim][st % kDim]) {
                            seki[st / kDim][st % kDim] = 1;
                            changed = true;
                        }
            }
    }
}

} // namespace

void playoutOwnership(const Goban &g, Ownership &own)
{
    const int n = g.size;
    own = Ownership{};
    static PlayBoard start, work;
    int8_t owner[kCells];
    for (int t = 0; t < 8; ++t)
        for (int first = 1; first <= 2; ++first) {
            start.clear(n);
            // The seed sees the position from the side moving first, in the
            // raster order of this view.
            uint64_t seed = 1469598103934665603ull;
            for (int y = 1; y <= n; ++y)
                for (int x = 1; x <= n; ++x) {
                    int sx, sy;
                    mapPoint(t, n, x, y, sx, sy);
                    int c = g.stones[sx][sy];
                    int rel = c == kEmpty ? 0 : c == first ? 1 : 2;
                    seed = (seed ^ uint64_t(rel)) * 1099511628211ull;
                }
            // Stones are put down in the view's raster order; a chain
            // without liberties in the input stays as it is.
            for (int y = 1; y <= n; ++y)
                for (int x = 1; x <= n; ++x) {
                    int sx, sy;
                    mapPoint(t, n, x, y, sx, sy);
                    int c = g.stones[sx][sy];
                    if (c == kBlack || c == kWhite)
                        start.place(x + y * kStride, c, false);
                }
            for (int k = 0; k < kRunsPerView; ++k) {
                std::memcpy(&work, &start, sizeof(PlayBoard));
                Rng rng{seed + uint64_t(k) * 0xD1B54A32D192ED03ull};
                playOut(work, first, rng, owner);
                for (int y = 1; y <= n; ++y)
                    for (int x = 1; x <= n; ++x) {
                        int sx, sy;
                        mapPoint(t, n, x, y, sx, sy);
                        int v = owner[x + y * kStride];
                        own.sum[sx][sy] += v == kBlack ? 1 : v == kWhite ? -1 : 0;
                    }
                ++own.playouts;
            }
        }
}

void unconditionalLife(const Goban &g, int c, uint8_t alive[kDim][kDim], uint8_t enclosed[kDim][kDim])
{
    const int n = g.size;
    int16_t chainOf[kDim][kDim] = {};
    int16_t regionOf[kDim][kDim] = {};
    int chains = 0, regions = 0;
    int16_t stackX[kMaxPoints], stackY[kMaxPoints];
    for (int x = 0; x < kDim; ++x)
        for (int y = 0; y < kDim; ++y)
            alive[x][y] = enclosed[x][y] = 0;
    // Chains of c and regions of everything else, numbered from 1.
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            bool own = g.stones[x][y] == c;
            if (own ? chainOf[x][y] != 0 : regionOf[x][y] != 0)
                continue;
            int id = own ? ++chains : ++regions;
            int top = 0;
            stackX[top] = int16_t(x);
            stackY[top++] = int16_t(y);
            (own ? chainOf : regionOf)[x][y] = int16_t(id);
            while (top > 0) {
                --top;
                int px = stackX[top], py = stackY[top];
                for (int d = 0; d < 4; ++d) {
                    int qx = px + kDx4[d], qy = py + kDy4[d];
                    if (!g.onBoard(qx, qy) || (g.stones[qx][qy] == c) != own)
                        continue;
                    int16_t &slot = (own ? chainOf : regionOf)[qx][qy];
                    if (slot)
                        continue;
                    slot = int16_t(id);
                    stackX[top] = int16_t(qx);
                    stackY[top++] = int16_t(qy);
                }
            }
        }
    if (chains == 0)
        return;
    // Which chains border each region, and for which of them the region is
    // vital (each of its empty points is a liberty of the chain).
    std::vector<std::vector<int16_t>> border(size_t(regions + 1)), vital(size_t(regions + 1));
    std::vector<uint8_t> hasEmpty(size_t(regions + 1), 0);
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            int r = regionOf[x][y];
            if (!r)
                continue;
            int16_t near[4];
            int nearCount = 0;
            for (int d = 0; d < 4; ++d) {
                int qx = x + kDx4[d], qy = y + kDy4[d];
                if (!g.onBoard(qx, qy) || g.stones[qx][qy] != c)
                    continue;
                int16_t ch = chainOf[qx][qy];
                bool dup = false;
                for (int i = 0; i < nearCount; ++i)
                    dup = dup || near[i] == ch;
                if (!dup)
                    near[nearCount++] = ch;
            }
            auto &b = border[size_t(r)];
            for (int i = 0; i < nearCount; ++i)
                if (std::find(b.begin(), b.end(), near[i]) == b.end())
                    b.push_back(near[i]);
            if (g.stones[x][y] != kEmpty)
                continue;
            auto &v = vital[size_t(r)];
            if (!hasEmpty[size_t(r)]) {
                hasEmpty[size_t(r)] = 1;
                v.assign(near, near + nearCount);
            } else {
                std::vector<int16_t> keep;
                for (int16_t ch : v)
                    for (int i = 0; i < nearCount; ++i)
                        if (near[i] == ch)
                            keep.push_back(ch);
                v.swap(keep);
            }
        }
    std::vector<uint8_t> chainAlive(size_t(chains + 1), 1), regionOk(size_t(regions + 1), 1);
    for (int r = 1; r <= regions; ++r)
        if (!hasEmpty[size_t(r)])
            vital[size_t(r)].clear();
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<int> vitalCount(size_t(chains + 1), 0);
        for (int r = 1; r <= regions; ++r)
            if (regionOk[size_t(r)])
                for (int16_t ch : vital[size_t(r)])
                    ++vitalCount[size_t(ch)];
        for (int ch = 1; ch <= chains; ++ch)
            if (chainAlive[size_t(ch)] && vitalCount[size_t(ch)] < 2) {
                chainAlive[size_t(ch)] = 0;
                changed = true;
            }
        for (int r = 1; r <= regions; ++r) {
            if (!regionOk[size_t(r)])
                continue;
            for (int16_t ch : border[size_t(r)])
                if (!chainAlive[size_t(ch)]) {
                    regionOk[size_t(r)] = 0;
                    changed = true;
                    break;
                }
        }
    }
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            if (chainOf[x][y] && chainAlive[size_t(chainOf[x][y])])
                alive[x][y] = 1;
            int r = regionOf[x][y];
            if (r && regionOk[size_t(r)] && !vital[size_t(r)].empty() && !border[size_t(r)].empty())
                enclosed[x][y] = 1;
        }
}

int settlePosition(Engine &e)
{
    Goban &g = *e.board;
    const int n = g.size;
    static Ownership own;
    playoutOwnership(g, own);
    const int total = own.playouts;
    // A position with a quarter of its points in doubt is not finished.
    int doubtful = 0;
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
            if (std::abs(own.sum[x][y]) * 100 < kDoubtShare * total)
                ++doubtful;
    if (doubtful * 100 >= kDoubtfulBoard * n * n)
        return 1;
    uint8_t alive[3][kDim][kDim], enclosed[3][kDim][kDim];
    unconditionalLife(g, kBlack, alive[1], enclosed[1]);
    unconditionalLife(g, kWhite, alive[2], enclosed[2]);

    // Stones, chain by chain.
    uint8_t done[kDim][kDim] = {};
    int16_t chainX[kMaxPoints], chainY[kMaxPoints];
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            int c = g.stones[x][y];
            if ((c != kBlack && c != kWhite) || done[x][y])
                continue;
            int count = 0;
            chainX[count] = int16_t(x);
            chainY[count++] = int16_t(y);
            done[x][y] = 1;
            for (int i = 0; i < count; ++i)
                for (int d = 0; d < 4; ++d) {
                    int qx = chainX[i] + kDx4[d], qy = chainY[i] + kDy4[d];
                    if (g.onBoard(qx, qy) && g.stones[qx][qy] == c && !done[qx][qy]) {
                        done[qx][qy] = 1;
                        chainX[count] = int16_t(qx);
                        chainY[count++] = int16_t(qy);
                    }
                }
            int64_t sum = 0;
            for (int i = 0; i < count; ++i)
                sum += own.sum[chainX[i]][chainY[i]];
            if (c == kWhite)
                sum = -sum;
            int dead = g.dead[x][y];
            if (alive[c][x][y])
                dead = 0;
            else if (enclosed[opponent(c)][x][y])
                dead = 1;
            else if (sum * 100 < -int64_t(kChainShare) * total * count)
                dead = 1;
            else if (sum * 100 > int64_t(kChainShare) * total * count)
                dead = 0;
            for (int i = 0; i < count; ++i)
                g.dead[chainX[i]][chainY[i]] = uint8_t(dead);
        }

    // Spaces of empty points and dead stones, with the colours of the living
    // stones around them.
    uint8_t seki[kDim][kDim];
    markSeki(g, seki);
    for (int x = 0; x < kDim; ++x)
        for (int y = 0; y < kDim; ++y) {
            e.settled[x][y] = 0;
            done[x][y] = 0;
        }
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            int c = g.stones[x][y];
            if (c != kEmpty && !g.dead[x][y])
                e.settled[x][y] = 9;
        }
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            if (done[x][y] || e.settled[x][y] == 9)
                continue;
            int count = 0, colours = 0;
            bool sekiAround = false;
            chainX[count] = int16_t(x);
            chainY[count++] = int16_t(y);
            done[x][y] = 1;
            for (int i = 0; i < count; ++i)
                for (int d = 0; d < 4; ++d) {
                    int qx = chainX[i] + kDx4[d], qy = chainY[i] + kDy4[d];
                    if (!g.onBoard(qx, qy))
                        continue;
                    if (e.settled[qx][qy] == 9) {
                        colours |= g.stones[qx][qy];
                        sekiAround = sekiAround || seki[qx][qy];
                    } else if (!done[qx][qy]) {
                        done[qx][qy] = 1;
                        chainX[count] = int16_t(qx);
                        chainY[count++] = int16_t(qy);
                    }
                }
            for (int i = 0; i < count; ++i) {
                int px = chainX[i], py = chainY[i];
                if (g.stones[px][py] != kEmpty) {
                    e.settled[px][py] = 3;
                    continue;
                }
                int code = 0;
                if ((colours == kBlack || colours == kWhite) && !sekiAround) {
                    code = colours;
                } else if (colours == 3) {
                    int o = own.sum[px][py];
                    if (o * 100 >= kPointShare * total)
                        code = 1;
                    else if (-o * 100 >= kPointShare * total)
                        code = 2;
                }
                e.settled[px][py] = int16_t(code);
                e.status[px][py] = int16_t(code);
            }
        }
    e.settledValid = true;
    return 0;
}

} // namespace quorban
