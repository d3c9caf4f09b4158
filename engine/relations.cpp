// Relations, chain links and reach.
//
// Every colour is read through Goban::colourAt, which answers 3 (edge) for
// anything outside 1..n, so the rules may look up to four points away from a
// first-line point without leaving the arrays.
//
// Stone relations (each pair of stones once, recorded at both stones). A point
// between two stones of colour c is, for the opponent o:
//   blocked  a dead o stone, or empty where o may not play or would be in
//            self-atari, and where o captures nothing;
//   cut      a living o stone, or empty where o captures;
//   open     any other empty point.
// Diagonal: 2 when both joining points are blocked; 1 when one is blocked (the
// other alone cannot separate), or when both are open and c can answer on
// either (miai); otherwise 0. One-, two- and three-space jumps (points between
// empty or dead o stones): 2 when every point between is blocked; a one-space
// jump with an open gap is 1 as a bamboo joint (c stones on the same side at
// both ends, the gap beside it empty and playable for c or blocked for o), or
// when no living o stone stands beside the gap, beside either end or two
// points out from the gap on either side (a wedge has nothing to lean on),
// otherwise 0. Knight's move (both middle points empty or dead o stones): 2
// when both are blocked, otherwise 0. Any pair whose chain the reading
// captures gets 0. Living enemy neighbours are recorded last with strength 3.
//
// Reach beyond the straight rule: a stone a knight's move away with both
// points between empty reaches far (X); a stone two diagonal steps away with
// the diagonal point empty, no stone of its opponent on the joining or the
// knight's points and not both knight's points occupied reaches far as well.
#include "relations.h"

#include "board.h"

