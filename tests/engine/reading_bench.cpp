// Reading every chain with one or two liberties on 19-line endgame positions.
#include "consistency.h"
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

} // namespace

BENCHMARK(BM_ReadAllChains)->DenseRange(0, int(std::size(kEndgamePositions)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
