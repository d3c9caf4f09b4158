#pragma once

#include <QString>
#include <QStringView>
#include <memory>

namespace kobanza {

class GameWindow;
class Timer;
namespace wire {
struct ConnectionLine;
struct GameCopy;
} // namespace wire

// The connection watch of the game window: it counts the game ticks the
// opponent stays silent and the ticks the own move stays unacknowledged,
// expects the club to echo the own moves, passes and checks, asks the
// opponent whether he is still there, sends a move again that did not
// arrive, reconnects when the club stops answering, rebuilds the game from
// the club's copy when the two records disagree, and ends the game (with a
// win by default where the room's rules give one) when nothing helps.
//
// It runs on the game window's 500 ms tick; reconnecting runs on a timer of
// its own (2 s) while the game tick stands still.
class ConnectionWatch {
public:
    static constexpr int kReconnectMs = 2000;
    static constexpr int kNoStartTicks = 120;       // 60 s without the first move or its acknowledgement
    static constexpr int kResendTicks = 120;        // 60 s: the move goes again
    static constexpr int kNoAckGiveUpTicks = 360;   // 3 min: the move never arrived
    static constexpr int kCasualSilenceTicks = 600; // 5 min outside ranking games
    static constexpr int kCloseAfterResultTicks = 60;
    static constexpr int kReceiveErrorTicks = 40;
    static constexpr int kReceiveErrorForgetTicks = 10;
    static constexpr int kReconnectAttempts = 20;
    static constexpr int kReconnectRetryEvery = 5;
    static constexpr int kReconnectsWithoutGame = 3;

    enum class Reconnect { Off, Greeting, Fight, Check };

    explicit ConnectionWatch(GameWindow &window);
    ~ConnectionWatch();

    // The window opened: counters reset, the table number read.
    void start();
    // First in every game tick: the receive errors and the counters. False
    // when the rest of the tick must not run (the window closed, or a
    // reconnection took over).
    bool tick();
    // A relayed line, before the game lines are read: echoes and silence
    // are noted, and connection lines are answered here (true).
    bool onRelayed(bool fromOpponent, bool own, QStringView text);
    // A game broken off earlier is continued: the club's copy is asked
    // for; a copy that does not come, or does not hold the game, loses it.
    void continueGame();
    // The copy never came.
    void continueTimedOut();
    // A line the club sends itself ("GSS"): true when handled here.
    bool onServerLine(const QString &line);

    // --- what the game window tells the watch ---
    void moveSent(const QString &line, bool pass); // own move or pass went out
    void acknowledged();
    void opponentMoved();
    void damagedRecord();   // a received move on an occupied point
    void retryReceived();   // "/RETRY": the opponent's record is damaged
    void wonByDefault();    // the close-after-result count begins

    // --- for the tests ---
    int silenceTicks() const { return m_silence; }
    int ackTicks() const { return m_ackTicks; }
    bool echoSeen() const { return m_echoSeen; }
    bool opponentAnswered() const { return m_answered; }
    Reconnect reconnecting() const { return m_reconnect; }
    bool restoring() const { return m_restoring; }
    int tableNumber() const { return m_table; }
    int closeAfterResultTicks() const { return m_closeTicks; }

private:
    bool rankingRated() const; // ranking room, not casual
    bool countingRuns() const;
    bool handleConnectionLine(const wire::ConnectionLine &line);
    bool receiveErrors();
    bool noStart();
    bool silentOpponent();
    bool unacknowledged();
    void sendCheck(bool second);
    void sendLastMoveAgain(bool asMoveAgain);
    void startReconnect(const QString &notice);
    void reconnectTick();
    void reconnectFailed();
    void askRestore(bool byUs);
    void restoreFrom(const wire::GameCopy &copy);
    void resetCounters();
    // Shows the text, ends the game and closes the window; with a win by
    // default the result goes out first.
    void closeGame(const QString &text, bool interrupted = false);
    void winByDefault(const QString &text);
    void noGame();

    GameWindow &m_w;
    std::unique_ptr<Timer> m_reconnectTimer;
    int m_table = 0;
    int m_silence = 0;
    int m_ackTicks = 0;
    bool m_echoSeen = false;
    bool m_answered = false;
    bool m_checkFromOpponent = false;
    int m_receiveErrorTicks = 0;
    int m_closeTicks = -1;
    bool m_closed = false;
    bool m_restoring = false;
    bool m_restoreByUs = false;
    bool m_continuing = false; // the copy asked for continues an interrupted game
    QString m_lastMoveLine;
    bool m_lastWasPass = false;
    Reconnect m_reconnect = Reconnect::Off;
    int m_attempts = 0;
    int m_reconnects = 0;  // reconnections since the last line of the game
    bool m_anyBytes = false;
    // This side asked for the club's copy on its own (not in answer to the
    // opponent's request): his request that crosses or answers it is due.
    bool m_ownRequestOut = false;
};

} // namespace kobanza
