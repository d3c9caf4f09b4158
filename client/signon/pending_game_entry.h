#pragma once

#include "session/pending_game.h"

#include <QString>
#include <optional>

namespace kobanza {

struct AgreedGame;
class Dialogs;
class Link;
class LocalFiles;
class RoomChecks;
class RoomLogin;

// A game left unfinished on disk ("pendic.txt") when the start button is
// pressed. The file is read once and removed. A rated ranking game that
// went beyond ten moves may be continued from the club's copy: the member
// is asked, and when he agrees the sign-on goes on as usual and the game
// window opens on entering the ranking room. Otherwise a ranking game goes
// back to the ranking room, through the room's checks, and is forfeited
// there when it went beyond ten moves; a game of any other room is dropped.
// Either way its interrupted-game record is kept unless one is already on
// disk.
class PendingGameEntry {
public:
    struct Ports {
        LocalFiles &files;
        Link &link;
        Dialogs &dialogs;
    };
    static inline const QString kContinueQuestion = QStringLiteral(
        "前回のランキング対局が途中で中断しています。打継ぎしますか？\n"
        "「はい」の場合、ランキング対局室に入室すると対局が再開されます。"
        "「いいえ」の場合は規定により貴方の負けとなります。");

    PendingGameEntry(Ports ports, RoomChecks &rooms, RoomLogin &login);

    // True when the start button's work ends here; false when the sign-on
    // goes on as without the file: it was unreadable, or the member chose
    // to continue the game.
    bool handle();
    // The game the member chose to continue, once: for the ranking room's entry.
    std::optional<PendingGame> takeContinued();

private:
    Ports m_ports;
    RoomChecks &m_rooms;
    RoomLogin &m_login;
    std::optional<PendingGame> m_continued;
};

// The game window's hand-over for a pending ranking game continued from the
// club's copy: players, codes and tags from the running record.
AgreedGame ContinuedGame(const PendingGame &game);

} // namespace kobanza
