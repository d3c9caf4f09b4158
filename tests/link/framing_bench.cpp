// Cutting one batch of N lines (about 100 bytes each) into the inbox.
#include "files/local_files.h"
#include "link/link.h"
#include "fakes.h"

#include <benchmark/benchmark.h>

using namespace kobanza;
using namespace kobanza::testing;

// Each line is padded to exactly 100 bytes including its CRLF: the padding is 100 - 2 -
// line.size() bytes of 'x'.
static void CutBatch(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QByteArray batch;
    for (int i = 0; i < lines; ++i) {
        QByteArray line = "SSTA:" + QByteArray::number(100 + i % 200) + ":0012:\x8e\x52\x93\x63\x20\x8b\xe3\x92\x69:";
        line += QByteArray(100 - 2 - line.size(), 'x');
        batch += line + "\r\n";
    }
    LocalFiles files(QStringLiteral("/nonexistent"));
    FakeTransport transport;
    FakeDialogs dialogs;
    Link link(transport, dialogs, files);
    for (auto _ : state) {
        // Every iteration queues the whole batch again and cuts all of it, so the byte count per
        // iteration is batch.size().
        transport.queueRead(batch);
        link.receiveMessages();
        benchmark::DoNotOptimize(link.inboxCount());
    }
    state.SetBytesProcessed(state.iterations() * batch.size());
    // Together with Complexity(oN), this lets the library fit the time across 1250 to 20000 lines
    // against a linear curve.
    state.SetComplexityN(lines);
}
BENCHMARK(CutBatch)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
