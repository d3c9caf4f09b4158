// The engine's view of a position ("形勢判断") on scripted engines: a
// decided position with its marks and score, an undecided one, a failing
// engine, an answer that does not fit the position, and no engine at all.
// The position is never changed by asking.
#include "board/go_board.h"
#include "game/position_engine.h"
#include "game/position_verdict.h"

#include <gtest/gtest.h>

using namespace kobanza;

namespace {

// Answers from a script and remembers what it was asked.
class ScriptedEngine final : public PositionEngine {
public:
    EngineJudgement judge(int size, const QVector<int> &colours) override
    {
        ++calls;
        givenSize = size;
        given = colours;
        return answer;
    }
    EngineJudgement answer;
    int calls = 0;
    int givenSize = 0;
    QVector<int> given;
};

// A 9-line position: black's wall on column 3, white's on column 7, dame
// between them, and a white stone at (1, 1) inside black's area.
GoBoard position()
{
    GoBoard b(9);
    for (int y = 1; y <= 9; ++y) {
        b.setStone({3, y}, StoneColour::Black);
        b.setStone({7, y}, StoneColour::White);
    }
    b.setStone({1, 1}, StoneColour::White);
    return b;
}

// The engine's verdict on it: (1, 1) dead, columns 1-2 black's, 8-9 white's.
EngineJudgement decided()
{
    EngineJudgement j;
    j.result = 0;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            j.status << (x == 1 && y == 1 ? 3 : x <= 2 ? 1 : x >= 8 ? 2 : x == 3 || x == 7 ? 9 : 0);
    return j;
}

struct Case {
    const char *name;
    EngineJudgement answer;
    bool noEngine;
    PositionVerdict::State state;
    QString text;
};

class VerdictCases : public ::testing::TestWithParam<Case> { };

TEST_P(VerdictCases, AsksTheEngineAndLeavesThePositionAlone)
{
    const Case &c = GetParam();
    ScriptedEngine engine;
    engine.answer = c.answer;
    const GoBoard board = position();
    const PositionVerdict v = JudgePosition(c.noEngine ? nullptr : &engine, board, u"K65");

    EXPECT_EQ(v.state, c.state);
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(engine.calls, c.noEngine ? 0 : 1);
    if (!c.noEngine) {
        // Engine colours row by row from the top: 1 black, 2 white.
        EXPECT_EQ(engine.givenSize, 9);
        EXPECT_EQ(engine.given.value(0), 2);
        EXPECT_EQ(engine.given.value(1), 0);
        EXPECT_EQ(engine.given.value(2), 1);
        EXPECT_EQ(engine.given.value(6), 2);
        EXPECT_EQ(engine.given.value(9 + 2), 1);
    }
    EXPECT_EQ(board.cell({1, 1}), cell::White);
    EXPECT_EQ(board.cell({2, 2}), cell::Empty);

    BoardOverlay overlay;
    v.fillOverlay(overlay);
    EXPECT_EQ(overlay.dead({1, 1}), v.decided());
    EXPECT_EQ(overlay.territory({2, 3}), v.decided() ? BoardOverlay::Territory::Black : BoardOverlay::Territory::None);
    EXPECT_EQ(overlay.territory({8, 3}), v.decided() ? BoardOverlay::Territory::White : BoardOverlay::Territory::None);
    if (!v.decided()) {
        EXPECT_TRUE(v.dead.isEmpty());
        EXPECT_TRUE(v.blackTerritory.isEmpty());
        EXPECT_FALSE(v.outcome.has_value());
    }
}

EngineJudgement withResult(int result)
{
    EngineJudgement j;
    j.result = result;
    return j;
}

EngineJudgement stoneVerdictOnEmptyPoint()
{
    EngineJudgement j = decided();
    j.status[1] = 3; // (2, 1) is empty: no dead stone can stand there
    return j;
}

// Black: 17 points + the dead stone's point + its prisoner = 19; white: 18
// points + 6 whole points of komi = 24.
INSTANTIATE_TEST_SUITE_P(Table, VerdictCases,
    ::testing::Values(Case{"Decided", decided(), false, PositionVerdict::State::Decided, u"白5目半勝ち"_qs},
        Case{"Undecided", withResult(1), false, PositionVerdict::State::Undecided, kVerdictUndecided},
        Case{"EngineFailed", withResult(-2), false, PositionVerdict::State::Failed, kVerdictFailed},
        Case{"NotRun", withResult(-1), false, PositionVerdict::State::Failed, kVerdictFailed},
        Case{"AnswerDoesNotFit", stoneVerdictOnEmptyPoint(), false, PositionVerdict::State::Failed, kVerdictFailed},
        Case{"NoEngine", decided(), true, PositionVerdict::State::Missing, kVerdictMissing}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(PositionVerdict, TalliesAsTheCountDoes)
{
    ScriptedEngine engine;
    engine.answer = decided();
    const PositionVerdict v = JudgePosition(&engine, position(), u"K65");
    // (1, 1) dead: a point and a prisoner for black.
    EXPECT_EQ(v.tally.blackTerritory, 18);
    EXPECT_EQ(v.tally.blackPrisoners, 1);
    EXPECT_EQ(v.tally.whiteTerritory, 18);
    EXPECT_EQ(v.dead, (QList<BoardPoint>{BoardPoint{1, 1}}));
    ASSERT_TRUE(v.outcome.has_value());
    EXPECT_EQ(v.outcome->blackTotal, 19);
    EXPECT_EQ(v.outcome->whiteTotal, 24); // 18 + 6 whole points of komi

    // Prisoners taken in play count too: two for black.
    QVector<int> cells(81);
    const GoBoard b = position();
    for (int i = 0; i < 81; ++i)
        cells[i] = b.cell({i % 9 + 1, i / 9 + 1});
    EXPECT_EQ(JudgePosition(&engine, 9, cells, 2, 0, u"K65").text, u"白3目半勝ち"_qs);
    EXPECT_EQ(JudgePosition(&engine, 9, cells, 2, 0, u"K00").text, u"黒3目勝ち"_qs);
}

TEST(PositionVerdict, CellsThatDoNotFillTheBoardAreNoPosition)
{
    ScriptedEngine engine;
    engine.answer = decided();
    EXPECT_EQ(JudgePosition(&engine, 9, QVector<int>(7), 0, 0, u"K65").state, PositionVerdict::State::Failed);
    EXPECT_EQ(JudgePosition(&engine, 0, {}, 0, 0, u"K65").state, PositionVerdict::State::Failed);
    EXPECT_EQ(engine.calls, 0);
}

// The real engine through its library: black's wall on column 4, white's
// on column 6, the column between them dame.
TEST(PositionVerdict, QuorbanDecidesAClearPosition)
{
    QuorbanLibrary engine(QStringLiteral(KOBANZA_QUORBAN_LIBRARY));
    ASSERT_TRUE(engine.loaded()) << engine.errorString().toStdString();
    const struct {
        int size;
        QString text;
    } cases[] = {{9, u"ジゴ白勝ち"_qs}, {19, u"白190目勝ち"_qs}};
    for (const auto &c : cases) {
        GoBoard board(c.size);
        for (int y = 1; y <= c.size; ++y) {
            board.setStone({4, y}, StoneColour::Black);
            board.setStone({6, y}, StoneColour::White);
        }
        const PositionVerdict v = JudgePosition(&engine, board, u"K00");
        ASSERT_EQ(v.state, PositionVerdict::State::Decided) << c.size << v.text.toStdString();
        EXPECT_EQ(v.blackTerritory.size(), 3 * c.size);
        EXPECT_EQ(v.whiteTerritory.size(), (c.size - 6) * c.size);
        EXPECT_TRUE(v.dead.isEmpty());
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(board.cell({1, 1}), cell::Empty);
    }
}

} // namespace