namespace quorban {

const int8_t kRelDx[kRelationDirections] = {
    0, 1, 0, -1,                    // adjacent
    1, 1, -1, -1,                   // diagonal
    0, 2, 0, -2,                    // one-space jump
    1, 2, 2, 1, -1, -2, -2, -1,     // knight's move
    2, 2, -2, -2,                   // two-diagonal
    0, 3, 0, -3,                    // two-space jump
    1, 3, 3, 1, -1, -3, -3, -1,     // large knight's move
    2, 3, 3, 2, -2, -3, -3, -2,     // (2,3)
    0, 4, 0, -4,                    // three-space jump
    1, 4, 4, 1, -1, -4, -4, -1,     // (1,4)
    2, 4, 4, 2, -2, -4, -4, -2,     // (2,4)
};
const int8_t kRelDy[kRelationDirections] = {
    -1, 0, 1, 0,
    -1, 1, 1, -1,
    -2, 0, 2, 0,
    -2, -1, 1, 2, 2, 1, -1, -2,
    -2, 2, 2, -2,
    -3, 0, 3, 0,
    -3, -1, 1, 3, 3, 1, -1, -3,
    -3, -2, 2, 3, 3, 2, -2, -3,
    -4, 0, 4, 0,
    -4, -1, 1, 4, 4, 1, -1, -4,
    -4, -2, 2, 4, 4, 2, -2, -4,
};
const int8_t kRelKind[kRelationDirections] = {
    1, 1, 1, 1,
    2, 2, 2, 2,
    3, 3, 3, 3,
    4, 4, 4, 4, 4, 4, 4, 4,
    5, 5, 5, 5,
    6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7,
    8, 8, 8, 8, 8, 8, 8, 8,
    10, 10, 10, 10,
    11, 11, 11, 11, 11, 11, 11, 11,
    12, 12, 12, 12, 12, 12, 12, 12,
};

namespace {

bool isStone(int c) { return c == kBlack || c == kWhite; }

bool deadAt(const Goban &g, int x, int y) { return g.onBoard(x, y) && g.dead[x][y] != 0; }

// The colour a reach is credited to: a dead stone counts for its opponent.
int credit(const Goban &g, int colour, int x, int y)
{
    return isStone(colour) && deadAt(g, x, y) ? opponent(colour) : colour;
}

void addReach(int16_t (&reach)[4][kDim][kDim], int colour, int x, int y)
{
    if (colour >= 1 && colour <= 3)
        ++reach[colour][x][y];
}

// Direction index of the opposite offset within the same shape group.
int oppositeDirection(int i)
{
    for (int j = 0; j < kRelationDirections; ++j)
        if (kRelDx[j] == -kRelDx[i] && kRelDy[j] == -kRelDy[i])
            return j;
    return i;
}

// ---- stone relations -------------------------------------------------------

enum class Joint { Blocked, Open, Cut, Own };

// How a point between two stones of colour c stands for the opponent o.
Joint joint(const Goban &g, int c, int x, int y)
{
    const int col = g.colourAt(x, y);
    const int o = opponent(c);
    if (col == c)
        return Joint::Own;
    if (col == o)
        return g.dead[x][y] ? Joint::Blocked : Joint::Cut;
    if (col == kEmpty) {
        if (g.toru[o - 1][x][y])
            return Joint::Cut;  // the opponent captures there: a ko or a cut, never a wall
        return g.utenai[o - 1][x][y] || g.utuTrr[o - 1][x][y] ? Joint::Blocked : Joint::Open;
    }
    return Joint::Cut;
}

// Colour c can answer on the empty point (x, y).
bool canPlay(const Goban &g, int c, int x, int y)
{
    return g.colourAt(x, y) == kEmpty && !g.utenai[c - 1][x][y] && !g.utuTrr[c - 1][x][y];
}

// A chain the reading found capturable is separated by its capture.
bool capturable(const Goban &g, int x, int y)
{
    const Ren *r = g.renTable.at(x, y);
    return r && (r->ladderVerdict == 1 || r->dead);
}

void addPair(Engine &e, Goban &g, int x, int y, int dir, int strength)
{
    if (strength != kCuttable
        && (capturable(g, x, y) || capturable(g, x + kRelDx[dir], y + kRelDy[dir])))
        strength = kCuttable;
    addRelation(e, g, x, y, dir, kRelKind[dir], strength);
    addRelation(e, g, x + kRelDx[dir], y + kRelDy[dir], oppositeDirection(dir), kRelKind[dir], strength);
}

bool sameChain(const Goban &g, int x1, int y1, int x2, int y2)
{
    const int a = g.renTable.numberAt(x1, y1);
    return a != 0 && a == g.renTable.numberAt(x2, y2);
}

// Diagonal pair: the two joining points decide.
void diagonalPass(Engine &e, Goban &g, int x, int y, int c)
{
    static constexpr int kDirs[2] = {5, 6};  // (1,1), (-1,1): every pair once
    for (int dir : kDirs) {
        const int dx = kRelDx[dir], dy = kRelDy[dir];
        const int tx = x + dx, ty = y + dy;
        if (g.colourAt(tx, ty) != c || sameChain(g, x, y, tx, ty))
            continue;
        const Joint j1 = joint(g, c, x + dx, y);
        const Joint j2 = joint(g, c, x, y + dy);
        if (j1 == Joint::Own || j2 == Joint::Own)
            continue;
        int strength = kCuttable;
        if (j1 == Joint::Blocked && j2 == Joint::Blocked)
            strength = kSolid;
        else if (j1 == Joint::Blocked || j2 == Joint::Blocked)
            strength = kConnected;  // the one point left cannot cut alone
        else if (j1 == Joint::Open && j2 == Joint::Open
                 && canPlay(g, c, x + dx, y) && canPlay(g, c, x, y + dy))
            strength = kConnected;  // miai: either push is answered on the other point
        addPair(e, g, x, y, dir, strength);
    }
}

// Straight jumps of one, two and three spaces toward a stone of colour c.
void straightPass(Engine &e, Goban &g, int x, int y, int c)
{
    static constexpr int kDirs[2] = {1, 2};  // (1,0), (0,1): every pair once
    const int o = opponent(c);
    for (int d : kDirs) {
        const int dx = kRelDx[d], dy = kRelDy[d];
        if (g.colourAt(x + dx, y + dy) != kEmpty && !(g.colourAt(x + dx, y + dy) == o && deadAt(g, x + dx, y + dy)))
            continue;  // adjacent: same chain, an enemy or the edge
        int partner = 0;
        for (int k = 2; k <= 4; ++k) {
            const int col = g.colourAt(x + k * dx, y + k * dy);
            if (col == c) {
                partner = k;
                break;
            }
            if (col == kEmpty || (col == o && deadAt(g, x + k * dx, y + k * dy)))
                continue;
            break;
        }
        if (partner == 0 || sameChain(g, x, y, x + partner * dx, y + partner * dy))
            continue;
        bool allBlocked = true;
        for (int k = 1; k < partner; ++k)
            if (joint(g, c, x + k * dx, y + k * dy) != Joint::Blocked)
                allBlocked = false;
        int strength = allBlocked ? kSolid : kCuttable;
        if (!allBlocked && partner == 2) {
            // Bamboo joint: both sides of the gap carry a stone of c on either
            // end, so a wedge on one gap point is answered on the other.
            const int mx = x + dx, my = y + dy;
            for (int side = -1; side <= 1; side += 2) {
                const int sx = dy * side, sy = -dx * side;
                if (g.colourAt(x + sx, y + sy) == c && g.colourAt(x + 2 * dx + sx, y + 2 * dy + sy) == c
                    && (canPlay(g, c, mx + sx, my + sy) || joint(g, c, mx + sx, my + sy) == Joint::Blocked)
                    && g.colourAt(mx + sx, my + sy) == kEmpty)
                    strength = kConnected;
            }
            // Open one-space jump: with no living enemy stone beside the gap,
            // beside either end or two lines out from the gap, a wedge has
            // nothing to lean on and is cut off, so the jump holds.
            if (strength == kCuttable && joint(g, c, mx, my) == Joint::Open) {
                bool quiet = true;
                for (int side = -2; side <= 2; ++side) {
                    const int sx = dy * side, sy = -dx * side;
                    for (int k = 0; k <= 2; ++k) {
                        if (side == 0 || ((side == 2 || side == -2) && k != 1))
                            continue;
                        const int px = x + k * dx + sx, py = y + k * dy + sy;
                        if (g.colourAt(px, py) == o && !deadAt(g, px, py))
                            quiet = false;
                    }
                }
                if (quiet)
                    strength = kConnected;
            }
        }
        const int dir = partner == 2 ? d + 8 : partner == 3 ? d + 24 : d + 44;
        addPair(e, g, x, y, dir, strength);
    }
}

// Knight's moves: the two points between the stones decide.
void knightPass(Engine &e, Goban &g, int x, int y, int c)
{
    static constexpr int kDirs[4] = {14, 15, 16, 17};  // (2,1), (1,2), (-1,2), (-2,1)
    for (int dir : kDirs) {
        const int dx = kRelDx[dir], dy = kRelDy[dir];
        const int tx = x + dx, ty = y + dy;
        if (g.colourAt(tx, ty) != c || sameChain(g, x, y, tx, ty))
            continue;
        // Between points: one step along the long axis, beside either stone.
        int b1x, b1y, b2x, b2y;
        if (dx == 2 || dx == -2) {
            b1x = x + dx / 2, b1y = y;
            b2x = x + dx / 2, b2y = y + dy;
        } else {
            b1x = x, b1y = y + dy / 2;
            b2x = x + dx, b2y = y + dy / 2;
        }
        const Joint j1 = joint(g, c, b1x, b1y);
        const Joint j2 = joint(g, c, b2x, b2y);
        if (j1 == Joint::Own || j2 == Joint::Own || j1 == Joint::Cut || j2 == Joint::Cut)
            continue;  // covered by a closer shape, or already cut
        addPair(e, g, x, y, dir, j1 == Joint::Blocked && j2 == Joint::Blocked ? kSolid : kCuttable);
    }
}

// ---- reach -----------------------------------------------------------------

void straightRule(Engine &e, Goban &g, int px, int py, int d)
{
    const int dx = kDx4[d], dy = kDy4[d];
    const int lx = dy, ly = -dx;  // one step to the left of the direction
    auto at = [&](int f, int s) { return g.colourAt(px + f * dx + s * lx, py + f * dy + s * ly); };
    auto reachAt = [&](int16_t(&reach)[4][kDim][kDim], int colour, int f) {
        addReach(reach, credit(g, colour, px + f * dx, py + f * dy), px, py);
    };

    const int m1 = at(1, 0);
    if (m1 != kEmpty) {
        addRelation(e, g, px, py, d, 1, m1);
        reachAt(e.reachClose, m1, 1);
        return;
    }
    const int gL = at(1, 1), sL = at(0, 1), gR = at(1, -1), sR = at(0, -1);
    if ((gL || sL) && (gR || sR) && (sL == kEmpty || sR == kEmpty))
        return;
    const int vL = at(1, 2), vR = at(1, -2);
    if (isStone(gL) && vR)
        return;
    if (isStone(gR) && vL)
        return;
    const int m2 = at(2, 0);
    if (m2 != kEmpty) {
        addRelation(e, g, px, py, d + 8, 3, m2);
        if (sL && sR)
            return;
        reachAt(e.reachClose, m2, 2);
        return;
    }
    if (gL || gR)
        return;
    const int fL = at(2, 1), fR = at(2, -1);
    if ((gL || sL || fL) && (fR || gR || sR))
        return;
    const int hL = at(2, 2), hR = at(2, -2);
    if (fL && ((hR && fL + hR != 3) || (vR && fL + vR != 3)))
        return;
    if (fR && ((hL && fR + hL != 3) || (vL && fR + vL != 3)))
        return;
    if (sL && (vR || at(0, -2)))
        return;
    if (sR && (vL || at(0, 2)))
        return;
    const int m3 = at(3, 0);
    if (m3 != kEmpty) {
        addRelation(e, g, px, py, d + 24, 6, m3);
        reachAt(e.reachFar, m3, 3);
        if (m3 == kEdge)
            addReach(e.reachClose, kEdge, px, py);
        return;
    }
    const int eL = at(3, 1), eR = at(3, -1);
    if (!eL && !eR) {
        const int m4 = at(4, 0);
        if (m4 != kEmpty)
            addRelation(e, g, px, py, d + 44, 10, m4);
    }
}

// Knight's move from an empty point to a stone with both points between it
// and the point empty: far reach.
void knightRule(Engine &e, Goban &g, int px, int py, int dir)
{
    const int dx = kRelDx[dir], dy = kRelDy[dir];
    const int col = g.colourAt(px + dx, py + dy);
    if (!isStone(col))
        return;
    int b1x, b1y, b2x, b2y;
    if (dx == 2 || dx == -2) {
        b1x = px + dx / 2, b1y = py;
        b2x = px + dx / 2, b2y = py + dy;
    } else {
        b1x = px, b1y = py + dy / 2;
        b2x = px + dx, b2y = py + dy / 2;
    }
    if (g.colourAt(b1x, b1y) != kEmpty || g.colourAt(b2x, b2y) != kEmpty)
        return;
    addRelation(e, g, px, py, dir, 4, col);
    addReach(e.reachFar, credit(g, col, px + dx, py + dy), px, py);
}

void diagonalRule(Engine &e, Goban &g, int px, int py, int i)
{
    const int dx = kDxDiag[i], dy = kDyDiag[i];
    const int c1 = g.colourAt(px + dx, py), c2 = g.colourAt(px, py + dy);
    if (c1 && c2)
        return;
    const int dc = g.colourAt(px + dx, py + dy);
    if (isStone(dc)) {
        const int o = opponent(dc);
        // d1 = (dx, 0), d2 = (0, dy)
        if (c1 == o) {
            const int cross = g.colourAt(px - dx, py + dy);  // p + d2 - d1
            if (cross == o || (g.colourAt(px - dx, py) == o && cross == kEmpty))
                return;
        }
        if (c2 == o) {
            const int cross = g.colourAt(px + dx, py - dy);  // p + d1 - d2
            if (cross == o || (g.colourAt(px, py - dy) == o && cross == kEmpty))
                return;
        }
    }
    if (dc != kEmpty) {
        addRelation(e, g, px, py, i + 4, 2, dc);
        addReach(e.reachClose, credit(g, dc, px + dx, py + dy), px, py);
        return;
    }
    // The diagonal point is empty: a stone two diagonal steps away reaches
    // the point from afar unless the opponent stands on the way.
    const int tx = px + 2 * dx, ty = py + 2 * dy;
    const int tc = g.colourAt(tx, ty);
    if (!isStone(tc))
        return;
    const int o = opponent(tc);
    if (c1 == o || c2 == o)
        return;
    const int k1 = g.colourAt(px + 2 * dx, py + dy), k2 = g.colourAt(px + dx, py + 2 * dy);
    if (k1 == o || k2 == o || (k1 != kEmpty && k2 != kEmpty))
        return;
    addRelation(e, g, px, py, 20 + i, 5, tc);
    addReach(e.reachFar, credit(g, tc, tx, ty), px, py);
}

void reachRules(Engine &e, Goban &g, int x, int y)
{
    for (int d = 0; d < 4; ++d)
        straightRule(e, g, x, y, d);
    for (int dir = 12; dir < 20; ++dir)
        knightRule(e, g, x, y, dir);
    for (int i = 0; i < 4; ++i)
        diagonalRule(e, g, x, y, i);
}

} // namespace

void addRelation(Engine &e, Goban &g, int x, int y, int direction, int kind, int strength)
{
    if (e.suppressRelations || !g.onBoard(x, y) || direction < 0 || direction >= kRelationDirections)
        return;
    KankeiRecord &r = g.relations[x][y];
    if (r.count >= kMaxRelations) {
        ++r.dropped;
        return;
    }
    const int tx = x + kRelDx[direction], ty = y + kRelDy[direction];
    const int i = r.count++;
    r.kinds[i] = int16_t(kind);
    r.targets[i] = Point{int16_t(tx), int16_t(ty)};
    r.strengths[i] = int16_t(strength);
    r.targetColours[i] = int16_t(g.colourAt(tx, ty));
    r.directions[i] = int16_t(direction);
}

void buildStoneRelations(Engine &e, Goban &g)
{
    const int n = g.size;
    for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) {
            const int c = g.stones[x][y];
            if (!isStone(c))
                continue;
            diagonalPass(e, g, x, y, c);
            straightPass(e, g, x, y, c);
            knightPass(e, g, x, y, c);
        }
    }
    // Enemy contacts last, so that a crowded record keeps its links first.
    for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) {
            const int c = g.stones[x][y];
            if (!isStone(c))
                continue;
            for (int d = 0; d < 4; ++d)
                if (g.colourAt(x + kDx4[d], y + kDy4[d]) == opponent(c))
                    addRelation(e, g, x, y, d, 1, kOther);
        }
    }
}

