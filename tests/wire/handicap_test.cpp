/*
 * Checks how handicaps are chosen. RankingHandicap turns two points totals into a mirrored pair of
 * match codes through the step RankingStep. GradeHandicap does the same from the difference of two
 * grades, and DecideByPoints caps the points result by board size. In the tables the stronger side
 * gets an S code and the weaker a K code, and the digit is the step plus one. The result panel
 * headings are picked by code kind.
 */
#include "wire/handicap.h"
#include "wire/match_codes.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::wire;
using namespace kobanza::wire::handicap;

namespace {
QString q(const char16_t *s) { return QString::fromUtf16(s); }
} // namespace

TEST(RankingHandicap, BandsAndSteps)
{
    // own, other, own code, other code (empty: too far for a rated game)
    const struct { int own, other; const char *mine, *theirs; } cases[] = {
        {3000, 2500, "S2", "K2"},   // upper against middle: (9000-12500+5555) div 1050 = 1
        {1500, 1500, "S1", "K1"},   // equal: the member counts as the stronger side
        {500, 3000, "", ""},        // (18000-7500-2295+18200) div 2100 = 12
        {2500, 3000, "K2", "S2"},   // the same pair seen from the weaker side
        {3500, 3150, "S2", "K2"},   // both upper: 350 div 350
        {3500, 3151, "S1", "K1"},   // 349 div 350
        {2000, 1790, "S2", "K2"},   // both middle: 210 div 210
        {2000, 1791, "S1", "K1"},
        {900, 760, "S2", "K2"},     // both lower: 140 div 140
        {900, 761, "S1", "K1"},
        {1200, 900, "S2", "K2"},    // middle against lower: (2400-2700+957) div 420 = 1
        {2780, 2779, "S1", "K1"},   // (8340-13895+5555) div 1050 = 0
        {960, 959, "S1", "K1"},     // (1920-2877+957) div 420 = 0
        {2780, 960, "S9", "K9"},    // (8340-4800+5555) div 1050 = 8
        {2780, 959, "S9", "K9"},    // (16680-14385-2295+18200) div 2100 = 8
        {2780, 900, "", ""},        // 19085 div 2100 = 9
        {3140, 0, "", ""},
        {2000, 0, "", ""},          // (4000+957) div 420 = 11
        {960, 2780, "K9", "S9"},
    };
    // An empty expected code, found by testing its first character, marks a pair too far apart for
    // a rated game. Otherwise step 0 gives S1/K1 and step 8 gives S9/K9.
    for (const auto &c : cases) {
        const auto got = RankingHandicap(c.own, c.other);
        SCOPED_TRACE(::testing::Message() << c.own << " vs " << c.other);
        if (*c.mine == 0) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->own, QString::fromLatin1(c.mine));
        EXPECT_EQ(got->other, QString::fromLatin1(c.theirs));
    }
}

// RankingStep is checked on its own, so that steps of 9 and more still have a value to compare
// even though RankingHandicap returns nothing for them.
TEST(RankingHandicap, WorkedExamples)
{
    EXPECT_EQ(RankingHandicap(3000, 2500), (CodePair{u"S2"_qs, u"K2"_qs}));
    EXPECT_EQ(RankingHandicap(1500, 1500), (CodePair{u"S1"_qs, u"K1"_qs}));
    EXPECT_EQ(RankingStep(500, 3000), 12);
    EXPECT_FALSE(RankingHandicap(500, 3000));
    EXPECT_EQ(RankingStep(1200, 900), (2400 - 2700 + 957) / 420);
    EXPECT_EQ(RankingStep(3140, 0), (6 * 3140 - 2295 + 18200) / 2100);
    EXPECT_EQ(RankingStep(2000, 0), (4000 + 957) / 420);
}

