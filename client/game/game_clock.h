#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringView>
#include <memory>

namespace kobanza {

class LocalFiles;
class Sound;
class Timer;
class Timers;

// What the clocks of one game need to know.
struct ClockSetup {
    QString time = QStringLiteral("00");     // "00" no limit, "10".."50" minutes, "NH" the NHK system
    QString timeOver = QStringLiteral("BB"); // "BB" lost when the time runs out, "CC" 30 s byo-yomi
    QChar ownColour = u'K';                  // 'K' black, 'S' white
    bool rankingGame = false;     // the main time running out loses at once, whatever the time-over code
    bool rated = false;           // ranking game and not casual: a silent opponent loses at -20 s
    bool tournament = false;      // the condition text reads "(秒読30秒)"
    bool manualPress = false;     // the own clock runs after a move until the member clicks it
    bool ownInstructor = false;   // "師範": his time is shown as the time consumed
    bool opponentInstructor = false;
    bool resumed = false;         // a resumed game: acknowledgements carry the remaining time ("U")
};

// The two clocks of a game window: the member's own, which runs on its own
// one-second timer while it is his turn, and a copy of the opponent's,
// which the game window advances from its 500 ms tick and resets from each
// acknowledgement. All values are whole seconds.
//
// The game window calls:
//   ownTurnStarted()    when the member's turn begins (first mover at the
//                       start, after each received move or pass);
//   ownMoveSent()       after the member's move or pass is sent;
//   opponentTurnStarted() when an undo gives the turn to the opponent;
//   acknowledged(...)   with the clock value of a received "/DOK";
//   acknowledgement()   for the clock value of each "/DOK" it sends;
//   opponentThink(n)    for a received "/THINK" n;
//   gameTick()          on every 500 ms game tick;
//   pressOwnClock()     when the member clicks his clock face;
//   setReviewMode(), setCountingOpen(), stopOpponentCopy()
//   stop()              at the end of the game (resume() if they play on).
// It reacts to the signals: sends "/THINK" for considerationStarted, the
// time-over message for ownTimeOver, "/TMKIREKATI" for opponentSilent, and
// shows turnText / notice in its turn box and notice panel.
class GameClock : public QObject {
    Q_OBJECT
public:
    enum class System { NoLimit, MainTime, Nhk };
    // Where the own clock stands.
    enum class Period { Main, ByoYomi, NhkNormal, NhkConsideration, Over };

    static constexpr int kTickMs = 1000;
    static constexpr int kByoYomiSeconds = 30;
    static constexpr int kNhkMoveSeconds = 30;
    static constexpr int kConsiderationSeconds = 60;
    static constexpr int kConsiderations = 10;
    static constexpr int kSilentLimit = -20;   // the opponent's copy, rated ranking games
    static constexpr int kOwnSaveEvery = 5;    // seconds between rewrites of the clock file
    static constexpr int kOpponentSaveEvery = 10;

    static inline const QString kTimeOverBox = QStringLiteral("時間が切れました。！！");
    static inline const QString kByoYomiBegins =
        QStringLiteral("持ち時間を使い果たしましたので、これから１手３０秒の秒読みとなります。");
    static inline const QString kOpponentSilent =
        QStringLiteral("相手から反応がなく時間がゼロを切りましたので貴方の勝ちとします。終了してください。");
    static inline const QString kTimeOverSound = QStringLiteral("時間.wav");

    GameClock(Timers &timers, Sound &sound, LocalFiles &files, ClockSetup setup, QObject *parent = nullptr);
    ~GameClock() override;

    const ClockSetup &setup() const { return m_setup; }
    System system() const { return m_system; }
    int mainTime() const { return m_mainTime; }

    // --- what the game window tells the clocks ---
    void ownTurnStarted();
    void ownMoveSent();
    // The opponent's turn begins without a move of the member's (an undo
    // gave it to him): his copy runs at once.
    void opponentTurnStarted();
    // A received "/DOK" with 'T' or 'U' and its number; false (and nothing
    // changes) when the value is out of range.
    bool acknowledged(QChar letter, int value);
    // A received "THINK" with its count (1..20); false when out of range.
    bool opponentThink(int count);
    void gameTick();
    // A click on the member's own clock face (manual clock press mode):
    // stops his clock while it is not his turn. False when it did nothing.
    bool pressOwnClock();
    void setReviewMode(bool on);
    void setCountingOpen(bool open);
    // A ranking game's pass judged by the engine: the opponent's copy
    // stays still until his next acknowledgement.
    void stopOpponentCopy();
    // The end of the game: both clocks stop.
    void stop();
    // The players play on after an adjournment: the clocks run again,
    // unless a time ran out.
    void resume();
    // Values restored after a reconnection or from a resumed game; in the
    // NHK system the consideration periods each side has used.
    void restore(int opponentValue, int ownRemaining);
    // Reads the clock file back (NHK: both consideration counts); false
    // (nothing changes) when it is missing or damaged.
    bool restoreSaved();
    // A board click hides the time-over box.
    void hideTimeOverBox();

