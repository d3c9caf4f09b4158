/*
 * Writes and reads ranking requests and answers. A request is one slash word from kRequests naming
 * a kind and a span, plus a four-digit year only for the Year span. An answer starts with one of
 * three keywords and holds ":"-separated entries. Each entry has fixed-width number fields
 * followed by a name part: the display name and then an eight-character ID. RankingAnswerLine and
 * ParseRankingAnswer mirror each other kind by kind, with one reader per kind.
 */
#include "wire/rankings.h"

#include "fields.h"

#include <QStringList>
#include <array>

namespace kobanza::wire {

namespace {

const QString kPointsAnswer = QStringLiteral("/rank");
const QString kRateAnswer = QStringLiteral("/ritu");
const QString kGamesAnswer = QStringLiteral("/kyoksuu");

struct RequestWord {
    RankingKind kind;
    RankingRequest::Span span;
    const char16_t *word;
};

// Both directions use this table. RankingRequestLine finds the word for a kind and span, and
// ParseRankingRequest finds the kind and span for a word. No word here begins another, so the
// first startsWith match is the right one. A pair not listed, such as Points for one year, gives
// an empty request line.
constexpr std::array<RequestWord, 7> kRequests = {{
    {RankingKind::Points, RankingRequest::Span::AllTime, u"/RANKING"},
    {RankingKind::WinRate, RankingRequest::Span::AllTime, u"/RITURANK"},
    {RankingKind::Games, RankingRequest::Span::AllTime, u"/KYOKSUURANK"},
    {RankingKind::WinRate, RankingRequest::Span::ThisYear, u"/HONNENRITURANK"},
    {RankingKind::Games, RankingRequest::Span::ThisYear, u"/HONNENKYOKRANK"},
    {RankingKind::WinRate, RankingRequest::Span::Year, u"/ZENNENRITURANK"},
    {RankingKind::Games, RankingRequest::Span::Year, u"/ZENNENKYOKRANK"},
}};

// All ASCII digits, and at least one.
std::optional<int> digits(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Callers pass at most five characters, so the value stays far below int's range.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The name part: marks and extra text off, the ID from its end.
bool takeNamePart(QStringView part, RankingEntry &e)
{
    // The part needs at least one name character plus the eight-character ID.
    if (part.size() < 9)
        return false; // a name and an ID at least
    e.userId = part.right(8).toString();
    QString name = part.chopped(8).toString();
    // The ID is taken from the end first. Then a leading backslash and everything from the first
    // '$' leave the name. For example, "\abc$xABCDEFGH" gives ID "ABCDEFGH" and name "abc".
    if (name.startsWith(u'\\'))
        name.remove(0, 1);
    if (const qsizetype dollar = name.indexOf(u'$'); dollar >= 0)
        name.truncate(dollar);
    e.display = name;
    // An entry whose name ends up empty is refused.
    return !e.display.isEmpty();
}

// The name part as written: no separator of entries inside it.
QString namePart(const RankingEntry &e)
{
    QString name = e.display;
    // A full-width colon stands in, since ParseRankingAnswer splits entries at every ':'.
    name.replace(u':', u'：');
    return name + e.userId;
}

} // namespace

QString RankingRequestLine(const RankingRequest &request)
{
    for (const RequestWord &r : kRequests)
        if (r.kind == request.kind && r.span == request.span)
            return QString::fromUtf16(r.word)
                   + (request.span == RankingRequest::Span::Year ? detail::fixedDigits(request.year, 4) : QString());
    return {};
}

std::optional<RankingRequest> ParseRankingRequest(const QString &line)
{
    const QStringView text = QStringView(line).trimmed();
    for (const RequestWord &r : kRequests) {
        const QStringView word(r.word);
        if (!text.startsWith(word))
            continue;
        const QStringView rest = text.sliced(word.size());
        // Spans other than Year must end right after the word.
        if (r.span != RankingRequest::Span::Year)
            return rest.isEmpty() ? std::optional(RankingRequest{r.kind, r.span, 0}) : std::nullopt;
        // A year must be exactly four ASCII digits.
        const auto year = rest.size() == 4 ? digits(rest) : std::nullopt;
        if (!year)
            return std::nullopt;
        return RankingRequest{r.kind, r.span, *year};
    }
    return std::nullopt;
}

QString WinRateText(int thousandths)
{
    // Values of 1000 and above print as "1.000"; 625, for example, prints as "0.625".
    if (thousandths >= 1000)
        return QStringLiteral("1.000");
    return QStringLiteral("0.") + detail::fixedDigits(thousandths, 3);
}

QString RankingAnswerLine(RankingKind kind, const QList<RankingEntry> &entries)
{
    QString line;
    switch (kind) {
    case RankingKind::Points:
        line = kPointsAnswer;
        for (const RankingEntry &e : entries) {
            // A negative score is '-' and then the four-digit field of its absolute value, so such
            // entries are one character longer. readPointsEntry checks the sign first.
            const QString points = e.points < 0 ? u'-' + detail::fixedDigits(-e.points, 4)
                                                : detail::fixedDigits(e.points, 4);
            line += u':' + points + namePart(e);
        }
        break;
    case RankingKind::WinRate:
        line = kRateAnswer;
        for (const RankingEntry &e : entries) {
            // The rate takes four characters: "1000" or '0' plus three digits. For example, 625
            // gives "0625".
            const QString rate = e.thousandths >= 1000 ? QStringLiteral("1000")
                                                       : u'0' + detail::fixedDigits(e.thousandths, 3);
            // The rate, wins and losses take 4 + 5 + 5 = 14 characters, and readRateEntry starts
            // the name part at that offset.
            line += u':' + rate + detail::fixedDigits(e.wins, 5) + detail::fixedDigits(e.losses, 5) + namePart(e);
        }
        break;
    case RankingKind::Games:
        line = kGamesAnswer;
        for (const RankingEntry &e : entries)
            line += u':' + detail::fixedDigits(e.games, 5) + namePart(e);
        break;
    }
    return line;
}

namespace {

// One entry of each answer: its own number fields, then the name part.
bool readPointsEntry(QStringView p, RankingEntry &e)
{
    // After a '-', the four digits sit at positions 1 to 4 and the name part starts at 5.
    if (p.startsWith(u'-')) {
        const auto v = digits(p.mid(1, 4));
        e.points = v ? -*v : 0;
        return v && p.size() >= 5 && takeNamePart(p.sliced(5), e);
    }
    const auto v = p.size() >= 4 ? digits(p.left(4)) : std::nullopt;
    // A bad number still sets points to 0, but the entry is refused and ParseRankingAnswer drops
    // it.
    e.points = v.value_or(0);
    return v && takeNamePart(p.sliced(4), e);
}

bool readRateEntry(QStringView p, RankingEntry &e)
{
    if (p.size() < 14)
        return false;
    const auto rate = digits(p.left(4));
    const auto wins = digits(p.mid(4, 5));
    const auto losses = digits(p.mid(9, 5));
    // The first character must be '0' or '1'. A leading '1' means 1000, whatever the other three
    // digits are.
    if (!rate || !wins || !losses || (p[0] != u'1' && p[0] != u'0'))
        return false;
    e.thousandths = p[0] == u'1' ? 1000 : *rate;
    e.wins = *wins;
    e.losses = *losses;
    return takeNamePart(p.sliced(14), e);
}

bool readGamesEntry(QStringView p, RankingEntry &e)
{
    const auto games = p.size() >= 5 ? digits(p.left(5)) : std::nullopt;
    e.games = games.value_or(0);
    return games && takeNamePart(p.sliced(5), e);
}

} // namespace

std::optional<RankingAnswer> ParseRankingAnswer(const QString &line)
{
    struct Kind {
        const QString &keyword;
        RankingKind kind;
        bool (*read)(QStringView, RankingEntry &);
    };
    const Kind kinds[] = {{kPointsAnswer, RankingKind::Points, readPointsEntry},
                          {kRateAnswer, RankingKind::WinRate, readRateEntry},
                          {kGamesAnswer, RankingKind::Games, readGamesEntry}};
    for (const Kind &k : kinds) {
        // The three keywords don't begin one another, so at most one matches.
        if (!line.startsWith(k.keyword))
            continue;
        RankingAnswer answer;
        answer.kind = k.kind;
        // Text between the keyword and the first ':' is skipped. A line with no ':' is an answer
        // with no entries.
        const qsizetype first = line.indexOf(u':', k.keyword.size());
        if (first < 0)
            return answer;
        // A bad piece is skipped, not fatal, so one malformed entry costs only itself.
        for (const QString &piece : line.mid(first + 1).split(u':')) {
            RankingEntry e;
            if (k.read(piece, e))
                answer.entries.append(e);
        }
        return answer;
    }
    return std::nullopt;
}

} // namespace kobanza::wire
