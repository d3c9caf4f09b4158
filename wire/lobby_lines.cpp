/*
 * Builds and parses the lobby's text lines: account notices, the member's own score, the entrant
 * list with arrivals and departures, room and private talk, talk endings, and a few server replies
 * and relays. Each kind has a builder that writes the line and a parser that returns
 * std::optional, which is empty when the line is not of that kind or breaks its layout. Most
 * keywords are file-scope constants shared by builder and parser, and user IDs are handled as
 * eight-character fields cut by position. The parsers do not depend on one another, so a caller
 * may try them on a line in any order.
 */
#include "wire/lobby_lines.h"

#include "fields.h"
#include "wire/user_ids.h"

#include <array>

namespace kobanza::wire {

namespace {

const QString kEntrantList = QStringLiteral("/ENTRYNAME;");
const QString kArrived = QStringLiteral("/LOBYIN@");
const QString kLeft = QStringLiteral("/LOBYOUT");
const QString kTalk = QStringLiteral("/LOBYCHAT;");
const QString kTalkEnd = QStringLiteral("/CHATEND;");
const QString kOwnScore = QStringLiteral("newscr");

// Pairs a notice kind with its word; carriesId marks words that are followed by "@" and a user ID.
struct NoticeWord {
    AccountNotice::Kind kind;
    const char16_t *word;
    bool carriesId;
};

// AccountNoticeLine and ParseAccountNotice both walk this one table, so adding a kind needs only a
// row here; the first matching row wins.
constexpr std::array<NoticeWord, 6> kNotices = {{
    {AccountNotice::Kind::Restricted, u"deltid", false},
    {AccountNotice::Kind::RankingRoomId, u"ratid", true},
    {AccountNotice::Kind::GeneralRoomId, u"grtid", true},
    {AccountNotice::Kind::DuplicateLogin, u"idlogin", false},
    {AccountNotice::Kind::IdDeleted, u"noscr", false},
    {AccountNotice::Kind::SignOnAgain, u"signonagain", false},
}};

} // namespace

// ---------------------------------------------------------------- account notices

QString AccountNoticeLine(const AccountNotice &notice)
{
    // The word is written, plus "@" and the user ID when the row carries one; RankingRoomId with
    // ID "abc12345" gives "ratid@abc12345".
    for (const NoticeWord &n : kNotices)
        if (n.kind == notice.kind)
            return QString::fromUtf16(n.word) + (n.carriesId ? u'@' + notice.userId : QString());
    // A kind that has no row yields an empty line.
    return {};
}

std::optional<AccountNotice> ParseAccountNotice(const QString &line)
{
    // Surrounding whitespace is ignored, so a line still ending in CR or LF matches.
    const QStringView text = QStringView(line).trimmed();
    for (const NoticeWord &n : kNotices) {
        const QStringView word(n.word);
        // A word without an ID must equal the whole trimmed line, so "idlogin" matches but
        // "idloginx" does not.
        if (!n.carriesId) {
            if (text == word)
                return AccountNotice{n.kind, {}};
            continue;
        }
        // An ID word needs "@" right after it, and the rest must have the user-ID shape; a bad ID
        // rejects the line at once instead of trying the later rows.
        if (text.startsWith(word) && text.sliced(word.size()).startsWith(u'@')) {
            const QStringView id = text.sliced(word.size() + 1);
            if (!IsUserIdShape(id))
                return std::nullopt;
            return AccountNotice{n.kind, id.toString()};
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- own score

QString OwnScoreLine(const QString &displayName, int points, int rankNo, const QString &recordText)
{
    // Points and rank come straight after the second "@", and ParseOwnScore reads them back as
    // four characters each, so the record text starts nine characters after that "@".
    return kOwnScore + u'@' + displayName + u'@' + detail::fixedDigits(points, 4)
           + detail::fixedDigits(rankNo, 4) + recordText;
}

std::optional<OwnScore> ParseOwnScore(const QString &line)
{
    // A line with the keyword but fewer than two "@" is not a failure: it returns a score with
    // hasScore left unset.
    if (!line.startsWith(kOwnScore))
        return std::nullopt;
    OwnScore s;
    const qsizetype first = line.indexOf(u'@');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u'@', first + 1);
    if (second < 0)
        return s;
    s.hasScore = true;
    // The name lies between the first two "@", so it cannot hold "@"; "newscr@N@12000005xyz" gives
    // points "1200", rank "0005" and record "xyz", all kept as unchecked text.
    s.displayName = line.mid(first + 1, second - first - 1);
    s.pointsText = line.mid(second + 1, 4);
    s.rankText = line.mid(second + 5, 4);
    s.recordText = line.mid(second + 9);
    return s;
}

// ---------------------------------------------------------------- entrants

QString Entrant::text() const
{
    // When set, the mark sits between the eight-character ID and the name; a null mark adds
    // nothing.
    return mark.isNull() ? userId + name : userId + mark + name;
}

// Each entrant becomes "@" + ID + mark + name + ";", the piece form that ParseEntrantList reads.
QString EntrantListLine(const QList<Entrant> &entrants)
{
    QString line = kEntrantList;
    for (const Entrant &e : entrants)
        line += u'@' + e.text() + u';';
    return line;
}

std::optional<EntrantList> ParseEntrantList(const QString &line)
{
    if (!line.startsWith(u"/ENTRYNAME"))
        return std::nullopt;
    // Pieces between two consecutive ";" from the keyword on; text after
    // the last ";" is not used.
    EntrantList list;
    const QStringList pieces = line.split(u';');
    // Starting at 1 skips the keyword's piece, and stopping one short skips the text after the
    // final ";".
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        // A piece needs "@", eight ID characters and at least four more characters for mark and
        // name; shorter pieces are skipped silently.
        if (!piece.startsWith(u'@') || piece.size() <= 12)
            continue;
        Entrant e;
        e.userId = piece.mid(1, 8);
        // Index 9 is the first character after the ID; "C" or "\" there becomes the mark, and any
        // other character starts the name. For example, "@abc12345Cname" gives mark "C" and name
        // "name".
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

QString EntrantArrivedLine(const Entrant &entrant)
{
    return kArrived + entrant.text();
}

std::optional<EntrantArrived> ParseEntrantArrived(const QString &line)
{
    if (!line.startsWith(u"/LOBYIN"))
        return std::nullopt;
    EntrantArrived a;
    // The first "@" anywhere in the line starts the entry, which also covers the "@" that
    // EntrantArrivedLine writes after the keyword.
    const qsizetype at = line.indexOf(u'@');
    if (at < 0)
        return std::nullopt;
    const QString entry = line.mid(at + 1);
    // The eight ID characters are required; whatever follows them is the name with any mark.
    if (entry.size() < 8)
        return std::nullopt;
    a.entrant.userId = entry.left(8);
    QString name = entry.mid(8);
    // A backslash anywhere in the name marks a refusing entrant, and every backslash is removed.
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
    // Once the mark is removed, a name of at most one character rejects the line.
    if (name.size() <= 1)
        return std::nullopt;
    a.entrant.name = name;
    a.shownName = name;
    return a;
}

QString LobbyOutLine(const QString &userId)
{
    // ID "abc12345" gives "/LOBYOUT@abc12345".
    return kLeft + u'@' + userId;
}

std::optional<EntrantLeft> ParseEntrantLeft(const QString &line)
{
    if (!line.startsWith(kLeft))
        return std::nullopt;
    const qsizetype at = line.indexOf(u'@');
    // Only the eight characters after the first "@" are kept; an "@" at the very end yields an
    // empty ID, which rejects the line.
    const QString id = at < 0 ? QString() : line.mid(at + 1, 8);
    if (id.isEmpty())
        return std::nullopt;
    return EntrantLeft{id};
}

// ---------------------------------------------------------------- talk

QString RoomTalkLine(const QString &speech)
{
    return kTalk + speech;
}

// Receiver and sender are written back to back with no separator, so ParseTalk can split them only
// when both are eight characters.
QString PrivateTalkLine(const QString &receiverId, const QString &senderId, const QString &speech)
{
    return kTalk + u'@' + receiverId + senderId + speech;
}

// The chat-room form carries only the receiver, which ParseChatRoomTalk reads.
QString ChatRoomPrivateTalkLine(const QString &receiverId, const QString &speech)
{
    return kTalk + u'@' + receiverId + speech;
}

std::optional<Talk> ParseTalk(const QString &line)
{
    if (!line.startsWith(kTalk))
        return std::nullopt;
    Talk t;
    const qsizetype body = kTalk.size();
    // Private lines carry "@", the receiver and the sender before the
    // speaker's ":"; an "@" inside the talk itself comes after it.
    const qsizetype colon = line.indexOf(u':', body);
    const qsizetype at = line.indexOf(u'@', body);
    if (at >= 0 && (colon < 0 || at < colon)) {
        t.privateTalk = true;
        // Receiver and sender are fixed eight-character fields after the "@", and the text starts
        // 17 characters after it.
        t.receiver = line.mid(at + 1, 8);
        t.sender = line.mid(at + 9, 8);
        t.text = line.mid(at + 17);
    } else {
        // A room line keeps everything after the keyword, the speaker part included.
        t.text = line.mid(body);
    }
    return t;
}

std::optional<Talk> ParseChatRoomTalk(const QString &line)
{
    if (!line.startsWith(kTalk))
        return std::nullopt;
    Talk t;
    const qsizetype body = kTalk.size();
    // Unlike ParseTalk, only an "@" directly after the keyword marks a private line, and no sender
    // field is read.
    if (line.size() > body && line[body] == u'@') {
        t.privateTalk = true;
        t.receiver = line.mid(body + 1, 8);
        t.text = line.mid(body + 9);
    } else {
        t.text = line.mid(body);
    }
    return t;
}

QString TalkEndLine(const QString &receiverId, const QString &senderId)
{
    // With no receiver the line is the bare keyword.
    if (receiverId.isEmpty())
        return kTalkEnd;
    return kTalkEnd + u'@' + receiverId + senderId;
}

std::optional<TalkEnd> ParseTalkEnd(const QString &line)
{
    if (!line.startsWith(kTalkEnd))
        return std::nullopt;
    TalkEnd e;
    const qsizetype at = line.indexOf(u'@');
    if (at >= 0) {
        e.receiver = line.mid(at + 1, 8);
        e.sender = line.mid(at + 9, 8);
    } else {
        e.receiver = line.left(8);
        e.sender = line.mid(8, 8);
    }
    return e;
}

// ---------------------------------------------------------------- replies and relays

QString ProfileReplyLine(const QString &profile)
{
    return QStringLiteral("/SNDPFL") + profile;
}

std::optional<QString> ParseProfileReply(const QString &line)
{
    static const QString keyword = QStringLiteral("/SNDPFL");
    // The profile is everything after the keyword, possibly empty.
    if (!line.startsWith(keyword))
        return std::nullopt;
    return line.mid(keyword.size());
}

QString HistoryReplyLine(const QString &history)
{
    return QStringLiteral("/grfdata") + history;
}

QString ChannelGrantLine(int code, int channel, const QString &display)
{
    // Code and channel are three-digit fields separated by ";", the layout that ParseChannelGrant
    // reads.
    return QStringLiteral("/CHANNELIN:") + detail::fixedDigits(code, 3) + u';' + detail::fixedDigits(channel, 3) + u';' + display;
}

QString RelayedLine(const QString &display, const QString &text)
{
    // SplitRelayed cuts at the first ":", so a display name holding ":" would split in the wrong
    // place.
    return display + u':' + text;
}

} // namespace kobanza::wire
