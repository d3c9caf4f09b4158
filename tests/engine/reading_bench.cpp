// Reading every chain with one or two liberties on 19-line endgame positions.
#include "consistency.h"
#include "board.h"
#include "reading.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

#include "endgame_positions.inc"

void BM_ReadAllChains(benchmark::State &state)
{
    const auto &rows = kEndgamePositions[state.range(0)];
    auto e = quorban::testing::makeEngine(rows);
    quorban::testing::analyseBoard(*e, false);
    for (auto _ : state) {
        quorban::readAllChains(*e);
        benchmark::ClobberMemory();
    }
}

// The board steps that come before the reading: chains, Toru, Utenai, UtuTrr.
void BM_BoardSteps(benchmark::State &state)
{
    const auto &rows = kEndgamePositions[state.range(0)];
    auto e = quorban::testing::makeEngine(rows);
    for (auto _ : state) {
        quorban::testing::analyseBoard(*e, false);
        benchmark::ClobberMemory();
    }
}

// Stone relations, reach and chain links after the reading.
void BM_Relations(benchmark::State &state)
{
    const auto &rows = kEndgamePositions[state.range(0)];
    auto e = quorban::testing::makeEngine(rows);
    quorban::testing::analyseBoard(*e, true);
    for (auto _ : state) {
        quorban::resetPointMaps(*e->board);
        quorban::markCapturedChains(*e);
        quorban::testing::analyseRelations(*e);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_BoardSteps)->DenseRange(0, int(std::size(kEndgamePositions)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Relations)->DenseRange(0, int(std::size(kEndgamePositions)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAllChains)->DenseRange(0, int(std::size(kEndgamePositions)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