void buildReach(Engine &e, Goban &g)
{
    for (auto &plane : e.reachClose)
        for (auto &row : plane)
            for (auto &v : row)
                v = 0;
    for (auto &plane : e.reachFar)
        for (auto &row : plane)
            for (auto &v : row)
                v = 0;
    const int n = g.size;
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
            if (g.stones[x][y] == kEmpty)
                reachRules(e, g, x, y);
}

void rerunReach(Engine &e, Goban &g, int x, int y)
{
    if (!g.onBoard(x, y) || g.stones[x][y] != kEmpty)
        return;
    for (int c = 1; c <= 3; ++c) {
        e.reachClose[c][x][y] = 0;
        e.reachFar[c][x][y] = 0;
    }
    reachRules(e, g, x, y);
}

void buildChainLinks(Engine &e, Goban &g)
{
    (void)e;
    RenTable &t = g.renTable;
    for (int i = 1; i <= t.count; ++i) {
        Ren &r = *t.objects[i];
        for (int k = 0; k < r.pointCount; ++k) {
            const KankeiRecord &rec = g.relations[r.xs[k]][r.ys[k]];
            for (int j = 0; j < rec.count; ++j) {
                const int s = rec.strengths[j];
                if (s != 1 && s != 2)
                    continue;
                const Point tp = rec.targets[j];
                if (!g.onBoard(tp.x, tp.y))
                    continue;
                Ren *other = t.at(tp.x, tp.y);
                if (!other)
                    continue;
                r.addLink(other->number);
                // Chain links go both ways even when one side's record is full.
                if (isStone(r.colour) && other->colour == r.colour)
                    other->addLink(r.number);
            }
        }
    }
}

} // namespace quorban
