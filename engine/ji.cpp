// Eye spaces and territories.
//
// Rules of this file beyond the plain bookkeeping:
//  - Three-point regions: every point not yet false or doubtful is judged;
//    the region is one false eye when all three points are false, doubtful
//    when none is real.
//  - Own-chain danger (connection test): an own chain next to the eye point
//    is in danger when it has one liberty, or when another own chain touches
//    the point, a living enemy stone holds the diagonal between them, and the
//    opponent can fill the chain's other liberties (at most two, none of them
//    unplayable for him, and none self-atari for him unless he can approach
//    it first from an empty neighbour that is playable and not the owner's).
//  - An eye point with one living enemy diagonal is also in danger when the
//    opponent can take an open diagonal (leaning nowhere, playable without
//    self-atari) whose two joining points hold different own chains.
//  - Free points: a diagonal point (near test) qualifies when it is empty,
//    playable for the group without self-atari, not leaning to the opponent
//    and out of the opponent's close reach; a one-space-jump point (far test)
//    when it is empty, playable, not leaning to the opponent and out of the
//    opponent's close and far reach.
//  - When its group dies, a region counts for the other colour, except its
//    empty points next to living stones of the owner's colour from another
//    group.
//  - Corner distances fold each coordinate to its distance from the nearer
//    edge, so every board size gives the same shapes.
#include "ji.h"

#include <algorithm>
#include <cstdlib>

