// How long the lobby takes for a burst of table-status lines, each
// changing one row of the ranking room's 200 tables.
#include "fakes.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "link/link.h"
#include "lobby/lobby.h"
#include "session/program_state.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

constexpr int kLines = 10000;

// Lines that each change their table: a table turns from waiting to a game
// to vacant and back, round the 200 tables.
QStringList burst()
{
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        const int table = i % 200 + 1;
        const QString channel = QStringLiteral("%1").arg(table, 3, 10, QLatin1Char('0'));
        switch ((i / 200) % 3) {
        case 0:
            lines.append(channel + QStringLiteral("wait*abc%1%2:%22430:山田三段 12位:1").arg(i % 99999 + 1, 5, 10, QLatin1Char('0')).arg(2430));
            break;
        case 1:
            lines.append(channel + QStringLiteral("fight*abc00001abc00002@%1::山田三段 12位対佐藤二段 15位:%2")
                                       .arg(i % 300, 3, 10, QLatin1Char('0')).arg(i % 7 + 2));
            break;
        default:
            lines.append(channel + QStringLiteral("vacant::"));
        }
    }
    return lines;
}

struct Bench {
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    Link link{transport, dialogs, files};
    Identity identity;
    RoomState room;
    std::unique_ptr<Lobby> lobby;

    Bench()
    {
        identity.userId = QStringLiteral("abc09999");
        room.roomCode = QStringLiteral("ra");
        transport.connectToHost(QStringLiteral("club"), 7000);
        lobby = std::make_unique<Lobby>(link, files, timers, dialogs, identity, room);
    }
};

// Recognition and the row update, line by line.
void BM_HandleTableLines(benchmark::State &state)
{
    Bench b;
    const QStringList lines = burst();
    int changes = 0;
    QObject::connect(b.lobby.get(), &Lobby::tableChanged, [&](int) { ++changes; });
    for (auto _ : state) {
        for (const QString &l : lines)
            b.lobby->handleLine(l);
    }
    state.counters["rows_changed_per_line"] = double(changes) / double(state.iterations() * kLines);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_HandleTableLines)->Unit(benchmark::kMillisecond);

// The whole tick: one read of the burst, cut into the inbox, decoded and
// dispatched, then the counters.
void BM_TickWithABurst(benchmark::State &state)
{
    Bench b;
    QByteArray bytes;
    for (const QString &l : burst())
        bytes += cp932::encode(l) + "\r\n";
    b.lobby->activate();
    for (auto _ : state) {
        state.PauseTiming();
        b.transport.queueRead(bytes);
        state.ResumeTiming();
        b.lobby->tick();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TickWithABurst)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
