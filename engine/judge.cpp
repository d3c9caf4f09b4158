// The judgement.
//
// Beyond the analysis order, this file settles the eye marks once every group
// verdict is known: marks in the regions of dead groups are void; a point of
// a living group keeps a "nobody's" mark only while its final surroundings
// still say so, and a false or doubtful mark only when the opponent could
// really force a fill there (he captures at once on it, or a chain next to it
// falls to a ladder) and the point has no empty neighbour.
// The false-eye test treats a dead stone of either colour next to the point
// alike, so the verdicts do not depend on which colour is which.
#include "judge.h"

#include "board.h"
#include "gun.h"
#include "ji.h"
#include "reading.h"
#include "relations.h"

#include <algorithm>
#include <cstdlib>

namespace quorban {
namespace {

bool isStoneColour(int c) { return c == kBlack || c == kWhite; }

// A point is owned when it is a counted territory point: not a false eye, not
// a point of nobody, and leaning to a colour.
bool ownedPoint(const Engine &e, int x, int y)
{
    const Goban &g = *e.board;
    // Doubtful marks (2) still count as owned here. Only false (1) and nobody's (4) marks, and
    // points with no lean (jiStatus 0), are excluded.
    return g.eyeMark[x][y] != 1 && g.eyeMark[x][y] != 4 && e.jiStatus[x][y] != 0;
}

// Chains reachable from start through same-coloured chain links, skipping the
// links listed in blocked (pairs of chain numbers, either direction).
std::vector<int16_t> linkedChains(const Goban &g, int16_t start, const std::vector<std::pair<int16_t, int16_t>> &blocked)
{
    const RenTable &rt = g.renTable;
    std::vector<int16_t> out;
    const Ren *s = rt.get(start);
    if (!s)
        return out;
    // Chain numbers start at 1, so the seen table needs count+1 slots. The vector out doubles as
    // the breadth-first queue and grows while it is walked.
    std::vector<char> seen(rt.count + 1, 0);
    out.push_back(start);
    seen[start] = 1;
    for (size_t k = 0; k < out.size(); ++k) {
        const Ren *r = rt.get(out[k]);
        if (!r)
            continue;
        for (int i = 0; i < r->linkCount; ++i) {
            int16_t m = r->links[i];
            const Ren *mr = rt.get(m);
            // Only the start chain's colour is compared, so a path never crosses a chain of the
            // other colour. The start is always the first entry of the result.
            if (!mr || seen[m] || mr->colour != s->colour)
                continue;
            bool cut = false;
            // A blocked pair cuts the direct link in both directions, but the two chains may still
            // meet through a third chain.
            for (auto &pr : blocked)
                if ((pr.first == out[k] && pr.second == m) || (pr.first == m && pr.second == out[k]))
                    cut = true;
            if (cut)
                continue;
            seen[m] = 1;
            out.push_back(m);
        }
    }
    return out;
}

// Marks needsMove on empty territory points where the owner must add a stone. A point qualifies
// when it joins two of the owner's chains, faces an opponent stone and one living opponent
// diagonal, and one side, once cut there, is short of liberties.
void cuttingPointsInTerritory(Engine &e)
{
    Goban &g = *e.board;
    const int n = g.size;
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            if (g.stones[x][y] != kEmpty || e.jiStatus[x][y] == 0)
                continue;
            // A positive lean means black owns the point and a negative lean means white, so f is
            // the owner and o the opponent. The opponent's utenai and utuTrr maps, when set here,
            // exclude the point.
            int f = e.jiStatus[x][y] > 0 ? kBlack : kWhite, o = opponent(f);
            if (g.utenai[o - 1][x][y] || g.utuTrr[o - 1][x][y])
                continue;
            int empties = 0, own = 0, oppDiag = 0, oppNext = 0;
            int16_t chainsOf[2] = {};
            for (int d = 0; d < 4; ++d) {
                int c = g.colourAt(x + kDx4[d], y + kDy4[d]);
                empties += c == kEmpty;
                oppNext += c == o;
                if (c == f) {
                    // Only the first two own-colour chains are recorded. Any other count is
                    // rejected below anyway.
                    if (own < 2)
                        chainsOf[own] = g.renTable.numberAt(x + kDx4[d], y + kDy4[d]);
                    ++own;
                }
            }
            for (int d = 0; d < 4; ++d) {
                int qx = x + kDxDiag[d], qy = y + kDyDiag[d];
                if (g.colourAt(qx, qy) == o && !g.dead[qx][qy])
                    ++oppDiag;
            }
            // Example: neighbours black chain 5, black chain 9, one white stone and one empty
            // point, plus one living white diagonal. That gives empties 1, own 2, oppDiag 1 and
            // chains 5 and 9 differ, so the point goes on.
            if (empties >= 3 || own != 2 || oppDiag != 1 || chainsOf[0] == chainsOf[1])
                continue;
            // A wedge touching no stone of its colour keeps one liberty at most
            // once the owner answers on the other point: it is simply taken,
            // so the owner need not add a stone in advance.
            if (oppNext == 0)
                continue;
            // The direct link between the two chains is blocked. Each side is then measured as if
            // the wedge had cut it.
            std::vector<std::pair<int16_t, int16_t>> blocked{{chainsOf[0], chainsOf[1]}};
            for (int k = 0; k < 2; ++k) {
                std::vector<int16_t> chains = linkedChains(g, chainsOf[k], blocked);
                int l = 0;
                Point s{};
                bool haveS = false;
                for (int16_t c : chains)
                    if (const Ren *r = g.renTable.get(c))
                        for (int i = 0; i < r->liberties(); ++i) {
                            int lx = r->libertyXs[i], ly = r->libertyYs[i];
                            if (e.jiStatus[lx][ly] == 0)
                                continue;
                            // Liberties are counted once per chain holding them, and only
                            // liberties inside decided territory count. s keeps the last such
                            // liberty that is not the wedge point itself.
                            ++l;
                            if (lx != x || ly != y) {
                                s = {int16_t(lx), int16_t(ly)};
                                haveS = true;
                            }
                        }
                // The side is safe when it keeps three or more territory liberties, or when its
                // only territory liberty is the wedge point. It is also safe when the owner's toru
                // map is set at s.
                if (l >= 3 || !haveS || g.toru[f - 1][s.x][s.y])
                    continue;
                int otherEmpty = 0;
                for (int d = 0; d < 4; ++d) {
                    int qx = s.x + kDx4[d], qy = s.y + kDy4[d];
                    if (g.colourAt(qx, qy) == kEmpty && !(qx == x && qy == y))
                        ++otherEmpty;
                }
                // One endangered side is enough, so the other side is not examined.
                if (otherEmpty == 1) {
                    g.needsMove[x][y] = 1;
                    break;
                }
            }
        }
}

// For each dead chain with exactly one owned liberty s, asks whether a touching chain can connect
// out without filling s. When none can, s is flagged as a point the owner must fill.
void deadChainsInAtari(Engine &e)
{
    Goban &g = *e.board;
    RenTable &rt = g.renTable;
    for (int rn = 1; rn <= rt.count; ++rn) {
        const Ren *r = rt.get(rn);
        if (!r || !isStoneColour(r->colour) || r->pointCount == 0 || !g.dead[r->xs[0]][r->ys[0]])
            continue;
        int owned = 0;
        Point s{};
        // The scan stops after a second owned liberty, since owned must be exactly 1.
        for (int i = 0; i < r->liberties() && owned < 2; ++i)
            if (ownedPoint(e, r->libertyXs[i], r->libertyYs[i])) {
                ++owned;
                s = {r->libertyXs[i], r->libertyYs[i]};
            }
        if (owned != 1)
            continue;
        const int a = r->colour, o = opponent(a);
        std::vector<std::pair<int16_t, int16_t>> pairs;
        // Records pairs of opponent chains that form a diagonal cut around point p. The pair is
        // the two chains on the points shared by p and a living diagonal stone of colour a.
        // Example: p=(4,4), q=(5,5) gives j1=(5,4) and j2=(4,5). At most nine pairs are kept.
        auto cutPairsAround = [&](int px, int py) {
            for (int d = 0; d < 4 && pairs.size() < 9; ++d) {
                int qx = px + kDxDiag[d], qy = py + kDyDiag[d];
                if (g.colourAt(qx, qy) != a || g.dead[qx][qy])
                    continue;
                int j1x = qx, j1y = py, j2x = px, j2y = qy;
                if (g.colourAt(j1x, j1y) == o && g.colourAt(j2x, j2y) == o)
                    pairs.push_back({rt.numberAt(j1x, j1y), rt.numberAt(j2x, j2y)});
            }
        };
        for (int i = 0; i < r->pointCount; ++i)
            cutPairsAround(r->xs[i], r->ys[i]);
        cutPairsAround(s.x, s.y);
        int16_t around[4];
        int aroundCount = 0;
        for (int d = 0; d < 4; ++d)
            if (g.colourAt(s.x + kDx4[d], s.y + kDy4[d]) == o)
                around[aroundCount++] = rt.numberAt(s.x + kDx4[d], s.y + kDy4[d]);
        // When exactly two opponent chains flank s, their link is blocked as well, because it runs
        // through s.
        if (aroundCount == 2 && pairs.size() < 9)
            pairs.push_back({around[0], around[1]});
        for (int16_t t : r->touching) {
            // Each touching chain is grown with the cut pairs blocked. Its total stones are
            // summed, and the search looks for a territory liberty other than s that is not a
            // false eye.
            std::vector<int16_t> chains = linkedChains(g, t, pairs);
            int points = 0;
            bool found = false;
            for (int16_t c : chains)
                if (const Ren *cr = rt.get(c)) {
                    points += cr->pointCount;
                    for (int i = 0; i < cr->liberties() && !found; ++i) {
                        int lx = cr->libertyXs[i], ly = cr->libertyYs[i];
                        if (e.jiStatus[lx][ly] != 0 && !(lx == s.x && ly == s.y) && g.eyeMark[lx][ly] != 1)
                            found = true;
                    }
                }
            if (found)
                continue;
            // A connected set of one or two stones only forces the fill when the utuTrr map for
            // colour a is clear at s. Any larger set always forces it.
            if ((points != 1 && points != 2) || !g.utuTrr[a - 1][s.x][s.y])
                g.needsMove[s.x][s.y] = 1;
        }
    }
}

// For each living group locked in a single capturing race, flags every liberty of the weakest
// chain on the opposing side, so those points must be played before counting.
void capturingRaces(Engine &e)
{
    Goban &g = *e.board;
    GunTable &gt = g.gunTable;
    for (int n = 1; n <= gt.count; ++n) {
        const Gun *gun = gt.get(n);
        // Groups in seki, groups without links and groups with pending links are left out.
        if (!gun || gun->dead || !gun->inRace || gun->seki || gun->linkCount < 1 || gun->linkPending > 0)
            continue;
        int deadEnemies = 0;
        for (int i = 0; i < gun->enemyCount; ++i)
            if (const Gun *en = gt.get(gun->enemies[i]); en && en->dead)
                ++deadEnemies;
        int ownedLibs = 0;
        for (int i = 0; i < gun->relationCount; ++i)
            if (gun->relationValues[i] == 1 &&
                ownedPoint(e, gun->relationPoints[i].x, gun->relationPoints[i].y))
                ++ownedLibs;
        // Two dead enemies or two owned single-value relation points settle the race, so nothing
        // needs flagging.
        if (deadEnemies >= 2 || ownedLibs >= 2)
            continue;
        bool busy = false;
        // If any opponent takes part in more than one non-seki race, the group is skipped
        // entirely.
        for (int k = 0; k < gun->raceCount; ++k)
            if (const Gun *p = gt.get(gun->raceOpponents[k]); p && !p->seki && p->raceCount > 1)
                busy = true;
        if (busy)
            continue;
        const Ren *weakest = nullptr;
        int fewest = 999;
        for (int k = 0; k < gun->raceCount; ++k)
            if (const Gun *p = gt.get(gun->raceOpponents[k]))
                for (int16_t c : p->chains)
                    if (const Ren *r = g.renTable.get(c); r && r->liberties() < fewest) {
                        fewest = r->liberties();
                        weakest = r;
                    }
        if (weakest)
            for (int i = 0; i < weakest->liberties(); ++i)
                g.needsMove[weakest->libertyXs[i]][weakest->libertyYs[i]] = 1;
    }
}

bool nextToDeadGroup(const Engine &e, int x, int y)
{
    const Goban &g = *e.board;
    // The first four offsets are the orthogonal neighbours and the last four are the diagonals.
    static constexpr int dx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
    static constexpr int dy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
    for (int k = 0; k < 8; ++k) {
        int qx = x + dx[k], qy = y + dy[k];
        if (!isStoneColour(g.colourAt(qx, qy)))
            continue;
        const Ren *r = g.renTable.at(qx, qy);
        if (!r)
            continue;
        // This reads the dead flag of the whole group, not the per-point dead map.
        if (const Gun *gun = g.gunTable.get(r->groupNumber); gun && gun->dead)
            return true;
    }
    return false;
}

// Eye marks were written while group verdicts were still open; once they are
// settled, each mark is read again against the final ji-status: marks in the
// regions of dead groups are void, and a point of a living group keeps a
// false, doubtful or nobody's mark only while the final position still says so.
void settleEyeMarks(Engine &e)
{
    Goban &g = *e.board;
    const JiTable &t = g.jiTable;
    for (int n = 1; n <= t.count; ++n) {
        const Ji *ji = t.get(n);
        if (!ji || ji->neutral)
            continue;
        const Gun *owner = g.gunTable.get(ji->groupNumber);
        // A region counts as dead when it is marked ownerDead, has no owner group, or its owner
        // group is dead. Every mark 1, 2 or 4 in it is then cleared.
        const bool dead = ji->ownerDead || !owner || owner->dead;
        const int b = owner ? owner->colour : ji->colour;
        const int o = opponent(b);
        for (int i = 0; i < ji->pointCount; ++i) {
            int x = ji->xs[i], y = ji->ys[i];
            int16_t &mark = g.eyeMark[x][y];
            // Real-eye (3) and empty (0) marks are never revised here, and marks on stone points
            // are left as they are.
            if (mark != 1 && mark != 2 && mark != 4)
                continue;
            if (dead) {
                mark = 0;
                continue;
            }
            if (g.stones[x][y] != kEmpty)
                continue;
            if (mark == 4) {
                int z = 0, empties = 0;
                Point only{};
                for (int d = 0; d < 4; ++d) {
                    int qx = x + kDx4[d], qy = y + kDy4[d];
                    if (g.colourAt(qx, qy) != kEmpty)
                        continue;
                    ++empties;
                    only = {int16_t(qx), int16_t(qy)};
                    z += e.jiStatus[qx][qy] == 0;
                }
                // A nobody's mark survives when two or more empty neighbours are still undecided.
                // Otherwise, when the point has a single empty neighbour, that neighbour must
                // touch at least two opponent stones and none of the owner's. Example: an only
                // neighbour bordered by two o stones and no b stone keeps mark 4.
                bool nobody = z >= 2;
                if (!nobody && empties == 1) {
                    int byO = 0, byB = 0;
                    for (int d = 0; d < 4; ++d) {
                        int c = g.colourAt(only.x + kDx4[d], only.y + kDy4[d]);
                        byO += c == o;
                        byB += c == b;
                    }
                    nobody = byO >= 2 && byB == 0;
                }
                if (!nobody)
                    mark = 0;
                continue;
            }
            // In the final position an eye point still has to be filled only
            // when the opponent could take a chain next to it: it captures
            // there at once, or a chain next to it falls to a ladder.
            bool mustFill = g.toru[o - 1][x][y] != 0;
            bool openNext = false;
            for (int d = 0; d < 4; ++d) {
                int qx = x + kDx4[d], qy = y + kDy4[d];
                int c = g.colourAt(qx, qy);
                openNext = openNext || c == kEmpty;
                // A neighbouring owner chain with two liberties and ladder verdict 1 counts as a
                // chain the opponent can take.
                if (c == b)
                    if (const Ren *r = g.renTable.at(qx, qy); r && r->liberties() == 2 && r->ladderVerdict == 1)
                        mustFill = true;
            }
            if (openNext || !mustFill) {
                mark = 0;
                continue;
            }
            // The mark is reclassified against the final position. A doubtful result on a point
            // whose lean was not doubled (|jiStatus| 1) is demoted to false. A real or no-eye
            // result clears the mark.
            int r = classifyEyePoint(e, x, y, b);
            if (r == 2 && std::abs(e.jiStatus[x][y]) == 1)
                r = 1;
            mark = int16_t(r == 1 || r == 2 ? r : 0);
        }
    }
}

} // namespace