namespace quorban {
namespace {

int sgn(int v) { return (v > 0) - (v < 0); }
int leaningOf(int colour) { return colour == kBlack ? 1 : -1; }

bool isStone(const Goban &g, int x, int y)
{
    int c = g.colourAt(x, y);
    return c == kBlack || c == kWhite;
}

int js(const Engine &e, int x, int y)
{
    return x >= 0 && x < kDim && y >= 0 && y < kDim ? e.jiStatus[x][y] : 0;
}

bool deadAt(const Goban &g, int x, int y) { return g.onBoard(x, y) && g.dead[x][y]; }

// Index of (x, y) among the region's points, -1 when absent.
int indexIn(const Ji &ji, int x, int y)
{
    for (int i = 0; i < ji.pointCount; ++i)
        if (ji.xs[i] == x && ji.ys[i] == y)
            return i;
    return -1;
}

// Distance of a coordinate from the nearer edge (1 on the first line).
int fold(int v, int n) { return std::max(1, std::min(v, n + 1 - v)); }

struct RelationEntryCover {
    bool covered[kMaxGunRelations] = {};
};

int relationIndex(const Gun &gun, int x, int y)
{
    for (int i = 0; i < gun.relationCount; ++i)
        if (gun.relationPoints[i].x == x && gun.relationPoints[i].y == y)
            return i;
    return -1;
}

enum class GrowRule { Liberty, DeadStone };

Ji &createJi(Engine &e, Gun *owner, int colour, const std::vector<Point> &pts)
{
    Goban &g = *e.board;
    JiTable &t = g.jiTable;
    auto ji = std::make_unique<Ji>();
    ji->number = int16_t(t.count + 1);
    ji->groupNumber = owner ? owner->number : 0;
    ji->colour = int16_t(colour);
    ji->pointCount = int16_t(pts.size());
    for (const Point &p : pts) {
        ji->xs.push_back(p.x);
        ji->ys.push_back(p.y);
        ji->classes.push_back(0);
        ji->isStone.push_back(isStone(g, p.x, p.y) ? 1 : 0);
        int w = std::abs(e.jiStatus[p.x][p.y]) == 1 ? 1 : 0;
        ji->weak.push_back(int16_t(w));
        ji->weakCount = int16_t(ji->weakCount + w);
    }
    if (int(t.objects.size()) < t.count + 2)
        t.objects.resize(t.count + 2);
    t.count = ji->number;
    for (const Point &p : pts)
        t.numberMap[p.x][p.y] = ji->number;
    if (owner && owner->jiCount < kMaxGunJi)
        owner->jiNumbers[owner->jiCount++] = ji->number;
    t.objects[ji->number] = std::move(ji);
    return *t.objects[t.count];
}

// Breadth-first growth from start over 4-neighbours of the same leaning.
std::vector<Point> grow(Engine &e, Gun *owner, RelationEntryCover *cover, int sx, int sy, GrowRule rule)
{
    Goban &g = *e.board;
    std::vector<Point> pts;
    e.visited2.clear();
    e.visited2.mark(sx, sy);
    pts.push_back({int16_t(sx), int16_t(sy)});
    for (size_t k = 0; k < pts.size(); ++k) {
        Point c = pts[k];
        int jc = e.jiStatus[c.x][c.y];
        for (int d = 0; d < 4; ++d) {
            int qx = c.x + kDx4[d], qy = c.y + kDy4[d];
            if (!g.onBoard(qx, qy) || e.visited2.test(qx, qy))
                continue;
            int jq = e.jiStatus[qx][qy];
            if (jq == 0 || sgn(jq) != sgn(jc))
                continue;
            if (rule == GrowRule::Liberty) {
                if (isStone(g, qx, qy)) {
                    if (!g.dead[qx][qy])
                        continue;
                } else {
                    int ri = owner ? relationIndex(*owner, qx, qy) : -1;
                    if (ri < 0)
                        continue;
                    if (cover)
                        cover->covered[ri] = true;
                }
            }
            pts.push_back({int16_t(qx), int16_t(qy)});
        }
    }
    return pts;
}

void writeClass(Goban &g, Ji &ji, int i, int r)
{
    g.eyeMark[ji.xs[i]][ji.ys[i]] = int16_t(r);
    if (r == 1 || r == 2)
        ji.classes[i] = int16_t(r);
}

void recount(Ji &ji)
{
    ji.falseCount = ji.doubtfulCount = 0;
    for (int i = 0; i < ji.pointCount; ++i) {
        if (ji.classes[i] == 1)
            ++ji.falseCount;
        else if (ji.classes[i] == 2)
            ++ji.doubtfulCount;
    }
}

// Can the opponent o (of b) fill the liberty (lx, ly) of an own chain next to
// the eye point (ex, ey)? Not where he may not play. Where he would be in
// self-atari, only when a neighbouring empty point lets him approach first:
// one he can take without self-atari and that does not lean to b.
bool fillableLiberty(const Engine &e, int lx, int ly, int ex, int ey, int b)
{
    const Goban &g = *e.board;
    const int o = opponent(b);
    if (g.utenai[o - 1][lx][ly])
        return false;
    if (!g.utuTrr[o - 1][lx][ly])
        return true;
    const int lean = b == kBlack ? 1 : -1;
    for (int d = 0; d < 4; ++d) {
        int qx = lx + kDx4[d], qy = ly + kDy4[d];
        if ((qx == ex && qy == ey) || g.colourAt(qx, qy) != kEmpty)
            continue;
        if (!g.utenai[o - 1][qx][qy] && !g.utuTrr[o - 1][qx][qy] && e.jiStatus[qx][qy] * lean <= 0)
            return true;
    }
    return false;
}

// Can the own chain r, next to an eye point, be cut off from the other own
// chains around that point? It is when another distinct own chain touches the
// point and an enemy stone that is alive sits on the diagonal between them.
bool chainCutOff(const Engine &e, int x, int y, int b, int16_t chain, bool fillable)
{
    const Goban &g = *e.board;
    const RenTable &rt = g.renTable;
    for (int d = 0; d < 4; ++d) {
        int ax = x + kDx4[d], ay = y + kDy4[d];
        if (g.colourAt(ax, ay) != b || rt.numberAt(ax, ay) != chain)
            continue;
        for (int side = -1; side <= 1; side += 2) {
            int d2 = (d + side + 4) % 4;
            int bx = x + kDx4[d2], by = y + kDy4[d2];
            if (g.colourAt(bx, by) != b || rt.numberAt(bx, by) == chain)
                continue;
            int cx = x + kDx4[d] + kDx4[d2], cy = y + kDy4[d] + kDy4[d2];
            if (g.colourAt(cx, cy) != opponent(b) || deadAt(g, cx, cy))
                continue;
            if (!fillable)
                return true;
            // Separated from its neighbour: it is cut off when the opponent
            // can take away its other liberties, at most two and each one
            // playable without self-atari.
            const Ren *r = rt.get(chain);
            if (!r)
                return false;
            int others = 0;
            bool safe = false;
            for (int i = 0; i < r->liberties(); ++i) {
                int lx = r->libertyXs[i], ly = r->libertyYs[i];
                if (lx == x && ly == y)
                    continue;
                ++others;
                if (!fillableLiberty(e, lx, ly, x, y, b))
                    safe = true;
            }
            return others <= 2 && !safe;
        }
    }
    return false;
}

// Split score of removing p from the region (shape analysis).
int splitScore(Engine &e, const Ji &ji, int px, int py, int o)
{
    const Goban &g = *e.board;
    // membership of the remaining set
    static thread_local int16_t member[kDim][kDim];
    for (int i = 0; i < ji.pointCount; ++i)
        member[ji.xs[i]][ji.ys[i]] = int16_t(i + 1);
    member[px][py] = 0;
    static thread_local uint8_t inPart[kDim][kDim];
    for (int i = 0; i < ji.pointCount; ++i)
        inPart[ji.xs[i]][ji.ys[i]] = 0;
    int total = 0;
    for (int d = 0; d < 4; ++d) {
        int qx = px + kDx4[d], qy = py + kDy4[d];
        if (!g.onBoard(qx, qy))
            continue;
        int c = g.colourAt(qx, qy);
        if (!(c == kEmpty || c == o) || e.jiStatus[qx][qy] == 0)
            continue;
        std::vector<Point> part;
        int startIdx = indexIn(ji, qx, qy);
        if (startIdx < 0 || (qx == px && qy == py)) {
            part.push_back({int16_t(qx), int16_t(qy)});
        } else {
            if (inPart[qx][qy])
                continue;
            part.push_back({int16_t(qx), int16_t(qy)});
            inPart[qx][qy] = 1;
            for (size_t k = 0; k < part.size() && part.size() < 10; ++k) {
                for (int d2 = 0; d2 < 4 && part.size() < 10; ++d2) {
                    int rx = part[k].x + kDx4[d2], ry = part[k].y + kDy4[d2];
                    if (!g.onBoard(rx, ry) || !member[rx][ry] || inPart[rx][ry])
                        continue;
                    inPart[rx][ry] = 1;
                    part.push_back({int16_t(rx), int16_t(ry)});
                }
            }
        }
        auto classOf = [&](const Point &p) {
            int i = indexIn(ji, p.x, p.y);
            return i < 0 ? 0 : int(ji.classes[i]);
        };
        auto weakOf = [&](const Point &p) {
            int i = indexIn(ji, p.x, p.y);
            return i < 0 ? std::abs(e.jiStatus[p.x][p.y]) == 1 : ji.weak[i] != 0;
        };
        if (part.size() == 1) {
            int k = classOf(part[0]);
            total += k == 2 ? 1 : k == 1 ? 0 : (weakOf(part[0]) ? 1 : 2);
        } else if (part.size() == 2) {
            if (ji.weakCount == 2)
                total += 0;
            else if (classOf(part[0]) == 1 || classOf(part[1]) == 1)
                total += 1;
            else
                total += 2;
        } else {
            bool allFalse = true;
            for (const Point &p : part)
                if (classOf(p) != 1)
                    allFalse = false;
            total += allFalse ? 0 : 2;
        }
    }
    for (int i = 0; i < ji.pointCount; ++i)
        member[ji.xs[i]][ji.ys[i]] = 0;
    return total;
}

// Shape value: the points where a move of the owner's opponent would still
// leave two eyes are listed; their number is the value.
int shapeValue(Engine &e, Ji &ji, int b)
{
    const Goban &g = *e.board;
    int o = opponent(b);
    ji.partCount = 0;
    for (int i = 0; i < ji.pointCount && ji.partCount < kMaxJiParts; ++i) {
        int x = ji.xs[i], y = ji.ys[i];
        if (ji.isStone[i])
            continue;
        if (g.utenai[b - 1][x][y])
            continue;
        int counts[4] = {};
        for (int d = 0; d < 4; ++d)
            ++counts[g.colourAt(x + kDx4[d], y + kDy4[d])];
        if (counts[kEmpty] + counts[o] <= 1)
            continue;
        int m = counts[o];
        for (int d = 0; d < 4; ++d) {
            int qx = x + kDx4[d], qy = y + kDy4[d];
            if (g.colourAt(qx, qy) == kEmpty && e.jiStatus[qx][qy] != 0)
                ++m;
        }
        if (m <= 1)
            continue;
        if (splitScore(e, ji, x, y, o) > 3)
            ji.parts[ji.partCount++] = {int16_t(x), int16_t(y)};
    }
    return ji.partCount;
}

bool noWeakFalseDoubtful(const Ji &ji)
{
    return ji.weakCount == 0 && ji.falseCount == 0 && ji.doubtfulCount == 0;
}

int stoneCount(const Ji &ji)
{
    int s = 0;
    for (int i = 0; i < ji.pointCount; ++i)
        s += ji.isStone[i];
    return s;
}

bool twoEyeShape(const Ji &ji)
{
    if (ji.pointCount != 6 || !noWeakFalseDoubtful(ji) || stoneCount(ji) != 0)
        return false;
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int i = 0; i < 6; ++i) {
        minX = std::min<int>(minX, ji.xs[i]);
        maxX = std::max<int>(maxX, ji.xs[i]);
        minY = std::min<int>(minY, ji.ys[i]);
        maxY = std::max<int>(maxY, ji.ys[i]);
    }
    int w = maxX - minX + 1, h = maxY - minY + 1;
    return (w == 2 && h == 3) || (w == 3 && h == 2);
}

// Five points in the corner, three of them stones: one eye only.
bool singleEyeShape(const Engine &e, const Ji &ji)
{
    if (ji.pointCount != 5 || stoneCount(ji) != 3 || !noWeakFalseDoubtful(ji))
        return false;
    int n = e.board->size;
    int corner = 0, second = 0, secondStones = 0, third = 0;
    for (int i = 0; i < 5; ++i) {
        int fx = fold(ji.xs[i], n), fy = fold(ji.ys[i], n);
        int line = std::min(fx, fy), dist = std::max(fx, fy);
        if (line != 1)
            continue;
        if (dist == 1)
            ++corner;
        else if (dist == 2) {
            ++second;
            secondStones += ji.isStone[i];
        } else if (dist == 3)
            ++third;
    }
    return corner == 1 && second == 2 && secondStones == 1 && third == 1;
}

// Number of cut points of a point set.
int cutPoints(const Goban &g, const std::vector<Point> &set)
{
    int cuts = 0;
    auto inSet = [&](int x, int y, int skip) {
        for (size_t i = 0; i < set.size(); ++i)
            if (int(i) != skip && set[i].x == x && set[i].y == y)
                return int(i);
        return -1;
    };
    for (size_t v = 0; v < set.size(); ++v) {
        std::vector<int> nbrs;
        for (int d = 0; d < 4; ++d) {
            int i = inSet(set[v].x + kDx4[d], set[v].y + kDy4[d], int(v));
            if (i >= 0)
                nbrs.push_back(i);
        }
        if (nbrs.size() < 2)
            continue;
        std::vector<char> seen(set.size(), 0);
        seen[v] = 1;
        std::vector<int> queue{nbrs[0]};
        seen[nbrs[0]] = 1;
        for (size_t k = 0; k < queue.size(); ++k)
            for (int d = 0; d < 4; ++d) {
                int i = inSet(set[queue[k]].x + kDx4[d], set[queue[k]].y + kDy4[d], int(v));
                if (i >= 0 && !seen[i]) {
                    seen[i] = 1;
                    queue.push_back(i);
                }
            }
        for (int i : nbrs)
            if (!seen[i]) {
                ++cuts;
                break;
            }
    }
    (void)g;
    return cuts;
}

// Dead stones inside the region that, once taken, leave room for two eyes.
bool secondTwoEyeShape(Engine &e, Ji &ji)
{
    const Goban &g = *e.board;
    ji.bentFive = 0;
    int stones = stoneCount(ji);
    if (ji.pointCount > 9 || stones < 3 || stones > 8)
        return false;
    int16_t chainNo = 0;
    for (int i = 0; i < ji.pointCount; ++i) {
        if (!ji.isStone[i])
            continue;
        int16_t r = g.renTable.numberAt(ji.xs[i], ji.ys[i]);
        if (chainNo && r != chainNo)
            return false;
        chainNo = r;
    }
    const Ren *chain = g.renTable.get(chainNo);
    if (!chain)
        return false;
    if (chain->pointCount >= 9) {
        ji.bentFive = 1;
        return true;
    }
    int n = g.size;
    for (int skip = 0; skip < chain->liberties(); ++skip) {
        std::vector<Point> set;
        for (int i = 0; i < chain->pointCount; ++i)
            set.push_back({chain->xs[i], chain->ys[i]});
        for (int l = 0; l < chain->liberties(); ++l)
            if (l != skip)
                set.push_back({chain->libertyXs[l], chain->libertyYs[l]});
        int rating;
        if (set.size() <= 2)
            rating = 2;
        else if (set.size() == 3)
            rating = 3;
        else {
            bool bentFourInCorner = false;
            if (set.size() == 4) {
                bool firstLine = true, cornerSeen = false;
                for (int i = 0; i < 3; ++i) {
                    int fx = fold(set[i].x, n), fy = fold(set[i].y, n);
                    if (std::min(fx, fy) != 1)
                        firstLine = false;
                    if (fx == 1 && fy == 1)
                        cornerSeen = true;
                }
                if (firstLine && cornerSeen) {
                    bool alongX = false, alongY = false;
                    for (const Point &p : set) {
                        int fx = fold(p.x, n), fy = fold(p.y, n);
                        if (fx == 1 && fy > 1)
                            alongY = true;
                        if (fy == 1 && fx > 1)
                            alongX = true;
                    }
                    bentFourInCorner = alongX && alongY;
                }
            }
            if (bentFourInCorner)
                rating = 3;
            else {
                int cuts = cutPoints(g, set);
                rating = cuts == 0 ? 2 : cuts == 1 ? 3 : 4;
            }
        }
        if (rating <= 3)
            return false;
    }
    ji.bentFive = 1;
    return true;
}

} // namespace

