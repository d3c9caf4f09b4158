// The lines of the general room's pair-go tables.
#include "printers.h"
#include "wire/pair_lines.h"

#include <gtest/gtest.h>

using namespace kobanza::wire::pair;

// Seats come in two partnerships: a with c and b with d. Each of a to d has an index from 0 to 3,
// while 'k' and the null QChar have no partner and index -1. A table's channel is the table number
// plus 80, so table 1 is channel 81, and TableOfChannel gives 0 for channels 80 and 83, which
// belong to no table.
TEST(PairLines, SeatsAndChannels)
{
    // A case with no partner uses the null QChar, so the partner comparison also checks that
    // PartnerSeat returns null rather than some other character.
    const struct {
        QChar seat, partner;
        int index;
    } cases[] = {{u'a', u'c', 0}, {u'b', u'd', 1}, {u'c', u'a', 2}, {u'd', u'b', 3}, {u'k', QChar(), -1}, {QChar(), QChar(), -1}};
    for (const auto &c : cases) {
        // The code point is streamed as a number so that a failure names its case even where the
        // character does not print.
        EXPECT_EQ(PartnerSeat(c.seat), c.partner) << int(c.seat.unicode());
        EXPECT_EQ(SeatIndex(c.seat), c.index);
    }
    EXPECT_EQ(ChannelOfTable(1), 81);
    EXPECT_EQ(TableOfChannel(82), 2);
    EXPECT_EQ(TableOfChannel(80), 0);
    EXPECT_EQ(TableOfChannel(83), 0);
    // EnterLine writes "/", the table's channel (82 for table 2), ";" and the name unchanged, with
    // its blank.
    EXPECT_EQ(EnterLine(2, u"山田 三段"_qs), u"/82;山田 三段"_qs);
}

// After the keyword and ";", a seat line holds one seat letter, one table digit, the user ID and,
// for PAIRADD only, the display name, all run together. The third case shows that the parser skips
// a "name:" prefix added by the club's relay. "/PAIRDEL;b2" shows that the ID may be missing and
// reads as empty. Seat 'k' has no partner above but is still read here.
TEST(PairLines, SeatLines)
{
    const struct {
        const char16_t *text;
        bool add;
        QChar seat;
        int table;
        const char16_t *id, *display;
    } cases[] = {
        {u"/PAIRADD;a1ID000001山田 三段", true, u'a', 1, u"ID000001", u"山田 三段"},
        {u"/PAIRADD;k2ID000002見物 ２級", true, u'k', 2, u"ID000002", u"見物 ２級"},
        // As relayed by the club: the sender's name before the keyword.
        {u"山田 三段:/PAIRADD;d2ID000003佐藤 初段", true, u'd', 2, u"ID000003", u"佐藤 初段"},
        {u"/PAIRDEL;c1ID000004", false, u'c', 1, u"ID000004", u""},
        {u"/PAIRDEL;b2", false, u'b', 2, u"", u""},
    };
    for (const auto &c : cases) {
        // Each case names its parser through `add`, so a PAIRDEL text is never handed to
        // ParsePairAdd here.
        const auto line = c.add ? ParsePairAdd(c.text) : ParsePairDel(c.text);
        // ASSERT is used because the checks below dereference the optional; a failure ends the
        // whole test, not just this case.
        ASSERT_TRUE(line) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(line->seat, c.seat);
        EXPECT_EQ(line->table, c.table);
        EXPECT_EQ(line->userId, QString::fromUtf16(c.id));
        EXPECT_EQ(line->display, QString::fromUtf16(c.display));
        // Only lines that carry an ID are rebuilt. endsWith is used because the builders never
        // write the relayed "name:" prefix, so the rebuilt text matches only the tail of that
        // case.
        if (!line->userId.isEmpty()) {
            const QString built = c.add ? PairAddLine(*line) : PairDelLine(*line);
            EXPECT_TRUE(QString::fromUtf16(c.text).endsWith(built));
        }
    }
    // These are refused: seat 'e', table 3, the keyword alone, a seat with no table digit, and ':'
    // in place of ';'. Both parsers refuse all of them, so ParsePairDel also refuses a PAIRADD
    // line that is otherwise well formed.
    for (const char16_t *bad : {u"/PAIRADD;e1ID000001x", u"/PAIRADD;a3ID000001x", u"/PAIRADD", u"/PAIRADD;a",
                                u"/PAIRDEL:a1ID000001"}) {
        EXPECT_FALSE(ParsePairAdd(bad)) << QString::fromUtf16(bad).toStdString();
        EXPECT_FALSE(ParsePairDel(bad)) << QString::fromUtf16(bad).toStdString();
    }
}