// Returns the first-pass lean of a point: positive for black, negative for white, and 2 is never
// returned here. Living stones and non-stone, non-empty points give 0. A dead stone leans to the
// opponent of its colour.
int16_t jiStatusFirstPass(const Engine &e, int x, int y)
{
    const Goban &g = *e.board;
    int c = g.colourAt(x, y);
    if (isStoneColour(c)) {
        if (!g.dead[x][y])
            return 0;
        return c == kBlack ? -1 : 1;
    }
    if (c != kEmpty)
        return 0;
    // Index 1 of each reach map pairs with the positive (black) result and index 2 with the
    // negative (white) one.
    const int y1 = e.reachClose[1][x][y], y2 = e.reachClose[2][x][y];
    const int x1 = e.reachFar[1][x][y], x2 = e.reachFar[2][x][y];
    // Example: reachClose[1]=2, reachClose[2]=0 and reachFar[2]=0 give 1. Black reaches closely
    // and white reaches neither way.
    if (y1 > 0 && y2 + x2 == 0)
        return 1;
    if (y2 > 0 && y1 + x1 == 0)
        return -1;
    auto byShape = [&](int f) -> int16_t {
        int o = opponent(f), nf = 0, no = 0, diagO = 0;
        for (int d = 0; d < 4; ++d) {
            int cc = g.colourAt(x + kDx4[d], y + kDy4[d]);
            nf += cc == f;
            no += cc == o;
            diagO += g.colourAt(x + kDxDiag[d], y + kDyDiag[d]) == o;
        }
        // The point is owned when no opponent touches it and either three own stones do, or two do
        // with no opponent diagonal.
        bool own = no == 0 && (nf == 3 || (nf == 2 && diagO == 0));
        return own ? int16_t(f == kBlack ? 1 : -1) : int16_t(0);
    };
    // The shape rule is tried for black, then for white: a point that three
    // white stones surround leans white even when black reaches it from two
    // diagonals (the two cases cannot both hold).
    if (y1 >= 2)
        if (int16_t v = byShape(kBlack))
            return v;
    if (y2 >= 2)
        return byShape(kWhite);
    return 0;
}

