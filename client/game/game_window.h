#pragma once

#include "board/go_board.h"
#include "game/match_conditions.h"
#include "game/position_engine.h"
#include "game/table_sender.h"
#include "records/interrupted_games.h"
#include "wire/game_lines.h"

#include <array>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kobanza {

namespace wire::count {
struct CountLine;
} // namespace wire::count

class Clock;
class Counting;
class ConnectionContext;
class ConnectionWatch;
class Dialogs;
class GameClock;
class GameRequests;
class GameResult;
class GameReview;
class GameWindowMenus;
class Link;
class LocalFiles;
class MoveExchange;
class PairGame;
class PairSeats;
class PhraseWindow;
class Sound;
class TableTalk;
class TalkHistory;
class UndoExchange;
class Timer;
class Timers;
struct Identity;
struct OwnRecord;
struct SgfRecord;
struct RoomState;

// Who plays whom and under what conditions: what the game window starts with.
struct GameSetup {
    QString ownId, ownName, ownGrade;
    int ownPoints = 0;
    QString opponentId, opponentName, opponentGrade;
    QString ownCode = QStringLiteral("KK"); // handicap code seen from this side
    QString komi = QStringLiteral("K65");
    QString time = QStringLiteral("00");
    QString timeOver = QStringLiteral("BB");
    int boardSize = 19;
    bool casual = false;
    QChar ownTag = u'$';
    QChar opponentTag = u'\\';
    QString roomCode;           // "ra", "gr", ...
    int tournamentClass = 0;    // 0 none; 9 league
    Orientation orientation = Orientation::Opposite;
    int gamesPlayed = 0;        // earlier games of this match
    // A game played on from where it stopped: an adjourned game's file or
    // the running record (empty: a new game).
    QString resumeFile;
    // A game broken off earlier: its moves come from the club's copy.
    bool continueFromServer = false;
    // Pair go: this member's seat 'a'..'d' (null in an ordinary game) and the
    // four players' names and grades by seat, seat a first. Seats a and c are
    // one pair ("$"), b and d the other ("\").
    QChar pairSeat;
    std::array<QString, 4> pairNames, pairGrades;
    bool isPair() const { return !pairSeat.isNull(); }
};
GameSetup MakeGameSetup(const AgreedGame &game, const Identity &identity, const RoomState &room);

