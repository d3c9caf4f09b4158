// Exports of the lifecycle, the analysis and verdict, and the accessors of
// groups and eye spaces. Accessors answer 0 for numbers and indices outside
// the stored objects and before any analysis.
#include "quorban.h"

#include "judge.h"
#include "reading.h"
#include "settle.h"
#include "state.h"

#include <exception>

using namespace quorban;

namespace {

// Every export works on this one shared engine state.
Engine &E() { return engineState(); }

const Goban *analysed()
{
    Engine &e = E();
    // Null after QuorEnd, after a failed QuorStart, or before any start.
    return e.board ? e.board.get() : nullptr;
}

const Gun *gun(int16_t g)
{
    const Goban *b = analysed();
    return b ? b->gunTable.get(g) : nullptr;
}

const Ji *ji(int16_t j)
{
    const Goban *b = analysed();
    return b ? b->jiTable.get(j) : nullptr;
}

// Bounds are the array's, not the current board size, so border points can be read.
bool pointInRange(int x, int y) { return x >= 0 && x < kDim && y >= 0 && y < kDim; }

template <typename V>
int16_t item(const V &v, int16_t i)
{
    // Negative indices and indices past the container answer 0; elements are narrowed to int16_t.
    return i >= 0 && size_t(i) < v.size() ? int16_t(v[size_t(i)]) : int16_t(0);
}

// Bounded by the stored count rather than by the container.
int16_t item(const int16_t *v, int16_t count, int16_t i) { return i >= 0 && i < count ? v[i] : int16_t(0); }

} // namespace

extern "C" {

void QuorStart(void)
{
    Engine &e = E();
    try {
        e.board = std::make_unique<Goban>();
        e.scratch = std::make_unique<Goban>();
    } catch (...) {
        e.board.reset();
        e.scratch.reset();
        e.callState = 0;
        return;
    }
    // The size here is only recorded; the boards are sized by SetBanSize, which is also what moves
    // callState to 2.
    e.size = 19;
    e.selector = 1;
    e.settledValid = false;
    e.suppressRelations = false;
    for (auto &row : e.status)
        for (auto &v : row)
            v = 0;
    for (auto &row : e.jiStatus)
        for (auto &v : row)
            v = 0;
    // callState 1 means started; placing stones and analysing need 2.
    e.callState = 1;
}

void QuorEnd(void)
{
    Engine &e = E();
    e.board.reset();
    e.scratch.reset();
    // Accessors answer 0 from here on, because the boards are gone.
    e.callState = 0;
}

void SetBanSize(int16_t n)
{
    Engine &e = E();
    if (e.callState < 1 || !e.board || !e.scratch)
        return;
    // A refused size leaves the size and callState unchanged.
    if (n < 2 || n > kMaxSize)
        return; // outside the boards the engine handles: refused
    e.board->setSize(n);
    e.scratch->setSize(n);
    e.size = n;
    // A new size invalidates any settled result.
    e.settledValid = false;
    e.callState = 2;
}

void SetGoban(int16_t x, int16_t y, int16_t colour)
{
    Engine &e = E();
    if (e.callState < 2 || !e.board || !e.scratch)
        return;
    if (x < 1 || y < 1 || x > e.size || y > e.size || colour < 0 || colour > 2)
        return;
    e.board->stones[x][y] = colour;
    // Both boards receive the stone, so the scratch board stays in step with the analysis board.
    e.scratch->stones[x][y] = colour;
}

int16_t ThinkDeathAndJi(void)
{
    Engine &e = E();
    // −1 means no board size has been set yet, and −2 means the analysis threw; otherwise the
    // result counts undecided points.
    if (e.callState < 2 || !e.board || !e.scratch)
        return -1;
    try {
        e.settledValid = false;
        prepareScratch(e);
        // The selector is set to 1 both before and after runAnalysis, so the verdict steps start
        // from selector 1 whatever value the analysis leaves.
        e.selector = 1;
        runAnalysis(e);
        e.selector = 1;
        const int n = e.size;
        // Only the playing points 1..n are cleared before writeStatusMap fills them.
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y)
                e.status[x][y] = 0;
        int undecided = writeStatusMap(e);
        // A region the rules leave open is settled by the check after the
        // verdict, which then answers for every point.
        if (undecided)
            undecided = settlePosition(e);
        return int16_t(undecided);
    } catch (...) {
        resetAfterFailure(e);
        return -2;
    }
}

