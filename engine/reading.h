// Capture reading and ladders on the scratch board.
//
// The scratch board holds the analysed position; trial moves are kept in its
// Tejun and every reading undoes all of them. While trial moves are applied
// the scratch RenTable is marked invalid and the reader takes chains straight
// from the stones, in the order a full build would give them.
#pragma once

#include "goban.h"

namespace quorban {

constexpr int kViewLibs = 8;          // liberties kept in a chain view
constexpr int kViewAtari = 64;        // neighbours in atari kept in a chain view

// A chain read straight from the stones: its liberties in the order a full
// RenTable build lists them (libCount counts all, libs keeps the first
// kViewLibs), and the liberty of each touching chain that has exactly one, in
// touching-list order. The reader uses it while trial moves are applied.
struct ChainView {
    int colour = 0;
    int libCount = 0;
    Point libs[kViewLibs];
    int atariCount = 0;
    Point atariLibs[kViewAtari];
};
void readChain(Engine &e, const Goban &g, int x, int y, ChainView &v);

// Tejun operations (scratch board).
int tejunColour(const Engine &e, const Goban &g, int m);  // colour of move m
int tejunNextColour(const Engine &e, const Goban &g);
int tejunPush(Engine &e, Goban &g, int x, int y);         // new length, or -1 when full
void tejunForward(Engine &e, Goban &g);
void tejunBack(Engine &e, Goban &g);
void tejunTruncate(Goban &g, int k);
void tejunApply(Engine &e, Goban &g);
// Plays colour c at (x, y) (inserting a pass when c is not to move); 1 if played.
int tejunPlay(Engine &e, Goban &g, int c, int x, int y);
void tejunUndo(Engine &e, Goban &g);

// Copies the analysis board's stones onto the scratch board, resets its Tejun
// and builds its RenTable.
void prepareScratch(Engine &e);

// Verdicts for the chain standing at s: 1 captured, 0 escapes. They use the
// scratch board and leave it as they found it; the ladder line found is in
// e.ladder.
int readLadder(Engine &e, int x, int y);   // chain with two liberties
int readAtari(Engine &e, int x, int y);    // chain with one liberty

// Reads every chain of the analysis board with one or two liberties and
// stores ladderVerdict and the ladder sequence on it.
void readAllChains(Engine &e);
// Marks chains in atari that are captured (and not rescued by capturing a
// dead neighbour of more than one stone) dead, with the dead map.
void markCapturedChains(Engine &e);

} // namespace quorban