int ownerColour(const Engine &e, const Ji &ji)
{
    if (const Gun *gun = e.board->gunTable.get(ji.groupNumber))
        return gun->colour;
    return ji.colour;
}

void resetJiTable(Goban &g)
{
    JiTable &t = g.jiTable;
    for (int n = 1; n <= t.count && n < int(t.objects.size()); ++n) {
        if (Ji *ji = t.objects[n].get())
            for (int i = 0; i < ji->pointCount; ++i)
                g.eyeMark[ji->xs[i]][ji->ys[i]] = 0;
        t.objects[n].reset();
    }
    t.count = 0;
    for (auto &row : t.numberMap)
        for (auto &v : row)
            v = 0;
}

void buildJiRegions(Engine &e)
{
    Goban &g = *e.board;
    GunTable &gt = g.gunTable;
    for (int n = 1; n <= gt.count; ++n) {
        Gun *gun = gt.get(n);
        if (!gun)
            continue;
        RelationEntryCover cover;
        int lean = leaningOf(gun->colour);
        for (int i = 0; i < gun->relationCount; ++i) {
            if (gun->relationValues[i] != 1 || cover.covered[i])
                continue;
            Point p = gun->relationPoints[i];
            if (sgn(e.jiStatus[p.x][p.y]) != lean)
                continue;
            cover.covered[i] = true;
            std::vector<Point> pts = grow(e, gun, &cover, p.x, p.y, GrowRule::Liberty);
            createJi(e, gun, gun->colour, pts);
        }
    }
    int size = g.size;
    for (int y = 1; y <= size; ++y)
        for (int x = 1; x <= size; ++x) {
            if (!g.dead[x][y] || !isStone(g, x, y) || e.jiStatus[x][y] == 0 || g.jiTable.numberMap[x][y])
                continue;
            int oc = opponent(g.stones[x][y]);
            Gun *owner = nullptr;
            for (int d = 0; d < 4 && !owner; ++d) {
                int qx = x + kDx4[d], qy = y + kDy4[d];
                if (g.colourAt(qx, qy) == oc)
                    owner = gt.get(gt.numberMap[qx][qy]);
            }
            if (!owner)
                continue;
            std::vector<Point> pts = grow(e, owner, nullptr, x, y, GrowRule::DeadStone);
            createJi(e, owner, owner->colour, pts);
        }
}

