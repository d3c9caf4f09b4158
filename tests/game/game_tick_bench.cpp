// How long one game tick takes for a burst of 200 lines: 100 stones of the
// opponent (free-play review, so that every one of them is placed on the
// board and acknowledged within the same tick) between 100 lines of talk,
// watchers and acknowledgements.
#include "fakes.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "link/link.h"
#include "wire/cp932.h"
#include "wire/game_lines.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

QByteArray burst()
{
    QByteArray bytes;
    const QByteArray opponent = cp932::encode(QStringLiteral("佐藤 ２級:"));
    for (int i = 0; i < 100; ++i) {
        // Stones fill rows left to right from (1, 1) in alternating colours; the last, i = 99,
        // lands at x = 5, y = 6, the point checked after each tick.
        const int x = i % 19 + 1, y = i / 19 + 1;
        const StoneColour c = i % 2 ? StoneColour::White : StoneColour::Black;
        bytes += opponent
                 + cp932::encode(wire::MoveLine(wire::GameCommand::ReviewStone, u'\\', c,
                                                PointCode({x, y})))
                 + "\r\n";
        // Each stone is followed by one of three other lines in turn: the opponent's talk, a
        // watcher's line without his prefix, or his acknowledgement.
        switch (i % 3) {
        case 0:
            bytes += opponent + cp932::encode(wire::TalkLine(u'\\', QStringLiteral("なるほど、そこですか。"))) + "\r\n";
            break;
        case 1:
            bytes += cp932::encode(QStringLiteral("見物%1 初段:/CHANNELIN").arg(i)) + "\r\n";
            break;
        default:
            bytes += opponent + "/DOKT12!\r\n";
        }
    }
    return bytes;
}

// Members are built in declaration order, so the folder exists before LocalFiles, and the fakes
// before the Link and the window that take them.
struct Bench {
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeClock clock;
    Link link{transport, dialogs, files};
    std::unique_ptr<GameWindow> window;

    Bench()
    {
        transport.connectToHost(QStringLiteral("club"), 7000);
        GameSetup s;
        s.ownId = QStringLiteral("abc00001");
        s.ownName = QStringLiteral("山田");
        s.ownGrade = QStringLiteral("三段");
        s.opponentId = QStringLiteral("abc00002");
        s.opponentName = QStringLiteral("佐藤");
        s.opponentGrade = QStringLiteral("２級");
        s.roomCode = QStringLiteral("gr");
        window = std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, s);
        window->start();
        // Free-play review is entered with one line and one tick before any timing, so the
        // measured tick handles only the burst.
        transport.queueRead(cp932::encode(QStringLiteral("佐藤 ２級:/FREEUTI")) + "\r\n");
        window->tick();
    }
};

void BM_GameTick200Lines100Stones(benchmark::State &state)
{
    const QByteArray bytes = burst();
    for (auto _ : state) {
        // Building the window and queueing the burst are kept out of the measured time; the timed
        // part is the one tick.
        state.PauseTiming();
        Bench b;
        b.transport.queueRead(bytes);
        state.ResumeTiming();
        b.window->tick();
        benchmark::DoNotOptimize(b.window->board().cell({1, 1}));
        state.PauseTiming();
        // An empty (5, 6) means the last stone of the burst was not placed, and the timing would
        // not measure the intended work.
        if (!b.window->board().stoneAt({5, 6}))
            state.SkipWithError("the stones were not placed");
        // The window is destroyed while timing is paused.
        b.window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameTick200Lines100Stones)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
