// Listing a full thousand-folder of own records (1000 index lines), the
// hard-disk folder of 1000 record files, and renumbering that folder after
// its first record is deleted.
#include "files/local_files.h"
#include "library/record_actions.h"
#include "library/record_list.h"
#include "ports_on_fakes.h"
#include "records/game_records.h"
#include "records/record_file.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace kobanza;

// A record with 200 moves that alternate K and S, each with a four-digit coordinate (i % 19 + 1) *
// 100 + i / 19 + 1, e.g. i = 0 gives K0101, i = 1 gives S0201 and i = 20 gives K0202.
OwnRecord sample()
{
    OwnRecord r;
    r.firstLine = QStringLiteral("2004年 3月 5日(金)");
    r.secondLine = QStringLiteral("白：山田 三段");
    r.thirdLine = QStringLiteral("黒：鈴木 二段");
    for (int i = 0; i < 200; ++i)
        r.entries.append(QStringLiteral("%1%2")
                             .arg(i % 2 ? u'S' : u'K')
                             .arg((i % 19 + 1) * 100 + i / 19 + 1, 4, 10, QLatin1Char('0')));
    r.result = QStringLiteral("黒の中押し勝ち");
    return r;
}

void OwnThousand(benchmark::State &state)
{
    testing::PortsOnFakes f;
    QString index;
    // 1000 index lines built by GameIndexLine, one for each record number from 0, joined with CRLF
    // as in the own records' index file.
    for (int n = 0; n < 1000; ++n)
        index += GameIndexLine(n,
                     {QStringLiteral("2004年 3月 5日(金)"), QStringLiteral("白：山田 三段"), QStringLiteral("互先"),
                         QStringLiteral("○"), QStringLiteral("中押し"), 19})
            + QStringLiteral("\r\n");
    f.files.makeFolder(QStringLiteral("utikif"));
    f.files.writeAll(QStringLiteral("utikif/kiftl.txt"), index);
    // The saved count is set to 1000 as well, so the count and the index agree.
    f.files.writeInt(QStringLiteral("hozonkifsuu.txt"), 1000);
    RecordList list({f.files, f.dialogs, {}});
    // Only show and reading the line count are timed; the setup above runs once.
    for (auto _ : state) {
        list.show(RecordSource::Own);
        benchmark::DoNotOptimize(list.lines().size());
    }
}
BENCHMARK(OwnThousand)->Unit(benchmark::kMillisecond);

void HardDiskFolder(benchmark::State &state)
{
    testing::PortsOnFakes f;
    const QByteArray bytes = EncodeOwnRecord(sample());
    QDir().mkpath(f.files.path(kHardDiskRecordsFolder));
    // 1000 identical encoded record files, kif1.kbf to kif1000.kbf, in the hard-disk folder.
    for (int n = 1; n <= 1000; ++n) {
        QFile file(f.files.path(kHardDiskRecordsFolder + QStringLiteral("/kif%1.kbf").arg(n)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    RecordList list({f.files, f.dialogs, {}});
    for (auto _ : state) {
        list.show(RecordSource::HardDisk);
        benchmark::DoNotOptimize(list.lines().size());
    }
}
BENCHMARK(HardDiskFolder)->Unit(benchmark::kMillisecond);

// Each round deletes record 1 of 1000 and renumbers the other 999.
void RenumberAfterDelete(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray bytes = EncodeOwnRecord(sample());
    // Only files that do not exist yet are written, so after the first round fill puts back just
    // the files that the deletion and renumbering left missing.
    auto fill = [&] {
        for (int n = 1; n <= 1000; ++n) {
            QFile file(QDir(dir.path()).filePath(QStringLiteral("kif%1.kbf").arg(n)));
            if (!file.exists() && file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
    };
    for (auto _ : state) {
        // Refilling the folder and deleting kif1.kbf are left out of the time; only
        // RenumberRecords is measured.
        state.PauseTiming();
        fill();
        QFile::remove(QDir(dir.path()).filePath(QStringLiteral("kif1.kbf")));
        state.ResumeTiming();
        benchmark::DoNotOptimize(RenumberRecords(dir.path()));
    }
}
BENCHMARK(RenumberAfterDelete)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
