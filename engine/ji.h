// Eye spaces and territories (Ji): building, per-point eye classes, eye marks
// and the eye value each region gives its group.
#pragma once

#include "goban.h"

namespace quorban {

// Destroys every Ji (their points' eye marks return to 0) and empties the table.
void resetJiTable(Goban &g);
// Builds every group's regions from the relation lists and the ji-status map,
// then the regions around dead stones that no group claimed.
void buildJiRegions(Engine &e);

// Evaluates one region (eye classes, kakeme, eye marks). Returns true when
// anything it holds changed. Regions of dead owners are left alone.
bool evaluateJi(Engine &e, Ji &ji);
// Evaluates every region of the group until a round changes nothing (at
// most 10 rounds).
void evaluateGroupJi(Engine &e, Gun &gun);
// Eye units (0..6) the region gives its group; stores ji.eyeValue.
int eyeValueOf(Engine &e, Ji &ji);

// Eye class of an empty or stone point for owner colour b: 3 real, 2 doubtful,
// 1 false, 0 none.
int classifyEyePoint(Engine &e, int x, int y, int b);

// Two-point regions that are one false eye give nobody anything.
void clearTwoPointFalseEyes(Engine &e);

// The owner died: the region stops being evaluated and its points count for
// the other colour.
void jiPostDeath(Engine &e, Ji &ji);
// The owner lives in seki: the region is neutral.
void jiMarkSeki(Engine &e, Ji &ji);

// Free-point tests: could the group of colour c still make eye space at p?
bool nearFreePoint(const Engine &e, int c, int x, int y);
bool farFreePoint(const Engine &e, int c, int x, int y);

// The owner's colour, taken from its group (a neutral Ji reads colour 0).
int ownerColour(const Engine &e, const Ji &ji);

} // namespace quorban