// For four stronger totals, the weaker total drops in tens down to 0. The step, starting from 0,
// may stay or grow but never fall, and a pair exists exactly while the step is below 9.
TEST(RankingHandicap, StepNeverShrinksAsTheGapGrows)
{
    for (int strong : {3000, 2500, 1500, 900}) {
        int last = 0;
        for (int weak = strong; weak >= 0; weak -= 10) {
            const int step = RankingStep(strong, weak);
            EXPECT_GE(step, last) << strong << " vs " << weak;
            last = step;
            EXPECT_EQ(RankingHandicap(strong, weak).has_value(), step < 9);
        }
    }
}

// A dan grade counts its number and a kyu grade k counts 1 − k, so １級 at 0 sits just under 初段 at
// 1. 師範 and unreadable grades also give 0.
TEST(GradeHandicap, GradeValues)
{
    const struct { const char16_t *grade; int value; } cases[] = {
        {u"初段", 1}, {u"二段", 2}, {u"三段", 3}, {u"九段", 9}, {u"十段", 10}, {u"１級", 0}, {u"２級", -1},
        {u"９級", -8}, {u"10級", -9}, {u"12級", -11}, {u"20級", -19}, {u"3級", -2}, {u"師範", 0},
        {u"12位", 0}, {u"", 0}, {u"x級", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GradeValue(q(c.grade)), c.value) << q(c.grade).toStdString();
}

TEST(GradeHandicap, EveryDifferenceOnEveryBoard)
{
    // Own grades run from 20級 to 十段 against 初段 and against 五段, so every
    // difference from -19 to +9 occurs; the expected codes follow the rule.
    QStringList grades;
    // 20級 to 10級 are written with ASCII digits and ９級 to １級 with full-width digits from
    // codes::FullWidth, matching the forms in the grade tables.
    for (int k = 20; k >= 10; --k)
        grades << QString::number(k) + u'級';
    for (int k = 9; k >= 1; --k)
        grades << codes::FullWidth(k) + u'級';
    for (const char16_t *d : {u"初段", u"二段", u"三段", u"四段", u"五段", u"六段", u"七段", u"八段", u"九段", u"十段"})
        grades << q(d);
    // 15級 counts −14, so as a third opponent it adds differences up to +24 and checks large
    // positive gaps too.
    for (const QString &other : {u"初段"_qs, u"五段"_qs, u"15級"_qs}) {
        for (const QString &own : grades) {
            for (int board : {9, 13, 19, 21}) {
                const int g = GradeValue(own) - GradeValue(other);
                const GradeDecision d = GradeHandicap(own, other, board);
                SCOPED_TRACE(::testing::Message() << own.toStdString() << " vs " << other.toStdString() << " on "
                                                << board << " G=" << g);
                if (g >= 10 || g <= -10) {
                    EXPECT_TRUE(d.tooFar);
                    continue;
                }
                ASSERT_FALSE(d.tooFar);
                if (g == 0) {
                    EXPECT_EQ(d.kind, u"KS");
                    EXPECT_EQ(d.komi, u"K65");
                    continue;
                }
                EXPECT_EQ(d.kind, u"hd");
                EXPECT_EQ(d.komi, u"K00");
                const int n = std::abs(g);
                // Stones equal the gap only on 19 lines and only from a gap of 2. Elsewhere the
                // digit is 1, an even game where the code only settles the colours.
                const int stones = board == 19 && n >= 2 ? n : 1;
                const QString digit = QString::number(stones);
                EXPECT_EQ(d.codes.own, (g > 0 ? u'S' : u'K') + digit);
                EXPECT_EQ(d.codes.other, (g > 0 ? u'K' : u'S') + digit);
                // The chosen code must also pass codes::FitsBoard, which ties this rule to the
                // stone limits of each board.
                EXPECT_TRUE(codes::FitsBoard(d.codes.own, board));
            }
        }
    }
}

TEST(GradeHandicap, WorkedExamples)
{
    // 三段 counts 3 and ２級 counts −1, a gap of 4, so the result is S4/K4 with no komi on 19 lines.
    const GradeDecision a = GradeHandicap(u"三段"_qs, u"２級"_qs, 19);
    EXPECT_EQ(a.kind, u"hd");
    EXPECT_EQ(a.codes, (CodePair{u"S4"_qs, u"K4"_qs}));
    EXPECT_EQ(a.komi, u"K00");
    const GradeDecision b = GradeHandicap(u"五段"_qs, u"五段"_qs, 19);
    EXPECT_EQ(b.kind, u"KS");
    EXPECT_EQ(b.komi, u"K65");
    // 12級 counts −11 against 初段 at 1, a gap of −12.
    EXPECT_TRUE(GradeHandicap(u"12級"_qs, u"初段"_qs, 19).tooFar);   // -12
    EXPECT_TRUE(GradeHandicap(u"10級"_qs, u"初段"_qs, 19).tooFar);   // exactly -10
    EXPECT_TRUE(GradeHandicap(u"十段"_qs, u"１級"_qs, 19).tooFar);   // exactly +10
    EXPECT_FALSE(GradeHandicap(u"九段"_qs, u"１級"_qs, 19).tooFar);  // +9
    EXPECT_EQ(GradeHandicap(u"九段"_qs, u"１級"_qs, 19).codes.own, u"S9");
    // A 4-stone difference is an even game with black for the weaker side
    // on the small boards and on 21 lines.
    for (int board : {9, 13, 21})
        EXPECT_EQ(GradeHandicap(u"三段"_qs, u"２級"_qs, board).codes, (CodePair{u"S1"_qs, u"K1"_qs})) << board;
}

// The first total is the asking side, and it gets the K code when it is weaker. A step of 12 is
// capped at nine stones on 19 lines and at four on 9 and 13 lines. On 21 lines both shown cases
// fall back to an even pair with K65 komi, as a step of 0 does.
TEST(DecideByPoints, CappedByTheBoard)
{
    const struct { int asking, other, board; const char *own, *theirs, *komi; } cases[] = {
        {1500, 1500, 19, "S1", "K1", "K65"},
        {1500, 1900, 19, "K2", "S2", "K00"},  // 400 div 210 = 1
        {3000, 2500, 19, "S2", "K2", "K00"},
        {500, 3000, 19, "K9", "S9", "K00"},   // step 12: capped at nine stones
        {500, 3000, 13, "K4", "S4", "K00"},
        {500, 3000, 9, "K4", "S4", "K00"},
        {500, 3000, 21, "K1", "S1", "K65"},   // no stones on 21 lines
        {2000, 1500, 21, "S1", "K1", "K65"},
    };
    for (const auto &c : cases) {
        const Decision d = DecideByPoints(c.asking, c.other, c.board);
        SCOPED_TRACE(::testing::Message() << c.asking << " vs " << c.other << " on " << c.board);
        EXPECT_EQ(d.codes.own, QString::fromLatin1(c.own));
        EXPECT_EQ(d.codes.other, QString::fromLatin1(c.theirs));
        EXPECT_EQ(d.komi, QString::fromLatin1(c.komi));
    }
}

// ResultHeading gives a heading for 00, KS and hd and an empty one for a stone code.
// AcceptedHeading treats both KK and SS as nigiri and a stone code such as K3 as a handicap
// decision.
TEST(ResultPanel, Headings)
{
    EXPECT_EQ(ResultHeading(u"00"), u"コンピュータ判定の結果手合いは次の通りです。");
    EXPECT_EQ(ResultHeading(u"KS"), u"にぎりの結果手合いは次の通りです。");
    EXPECT_EQ(ResultHeading(u"hd"), u"ハンディ判定の結果手合いは次の通りです。");
    EXPECT_EQ(ResultHeading(u"S3"), u"");
    EXPECT_EQ(AcceptedHeading(u"KK"), u"対局が受け入れられました。にぎりの結果手合いは次の通りです。");
    EXPECT_EQ(AcceptedHeading(u"SS"), u"対局が受け入れられました。にぎりの結果手合いは次の通りです。");
    EXPECT_EQ(AcceptedHeading(u"K3"), u"対局が受け入れられました。ハンディ判定の結果手合いは次の通りです。");
}