int classifyEyePoint(Engine &e, int x, int y, int b)
{
    const Goban &g = *e.board;
    const int o = opponent(b);
    int empty4 = 0;
    bool firstLine = false;
    for (int d = 0; d < 4; ++d) {
        int c = g.colourAt(x + kDx4[d], y + kDy4[d]);
        empty4 += c == kEmpty;
        firstLine = firstLine || c == kEdge;
    }
    if (empty4 >= 2)
        return 3;
    int d = 0, inAtari = 0, emptyDiag = 0, openDiag = 0;
    for (int k = 0; k < 4; ++k) {
        int qx = x + kDxDiag[k], qy = y + kDyDiag[k];
        int c = g.colourAt(qx, qy);
        if (c == o && !g.dead[qx][qy]) {
            ++d;
            const Ren *r = g.renTable.at(qx, qy);
            if (r && r->liberties() == 1)
                ++inAtari;
        } else if (c == kEmpty) {
            ++emptyDiag;
            if (e.jiStatus[qx][qy] == 0 && !g.utuTrr[o - 1][qx][qy])
                ++openDiag;
        }
    }
    // Own-chain danger. With two enemy diagonals the chains around the point
    // are separated for good; with one, only when the opponent can also
    // take the separated chain's other liberties.
    bool danger = false;
    for (int k = 0; k < 4 && !danger; ++k) {
        int qx = x + kDx4[k], qy = y + kDy4[k];
        if (g.colourAt(qx, qy) != b)
            continue;
        const Ren *r = g.renTable.at(qx, qy);
        if (!r)
            continue;
        if (r->liberties() == 1 || chainCutOff(e, x, y, b, r->number, d < 2))
            danger = true;
    }
    if (d == 1) {
        if (firstLine)
            return !danger ? 3 : (inAtari == 0 ? 1 : 2);
        if (emptyDiag == 0 || openDiag == 0)
            return 3;
        // The opponent can take an open diagonal: the own chains on both
        // sides of it are separated once he does, unless they are one chain.
        for (int k = 0; k < 4 && !danger; ++k) {
            int qx = x + kDxDiag[k], qy = y + kDyDiag[k];
            if (g.colourAt(qx, qy) != kEmpty || e.jiStatus[qx][qy] != 0 || g.utuTrr[o - 1][qx][qy] ||
                g.utenai[o - 1][qx][qy])
                continue;
            int ax = qx, ay = y, bx = x, by = qy; // the two points joining p and the diagonal
            if (g.colourAt(ax, ay) == b && g.colourAt(bx, by) == b &&
                g.renTable.numberAt(ax, ay) != g.renTable.numberAt(bx, by))
                danger = true;
        }
        return danger ? 2 : 3;
    }
    if (d >= 2)
        return danger ? 1 : 3;
    if (emptyDiag > 0) {
        if (firstLine)
            return openDiag == 0 ? 3 : openDiag == 1 ? 2 : 1;
        if (emptyDiag > 2 && openDiag > 2)
            return openDiag == 3 ? 2 : 1;
    }
    return 3;
}