// Builds jiStatus in three steps: the first-pass lean, then filling of edge and corner points,
// then doubling to a firm value. Border cells stay 0.
void buildJiStatus(Engine &e)
{
    const Goban &g = *e.board;
    const int n = g.size;
    for (auto &row : e.jiStatus)
        for (auto &v : row)
            v = 0;
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
            e.jiStatus[x][y] = jiStatusFirstPass(e, x, y);
    // J is a working copy. Edge and corner fills and the doubling test all read it, and only the
    // final loop writes jiStatus.
    auto J = e.jiStatus;
    // An empty edge point that neither colour reaches closely takes the nonzero lean of its inward
    // neighbour. For i in 2..n-1 that neighbour is never itself an edge point being filled.
    auto fillFrom = [&](int ex, int ey, int ix, int iy) {
        if (g.stones[ex][ey] == kEmpty && e.reachClose[1][ex][ey] == 0 && e.reachClose[2][ex][ey] == 0 &&
            J[ix][iy] != 0)
            J[ex][ey] = J[ix][iy];
    };
    if (n >= 3) {
        for (int i = 2; i <= n - 1; ++i) {
            fillFrom(i, 1, i, 2);
            fillFrom(i, n, i, n - 1);
        }
        for (int i = 2; i <= n - 1; ++i) {
            fillFrom(1, i, 2, i);
            fillFrom(n, i, n - 1, i);
        }
        // A corner point is filled only when both of its edge neighbours agree on a nonzero lean.
        // This step runs after the edge fill so it can use filled edge values.
        auto corner = [&](int cx, int cy, int ax, int ay, int bx, int by) {
            if (g.stones[cx][cy] == kEmpty && J[ax][ay] != 0 && J[ax][ay] == J[bx][by])
                J[cx][cy] = J[ax][ay];
        };
        corner(1, 1, 1, 2, 2, 1);
        corner(1, n, 1, n - 1, 2, n);
        corner(n, 1, n - 1, 1, n, 2);
        corner(n, n, n - 1, n, n, n - 1);
    }
    // Doubling: points that no undecided empty point touches hold firmly.
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            if (J[x][y] == 0)
                continue;
            bool open = false;
            for (int d = 0; d < 4; ++d) {
                int qx = x + kDx4[d], qy = y + kDy4[d];
                if (g.colourAt(qx, qy) == kEmpty && J[qx][qy] == 0)
                    open = true;
            }
            // Example: J=1 with every empty neighbour also leaning gives 2. One undecided empty
            // neighbour leaves it at 1. Dead stones are doubled in the same way.
            e.jiStatus[x][y] = open ? J[x][y] : int16_t(2 * J[x][y]);
        }
}

