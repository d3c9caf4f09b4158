/*
 * Builds and reads restore requests and game copies. A copy line is "GSS", the panels, the
 * conditions and one entry per move, all separated by ":" and closed by "@". GameCopyLine blanks
 * separators inside panels and conditions so ParseGameCopy splits back the same fields.
 */
#include "wire/game_copy.h"

namespace kobanza::wire {

namespace {

constexpr char16_t kRestore[] = u"/ERRSAIKAI";
constexpr char16_t kCopy[] = u"GSS";
constexpr char16_t kCopyEnd = u'@';
constexpr char16_t kSeparator = u':';
constexpr char16_t kUnknownTag = u'?';
// Entries this short are no moves (a stray separator, a bare tag).
constexpr qsizetype kShortestEntry = 5;

bool digits(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return !t.isEmpty();
}

// A separator inside a field would split it into entries of its own.
QString field(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c == QChar(kSeparator) || c == QChar(kCopyEnd) || c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

// tag colour code, and the "!" a relayed move line ends with.
std::optional<CopyEntry> readEntry(QStringView e)
{
    if (e.endsWith(u'!'))
        e.chop(1);
    // After the optional "!" exactly six characters must remain: a player tag or "?", a colour
    // letter and four digits.
    if (e.size() != 6 || !(IsPlayerTag(e[0]) || e[0] == QChar(kUnknownTag)) || !digits(e.sliced(2)))
        return std::nullopt;
    const auto colour = ColourFromLetter(e[1]);
    if (!colour)
        return std::nullopt;
    return CopyEntry{e[0], *colour, e.sliced(2).toString()};
}

} // namespace

QString RestoreRequestLine(int table)
{
    // A negative table number is written as 0.
    return QString::fromUtf16(kRestore) + QString::number(qMax(0, table));
}

std::optional<int> ParseRestoreRequest(QStringView text)
{
    if (!text.startsWith(QStringView(kRestore)))
        return std::nullopt;
    const QStringView rest = text.sliced(QStringView(kRestore).size());
    // At most six digits, so toInt cannot overflow an int.
    if (!digits(rest) || rest.size() > 6)
        return std::nullopt;
    return rest.toInt();
}

std::optional<Move> CopyEntry::move(int boardSize) const
{
    return DecodePointCode(code, colour, boardSize);
}

bool GameCopy::names(const QString &displayName) const
{
    // A substring test on the panels; an empty name never matches.
    return !displayName.isEmpty() && panels.contains(displayName);
}

QString GameCopyLine(const GameCopy &copy)
{
    QString line = QString::fromUtf16(kCopy);
    // An empty copy is just "GSS@", which ParseGameCopy reads back as an empty copy.
    if (!copy.isEmpty()) {
        line += field(copy.panels) + QChar(kSeparator) + field(copy.conditions);
        for (const CopyEntry &e : copy.entries)
            line += QString(QChar(kSeparator)) + e.tag + ColourLetter(e.colour) + e.code;
    }
    return line + QChar(kCopyEnd);
}

std::optional<GameCopy> ParseGameCopy(QStringView text)
{
    if (!text.startsWith(QStringView(kCopy)))
        return std::nullopt;
    // The copy ends at the first "@"; anything after it is ignored.
    const qsizetype end = text.indexOf(QChar(kCopyEnd));
    if (end < 0)
        return std::nullopt;
    const QStringView body = text.sliced(QStringView(kCopy).size(), end - QStringView(kCopy).size());
    GameCopy copy;
    if (body.isEmpty())
        return copy;
    const QList<QStringView> parts = body.split(QChar(kSeparator));
    copy.panels = parts[0].toString();
    if (parts.size() > 1)
        copy.conditions = parts[1].toString();
    for (qsizetype i = 2; i < parts.size(); ++i) {
        // Short parts are skipped, but any longer part that is no valid entry fails the whole
        // copy.
        if (parts[i].size() < kShortestEntry)
            continue;
        const auto entry = readEntry(parts[i]);
        if (!entry)
            return std::nullopt; // a damaged copy rebuilds nobody's board
        copy.entries.append(*entry);
    }
    return copy;
}

} // namespace kobanza::wire