bool evaluateJi(Engine &e, Ji &ji)
{
    if (ji.ownerDead)
        return false;
    Goban &g = *e.board;
    const int b = ownerColour(e, ji);
    if (b != kBlack && b != kWhite)
        return false;
    // snapshot for change detection
    const int16_t oldKakeme = ji.kakeme, oldFalse = ji.falseCount, oldDoubt = ji.doubtfulCount;
    std::vector<int16_t> oldClasses = ji.classes;
    std::vector<int16_t> oldMarks(ji.pointCount);
    for (int i = 0; i < ji.pointCount; ++i)
        oldMarks[i] = g.eyeMark[ji.xs[i]][ji.ys[i]];

    if (ji.pointCount == 1) {
        if (ji.kakeme != 1 && ji.kakeme != 2) {
            int r = classifyEyePoint(e, ji.xs[0], ji.ys[0], b);
            if (r > 0) {
                if (r == 2 && ji.weak[0])
                    r = 1;
                writeClass(g, ji, 0, r);
                ji.kakeme = int16_t(r);
                recount(ji);
            }
        }
    } else if (ji.pointCount == 2) {
        if (ji.kakeme != 1) {
            ji.kakeme = 3;
            ji.falseCount = ji.doubtfulCount = 0;
            for (int i = 0; i < 2; ++i) {
                int r = classifyEyePoint(e, ji.xs[i], ji.ys[i], b);
                if (r == 1 || r == 2)
                    writeClass(g, ji, i, r);
                if (r == 2) {
                    ++ji.doubtfulCount;
                    if (ji.isStone[i])
                        ji.kakeme = 2;
                } else if (r == 1) {
                    ++ji.falseCount;
                    ji.kakeme = ji.isStone[i] ? 1 : 2;
                }
            }
            if (ji.falseCount == 2)
                ji.kakeme = 1;
        }
    } else if (ji.pointCount == 3) {
        // Three points: every point is judged; the region is one false eye
        // when all of them are false, doubtful when none is real.
        ji.kakeme = 3;
        for (int i = 0; i < 3; ++i) {
            if (ji.classes[i] == 1 || ji.classes[i] == 2)
                continue;
            int r = classifyEyePoint(e, ji.xs[i], ji.ys[i], b);
            if (r == 1 || r == 2)
                writeClass(g, ji, i, r);
        }
        recount(ji);
        if (ji.falseCount == 3)
            ji.kakeme = 1;
        else if (ji.falseCount + ji.doubtfulCount == 3)
            ji.kakeme = 2;
    } else {
        ji.kakeme = 3;
        for (int i = 0; i < ji.pointCount; ++i) {
            if (ji.classes[i] == 1 || ji.classes[i] == 2)
                continue;
            if (std::abs(e.jiStatus[ji.xs[i]][ji.ys[i]]) <= 1)
                continue;
            int r = classifyEyePoint(e, ji.xs[i], ji.ys[i], b);
            if (r == 1 || r == 2)
                writeClass(g, ji, i, r);
        }
        recount(ji);
    }

    bool changed = ji.kakeme != oldKakeme || ji.falseCount != oldFalse || ji.doubtfulCount != oldDoubt ||
                   ji.classes != oldClasses;
    for (int i = 0; i < ji.pointCount && !changed; ++i)
        changed = g.eyeMark[ji.xs[i]][ji.ys[i]] != oldMarks[i];
    return changed;
}

