/*
 * Checks that every connection-line builder's text is read back by ParseConnectionText with its
 * command, tag, move number and embedded text, and that malformed texts read as no value. In this
 * table a default QChar stands for "no tag" and -1 for "no move number".
 */
#include "wire/connection_lines.h"

#include <gtest/gtest.h>

using namespace kobanza::wire;
using C = ConnectionCommand;

// Reconnect and PairCut carry no tag, and only Reconnect carries a move number. The embedded text
// is read back whole even when it holds its own colons and backslash, as in
// "/RECONNECT:37:/DATA:$K0404!".
TEST(ConnectionLines, EveryBuilderReadsBack)
{
    const struct {
        QString line;
        C command;
        QChar tag;
        int moveNumber;
        QString embedded;
    } cases[] = {
        {CheckLine(u'$'), C::Check, u'$', -1, {}},
        {HereLine(u'\\'), C::Here, u'\\', -1, {}},
        {SecondCheckLine(u'\\'), C::SecondCheck, u'\\', -1, {}},
        {SecondHereLine(u'$'), C::SecondHere, u'$', -1, {}},
        {ReconnectLine(37, u"/DATA:$K0404!"_qs), C::Reconnect, {}, 37, u"/DATA:$K0404!"_qs},
        {ReconnectLine(12, u"/PASS:\\"_qs), C::Reconnect, {}, 12, u"/PASS:\\"_qs},
        {PairCutLine(u"佐藤"_qs), C::PairCut, {}, -1, u"佐藤"_qs},
    };
    for (const auto &c : cases) {
        const auto line = ParseConnectionText(c.line);
        ASSERT_TRUE(line) << c.line.toStdString();
        EXPECT_EQ(line->command, c.command) << c.line.toStdString();
        EXPECT_EQ(line->tag, c.tag) << c.line.toStdString();
        EXPECT_EQ(line->moveNumber, c.moveNumber) << c.line.toStdString();
        EXPECT_EQ(line->embedded, c.embedded) << c.line.toStdString();
    }
    // The literal forms pin the layout: "/XXX" plus the tag, and "/RECONNECT:" plus the number,
    // ":" and the embedded line.
    EXPECT_EQ(CheckLine(u'$'), u"/XXX$"_qs);
    EXPECT_EQ(ReconnectLine(37, u"/DATA:$K0404!"_qs), u"/RECONNECT:37:/DATA:$K0404!"_qs);
}

// The refused texts include a missing, unknown or doubled tag, an empty, non-numeric or six-digit
// move number, a check quoted inside talk, and a keyword without its leading slash.
TEST(ConnectionLines, MalformedLinesAreNone)
{
    for (const QString &bad : {u"/XXX"_qs, u"/XXX?"_qs, u"/QQQ"_qs, u"/YYY$$"_qs, u"/RECONNECT:"_qs,
                               u"/RECONNECT::/DATA:$K0404!"_qs, u"/RECONNECT:x:/DATA"_qs,
                               u"/RECONNECT:123456:/DATA"_qs, u"/MSG:$/XXX$"_qs, u"XXX$"_qs})
        EXPECT_FALSE(ParseConnectionText(bad)) << bad.toStdString();
    // An answer may come without the answerer's tag.
    EXPECT_TRUE(ParseConnectionText(u"/YYY"_qs));
    // An answer line is read even with no tag at all.
    EXPECT_TRUE(ParseConnectionText(u"/AAA"_qs));
}
