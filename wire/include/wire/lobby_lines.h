#pragma once

#include <QList>
#include <QString>
#include <optional>

// The lines of a room's lobby that the club server writes and the client
// reads, each with its one builder and its one parser. The lines that both
// sides write ("/LOBYOUT@", "/LOBYCHAT;", "/CHATEND;") have one builder.
//
// A server line is recognised as the server writes it: at the start of the
// line, in its own shape. A line the server relays from a member begins
// with the member's display name and ":" (RelayedLine), so whatever the
// member wrote can never read as one of these lines.
namespace kobanza::wire {

// The server's greeting on a new connection.
inline constexpr char16_t kGreeting[] = u"SelectCorner";

// ---------------------------------------------------------------- account notices

struct AccountNotice {
    // SignOnAgain: the member check of this sign-on is missing or too old
    // to enter a room; a fresh sign-on repeats it.
    enum class Kind { Restricted, RankingRoomId, GeneralRoomId, DuplicateLogin, IdDeleted, SignOnAgain };
    Kind kind = Kind::Restricted;
    QString userId; // the new ID of RankingRoomId and GeneralRoomId
};

// "deltid", "ratid@" ID, "grtid@" ID, "idlogin", "noscr", "signonagain".
QString AccountNoticeLine(const AccountNotice &notice);
// Only the whole line in one of those shapes; an ID must be shaped like one.
std::optional<AccountNotice> ParseAccountNotice(const QString &line);

// ---------------------------------------------------------------- own score

// "newscr@" display "@" points(4) rank(4) record. Without the second "@"
// the client shows its stored record again (`hasScore` false).
struct OwnScore {
    bool hasScore = false;
    QString displayName;
    QString pointsText; // 4 characters
    QString rankText;   // 4 characters
    QString recordText; // wins ":" losses ":" notice ":" count
};

QString OwnScoreLine(const QString &displayName, int points, int rankNo, const QString &recordText);
// Lines that begin with "newscr".
std::optional<OwnScore> ParseOwnScore(const QString &line);

// ---------------------------------------------------------------- entrants

// A member in the entrants list: the user ID, an optional mark ('C' in
// conversation, '\' refuses conversation, 0 none) and the display name.
struct Entrant {
    QString userId;
    QChar mark;
    QString name;

    bool refuses() const { return mark == u'\\'; }
    bool talking() const { return mark == u'C'; }
    QString text() const; // ID, mark and name run together
};

// "/ENTRYNAME;" and "@" entrant ";" for each entrant.
struct EntrantList {
    QList<Entrant> entrants;
};
QString EntrantListLine(const QList<Entrant> &entrants);
std::optional<EntrantList> ParseEntrantList(const QString &line);

// "/LOBYIN@" entrant: one member arrives. `shownName` is the text to list
// (without the marks); `refuses` when the announcement carries the
// refusal mark.
struct EntrantArrived {
    Entrant entrant;
    QString shownName;
    bool refuses = false;
};
QString EntrantArrivedLine(const Entrant &entrant);
// Nothing when the announced name is empty or one character long.
std::optional<EntrantArrived> ParseEntrantArrived(const QString &line);

// "/LOBYOUT@" ID: the member leaves the entrants list. The client sends
// it for himself; the server tells the room.
struct EntrantLeft {
    QString userId;
};
QString LobbyOutLine(const QString &userId);
std::optional<EntrantLeft> ParseEntrantLeft(const QString &line);

// ---------------------------------------------------------------- talk

// "/LOBYCHAT;" speech (room talk), "/LOBYCHAT;@" receiver sender speech
// (private talk; only the mark of two others talking when `speech` is
// empty). The speech is the speaker's name, ":" and the text.
struct Talk {
    bool privateTalk = false;
    QString receiver; // private only
    QString sender;   // private only
    QString text;     // what to show: the sender's name, ":" and the text
};
QString RoomTalkLine(const QString &speech);
QString PrivateTalkLine(const QString &receiverId, const QString &senderId, const QString &speech);
// The chat room's private talk carries no sender ID.
QString ChatRoomPrivateTalkLine(const QString &receiverId, const QString &speech);
std::optional<Talk> ParseTalk(const QString &line);
// The chat room's talk: "/LOBYCHAT;" speech, or "/LOBYCHAT;@" receiver
// speech (`sender` stays empty).
std::optional<Talk> ParseChatRoomTalk(const QString &line);

// "/CHATEND;@" receiver sender: the end of a private talk; "/CHATEND;"
// alone when the client knows no partner.
struct TalkEnd {
    QString receiver;
    QString sender;
};
QString TalkEndLine(const QString &receiverId = {}, const QString &senderId = {});
std::optional<TalkEnd> ParseTalkEnd(const QString &line);

// ---------------------------------------------------------------- replies and relays

// "/SNDPFL" profile text: the answer to a profile request.
QString ProfileReplyLine(const QString &profile);
// The profile text of a line that begins with "/SNDPFL".
std::optional<QString> ParseProfileReply(const QString &line);
// "/grfdata" history: the answer to a points-history request.
QString HistoryReplyLine(const QString &history);
// "/CHANNELIN:" code(3) ";" channel(3) ";" display: the answer to a table
// entry (1 waits, 2 applies, 3 refused, 4 watches).
QString ChannelGrantLine(int code, int channel, const QString &display);

// What the server relays to the others at a table when a member sits down
// or starts watching there (as if he had sent it).
inline constexpr char16_t kChannelIn[] = u"/CHANNELIN";

// What the server relays from a member to the others at his table: his
// display name (from his session, never from his text), ":" and the text.
QString RelayedLine(const QString &display, const QString &text);

} // namespace kobanza::wire
