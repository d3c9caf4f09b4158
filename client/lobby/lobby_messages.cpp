#include "lobby/lobby_messages.h"

#include "lobby/room_layout.h"

#include <optional>

namespace kobanza::lobbymsg {

namespace {

enum class Row { Restricted, RankingId, GeneralId, DuplicateLogin, IdDeleted, OwnScore, EntrantList,
                 EntrantArrived, EntrantLeft, Talk, TalkEnd };

// The lobby's keywords in the order they are tested; the first that a line
// contains decides. Rows marked `leading` carry text that members choose
// (names, talk), so a line that begins with their keyword is theirs before
// any other row is tried.
struct KeywordRow {
    const char16_t *keyword;
    Row row;
    bool leading;
};

constexpr KeywordRow kRows[] = {
    {u"deltid", Row::Restricted, false},
    {u"ratid", Row::RankingId, false},
    {u"grtid", Row::GeneralId, false},
    {u"idlogin", Row::DuplicateLogin, false},
    {u"noscr", Row::IdDeleted, false},
    {u"newscr", Row::OwnScore, false},
    {u"/ENTRYNAME", Row::EntrantList, true},
    {u"/LOBYIN", Row::EntrantArrived, true},
    {u"/LOBYOUT", Row::EntrantLeft, true},
    {u"/LOBYCHAT;", Row::Talk, true},
    {u"/CHATEND;", Row::TalkEnd, true},
};

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool beginsWithChannel(const QString &line)
{
    return line.size() >= 3 && isAsciiDigit(line[0]) && isAsciiDigit(line[1]) && isAsciiDigit(line[2]);
}

// Where the names field of a table line lies: [begin, end). Empty when the
// line has fewer than two ":".
struct NamesField {
    qsizetype begin = -1;
    qsizetype end = -1;
    bool present() const { return begin >= 0; }
};

NamesField namesFieldOf(const QString &line)
{
    const qsizetype first = line.indexOf(u':');
    if (first < 0)
        return {};
    const qsizetype second = line.indexOf(u':', first + 1);
    if (second < 0)
        return {};
    const qsizetype third = line.indexOf(u':', second + 1);
    return {second + 1, third < 0 ? line.size() : third};
}

// The line without the names field of a table line, so that a member's
// name never reads as a keyword or a status word.
QString withoutNames(const QString &line, const NamesField &names)
{
    if (!names.present())
        return line;
    QString out = line.left(names.begin);
    out += QStringView(line).sliced(names.end);
    return out;
}

EntrantArrived parseArrival(const QString &line, qsizetype keywordAt, bool *ok)
{
    *ok = false;
    EntrantArrived a;
    const qsizetype at = line.indexOf(u'@', keywordAt);
    if (at < 0)
        return a;
    const QString entry = line.mid(at + 1);
    if (entry.size() < 8)
        return a;
    a.entrant.userId = entry.left(8);
    QString name = entry.mid(8);
    if (name.contains(u'\\')) {
        a.refuses = true;
        // The refusal mark leads the name, or follows it as in the login
        // line; either way it is not part of the name.
        name.remove(u'\\');
        a.entrant.mark = u'\\';
    } else if (name.startsWith(u'C')) {
        // An arriving member is not shown as in conversation.
        name = name.mid(1);
        a.entrant.mark = u'C';
    }
    if (name.size() <= 1)
        return a;
    a.entrant.name = name;
    a.shownName = name;
    *ok = true;
    return a;
}

Talk parseTalk(const QString &line, qsizetype keywordAt)
{
    Talk t;
    const qsizetype body = keywordAt + 10; // after "/LOBYCHAT;"
    // Private lines carry "@", the receiver and the sender before the
    // speaker's ":"; an "@" inside the talk itself comes after it.
    const qsizetype colon = line.indexOf(u':', body);
    const qsizetype at = line.indexOf(u'@', body);
    if (at >= 0 && (colon < 0 || at < colon)) {
        t.privateTalk = true;
        t.receiver = line.mid(at + 1, 8);
        t.sender = line.mid(at + 9, 8);
        t.text = line.mid(at + 17);
    } else {
        t.text = line.mid(line.indexOf(u';') + 1);
    }
    return t;
}

TalkEnd parseTalkEnd(const QString &line, qsizetype keywordAt)
{
    TalkEnd e;
    const qsizetype at = line.indexOf(u'@', keywordAt);
    if (at >= 0) {
        e.receiver = line.mid(at + 1, 8);
        e.sender = line.mid(at + 9, 8);
    } else {
        e.receiver = line.left(8);
        e.sender = line.mid(8, 8);
    }
    return e;
}

OwnScore parseOwnScore(const QString &line)
{
    OwnScore s;
    const qsizetype first = line.indexOf(u'@');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u'@', first + 1);
    if (second < 0)
        return s;
    s.hasScore = true;
    s.displayName = line.mid(first + 1, second - first - 1);
    s.pointsText = line.mid(second + 1, 4);
    s.rankText = line.mid(second + 5, 4);
    s.recordText = line.mid(second + 9);
    return s;
}

TableLine parseTable(const QString &line, const NamesField &names, const QString &outside);

Message tableLine(const QString &line, const NamesField &names, const QString &outside, const Context &context)
{
    if (!context.room || !beginsWithChannel(line))
        return Ignored{};
    const int channel = (line[0].unicode() - u'0') * 100 + (line[1].unicode() - u'0') * 10 +
        (line[2].unicode() - u'0');
    const int table = context.room->tableOfChannel(channel);
    if (table == 0)
        return Ignored{};
    TableLine t = parseTable(line, names, outside);
    if (t.table < 0)
        return Ignored{};
    t.table = table;
    return t;
}

} // namespace