int16_t GetStatus(int16_t x, int16_t y)
{
    Engine &e = E();
    // −1 before sizing; an exception during the lookup answers 0.
    if (e.callState < 2 || !e.board)
        return -1;
    try {
        return pointVerdict(e, x, y);
    } catch (...) {
        return 0;
    }
}

// ---- point accessors of the analysis -------------------------------------

int16_t GetGunNo(int16_t x, int16_t y)
{
    const Goban *b = analysed();
    // Reads the group number map directly; 0 before any analysis or outside the array.
    return b && pointInRange(x, y) ? b->gunTable.numberMap[x][y] : int16_t(0);
}

int16_t GetJiNo(int16_t x, int16_t y)
{
    const Goban *b = analysed();
    return b && pointInRange(x, y) ? b->jiTable.numberMap[x][y] : int16_t(0);
}

// Needs no board: jiStatus is cleared by QuorStart, so it answers 0 until an analysis writes it.
int16_t GetJiSts(int16_t x, int16_t y) { return pointInRange(x, y) ? E().jiStatus[x][y] : int16_t(0); }

// ---- groups ---------------------------------------------------------------

int16_t GunGetRenSu(int16_t g) { const Gun *p = gun(g); return p ? p->chainCount : int16_t(0); }
// Vector members are bounded by their size, while jiNumbers, enemies, links and raceOpponents are
// bounded by their stored counts.
int16_t GunGetRenNo(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->chains, i) : int16_t(0); }
int16_t GunGetIsiSu(int16_t g) { const Gun *p = gun(g); return p ? p->stoneCount : int16_t(0); }
int16_t GunGetYosoX(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->xs, i) : int16_t(0); }
int16_t GunGetYosoY(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->ys, i) : int16_t(0); }
int16_t GunGetJiSu(int16_t g) { const Gun *p = gun(g); return p ? p->jiCount : int16_t(0); }
int16_t GunGetJiNo(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->jiNumbers, p->jiCount, i) : int16_t(0); }
int16_t GunGetMeSu(int16_t g) { const Gun *p = gun(g); return p ? p->eyeCount : int16_t(0); }
int16_t GunGetFreeSu(int16_t g) { const Gun *p = gun(g); return p ? p->freeCount : int16_t(0); }
int16_t GunGetDameSu(int16_t g) { const Gun *p = gun(g); return p ? p->libertyCount : int16_t(0); }
int16_t GunGetDameSuInSide(int16_t g) { const Gun *p = gun(g); return p ? p->insideLibertyCount : int16_t(0); }
int16_t GunGetDameSuOutSide(int16_t g) { const Gun *p = gun(g); return p ? p->outsideLibertyCount : int16_t(0); }
int16_t GunGetDameInX(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->insideXs, i) : int16_t(0); }
int16_t GunGetDameInY(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->insideYs, i) : int16_t(0); }
int16_t GunGetDameOutX(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->outsideXs, i) : int16_t(0); }
int16_t GunGetDameOutY(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->outsideYs, i) : int16_t(0); }
int16_t GunGetMgunSu(int16_t g) { const Gun *p = gun(g); return p ? p->enemyCount : int16_t(0); }
int16_t GunGetMgunNo(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->enemies, p->enemyCount, i) : int16_t(0); }
int16_t GunGetLinkGunSu(int16_t g) { const Gun *p = gun(g); return p ? p->linkCount : int16_t(0); }
int16_t GunGetLinkGunNo(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->links, p->linkCount, i) : int16_t(0); }
int16_t GunGetSemeai(int16_t g) { const Gun *p = gun(g); return p ? p->inRace : int16_t(0); }
int16_t GunGetSemeaiGunSu(int16_t g) { const Gun *p = gun(g); return p ? p->raceCount : int16_t(0); }
int16_t GunGetSemeaiGunNo(int16_t g, int16_t i) { const Gun *p = gun(g); return p ? item(p->raceOpponents, p->raceCount, i) : int16_t(0); }
int16_t GunGetSemeaiWin(int16_t g) { const Gun *p = gun(g); return p ? int16_t(p->raceWon) : int16_t(0); }
int16_t GunGetSemeaiLost(int16_t g) { const Gun *p = gun(g); return p ? int16_t(p->raceLost) : int16_t(0); }
int16_t GunGetSeki(int16_t g) { const Gun *p = gun(g); return p ? int16_t(p->seki) : int16_t(0); }
int16_t GunGetDeath(int16_t g) { const Gun *p = gun(g); return p ? int16_t(p->dead) : int16_t(0); }
int16_t GetFromKLc(int16_t g) { const Gun *p = gun(g); return p ? p->relationCount : int16_t(0); }
int16_t GetFromKLx(int16_t g, int16_t i)
{
    const Gun *p = gun(g);
    // All three relation accessors are bounded by relationCount.
    return p && i >= 0 && i < p->relationCount ? p->relationPoints[i].x : int16_t(0);
}
int16_t GetFromKLy(int16_t g, int16_t i)
{
    const Gun *p = gun(g);
    return p && i >= 0 && i < p->relationCount ? p->relationPoints[i].y : int16_t(0);
}
int16_t GetFromKankei(int16_t g, int16_t i)
{
    const Gun *p = gun(g);
    return p && i >= 0 && i < p->relationCount ? p->relationValues[i] : int16_t(0);
}

