/*
 * Maps points to grade names through a strongest-first band table, and reads grade texts back into
 * ordinals, starting points and a split between a name and its trailing grade. GradeOfPoints,
 * IsGradeName and StartingPoints all walk kBands, while GradeOrdinal and SplitNameAndGrade look
 * for the "段" or "級" mark and the digits before it. LeadingNumber, TwoDigitKyuBefore and
 * WaitingListName are small text helpers that share no state with the rest.
 */
#include "wire/grades.h"

#include <array>

namespace kobanza {

namespace {

// One row of kBands; a band's upper limit is not stored but follows from the row above it.
struct Band {
    const char16_t *name;
    int lowest;          // lowest points of the band
    int starting;        // starting points; 0 when the grade cannot be declared
};

// Strongest first; every band runs up to the next stronger band's lowest - 1.
constexpr std::array<Band, 31> kBands = {{
    {u"師範", 9000, 0}, {u"十段", 5020, 0}, {u"九段", 4600, 0}, {u"八段", 4180, 0},
    {u"七段", 3760, 3970}, {u"六段", 3340, 3550}, {u"五段", 3060, 3200}, {u"四段", 2780, 2920},
    {u"三段", 2640, 2710}, {u"二段", 2500, 2570}, {u"初段", 2360, 2430},
    {u"１級", 2220, 2290}, {u"２級", 2080, 2150}, {u"３級", 1940, 2010}, {u"４級", 1800, 1870},
    {u"５級", 1660, 1730}, {u"６級", 1520, 1590}, {u"７級", 1380, 1450}, {u"８級", 1240, 1310},
    {u"９級", 1100, 1170}, {u"10級", 960, 1030}, {u"11級", 890, 925}, {u"12級", 820, 855},
    {u"13級", 750, 785}, {u"14級", 680, 715}, {u"15級", 610, 645}, {u"16級", 540, 575},
    {u"17級", 470, 505}, {u"18級", 400, 435}, {u"19級", 330, 365}, {u"20級", INT_MIN, 295},
}};

// Ordered weakest first, so index i gives ordinal 20 + i in GradeOrdinal: 初段 is 20 and 十段 is 29.
constexpr std::array<const char16_t *, 10> kDanNames = {
    u"初段", u"二段", u"三段", u"四段", u"五段", u"六段", u"七段", u"八段", u"九段", u"十段"};

// A number read from two half-width digits, or nothing.
std::optional<int> twoDigits(QStringView text)
{
    // QChar::isDigit also accepts digits of other scripts, such as full-width ones, so the code
    // point limit keeps only ASCII '0'–'9': "12" gives 12, but "１２" gives nothing.
    if (text.size() < 2 || !text[0].isDigit() || !text[1].isDigit() || text[0].unicode() > 0x7F ||
        text[1].unicode() > 0x7F)
        return std::nullopt;
    return (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
}

// A single digit, full-width digits narrowed first.
std::optional<int> oneDigit(QChar c)
{
    char16_t u = c.unicode();
    // Full-width digits U+FF10..U+FF19 are shifted down to ASCII, so '３' becomes '3' and yields 3.
    if (u >= 0xFF10 && u <= 0xFF19)
        u = char16_t(u - 0xFF10 + u'0');
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    return std::nullopt;
}

} // namespace

QString GradeOfPoints(int points)
{
    // Because the bands run strongest first, the first band whose lowest is at or below points is
    // the answer: 3000 passes 五段 (3060) and stops at 四段 (2780). The last band's lowest is INT_MIN,
    // so every int matches some band.
    for (const Band &b : kBands)
        if (points >= b.lowest)
            return QString::fromUtf16(b.name);
    return QString::fromUtf16(kBands.back().name);
}

bool IsGradeName(QStringView text)
{
    for (const Band &b : kBands)
        if (text == QStringView(b.name))
            return true;
    return false;
}

// Bands whose starting value is 0 (師範 down to 八段) yield nothing, just like an unknown name.
std::optional<int> StartingPoints(const QString &grade)
{
    for (const Band &b : kBands)
        if (b.starting != 0 && grade == QStringView(b.name))
            return b.starting;
    return std::nullopt;
}

std::optional<int> GradeOrdinal(const QString &grade)
{
    // Ordinals rise with strength: 20級 is 0, 1級 is 19 and 初段 is 20. This branch returns the first
    // dan name found anywhere in the text.
    if (grade.contains(u'段')) {
        for (size_t i = 0; i < kDanNames.size(); ++i)
            if (grade.contains(QStringView(kDanNames[i])))
                return 20 + int(i);
        return std::nullopt;
    }
    if (grade.contains(u'級')) {
        // Two leading ASCII digits are tried first, so "15級" gives 5. Only 10–20 count: "05級"
        // falls through to the one-digit reading of '0', which is rejected because d must be at
        // least 1. "3級" and "１級" take the one-digit path and give 17 and 19.
        if (const auto n = twoDigits(grade); n && *n >= 10 && *n <= 20)
            return 20 - *n;
        if (!grade.isEmpty())
            if (const auto d = oneDigit(grade[0]); d && *d >= 1)
                return 20 - *d;
        return std::nullopt;
    }
    return std::nullopt;
}

NameAndGrade SplitNameAndGrade(const QString &text)
{
    qsizetype start = -1;
    // A dan grade is taken as the one character before the first 段, so "佐藤三段" splits into "佐藤" and
    // "三段". A mark at index 0 clamps start to 0, which makes the whole text the grade.
    if (const qsizetype dan = text.indexOf(u'段'); dan >= 0) {
        start = std::max<qsizetype>(dan - 1, 0);
    } else if (const qsizetype kyu = text.indexOf(u'級'); kyu >= 0) {
        const auto n = kyu >= 2 ? twoDigits(QStringView(text).sliced(kyu - 2, 2)) : std::nullopt;
        // Two ASCII digits in 10..20 right before 級 widen the grade to two characters, as in
        // "山田12級" giving "12級"; otherwise one character is taken.
        start = (n && *n >= 10 && *n <= 20) ? kyu - 2 : std::max<qsizetype>(kyu - 1, 0);
    }
    // With neither mark, the trimmed text is the name and the grade is empty.
    if (start < 0)
        return {text.trimmed(), {}};
    return {text.left(start).trimmed(), text.mid(start)};
}

// Skips only plain spaces, takes one optional sign, then digits with at most one point, so "
// -5.5x" gives -5.5. Text with no digit, such as "-." or "abc", gives 0.
double LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    qsizetype j = i;
    if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
        ++j;
    bool digits = false, point = false;
    for (; j < text.size(); ++j) {
        const QChar c = text[j];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return 0;
    return text.sliced(i, j - i).toDouble();
}

// True when the two characters before index kyu are ASCII digits forming a number from 10 up to
// highest. A kyu below 2 leaves no room for them, and kyu must not exceed the text's size.
bool TwoDigitKyuBefore(QStringView text, qsizetype kyu, int highest)
{
    if (kyu < 2)
        return false;
    const QChar a = text[kyu - 2], b = text[kyu - 1];
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return false;
    const int n = (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
    return n >= 10 && n <= highest;
}

QString WaitingListName(const QString &label)
{
    // The marks are tried in the order 位, 段, 級 rather than by position, so "2位三段" keeps "2位". A
    // label with none of them is returned whole.
    for (QChar mark : {QChar(u'位'), QChar(u'段'), QChar(u'級')})
        if (const qsizetype at = label.indexOf(mark); at >= 0)
            return label.left(at + 1);
    return label;
}

} // namespace kobanza
