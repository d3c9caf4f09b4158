// The check after the verdict: unconditional life and playouts from the
// finished position settle the stones and points the rule-based judgement
// leaves open or gets wrong (rules at the top of settle.cpp).
#pragma once

#include "goban.h"

namespace quorban {

// Ownership of every point over the playouts, in playouts: +N black in every
// one, -N white in every one. Filled by settlePosition.
struct Ownership {
    int playouts = 0;
    int32_t sum[kDim][kDim] = {};
};

// Chains of colour c (1 or 2) that stay alive even if their owner always
// passes: alive[x][y] = 1 on their stones. Regions they enclose where the
// opponent can never make an eye: enclosed[x][y] = 1 on their points.
void unconditionalLife(const Goban &g, int c, uint8_t alive[kDim][kDim], uint8_t enclosed[kDim][kDim]);

// Plays the position out many times (every board symmetry, both colours
// first, a fixed seed per position) and sums who owns each point at the end.
void playoutOwnership(const Goban &g, Ownership &own);

// Settles the analysed position after the rule-based judgement: rewrites the
// dead map and fills e.settled with the verdict code of every point. Returns
// 1 when a region is still undecided, else 0.
int settlePosition(Engine &e);

} // namespace quorban
