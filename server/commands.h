#pragma once

#include <QString>
#include <optional>

namespace kobanza::club {

// The client lines the game server recognises after login. A line is
// recognised once, where it arrives, by the first rule of the table in
// commands.cpp whose prefix it starts with; anything else is table talk
// (relayed to the others at the sender's table).
enum class Command {
    KeepAlive,     // "nyuusitu", "rank"
    LobbyChat,     // "/LOBYCHAT;" room or private talk
    ChatEnd,       // "/CHATEND;" end of a private talk
    LobbyOut,      // "/LOBYOUT@" + ID: leaves the entrants list
    LobbyIn,       // "/LOBYIN@" + ID + name: back in the entrants list
    Profile,       // "/PROFIL" + profile text
    ProfileRequest,// "/RQEPFL" or "/RQEPFL@" + ID
    History,       // "/GRFDATA" + ID
    DeleteTempId,  // "/DELTID" + temporary ID
    ChannelOut,    // "/CHANNELOUT", "/CHANNELOUT*", "/CHANNELOUT+"
    Fight,         // "/FIGHT", "/FIGHT#09", "/FIGHT#13", "/FIGHT#21"
    TableEntry,    // "/" or "#" + channel + ";" ...
    TableTalk,     // anything else
};

struct RecognisedLine {
    Command command = Command::TableTalk;
    QString argument; // the text after the command's prefix
};

RecognisedLine recognise(const QString &line);

// A table-entry message: "/" (or "#" to watch while waiting elsewhere), the
// channel, ";", "#" for the same board direction, the name, and the options
// after a further ";".
struct TableEntry {
    bool watchWhileWaiting = false;
    int channel = 0;
    bool sameDirection = false;
    QString options;
};

std::optional<TableEntry> parseTableEntry(const QString &line);

// A room login line.
struct LoginLine {
    QString room;
    QString userId;
    QString name;      // the name the client announced (used for non-members only)
    QString grade;
    bool refusesTalk = false;
};

std::optional<LoginLine> parseLogin(const QString &line);

bool isRoomCode(const QString &code);

} // namespace kobanza::club
