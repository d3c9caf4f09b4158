// Groups and their verdicts.
//
// Rules of this file beyond the plain bookkeeping:
//  - Enemies: opponent groups related to the group's stones, opponent stones
//    next to them, and opponent groups reaching the empty points within a
//    one-space jump of the group.
//  - Weak-group check: every group is judged on the same position; two weak
//    groups that are each other's enemies are not killed but left to the
//    capturing race. A group nobody living surrounds, or whose liberties the
//    opponent cannot fill without self-atari, is not killed, unless its
//    liberties touch dead stones of its own colour (those are taken first).
//    A liberty where the opponent takes dead stones of the group's colour is
//    approachable even when the capturing stone could be taken back. A ladder only
//    takes a chain the opponent can approach. After a first pass that killed
//    a group the regions are built again and the check runs once more (and
//    only once).
//  - A dying group (weak, lost race, no eyes) revives the enemy stones in its
//    regions; its stones, regions and liberties lean to the killer, except
//    liberties next to a living group of its own colour. When a killer with
//    an eye of its own stands next to it, the empty points within a jump of
//    it that leaned nowhere are read again with its stones counted for the
//    killer.
//  - A race winner without an eye kills its other weak neighbours with the
//    loser only when they have no more liberties than it has.
//  - First race pass: every race is judged on the same position, then the
//    losers are taken off, so board order does not decide a race.
//  - Second race pass: two race partners that both stand and can no longer
//    approach each other live in seki. In a race still open, a group without
//    an eye that can be approached loses to an enemy in a race that has one
//    eye (2 or 3 units) and at least as many race liberties, unless it stands
//    a diagonal or a jump from a living group of its colour. Enemies are read
//    from the enemy list, not the three-place race list, so the board order
//    does not decide.
//  - A double loss does not revive a group that another race partner with
//    an eye still beats.
//  - Regions are built anew before the final eye count, so the groups around
//    the dead ones count the space they gained. A group that had an eye at
//    the life-and-death step and has none then, with no weak enemy to race,
//    dies. A dead group that lives again has the empty points close to it
//    that leaned to its killer read again.
//  - Groups with 4 eye units whose regions hold enemy stones, and groups with
//    6 units in one region: enemy stones inside with fewer than 4 units die,
//    unless they have an eye of their own while the outer group has only that
//    one region (then both live in seki).
#include "gun.h"

#include "ji.h"
#include "judge.h"
#include "relations.h"

#include <algorithm>