// The game window ("対局画面") as a controller: the board, the two players,
// every line of the game in both directions, the buttons and the board
// clicks, and the end of the game. A 500 ms tick reads what arrived.
//
// Everything it shows is plain state; `changed` says when to redraw.
class GameWindow : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        Playing,
        Counting, // two passes: the count takes over (counting issue)
        Over,
    };
    // The notice's answer buttons ("はい"/"いいえ") and what they answer.
    enum class Question { None, Stop, Adjourn };

    static constexpr int kTickMs = 500;
    static constexpr int kNoticeTicks = 40;        // 20 s
    static constexpr int kShortNoticeTicks = 20;   // 10 s after the opponent passed
    static constexpr int kGreetingTicks = 10;      // 5 s
    static constexpr int kPairGreetingFirstTicks = 2;  // pair go: 1 s on the side that moves first
    static constexpr int kPairGreetingSecondTicks = 6; // and 3 s on the other
    static constexpr int kConfirmationTicks = 20;  // 10 s for the winner's confirmation
    static constexpr int kAnotherGameTicks = 40;   // 20 s for the answer to "/ONECE"

    struct Ports {
        Link &link;
        Timers &timers;
        Dialogs &dialogs;
        LocalFiles &files;
        Clock &clock;
        Sound *sound = nullptr; // none: the clocks and the window stay silent
        PositionEngine *engine = nullptr; // none: Quorban is loaded when a count begins
    };

    GameWindow(Ports ports, GameSetup setup, QObject *parent = nullptr);
    ~GameWindow() override;

    // Sets the board up and starts the tick; the second mover sends the
    // opening report.
    void start();

    const GameSetup &setup() const { return m_setup; }
    const GoBoard &board() const { return m_board; }
    Phase phase() const { return m_phase; }
    StoneColour ownColour() const { return m_ownColour; }
    bool myTurn() const;
    bool awaitingAck() const;
    bool iPassed() const;
    bool opponentPassed() const;
    bool reviewMode() const;
    // A resumed game's saved moves are being played out again.
    bool replaying() const { return m_replay.active; }
    // The two clocks (the view shows them; a click on the own face presses it).
    GameClock &gameClock() { return *m_clock; }
    const GameClock &gameClock() const { return *m_clock; }
    // The count after two passes; none before.
    Counting *counting() const { return m_counting.get(); }
    // The menus on the players' names and their profile and results panels.
    GameWindowMenus &menus() { return *m_menus; }

    // --- what the window shows ---
    QString caption() const;
    QString ownPanelName() const;      // name and grade
    QString opponentPanelName() const;
    // The players of each side, one a line: in pair go the member and his
    // partner, and the two opponents in seat order (game_window_pair.cpp).
    QString ownSidePanel() const;
    QString otherSidePanel() const;
    QString ownColourLabel() const;    // "[黒]" / "[白]"
    QString opponentColourLabel() const;
    QString ownCaptures() const;       // "アゲハマ：" + stones taken by the player
    QString opponentCaptures() const;
    QStringList conditionLines() const; // "手合い:..", "コ　ミ:..", "持時間:.."
    QString moveNumberText() const;    // "第12手"
    QString turnText() const { return m_turnText; }
    QString statusText() const;
    QString noticeText() const { return m_notice; }
    bool noticeShown() const { return !m_notice.isEmpty(); }
    Question question() const;
    // The conversation box, oldest line first; talkAdded brings each new line.
    const TalkHistory &talkHistory() const;
    QString talkText() const; // every line followed by a line break
    bool talkShown() const;
    QStringList watchers() const;
    QString watcherCountText() const;
    bool watcherListShown() const; // hidden while a member's profile is shown
    QString selectedWatcher() const;
    bool chatWithWatchers() const;
    bool reviewLabelShown() const;
    QString reviewButtonText() const;   // "説明", "検討" or "検討終了"
    bool undoBoxShown() const;

    // Buttons shown in play and after the game.
    bool playButtonsShown() const;     // "パス"/"計算", "投了", "打掛け", "中止", "説明", "手戻し"
    QString passButtonText() const;    // "パス" or "計算"
    bool resignEnabled() const;
    bool adjournEnabled() const;
    bool endButtonsShown() const { return m_phase == Phase::Over; } // "終了", "次の対局"
    bool anotherGameShown() const;
    bool nextGameShown() const { return endButtonsShown() && !m_setup.isPair(); } // "次の対局"
    bool postReviewShown() const { return m_postReviewOffered; }

    // The result, once the game is over by resignation, time or default.
    QString resultText() const;
    QString resultMark() const;
    QString resultKind() const;
    bool won() const;
    // What the end lines carried after the user ID: the result report of a
    // ranking game or the tournament fields; empty otherwise.
    QString lastReport() const;

    // The game's record (game_window_records.cpp): saved in the member's
    // format, or as SGF through the save dialog ("SGF保存").
    OwnRecord ownRecord() const;
    SgfRecord sgfRecord() const;
    void saveRecord();
    void exportSgf();
    // The last record saved in the own format (relative to the data directory).
    QString savedRecord() const { return m_savedRecord; }

    // --- what the member does ---
    void clickBoard(BoardPoint p, bool rightButton = false);
    void pointerAt(double gridX, double gridY);
    void pass();             // "パス" (and "計算" once counting may begin)
    void resign();           // "投了"
    void openUndo();         // "手戻し"
    void sendUndo(int moves);// the undo box's "送信"
    void stop();             // "中止"
    void adjourn();          // "打掛け"
    void answerYes();        // the notice's "はい"
    void answerNo();         // the notice's "いいえ"
    void reviewButton();     // "説明" / "検討" / "検討終了"
    void setChatWithWatchers(bool on); // "会話する" / "会話しない"
    void selectWatcher(const QString &entry);
    void sendTalk(const QString &text);
    // The phrase window of "会  話" (game_window_phrases.cpp).
    PhraseWindow &phraseWindow();
    void requestAnotherGame(); // "もう一局"
    void requestPostReview();  // "局後の検討手直し"
    void nextGame();           // "次の対局"
    void finish();             // "終了"
    void closeNotice();
    // The close box: false when the window must stay open.
    bool requestClose();

    // One game tick (the timer calls it; tests may too).
    void tick();
    // Acts on one received line; false when it was not acted on.
    bool handleLine(const QString &line);
    // Applies one received line inside a tick without touching the timer
    // (the benchmark measures this).
    int tickCount() const { return m_ticks; }
    const ConnectionWatch &connectionWatch() const { return *m_watch; }

signals:
    void changed();
    // A line came into the conversation box, as shown (talk alone does not
    // change anything else the window shows).
    void talkAdded(const QString &line);
    // Two passes in a row: the count of the final position begins.
    void countingRequested();
    void toLobby();
    void toStart();
    // Another game with the same opponent, colours changed.
    void anotherGame(const kobanza::AgreedGame &next);
    // The record should be saved now (the record issue's saving).
    void saveRecordRequested();
    // Post-game review accepted: hand over to the record review window.
    void postReviewStarts();

