// Capture reading and ladders: trial moves on the scratch board.
#include "reading.h"

#include "board.h"

#include <algorithm>
#include <utility>

namespace quorban {

namespace {

// Once more than this many trial moves are applied, passes included, read stops and treats the
// chain as escaped (0).
constexpr int kMaxDepth = 15;         // applied moves before a line counts as escaped
// At most this many defender answers are tried after each attacking move. Captures of neighbours
// in atari are listed before the chain's own liberties.
constexpr int kMaxCandidates = 3;     // defender moves tried per attack
bool isStone(int c) { return c == kBlack || c == kWhite; }

} // namespace

// Fills v for the chain at (sx, sy) straight from the stones, so it works while trial moves leave
// the RenTable invalid. An empty or edge start leaves v with zero counts. It reuses e.flood,
// e.visited, e.visited2 and e.contacts, so afterwards e.flood may hold a touching chain's walk
// rather than this chain.
void readChain(Engine &e, const Goban &g, int sx, int sy, ChainView &v)
{
    v = ChainView{};
    v.colour = g.colourAt(sx, sy);
    if (!isStone(v.colour))
        return;
    // The full build numbers a chain from its first point in scan order
    // (y outer, x inner) and lists its points breadth-first from there.
    floodFill(e, g, sx, sy);
    // Finds the least point with y first, then x. For example, of points (3,2) and (5,1) it picks
    // (5,1), because its y is smaller.
    int fx = sx, fy = sy;
    for (int i = 0; i < e.flood.count; ++i) {
        const int x = e.flood.xs[i], y = e.flood.ys[i];
        if (y < fy || (y == fy && x < fx)) {
            fx = x;
            fy = y;
        }
    }
    // The chain is refilled from that point only when the start differs, so liberties come out in
    // the order a full build lists them.
    if (fx != sx || fy != sy)
        floodFill(e, g, fx, fy);

    PointList &touch = e.contacts;
    touch.clear();
    VisitMap &seen = e.visited2;
    seen.clear();
    // Each neighbouring point is examined once through seen, so a liberty shared by two stones is
    // counted once and an enemy stone enters touch once.
    for (int i = 0; i < e.flood.count; ++i) {
        for (int d = 0; d < 4; ++d) {
            const int qx = e.flood.xs[i] + kDx4[d], qy = e.flood.ys[i] + kDy4[d];
            if (seen.test(qx, qy))
                continue;
            const int c = g.colourAt(qx, qy);
            if (c == kEmpty) {
                if (v.libCount < kViewLibs)
                    v.libs[v.libCount] = Point{int16_t(qx), int16_t(qy)};
                ++v.libCount;
            } else if (c == opponent(v.colour)) {
                touch.push(qx, qy);
            }
        }
    }
    // Touching chains in discovery order: only those with exactly one liberty
    // are kept, so a chain is followed only until a second liberty shows.
    VisitMap &member = e.visited2;
    // The same map served as seen above. It is cleared here to mark enemy stones whose chain has
    // already been judged.
    member.clear();
    for (int i = 0; i < touch.count; ++i) {
        const Point q{touch.xs[i], touch.ys[i]};
        if (member.seen(q.x, q.y))
            continue;
        Point first;
        int libs = 0;
        e.flood.clear();
        e.visited.clear();
        e.visited.mark(q.x, q.y);
        e.flood.push(q.x, q.y);
        const int colour = g.stones[q.x][q.y];
        // The walk ends at the second distinct liberty. The same liberty reached from two stones
        // matches first and is not counted twice.
        for (int k = 0; k < e.flood.count && libs < 2; ++k) {
            for (int d = 0; d < 4; ++d) {
                const int lx = e.flood.xs[k] + kDx4[d], ly = e.flood.ys[k] + kDy4[d];
                const int c = g.colourAt(lx, ly);
                if (c == colour) {
                    if (!e.visited.test(lx, ly))
                        e.flood.push(lx, ly);
                } else if (c == kEmpty) {
                    const Point l{int16_t(lx), int16_t(ly)};
                    if (libs == 0) {
                        first = l;
                        libs = 1;
                    } else if (!(l == first)) {
                        libs = 2;
                        break;
                    }
                }
            }
        }
        // The stones followed all belong to this chain: it is decided.
        for (int k = 0; k < e.flood.count; ++k)
            member.mark(e.flood.xs[k], e.flood.ys[k]);
        // Atari liberties past kViewAtari are dropped.
        if (libs == 1 && v.atariCount < kViewAtari)
            v.atariLibs[v.atariCount++] = first;
    }
}

namespace {

// Copies the scratch Tejun's trial line into e.ladder. A stored line with the same verdict and
// more moves than the current depth is kept, so outer calls do not overwrite what a deeper call
// stored.
void recordLine(Engine &e, const Goban &g, int verdict)
{
    LadderRecord &l = e.ladder;
    const Tejun &t = g.tejun;
    if (verdict == l.verdict && l.depth < l.count)
        return;
    l.verdict = int16_t(verdict);
    l.stored = 1;
    // Slots past current still hold moves just taken back, because tejunTruncate keeps them. A
    // verdict of 0 is recorded after its undo and reaches two slots further. For example, current
    // 3, verdict 0 and written 4 give count 5, clipped to 4, copying slots 1 to 4.
    int count = t.current + (verdict == 0 ? 2 : 1);
    int start = 1;
    // A pass in slot 1, inserted because the attacker was not to move, is left out of the line.
    if (t.xs[1] == 0) {
        start = 2;
        --count;
    }
    // Slots above the highest one written in this reading hold nothing of it.
    count = std::clamp(std::min(count, t.written - (start - 1)), 0, kMaxDepth);
    for (int i = 0; i < count; ++i)
        l.moves[i] = Point{t.xs[start + i], t.ys[start + i]};
    l.count = int16_t(count);
    // A captured line ends at the point where the chain's last liberty would be filled.
    if (verdict == 1)
        l.moves[l.count++] = l.capturePoint;
}

void clearLadder(Engine &e) { e.ladder = LadderRecord{}; }

int read(Engine &e, Goban &g, int sx, int sy)
{
    if (g.tejun.current > kMaxDepth)
        return 0;
    ChainView v;
    readChain(e, g, sx, sy, v);
    // A chain already removed, or one with no liberty, counts as captured.
    if (!isStone(v.colour) || v.libCount == 0)
        return 1;  // nothing left standing at s
    if (v.libCount == 1) {
        e.ladder.capturePoint = v.libs[0];
        return 1;
    }
    // Three or more liberties count as an escape without any search.
    if (v.libCount >= 3)
        return 0;

    const int h = v.colour;
    const int a = opponent(h);
    Point order[2] = {v.libs[0], v.libs[1]};
    int f[4], s[4];
    count4(g, order[0].x, order[0].y, f);
    count4(g, order[1].x, order[1].y, s);
    // Sets which liberty the attacker tries first. In the second test, when both liberties have
    // equal empty counts, the one with the larger lineOf value goes first.
    if (f[h] + s[kEdge] == 3 && f[kEmpty] == 1)
        std::swap(order[0], order[1]);
    else if (f[kEmpty] == s[kEmpty] && lineOf(g, order[0].x, order[0].y) < lineOf(g, order[1].x, order[1].y))
        std::swap(order[0], order[1]);

    // The chain is captured as soon as one attacking move leaves every tried answer failing.
    for (const Point &lib : order) {
        // When a is to move, play runs this very test itself.
        if (a != tejunNextColour(e, g) && moveTest(e, g, a, lib.x, lib.y) != kMoveLegal)
            continue;
        if (!tejunPlay(e, g, a, lib.x, lib.y))
            continue;
        // depth counts attacking moves on the current line, and recordLine compares it with the
        // stored line's length.
        ++e.ladder.depth;

        ChainView after;
        readChain(e, g, sx, sy, after);
        if (after.libCount == 1)
            e.ladder.capturePoint = after.libs[0];  // where the line ends if no answer works
        Point candidates[kMaxCandidates];
        int candidateCount = 0;
        auto addCandidate = [&](Point p) {
            if (candidateCount >= kMaxCandidates)
                return;
            for (int i = 0; i < candidateCount; ++i)
                if (candidates[i] == p)
                    return;
            candidates[candidateCount++] = p;
        };
        // A point with no empty neighbour is kept only if h may legally play there.
        for (int i = 0; i < after.atariCount && candidateCount < kMaxCandidates; ++i) {
            const Point p = after.atariLibs[i];
            if (g.colourAt(p.x, p.y) != kEmpty)
                continue;
            if (!hasEmpty4(g, p.x, p.y) && moveTest(e, g, h, p.x, p.y) != kMoveLegal)
                continue;
            addCandidate(p);
        }
        // Only the first kViewLibs liberties can become candidates. With no candidate at all, the
        // chain stays captured.
        for (int i = 0; i < std::min(after.libCount, kViewLibs) && candidateCount < kMaxCandidates; ++i)
            addCandidate(after.libs[i]);

        // An answer that cannot be played counts as failing, the same as one read as captured.
        bool captured = true;
        for (int i = 0; i < candidateCount; ++i) {
            int r = 1;
            if (tejunPlay(e, g, h, candidates[i].x, candidates[i].y)) {
                r = read(e, g, sx, sy);
                tejunUndo(e, g);
            }
            if (r == 0) {
                captured = false;
                break;
            }
        }
        // The line is recorded before the attacking move is undone, so its slot is still current.
        if (captured)
            recordLine(e, g, 1);
        tejunUndo(e, g);
        --e.ladder.depth;
        if (captured)
            return 1;
    }
    // Reached when neither liberty captures. The Tejun is back at its entry state, but the slots
    // above still hold the last line tried.
    recordLine(e, g, 0);
    return 0;
}

// Makes sure the scratch table describes the stones before a reading starts.
void beginReading(Engine &e, Goban &g)
{
    // Takes back leftover trial moves and empties the Tejun, so each reading starts from the
    // analysed stones.
    if (g.tejun.current != 0 || g.tejun.length != 0) {
        while (g.tejun.current > 0)
            tejunUndo(e, g);
        tejunTruncate(g, 1);
    }
    // recordLine bounds its copy by written, so slots from an earlier reading must not count.
    g.tejun.written = 0;
    if (!g.renTable.valid)
        buildRenTable(e, g);
    clearLadder(e);
}

void endReading(Goban &g)
{
    // Every trial move is undone: the stones are those the table was built from.
    g.renTable.valid = g.tejun.current == 0;
}

// Points the selector at the scratch board for a reading and back to the
// analysis board however the reading ends (a nested reading leaves it at 2
// for the one around it).
struct ScratchSelector {
    Engine &e;
    bool nested;
    // nested is true when an outer reading already set the selector to 2. The destructor then
    // leaves it at 2, and it also runs when an exception leaves the reading.
    explicit ScratchSelector(Engine &engine) : e(engine), nested(engine.selector == 2) { e.selector = 2; }
    ~ScratchSelector() { e.selector = nested ? 2 : 1; }
};

} // namespace

// On the scratch board, move numbers continue the analysis board's line. With base 0, move 1 is
// black; with base 1, it is white. On other boards, even move numbers are black.
int tejunColour(const Engine &e, const Goban &g, int m)
{
    if (&g == e.scratch.get()) {
        const int base = e.board ? e.board->tejun.current : 0;
        return (base + m) % 2 == 1 ? kBlack : kWhite;
    }
    return m % 2 == 0 ? kBlack : kWhite;
}

int tejunNextColour(const Engine &e, const Goban &g) { return tejunColour(e, g, g.tejun.current + 1); }

// Slots are 1-based and slot 0 is never written. A pass (x 0) stores no captures; any other move
// copies e.captures as it stands at the call.
int tejunPush(Engine &e, Goban &g, int x, int y)
{
    Tejun &t = g.tejun;
    if (t.length >= kMaxTejunMoves)
        return -1;
    const int m = ++t.length;
    t.written = std::max<int16_t>(t.written, int16_t(m));
    t.xs[m] = int16_t(x);
    t.ys[m] = int16_t(y);
    t.captured[m].clear();
    if (x > 0)
        for (int i = 0; i < e.captures.count; ++i)
            t.captured[m].push_back(Point{e.captures.xs[i], e.captures.ys[i]});
    t.captureCount[m] = int16_t(t.captured[m].size());
    return m;
}

void tejunForward(Engine &e, Goban &g)
{
    Tejun &t = g.tejun;
    if (t.current >= t.length)
        return;
    ++t.current;
    // tejunBack subtracts the same count, so a forward and back pair leaves the prisoners
    // unchanged.
    t.prisoners[tejunColour(e, g, t.current) - 1] += t.captureCount[t.current];
}

void tejunBack(Engine &e, Goban &g)
{
    Tejun &t = g.tejun;
    if (t.current <= 0)
        return;
    t.prisoners[tejunColour(e, g, t.current) - 1] -= t.captureCount[t.current];
    --t.current;
}

// A k below 1 is treated as 1, so tejunTruncate(g, 1) empties the Tejun; current is lowered as
// well.
void tejunTruncate(Goban &g, int k)
{
    Tejun &t = g.tejun;
    k = std::max(k, 1);
    for (int m = k; m <= t.length && m < kTejunSlots; ++m) {
        t.captured[m].clear();
        t.captureCount[m] = 0;
    }
    // The moves themselves stay in their slots: ladder lines are copied from them.
    if (k - 1 < t.length)
        t.length = int16_t(k - 1);
    if (t.current > k - 1)
        t.current = int16_t(k - 1);
}

// Does nothing when no move is left to redo. Any move applied marks the RenTable stale.
void tejunApply(Engine &e, Goban &g)
{
    Tejun &t = g.tejun;
    if (t.current >= t.length)
        return;
    tejunForward(e, g);
    const int m = t.current;
    if (t.xs[m] > 0 && g.onBoard(t.xs[m], t.ys[m])) {
        g.stones[t.xs[m]][t.ys[m]] = int16_t(tejunColour(e, g, m));
        for (const Point &p : t.captured[m])
            if (g.onBoard(p.x, p.y))
                g.stones[p.x][p.y] = kEmpty;
    }
    g.renTable.valid = false;
}

int tejunPlay(Engine &e, Goban &g, int c, int x, int y)
{
    Tejun &t = g.tejun;
    // Moves past current are dropped, so a new trial replaces the line that was there.
    tejunTruncate(g, t.current + 1);
    bool passed = false;
    // The pass makes c the next colour. If the move then fails, the pass is taken back so the
    // Tejun ends as it began.
    if (c != tejunNextColour(e, g)) {
        if (tejunPush(e, g, 0, 0) < 0)
            return 0;
        tejunApply(e, g);
        passed = true;
    }
    const bool legal = moveTest(e, g, tejunNextColour(e, g), x, y) == kMoveLegal;
    // Legality is checked before the bound, and a full Tejun fails the play without adding a move.
    if (!legal || t.length >= kMaxTejunMoves) {
        if (passed)
            tejunUndo(e, g);
        return 0;
    }
    tejunPush(e, g, x, y);
    tejunApply(e, g);
    return 1;
}

void tejunUndo(Engine &e, Goban &g)
{
    Tejun &t = g.tejun;
    while (t.current > 0) {
        const int m = t.current;
        const int mover = tejunColour(e, g, m);
        if (t.xs[m] > 0 && g.onBoard(t.xs[m], t.ys[m])) {
            for (const Point &p : t.captured[m])
                if (g.onBoard(p.x, p.y))
                    g.stones[p.x][p.y] = int16_t(opponent(mover));
            g.stones[t.xs[m]][t.ys[m]] = kEmpty;
        }
        tejunBack(e, g);
        tejunTruncate(g, t.current + 1);
        g.renTable.valid = false;
        // This way, undoing a move also undoes the passes tejunPlay inserted before it.
        if (t.current > 0 && t.xs[t.current] == 0)
            continue;  // the move now last applied is a pass: take it back too
        break;
    }
}

void prepareScratch(Engine &e)
{
    Goban &s = *e.scratch;
    const Goban &b = *e.board;
    s.setSize(b.size);
    // The whole kDim square, border included, is copied.
    for (int x = 0; x < kDim; ++x)
        for (int y = 0; y < kDim; ++y)
            s.stones[x][y] = b.stones[x][y];
    s.tejun = Tejun{};
    // The selector is 2 only while the scratch RenTable is built, then returns to its earlier
    // value.
    const int16_t saved = e.selector;
    e.selector = 2;
    buildRenTable(e, s);
    e.selector = saved;
}

int readLadder(Engine &e, int x, int y)
{
    if (!e.board || !e.scratch)
        return 0;
    ScratchSelector selector(e);
    Goban &g = *e.scratch;
    beginReading(e, g);
    const int verdict = read(e, g, x, y);
    endReading(g);
    return verdict;
}

// The chain is looked up on the analysis board. The defender extends on its first liberty, then
// read decides whether the larger chain still falls.
int readAtari(Engine &e, int x, int y)
{
    if (!e.board || !e.scratch)
        return 0;
    Goban &b = *e.board;
    const Ren *chain = b.renTable.at(x, y);
    if (!chain || !isStone(chain->colour) || chain->libertyXs.empty())
        return 1;
    const int c = chain->colour;
    const int lx = chain->libertyXs[0], ly = chain->libertyYs[0];
    // e.ladder is cleared before the early return, so a chain decided there leaves an empty line.
    clearLadder(e);
    if (b.utenai[c - 1][lx][ly] || b.utuTrr[c - 1][lx][ly])
        return 1;
    ScratchSelector selector(e);
    Goban &g = *e.scratch;
    beginReading(e, g);
    int verdict = 1;
    // tejunPlay may insert a pass when c is not to move. If the extension is refused, the chain is
    // read as it stands, and one liberty gives 1.
    if (tejunPlay(e, g, c, lx, ly)) {
        verdict = read(e, g, x, y);
        tejunUndo(e, g);
    } else {
        verdict = read(e, g, x, y);
    }
    endReading(g);
    return verdict;
}

// Needs prepareScratch first: readLadder reads the scratch board, while readAtari reads the
// analysis board's RenTable.
void readAllChains(Engine &e)
{
    if (!e.board || !e.scratch)
        return;
    ScratchSelector selector(e);
    const RenTable &t = e.board->renTable;
    for (int i = 1; i <= t.count; ++i) {
        Ren &r = *t.objects[i];
        if (!isStone(r.colour) || r.pointCount == 0)
            continue;
        const int libs = r.liberties();
        if (libs != 1 && libs != 2)
            continue;
        // Each reading clears e.ladder in beginReading, so the copied line belongs to this chain
        // alone.
        const int sx = r.xs[0], sy = r.ys[0];
        r.ladderVerdict = int16_t(libs == 2 ? readLadder(e, sx, sy) : readAtari(e, sx, sy));
        r.ladderLength = std::min<int16_t>(e.ladder.count, kLadderMoves);
        for (int k = 0; k < r.ladderLength; ++k) {
            r.ladderXs[k] = e.ladder.moves[k].x;
            r.ladderYs[k] = e.ladder.moves[k].y;
        }
    }
}

// Uses the ladderVerdict values written by readAllChains.
void markCapturedChains(Engine &e)
{
    Goban &b = *e.board;
    const RenTable &t = b.renTable;
    auto setStones = [&](const Ren &r, uint8_t v) {
        for (int k = 0; k < r.pointCount; ++k)
            b.dead[r.xs[k]][r.ys[k]] = v;
    };
    for (int i = 1; i <= t.count; ++i) {
        Ren &r = *t.objects[i];
        if (isStone(r.colour) && r.liberties() == 1 && r.ladderVerdict == 1) {
            r.setDead(1);
            setStones(r, 1);
        }
    }
    // This pass sees the deaths set by the first. A chain revived earlier in the loop no longer
    // counts as dead for later ones. So of two touching dead chains in atari, each of several
    // stones, only the first in table order is revived.
    for (int i = 1; i <= t.count; ++i) {
        Ren &r = *t.objects[i];
        if (!isStone(r.colour) || r.liberties() != 1)
            continue;
        for (int16_t n : r.touching) {
            const Ren *o = t.get(n);
            if (o && o->dead && o->pointCount > 1) {
                r.setDead(0);
                setStones(r, 0);
                break;
            }
        }
    }
}

} // namespace quorban
