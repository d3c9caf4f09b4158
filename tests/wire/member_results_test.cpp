// A member's results: the "/seiseki" answer in its three widths, what a
// reader does with other lengths and with damaged fields, and the counts
// the club takes from a results history.
#include "wire/member_results.h"

#include <gtest/gtest.h>

namespace kobanza::wire {
namespace {

TEST(MemberResults, RequestLine)
{
    EXPECT_EQ(ResultsRequestLine(QStringLiteral("abc12345")), QStringLiteral("/SEISEKIabc12345"));
}

TEST(MemberResults, AnswersAreReadByTheLengthOfTheirResults)
{
    const struct {
        const char *line;
        std::optional<MemberResults> read;
    } cases[] = {
        {"/seiseki243000120034120503", MemberResults{2430, 12, 34, 12, 5, 3}},         // 14: 4 + 4
        {"/seiseki2430123450034120503", MemberResults{2430, 12345, 34, 12, 5, 3}},     // 15: 5 + 4
        {"/seiseki24301234512345120503", MemberResults{2430, 12345, 12345, 12, 5, 3}}, // 16: 5 + 5
        {"/seiseki24300012003120503", MemberResults{2430, 0, 0, 12, 5, 3}},           // 13: totals unread
        {"/seiseki2430120503", MemberResults{2430, 0, 0, 12, 5, 3}},                    // recent part only
        {"/seiseki243012050", std::nullopt},                                           // too short
        {"/seiseki24x000120034120503", std::nullopt},
        {"/seiseki2430001200341205x3", std::nullopt},
        {"/seiseki2430001 0034120503", std::nullopt},
        {"山田:/seiseki243000120034120503", std::nullopt},                             // talk, not the club
        {"/SEISEKI243000120034120503", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseResultsReply(QString::fromUtf8(c.line)), c.read) << c.line;
}

TEST(MemberResults, EveryWidthReadsBackAndFieldsAreHeld)
{
    for (const MemberResults r : {MemberResults{2430, 12, 34, 12, 5, 3}, MemberResults{9999, 12345, 9999, 30, 0, 30},
                                  MemberResults{0, 0, 10000, 0, 30, 0}, MemberResults{}}) {
        EXPECT_EQ(ParseResultsReply(ResultsReplyLine(r)), r) << ResultsReplyLine(r).toStdString();
    }
    // Out of range values are held to their fields, never shifting the next.
    EXPECT_EQ(ResultsReplyLine({12000, -3, 100000, 130, 2, 120}), QStringLiteral("/seiseki99990000099999990299"));
}

TEST(MemberResults, TheClubCountsTheLastThirtyGamesAndTheRunOfWins)
{
    // Newest first: three wins, a loss, then 40 more games alternating.
    QString history = QStringLiteral("-10261213 1K1K0CCはなこ 二段-11261212 1K1K0JJたろう 初段")
                    + QStringLiteral("-10261211 1K1K0CC太郎－二 初段+09261210 1S1K012次郎＋ ３級");
    for (int i = 0; i < 40; ++i)
        history += (i % 2 ? QStringLiteral("+") : QStringLiteral("-")) + QStringLiteral("10261201 1K1K0CCX 初段");
    const MemberResults r = ResultsFromHistory(2430, 300, 200, history);
    EXPECT_EQ(r, (MemberResults{2430, 300, 200, 3 + 13, 1 + 13, 3}));
    EXPECT_EQ(ResultsFromHistory(1500, 0, 0, QString()), (MemberResults{1500, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ResultsFromHistory(1500, 1, 1, QStringLiteral("+10261213 1K1K0CCA 初段-10261212 1K1K0CCB 初段")).run, 0);
}

} // namespace
} // namespace kobanza::wire
