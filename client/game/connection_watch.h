#pragma once

#include "game/table_sender.h"
#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <memory>

namespace kobanza {

class Dialogs;
class Link;
class LocalFiles;
class Timer;
class Timers;
struct GameSetup;
namespace wire {
struct ConnectionLine;
struct GameCopy;
struct GameLine;
struct Reconnection;
} // namespace wire

// What the connection watch needs of the game window.
class ConnectionContext {
public:
    virtual ~ConnectionContext() = default;
    virtual const GameSetup &setup() const = 0;
    virtual bool playing() const = 0; // neither counting nor over
    virtual bool over() const = 0;
    virtual bool reviewing() const = 0;
    virtual bool replaying() const = 0; // a resumed game's saved moves go out again
    virtual bool myTurn() const = 0;
    virtual bool awaitingAck() const = 0;
    virtual int moveNumber() const = 0;
    virtual StoneColour ownColour() const = 0;
    virtual QString lastReport() const = 0; // the result the end lines carried
    virtual bool wonByAbsence() const = 0;

    virtual void send(const QString &line) = 0;
    virtual void showNotice(const QString &text) = 0;
    virtual void setTurnText(const QString &text) = 0;
    virtual void changed() = 0;
    // No own move until the club's copy is in.
    virtual void holdTurn() = 0;
    virtual void acknowledgeAgain() = 0;
    // His move or pass that reached us only inside his reconnection.
    virtual void receiveMissedMove(const wire::GameLine &line) = 0;
    // Pair go: the player who answers our moves, and a player's cut line.
    virtual QString answeringPlayer() const = 0;
    virtual void partnerCut(const QString &name) = 0;
    // The position rebuilt from the club's copy; the turn follows.
    virtual void restoreMoves(const QList<Move> &moves) = 0;
    virtual void continued() = 0; // an interrupted game goes on
    virtual void forfeitInterrupted() = 0; // ... or cannot, and is lost
    // The opponent is gone: won here, the club told at once.
    virtual void winByAbsence(const QString &notice) = 0;
    // The report of a rated game broken off here (empty otherwise).
    virtual QString interruptedReport() = 0;
    virtual void endGame() = 0; // over here, without a result of its own
    // The game tick and the clocks stand still while reconnecting.
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stopTicking() = 0;
    virtual void closed() = 0; // back to the start window
};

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

    using Context = ConnectionContext;
    struct Ports {
        Link &link;
        Timers &timers;
        Dialogs &dialogs;
        LocalFiles &files;
    };

    ConnectionWatch(Ports ports, Context &context);
    ~ConnectionWatch();

    // The window opened: counters reset, the table number read.
    void start();
    // First in every game tick: the receive errors and the counters. False
    // when the rest of the tick must not run (the window closed, or a
    // reconnection took over).
    bool tick();
    // What was said at the table, each text as it was recognised: echoes
    // and silence are noted, and connection lines are answered here. True
    // when the line was acted on here.
    bool onConnectionLine(TableSender from, const wire::ConnectionLine &line);
    bool onReconnection(TableSender from, const wire::Reconnection &line);
    bool onRestoreRequest(TableSender from);
    // A game line, before the window reads it: the club's echo of the own
    // move or pass is noted.
    void onGameLine(TableSender from, const wire::GameLine &line);
    // Any other text of a player: the connection carries the game, and a
    // line of his ends his silence (except the answers to our checks: he
    // is there, but his move is still awaited, and the checks go on).
    void heard(TableSender from, bool answersCheck = false);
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
    void onMoveNumber(const wire::Reconnection &line);
    bool receiveErrors();
    bool noStart();
    bool silentOpponent();
    bool unacknowledged();
    void sendCheck(bool second);
    void sendLastMoveAgain(bool asMoveAgain);
    void startReconnect(const QString &notice);
    void reconnectTick();
    void awaitGreeting();
    bool greetingArrived(); // reads what the new connection brought
    void reconnectFailed();
    void askRestore(bool byUs);
    void restoreFrom(const wire::GameCopy &copy);
    void resetCounters();
    // Shows the text, ends the game and closes the window; with a win by
    // default the result goes out first.
    void closeGame(const QString &text, bool interrupted = false);
    void winByDefault(const QString &text);
    void noGame();

    Ports m_ports;
    Context &m_w;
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
