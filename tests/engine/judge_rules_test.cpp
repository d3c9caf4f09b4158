// The owner and border-vote rules of empty regions, on the engine's own
// tables (after a full analysis of a small position, with the ji-status map
// set by hand where a rule needs it).
#include "judge.h"
#include "ji.h"
#include "reading.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorban {
namespace {

struct Analysed {
    Engine e;

    explicit Analysed(const std::vector<std::string> &rows)
    {
        e.board = std::make_unique<Goban>();
        e.scratch = std::make_unique<Goban>();
        const int n = int(rows.size());
        e.board->setSize(n);
        e.scratch->setSize(n);
        e.size = int16_t(n);
        for (int y = 1; y <= n; ++y)
            for (int x = 1; x <= n; ++x) {
                const char c = rows[y - 1][x - 1];
                const int16_t v = c == 'X' ? 1 : c == 'O' ? 2 : 0;
                e.board->stones[x][y] = v;
                e.scratch->stones[x][y] = v;
            }
        prepareScratch(e);
        runAnalysis(e);
    }
    const Ren &regionAt(int x, int y) const { return *e.board->renTable.at(x, y); }
    void setJi(std::initializer_list<std::tuple<int, int, int>> values)
    {
        for (auto [x, y, v] : values)
            e.jiStatus[x][y] = int16_t(v);
    }
};

// A 5-line board: a black wall on the left, a white wall on the right and
// one open column of five points between them.
const std::vector<std::string> kWalls = {
    ".X.O.",
    "XX.OO",
    ".X.O.",
    "XX.OO",
    ".X.O.",
};

TEST(RegionOwner, LeaningAndUntouchedNeutralPointsDecideTheOwner)
{
    Analysed a(kWalls);
    const Ren &middle = a.regionAt(3, 3);
    ASSERT_EQ(middle.colour, 0);
    ASSERT_EQ(middle.pointCount, 5);
    struct Case {
        const char *name;
        int top, upper, centre, lower, bottom; // J down the middle column
        int owner;
    } cases[] = {
        {"nothing leans", 0, 0, 0, 0, 0, 0},
        {"all black", 2, 2, 2, 2, 2, 1},
        {"all white", -1, -2, -2, -2, -1, 2},
        {"both colours", 2, 2, 0, -2, -2, -1},
        // A point without leaning that touches a stone keeps the region
        // undecided even though every leaning point is black.
        {"black with an open point next to stones", 2, 2, 0, 2, 2, -1},
    };
    for (const Case &c : cases) {
        a.setJi({{3, 1, c.top}, {3, 2, c.upper}, {3, 3, c.centre}, {3, 4, c.lower}, {3, 5, c.bottom}});
        EXPECT_EQ(regionOwner(a.e, middle), c.owner) << c.name;
    }
}

TEST(RegionOwner, BorderVoteCountsDeadChainsForTheOtherSide)
{
    Analysed a(kWalls);
    const Ren &middle = a.regionAt(3, 3);
    // Living walls of both colours: no vote.
    EXPECT_EQ(borderVote(a.e, middle), 0);
    // With the white wall dead, every chain around votes black.
    for (int16_t t : middle.touching) {
        Ren *r = a.e.board->renTable.get(t);
        if (r->colour == 2)
            r->groupDead = 1;
    }
    EXPECT_EQ(borderVote(a.e, middle), 1);
    // A seki group next to the region silences the vote.
    Ren *black = a.e.board->renTable.at(2, 3);
    a.e.board->gunTable.get(black->groupNumber)->seki = 1;
    EXPECT_EQ(borderVote(a.e, middle), 0);
}

TEST(JiStatus, CloseReachOfOneColourLeansThePoint)
{
    Analysed a({
        ".....",
        ".....",
        "..X..",
        ".....",
        ".....",
    });
    // Next to the stone only black reaches: +1, doubled where no open
    // point without leaning touches it.
    EXPECT_GT(jiStatusFirstPass(a.e, 3, 2), 0);
    EXPECT_GT(a.e.jiStatus[3][2], 0);
    EXPECT_EQ(a.e.jiStatus[3][3], 0) << "a living stone leans nowhere";
}

} // namespace
} // namespace quorban

