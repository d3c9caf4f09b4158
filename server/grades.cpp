/*
 * Turns a points value into the club's grade name: the bands are scanned strongest first, and the
 * first band whose lowest value the points reach names the grade.
 */
#include "grades.h"

#include <array>

namespace kobanza::club {

namespace {

struct Band {
    int lowest;
    const char16_t *name;
};

// Strongest first; each band reaches up to the one above it.
constexpr std::array<Band, 30> kBands = {{
    {9000, u"師範"}, {5020, u"十段"}, {4600, u"九段"}, {4180, u"八段"}, {3760, u"七段"},
    {3340, u"六段"}, {3060, u"五段"}, {2780, u"四段"}, {2640, u"三段"}, {2500, u"二段"},
    {2360, u"初段"}, {2220, u"１級"}, {2080, u"２級"}, {1940, u"３級"}, {1800, u"４級"},
    {1660, u"５級"}, {1520, u"６級"}, {1380, u"７級"}, {1240, u"８級"}, {1100, u"９級"},
    {960, u"10級"},  {890, u"11級"},  {820, u"12級"},  {750, u"13級"},  {680, u"14級"},
    {610, u"15級"},  {540, u"16級"},  {470, u"17級"},  {400, u"18級"},  {330, u"19級"},
}};

} // namespace

QString gradeOfPoints(int points)
{
    // For example, 2400 points fails every band down to 2500 and first reaches 初段 at 2360.
    for (const Band &band : kBands)
        if (points >= band.lowest)
            return QString::fromUtf16(band.name);
    // Below 330, negative values included.
    return QStringLiteral("20級");
}

} // namespace kobanza::club
