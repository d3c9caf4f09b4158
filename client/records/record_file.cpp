/*
 * Turns an OwnRecord into the .kbf text and back, and maps board sizes and the komi choices shown
 * to the user onto their marks, suffixes and codes.
 */
#include "records/record_file.h"

namespace kobanza {

QString BoardSizeMark(int boardSize)
{
    // Only 9 and 13 lines have a mark; every other size gives an empty string.
    if (boardSize == 9)
        return QStringLiteral("<");
    if (boardSize == 13)
        return QStringLiteral(">");
    return {};
}

QString BoardSizeSuffix(int boardSize)
{
    switch (boardSize) {
    case 9: return QStringLiteral(" ９路盤");
    case 13: return QStringLiteral(" 13路盤");
    case 21: return QStringLiteral(" 21路盤");
    default: return {};
    }
}

QString FormatOwnRecord(const OwnRecord &record)
{
    // Five header lines, the move entries, "owa" and the result, each ended by CR LF.
    QStringList lines{record.firstLine, record.secondLine, record.thirdLine, record.handicapText, record.komiCode};
    lines += record.entries;
    lines << QStringLiteral("owa") << record.result;
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

std::optional<OwnRecord> ParseOwnRecord(const QString &text)
{
    // Splitting on LF and chopping a trailing CR reads both CR LF and LF files.
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    const qsizetype owa = lines.indexOf(QStringLiteral("owa"), 5);
    if (lines.size() < 6 || owa < 0)
        return std::nullopt;
    OwnRecord r;
    r.firstLine = lines[0];
    r.secondLine = lines[1];
    r.thirdLine = lines[2];
    r.handicapText = lines[3];
    r.komiCode = lines[4];
    r.entries = lines.mid(5, owa - 5);
    // The result is empty when "owa" is the last line.
    r.result = owa + 1 < lines.size() ? lines[owa + 1] : QString();
    return r;
}

QString KomiCodeFromChoice(const QString &choice)
{
    auto has = [&choice](const char16_t *a) { return choice.contains(QString::fromUtf16(a)); };
    auto hasDigit = [&](const char16_t *wide, const char16_t *narrow) { return has(wide) || has(narrow); };
    // The order of the checks matters: full texts first, then any "黒" with a digit, and "黒半" only
    // when no digit was found. "黒4目半" gives K45; "白半目" gives S05; anything unrecognized gives K00.
    if (choice.trimmed() == QStringLiteral("なし"))
        return QStringLiteral("K00");
    if (has(u"黒６目半"))
        return QStringLiteral("K65");
    if (has(u"黒５目半"))
        return QStringLiteral("K55");
    if (has(u"黒")) {
        if (hasDigit(u"４", u"4"))
            return QStringLiteral("K45");
        if (hasDigit(u"３", u"3"))
            return QStringLiteral("K35");
        if (hasDigit(u"２", u"2"))
            return QStringLiteral("K25");
        if (hasDigit(u"１", u"1"))
            return QStringLiteral("K15");
    }
    if (has(u"黒半"))
        return QStringLiteral("K05");
    if (has(u"白")) {
        const char16_t *digits[][2] = {{u"６", u"6"}, {u"５", u"5"}, {u"４", u"4"},
                                       {u"３", u"3"}, {u"２", u"2"}, {u"１", u"1"}};
        const char *codes[] = {"S65", "S55", "S45", "S35", "S25", "S15"};
        // Digits are tried from 6 down to 1, each in full-width or ASCII form, and the first one
        // present picks the code.
        for (int i = 0; i < 6; ++i)
            if (hasDigit(digits[i][0], digits[i][1]))
                return QString::fromLatin1(codes[i]);
    }
    if (has(u"白半"))
        return QStringLiteral("S05");
    return QStringLiteral("K00");
}

} // namespace kobanza