namespace quorban {
namespace {

TEST(FailureReset, ScratchBoardSelectorAndMovesStartClean)
{
    // The white stone is in atari; extending at (3, 3) is self-atari.
    Analysed a({
        "..X..",
        ".XOX.",
        ".X.X.",
        "..X..",
        ".....",
    });
    Engine &e = a.e;
    // A reading broken off halfway: trial stones on the scratch board, moves
    // applied, the selector still on the scratch board.
    e.selector = 2;
    e.scratch->stones[4][5] = 1;
    e.scratch->stones[3][2] = 0;
    e.scratch->tejun.current = 3;
    e.scratch->tejun.length = 4;
    e.scratch->tejun.captured[2].push_back(Point{3, 2});
    e.suppressRelations = true;
    resetAfterFailure(e);
    EXPECT_EQ(e.selector, 1);
    EXPECT_FALSE(e.suppressRelations);
    EXPECT_EQ(e.scratch->tejun.current, 0);
    EXPECT_EQ(e.scratch->tejun.length, 0);
    EXPECT_TRUE(e.scratch->tejun.captured[2].empty());
    for (int x = 0; x <= 6; ++x)
        for (int y = 0; y <= 6; ++y)
            ASSERT_EQ(e.scratch->stones[x][y], e.board->stones[x][y]) << x << "," << y;
    // The next analysis from this state gives the same verdicts as before.
    const int16_t before = e.board->dead[3][2];
    prepareScratch(e);
    runAnalysis(e);
    EXPECT_EQ(e.board->dead[3][2], before);
    EXPECT_EQ(e.board->dead[3][2], 1) << "the white stone in atari is captured";
}

} // namespace
} // namespace quorban

namespace quorban {
namespace {

// Three stones of one colour around a point decide its leaning, whichever
// colour they are and whatever reaches it from the diagonals.
TEST(JiStatus, ShapeRuleHoldsForBothColours)
{
    const std::vector<std::string> blackAround = {
        ".....",
        ".OXO.",
        ".X.X.",
        ".OXO.",
        ".....",
    };
    std::vector<std::string> whiteAround = blackAround;
    for (auto &row : whiteAround)
        for (char &c : row)
            c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
    // The centre has four stones of one colour around it; open a side so that
    // exactly three remain.
    auto open = [](std::vector<std::string> rows) {
        rows[2][3] = '.';
        return rows;
    };
    Analysed black(open(blackAround));
    Analysed white(open(whiteAround));
    EXPECT_GT(jiStatusFirstPass(black.e, 3, 3), 0);
    EXPECT_LT(jiStatusFirstPass(white.e, 3, 3), 0);
    EXPECT_EQ(jiStatusFirstPass(black.e, 3, 3), -jiStatusFirstPass(white.e, 3, 3));
}

} // namespace
} // namespace quorban

namespace quorban {
namespace {

// White's eye at (4,2) has one living black diagonal at (3,3). Black can also
// take the open diagonal at (5,3); the white chains on either side of it
// (the top chain and the three stones below the eye) are then separated,
// so the eye is doubtful, not real.
TEST(EyePoint, OpenDiagonalBetweenTwoOwnChainsMakesTheEyeDoubtful)
{
    Analysed a({
        "..OOO....",
        ".OO.OO...",
        "..XO.....",
        "..XOX....",
        "..XO.....",
        ".........",
        ".........",
        ".........",
        ".........",
    });
    // The black stones stand (the rule reads living enemy diagonals) and the
    // open diagonal leans nowhere.
    for (auto [x, y] : {std::pair{3, 3}, {3, 4}, {3, 5}, {5, 4}})
        a.e.board->dead[x][y] = 0;
    a.setJi({{5, 3, 0}});
    EXPECT_EQ(classifyEyePoint(a.e, 4, 2, kWhite), 2);
    // Once the diagonal is white's own point, the eye is real.
    a.setJi({{5, 3, -2}});
    EXPECT_EQ(classifyEyePoint(a.e, 4, 2, kWhite), 3);
}

} // namespace
} // namespace quorban
