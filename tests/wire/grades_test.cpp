/*
 * Checks the grade helpers against fixed tables. GradeOfPoints maps a points total to a grade name
 * by bands. StartingPoints gives the points a grade starts at, for the grades that have such a
 * value. GradeOrdinal numbers the ranked grades, and SplitNameAndGrade cuts a display text into
 * name and grade.
 */
#include "wire/grades.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace kobanza;

TEST(Grades, BandsAtEveryBorder)
{
    // Each row: the lowest points of a band and its grade; one point less is the next band down.
    const struct { int lowest; const char16_t *grade; const char16_t *below; } bands[] = {
        {9000, u"師範", u"十段"}, {5020, u"十段", u"九段"}, {4600, u"九段", u"八段"},
        {4180, u"八段", u"七段"}, {3760, u"七段", u"六段"}, {3340, u"六段", u"五段"},
        {3060, u"五段", u"四段"}, {2780, u"四段", u"三段"}, {2640, u"三段", u"二段"},
        {2500, u"二段", u"初段"}, {2360, u"初段", u"１級"}, {2220, u"１級", u"２級"},
        {2080, u"２級", u"３級"}, {1940, u"３級", u"４級"}, {1800, u"４級", u"５級"},
        {1660, u"５級", u"６級"}, {1520, u"６級", u"７級"}, {1380, u"７級", u"８級"},
        {1240, u"８級", u"９級"}, {1100, u"９級", u"10級"}, {960, u"10級", u"11級"},
        {890, u"11級", u"12級"}, {820, u"12級", u"13級"}, {750, u"13級", u"14級"},
        {680, u"14級", u"15級"}, {610, u"15級", u"16級"}, {540, u"16級", u"17級"},
        {470, u"17級", u"18級"}, {400, u"18級", u"19級"}, {330, u"19級", u"20級"},
    };
    // Each border is probed from both sides, so a bound that is off by one in either neighbouring
    // band fails; for example 2360 must give 初段 and 2359 must give １級.
    for (const auto &b : bands) {
        EXPECT_EQ(GradeOfPoints(b.lowest), QString::fromUtf16(b.grade)) << b.lowest;
        EXPECT_EQ(GradeOfPoints(b.lowest - 1), QString::fromUtf16(b.below)) << b.lowest - 1;
    }
    // Totals past the top border stay 師範 and negative totals stay 20級, so the bands have no upper
    // or lower cutoff.
    EXPECT_EQ(GradeOfPoints(99999), u"師範"_qs);
    EXPECT_EQ(GradeOfPoints(-5), u"20級"_qs);
}

TEST(Grades, StartingPointsLieInTheirOwnBand)
{
    EXPECT_EQ(StartingPoints(u"初段"_qs), 2430);
    EXPECT_EQ(StartingPoints(u"20級"_qs), 295);
    EXPECT_EQ(StartingPoints(u"七段"_qs), 3970);
    EXPECT_FALSE(StartingPoints(u"八段"_qs)); // cannot be declared
    EXPECT_FALSE(StartingPoints(u"師範"_qs));
    EXPECT_FALSE(StartingPoints(u"abc"_qs));
    // Sweeps the range in steps of 7. Wherever a grade has starting points, those points must fall
    // back inside the same grade; grades that give none, such as 八段, are skipped.
    for (int p = -100; p < 9100; p += 7) {
        const QString g = GradeOfPoints(p);
        if (const auto s = StartingPoints(g)) {
            EXPECT_EQ(GradeOfPoints(*s), g);
        }
    }
}

TEST(Grades, Ordinals)
{
    const struct { const char16_t *grade; int ordinal; } cases[] = {
        {u"20級", 0}, {u"19級", 1}, {u"12級", 8}, {u"10級", 10}, {u"９級", 11}, {u"２級", 18},
        {u"2級", 18}, {u"１級", 19}, {u"初段", 20}, {u"二段", 21}, {u"九段", 28}, {u"十段", 29},
    };
    // Ordinals run from 20級 at 0 up to 十段 at 29. ２級 and 2級 both give 18, so full-width and ASCII
    // digits are read alike.
    for (const auto &c : cases)
        EXPECT_EQ(GradeOrdinal(QString::fromUtf16(c.grade)), c.ordinal) << QString::fromUtf16(c.grade).toStdString();
    EXPECT_FALSE(GradeOrdinal(u"師範"_qs));
    EXPECT_FALSE(GradeOrdinal(u"3位"_qs));
    EXPECT_FALSE(GradeOrdinal(u""_qs));
}

TEST(Grades, SplitNameAndGrade)
{
    const struct { const char16_t *text, *name, *grade; } cases[] = {
        {u"山田 15級", u"山田", u"15級"},
        {u"山田 ５級", u"山田", u"５級"},
        {u"taro 5級", u"taro", u"5級"},
        {u"鈴木 初段", u"鈴木", u"初段"},
        {u"A1 10級", u"A1", u"10級"},
        {u"名前だけ", u"名前だけ", u""},
        {u"級", u"", u"級"},
    };
    // A lone word with no grade is all name, while a lone 級 is taken as the grade with an empty
    // name.
    for (const auto &c : cases) {
        const NameAndGrade r = SplitNameAndGrade(QString::fromUtf16(c.text));
        EXPECT_EQ(r.name, QString::fromUtf16(c.name));
        EXPECT_EQ(r.grade, QString::fromUtf16(c.grade));
    }
}
