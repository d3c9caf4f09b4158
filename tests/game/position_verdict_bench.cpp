// The verdict of one 19-line position ("形勢判断") as the watching window
// asks for it: the position handed to Quorban loaded from the build, every
// point read back, the marks collected and the score decided. Reported,
// not asserted: build/tests/game/position_verdict_bench
//
// The position is a finished game from the shared game collection next to
// the checkout (KOBANZA_BENCH_GAME names another SGF file), and the same
// game at half its moves for a game in progress. Without the file the
// benchmarks say so and are skipped. KOBANZA_QUORBAN_LIBRARY names another
// build of the engine.
#include "game/position_engine.h"
#include "game/position_verdict.h"
#include "sgf.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QVector>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

using namespace kobanza;

namespace {

struct BenchPosition {
    int size = 19;
    QVector<int> cells; // 0 empty, 9 black, 8 white, row by row from the top
    int blackPrisoners = 0;
    int whitePrisoners = 0;
};

std::optional<judge::Game> readGame(std::string &error)
{
    const char *env = std::getenv("KOBANZA_BENCH_GAME");
    const std::string path = env ? env : KOBANZA_DEFAULT_BENCH_GAME;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no game file at " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto game = judge::parseSgf(text.str(), error);
    if (game && game->size != 19) {
        error = path + " is not a 19-line game";
        return std::nullopt;
    }
    return game;
}

// The game after `fraction` of its nodes.
std::optional<BenchPosition> position(double fraction, std::string &error)
{
    std::optional<judge::Game> game = readGame(error);
    if (!game)
        return std::nullopt;
    game->nodes.resize(std::size_t(double(game->nodes.size()) * fraction));
    const judge::Position p = judge::replay(*game);
    BenchPosition out;
    out.size = p.size;
    out.cells.resize(p.size * p.size);
    for (int y = 1; y <= p.size; ++y)
        for (int x = 1; x <= p.size; ++x) {
            const int c = p.at(x, y);
            out.cells[(y - 1) * p.size + (x - 1)] = c == 1 ? cell::Black : c == 2 ? cell::White : cell::Empty;
        }
    out.blackPrisoners = p.capturedByBlack;
    out.whitePrisoners = p.capturedByWhite;
    return out;
}

void verdictOf(benchmark::State &state, double fraction)
{
    std::string error;
    const std::optional<BenchPosition> pos = position(fraction, error);
    if (!pos) {
        state.SkipWithError(error.c_str());
        return;
    }
    // KOBANZA_QUORBAN_LIBRARY may name another build of the engine (an
    // optimised one beside a debug client).
    QuorbanLibrary engine(qEnvironmentVariable("KOBANZA_QUORBAN_LIBRARY", QStringLiteral(KOBANZA_QUORBAN_LIBRARY)));
    if (!engine.loaded()) {
        state.SkipWithError("Quorban did not load");
        return;
    }
    PositionVerdict v;
    for (auto _ : state) {
        v = JudgePosition(&engine, pos->size, pos->cells, pos->blackPrisoners, pos->whitePrisoners, u"K65");
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(v.text.toStdString() + " dead " + std::to_string(v.dead.size()) + " territory "
        + std::to_string(v.blackTerritory.size()) + "/" + std::to_string(v.whiteTerritory.size()));
}

void BM_VerdictFinishedGame(benchmark::State &state)
{
    verdictOf(state, 1.0);
}
void BM_VerdictGameInProgress(benchmark::State &state)
{
    verdictOf(state, 0.5);
}

BENCHMARK(BM_VerdictFinishedGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerdictGameInProgress)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
