#pragma once

#include "board/board_appearance.h"
#include "board/go_board.h"

#include <random>

namespace kobanza::testing {

// A game-like position: `count` moves spread over the board by a fixed
// seed, played by the rules, so chains are captured along the way.
inline void PlaySample(GoBoard &board, int count, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    const int n = board.size();
    std::uniform_int_distribution<int> pick(1, n);
    StoneColour c = StoneColour::Black;
    int tries = 0;
    while (board.moveNumber() < count && tries < count * 50) {
        ++tries;
        const BoardPoint p{pick(rng), pick(rng)};
        if (board.testOwnMove(p, c) != GoBoard::Verdict::Accepted)
            continue;
        board.play(Move::stone(c, p));
        c = Opponent(c);
    }
}

// Counting marks for a sample: territory on some empty points, crosses on
// a few stones, labels and a selected stone.
inline void MarkSample(const GoBoard &board, BoardOverlay &overlay)
{
    const int n = board.size();
    int crosses = 0;
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            const BoardPoint p{x, y};
            if (!board.stoneAt(p)) {
                if ((x + y) % 5 == 0)
                    overlay.setTerritory(p, x < n / 2 ? BoardOverlay::Territory::Black : BoardOverlay::Territory::White);
            } else if ((x * 7 + y * 3) % 11 == 0 && crosses < 6) {
                overlay.setDead(p, true);
                ++crosses;
            }
        }
    overlay.setMark({2, n - 1}, QStringLiteral("A"));
    overlay.setMark({3, n - 1}, QStringLiteral("B"));
    overlay.setMark({n - 1, 2}, QStringLiteral("△"));
}

} // namespace kobanza::testing
