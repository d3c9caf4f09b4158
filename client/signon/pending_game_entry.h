#pragma once

namespace kobanza {

class Link;
class LocalFiles;
class RoomChecks;
class RoomLogin;

// A game left unfinished on disk ("pendic.txt") when the start button is
// pressed. The file is read once and removed. A ranking game goes back to
// the ranking room, through the room's checks, and is forfeited there when
// it went beyond ten moves; a game of any other room is dropped. Either way
// its interrupted-game record is kept unless one is already on disk.
class PendingGameEntry {
public:
    struct Ports {
        LocalFiles &files;
        Link &link;
    };

    PendingGameEntry(Ports ports, RoomChecks &rooms, RoomLogin &login);

    // True when the start button's work ends here; false when the file was
    // unreadable: it is dropped and the sign-on goes on as without it.
    bool handle();

private:
    Ports m_ports;
    RoomChecks &m_rooms;
    RoomLogin &m_login;
};

} // namespace kobanza