// Adjusts jiStatus after the life-and-death verdicts. Points around dead, non-seki groups become
// firm territory of the other colour, and empty points with no empty neighbour on boardCopy get
// doubled.
void finishJiStatus(Engine &e)
{
    const Goban &g = *e.board;
    const int n = g.size;
    auto copy = [&] {
        // The copy is indexed x*kDim+y and covers the whole array, border included.
        std::vector<int16_t> c(kDim * kDim);
        for (int x = 0; x < kDim; ++x)
            for (int y = 0; y < kDim; ++y)
                c[x * kDim + y] = e.jiStatus[x][y];
        return c;
    }();
    auto at = [&](int x, int y) -> int16_t & { return copy[x * kDim + y]; };
    const GunTable &gt = g.gunTable;
    for (int gn = 1; gn <= gt.count; ++gn) {
        const Gun *gun = gt.get(gn);
        if (!gun || gun->seki || !gun->dead)
            continue;
        // A dead black group yields firm white (-2), and a dead white group yields firm black (2).
        int16_t v = gun->colour == kBlack ? -2 : 2;
        for (int i = 0; i < gun->relationCount; ++i) {
            if (gun->relationValues[i] >= 5)
                continue;
            Point q = gun->relationPoints[i];
            // The test reads the original jiStatus, not the copy. Relation values of 5 or more and
            // points that already lean weakly (±1) keep their value.
            int j = e.jiStatus[q.x][q.y];
            if (j == 1 || j == -1)
                continue;
            const KankeiRecord &rec = g.relations[q.x][q.y];
            bool nearLiving = false;
            for (int k = 0; k < rec.count && !nearLiving; ++k) {
                Point t = rec.targets[k];
                if (rec.targetColours[k] != gun->colour || rec.kinds[k] >= 3 || !g.onBoard(t.x, t.y))
                    continue;
                // A point also related to a same-coloured group with more than three eyes keeps
                // its value.
                if (const Gun *tg = gt.get(gt.numberMap[t.x][t.y]); tg && tg->eyeCount > 3)
                    nearLiving = true;
            }
            if (!nearLiving)
                at(q.x, q.y) = v;
        }
    }
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            if (e.boardCopy[x][y] != kEmpty)
                continue;
            int16_t v = at(x, y);
            // Only weak leans are doubled. Points just set to ±2 above are not changed again.
            if (v != 1 && v != -1)
                continue;
            bool emptyNext = false;
            for (int d = 0; d < 4; ++d)
                if (e.boardCopy[x + kDx4[d]][y + kDy4[d]] == kEmpty)
                    emptyNext = true;
            if (!emptyNext)
                at(x, y) = int16_t(2 * v);
        }
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
            e.jiStatus[x][y] = at(x, y);
}

