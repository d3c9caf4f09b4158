// The club's recognition of what a client sends: any bytes, one line.
#include "wire/client_lines.h"
#include "wire/game_lines.h"
#include "wire/negotiation.h"
#include "wire/review_lines.h"
#include "wire/table_text.h"
#include "wire/tournament_records.h"
#include "wire/cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kobanza::wire;
    const QString line = kobanza::cp932::decode(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const ClientLine recognised = RecogniseClientLine(line);
    (void)ParseLogin(line);
    (void)ParseTableEntry(line);
    (void)ParseTableEntry(recognised.argument);
    // The game lines the club reads from players, and what a client reads
    // of them once relayed.
    (void)ParseGameText(line);
    (void)ParseOpeningReportArgument(line);
    (void)ParseResultReport(line);
    // The tournament records: the club reads the requests, the record
    // window the list and the record.
    (void)ParseTournamentRecordRequest(line);
    (void)ParseTournamentList(line);
    for (const int size : {9, 19, 21})
        (void)ParseTournamentRecord(line, size);
    // The post-game review's lines and the record a joining member is sent.
    (void)review::ParseReviewText(line);
    (void)review::ParseRecordLine(line);
    // Every table text is recognised once, as the club and the windows do.
    (void)RecogniseTableText(line);
    if (const auto relayed = SplitRelayed(line)) {
        (void)ParseGameText(relayed->text);
        (void)RecogniseTableText(relayed->text);
    }
    return 0;
}
