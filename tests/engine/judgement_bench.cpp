// The whole judgement as the client runs it (SetBanSize, SetGoban for every
// point, ThinkDeathAndJi, GetStatus for every point) on finished 19-line games.
//
// The games are the SGF files in the folders named by KOBANZA_BENCH_GAMES
// (separated by ':'), by default the shared game collections next to the
// checkout; without any, the endgame positions of the reading benchmark.
// BM_JudgeEachGame times every game on its own and reports the median and the
// slowest game per judgement, in elapsed time and in the thread's CPU time
// (which other work on a busy machine does not inflate); BM_JudgeGame/<i>
// times one game.
#include "quorban.h"
#include "sgf.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#include "endgame_positions.inc"

struct BenchGame {
    std::string name;
    int size = 19;
    std::vector<int> stones; // [x * 32 + y]
};

std::vector<std::string> gameFolders()
{
    std::vector<std::string> out;
    const char *env = std::getenv("KOBANZA_BENCH_GAMES");
    std::string list = env ? env : KOBANZA_DEFAULT_BENCH_GAMES;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ':'))
        if (!item.empty())
            out.push_back(item);
    return out;
}

std::vector<BenchGame> loadGames()
{
    namespace fs = std::filesystem;
    std::vector<BenchGame> games;
    for (const std::string &folder : gameFolders()) {
        std::error_code ec;
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".sgf")
                files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const fs::path &p : files) {
            std::ifstream in(p, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            auto game = judge::parseSgf(text.str(), error);
            if (!game || game->size != 19)
                continue;
            judge::Position pos = judge::replay(*game);
            games.push_back({p.filename().string(), pos.size, pos.stones});
        }
    }
    if (games.empty())
        for (size_t i = 0; i < std::size(kEndgamePositions); ++i) {
            BenchGame g{"endgame " + std::to_string(i), 19, std::vector<int>(32 * 32, 0)};
            const auto &rows = kEndgamePositions[i];
            for (int y = 1; y <= 19; ++y)
                for (int x = 1; x <= 19; ++x) {
                    const char c = rows[size_t(y - 1)][size_t(x - 1)];
                    g.stones[size_t(x * 32 + y)] = c == 'X' ? 1 : c == 'O' ? 2 : 0;
                }
            games.push_back(std::move(g));
        }
    return games;
}

const std::vector<BenchGame> &games()
{
    static const std::vector<BenchGame> all = loadGames();
    return all;
}

double cpuMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

int judge(const BenchGame &g)
{
    SetBanSize(int16_t(g.size));
    for (int y = 1; y <= g.size; ++y)
        for (int x = 1; x <= g.size; ++x)
            SetGoban(int16_t(x), int16_t(y), int16_t(g.stones[size_t(x * 32 + y)]));
    int sum = ThinkDeathAndJi();
    for (int y = 1; y <= g.size; ++y)
        for (int x = 1; x <= g.size; ++x)
            sum += GetStatus(int16_t(x), int16_t(y));
    return sum;
}

void BM_JudgeEachGame(benchmark::State &state)
{
    const auto &all = games();
    if (all.empty()) {
        state.SkipWithError("no games");
        return;
    }
    QuorStart();
    std::vector<double> best(all.size(), 1e30), bestCpu(all.size(), 1e30);
    for (auto _ : state)
        for (size_t i = 0; i < all.size(); ++i) {
            const double c0 = cpuMicros();
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(judge(all[i]));
            const auto t1 = std::chrono::steady_clock::now();
            const double c1 = cpuMicros();
            best[i] = std::min(best[i], std::chrono::duration<double, std::micro>(t1 - t0).count());
            bestCpu[i] = std::min(bestCpu[i], c1 - c0);
        }
    QuorEnd();
    std::sort(bestCpu.begin(), bestCpu.end());
    // Each game's fastest run, so that other work on the machine does not
    // count; the median and the slowest of those.
    std::vector<double> sorted = best;
    std::sort(sorted.begin(), sorted.end());
    const size_t worst = size_t(std::max_element(best.begin(), best.end()) - best.begin());
    state.counters["games"] = double(all.size());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["worst_us"] = sorted.back();
    state.counters["median_cpu_us"] = bestCpu[bestCpu.size() / 2];
    state.counters["worst_cpu_us"] = bestCpu.back();
    state.SetLabel("slowest " + all[worst].name);
}

void BM_JudgeGame(benchmark::State &state)
{
    const auto &all = games();
    const size_t i = size_t(state.range(0));
    if (i >= all.size()) {
        state.SkipWithError("no such game");
        return;
    }
    QuorStart();
    for (auto _ : state)
        benchmark::DoNotOptimize(judge(all[i]));
    QuorEnd();
    state.SetLabel(all[i].name);
}

} // namespace

BENCHMARK(BM_JudgeEachGame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JudgeGame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
