/*
 * Checks the CP932 codec. decode turns bytes into text, with U+FFFD for bytes that form no
 * character. encode writes text back, with "?" for what CP932 cannot hold. byteLength counts the
 * bytes a text will take once encoded.
 */
#include "wire/cp932.h"

#include <gtest/gtest.h>

using namespace kobanza;

// The name doubles as the name of each instantiated case.
struct DecodeCase {
    const char *name;
    QByteArray bytes;
    QString text;
};

class Cp932Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Cp932Decode, DecodesAndEncodesBack)
{
    const auto &c = GetParam();
    EXPECT_EQ(cp932::decode(c.bytes), c.text);
    // Texts holding U+FFFD are not re-encoded, because the bad input they came from cannot be
    // rebuilt.
    if (!c.text.contains(QChar(0xFFFD))) {
        EXPECT_EQ(cp932::encode(c.text), c.bytes);
    }
}

// ASCII backslash and tilde stay as they are, and 0x81 0x60 decodes to the fullwidth tilde. A bad
// trail byte costs only its lead byte: the CR behind it survives.
INSTANTIATE_TEST_SUITE_P(Cases, Cp932Decode, testing::Values(
    DecodeCase{"ascii", "/DATA:$K0304!", u"/DATA:$K0304!"_qs},
    DecodeCase{"backslash_stays", "\\K1010!", u"\\K1010!"_qs},
    DecodeCase{"tilde_stays", "~", u"~"_qs},
    DecodeCase{"wave_dash_is_fullwidth_tilde", "\x81\x60", QString(QChar(0xFF5E))},
    DecodeCase{"kanji", "\x8b\xe3\x92\x69", u"九段"_qs},
    DecodeCase{"halfwidth_katakana", "\xce\xbd\xc4", u"ﾎｽﾄ"_qs},
    DecodeCase{"fullwidth_digit", "\x82\x50\x8b\x89", u"１級"_qs},
    DecodeCase{"lone_lead_byte_at_end", "ab\x82", u"ab\uFFFD"_qs},
    DecodeCase{"lead_byte_with_bad_trail", "\x82\x0d", u"\uFFFD\r"_qs},
    DecodeCase{"unused_single_byte", "\xfd", u"\uFFFD"_qs}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Cp932, UnmappableCharacterEncodesAsQuestionMark)
{
    // A character outside the BMP, though two UTF-16 units, becomes a single "?".
    EXPECT_EQ(cp932::encode(u"a\U0001F600b"), QByteArray("a?b"));
    EXPECT_EQ(cp932::encode(u"\u00e9"), QByteArray("?"));
}

TEST(Cp932, ByteLengthCountsTwoForWideCharacters)
{
    EXPECT_EQ(cp932::byteLength(u"abc"), 3);
    EXPECT_EQ(cp932::byteLength(u"九段"), 4);
    EXPECT_EQ(cp932::byteLength(u"ﾎｽﾄ"), 3);
    // Kanji and fullwidth digits count two bytes each, halfwidth katakana and the space one, so
    // "山田 ５級" is 4+1+4.
    EXPECT_EQ(cp932::byteLength(u"山田 ５級"), 9);
    EXPECT_EQ(cp932::byteLength(u"山田 ５級"), cp932::encode(u"山田 ５級").size());
}
