// Regression positions: one row per fault the judgement once had, named
// after it, with the verdicts that settle it. Rows top to bottom are
// y = 1..n, columns left to right x = 1..n; 'X' black, 'O' white, '.' empty.
// Each check names a point by its (x, y) and the verdict code expected there.
#include "quorban.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Check {
    int x, y;
    int code;
};

struct Regression {
    const char *fault;
    std::vector<std::string> rows;
    std::vector<Check> checks;
    int result = -1;    // what ThinkDeathAndJi answers; -1: 0 or 1 alike
};

const Regression kRegressions[] = {
    {
        // White's corner has one real eye and captures the black stone
        // inside; the lone white stone in atari beside it falls, but the
        // black stone that outlasted it must not take the whole white
        // group along (the group has more liberties than that stone).
        "race winner without eyes kills a stronger neighbour",
        {
            ".........",
            ".......XX",
            ".......XO",
            "......XXO",
            ".....XXOO",
            ".....XO.O",
            ".....XOO.",
            ".....XO.X",
            ".....XO.O",
        },
        {{9, 3, 9}, {7, 6, 9}, {7, 9, 9}, {9, 8, 3}, {8, 6, 2}, {1, 1, 1}},
    },
    {
        // The lone white stone at the top is taken; the points a jump away
        // from it, which it kept from leaning to anybody, belong to black
        // again, so the black group in the corner keeps its space and lives.
        "points around a killed lone stone stay unclaimed",
        {
            "...O.XOXO",
            "...XOX.XX",
            "...XXOXXO",
            "XXXXOOXO.",
            "XOOXXOOOO",
            "OOXXXO.OX",
            ".OXXOOOXX",
            ".OOXOOXX.",
            ".XOXOOOXX",
        },
        {{1, 1, 1}, {3, 2, 1}, {4, 1, 3}, {5, 1, 1}, {4, 2, 9}, {1, 4, 9}, {4, 5, 9}},
    },
    {
        // The black stone in the corner touches only empty points whose
        // other neighbours are dead black stones: nobody living shields it,
        // and white fills those points once the dead stones are taken.
        "lone stone among its own dead stones counted as unassailable",
        {
            "...XOOX.X",
            "...XO.OX.",
            "...XO..OX",
            "...XO...O",
            "...XO....",
            "...XO....",
            "...XO....",
            "...XO....",
            "...XO....",
        },
        {{9, 1, 3}, {7, 1, 3}, {8, 2, 3}, {9, 3, 3}, {8, 1, 2}, {9, 2, 2}, {1, 1, 1}},
    },
    {
        // The two white stones at the top edge first gain an eye from the
        // black stone at the right edge, which falls early; it lives again
        // once the white stone under it dies, and white is left without an
        // eye among living black groups.
        "eye borrowed from a stone that lives again",
        {
            "...X.O.",
            "XXX.XOX",
            "OOOXO..",
            "OXXXO.O",
            ".OOXXO.",
            "O.OXXXX",
            "OOOXOOX",
        },
        {{6, 1, 3}, {6, 2, 3}, {7, 1, 1}, {5, 1, 1}, {7, 2, 9}},
    },
    {
        // White's edge eyes are false: the corner stone is in atari, and
        // the stone at the right edge is put in atari once black has played
        // beside it first (the direct fill would be self-atari). The white
        // group has one eye and dies; the black stones inside it live.
        "edge eye whose stone falls after an approach move counted real",
        {
            ".........",
            ".........",
            ".........",
            ".........",
            "XXXXXXXXX",
            "X.XOX.X..",
            "OOOOOOXX.",
            "XO.XOOOX.",
            "O.OX.O.O.",
        },
        {{1, 7, 3}, {6, 8, 3}, {8, 9, 3}, {7, 9, 1}, {4, 8, 9}, {9, 9, 1}, {1, 1, 1}},
    },
    {
        // The black stone in atari at the top falls, but its last liberty
        // lies against living black stones: it stays black's, never white
        // territory inside the black wall.
        "dead stone's point next to its living neighbours given away",
        {
            "O.OX.X...",
            "OOOOXX...",
            "...OX....",
            "...OX....",
            "...OX....",
            "...OX....",
            "...OX....",
            "...OX....",
            "...OX....",
        },
        {{5, 1, 1}, {4, 1, 3}, {2, 1, 2}, {6, 1, 9}, {7, 1, 1}},
    },
    {
        // White's corner group has one eye, black's group around it none and
        // one liberty of its own outside: the liberties are even, so the
        // first look leaves the race open, but the eye wins it.
        "open race between an eye and no eye left undecided",
        {
            ".O.XO....",
            "OO.XO....",
            "..XXO....",
            "XXX.O....",
            "OOOOO....",
            ".........",
            ".........",
            ".........",
            ".........",
        },
        {{4, 1, 3}, {3, 3, 3}, {1, 4, 3}, {2, 1, 9}, {3, 1, 2}, {4, 4, 2}, {1, 1, 2}},
    },
    {
        // The black corner group's last outside liberty is at the top (4,1):
        // white plays there only by taking the dead black stone at (5,1),
        // and that capture is an approach all the same. Black has no eye and
        // dies; it is no seki.
        "capture of a dead stone not counted as an approach",
        {
            ".XX.XO...",
            "OOXXO.OOO",
            "XOXOOOXXX",
            ".OXO.OOX.",
            "OOXO.XOX.",
            "XXOOOOXX.",
            "X.XXXOOXX",
            ".....XXXO",
            "....X.XOO",
        },
        {{2, 1, 3}, {3, 1, 3}, {4, 1, 2}, {5, 1, 3}, {3, 2, 3}, {4, 2, 3}, {3, 4, 3}, {1, 1, 2}, {6, 1, 9}},
    },
    {
        // The white stone at (2,7) is a one-space jump from (2,9) across an
        // open point no black stone stands near: a wedge there would be cut
        // off, so the stone belongs to the living white group and the black
        // line on row 6 next to it is the one that dies.
        "open one-space jump read as cut where a wedge has no support",
        {
            "XOO...OXXXX",
            ".XO...OXOXO",
            "XXOO..OXOOO",
            ".XXO.OOXXXX",
            ".XOOXOXX.X.",
            "XXXXXOX...X",
            ".O...OXO.X.",
            ".....OX.O.X",
            ".OO.OXX.X..",
            ".X..OOX.O.X",
            "OOOO.OXXXXX",
        },
        {{2, 7, 9}, {2, 9, 9}, {1, 6, 3}, {5, 6, 3}, {2, 5, 3}, {1, 5, 2}, {1, 3, 3}},
    },
    {
        // The white pair at (5,5)-(5,6) has its two liberties (6,5) and (6,6)
        // inside white's territory. A black wedge on either touches no black
        // stone: white answers on the other point and the wedge is taken, so
        // white need not add a stone and both points stay white's.
        "wedge that is simply taken marked as a point the owner must fill",
        {
            "OOO...OXO",
            "OXXOO.OXX",
            "XXXOXO.OX",
            "...XXO..O",
            "...XO..O.",
            "..XXO....",
            "....XO..O",
            "...XXO..O",
            "...XOO...",
        },
        {{6, 5, 2}, {6, 6, 2}, {5, 5, 9}, {5, 6, 9}, {1, 4, 1}},
    },
    {
        // The white stone in the corner at (8,1) is in atari from the dead
        // black stone at (8,2), its one liberty touches the living white
        // wall: black taking it only loses more stones, so it lives.
        "stone in atari from a dead stone read as dead",
        {
            "OXXXXO.O",
            "XX..XO.X",
            "XOXXXOO.",
            "OOOXXO.O",
            "OXOOXXOO",
            "XXXX.XXO",
            "OX....XO",
            "X.....XX",
        },
        {{8, 1, 9}, {8, 2, 3}, {7, 1, 2}, {7, 2, 2}, {8, 3, 2}},
    },
    {
        // A whole game: the lone white stone at (9,19) touches black's
        // living stone beside it, but both its liberties open into the
        // territory of white's living wall (the black stone inside is
        // dead): black can only attack it from inside that territory, so
        // it lives and the area around it is white's.
        "stone on the edge of its own territory read as dead",
        {
            "OOOXX..XOO.X..O....",
            "OXXO.XXXXO..OOXXXX.",
            "OX....OXXO.OOXOXOX.",
            "OXX.X.X.XXO.OXOOOO.",
            "OOXXXX..XXOOOXXO...",
            "O.OXOOXXXOOXXXOOO..",
            ".OOXOXXOO..OX.XOO..",
            "XO.OOXXO...OXX.XO..",
            "XXO.XOXXOOOOOXXXO..",
            "OOOOXOOO.OXOOXXOOOO",
            "XXXXXOXXOOXXX.XOXXO",
            "..OOOOXXXX....XXXXX",
            ".O...OX.XXX.X...XOX",
            ".OXXOXX.XOOX...XXOX",
            "..XOOXXXO.OXX...XOO",
            "O.XO.OOOOOOX.XXXO.O",
            "..XOOX.O.OXXXOXOOX.",
            "..XXO....OX.XOOO.O.",
            "...O....OXX.XXXO...",
        },
        {{9, 19, 9}, {8, 19, 2}, {9, 18, 2}, {6, 18, 2}},
    },
    {
        // Black's scattered stones hold the whole small board; the white
        // stones stand alone among them. The rules left the open middle
        // undecided; played out, it is black's and the white stones die.
        "open middle of a won board left undecided",
        {
            "..X.O.",
            "...XX.",
            "..X..O",
            "XX...X",
            "..X..X",
            "XXX.OO",
        },
        {{5, 1, 3}, {6, 3, 3}, {5, 6, 3}, {6, 6, 3}, {4, 4, 1}, {4, 3, 1}, {1, 1, 1}, {3, 1, 9}, {6, 4, 9}},
        0,
    },
};