    // The clock value of the member's acknowledgements: 'T' and the time
    // consumed (NHK: the consideration periods used), or 'U' and the
    // remaining time in a resumed game.
    struct Value {
        QChar letter;
        int number = 0;
    };
    Value acknowledgement() const;

    // --- what the window shows ---
    bool timesShown() const { return m_system != System::NoLimit; }
    QString ownTimeText() const;
    QString opponentTimeText() const;
    bool considerationsShown() const { return m_system == System::Nhk; }
    QString ownConsiderationText() const;
    QString opponentConsiderationText() const;
    bool ownRunning() const;
    bool opponentRunning() const;
    bool ownTimeIsOver() const { return m_period == Period::Over; }
    bool opponentTimeIsOver() const { return m_opponentOver; }
    bool timeOverBoxShown() const { return m_timeOverBox; }
    bool stopped() const { return m_stopped; }
    bool myTurn() const { return m_myTurn; }

    // --- the plain values ---
    Period period() const { return m_period; }
    int ownRemaining() const { return m_ownRemaining; }
    int ownConsumed() const { return m_ownConsumed; }
    int ownMoveSeconds() const { return m_moveSeconds; }
    int considerationsUsed() const { return m_considerations; }
    int opponentValue() const { return m_opponentValue; }
    int opponentConsiderationsUsed() const { return m_opponentConsiderations; }

    // "持時間:３０分(秒読３０秒)", "持時間:NHK方式"; empty for no limit.
    static QString ConditionText(QStringView time, QStringView timeOver, bool tournament);
    // The result of the member's own time over: "黒時間切れ負け。".
    static QString LossText(QChar ownColour);
    // The opponent's time over: "黒時間切れ勝ち。" by the member's colour.
    static QString WinText(QChar ownColour);
    // How many more points a loss on time costs than a resignation.
    static int TimeOverPenalty(QStringView time);

signals:
    void changed();
    // Text for the turn box ("残り時間５分です。", "考慮時間　１回目").
    void turnText(const QString &text);
    // Text for the notice panel (byo-yomi begins, the opponent's consideration).
    void notice(const QString &text);
    // The member's n-th consideration period began: send "/THINK" + count
    // (n, or n + 10 when the previous period ran out).
    void considerationStarted(int count);
    // The member's own time is over: the clocks have stopped, the time-over
    // box shows and "時間.wav" has played; the game window sets the result
    // (LossText, TimeOverPenalty), sends the time-over line and ends the game.
    void ownTimeOver();
    // A rated ranking game's opponent said nothing until his copy reached
    // -20 s: the member wins on time. The clocks have stopped and the
    // notice kOpponentSilent has gone out; the game window sends
    // "/END/TMKIREKATI" with the result report.
    void opponentSilent();

private:
    void ownTick();
    void mainTick();
    void byoYomiTick();
    void nhkTick();
    void startConsideration(bool continued);
    void ownOver();
    void advanceOpponent();
    void save();
    void startOwnTimer();
    bool ownClockMayRun() const;
    QString timeText(int seconds, bool consumed) const;
    QString pressText(int seconds) const;

    Sound &m_sound;
    LocalFiles &m_files;
    ClockSetup m_setup;
    std::unique_ptr<Timer> m_timer;
    System m_system = System::NoLimit;
    int m_mainTime = 0;

    Period m_period = Period::Main;
    int m_ownRemaining = 0;
    int m_ownConsumed = 0;
    int m_moveSeconds = 0;
    int m_considerations = 0;
    int m_ownSeconds = 0;       // own ticks since the last save

    int m_opponentValue = 0;
    int m_opponentConsiderations = 0;
    int m_opponentSeconds = 0;  // copy seconds since the last save
    bool m_opponentOver = false;
    bool m_opponentHeld = false;
    bool m_halfTick = false;

    bool m_myTurn = false;
    bool m_awaitingAck = false;
    bool m_reviewMode = false;
    bool m_countingOpen = false;
    bool m_stopped = false;
    bool m_timeOverBox = false;
    bool m_byoYomiUsed = false; // the time ran out in byo-yomi: the face keeps its seconds
};

} // namespace kobanza
