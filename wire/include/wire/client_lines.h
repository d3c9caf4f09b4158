#pragma once

#include <QString>
#include <optional>

// The lines the client sends and the club server recognises, each with its
// one builder and its one parser. (The lobby lines that both sides write,
// "/LOBYOUT@", "/LOBYCHAT;" and "/CHATEND;", are in lobby_lines.h.)
namespace kobanza::wire {

// The lobby's keep-alive, sent instead of a poll.
inline constexpr char16_t kKeepAlive[] = u"nyuusitu";

// "/PROFIL" + the member's profile text.
QString ProfileLine(const QString &profile);
// "/RQEPFL@" + ID: asks for a member's profile; "/RQEPFL" + ID without
// the mark (the chat room and the points rankings).
QString ProfileRequestLine(const QString &userId, bool marked = true);
// "/GRFDATA" + ID: asks for the member's points history.
QString HistoryRequestLine(const QString &userId);
// "/DELTID" + the temporary ID the server once issued.
QString DeleteTempIdLine(const QString &tempId);
// "/JIBUNSEISEKI@" + ID: the member's own tournament results.
QString OwnResultsRequestLine(const QString &userId);
// "/SAIKAIBATU@" + ID + the forfeit record of an abandoned game.
QString ForfeitLine(const QString &userId, const QString &record);
// "/CHANNELOUT" + "", "*" (back to the lobby) or "+".
QString ChannelOutLine(const QString &suffix = {});
// "/FIGHT" or "/FIGHT#" + board size for 9, 13 and 21 lines.
QString FightLine(int boardSize = 19);

// A table entry: "/" (or "#" to watch while waiting elsewhere), the
// channel in three digits, ";", "#" for the same board direction, the
// member's name, and the options after a further ";".
struct TableEntry {
    bool watchWhileWaiting = false;
    int channel = 0;
    bool sameDirection = false;
    QString name;
    QString options;
};
QString TableEntryLine(const TableEntry &entry);
std::optional<TableEntry> ParseTableEntry(const QString &line);

// ---------------------------------------------------------------- login lines

// "ra;" ID points(4) rank(4) ";" name+grade "!" password(4) ";" record ";"
// unreported result. Negative points and ranks are sent as 0.
struct RankingLogin {
    QString userId;
    int points = 0;
    int rankNo = 0;
    QString name;          // handle, grade and "\" when refusing conversation
    QString password;      // only its first 4 characters travel
    QString recordText;
    QString unreported;
};
QString RankingLoginLine(const RankingLogin &login);

// room ";" ID ";" name " " grade, name with "\" when refusing conversation.
QString RoomLoginLine(const QString &roomCode, const QString &userId, const QString &name, const QString &grade);

// A login line as the server reads it.
struct LoginLine {
    QString room;
    QString userId;
    QString name;      // the name the client announced, without the refusal mark
    QString grade;     // room lines only
    bool refusesTalk = false;
    QString unreportedResult; // ranking login: a result the client could not report at the table
};
std::optional<LoginLine> ParseLogin(const QString &line);

// ---------------------------------------------------------------- recognition

// The client lines the game server recognises after login. A line is
// recognised once, where it arrives, by the first rule whose prefix it
// starts with; anything else is table talk (relayed to the others at the
// sender's table).
enum class Command {
    KeepAlive,     // "nyuusitu", "rank"
    LobbyChat,     // "/LOBYCHAT;" room or private talk
    ChatEnd,       // "/CHATEND;" end of a private talk
    LobbyOut,      // "/LOBYOUT@" + ID: leaves the entrants list
    LobbyIn,       // "/LOBYIN@" + ID + name: back in the entrants list
    Profile,       // "/PROFIL" + profile text
    ProfileRequest,// "/RQEPFL" or "/RQEPFL@" + ID
    History,       // "/GRFDATA" + ID
    Results,       // "/SEISEKI" + ID (wire/member_results.h)
    DeleteTempId,  // "/DELTID" + temporary ID
    ChannelOut,    // "/CHANNELOUT", "/CHANNELOUT*", "/CHANNELOUT+"
    Fight,         // "/FIGHT", "/FIGHT#09", "/FIGHT#13", "/FIGHT#21"
    Ranking,       // a ranking request (wire/rankings.h); the argument is the whole line
    TournamentList,   // "/taikaikif": the tournament records (wire/tournament_records.h)
    TournamentRecord, // "/RQEKIF" + number: one of them
    TableEntry,    // "/" or "#" + channel + ";" ...
    TableTalk,     // anything else
};

struct ClientLine {
    Command command = Command::TableTalk;
    QString argument; // the text after the command's prefix (the whole line for table entries and talk)
};

ClientLine RecogniseClientLine(const QString &line);

} // namespace kobanza::wire