// Each pass only ever sets needsMove to 1 and none of them reads it, so the resulting flags are
// the union of all three whatever the order.
void buildNeedsMove(Engine &e)
{
    cuttingPointsInTerritory(e);
    deadChainsInAtari(e);
    capturingRaces(e);
}

bool falseEyeTest(const Engine &e, int x, int y)
{
    const Goban &g = *e.board;
    if (!g.onBoard(x, y))
        return false;
    const Ren *r = g.renTable.at(x, y);
    if (!r)
        return false;
    // With no touching chains at all, allDead stays true and the point is not a false eye.
    bool allDead = true;
    for (int16_t t : r->touching)
        if (const Ren *tr = g.renTable.get(t); tr && !tr->groupDead)
            allDead = false;
    if (allDead)
        return false;
    auto anyDead4 = [&] {
        for (int d = 0; d < 4; ++d) {
            int qx = x + kDx4[d], qy = y + kDy4[d];
            if (isStoneColour(g.colourAt(qx, qy)) && g.dead[qx][qy])
                return true;
        }
        return false;
    };
    int jn = g.jiTable.numberMap[x][y];
    if (const Ji *ji = g.jiTable.get(jn)) {
        // A neutral region reads colour 0: its "owner" stones are none and
        // the diagonal test then looks at the edge only.
        const int c = ji->neutral ? 0 : ji->colour;
        int deadOwn = 0;
        for (int d = 0; d < 4; ++d) {
            int qx = x + kDx4[d], qy = y + kDy4[d];
            if (c != 0 && g.colourAt(qx, qy) == c && g.dead[qx][qy])
                ++deadOwn;
        }
        // Three or more dead owner stones next to the point release it.
        if (deadOwn >= 3)
            return false;
        int j = 0, k = 0;
        for (int d = 0; d < 4; ++d) {
            int qx = x + kDxDiag[d], qy = y + kDyDiag[d];
            if (g.colourAt(qx, qy) != (c ^ 3))
                continue;
            // j counts dead opponent diagonals on the board. k counts living ones and any
            // off-board match.
            if (g.onBoard(qx, qy) && g.dead[qx][qy])
                ++j;
            else
                ++k;
        }
        // Example: two dead opponent diagonals and one living one give j=2 and k=1, so the point
        // is not a false eye.
        if (j > 0 && k < 2)
            return false;
        if (k < 2 && anyDead4())
            return false;
    } else if (anyDead4()) {
        return false;
    }
    int mark = g.eyeMark[x][y];
    // Once past these exclusions, the stored eye mark alone decides the result: false (1) or
    // doubtful (2).
    return mark == 1 || mark == 2;
}

