// The check after the verdict, run directly on positions the rules may well
// have decided already: one row per fault it once had, with the codes it
// must give. Rows top to bottom are y = 1..n; 'X' black, 'O' white, '.' empty.
#include "consistency.h"
#include "judge.h"
#include "reading.h"
#include "settle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using quorban::Engine;

struct Check {
    int x, y;
    int code;
};

struct SettleCase {
    const char *fault;
    std::vector<std::string> rows;
    std::vector<Check> checks;
};

const SettleCase kCases[] = {
    {
        // Top left: a black chain with an eye and a white chain with an
        // eye share one liberty; whoever fills it is taken. Both live in
        // seki and neither eye counts, though each is surrounded by one
        // colour only. Black holds the rest of the board.
        "eyes of a seki counted as territory",
        {
            ".X.O.OX..",
            "XXOOOOX..",
            "OOOXXXX..",
            "XXXX...X.",
            ".......O.",
            "..X..X...",
            ".........",
            "...X..X..",
            ".........",
        },
        {{1, 1, 0}, {5, 1, 0}, {3, 1, 0}, {2, 1, 9}, {4, 1, 9}, {8, 5, 3}, {9, 9, 1}, {8, 1, 1}},
    },
    {
        // The same position turned: the verdicts turn with it.
        "eyes of a seki counted as territory, turned",
        {
            ".........",
            "..X..X...",
            ".........",
            "...X..X..",
            ".O.......",
            ".X...XXXX",
            "..XXXXOOO",
            "..XOOOOXX",
            "..XO.O.X.",
        },
        {{9, 9, 0}, {5, 9, 0}, {7, 9, 0}, {8, 9, 9}, {6, 9, 9}, {2, 5, 3}, {1, 1, 1}, {2, 9, 1}},
    },
};

void PrintTo(const SettleCase &c, std::ostream *os) { *os << '"' << c.fault << '"'; }

class Settle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(Settle, CodesHold)
{
    const SettleCase &c = GetParam();
    auto e = quorban::testing::makeEngine(c.rows);
    quorban::prepareScratch(*e);
    quorban::runAnalysis(*e);
    ASSERT_EQ(quorban::settlePosition(*e), 0) << c.fault;
    ASSERT_TRUE(e->settledValid);
    const int n = int(c.rows.size());
    std::string board;
    for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x)
            board += char('0' + quorban::pointVerdict(*e, x, y));
        board += '\n';
    }
    for (const Check &k : c.checks)
        EXPECT_EQ(quorban::pointVerdict(*e, k.x, k.y), k.code) << c.fault << " at (" << k.x << ", " << k.y << ")\n" << board;
}

INSTANTIATE_TEST_SUITE_P(Engine, Settle, ::testing::ValuesIn(kCases));

} // namespace