void PrintTo(const Regression &r, std::ostream *os) { *os << '"' << r.fault << '"'; }

class Regressions : public ::testing::TestWithParam<Regression> {
protected:
    void SetUp() override { QuorStart(); }
    void TearDown() override { QuorEnd(); }
};

TEST_P(Regressions, VerdictsHold)
{
    const Regression &r = GetParam();
    const int n = int(r.rows.size());
    SetBanSize(int16_t(n));
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            const char c = r.rows[y - 1][x - 1];
            SetGoban(int16_t(x), int16_t(y), int16_t(c == 'X' ? 1 : c == 'O' ? 2 : 0));
        }
    const int16_t result = ThinkDeathAndJi();
    ASSERT_GE(result, 0) << r.fault;
    if (r.result >= 0) {
        EXPECT_EQ(result, r.result) << r.fault;
    }
    std::string board;
    for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x)
            board += char('0' + GetStatus(int16_t(x), int16_t(y)));
        board += '\n';
    }
    for (const Check &c : r.checks)
        EXPECT_EQ(GetStatus(int16_t(c.x), int16_t(c.y)), c.code)
            << r.fault << " at (" << c.x << ", " << c.y << ")\n" << board;
}

INSTANTIATE_TEST_SUITE_P(Engine, Regressions, ::testing::ValuesIn(kRegressions));