void evaluateGroupJi(Engine &e, Gun &gun)
{
    for (int round = 0; round < 10; ++round) {
        bool any = false;
        for (int k = 0; k < gun.jiCount; ++k)
            if (Ji *ji = e.board->jiTable.get(gun.jiNumbers[k]))
                any = evaluateJi(e, *ji) || any;
        if (!any)
            break;
    }
}

int eyeValueOf(Engine &e, Ji &ji)
{
    Goban &g = *e.board;
    const int b = ownerColour(e, ji);
    const int o = opponent(b);
    int v = 0;
    if (ji.kakeme == 1)
        v = 0;
    else if (ji.kakeme == 2)
        v = ji.weakCount == 1 ? 0 : 1;
    else if (ji.pointCount == 1) {
        int x = ji.xs[0], y = ji.ys[0];
        if (ji.weakCount == 1) {
            int z = 0, empties = 0;
            Point only;
            for (int d = 0; d < 4; ++d) {
                int qx = x + kDx4[d], qy = y + kDy4[d];
                if (g.colourAt(qx, qy) != kEmpty)
                    continue;
                ++empties;
                only = {int16_t(qx), int16_t(qy)};
                if (e.jiStatus[qx][qy] == 0)
                    ++z;
            }
            if (z >= 2) {
                v = 0;
                g.eyeMark[x][y] = 4;
            } else if (empties == 1) {
                int byO = 0, byB = 0;
                for (int d = 0; d < 4; ++d) {
                    int c = g.colourAt(only.x + kDx4[d], only.y + kDy4[d]);
                    byO += c == o;
                    byB += c == b;
                }
                if (byO < 2 || byB >= 1)
                    v = 1;
                else {
                    v = 0;
                    g.eyeMark[x][y] = 4;
                }
            } else
                v = 1;
        } else {
            v = (o == kBlack || o == kWhite) && g.toru[o - 1][x][y] ? 1 : 2;
        }
    } else if (ji.pointCount == 2) {
        v = 2;
        if (ji.doubtfulCount == 1 && ji.weakCount == 1)
            v = 1;
        if (ji.doubtfulCount > 1)
            v = 0;
        if (ji.weakCount == 2) {
            // Two weak points: an open diagonal lets the opponent reduce it.
            bool open = false;
            for (int i = 0; i < 2 && !open; ++i)
                for (int k = 0; k < 4; ++k) {
                    int qx = ji.xs[i] + kDxDiag[k], qy = ji.ys[i] + kDyDiag[k];
                    if (g.colourAt(qx, qy) == kEmpty && e.jiStatus[qx][qy] == 0)
                        open = true;
                }
            v = open ? 0 : 1;
        }
        if (ji.falseCount == 2)
            v = 0;
    } else if (ji.pointCount > 7) {
        v = 6;
    } else if (ji.pointCount == 7 && stoneCount(ji) == 5) {
        ji.bentFive = 1;
        v = 4;
    } else {
        int s = shapeValue(e, ji, b);
        if (s == 0) {
            v = 2;
            if (twoEyeShape(ji))
                v = 4;
            else if (singleEyeShape(e, ji))
                v = 2;
            else if (secondTwoEyeShape(e, ji))
                v = 4;
        } else if (s == 1) {
            v = 3;
            if (ji.pointCount == 7 && ji.weakCount > 4)
                v = 2;
            if (ji.pointCount == 6) {
                bool weakness = false;
                for (int i = 0; i < ji.pointCount; ++i)
                    if (ji.isStone[i] && ji.classes[i] == 1)
                        weakness = true;
                if (weakness)
                    v = 2;
            }
            if (ji.pointCount == 5 && ji.weakCount > 2)
                v = 2;
            if (ji.weakCount == ji.pointCount && ji.pointCount <= 5)
                v = 2;
        } else if (s == 2) {
            v = 4;
        } else {
            v = 5;
        }
    }
    ji.eyeValue = int16_t(v);
    return v;
}

