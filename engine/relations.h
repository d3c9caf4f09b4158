// Relations between points: the stone relations that decide which chains are
// linked into one group, the reach of each colour into empty points (close
// reach Y and far reach X) and the chain links built from them.
#pragma once

#include "goban.h"

namespace quorban {

constexpr int kRelationDirections = 64;
// Relation geometry: offset of each direction index and the kind code of its
// shape (1 adjacent, 2 diagonal, 3 one-space jump, 4 knight's move,
// 5 two-diagonal, 6 two-space jump, 7 large knight's move, 8 (2,3) shape,
// 10 three-space jump, 11 (1,4) shape, 12 (2,4) shape).
extern const int8_t kRelDx[kRelationDirections];
extern const int8_t kRelDy[kRelationDirections];
extern const int8_t kRelKind[kRelationDirections];

// Connection strengths stored at stones.
enum Strength : int16_t { kCuttable = 0, kConnected = 1, kSolid = 2, kOther = 3 };

// Adds a relation to the record of (x, y) unless the switch is set; records
// keep their first kMaxRelations relations.
void addRelation(Engine &e, Goban &g, int x, int y, int direction, int kind, int strength);

// Stone relations of every stone (needs the RenTable, the Utenai/UtuTrr maps
// and the dead map of g).
void buildStoneRelations(Engine &e, Goban &g);

// Clears the reach arrays and runs the reach rules for every empty point.
void buildReach(Engine &e, Goban &g);
// Resets X and Y (colours 1..3) at the empty point (x, y) and runs the reach
// rules there again; used when a group's surroundings are recomputed (the
// caller sets e.suppressRelations around it).
void rerunReach(Engine &e, Goban &g, int x, int y);

// Fills every Ren's link list from the relations of strength 1 or 2.
void buildChainLinks(Engine &e, Goban &g);

} // namespace quorban