namespace quorban {
namespace {

int leaningOf(int colour) { return colour == kBlack ? 1 : -1; }

bool addIfAbsent(int16_t *list, int16_t &count, int capacity, int16_t value)
{
    for (int i = 0; i < count; ++i)
        if (list[i] == value)
            return false;
    if (count >= capacity)
        return false;
    list[count++] = value;
    return true;
}

void addEnemy(Gun &g, int16_t n) { addIfAbsent(g.enemies, g.enemyCount, kMaxEnemies, n); }
void addRaceOpponent(Gun &g, int16_t n) { addIfAbsent(g.raceOpponents, g.raceCount, kMaxRaceOpponents, n); }
void addLink(Gun &g, int16_t n)
{
    if (n == g.number)
        return;
    int before = g.linkCount;
    if (addIfAbsent(g.links, g.linkCount, kMaxGunLinks, n)) {
        if (before == 0)
            g.linkPending = g.eyeCount;
        g.countLinked = 1;
    }
}

Gun *group(const Engine &e, int n) { return e.board->gunTable.get(n); }

// Enemy groups that still stand: a group that nobody living surrounds cannot
// be killed.
int livingEnemies(const Engine &e, const Gun &gun)
{
    int n = 0;
    for (int i = 0; i < gun.enemyCount; ++i)
        if (const Gun *en = group(e, gun.enemies[i]); en && !en->dead)
            ++n;
    return n;
}

int fewestChainLiberties(const Engine &e, const Gun &gun)
{
    int fewest = 999;
    for (int16_t c : gun.chains)
        if (const Ren *r = e.board->renTable.get(c))
            fewest = std::min(fewest, r->liberties());
    return fewest;
}

// Rewrites the ji-status of a group's stones for their colour (alive) or for
// the opponent (dead).
void writeStoneStatus(Engine &e, const Gun &gun)
{
    int16_t v = gun.dead ? int16_t(-leaningOf(gun.colour)) : int16_t(0);
    for (int i = 0; i < gun.stoneCount; ++i)
        e.jiStatus[gun.xs[i]][gun.ys[i]] = v;
}

void postDeath(Engine &e, Gun &gun)
{
    Goban &g = *e.board;
    for (int k = 0; k < gun.jiCount; ++k)
        if (Ji *ji = g.jiTable.get(gun.jiNumbers[k]))
            jiPostDeath(e, *ji);
    writeStoneStatus(e, gun);
    // Its liberties lean to the colour that killed it, unless a living group
    // of its own colour stands right next to them.
    const int16_t toOpponent = int16_t(-2 * leaningOf(gun.colour));
    for (int i = 0; i < gun.relationCount; ++i) {
        if (gun.relationValues[i] != 1)
            continue;
        Point p = gun.relationPoints[i];
        if (g.stones[p.x][p.y] != kEmpty)
            continue;
        bool ownLiving = false;
        for (int d = 0; d < 4 && !ownLiving; ++d) {
            int qx = p.x + kDx4[d], qy = p.y + kDy4[d];
            if (g.colourAt(qx, qy) != gun.colour)
                continue;
            const Gun *other = group(e, g.gunTable.numberMap[qx][qy]);
            ownLiving = other && other != &gun && !other->dead;
        }
        if (!ownLiving)
            e.jiStatus[p.x][p.y] = toOpponent;
    }
}

void setAlive(Engine &e, Gun &gun)
{
    const bool wasDead = gun.dead;
    setGroupDead(e, gun, 0);
    for (int16_t c : gun.chains)
        if (Ren *r = e.board->renTable.get(c))
            r->dead = 0;
    writeStoneStatus(e, gun);
    if (!wasDead)
        return;
    // Its regions are its own again.
    const int16_t own = int16_t(2 * leaningOf(gun.colour));
    for (int k = 0; k < gun.jiCount; ++k) {
        Ji *ji = e.board->jiTable.get(gun.jiNumbers[k]);
        if (!ji || !ji->ownerDead)
            continue;
        ji->ownerDead = 0;
        for (int i = 0; i < ji->pointCount; ++i)
            if (!ji->isStone[i])
                e.jiStatus[ji->xs[i]][ji->ys[i]] = own;
    }
    // The empty points close to it that leaned to the killer are read again
    // with its stones alive.
    Goban &g = *e.board;
    e.suppressRelations = true;
    for (int i = 0; i < gun.relationCount; ++i) {
        Point p = gun.relationPoints[i];
        if (gun.relationValues[i] > 3 || g.stones[p.x][p.y] != kEmpty ||
            e.jiStatus[p.x][p.y] * own >= 0)
            continue;
        rerunReach(e, g, p.x, p.y);
        e.jiStatus[p.x][p.y] = jiStatusFirstPass(e, p.x, p.y);
    }
    e.suppressRelations = false;
}

// Stones standing inside the group's regions live again.
void reviveInside(Engine &e, Gun &gun)
{
    Goban &g = *e.board;
    for (int k = 0; k < gun.jiCount; ++k) {
        Ji *ji = g.jiTable.get(gun.jiNumbers[k]);
        if (!ji)
            continue;
        for (int i = 0; i < ji->pointCount; ++i) {
            if (!ji->isStone[i])
                continue;
            Gun *inner = group(e, g.gunTable.numberMap[ji->xs[i]][ji->ys[i]]);
            if (inner && inner != &gun && inner->colour != gun.colour)
                setAlive(e, *inner);
        }
    }
}

// A group dies: its stones and regions count for the other colour, and
// enemy stones standing in its regions live again.
// After a death, the empty points close to the group that no colour
// claimed are read again with its stones counting for the killer; only when
// a killer stands that has an eye of its own: a group taken by stones that
// are weak themselves may still come back.
void reclaimAround(Engine &e, const Gun &gun)
{
    Goban &g = *e.board;
    bool strongKiller = false;
    for (int i = 0; i < gun.enemyCount; ++i)
        if (const Gun *en = group(e, gun.enemies[i]); en && !en->dead && en->eyeCount >= 2)
            strongKiller = true;
    if (!strongKiller)
        return;
    e.suppressRelations = true;
    for (int i = 0; i < gun.relationCount; ++i) {
        Point p = gun.relationPoints[i];
        if (gun.relationValues[i] > 3 || g.stones[p.x][p.y] != kEmpty || e.jiStatus[p.x][p.y] != 0)
            continue;
        rerunReach(e, g, p.x, p.y);
        e.jiStatus[p.x][p.y] = jiStatusFirstPass(e, p.x, p.y);
    }
    e.suppressRelations = false;
}

void groupDies(Engine &e, Gun &gun)
{
    setGroupDead(e, gun, 1);
    reviveInside(e, gun);
    postDeath(e, gun);
    reclaimAround(e, gun);
}

void kill(Engine &e, Gun &gun)
{
    gun.weakKilled = 1;
    groupDies(e, gun);
}

// Both groups live in seki.
void makeSeki(Engine &e, Gun &gun)
{
    Goban &g = *e.board;
    gun.seki = 1;
    gun.dead = 0;
    setGroupDead(e, gun, 0);
    for (int i = 0; i < gun.enemyCount; ++i)
        if (Gun *en = group(e, gun.enemies[i]); en && en->weakKilled) {
            en->weakKilled = 0;
            setAlive(e, *en);
        }
    for (int k = 0; k < gun.jiCount; ++k) {
        Ji *ji = g.jiTable.get(gun.jiNumbers[k]);
        if (!ji)
            continue;
        jiMarkSeki(e, *ji);
        for (int i = 0; i < ji->pointCount; ++i)
            if (ji->isStone[i])
                if (Gun *inner = group(e, g.gunTable.numberMap[ji->xs[i]][ji->ys[i]]); inner && inner != &gun)
                    setAlive(e, *inner);
    }
    // Liberties shared by a seki stay neutral.
    for (int i = 0; i < gun.relationCount; ++i)
        if (gun.relationValues[i] == 1) {
            Point p = gun.relationPoints[i];
            e.jiStatus[p.x][p.y] = 0;
        }
}

// Does a relation stored at p reach a stone of one of the group's race opponents?
bool reachesRaceOpponent(const Engine &e, const Gun &gun, Point p)
{
    const Goban &g = *e.board;
    const KankeiRecord &rec = g.relations[p.x][p.y];
    for (int i = 0; i < rec.count; ++i) {
        Point t = rec.targets[i];
        if (!g.onBoard(t.x, t.y))
            continue;
        int gn = g.gunTable.numberMap[t.x][t.y];
        for (int k = 0; k < gun.raceCount; ++k)
            if (gun.raceOpponents[k] == gn && rec.kinds[i] == 1)
                return true;
    }
    return false;
}

void classifyRaceLiberties(Engine &e, Gun &gun)
{
    gun.insideXs.clear();
    gun.insideYs.clear();
    gun.outsideXs.clear();
    gun.outsideYs.clear();
    for (int i = 0; i < gun.relationCount; ++i) {
        if (gun.relationValues[i] != 1)
            continue;
        Point p = gun.relationPoints[i];
        if (reachesRaceOpponent(e, gun, p)) {
            gun.insideXs.push_back(p.x);
            gun.insideYs.push_back(p.y);
        } else {
            gun.outsideXs.push_back(p.x);
            gun.outsideYs.push_back(p.y);
        }
    }
    gun.insideLibertyCount = int16_t(gun.insideXs.size());
    gun.outsideLibertyCount = int16_t(gun.outsideXs.size());
}

// Chain rule of a many-chain group: its chains touching the opponent decide.
int chainRaceLiberties(const Engine &e, const Gun &gun, const Gun &opp, int fallback)
{
    if (gun.chainCount <= 1)
        return fallback;
    const RenTable &rt = e.board->renTable;
    int result = fallback;
    for (int16_t c : gun.chains) {
        const Ren *r = rt.get(c);
        if (!r)
            continue;
        bool touches = false;
        for (int16_t t : r->touching)
            if (const Ren *tr = rt.get(t); tr && tr->groupNumber == opp.number)
                touches = true;
        if (!touches)
            continue;
        if (r->liberties() == 1)
            return 1;
        if (r->liberties() == 2 && r->ladderVerdict == 1)
            result = 2;
    }
    return result;
}

void loseRace(Engine &e, Gun &gun)
{
    gun.raceLost = 1;
    groupDies(e, gun);
    for (int i = 0; i < gun.enemyCount; ++i)
        if (Gun *a = group(e, gun.enemies[i]))
            for (int j = 0; j < gun.enemyCount; ++j)
                if (j != i)
                    addLink(*a, gun.enemies[j]);
    if (gun.raceCount == 1)
        if (Gun *o = group(e, gun.raceOpponents[0]))
            o->raceWon = 1;
    for (int k = 0; k < gun.raceCount; ++k) {
        Gun *o = group(e, gun.raceOpponents[k]);
        if (!o)
            continue;
        // The winner's other weak neighbours fall with the loser, unless
        // the winner itself has no eye and fewer liberties than such a
        // neighbour: a stone that merely outlasted one group does not kill
        // a group that would outlast it in turn.
        const int oLibs = raceLiberties(e, *o);
        for (int i = 0; i < o->enemyCount; ++i) {
            Gun *w = group(e, o->enemies[i]);
            if (!w || w == &gun || w->dead || w->seki || w->eyeCount >= 3 || w->freeCount > 0)
                continue;
            if (o->eyeCount < 2 && raceLiberties(e, *w) > oLibs)
                continue;
            groupDies(e, *w);
        }
    }
}

// True when the race of gun goes against it; seki found on the way is
// recorded at once (it binds both sides alike).
bool losesRace(Engine &e, Gun &gun)
{
    if (gun.dead || gun.seki)
        return false;
    for (int k = 0; k < gun.raceCount; ++k) {
        Gun *o = group(e, gun.raceOpponents[k]);
        if (!o)
            continue;
        bool gApp = hasApproachableChain(e, gun), oApp = hasApproachableChain(e, *o);
        if (!gApp && !oApp) {
            makeSeki(e, gun);
            makeSeki(e, *o);
            return false;
        }
        int g = chainRaceLiberties(e, gun, *o, raceLiberties(e, gun));
        int gi = gun.insideLibertyCount, ge = gun.eyeCount;
        int ol = raceLiberties(e, *o), oi = o->insideLibertyCount, oe = o->eyeCount;
        if (gun.raceCount == 1 && oi > 2 && 2 * oi >= ol && gi > 2 && 2 * gi >= g && ge == 0 && oe == 0) {
            makeSeki(e, gun);
            makeSeki(e, *o);
            return false;
        }
        if (g == 1) {
            if (ol == 1) {
                for (int i = 0; i < o->enemyCount; ++i)
                    if (Gun *x = group(e, o->enemies[i]); x && x->eyeCount > 3)
                        return false;
            }
        } else if (oApp) {
            if (ol + 1 == g) {
                if (ge != 0 || oe != 2)
                    return false;
            } else {
                if (g >= ol)
                    return false;
                if (ol == g + 1 && ge == 2 && oe == 0)
                    return false;
            }
        }
    }
    return true;
}

// Groups with 4 eye units whose regions hold enemy stones, and groups with 6
// units in one region: stones inside that cannot make two eyes of their own
// die; stones inside that have an eye of their own while the outside group
// has no other eye form a seki.
void insideStonesPass(Engine &e)
{
    Goban &g = *e.board;
    for (int n = 1; n <= g.gunTable.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun || gun->dead || gun->seki)
            continue;
        bool four = gun->eyeCount == 4;
        bool sixInOne = gun->eyeCount == 6 && gun->jiCount == 1;
        if (!four && !sixInOne)
            continue;
        for (int k = 0; k < gun->jiCount; ++k) {
            Ji *ji = g.jiTable.get(gun->jiNumbers[k]);
            if (!ji || ji->ownerDead)
                continue;
            for (int i = 0; i < ji->pointCount; ++i) {
                if (!ji->isStone[i])
                    continue;
                Gun *inner = group(e, g.gunTable.numberMap[ji->xs[i]][ji->ys[i]]);
                if (!inner || inner == gun || inner->colour == gun->colour || inner->dead)
                    continue;
                if (inner->eyeCount >= 2 && gun->jiCount == 1 && gun->eyeCount <= 4) {
                    makeSeki(e, *gun);
                    makeSeki(e, *inner);
                } else if (inner->eyeCount < 4) {
                    groupDies(e, *inner);
                }
            }
        }
    }
}

// Reach and ji-status of the empty points around a group, after its verdict
// changed; no relations are recorded meanwhile.
void recomputeSurroundings(Engine &e, const Gun &gun)
{
    Goban &g = *e.board;
    e.suppressRelations = true;
    for (int i = 0; i < gun.relationCount; ++i) {
        Point p = gun.relationPoints[i];
        if (g.stones[p.x][p.y] == kEmpty)
            rerunReach(e, g, p.x, p.y);
        e.jiStatus[p.x][p.y] = jiStatusFirstPass(e, p.x, p.y);
    }
    e.suppressRelations = false;
}

void settleDoubleLosses(Engine &e)
{
    Goban &g = *e.board;
    for (int n = 1; n <= g.gunTable.count; ++n) {
        Gun *b = group(e, n);
        if (!b || b->colour != kBlack || !b->inRace || !b->raceLost)
            continue;
        for (int k = 0; k < b->raceCount; ++k) {
            Gun *w = group(e, b->raceOpponents[k]);
            if (!w || !w->inRace || !w->raceLost || !w->dead)
                continue;
            int bv = std::min(raceLiberties(e, *b), fewestChainLiberties(e, *b));
            int wv = std::min(raceLiberties(e, *w), fewestChainLiberties(e, *w));
            if (bv == wv)
                continue;
            Gun *winner = bv > wv ? b : w;
            const Gun *loser = winner == b ? w : b;
            // Not when it also lost to another race partner that lives with
            // an eye: beating this one does not save it from that one.
            bool beatenElsewhere = false;
            for (int j = 0; j < winner->raceCount; ++j)
                if (const Gun *x = group(e, winner->raceOpponents[j]);
                    x && x != loser && !x->dead && x->eyeCount >= 2)
                    beatenElsewhere = true;
            if (beatenElsewhere)
                continue;
            winner->raceLost = 0;
            winner->raceWon = 1;
            setAlive(e, *winner);
            for (int j = 0; j < winner->jiCount; ++j)
                if (Ji *ji = g.jiTable.get(winner->jiNumbers[j]))
                    ji->ownerDead = 0;
            recomputeSurroundings(e, *b);
            recomputeSurroundings(e, *w);
        }
    }
}

} // namespace

