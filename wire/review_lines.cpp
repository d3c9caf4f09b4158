/*
 * Writes and reads the lines of a shared review: replaying a player's move, moves and display of
 * variations 1 to 3, ending a variation, the end of the record, stepping back, a joined notice,
 * and the whole record as "KEN:" with ":"-separated entries. Each move entry is a colour letter
 * and a four-digit code checked by IsReviewPointCode, which accepts both plain and record codes.
 * ParseReviewText tests keywords in a fixed order, because "/HENKAH" and "/H" start alike.
 */
#include "wire/review_lines.h"

#include "wire/game_lines.h"

namespace kobanza::wire::review {

namespace {

constexpr char16_t kReplay[] = u"/KDAT:";
constexpr char16_t kShowVariation[] = u"/HENKAH"; // before "/H" + digit: it never begins "/H1"
constexpr char16_t kEndVariation[] = u"/OWAHENKA";
constexpr char16_t kRecordEnd[] = u"/owa";
constexpr char16_t kBack[] = u"/BACK";
constexpr char16_t kJoined[] = u"/KENTOUSANKA";
constexpr char16_t kRecord[] = u"KEN:";

// 1, 2 or 3 from the digit; 0 for anything else.
int variationNumber(QStringView digit)
{
    if (digit.size() != 1)
        return 0;
    // A non-digit falls outside 1 to 3 after the subtraction and so gives 0.
    const int n = digit.front().unicode() - u'0';
    return n >= 1 && n <= 3 ? n : 0;
}

bool isVariation(int n) { return n >= 1 && n <= 3; }

// A colour letter followed by a point code, the whole text.
std::optional<RecordEntry> readEntry(QStringView text)
{
    // The entry must be exactly the letter plus four digits, with nothing around it.
    if (text.size() != 5)
        return std::nullopt;
    const auto colour = ColourFromLetter(text.front());
    const QStringView code = text.mid(1);
    if (!colour || !IsReviewPointCode(code))
        return std::nullopt;
    return RecordEntry{*colour, code.toString()};
}

QString entryText(StoneColour colour, const QString &code) { return QString(ColourLetter(colour)) + code; }

} // namespace

bool IsReviewPointCode(QStringView code)
{
    if (code.size() != 4)
        return false;
    for (const QChar c : code) {
        if (c < u'0' || c > u'9')
            return false;
    }
    int value = code.toInt();
    // 0000 is a pass and needs no board check.
    if (value == 0)
        return true;
    const auto onBoard = [](int v) {
        const int x = v / 100, y = v % 100;
        return x >= 1 && y >= 1 && x <= kMaxBoardSize && y <= kMaxBoardSize;
    };
    // Columns 1 to 9 of the record carry 2000; "2105" is column 21 as it stands.
    return onBoard(value) || (value > 2000 && value - 2000 < 1000 && onBoard(value - 2000));
}

QString ReplayLine(QChar tag, StoneColour colour, const QString &code)
{
    return QString::fromUtf16(kReplay) + tag + entryText(colour, code);
}

QString VariationMoveLine(int variation, StoneColour colour, const QString &code)
{
    return QStringLiteral("/H") + QString::number(variation) + entryText(colour, code);
}

QString ShowVariationLine(int variation) { return QString::fromUtf16(kShowVariation) + QString::number(variation); }
QString EndVariationLine() { return QString::fromUtf16(kEndVariation); }
QString RecordEndLine() { return QString::fromUtf16(kRecordEnd); }
QString BackLine() { return QString::fromUtf16(kBack); }

QString JoinedLine(const QString &text)
{
    QString flat = text;
    // Line breaks become spaces, so the notice stays one line.
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    return QString::fromUtf16(kJoined) + flat;
}

std::optional<ReviewLine> ParseReviewText(QStringView text)
{
    // Keywords match only at the start of the text.
    const auto startsWith = [text](const char16_t *keyword) { return text.startsWith(QStringView(keyword)); };
    ReviewLine line;
    if (startsWith(kReplay)) {
        const QStringView rest = text.mid(QStringView(kReplay).size());
        // The rest must be the tag plus a five-character entry, as in "/KDAT:" followed by the tag
        // and "K0416".
        if (rest.size() != 6 || !IsPlayerTag(rest.front()))
            return std::nullopt;
        const auto entry = readEntry(rest.mid(1));
        if (!entry)
            return std::nullopt;
        line.command = Command::Replay;
        line.tag = rest.front();
        line.colour = entry->colour;
        line.code = entry->code;
        return line;
    }
    if (startsWith(kShowVariation)) {
        // Anything after the keyword other than a single digit from 1 to 3 is refused. For
        // example, "/HENKAH2" shows variation 2.
        line.variation = variationNumber(text.mid(QStringView(kShowVariation).size()));
        if (!isVariation(line.variation))
            return std::nullopt;
        line.command = Command::ShowVariation;
        return line;
    }
    // Nothing may follow this keyword.
    if (startsWith(kEndVariation) && text.size() == QStringView(kEndVariation).size()) {
        line.command = Command::EndVariation;
        return line;
    }
    if (text == QStringView(kRecordEnd)) {
        line.command = Command::RecordEnd;
        return line;
    }
    if (text == QStringView(kBack)) {
        line.command = Command::Back;
        return line;
    }
    if (startsWith(kJoined)) {
        line.command = Command::Joined;
        // Everything after the keyword becomes the text, which may be empty.
        line.text = text.mid(QStringView(kJoined).size()).toString();
        return line;
    }
    // "/H", one digit and a five-character entry make 8 characters. A "/HENKAH" line never gets
    // here, since the branch above returns for it.
    if (startsWith(u"/H") && text.size() == 8) {
        line.variation = variationNumber(text.mid(2, 1));
        const auto entry = readEntry(text.mid(3));
        if (!isVariation(line.variation) || !entry)
            return std::nullopt;
        line.command = Command::VariationMove;
        line.colour = entry->colour;
        line.code = entry->code;
        return line;
    }
    return std::nullopt;
}

QString RecordLine(const QList<RecordEntry> &entries)
{
    QStringList parts;
    for (const RecordEntry &e : entries)
        parts << entryText(e.colour, e.code);
    // An empty list gives "KEN:" alone, which ParseRecordLine reads back as an empty list.
    return QString::fromUtf16(kRecord) + parts.join(u':');
}

std::optional<QList<RecordEntry>> ParseRecordLine(QStringView line)
{
    if (!line.startsWith(QStringView(kRecord)))
        return std::nullopt;
    QList<RecordEntry> entries;
    const QStringView rest = line.mid(QStringView(kRecord).size());
    if (rest.isEmpty())
        return entries;
    // One bad entry refuses the whole line. A trailing ':' leaves an empty part, which also
    // refuses it.
    for (const QStringView part : rest.split(u':')) {
        const auto entry = readEntry(part);
        if (!entry)
            return std::nullopt;
        entries << *entry;
    }
    return entries;
}

} // namespace kobanza::wire::review
