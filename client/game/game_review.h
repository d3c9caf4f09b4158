#pragma once

#include "wire/point_code.h"

#include <QString>

namespace kobanza {

class GoBoard;
struct GameSetup;
namespace wire {
struct GameLine;
} // namespace wire

// The review inside a game ("検討"): with both players' consent either may
// place and erase stones freely; at its end the board goes back to the
// position where the review began.
class GameReview {
public:
    // What the review needs of the game window.
    class Context {
    public:
        virtual ~Context() = default;
        virtual GoBoard &board() = 0;
        virtual bool playing() const = 0; // neither counting nor over
        virtual bool over() const = 0;
        virtual void send(const QString &line) = 0;
        virtual void showNotice(const QString &text) = 0;
        virtual bool askYesNo(const QString &text) = 0;
        virtual void acknowledge() = 0; // "/DOK" with the clock's value
        // The position of the game after so many moves; the turn follows.
        virtual void rebuild(int keep) = 0;
        virtual void changed() = 0;
    };

    GameReview(Context &context, const GameSetup &setup);

    bool active() const { return m_active; }
    QString buttonText() const; // "説明", "検討" or "検討終了"
    // "説明" / "検討" / "検討終了".
    void pressButton();
    // A click on the board while the review is on.
    void click(BoardPoint p, bool rightButton);
    // The opponent's review lines: the request, its answer, the end, his
    // stones and erasures.
    void onLine(const wire::GameLine &line);
    // The game is over: the review ends with it, the board as it is.
    void endWithGame() { m_active = false; }

private:
    void enter(const QString &notice);
    void leave(); // back to where the review began
    void onStone(const wire::GameLine &line);
    void onErase(const wire::GameLine &line);

    Context &m_context;
    const GameSetup &m_setup;
    bool m_active = false;
    bool m_asked = false; // our request awaits his answer
    int m_start = 0; // the move number where the review began
    StoneColour m_next = StoneColour::Black;
};

} // namespace kobanza