void resetGunTable(Goban &g)
{
    GunTable &t = g.gunTable;
    for (auto &o : t.objects)
        o.reset();
    t.count = 0;
    for (auto &row : t.numberMap)
        for (auto &v : row)
            v = 0;
}

void buildGroups(Engine &e)
{
    Goban &g = *e.board;
    GunTable &t = g.gunTable;
    RenTable &rt = g.renTable;
    const int n = g.size;
    std::vector<char> gathered(rt.count + 1, 0);
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            int c = g.stones[x][y];
            if ((c != kBlack && c != kWhite) || t.numberMap[x][y])
                continue;
            auto gun = std::make_unique<Gun>();
            gun->number = int16_t(t.count + 1);
            gun->colour = int16_t(c);
            int16_t first = rt.numberAt(x, y);
            gun->chains.push_back(first);
            gathered[first] = 1;
            for (size_t k = 0; k < gun->chains.size(); ++k) {
                Ren *r = rt.get(gun->chains[k]);
                if (!r)
                    continue;
                r->groupNumber = gun->number;
                for (int l = 0; l < r->linkCount; ++l) {
                    int16_t m = r->links[l];
                    const Ren *mr = rt.get(m);
                    if (!mr || gathered[m] || mr->colour != c)
                        continue;
                    gathered[m] = 1;
                    gun->chains.push_back(m);
                }
            }
            gun->chainCount = int16_t(gun->chains.size());
            for (int16_t cn : gun->chains)
                if (const Ren *r = rt.get(cn))
                    for (int i = 0; i < r->pointCount; ++i) {
                        gun->xs.push_back(r->xs[i]);
                        gun->ys.push_back(r->ys[i]);
                        t.numberMap[r->xs[i]][r->ys[i]] = gun->number;
                    }
            gun->stoneCount = int16_t(gun->xs.size());
            if (int(t.objects.size()) < gun->number + 1)
                t.objects.resize(gun->number + 1);
            t.count = gun->number;
            t.objects[gun->number] = std::move(gun);
        }
}

