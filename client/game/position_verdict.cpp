/*
 * Turns a position into a PositionVerdict by asking a PositionEngine. JudgePosition maps the
 * board's cell codes to the engine's colours and checks the engine's answer. On success it sorts
 * each point's status into dead stones and black or white territory, adds these to the prisoners
 * taken in play, and lets the shared count code decide the outcome with komi. Every other answer
 * becomes a verdict carrying only a state and its fixed text, and fillOverlay draws nothing for
 * it.
 */
#include "game/position_verdict.h"

#include "board/go_board.h"
#include "game/position_engine.h"

namespace kobanza {

namespace {
// Any code other than black or white, including an unknown one, is given to the engine as empty.
int engineColour(int cellCode)
{
    return cellCode == cell::Black ? 1 : cellCode == cell::White ? 2 : 0;
}

// Builds a verdict with no marks, no tally and no outcome.
PositionVerdict without(PositionVerdict::State state, int size, const QString &text)
{
    PositionVerdict v;
    v.state = state;
    v.size = size;
    v.text = text;
    return v;
}
} // namespace

void PositionVerdict::fillOverlay(BoardOverlay &overlay) const
{
    if (!decided())
        return;
    for (const BoardPoint &p : dead)
        overlay.setDead(p, true);
    for (const BoardPoint &p : blackTerritory)
        overlay.setTerritory(p, BoardOverlay::Territory::Black);
    for (const BoardPoint &p : whiteTerritory)
        overlay.setTerritory(p, BoardOverlay::Territory::White);
}

PositionVerdict JudgePosition(PositionEngine *engine, int size, const QVector<int> &cells, int blackPrisoners,
    int whitePrisoners, QStringView komiCode)
{
    using State = PositionVerdict::State;
    // The board's shape is checked before the engine is, so a malformed board reads as failed even
    // when there is no engine.
    if (size < 1 || cells.size() != size * size)
        return without(State::Failed, size, kVerdictFailed);
    if (!engine)
        return without(State::Missing, size, kVerdictMissing);

    QVector<int> colours(cells.size());
    for (int i = 0; i < cells.size(); ++i)
        colours[i] = engineColour(cells[i]);
    // Whatever engine answers, only a checked answer is drawn.
    const EngineJudgement j = CheckedJudgement(engine->judge(size, colours), size, colours);
    // An answer of 1 means a region was left open; any other nonzero answer counts as a failure.
    if (j.result == 1)
        return without(State::Undecided, size, kVerdictUndecided);
    if (j.result != 0)
        return without(State::Failed, size, kVerdictFailed);

    PositionVerdict v;
    v.state = State::Decided;
    v.size = size;
    v.tally.blackPrisoners = blackPrisoners;
    v.tally.whitePrisoners = whitePrisoners;
    // The territory and the dead stones are added on top of the prisoners already stored in the
    // tally.
    wire::count::AddJudgement(v.tally, j.status, colours);
    for (int i = 0; i < j.status.size(); ++i) {
        // Index i maps back to a 1-based point: on a 9-board, i = 11 gives x = 11 % 9 + 1 = 3 and
        // y = 11 / 9 + 1 = 2.
        const BoardPoint p{i % size + 1, i / size + 1};
        const int s = j.status[i];
        // Statuses 1 and 2 become black's and white's territory. Status 3 or 6 marks a dead stone
        // only where a stone stands, and any other status draws nothing.
        if (s == 1)
            v.blackTerritory.append(p);
        else if (s == 2)
            v.whiteTerritory.append(p);
        else if ((s == 3 || s == 6) && colours[i] != 0)
            v.dead.append(p);
    }
    v.outcome = wire::count::Decide(v.tally, komiCode);
    v.text = v.outcome->line;
    return v;
}

PositionVerdict JudgePosition(PositionEngine *engine, const GoBoard &board, QStringView komiCode)
{
    const int n = board.size();
    QVector<int> cells(n * n);
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
            cells[(y - 1) * n + (x - 1)] = board.cell({x, y});
    // Black's prisoners are the white stones taken, so captured(White) is passed as
    // blackPrisoners.
    return JudgePosition(
        engine, n, cells, board.captured(StoneColour::White), board.captured(StoneColour::Black), komiCode);
}

} // namespace kobanza