// Whatever the stones, the whole judgement runs through (no failure caught
// as -2) and every point reads a verdict of its kind: 3, 6 or 9 on a stone,
// an empty point's code elsewhere. Random positions of every size and
// density, a few hundred of them.
TEST(WholeJudgement, RandomPositionsAreJudgedWithoutFailure)
{
    QuorStart();
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        const int n = 2 + int(next() % 20);
        const int density = 20 + int(next() % 70); // percent of points with a stone
        std::vector<int> colour((n + 1) * (n + 1), 0);
        SetBanSize(int16_t(n));
        for (int y = 1; y <= n; ++y)
            for (int x = 1; x <= n; ++x) {
                const int c = int(next() % 100) >= density ? 0 : 1 + int(next() % 2);
                colour[y * (n + 1) + x] = c;
                SetGoban(int16_t(x), int16_t(y), int16_t(c));
            }
        const int16_t result = ThinkDeathAndJi();
        ASSERT_TRUE(result == 0 || result == 1) << "round " << round << ", size " << n << ": " << result;
        for (int y = 1; y <= n; ++y)
            for (int x = 1; x <= n; ++x) {
                const int s = GetStatus(int16_t(x), int16_t(y));
                const bool stoneCode = s == 3 || s == 6 || s == 9;
                const bool emptyCode = s == 0 || s == 1 || s == 2 || s == 4 || s == 5 || s == 7 || s == 8;
                ASSERT_TRUE(colour[y * (n + 1) + x] ? stoneCode : emptyCode)
                    << "round " << round << ", size " << n << " at (" << x << ", " << y << "): " << s;
            }
    }
    QuorEnd();
}

} // namespace