void buildRelationLists(Engine &e)
{
    Goban &g = *e.board;
    const int n = g.size;
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            if (g.stones[x][y] != kEmpty)
                continue;
            const KankeiRecord &rec = g.relations[x][y];
            for (int i = 0; i < rec.count; ++i) {
                Point t = rec.targets[i];
                if (!g.onBoard(t.x, t.y))
                    continue;
                int tc = g.stones[t.x][t.y];
                if (tc != kBlack && tc != kWhite)
                    continue;
                Gun *gun = group(e, g.gunTable.numberMap[t.x][t.y]);
                if (!gun)
                    continue;
                int16_t value = rec.kinds[i];
                int found = -1;
                for (int k = 0; k < gun->relationCount; ++k)
                    if (gun->relationPoints[k].x == x && gun->relationPoints[k].y == y) {
                        found = k;
                        break;
                    }
                if (found >= 0) {
                    if (value < gun->relationValues[found]) {
                        gun->relationValues[found] = value;
                        gun->relationTargets[found] = t;
                        if (value == 1)
                            ++gun->libertyCount;
                    }
                } else if (gun->relationCount < kMaxGunRelations) {
                    int k = gun->relationCount++;
                    gun->relationPoints[k] = {int16_t(x), int16_t(y)};
                    gun->relationTargets[k] = t;
                    gun->relationValues[k] = value;
                    if (value == 1)
                        ++gun->libertyCount;
                }
            }
        }
}

