#pragma once

#include "wire/lobby_lines.h"

#include <QString>

namespace kobanza {

class Dialogs;
class Link;
class LocalFiles;

// Waits for the game server's greeting after a connect, driven by the
// connecting window's 1000 ms timer. Without an answer it reconnects at
// ticks 5, 10, 15, 25, 30 and 35, switches to the room's spare server at
// ticks 20 and 40, and gives up at tick 60.
class GreetingWatch {
public:
    enum class Step {
        Waiting,        // nothing yet
        Greeted,        // the greeting arrived: send the login line now
        Reconnected,    // closed and connected again to the same host
        SpareConnected, // closed and connected to the spare server
        GaveUp,         // the message was shown and the socket closed
    };

    static inline const QString kGreeting = QString::fromUtf16(wire::kGreeting);
    static inline const QString kGiveUpMessage =
        QStringLiteral("対局サーバに接続出来ません。終了してください。");

    GreetingWatch(Link &link, LocalFiles &files, Dialogs &dialogs);

    // Connects (through the link's current host and port) and starts counting.
    void begin(bool rankingRoom);
    Step tick();

    int ticks() const { return m_tick; }
    bool spareInUse() const { return m_spareInUse; }

    // After a login through the spare server: the room's address file gets
    // the spare address that was actually used (nothing is written when the
    // spare had no address of its own).
    void promoteSpare();

private:
    void connectSpare();

    Link &m_link;
    LocalFiles &m_files;
    Dialogs &m_dialogs;
    bool m_rankingRoom = false;
    int m_tick = 0;
    bool m_anyBytes = false;
    bool m_spareInUse = false;
    QString m_spareScrambled;
};

} // namespace kobanza
