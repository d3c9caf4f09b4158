/*
 * Holds the library's single Engine and sets a Goban's size by walling its border ring.
 */
#include "state.h"

namespace quorban {

Engine &engineState()
{
    static Engine engine;
    return engine;
}

bool Goban::setSize(int n)
{
    if (n < 1 || n > kMaxSize)
        return false;
    size = int16_t(n);
    // Indices 0 and n + 1 form the border ring.
    for (int i = 0; i <= n + 1; ++i) {
        stones[i][0] = kEdge;
        stones[i][n + 1] = kEdge;
        stones[0][i] = kEdge;
        stones[n + 1][i] = kEdge;
    }
    return true;
}

} // namespace quorban
