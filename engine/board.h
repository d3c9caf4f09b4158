// Board operations: colours and neighbours, flood fill, the chain table, the
// move test and the Toru / Utenai / UtuTrr maps. Every function takes the
// board it works on explicitly; the caller picks it with Engine::current().
#pragma once

#include "goban.h"

namespace quorban {

// Colour counts of the 4 neighbours of p: counts[0..3].
void count4(const Goban &g, int x, int y, int counts[4]);
// Neighbours of colour c in table order; returns how many (at most 4).
int list4(const Goban &g, int x, int y, int c, Point out[4]);
bool hasEmpty4(const Goban &g, int x, int y);
// Distance from the nearest edge, 1 = first line.
int lineOf(const Goban &g, int x, int y);
// Distinct Ren numbers of the 4-neighbours of colour c, table order.
int adjacentChains(const Goban &g, int x, int y, int c, int16_t out[4]);

// Appends p unless present or the list holds capacity points.
bool addIfAbsent(std::vector<Point> &list, Point p, std::size_t capacity);
bool contains(const std::vector<Point> &list, Point p);

// Breadth-first fill of the points of p's colour into e.flood.
void floodFill(Engine &e, const Goban &g, int x, int y);
// Fills the chain at p into e.flood but stops at its first liberty; true
// (with the whole chain in e.flood, in flood-fill order) when it has none.
bool floodChainWithoutLiberty(Engine &e, const Goban &g, int x, int y);
// True if no point of e.flood has an empty 4-neighbour.
bool floodHasNoLiberty(const Engine &e, const Goban &g);

// Rebuilds the whole RenTable of g from its stones.
void resetRenTable(RenTable &t);
void buildRenTable(Engine &e, Goban &g);
// Recomputes neighbourCount, touching and liberties of r.
void computeSurroundings(Engine &e, Goban &g, Ren &r);

enum MoveResult { kMoveLegal = 0, kMoveOccupied = -1, kMoveSuicide = -2, kMoveKo = -3 };
// Tests colour c at (x, y); leaves the stones unchanged and fills e.captures.
int moveTest(Engine &e, Goban &g, int c, int x, int y);

// The per-colour move maps of the analysis board (after buildRenTable).
void buildToruMap(Goban &g);
void buildUtenaiMap(Engine &e, Goban &g);
void buildUtuTrrMap(Goban &g);
bool selfAtari(const Goban &g, int a, int x, int y);

// Per-point reset before the reading: eye mark, needs-move, dead map and the
// relation records (stamped with x, y and colour).
void resetPointMaps(Goban &g);

// Copies the stones 0..n+1 of g into e.boardCopy.
void copyStones(Engine &e, const Goban &g);

} // namespace quorban
