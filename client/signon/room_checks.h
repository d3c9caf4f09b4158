#pragma once

#include "session/program_state.h"

namespace kobanza {

class Clock;
class Dialogs;
class LocalFiles;

// May the member enter this room now, and as what? Each room's checks
// before the connect: server stops, the room key, board direction and
// watch-only, the ID, points limits, the tournament's class and period.
// A check that refuses tells the member why; one that passes leaves the
// room code and the room's flags in the room state.
class RoomChecks {
public:
    struct Ports {
        LocalFiles &files;
        Dialogs &dialogs;
        Clock &clock;
    };

    RoomChecks(Ports ports, Identity &identity, RoomState &room, const NoticeValues &notice);

    bool ranking();
    bool general();
    bool club();
    // `league`: the tournament room holds a league this time.
    bool tournament(bool league);
    bool chat();

private:
    bool chooseTournamentClass(bool league);

    Ports m_ports;
    Identity &m_identity;
    RoomState &m_room;
    const NoticeValues &m_notice;
};

} // namespace kobanza