void buildEnemyLists(Engine &e)
{
    Goban &g = *e.board;
    for (int n = 1; n <= g.gunTable.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun)
            continue;
        int oc = opponent(gun->colour);
        for (int i = 0; i < gun->stoneCount; ++i) {
            const KankeiRecord &rec = g.relations[gun->xs[i]][gun->ys[i]];
            for (int k = 0; k < rec.count; ++k) {
                Point t = rec.targets[k];
                if (g.colourAt(t.x, t.y) == oc)
                    addEnemy(*gun, g.gunTable.numberMap[t.x][t.y]);
            }
            // Opponent stones next to the stone are enemies as well, whatever
            // relations were recorded for it.
            for (int d = 0; d < 4; ++d) {
                int qx = gun->xs[i] + kDx4[d], qy = gun->ys[i] + kDy4[d];
                if (g.colourAt(qx, qy) == oc)
                    addEnemy(*gun, g.gunTable.numberMap[qx][qy]);
            }
        }
        // Opponent groups that reach the empty points close to it.
        for (int i = 0; i < gun->relationCount; ++i) {
            if (gun->relationValues[i] > 3)
                continue;
            Point p = gun->relationPoints[i];
            const KankeiRecord &rec = g.relations[p.x][p.y];
            for (int k = 0; k < rec.count; ++k) {
                Point t = rec.targets[k];
                if (rec.kinds[k] <= 3 && g.colourAt(t.x, t.y) == oc)
                    addEnemy(*gun, g.gunTable.numberMap[t.x][t.y]);
            }
        }
    }
}

void setGroupDead(Engine &e, Gun &gun, int value)
{
    Goban &g = *e.board;
    gun.dead = uint8_t(value);
    if (value) {
        if (gun.eyeCount >= 4)
            gun.eyeCount = 0;
        for (int k = 0; k < gun.jiCount; ++k)
            if (Ji *ji = g.jiTable.get(gun.jiNumbers[k]))
                ji->ownerDead = 1;
    }
    for (int16_t c : gun.chains)
        if (Ren *r = g.renTable.get(c))
            r->groupDead = uint8_t(value);
    for (int i = 0; i < gun.stoneCount; ++i)
        g.dead[gun.xs[i]][gun.ys[i]] = uint8_t(value);
}

bool allChainsDead(Engine &e, Gun &gun)
{
    for (int16_t c : gun.chains) {
        const Ren *r = e.board->renTable.get(c);
        if (!r || !r->dead)
            return false;
    }
    gun.dead = 1;
    return true;
}

void evaluateAllJi(Engine &e)
{
    for (int n = 1; n <= e.board->gunTable.count; ++n)
        if (Gun *gun = group(e, n))
            evaluateGroupJi(e, *gun);
}

void countEyes(Engine &e)
{
    Goban &g = *e.board;
    for (int n = 1; n <= g.gunTable.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun)
            continue;
        int sum = 0;
        for (int k = 0; k < gun->jiCount; ++k)
            if (Ji *ji = g.jiTable.get(gun->jiNumbers[k]))
                sum += ji->ownerDead ? ji->eyeValue : eyeValueOf(e, *ji);
        if (gun->dead && sum >= 4)
            sum = 0;
        gun->eyeCount = int16_t(sum);
    }
}

void collectFreePoints(Engine &e)
{
    Goban &g = *e.board;
    for (int n = 1; n <= g.gunTable.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun)
            continue;
        gun->freeCount = 0;
        if (gun->eyeCount >= 4)
            continue;
        for (int i = 0; i < gun->relationCount && gun->freeCount < kMaxFreePoints; ++i) {
            Point p = gun->relationPoints[i];
            bool ok = (gun->relationValues[i] == 3 && farFreePoint(e, gun->colour, p.x, p.y)) ||
                      (gun->relationValues[i] == 2 && nearFreePoint(e, gun->colour, p.x, p.y));
            if (!ok)
                continue;
            bool dup = false;
            for (int k = 0; k < gun->freeCount; ++k)
                dup = dup || gun->freePoints[k] == p;
            if (!dup)
                gun->freePoints[gun->freeCount++] = p;
        }
    }
}

