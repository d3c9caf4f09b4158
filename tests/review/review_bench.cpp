// One step of the review at the end of a long record (the position is
// rebuilt from the start at every step), and reading a record whose every
// move carries marks, a comment and three variation diagrams.
#include "ports_on_fakes.h"
#include "review/record_review.h"
#include "review/review_record.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kobanza;

OwnRecord longRecord(int moves, bool annotated)
{
    OwnRecord r;
    r.firstLine = QStringLiteral("2004年 3月 5日(金)");
    r.secondLine = QStringLiteral("白：山田 三段");
    r.thirdLine = QStringLiteral("黒：鈴木 二段");
    for (int i = 0; i < moves; ++i) {
        // Every point once, row by row: captures happen along the way.
        const BoardPoint p{1 + i % 19, 1 + (i / 19) % 19};
        QString entry = RecordMoveEntry(Move::stone(i % 2 ? StoneColour::White : StoneColour::Black, p), 19);
        if (annotated)
            entry += QStringLiteral("MA1010M△0303C第%1手の解説H1K1616S1717H2K0404H3S1515K1414").arg(i + 1);
        r.entries << entry;
    }
    r.result = QStringLiteral("黒の中押し勝ち");
    return r;
}

void StepAtTheEnd(benchmark::State &state)
{
    testing::PortsOnFakes f;
    const int moves = int(state.range(0));
    RecordReview review({f.files, f.timers}, {longRecord(moves, false), 19, {}, {}, {}, {}});
    review.goTo(moves - 1);
    for (auto _ : state) {
        review.forward();
        review.back();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(StepAtTheEnd)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void ReadAnnotatedRecord(benchmark::State &state)
{
    const OwnRecord record = longRecord(int(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadReviewRecord(record, 19));
}
BENCHMARK(ReadAnnotatedRecord)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