bool IsUserIdShape(QStringView text)
{
    if (text.size() != 8)
        return false;
    for (int i = 0; i < 3; ++i)
        if (text[i] < u'a' || text[i] > u'z')
            return false;
    for (int i = 3; i < 8; ++i)
        if (!isAsciiDigit(text[i]))
            return false;
    return true;
}

namespace {

TableLine parseTable(const QString &line, const NamesField &names, const QString &outside)
{
    TableLine t;

    if (outside.contains(u"vacant"))
        t.kind = TableLine::Kind::Vacant;
    else if (outside.contains(u"wait") || outside.contains(u'%'))
        t.kind = TableLine::Kind::Waiting;
    else if (outside.contains(u"utikake"))
        t.kind = TableLine::Kind::Adjourned;
    else if (outside.contains(u"fight") || outside.contains(u"shori") || outside.contains(u"nego") ||
             outside.contains(u"end") || outside.contains(u"kentou"))
        t.kind = TableLine::Kind::Game;
    else
        t.table = -1; // not a table line of any kind

    if (const qsizetype star = outside.indexOf(u'*'); star >= 0) {
        t.hasStar = true;
        t.firstId = outside.mid(star + 1, 8);
        t.afterId = outside.mid(star + 9, 8);
    }
    if (const qsizetype at = outside.lastIndexOf(u'@'); at >= 0) {
        t.hasMoves = true;
        t.moves = outside.mid(at + 1, 3);
    }
    t.percent = outside.contains(u'%');
    t.nego = outside.contains(u"nego");
    t.end = outside.contains(u"end");
    t.shori = outside.contains(u"shori");
    t.kentou = outside.contains(u"kentou");
    t.nkentou = outside.contains(u"nkentou");
    t.fight = outside.contains(u"fight");
    t.nfight = outside.contains(u"nfight");

    if (names.present()) {
        const qsizetype first = line.indexOf(u':');
        t.field1 = line.mid(first + 1, names.begin - 1 - (first + 1));
        t.field2 = line.mid(names.begin, names.end - names.begin);
        if (names.end < line.size())
            t.field3 = line.mid(names.end + 1);
    } else if (const qsizetype first = line.indexOf(u':'); first >= 0) {
        t.field1 = line.mid(first + 1);
    }
    return t;
}

} // namespace