void clearTwoPointFalseEyes(Engine &e)
{
    JiTable &t = e.board->jiTable;
    for (int n = 1; n <= t.count; ++n) {
        Ji *ji = t.get(n);
        if (!ji || ji->pointCount != 2 || ji->kakeme != 1)
            continue;
        for (int i = 0; i < 2; ++i)
            e.jiStatus[ji->xs[i]][ji->ys[i]] = 0;
    }
}

void jiPostDeath(Engine &e, Ji &ji)
{
    ji.ownerDead = 1;
    // The area of a dead group belongs to the other colour.
    int b = ownerColour(e, ji);
    if (b != kBlack && b != kWhite)
        return;
    int16_t toOpponent = int16_t(-2 * leaningOf(b));
    const Goban &g = *e.board;
    for (int i = 0; i < ji.pointCount; ++i) {
        int x = ji.xs[i], y = ji.ys[i];
        int c = g.stones[x][y];
        if (c == b && !g.dead[x][y])
            continue; // a stone of the owner's colour that lives keeps 0
        // An empty point next to a living stone of the owner's colour from
        // another group is still that group's to fill or to claim.
        bool ownLivingNext = false;
        for (int d = 0; d < 4 && c == kEmpty; ++d) {
            int qx = x + kDx4[d], qy = y + kDy4[d];
            if (g.colourAt(qx, qy) == b && !g.dead[qx][qy] && g.gunTable.numberMap[qx][qy] != ji.groupNumber)
                ownLivingNext = true;
        }
        if (ownLivingNext)
            continue;
        e.jiStatus[x][y] = toOpponent;
    }
}

void jiMarkSeki(Engine &e, Ji &ji)
{
    ji.neutral = 1;
    for (int i = 0; i < ji.pointCount; ++i)
        e.jiStatus[ji.xs[i]][ji.ys[i]] = 0;
}

bool nearFreePoint(const Engine &e, int c, int x, int y)
{
    const Goban &g = *e.board;
    if (!g.onBoard(x, y) || g.stones[x][y] != kEmpty)
        return false;
    int o = opponent(c);
    if (g.utenai[c - 1][x][y] || g.utuTrr[c - 1][x][y])
        return false;
    if (sgn(js(e, x, y)) == leaningOf(o))
        return false;
    return e.reachClose[o][x][y] == 0;
}

bool farFreePoint(const Engine &e, int c, int x, int y)
{
    const Goban &g = *e.board;
    if (!g.onBoard(x, y) || g.stones[x][y] != kEmpty)
        return false;
    int o = opponent(c);
    if (g.utenai[c - 1][x][y])
        return false;
    if (sgn(js(e, x, y)) == leaningOf(o))
        return false;
    return e.reachClose[o][x][y] == 0 && e.reachFar[o][x][y] == 0;
}

} // namespace quorban
