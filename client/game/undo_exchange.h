#pragma once

#include <QString>

namespace kobanza {

struct GameSetup;
namespace wire {
struct GameLine;
} // namespace wire

// Taking moves back ("手戻し"): the member's request with its count, the
// opponent's request and its answer, and the position rebuilt.
class UndoExchange {
public:
    // What the undo needs of the game window.
    class Context {
    public:
        virtual ~Context() = default;
        virtual bool playing() const = 0; // neither counting nor over
        virtual bool over() const = 0;
        virtual int moveNumber() const = 0;
        virtual void send(const QString &line) = 0;
        virtual void showNotice(const QString &text, bool untilClosed) = 0;
        virtual void closeNotice() = 0;
        virtual void inform(const QString &text) = 0;
        virtual bool askYesNo(const QString &text) = 0;
        // The position of the game after so many moves; the turn follows.
        virtual void rebuild(int keep) = 0;
        virtual void changed() = 0;
    };

    UndoExchange(Context &context, const GameSetup &setup);

    bool boxShown() const { return m_boxShown; }
    void openBox(); // "手戻し"
    void send(int moves); // the box's "送信"
    void closeBox() { m_boxShown = false; } // the game is over
    // The opponent's "/MATTA" and his answers to ours.
    void onLine(const wire::GameLine &line);

private:
    void onAsked(int moves);
    void onAnswer(const wire::GameLine &line);
    void onAccepted(int moves);

    Context &m_context;
    const GameSetup &m_setup;
    bool m_boxShown = false;
    int m_asked = 0; // our count awaiting its answer
};

} // namespace kobanza
