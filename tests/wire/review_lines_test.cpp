// The post-game review's lines: white's replay, the variations and the
// record a joining third party is sent.
#include "printers.h"
#include "wire/review_lines.h"
#include "wire/table_text.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::wire;
using namespace kobanza::wire::review;

// Each builder's output must equal the literal and parse back to the expected ReviewLine. The
// table-text recogniser must also hand the line to the review parser. Tags print as "$" for
// kTagFirst and "\" for kTagSecond, K and S stand for the colours, and the variation number is one
// digit. JoinedLine turns "\r" and "\n" each into a blank, so "a\r\nb" becomes "a  b".
TEST(ReviewLines, BuiltLinesReadBack)
{
    const struct {
        QString line;
        const char16_t *expected;
        // Fields a command does not use stay value-initialised, so comparing whole ReviewLine
        // values also checks that a parser leaves them empty.
        review::ReviewLine read;
    } cases[] = {
        {ReplayLine(kTagFirst, StoneColour::Black, u"1604"_qs), u"/KDAT:$K1604",
         {Command::Replay, kTagFirst, StoneColour::Black, u"1604"_qs, 0, {}}},
        {ReplayLine(kTagSecond, StoneColour::White, u"2404"_qs), u"/KDAT:\\S2404",
         {Command::Replay, kTagSecond, StoneColour::White, u"2404"_qs, 0, {}}},
        {VariationMoveLine(2, StoneColour::White, u"0303"_qs), u"/H2S0303",
         {Command::VariationMove, {}, StoneColour::White, u"0303"_qs, 2, {}}},
        {ShowVariationLine(3), u"/HENKAH3", {Command::ShowVariation, {}, {}, {}, 3, {}}},
        {EndVariationLine(), u"/OWAHENKA", {Command::EndVariation, {}, {}, {}, 0, {}}},
        {RecordEndLine(), u"/owa", {Command::RecordEnd, {}, {}, {}, 0, {}}},
        {BackLine(), u"/BACK", {Command::Back, {}, {}, {}, 0, {}}},
        {JoinedLine(u"17"_qs), u"/KENTOUSANKA17", {Command::Joined, {}, {}, {}, 0, u"17"_qs}},
        // A line break cannot start a line of its own.
        {JoinedLine(u"a\r\nb"_qs), u"/KENTOUSANKAa  b", {Command::Joined, {}, {}, {}, 0, u"a  b"_qs}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.line, QString::fromUtf16(c.expected));
        EXPECT_EQ(ParseReviewText(c.line), c.read) << c.line.toStdString();
        // The table text recogniser hands it to this parser, not to the game lines'.
        const TableText said = RecogniseTableText(c.line);
        // ASSERT is needed because std::get throws when the variant holds another alternative.
        ASSERT_TRUE(std::holds_alternative<review::ReviewLine>(said)) << c.line.toStdString();
        EXPECT_EQ(std::get<review::ReviewLine>(said), c.read);
    }
}

// Refused here are wrong code lengths, a colour letter other than K or S, a "#" tag, codes that
// are no point, and a missing ":" after KDAT. Variation numbers 0, 4 and 12 are refused while 2
// and 3 are read. Trailing text, a keyword that is not at the start, the empty line and a record
// line are refused as well.
TEST(ReviewLines, MalformedLinesReadAsNothing)
{
    for (const char16_t *text : {
             u"/KDAT:", u"/KDAT:$K160", u"/KDAT:$K16040", u"/KDAT:$X1604", u"/KDAT:#K1604",
             u"/KDAT:$K2222",  // column 22, nor column 2 row 22
             u"/KDAT:$K0122",  // row 22
             u"/KDAT:$K3004",  // 2000 + column 10 is no record code
             u"/KDAT:$K16a4", u"/KDAT$K1604",
             u"/H0K1604", u"/H4K1604", u"/H1K160", u"/H1Z1604", u"/H1K1604x", u"/H",
             u"/HENKAH", u"/HENKAH4", u"/HENKAH12", u"/OWAHENKAx", u"/owax", u"/BACK1",
             u"x/BACK", u"", u"KEN:K1604"}) {
        EXPECT_FALSE(ParseReviewText(QStringView(text))) << QString::fromUtf16(text).toStdString();
    }
    // Nothing else reads them either: they are talk.
    EXPECT_TRUE(std::holds_alternative<OtherText>(RecogniseTableText(u"/H4K1604")));
    EXPECT_TRUE(std::holds_alternative<OtherText>(RecogniseTableText(u"/KDAT:$K2222")));
}

// "0000" is the pass. Plain codes go up to 21, and record codes such as "2001" and "2909" are
// accepted. A zero in only one half, column or row 22, "9999", three characters, signs and an
// inner blank are all refused.
TEST(ReviewLines, PointCodes)
{
    const struct {
        const char16_t *code;
        bool ok;
    } cases[] = {{u"0000", true}, {u"0101", true}, {u"2121", true}, {u"2105", true}, {u"2909", true},
                 {u"2001", true}, {u"2222", false}, {u"0100", false}, {u"0001", false}, {u"2200", false}, {u"9999", false},
                 {u"123", false}, {u"-123", false}, {u"+123", false}, {u"12 3", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsReviewPointCode(QStringView(c.code)), c.ok) << QString::fromUtf16(c.code).toStdString();
}

// A record line is "KEN:" followed by the K or S entries joined by ":". The empty list gives
// "KEN:", which reads back as an empty list rather than as nothing.
TEST(ReviewLines, RecordRoundTrip)
{
    const QList<RecordEntry> none;
    const QList<RecordEntry> three{{StoneColour::Black, u"1604"_qs},
                                   {StoneColour::White, u"0000"_qs},
                                   {StoneColour::Black, u"2404"_qs}};
    EXPECT_EQ(RecordLine(none), u"KEN:"_qs);
    EXPECT_EQ(RecordLine(three), u"KEN:K1604:S0000:K2404"_qs);
    EXPECT_EQ(ParseRecordLine(RecordLine(none)), none);
    EXPECT_EQ(ParseRecordLine(RecordLine(three)), three);
}

// A trailing ":", an empty entry, a short code, a code that is no point, a wrong colour letter, a
// lowercase keyword, a prefix and a missing ":" between entries each leave the whole line unread.
TEST(ReviewLines, MalformedRecordReadsAsNothing)
{
    for (const char16_t *line : {u"KEN", u"KEN:K1604:", u"KEN::K1604", u"KEN:K160", u"KEN:K1604:S2222",
                                 u"KEN:X1604", u"ken:K1604", u"xKEN:K1604", u"KEN:K1604S0404"}) {
        EXPECT_FALSE(ParseRecordLine(QStringView(line))) << QString::fromUtf16(line).toStdString();
    }
}
