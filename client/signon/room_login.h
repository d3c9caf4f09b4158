#pragma once

#include "session/pending_game.h"
#include "session/program_state.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kobanza {

class Clock;
class Dialogs;
class GreetingWatch;
class Link;
class LocalFiles;
class Timer;
class Timers;

// The way into a room once the room's checks have passed: the connect to
// the room's server, the wait for its greeting (reconnects, the spare
// server), and the login line. A pending ranking game found at start is
// forfeited on the same way in instead of logging in.
class RoomLogin {
public:
    struct Ports {
        Link &link;
        LocalFiles &files;
        Timers &timers;
        Dialogs &dialogs;
        Clock &clock;
    };

    RoomLogin(Ports ports, Identity &identity, RoomState &room, const NoticeValues &notice,
              QString nonMemberPassword);
    ~RoomLogin();

    // Connects to the server of room.roomCode and waits for the greeting.
    // With `resume`, the pending game goes with it: a ranking game of more
    // than ten moves is forfeited and no login is sent.
    // With `continued`, the pending game is continued instead: the login
    // goes out as usual and onContinue takes over from the room.
    void enter(std::optional<PendingGame> resume = std::nullopt, bool continued = false);
    // The greeting is awaited.
    bool active() const;
    // The member turned back while the greeting was awaited.
    void cancel();

    // A request is running (the start window's hourglass).
    std::function<void(bool)> onBusy;
    // The login line went out: the room takes over.
    std::function<void(const QString &roomCode)> onEntered;
    // The login line of a continued game went out: its game window takes over.
    std::function<void(const PendingGame &game)> onContinue;

private:
    void tick();
    void sendLogin();
    // Reports a resume that failed earlier, and forfeits a pending ranking
    // game of more than ten moves; true when no login follows.
    bool reportForfeits();
    // The identity from the score files, then the room's login line (and
    // the history request of the ranking room).
    void sendLoginLines();
    void readOwnScore();
    void sendRankingLogin();
    void sendRoomLogin();
    void failed();
    void setBusy(bool busy);

    Ports m_ports;
    Identity &m_identity;
    RoomState &m_room;
    const NoticeValues &m_notice;
    QString m_nonMemberPassword;
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<GreetingWatch> m_greeting;
    bool m_closeOnNextTick = false;
    bool m_resumeRunning = false;   // a ranking forfeit of a pending game is on its way
    std::optional<PendingGame> m_pending;
    std::optional<PendingGame> m_continued; // the pending game the member continues
};

} // namespace kobanza
