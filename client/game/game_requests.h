#pragma once

#include "game/game_window.h"

#include <QString>

namespace kobanza {

namespace wire {
struct GameLine;
} // namespace wire

// The requests that stop or adjourn a game in play: the member's, with the
// answer awaited, and the opponent's, shown as a question the notice's
// "はい"/"いいえ" answer.
class GameRequests {
public:
    using Question = GameWindow::Question;

    // What the requests need of the game window.
    class Context {
    public:
        virtual ~Context() = default;
        virtual bool over() const = 0;
        virtual bool myTurn() const = 0;
        virtual int adjournedGames() const = 0; // files of adjourned games kept
        virtual void send(const QString &line) = 0;
        virtual void showNotice(const QString &text, bool untilClosed) = 0;
        virtual void showQuestion(const QString &text) = 0; // stays until answered
        virtual void clearNotice() = 0;
        virtual void inform(const QString &text) = 0;
        virtual void playSound(const QString &name) = 0;
        virtual void adjourned() = 0; // the game is kept to be played on later
        virtual void endGame() = 0; // over here, without a result
        virtual void changed() = 0;
    };

    GameRequests(Context &context, const GameSetup &setup);

    Question question() const { return m_question; }
    void stop(); // "中止"
    void adjourn(); // "打掛け"
    void answerYes();
    void answerNo();
    // The opponent's requests and his answers to ours.
    void onLine(const wire::GameLine &line);

private:
    void onAdjournAsked();

    Context &m_context;
    const GameSetup &m_setup;
    Question m_question = Question::None;
    bool m_stopAsked = false;
    bool m_adjournAsked = false;
};

} // namespace kobanza
