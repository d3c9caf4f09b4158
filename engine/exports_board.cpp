// Exported accessors of chains, move maps and relations. They read the
// analysis board; numbers, indices and points outside the stored objects
// answer 0, and so does every call while no board exists.
#include "quorban.h"

#include "goban.h"
#include "state.h"

namespace {

using quorban::Engine;
using quorban::Goban;
using quorban::Ren;

// Returns the analysis board, or null while none exists. It reads Engine::board directly, never
// the scratch board that reading plays on, so trial moves are not visible through these exports.
const Goban *board()
{
    const Engine &e = quorban::engineState();
    return e.board.get();
}

// Chain numbers outside 1..count, including 0 for "none", give null via RenTable::get, as does a
// missing board.
const Ren *ren(int16_t r)
{
    const Goban *g = board();
    return g ? g->renTable.get(r) : nullptr;
}

// Bounds an index against a vector's actual length. The sign is tested first, so a negative index
// is rejected before the cast.
bool inList(int16_t i, std::size_t size) { return i >= 0 && std::size_t(i) < size; }

// Only points 1..size qualify. The edge ring at 0 and n+1 has records in the array but answers
// null here.
const quorban::KankeiRecord *record(int16_t x, int16_t y)
{
    const Goban *g = board();
    if (!g || !g->onBoard(x, y))
        return nullptr;
    return &g->relations[x][y];
}

// Colour 1 or 2 selects map row colour-1. For example, white (2) at (4,5) reads map[1][4][5].
// Colour 0, 3 or anything else answers 0.
int16_t moveMap(const uint8_t (&map)[2][quorban::kDim][quorban::kDim], int16_t colour, int16_t x, int16_t y)
{
    const Goban *g = board();
    if (!g || colour < 1 || colour > 2 || !g->onBoard(x, y))
        return 0;
    return map[colour - 1][x][y];
}

} // namespace

extern "C" {

// Gives 0 for points off the board and for points with no chain or region number.
int16_t GetRenNo(int16_t x, int16_t y)
{
    const Goban *g = board();
    return g && g->onBoard(x, y) ? g->renTable.numberMap[x][y] : 0;
}

// The count is of kept relations only; relations beyond kMaxRelations are tallied in dropped,
// which is not exported.
int16_t GetKKc(int16_t x, int16_t y)
{
    const auto *r = record(x, y);
    return r ? r->count : 0;
}

int16_t GetKankeiX(int16_t x, int16_t y, int16_t i)
{
    const auto *r = record(x, y);
    // The index is bounded by the record's count, not by the array capacity.
    return r && i >= 0 && i < r->count ? r->targets[i].x : 0;
}

int16_t GetKankeiY(int16_t x, int16_t y, int16_t i)
{
    const auto *r = record(x, y);
    return r && i >= 0 && i < r->count ? r->targets[i].y : 0;
}

int16_t GetKankeiDo(int16_t x, int16_t y, int16_t i)
{
    const auto *r = record(x, y);
    return r && i >= 0 && i < r->count ? r->strengths[i] : 0;
}

int16_t GetToru(int16_t colour, int16_t x, int16_t y)
{
    const Goban *g = board();
    return g ? moveMap(g->toru, colour, x, y) : 0;
}

int16_t GetUtenai(int16_t colour, int16_t x, int16_t y)
{
    const Goban *g = board();
    return g ? moveMap(g->utenai, colour, x, y) : 0;
}

int16_t GetUtuTrr(int16_t colour, int16_t x, int16_t y)
{
    const Goban *g = board();
    return g ? moveMap(g->utuTrr, colour, x, y) : 0;
}

int16_t RenGetIsiSu(int16_t r)
{
    const Ren *p = ren(r);
    return p ? p->pointCount : 0;
}

int16_t RenGetIsiIro(int16_t r)
{
    const Ren *p = ren(r);
    return p ? p->colour : 0;
}

int16_t RenGetYosoX(int16_t r, int16_t i)
{
    const Ren *p = ren(r);
    // Bounded by the stored coordinate list's length rather than by pointCount.
    return p && inList(i, p->xs.size()) ? p->xs[i] : 0;
}

int16_t RenGetYosoY(int16_t r, int16_t i)
{
    const Ren *p = ren(r);
    return p && inList(i, p->ys.size()) ? p->ys[i] : 0;
}

int16_t RenGetMsu(int16_t r, int16_t k)
{
    const Ren *p = ren(r);
    // k is the neighbour colour 0..3. Entry 0 is the liberty count, and the chain's own colour
    // stays 0.
    return p && k >= 0 && k <= 3 ? p->neighbourCount[k] : 0;
}

int16_t RenGetRkuuX(int16_t r, int16_t i)
{
    const Ren *p = ren(r);
    // Liberties are listed in discovery order; the index is bounded by the list length.
    return p && inList(i, p->libertyXs.size()) ? p->libertyXs[i] : 0;
}

int16_t RenGetRkuuY(int16_t r, int16_t i)
{
    const Ren *p = ren(r);
    return p && inList(i, p->libertyYs.size()) ? p->libertyYs[i] : 0;
}

int16_t RenGetMrenSu(int16_t r)
{
    const Ren *p = ren(r);
    return p ? p->touchCount : 0;
}

int16_t RenGetMrenNo(int16_t r, int16_t i)
{
    const Ren *p = ren(r);
    // Touching chains are of another colour, listed in discovery order.
    return p && inList(i, p->touching.size()) ? p->touching[i] : 0;
}

int16_t RenGetGrenSu(int16_t r)
{
    const Ren *p = ren(r);
    return p ? p->linkCount : 0;
}

int16_t RenGetGrenNo(int16_t r, int16_t i)
{
    const Ren *p = ren(r);
    // Bounded by linkCount, which Ren::addLink never lets exceed kMaxLinks.
    return p && i >= 0 && i < p->linkCount ? p->links[i] : 0;
}

int16_t RenGetGunNo(int16_t r)
{
    const Ren *p = ren(r);
    return p ? p->groupNumber : 0;
}

int16_t RenGetDeath(int16_t r)
{
    const Ren *p = ren(r);
    // dead is the chain's own flag; the next export gives the flag written from its group's
    // verdict.
    return p ? p->dead : 0;
}

int16_t RenGetGunDeath(int16_t r)
{
    const Ren *p = ren(r);
    return p ? p->groupDead : 0;
}

int16_t RenGetSichoTrr(int16_t r)
{
    const Ren *p = ren(r);
    return p ? p->ladderVerdict : 0;
}

int16_t RenGetSichoTejunSu(int16_t r)
{
    const Ren *p = ren(r);
    return p ? p->ladderLength : 0;
}

int16_t RenGetSichoX(int16_t r, int16_t i)
{
    const Ren *p = ren(r);
    // Bounded by ladderLength. The path ends with the capturing point.
    return p && i >= 0 && i < p->ladderLength ? p->ladderXs[i] : 0;
}

int16_t RenGetSichoY(int16_t r, int16_t i)
{
    const Ren *p = ren(r);
    return p && i >= 0 && i < p->ladderLength ? p->ladderYs[i] : 0;
}

} // extern "C"