// Reads the owner of an empty region: 1 black, 2 white, -1 undecided or mixed, 0 when no counted
// point leans.
int regionOwner(const Engine &e, const Ren &region)
{
    const Goban &g = *e.board;
    bool pos = false, neg = false;
    for (int i = 0; i < region.pointCount; ++i) {
        int x = region.xs[i], y = region.ys[i];
        if (g.eyeMark[x][y] == 4)
            continue;
        // False-eye points are ignored for the lean unless a dead group lies next to them.
        if (falseEyeTest(e, x, y) && !nextToDeadGroup(e, x, y))
            continue;
        if (e.jiStatus[x][y] > 0)
            pos = true;
        else if (e.jiStatus[x][y] < 0)
            neg = true;
    }
    int a = 0;
    bool undecided = false;
    if (pos || neg) {
        // An undecided point touching any stone makes the whole region undecided. This second scan
        // includes nobody's points.
        for (int i = 0; i < region.pointCount && !undecided; ++i) {
            int x = region.xs[i], y = region.ys[i];
            if (e.jiStatus[x][y] != 0)
                continue;
            for (int d = 0; d < 4; ++d)
                if (isStoneColour(g.colourAt(x + kDx4[d], y + kDy4[d])))
                    undecided = true;
        }
    }
    // An undecided region stays undecided whatever the leaning says.
    if (undecided || (pos && neg))
        a = -1;
    else if (pos)
        a = 1;
    else if (neg)
        a = 2;
    return a;
}