// ---- eye spaces -------------------------------------------------------------

int16_t JiGetJisu(int16_t j) { const Ji *p = ji(j); return p ? p->pointCount : int16_t(0); }
// A neutral eye space answers colour 0.
int16_t JiGetIsiIro(int16_t j) { const Ji *p = ji(j); return p && !p->neutral ? p->colour : int16_t(0); }
int16_t JiGetGunNo(int16_t j) { const Ji *p = ji(j); return p ? p->groupNumber : int16_t(0); }
int16_t JiGetMeSu(int16_t j) { const Ji *p = ji(j); return p ? p->eyeValue : int16_t(0); }
int16_t JiGetKakeme(int16_t j) { const Ji *p = ji(j); return p ? p->kakeme : int16_t(0); }
int16_t JiGetYosoX(int16_t j, int16_t i) { const Ji *p = ji(j); return p ? item(p->xs, i) : int16_t(0); }
int16_t JiGetYosoY(int16_t j, int16_t i) { const Ji *p = ji(j); return p ? item(p->ys, i) : int16_t(0); }
int16_t JiGetYosoK(int16_t j, int16_t i) { const Ji *p = ji(j); return p ? item(p->classes, i) : int16_t(0); }
int16_t JiGetYosoI(int16_t j, int16_t i) { const Ji *p = ji(j); return p ? item(p->isStone, i) : int16_t(0); }
int16_t JiGetYosoB(int16_t j, int16_t i) { const Ji *p = ji(j); return p ? item(p->weak, i) : int16_t(0); }
int16_t JiGetPartALc(int16_t j) { const Ji *p = ji(j); return p ? p->partCount : int16_t(0); }
int16_t JiGetPartALx(int16_t j, int16_t i)
{
    const Ji *p = ji(j);
    // Part coordinates are bounded by partCount.
    return p && i >= 0 && i < p->partCount ? p->parts[i].x : int16_t(0);
}
int16_t JiGetPartALy(int16_t j, int16_t i)
{
    const Ji *p = ji(j);
    return p && i >= 0 && i < p->partCount ? p->parts[i].y : int16_t(0);
}

} // extern "C"