namespace {

// A ladder only takes a chain that the opponent can approach: a chain whose
// liberties are all unplayable or self-atari for the opponent is not taken.
bool ladderTakes(const Engine &e, const Ren &r)
{
    if (r.liberties() != 2 || r.ladderVerdict != 1)
        return false;
    const Goban &g = *e.board;
    const int o = opponent(r.colour);
    for (int i = 0; i < r.liberties(); ++i) {
        int x = r.libertyXs[i], y = r.libertyYs[i];
        if (!g.utenai[o - 1][x][y] && !g.utuTrr[o - 1][x][y])
            return true;
    }
    return false;
}

// Does a liberty of the group touch a dead stone of its own colour that
// belongs to another group?
bool besideDeadOwnStones(const Engine &e, const Gun &gun)
{
    const Goban &g = *e.board;
    for (int16_t c : gun.chains) {
        const Ren *r = g.renTable.get(c);
        if (!r)
            continue;
        for (int i = 0; i < r->liberties(); ++i)
            for (int d = 0; d < 4; ++d) {
                int qx = r->libertyXs[i] + kDx4[d], qy = r->libertyYs[i] + kDy4[d];
                if (g.colourAt(qx, qy) == gun.colour && g.dead[qx][qy] &&
                    g.gunTable.numberMap[qx][qy] != gun.number)
                    return true;
            }
    }
    return false;
}

// Returns 0 (no), 1 (kill in general), 2 (kill by the chain-liberty steps)
// or 3 (every chain of it is dead already).
int weakCheck(Engine &e, Gun &gun)
{
    const RenTable &rt = e.board->renTable;
    if (gun.killProtected || gun.dead || gun.seki)
        return 0;
    if (gun.stoneCount > 2 && gun.eyeCount >= 1)
        return 0;
    if (gun.eyeCount >= 2)
        return 0;
    if (allChainsDead(e, gun)) {
        gun.dead = 0; // the kill below sets it together with the chains
        return 3;
    }
    // Stones of its own colour next to its liberties that are dead already
    // leave it alone among the opponent's stones: nobody shields it, and the
    // opponent plays on those liberties once the dead stones are taken.
    const bool amongDead = besideDeadOwnStones(e, gun);
    if (livingEnemies(e, gun) == 0 && !amongDead)
        return 0;
    // The opponent cannot fill any of its liberties without self-atari: it
    // is not taken off the board directly (a seki is decided in the race).
    if (!hasApproachableChain(e, gun) && !amongDead)
        return 0;
    if (gun.chainCount == 1) {
        const Ren *r = rt.get(gun.chains[0]);
        if (r && ladderTakes(e, *r))
            return 2;
        if (gun.stoneCount == 1 && gun.eyeCount == 0)
            return 2;
    }
    int weak = 0;
    for (int16_t c : gun.chains)
        if (const Ren *r = rt.get(c))
            if (r->liberties() == 1 || ladderTakes(e, *r))
                ++weak;
    if (weak == gun.chainCount)
        return 2;
    if (gun.freeCount > 0)
        return 0;
    if (gun.enemyCount > 1)
        return 0;
    if (gun.chainCount == 1) {
        const Ren *r = rt.get(gun.chains[0]);
        if (r && r->liberties() == 1)
            for (int16_t t : r->touching)
                if (const Ren *tr = rt.get(t); tr && tr->colour != 0 && tr->liberties() == 1)
                    return 0;
    }
    return 1;
}

bool weakGroupPass(Engine &e)
{
    Goban &g = *e.board;
    // Linked groups count their eyes together.
    for (int n = 1; n <= g.gunTable.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun || !gun->countLinked)
            continue;
        evaluateGroupJi(e, *gun);
        for (int i = 0; i < gun->linkCount; ++i)
            if (Gun *l = group(e, gun->links[i]))
                evaluateGroupJi(e, *l);
        int sum = 0;
        for (int k = 0; k < gun->jiCount; ++k)
            if (Ji *ji = g.jiTable.get(gun->jiNumbers[k]))
                sum += eyeValueOf(e, *ji);
        for (int i = 0; i < gun->linkCount; ++i)
            if (Gun *l = group(e, gun->links[i]))
                for (int k = 0; k < l->jiCount; ++k)
                    if (Ji *ji = g.jiTable.get(l->jiNumbers[k]))
                        sum += eyeValueOf(e, *ji);
        gun->eyeCount = int16_t(sum);
    }
    // Every group is checked against the same position first; two weak
    // groups that are each other's enemies are left to the capturing race
    // instead of the first one in board order being killed.
    std::vector<int> verdict(g.gunTable.count + 1, 0);
    for (int n = 1; n <= g.gunTable.count; ++n)
        if (Gun *gun = group(e, n))
            verdict[n] = weakCheck(e, *gun);
    bool killed = false;
    for (int n = 1; n <= g.gunTable.count; ++n) {
        Gun *gun = group(e, n);
        int how = verdict[n];
        if (!gun || !how || gun->killProtected)
            continue;
        bool mutual = false;
        for (int i = 0; i < gun->enemyCount; ++i) {
            int en = gun->enemies[i];
            if (en >= 1 && en <= g.gunTable.count && verdict[en] && verdict[en] != 3 && how != 3)
                mutual = true;
        }
        if (mutual)
            continue;
        kill(e, *gun);
        killed = true;
        if (how == 2)
            for (int i = 0; i < gun->enemyCount; ++i)
                if (Gun *en = group(e, gun->enemies[i]); en && en->eyeCount < 3)
                    en->killProtected = 1;
    }
    return killed;
}

} // namespace

void rebuildRegions(Engine &e)
{
    Goban &g = *e.board;
    resetJiTable(g);
    for (int n = 1; n <= g.gunTable.count; ++n)
        if (Gun *gun = group(e, n))
            gun->jiCount = 0;
    buildJiRegions(e);
    evaluateAllJi(e);
    clearTwoPointFalseEyes(e);
    evaluateAllJi(e);
    countEyes(e);
    collectFreePoints(e);
}

void weakGroupStep(Engine &e)
{
    if (weakGroupPass(e)) {
        // Once more, and only once: a group whose chains are all dead would
        // otherwise be killed on every pass. The regions are built again
        // first, so that the groups around the dead ones count the space
        // they gained.
        rebuildRegions(e);
        weakGroupPass(e);
    }
}

int raceLiberties(Engine &e, const Gun &gun)
{
    int libs = gun.libertyCount;
    if (gun.outsideLibertyCount > 0) {
        int16_t jn = e.board->jiTable.numberMap[gun.outsideXs[0]][gun.outsideYs[0]];
        if (const Ji *ji = e.board->jiTable.get(jn); ji && ji->pointCount == 5)
            ++libs;
    }
    for (int i = 0; i < gun.linkCount; ++i)
        if (const Gun *l = group(e, gun.links[i]))
            libs += l->libertyCount;
    return libs;
}

// Does a stone played at (x, y) by the opponent of colour c take a chain of
// colour c that is judged dead (a chain in atari next to the point)?
bool capturesDeadOwn(const Goban &g, int x, int y, int c)
{
    for (int d = 0; d < 4; ++d) {
        int qx = x + kDx4[d], qy = y + kDy4[d];
        if (g.colourAt(qx, qy) != c || !g.dead[qx][qy])
            continue;
        if (const Ren *r = g.renTable.at(qx, qy); r && r->liberties() == 1)
            return true;
    }
    return false;
}