EntrantList ParseEntrantList(const QString &line)
{
    // Pieces between two consecutive ";" from the keyword on; text after
    // the last ";" is not used.
    EntrantList list;
    const qsizetype from = line.indexOf(u"/ENTRYNAME");
    const QStringList pieces = line.mid(from < 0 ? 0 : from).split(u';');
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        if (!piece.startsWith(u'@') || piece.size() <= 12)
            continue;
        Entrant e;
        e.userId = piece.mid(1, 8);
        const QChar mark = piece[9];
        if (mark == u'C' || mark == u'\\') {
            e.mark = mark;
            e.name = piece.mid(10);
        } else {
            e.name = piece.mid(9);
        }
        list.entrants.append(e);
    }
    return list;
}

namespace {

// The message of a row whose keyword the line holds at `at`; nothing when
// the row's condition does not hold and the search goes on.
std::optional<Message> decode(Row row, const QString &line, qsizetype at, const Context &context)
{
    switch (row) {
    case Row::Restricted:
        return AccountNotice{AccountNotice::Kind::Restricted, {}};
    case Row::RankingId:
    case Row::GeneralId: {
        // The new ID follows the first "@"; anything not shaped like an ID
        // is not taken.
        const qsizetype atSign = line.indexOf(u'@');
        const QString id = atSign < 0 ? QString() : line.mid(atSign + 1).trimmed();
        if (!IsUserIdShape(id))
            return Ignored{};
        return AccountNotice{row == Row::RankingId ? AccountNotice::Kind::RankingRoomId
                                                   : AccountNotice::Kind::GeneralRoomId,
                             id};
    }
    case Row::DuplicateLogin:
        if (!context.exemptStaffId.isEmpty() && context.userId == context.exemptStaffId)
            return std::nullopt;
        return AccountNotice{AccountNotice::Kind::DuplicateLogin, {}};
    case Row::IdDeleted:
        return AccountNotice{AccountNotice::Kind::IdDeleted, {}};
    case Row::OwnScore:
        return parseOwnScore(line);
    case Row::EntrantList:
        return ParseEntrantList(line);
    case Row::EntrantArrived: {
        bool ok = false;
        EntrantArrived a = parseArrival(line, at, &ok);
        if (!ok)
            return Ignored{};
        return a;
    }
    case Row::EntrantLeft: {
        const qsizetype atSign = line.indexOf(u'@', at);
        const QString id = atSign < 0 ? QString() : line.mid(atSign + 1, 8);
        if (id.isEmpty())
            return Ignored{};
        return EntrantLeft{id};
    }
    case Row::Talk:
        if (context.chatRefusal)
            return std::nullopt;
        return parseTalk(line, at);
    case Row::TalkEnd:
        if (context.chatRefusal)
            return std::nullopt;
        return parseTalkEnd(line, at);
    }
    return Ignored{};
}

} // namespace

Message Recognize(const QString &line, const Context &context)
{
    // Names and talk may follow these keywords: the keyword that leads the
    // line decides before any other row is tried.
    for (const KeywordRow &r : kRows) {
        if (r.leading && line.startsWith(QStringView(r.keyword))) {
            if (auto m = decode(r.row, line, 0, context))
                return *m;
            return Ignored{}; // talk while refusing conversation
        }
    }

    // A table line's names field is not searched for keywords.
    const bool tableShaped = beginsWithChannel(line);
    const NamesField names = tableShaped ? namesFieldOf(line) : NamesField{};
    const QString searched = tableShaped ? withoutNames(line, names) : line;
    for (const KeywordRow &r : kRows) {
        const qsizetype at = searched.indexOf(QStringView(r.keyword));
        if (at < 0)
            continue;
        const QString &source = tableShaped ? searched : line;
        if (auto m = decode(r.row, source, at, context))
            return *m;
    }
    if (!tableShaped)
        return Ignored{};
    return tableLine(line, names, searched, context);
}

} // namespace kobanza::lobbymsg