private:
    // game_window_connection.cpp: what the connection watch may see and do.
    class WatchContext;
    std::unique_ptr<ConnectionContext> makeWatchContext();
    // The position rebuilt from a list of moves (the club's copy); the turn
    // follows from the last move.
    void restoreMoves(const QList<Move> &moves);
    // His win by default ("/CHUOSIKATI" while the game goes on): lost here.
    void onOpponentWonByDefault();

    using From = TableSender;
    From classify(const QString &sender) const;
    QString opponentSender() const;
    QString ownSender() const;

    void onLine(From from, const QString &sender, const wire::GameLine &line);
    void onPlayLine(const wire::GameLine &line);
    void onRequestLine(const wire::GameLine &line);
    void onAfterGameLine(const wire::GameLine &line);
    void onAnotherGameAsked();
    void onPostReviewAsked();
    // The opponent's move: played out again in a replay, else exchanged.
    void onMove(const wire::GameLine &line);
    void onResignation();
    void onTimeOver();
    void setUpClock();
    void onOwnTimeOver();
    void onOpponentSilent();
    void playSound(const QString &name);
    void onOpponentLeft();

    void send(const QString &line);
    void rebuild(int keep);
    void beginCounting(const QString &notice);
    // The count (game_window_counting.cpp).
    void startCount();
    PositionEngine &engine();
    // The engine's judgement at our pass: true when it decided the position.
    bool judgeAfterOwnPass();
    // The opponent's verdict of the count; false for any other count line.
    bool countLine(From from, const wire::count::CountLine &line);
    void onCountVerdict(bool won);
    bool countHidesPlayButtons() const;
    void enterOver(bool offerReview = true);
    // The opponent is gone: the game is won here, the club told at once.
    void winByAbsence(const QString &notice, const QString &kind);
    void showNotice(const QString &text, int ticks = kNoticeTicks);
    void after(int ticks, std::function<void()> action);
    bool askYesNo(const QString &text);
    int adjournedGames() const;
    void sendGreeting();
    void sendOpeningReport();

    // Pair go's "終了" (game_window_pair.cpp): the seat given up, then the link.
    void finishPair();
    // A received move that does not fit the position: both records rebuilt.
    void onDamagedMove(const wire::GameLine &line);

    // Adjourned and interrupted games (game_window_resume.cpp).
    void loadResumeFile();
    void startResumed();
    // A game broken off earlier goes on from the club's copy: the seat is
    // taken again and the copy asked for; once it is in, the game goes on,
    // and a game that cannot go on is lost as its report says.
    void startFromServer();
    void continuedFromServer();
    void forfeitInterrupted();
    StoneColour nextReplayColour() const;
    void sendNextReplayed();
    void onReplayedMove(const wire::GameLine &line);
    void onReplayEnd();
    void failReplay(const QString &text);
    void saveAdjourned();
    SavedGame savedGame() const;
    void saveRunningRecord();
    void endOfGameFiles();
    void closeRunningRecord();
    void writeInterruptedReport();
    AgreedGame nextGameConditions() const;
    void startAnotherGame();
    bool ownRecordFormat() const;
    void startPostReview();

    Ports m_ports;
    GameSetup m_setup;
    GoBoard m_board;
    PhraseWindow *m_phraseWindow = nullptr; // a child, made when first opened
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<Sound> m_silence;
    std::unique_ptr<GameClock> m_clock;
    EngineOnDemand m_engine{m_ports.engine};
    std::unique_ptr<Counting> m_counting;
    std::unique_ptr<GameResult> m_result;
    std::unique_ptr<GameWindowMenus> m_menus;
    class ReviewContext;
    std::unique_ptr<ReviewContext> m_reviewContext;
    std::unique_ptr<GameReview> m_review;
    class RequestContext;
    std::unique_ptr<RequestContext> m_requestContext;
    std::unique_ptr<GameRequests> m_requests;
    class UndoContext;
    std::unique_ptr<UndoContext> m_undoContext;
    std::unique_ptr<UndoExchange> m_undo;
    class TalkContext;
    std::unique_ptr<TalkContext> m_talkContext;
    std::unique_ptr<TableTalk> m_talk;
    class MovesContext;
    std::unique_ptr<MovesContext> m_movesContext;
    std::unique_ptr<MoveExchange> m_moves;
    std::unique_ptr<PairSeats> m_seats; // pair go's seats; made in every game
    class PairContext;
    std::unique_ptr<PairContext> m_pairContext;
    std::unique_ptr<PairGame> m_pair;
    std::unique_ptr<ConnectionContext> m_watchContext;
    std::unique_ptr<ConnectionWatch> m_watch;
    int m_ticks = 0;
    struct Delayed {
        int due;
        std::function<void()> action;
    };
    std::vector<Delayed> m_delayed;

    StoneColour m_ownColour = StoneColour::Black;
    bool m_firstMover = true;
    Phase m_phase = Phase::Playing;
    bool m_adjourned = false;
    bool m_awaitingConfirmation = false; // own resignation in a ranking game
    bool m_anotherAsked = false;
    bool m_postReviewAsked = false;
    bool m_postReviewOffered = false;
    bool m_wonByAbsence = false;

    QString m_turnText;
    QString m_notice;
    int m_noticeUntil = -1;

    bool m_savingForReview = false; // the post-game review saves without a message
    QString m_savedRecord;

    // The replay of a resumed game: the saved moves, and how far it got.
    struct Replay {
        bool active = false;
        bool failed = false;       // the files stay for another try
        QList<Move> saved;
        int steps = 0;             // moves sent or received so far in the replay
        bool clocksKnown = false;
        int opponentClock = 0, ownRemaining = 0;
        QString loadError;         // the file could not be read
        bool awaitingCopy = false; // the club's copy of a continued game was asked for
    };
    Replay m_replay;
    QString m_adjournedFile;       // the adjourned-game file this game is kept in
    bool m_runningRecord = false;  // "pendic.txt" is kept for this game
};

} // namespace kobanza