// A consent request is "/PAIRDOUI", the seat letter and the requester's name, with no separator
// between them. The parser reads the same line behind a "name:" prefix and refuses the keyword
// alone.
TEST(PairLines, ConsentLines)
{
    EXPECT_EQ(ConsentRequestLine({u'c', u"山田 三段"_qs}), u"/PAIRDOUIc山田 三段"_qs);
    const auto request = ParseConsentRequest(u"山田 三段:/PAIRDOUIc山田 三段");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->seat, u'c');
    EXPECT_EQ(request->requester, u"山田 三段"_qs);
    EXPECT_FALSE(ParseConsentRequest(u"/PAIRDOUI"));

    // An answer is "/DOUIOK" or "/DOUINO" followed by an optional seat letter. With no letter the
    // seat reads as the null QChar, but "/DOUI" on its own is no answer.
    const struct {
        const char16_t *text;
        bool given;
        QChar seat;
    } answers[] = {{u"/DOUIOKa", true, u'a'}, {u"佐藤 初段:/DOUINOd", false, u'd'}, {u"/DOUIOK", true, QChar()}};
    for (const auto &c : answers) {
        const auto answer = ParseConsentAnswer(c.text);
        // ASSERT guards the dereferences below; one unread answer ends the test.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->given, c.given);
        EXPECT_EQ(answer->seat, c.seat);
    }
    EXPECT_EQ(ConsentAnswerLine({true, u'b'}), u"/DOUIOKb"_qs);
    EXPECT_EQ(ConsentAnswerLine({false, u'c'}), u"/DOUINOc"_qs);
    EXPECT_FALSE(ParseConsentAnswer(u"/DOUI"));
    // A withdrawal is recognised behind a speaker's "name:" prefix, while another PAIR keyword
    // such as "/PAIRCHK" is not one.
    EXPECT_TRUE(IsWithdrawal(u"山田 三段:"_qs + WithdrawalLine()));
    EXPECT_FALSE(IsWithdrawal(u"/PAIRCHK"));
}

// A status line is a three-digit channel, "@", a three-character move field, then ":"-separated
// state word, ";"-terminated seats and the number of people. The state words map as vacant to
// Vacant, wait to Gathering, fight to Playing and shori to Processing, and a missing state reads
// as Gathering. In these cases spectators are the people beyond four at a playing or processing
// table (4 gives 0, 7 gives 3) and 0 while gathering. Seats land at their letter's index, and
// names are split only at ";".
TEST(PairLines, StatusLines)
{
    using State = TableStatus::State;
    const struct {
        const char16_t *line;
        int table;
        State state;
        const char16_t *moves;
        int spectators;
        const char16_t *seats[4];
    } cases[] = {
        {u"081@000:vacant::0", 1, State::Vacant, u"000", 0, {}},
        {u"082@000:wait:b2ID000002佐藤 初段;:1", 2, State::Gathering, u"000", 0, {u"", u"佐藤 初段", u"", u""}},
        // Four people: no spectators; seven: three.
        {u"081@012:fight:a1ID000001山田 三段;b1ID000002佐藤 初段;c1ID000003鈴木 ２級;d1ID000004伊藤 初段;:4", 1,
         State::Playing, u"012", 0, {u"山田 三段", u"佐藤 初段", u"鈴木 ２級", u"伊藤 初段"}},
        {u"081@150:shori:a1ID000001山田 三段;:7", 1, State::Processing, u"150", 3, {u"山田 三段", u"", u"", u""}},
        // One ":" ends the line before it; the last seat may run to the end.
        {u"081@003;a1ID000001山田 三段;c1ID000003鈴木:9", 1, State::Gathering, u"003", 0,
         {u"山田 三段", u"", u"鈴木", u""}},
        // A marker inside a name is no seat.
        {u"081@000:wait:a1ID000001b1の人 三段;:1", 1, State::Gathering, u"000", 0, {u"b1の人 三段", u"", u"", u""}},
    };
    for (const auto &c : cases) {
        const auto fields = ParseTableStatus(QString::fromUtf16(c.line));
        ASSERT_TRUE(fields) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(fields->table, c.table);
        EXPECT_EQ(fields->state, c.state) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(fields->moves, QString::fromUtf16(c.moves));
        EXPECT_EQ(fields->spectators, c.spectators);
        // All four seats are checked on each line, so a seat filled by mistake fails as surely as
        // one left empty; a null entry in `seats` means an empty name.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(fields->seats[size_t(i)].display, QString::fromUtf16(c.seats[i] ? c.seats[i] : u""))
                << QString::fromUtf16(c.line).toStdString() << " seat " << i;
    }
    // Channels 80 and 83 are no table. Unlike seat lines, a status line behind a speaker prefix is
    // refused, as are a two-character stub and the empty line.
    for (const char16_t *bad : {u"080@000:vacant::0", u"083@000:vacant::0", u"山田:081@000", u"08", u""})
        EXPECT_FALSE(ParseTableStatus(QString::fromUtf16(bad)));
}

// TableStatusLine pads moves to three digits (7 gives "007") and writes only the occupied seats,
// each with the table digit. It turns ':' and ';' in a name into their full-width forms so that
// they cannot end a field. Reading back keeps the full-width forms, so such a name does not
// round-trip exactly. Six people with a playing table read back as 2 spectators.
TEST(PairLines, StatusRoundTrip)
{
    TableStatus status;
    status.table = 2;
    status.state = TableStatus::State::Playing;
    status.moves = 7;
    status.people = 6;
    status.seats[0] = {u"ID000001"_qs, u"山田 三段"_qs};
    status.seats[3] = {u"ID000004"_qs, u"a:b;c 初段"_qs};
    const QString line = TableStatusLine(status);
    EXPECT_EQ(line, u"082@007:fight:a2ID000001山田 三段;d2ID000004a：b；c 初段;:6"_qs);
    const auto back = ParseTableStatus(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->state, TableStatus::State::Playing);
    EXPECT_EQ(back->spectators, 2);
    EXPECT_EQ(back->seats[0].userId, u"ID000001"_qs);
    EXPECT_EQ(back->seats[3].display, u"a：b；c 初段"_qs);
    EXPECT_TRUE(back->seats[1].display.isEmpty());
}