bool hasApproachableChain(const Engine &e, const Gun &gun)
{
    const Goban &g = *e.board;
    int o = opponent(gun.colour);
    for (int16_t c : gun.chains) {
        const Ren *r = g.renTable.get(c);
        if (!r)
            continue;
        for (int i = 0; i < r->liberties(); ++i) {
            int x = r->libertyXs[i], y = r->libertyYs[i];
            if (!g.utenai[o - 1][x][y] && !g.utuTrr[o - 1][x][y])
                return true;
            // A move there that takes dead stones of the group's colour is an
            // approach too, even when the capturing stone can be taken back.
            if (g.toru[o - 1][x][y] && capturesDeadOwn(g, x, y, gun.colour))
                return true;
        }
    }
    return false;
}

// Does a stone of the group stand a diagonal or a jump from a stone of a
// living group of its colour (one it may still connect to)?
bool nextToLivingOwn(const Engine &e, const Gun &gun)
{
    const Goban &g = *e.board;
    for (int i = 0; i < gun.stoneCount; ++i) {
        const KankeiRecord &rec = g.relations[gun.xs[i]][gun.ys[i]];
        for (int k = 0; k < rec.count; ++k) {
            Point t = rec.targets[k];
            if ((rec.kinds[k] != 2 && rec.kinds[k] != 3) || g.colourAt(t.x, t.y) != gun.colour)
                continue;
            const Gun *other = group(e, g.gunTable.numberMap[t.x][t.y]);
            if (other && other != &gun && !other->dead && other->eyeCount >= 4)
                return true;
        }
    }
    return false;
}

// Do all the group's liberties (two at least) lie in areas of empty points
// and dead opponent stones that only stones of its colour border, and does
// such an area also touch a living group of its colour with two eyes? Then
// the opponent can only attack it from inside that group's territory, where
// the invaders die first, so it does not die for want of eyes of its own.
bool enclosedByOwnTerritory(const Engine &e, const Gun &gun)
{
    const Goban &g = *e.board;
    const int gn = g.gunTable.numberMap[gun.xs[0]][gun.ys[0]];
    std::vector<char> seen((g.size + 2) * (g.size + 2), 0);
    auto at = [&](int x, int y) -> char & { return seen[x * (g.size + 2) + y]; };
    int liberties = 0;
    bool touchesLiving = false;
    std::vector<Point> stack;
    for (int i = 0; i < gun.stoneCount; ++i)
        for (int d = 0; d < 4; ++d) {
            const int lx = gun.xs[i] + kDx4[d], ly = gun.ys[i] + kDy4[d];
            if (g.colourAt(lx, ly) != kEmpty || at(lx, ly))
                continue;
            ++liberties;
            at(lx, ly) = 1;
            stack.push_back(Point{int16_t(lx), int16_t(ly)});
        }
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        for (int d = 0; d < 4; ++d) {
            const int qx = p.x + kDx4[d], qy = p.y + kDy4[d];
            const int c = g.colourAt(qx, qy);
            if (c == kEmpty || (c != kEdge && c != gun.colour && g.dead[qx][qy])) {
                if (!at(qx, qy)) {
                    at(qx, qy) = 1;
                    stack.push_back(Point{int16_t(qx), int16_t(qy)});
                }
            } else if (c == kEdge) {
                continue;
            } else if (c != gun.colour) {
                return false;
            } else if (g.gunTable.numberMap[qx][qy] != gn && !g.dead[qx][qy]) {
                const Gun *other = group(e, g.gunTable.numberMap[qx][qy]);
                if (other && !other->dead && other->eyeCount >= 4)
                    touchesLiving = true;
            }
        }
    }
    return liberties >= 2 && touchesLiving;
}

// Is a living opponent group with fewer than three eyes near the group? Every
// opponent stone its relations or its neighbours reach is looked at, not only
// the five the enemy list keeps, so the board order does not decide.
bool hasWeakEnemy(const Engine &e, const Gun &gun)
{
    const Goban &g = *e.board;
    const int oc = opponent(gun.colour);
    auto weak = [&](int x, int y) {
        if (g.colourAt(x, y) != oc)
            return false;
        const Gun *en = group(e, g.gunTable.numberMap[x][y]);
        return en && !en->dead && en->eyeCount < 3;
    };
    for (int i = 0; i < gun.stoneCount; ++i) {
        const KankeiRecord &rec = g.relations[gun.xs[i]][gun.ys[i]];
        for (int k = 0; k < rec.count; ++k)
            if (weak(rec.targets[k].x, rec.targets[k].y))
                return true;
        for (int d = 0; d < 4; ++d)
            if (weak(gun.xs[i] + kDx4[d], gun.ys[i] + kDy4[d]))
                return true;
    }
    return false;
}

// A dead group whose every adjacent enemy stone is dead as well, and which
// stands next to no other stone of its own colour that is dead, is taken by
// nobody: the enemy stones around it are taken first. It lives.
void reviveAmongDeadEnemies(Engine &e)
{
    Goban &g = *e.board;
    for (int n = 1; n <= g.gunTable.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun || !gun->dead || gun->seki)
            continue;
        const int oc = opponent(gun->colour);
        int enemies = 0;
        bool livingEnemy = false;
        for (int i = 0; i < gun->stoneCount && !livingEnemy; ++i)
            for (int d = 0; d < 4; ++d) {
                const int qx = gun->xs[i] + kDx4[d], qy = gun->ys[i] + kDy4[d];
                if (g.colourAt(qx, qy) != oc)
                    continue;
                ++enemies;
                if (!g.dead[qx][qy])
                    livingEnemy = true;
            }
        // Every liberty of it touches a living stone of its colour: it is
        // joined to its friends whatever the dead enemies do.
        bool joined = true;
        const int gn = g.gunTable.numberMap[gun->xs[0]][gun->ys[0]];
        for (int i = 0; i < gun->stoneCount && joined; ++i)
            for (int d = 0; d < 4 && joined; ++d) {
                const int lx = gun->xs[i] + kDx4[d], ly = gun->ys[i] + kDy4[d];
                if (g.colourAt(lx, ly) != kEmpty)
                    continue;
                bool friend_ = false;
                for (int k = 0; k < 4; ++k) {
                    const int fx = lx + kDx4[k], fy = ly + kDy4[k];
                    if (g.colourAt(fx, fy) == gun->colour && !g.dead[fx][fy] && g.gunTable.numberMap[fx][fy] != gn)
                        friend_ = true;
                }
                joined = friend_;
            }
        if (enemies > 0 && !livingEnemy && joined)
            setAlive(e, *gun);
    }
}

