// The tournament records' lines: the list, the request for one record and
// the record, written and read back; damaged answers refused, member texts
// kept from breaking the fields.
#include "wire/tournament_records.h"

#include <gtest/gtest.h>

namespace kobanza::wire {
namespace {

// Holds both colours, a pass and the far corner {19, 19}; the round-trip test pins its exact line,
// where White's stones are written "$S", Black's "$K", each point as two two-digit numbers ({16,
// 4} becomes 1604) and the pass as 0000.
TournamentRecord sampleRecord()
{
    TournamentRecord r;
    r.black = QStringLiteral("黒：佐藤 三段");
    r.white = QStringLiteral("白：鈴木 ２級");
    r.handicap = QStringLiteral("３子局(K)");
    r.komi = QStringLiteral("K00");
    r.moves = {Move::stone(StoneColour::White, {16, 4}), Move::stone(StoneColour::Black, {3, 17}),
               Move::pass(StoneColour::White), Move::stone(StoneColour::Black, {19, 19})};
    return r;
}

// The request is accepted only as the whole, exact line: a trailing space or the answer's
// upper-case prefix is refused.
TEST(TournamentRecords, ListRequestIsTheWholeLine)
{
    EXPECT_EQ(TournamentListRequestLine(), QStringLiteral("/taikaikif"));
    EXPECT_TRUE(IsTournamentListRequest(TournamentListRequestLine()));
    EXPECT_FALSE(IsTournamentListRequest(u"/taikaikif "));
    EXPECT_FALSE(IsTournamentListRequest(u"/TAIKIF"));
}

// The second entry holds '@', ':' and CR LF: the written line keeps exactly three '@', one ending
// each entry including the empty one, and no line break, so those characters come back dropped
// ("a@b:c\r\nd" returns as "abcd").
TEST(TournamentRecords, ListRoundTripKeepsEntriesWhole)
{
    const QStringList entries = {QStringLiteral("26/12/13 黒：佐藤 三段 対 白：鈴木 ２級 互先"),
                                 QStringLiteral("a@b:c\r\nd"), QString()};
    const QString line = TournamentListLine(entries);
    EXPECT_EQ(line.count(u'@'), 3);
    EXPECT_FALSE(line.contains(u'\n'));
    const auto back = ParseTournamentList(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (QStringList{entries[0], QStringLiteral("abcd"), QString()}));
}

// An answer is "/TAIKIF", optionally after a "server:" prefix, followed by entries each ended by
// '@'; text after the last '@' is dropped, empty entries are kept, and the lower-case request form
// is no answer.
TEST(TournamentRecords, ListAnswers)
{
    struct Case {
        const char16_t *line;
        std::optional<QStringList> entries;
    } cases[] = {
        {u"/TAIKIF", QStringList{}},
        {u"/TAIKIFa@b@", QStringList{u"a"_qs, u"b"_qs}},
        {u"/TAIKIFa@b", QStringList{u"a"_qs}}, // an unended piece is no entry
        {u"server:/TAIKIFa@", QStringList{u"a"_qs}},
        {u"/TAIKIF@@", QStringList{QString(), QString()}},
        {u"/taikif a@", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseTournamentList(QString::fromUtf16(c.line)), c.entries) << QString::fromUtf16(c.line).toStdString();
}

// Only plain ASCII digits directly after a prefix at the line's start are read, leading zeros
// allowed ("007" is 7); zero, a sign, 1000, trailing letters and a full-width digit are refused.
TEST(TournamentRecords, RecordRequests)
{
    EXPECT_EQ(TournamentRecordRequestLine(7), QStringLiteral("/RQEKIF7"));
    struct Case {
        const char16_t *line;
        std::optional<int> number;
    } cases[] = {
        {u"/RQEKIF7", 7}, {u"/RQEKIF200", 200}, {u"/RQEKIF007", 7}, {u"/RQEKIF0", std::nullopt},
        {u"/RQEKIF", std::nullopt}, {u"/RQEKIF-1", std::nullopt}, {u"/RQEKIF1000", std::nullopt},
        {u"/RQEKIF12x", std::nullopt}, {u"/RQEKIF１", std::nullopt}, {u"x/RQEKIF1", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseTournamentRecordRequest(QString::fromUtf16(c.line)), c.number)
            << QString::fromUtf16(c.line).toStdString();
}

// The record line is "/SNDKIF", black and white names run together, ':', handicap and komi run
// together, ':', then the moves joined by ':'; a "server:" prefix before it parses to the same
// record.
TEST(TournamentRecords, RecordRoundTrip)
{
    const TournamentRecord r = sampleRecord();
    const QString line = TournamentRecordLine(r);
    EXPECT_EQ(line, QStringLiteral("/SNDKIF黒：佐藤 三段白：鈴木 ２級:３子局(K)K00:$S1604:$K0317:$S0000:$K1919"));
    EXPECT_EQ(ParseTournamentRecord(line), r);
    EXPECT_EQ(ParseTournamentRecord(QStringLiteral("server:") + line), r);
}

// The ':', '@' and '\r' in a name are lost on the way through, so the fields still split and the
// moves survive; a komi that is not a valid code comes back as "K00".
TEST(TournamentRecords, NamesCannotBreakTheFields)
{
    TournamentRecord r = sampleRecord();
    r.black = QStringLiteral("黒：a:b@c\r 三段");
    const QString line = TournamentRecordLine(r);
    const auto back = ParseTournamentRecord(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->black, QStringLiteral("黒：abc 三段"));
    EXPECT_EQ(back->moves, r.moves);
    r.komi = QStringLiteral("bad");
    EXPECT_EQ(ParseTournamentRecord(TournamentRecordLine(r))->komi, QStringLiteral("K00"));
}

// A trailing ':' after the last move is allowed; a missing conditions field, a one-digit komi, an
// unknown colour letter, a move without '$', an empty field before a move and "$K2020" are all
// refused.
TEST(TournamentRecords, RecordAnswers)
{
    // Players and conditions, as the record window reads them.
    struct Good {
        const char16_t *line;
        const char16_t *black, *white, *handicap, *komi;
        int moves;
    } good[] = {
        {u"/SNDKIF", u"", u"", u"", u"", 0}, // the empty answer
        {u"/SNDKIF黒：a 1級白：b 2級:互先K65:", u"黒：a 1級", u"白：b 2級", u"互先", u"K65", 0},
        {u"/SNDKIF黒：a 1級白：b 2級:互先K65:$K1604", u"黒：a 1級", u"白：b 2級", u"互先", u"K65", 1},
        {u"/SNDKIF黒：a 1級白：b 2級:互先K65:$K1604:", u"黒：a 1級", u"白：b 2級", u"互先", u"K65", 1},
        {u"/SNDKIF黒：a 1級白：b 2級:互先K65:$K2404", u"黒：a 1級", u"白：b 2級", u"互先", u"K65", 1},
        {u"/SNDKIF黒：a白：b:K00:", u"黒：a", u"白：b", u"", u"K00", 0}, // no grade marks
        {u"/SNDKIF黒：白井 初段白：段原 三段:２子局K00:", u"黒：白井 初段", u"白：段", u"２子局", u"K00", 0},
    };
    for (const auto &c : good) {
        const auto r = ParseTournamentRecord(QString::fromUtf16(c.line));
        ASSERT_TRUE(r) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(r->black, QString::fromUtf16(c.black));
        EXPECT_EQ(r->white, QString::fromUtf16(c.white));
        EXPECT_EQ(r->handicap, QString::fromUtf16(c.handicap));
        EXPECT_EQ(r->komi, QString::fromUtf16(c.komi));
        EXPECT_EQ(r->moves.size(), c.moves);
    }
    // The bare prefix is the empty answer: it parses, but to a record that reports itself empty.
    EXPECT_TRUE(ParseTournamentRecord(u"/SNDKIF"_qs)->isEmpty());
    for (const char16_t *bad : {u"", u"/sndkif黒：a 1級白：b 2級:互先K65:", u"/SNDKIF黒：a 1級白：b 2級",
                                u"/SNDKIF黒：a 1級白：b 2級:互先:", u"/SNDKIF黒：a 1級白：b 2級:互先K6:",
                                u"/SNDKIF黒：a 1級白：b 2級:互先K65:$X1604", u"/SNDKIF黒：a 1級白：b 2級:互先K65:$K2020",
                                u"/SNDKIF黒：a 1級白：b 2級:互先K65:K1604", u"/SNDKIF黒：a 1級白：b 2級:互先K65::$K1604"})
        EXPECT_FALSE(ParseTournamentRecord(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
}

// A caption is produced only for a letter K or S followed by two digits; the one-digit and
// unknown-letter codes give an empty caption rather than a failure.
TEST(TournamentRecords, KomiCaptions)
{
    struct Case {
        const char16_t *code, *caption;
    } cases[] = {
        {u"K65", u"コ　ミ：黒６目半コミ出し"}, {u"K00", u"コ　ミ：なし。（ジゴ白勝ち）"},
        {u"K50", u"コ　ミ：黒５目コミ出し"},   {u"S65", u"コ　ミ：白６目半コミ出し"},
        {u"K6", u""},                          {u"X65", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KomiCaption(QString::fromUtf16(c.code)), QString::fromUtf16(c.caption));
}

} // namespace
} // namespace kobanza::wire
