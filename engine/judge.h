// The judgement: the order of one analysis, the ji-status map (territory
// leaning per point), the owner and border vote of empty regions, the
// false-eye test and the needs-move map.
#pragma once

#include "goban.h"

namespace quorban {

// Runs the whole analysis on the analysis board (the scratch board must hold
// the same stones). Throws on internal failures; the caller guards it.
void runAnalysis(Engine &e);

// After a failure inside the analysis: the scratch board holds the analysed
// stones again, its move sequence is empty and the selector is back at 1.
void resetAfterFailure(Engine &e);

// First-pass ji-status rule of one point (stones: dead ones lean to the
// opponent, living ones 0; empty points from the reach counts).
int16_t jiStatusFirstPass(const Engine &e, int x, int y);
// First pass over the whole board, with edge fill, corners and doubling.
void buildJiStatus(Engine &e);
// Dead groups' surroundings count for the other colour; weak points inside
// a territory are strengthened.
void finishJiStatus(Engine &e);
// The three detectors of points where the owner still has to add a stone.
void buildNeedsMove(Engine &e);

// Owner of an empty region from the ji-status map: 1, 2, 0 (nobody) or -1
// (undecided).
int regionOwner(const Engine &e, const Ren &region);
// Vote of the chains around an empty region: 1, 2 or 0.
int borderVote(const Engine &e, const Ren &region);
// An eye-shaped point that must still be filled and is not counted.
bool falseEyeTest(const Engine &e, int x, int y);

// Fills the status map of the empty points from the owner and border vote;
// returns 1 when some region is undecided, else 0.
int writeStatusMap(Engine &e);
// Verdict code of one point for GetStatus.
int16_t pointVerdict(const Engine &e, int x, int y);

} // namespace quorban
