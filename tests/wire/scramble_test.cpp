/*
 * Checks that host addresses turn into a scrambled form and back. scramble shifts each character
 * and returns nothing for input that would break the notice file. Refused inputs are the empty
 * string, more than 15 characters, a blank, a shift past ASCII, a character that would become the
 * separator 'y' or ';', and a leading character that would become 'n'. descramble subtracts the
 * same shifts and is not checked for validity.
 */
#include "wire/scramble.h"

#include <gtest/gtest.h>

using namespace kobanza;

TEST(Scramble, RoundTripsEveryAcceptedAddress)
{
    // Every accepted host must differ once scrambled and come back exactly, dotted numbers
    // included.
    for (const QString &host : {u"127.0.0.1"_qs, u"localhost"_qs, u"go.club.jp"_qs, u"192.168.100.200"_qs}) {
        const auto s = scramble::scramble(host);
        ASSERT_TRUE(s.has_value()) << host.toStdString();
        EXPECT_NE(*s, host);
        EXPECT_EQ(scramble::descramble(*s), host);
    }
}

TEST(Scramble, RefusesAddressesThatWouldBreakTheNoticeFile)
{
    EXPECT_FALSE(scramble::scramble(u""_qs));
    EXPECT_FALSE(scramble::scramble(u"a-very-long-host.example.jp"_qs)); // past 15 characters
    EXPECT_FALSE(scramble::scramble(u"host name"_qs));                   // blank
    EXPECT_FALSE(scramble::scramble(u"~"_qs));                           // shifted past ASCII
}

TEST(Scramble, RefusesSeparatorsAndLeadingN)
{
    // 'x' + 1 = 'y' (the notice file's separator); 'm' + 1 = 'n' at the start.
    EXPECT_FALSE(scramble::scramble(u"x"_qs));
    EXPECT_FALSE(scramble::scramble(u"mm"_qs));
    // ':' + 1 = ';'.
    EXPECT_FALSE(scramble::scramble(u":1"_qs));
}

TEST(Scramble, DescrambleSubtractsTheTable)
{
    EXPECT_EQ(scramble::descramble(u"2"_qs), u"1"_qs); // '2' - 1
    // Empty input to descramble yields empty output, although scramble never produces it.
    EXPECT_EQ(scramble::descramble(u""_qs), u""_qs);
}
