#pragma once

#include "board/go_board.h"

#include <QString>

namespace kobanza {

class GameClock;
struct GameSetup;
namespace wire {
struct GameLine;
} // namespace wire

// The moves in both directions: whose turn it is, the member's move or pass
// sent and its acknowledgement ("/DOK" with the clock values), the
// opponent's move or pass received and acknowledged, and the last code
// received, so that a repeated move is acknowledged again, never played
// twice.
class MoveExchange {
public:
    // What the move exchange needs of the game window.
    class Context {
    public:
        virtual ~Context() = default;
        virtual GoBoard &board() = 0;
        virtual GameClock &clock() = 0;
        virtual bool reviewing() const = 0;
        virtual void send(const QString &line) = 0;
        virtual void setTurnText(const QString &text) = 0;
        virtual void showNotice(const QString &text, int ticks) = 0;
        virtual void inform(const QString &text) = 0;
        virtual void changed() = 0;
        // What the connection watch hears of the exchange.
        virtual void moveSent(const QString &line, bool pass) = 0;
        virtual void opponentMoved() = 0;
        virtual void acknowledged() = 0;
        // A received move that does not fit the position.
        virtual void damagedMove(const wire::GameLine &line) = 0;
        // A move arrived: an adjourned game goes on after all.
        virtual void playOn() = 0;
        // The running record follows every move and acknowledgement.
        virtual void recordChanged() = 0;
        // Two passes in a row: the count begins.
        virtual void bothPassed(const QString &notice) = 0;
        // The engine judged the position at our pass (ranking rooms).
        virtual bool judgePosition() = 0;
    };

    MoveExchange(Context &context, const GameSetup &setup, StoneColour ownColour);

    bool myTurn() const { return m_myTurn; }
    bool awaitingAck() const { return m_awaitingAck; }
    bool iPassed() const { return m_iPassed; }
    bool opponentPassed() const { return m_opponentPassed; }
    QString statusText() const { return m_status; }

    // The turn changes hands without a move (start, replay, undo).
    void beginTurn();
    void holdTurn() { m_myTurn = false; }
    // The game is over: nobody's turn, nothing awaited.
    void endWithGame();
    // The position was rebuilt: no pass, no acknowledgement outstanding.
    void reset();

    // A left click on the board on the own turn: the first shows the
    // stone, a second on the same point sends it.
    void click(BoardPoint p);
    void pass(); // "パス" in play
    // Our acknowledgement of the move received, with our clock.
    void acknowledge();

    // The opponent's move, pass and acknowledgement of ours.
    void onMove(const wire::GameLine &line);
    void onPass();
    void onAck(const wire::GameLine &line);

    // Pair go: the move of a player who does not hand the turn to us shows
    // that ours arrived.
    void otherMoveSeen(bool pass);
    // Pair go: the pass of the player before us gives us the turn.
    void takeTurnAfterPass();
    // His pass again while it is our turn: acknowledged again; false when
    // the last move received was no pass.
    bool acknowledgeRepeatedPass();

private:
    void sendOwnMove(BoardPoint p);
    void endTurn();

    Context &m_context;
    const GameSetup &m_setup;
    StoneColour m_ownColour;
    bool m_myTurn = false;
    bool m_awaitingAck = false; // our move or pass went out; its "/DOK" has not come
    QString m_lastReceivedCode; // the opponent's last move or pass; empty after a rebuild
    bool m_iPassed = false;
    bool m_opponentPassed = false;
    bool m_passJudged = false; // hold his clock once our pass is acknowledged
    QString m_status;
};

} // namespace kobanza
