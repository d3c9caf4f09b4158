#pragma once

#include "board/go_board.h"

#include <QChar>
#include <QString>
#include <functional>

namespace kobanza {

class GameResult;
class MoveExchange;
class PairSeats;
struct GameSetup;
namespace wire {
struct GameLine;
} // namespace wire

// Pair go's game: the lines of the other three players (moves and passes in
// seat order, the other pair's resignation, a stop or a player leaving, which
// end the game for all four), resigning with the partner's word, and the
// member's own stop.
class PairGame {
public:
    // What pair go needs of the game window.
    class Context {
    public:
        virtual ~Context() = default;
        virtual GoBoard &board() = 0;
        virtual MoveExchange &moves() = 0;
        virtual GameResult &result() = 0;
        virtual bool playing() const = 0; // neither counting nor over
        virtual bool over() const = 0;
        virtual bool reviewing() const = 0;
        virtual void send(const QString &line) = 0;
        virtual void setTurnText(const QString &text) = 0;
        virtual void showNotice(const QString &text, int ticks) = 0;
        virtual void inform(const QString &text) = 0;
        virtual bool askYesNo(const QString &text) = 0;
        virtual void after(int ticks, std::function<void()> action) = 0;
        virtual void changed() = 0;
        // The move of the player before us: read as in any game.
        virtual void moveToUs(const wire::GameLine &line) = 0;
        virtual void damagedMove(const wire::GameLine &line) = 0;
        virtual void recordChanged() = 0;
        virtual void bothPassed(const QString &notice) = 0;
        virtual void opponentsResigned() = 0;
        virtual void endGame(bool offerReview) = 0;
    };

    PairGame(Context &context, const GameSetup &setup, const PairSeats &seats, StoneColour ownColour);

    // A game line of one of the other three; false: read as in any game.
    bool onLine(QChar seat, const wire::GameLine &line);
    void askPartnerToResign(); // "投了"
    void stop(); // "中止"
    // A player's line is gone: the game ends here.
    void lineCut(const QString &name);

private:
    void endForAll(const QString &notice);
    void onMove(QChar seat, const wire::GameLine &line);
    void onPass(QChar seat);
    void onResignAsked();
    void resignAnswered(bool yes);

    Context &m_context;
    const GameSetup &m_setup;
    const PairSeats &m_seats;
    StoneColour m_ownColour;
    bool m_resignAsked = false; // our "/TOURYOU" awaits the partner's word
};

} // namespace kobanza