// Votes a region's owner from its bordering chains. A living chain votes for its own colour and a
// dead chain votes for the other colour. Example: one living black and one dead white chain give
// 1.
int borderVote(const Engine &e, const Ren &region)
{
    const Goban &g = *e.board;
    int b = 0, w = 0;
    for (int16_t t : region.touching) {
        const Ren *r = g.renTable.get(t);
        if (!r)
            continue;
        if (const Gun *gun = g.gunTable.get(r->groupNumber); gun && gun->seki)
            return 0;
        if (r->colour == kBlack)
            (r->groupDead ? w : b) += 1;
        else if (r->colour == kWhite)
            (r->groupDead ? b : w) += 1;
    }
    if (b > 0 && w == 0)
        return 1;
    if (w > 0 && b == 0)
        return 2;
    return 0;
}

int writeStatusMap(Engine &e)
{
    const Goban &g = *e.board;
    bool undecided = false;
    // The scan ends at the first missing chain entry. Only empty-coloured chains, the regions, are
    // written.
    for (int k = 1; k <= g.renTable.count; ++k) {
        const Ren *r = g.renTable.get(k);
        if (!r)
            break;
        if (r->colour != kEmpty)
            continue;
        int a = regionOwner(e, *r);
        int b = borderVote(e, *r);
        if (a == -1 && b == 0)
            undecided = true;
        for (int i = 0; i < r->pointCount; ++i) {
            int x = r->xs[i], y = r->ys[i];
            int16_t &s = e.status[x][y];
            // In a region undecided both ways, leaning points get 7 (black) or 8 (white) and
            // points with no lean keep their status.
            if (a == -1 && b == 0) {
                if (e.jiStatus[x][y] > 0)
                    s = 7;
                else if (e.jiStatus[x][y] < 0)
                    s = 8;
            } else if (a == -1) {
                s = int16_t(b);
            } else {
                // Outside any Ji the region owner is used. A coloured, non-neutral Ji uses the
                // owner, falling back to the border vote when the owner is 0. A neutral or
                // colourless Ji uses the border vote.
                const Ji *ji = g.jiTable.get(g.jiTable.numberMap[x][y]);
                if (!ji)
                    s = int16_t(a);
                else if (!ji->neutral && ji->colour != 0)
                    s = int16_t(a != 0 ? a : b);
                else
                    s = int16_t(b);
            }
        }
    }
    return undecided ? 1 : 0;
}