void lifeAndDeath(Engine &e)
{
    Goban &g = *e.board;
    GunTable &t = g.gunTable;
    std::vector<int16_t> eyesBefore(t.count + 1, 0);
    for (int n = 1; n <= t.count; ++n)
        if (const Gun *gun = group(e, n))
            eyesBefore[n] = gun->eyeCount;
    for (int n = 1; n <= t.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun)
            continue;
        if (gun->eyeCount >= 3 || gun->weakKilled || gun->seki || livingEnemies(e, *gun) == 0)
            continue;
        bool chainsDead = true;
        for (int16_t c : gun->chains)
            if (const Ren *r = g.renTable.get(c); !r || !r->dead)
                chainsDead = false;
        if (chainsDead)
            continue;
        int before = gun->raceCount;
        for (int i = 0; i < gun->enemyCount; ++i)
            if (Gun *en = group(e, gun->enemies[i]); en && en->eyeCount < 3 && !en->weakKilled)
                addRaceOpponent(*gun, en->number);
        if (gun->raceCount > before) {
            gun->inRace = 1;
            continue;
        }
        if (gun->raceCount > 0)
            continue; // still in the races recorded earlier
        gun->inRace = 0;
        if (enclosedByOwnTerritory(e, *gun))
            continue;
        groupDies(e, *gun);
        for (int i = 0; i < gun->enemyCount; ++i)
            if (Gun *en = group(e, gun->enemies[i]); en && en->dead)
                setAlive(e, *en);
    }
    for (int n = 1; n <= t.count; ++n)
        if (Gun *gun = group(e, n); gun && gun->inRace)
            classifyRaceLiberties(e, *gun);
    // First race pass: every race is judged on the same position before
    // any loser is taken off, so the outcome does not depend on which group
    // comes first on the board.
    std::vector<char> loses(t.count + 1, 0);
    for (int n = 1; n <= t.count; ++n)
        if (Gun *gun = group(e, n); gun && gun->inRace)
            loses[n] = losesRace(e, *gun) ? 1 : 0;
    for (int n = 1; n <= t.count; ++n)
        if (Gun *gun = group(e, n); gun && loses[n] && !gun->dead && !gun->seki)
            loseRace(e, *gun);
    // Second race pass: a race that neither side lost stays open only when
    // both can still approach each other; two groups that cannot approach
    // each other any more share their liberties in seki.
    for (int n = 1; n <= t.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun || !gun->inRace || gun->dead || gun->seki)
            continue;
        for (int k = 0; k < gun->raceCount; ++k) {
            Gun *o = group(e, gun->raceOpponents[k]);
            if (!o || o->dead || o->seki)
                continue;
            if (!hasApproachableChain(e, *gun) && !hasApproachableChain(e, *o)) {
                makeSeki(e, *gun);
                makeSeki(e, *o);
            }
        }
    }
    // Still open: an eye wins a race against no eye when the side without
    // one has no more liberties (the shared ones count for the eye).
    std::vector<char> eyeless(t.count + 1, 0);
    for (int n = 1; n <= t.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun || !gun->inRace || gun->dead || gun->seki || gun->eyeCount >= 2 || !hasApproachableChain(e, *gun))
            continue;
        // Every enemy in a race is looked at, not only the partners the
        // three-place race list kept, so the board order does not decide.
        for (int k = 0; k < gun->enemyCount; ++k) {
            Gun *o = group(e, gun->enemies[k]);
            if (o && o->inRace && !o->dead && !o->seki && o->eyeCount >= 2 && o->eyeCount < 4 &&
                raceLiberties(e, *gun) <= raceLiberties(e, *o) && !nextToLivingOwn(e, *gun))
                eyeless[n] = 1;
        }
    }
    for (int n = 1; n <= t.count; ++n)
        if (Gun *gun = group(e, n); gun && eyeless[n] && !gun->dead && !gun->seki)
            loseRace(e, *gun);
    // Eye spaces again (steps 22 to 24 as one round), on regions built anew
    // from the verdicts so far.
    rebuildRegions(e);
    weakGroupPass(e);
    // A group that had an eye at the life-and-death step and has none now
    // (enemy stones in its space lived again) dies like any group without
    // eyes, when no weak enemy is left to race.
    for (int n = 1; n <= t.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun || gun->dead || gun->seki || gun->inRace || gun->weakKilled)
            continue;
        if (eyesBefore[n] < 2 || gun->eyeCount >= 2 || livingEnemies(e, *gun) == 0)
            continue;
        if (!hasWeakEnemy(e, *gun))
            groupDies(e, *gun);
    }
    settleDoubleLosses(e);
    insideStonesPass(e);
    reviveAmongDeadEnemies(e);
    for (int n = 1; n <= t.count; ++n) {
        Gun *gun = group(e, n);
        if (!gun || gun->eyeCount <= 3)
            continue;
        for (int i = 0; i < gun->stoneCount; ++i)
            g.dead[gun->xs[i]][gun->ys[i]] = gun->dead;
    }
}

} // namespace quorban