int16_t pointVerdict(const Engine &e, int x, int y)
{
    const Goban &g = *e.board;
    if (!g.onBoard(x, y))
        return 0;
    // Once settledValid is set, the stored verdict replaces every test below.
    if (e.settledValid)
        return e.settled[x][y];
    // The checks run in precedence order. A living stone gives 9, a dead stone 6 or 3, and on an
    // empty point a nobody's mark gives 0 before false eye 4, needed move 5 and finally the status
    // map.
    int c = g.stones[x][y];
    if (isStoneColour(c)) {
        if (!g.dead[x][y])
            return 9;
        return falseEyeTest(e, x, y) ? 6 : 3;
    }
    if (g.eyeMark[x][y] == 4)
        return 0;
    if (falseEyeTest(e, x, y))
        return 4;
    if (g.needsMove[x][y])
        return 5;
    return e.status[x][y];
}

// After a failed analysis the scratch board, the selector and the move
// sequence start clean again for the next call.
void resetAfterFailure(Engine &e)
{
    e.settledValid = false;
    e.selector = 1;
    e.suppressRelations = false;
    // The flags are reset first, so they are clean even when the boards are missing and the method
    // returns early.
    e.ladder = LadderRecord{};
    if (!e.board || !e.scratch)
        return;
    e.scratch->tejun.current = 0;
    e.scratch->tejun.length = 0;
    for (auto &c : e.scratch->tejun.captured)
        c.clear();
    for (auto &c : e.scratch->tejun.captureCount)
        c = 0;
    e.scratch->tejun.prisoners[0] = e.scratch->tejun.prisoners[1] = 0;
    // The cleared move sequence is copied onto the board, so the board and the scratch board start
    // from the same empty sequence.
    e.board->tejun = e.scratch->tejun;
    for (int x = 0; x < kDim; ++x)
        for (int y = 0; y < kDim; ++y)
            e.scratch->stones[x][y] = e.board->stones[x][y];
    e.scratch->size = e.board->size;
    // The scratch stones were replaced, so its chain table is marked invalid.
    e.scratch->renTable.valid = false;
}

void runAnalysis(Engine &e)
{
    Goban &g = *e.board;
    e.selector = 1;
    copyStones(e, g);                       // 1
    buildRenTable(e, g);                    // 2
    buildToruMap(g);                        // 3
    buildUtenaiMap(e, g);                   // 4
    buildUtuTrrMap(g);                      // 5
    resetPointMaps(g);                      // 6
    readAllChains(e);                       // 7
    // selector is set to 1 again here, before captured chains are marked, and once more at the
    // end.
    e.selector = 1;
    markCapturedChains(e);                  // 8
    buildStoneRelations(e, g);              // 9
    buildReach(e, g);                       // 10
    // The ji-status map must exist before regions are built in step 18 and evaluated.
    buildJiStatus(e);                       // 11
    buildChainLinks(e, g);                  // 12
    resetGunTable(g);                       // 13
    buildGroups(e);                         // 14
    buildRelationLists(e);                  // 15
    buildEnemyLists(e);                     // 16
    resetJiTable(g);                        // 17
    buildJiRegions(e);                      // 18
    // Regions are evaluated again after two-point false eyes are cleared, so eye values reflect
    // the cleared marks.
    evaluateAllJi(e);                       // 19
    clearTwoPointFalseEyes(e);              // 20
    evaluateAllJi(e);                       // 21
    countEyes(e);                           // 22
    collectFreePoints(e);                   // 23
    weakGroupStep(e);                       // 24
    lifeAndDeath(e);                        // 25
    // Needed moves, the final ji-status and the settled eye marks all read group verdicts, so they
    // come after life and death. settleEyeMarks also reads the ji-status that finishJiStatus
    // leaves.
    buildNeedsMove(e);                      // 26
    finishJiStatus(e);                      // 27
    settleEyeMarks(e);
    e.selector = 1;
}

} // namespace quorban
