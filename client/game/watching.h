#pragma once

#include "board/board_appearance.h"
#include "board/go_board.h"
#include "game/position_engine.h"
#include "game/position_verdict.h"
#include "members/profile.h"
#include "members/results_panel.h"
#include "members/talk_history.h"
#include "session/hand_over.h"
#include "wire/lobby_lines.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace kobanza {

class Clock;
class Dialogs;
class Link;
class LocalFiles;
class Sound;
class Timer;
class Timers;

namespace wire {
struct Conditions;
struct GameLine;
struct OpeningReport;
namespace count {
struct CountLine;
} // namespace count
}

// The watching window ("観戦") as a controller: the watched game's board
// seen from black's or white's side, the players with their prisoners and
// clocks, the conditions, the table's watchers, the room's members and
// those waiting, the information box, stepping back and returning, and
// talk with a player who allows it. It reads what the club relays from
// the table on a 500 ms tick.
//
// Moves are kept in black's orientation whatever side is shown: with
// opposite boards each player's codes arrive in the other player's
// orientation, so black's moves are turned and white's are not; with both
// boards drawn alike every code is black's already.
class Watching : public QObject {
    Q_OBJECT
public:
    enum class Side { Black, White };

    static constexpr int kTickMs = 500;
    static inline const QString kCaught = QStringLiteral("手順が追いつきました。");
    static inline const QString kAskSave = QStringLiteral("棋譜保存しますか？");
    static inline const QString kPlayerArrived =
        QStringLiteral("対局者が現れました。「ＯＫ」をクリックして下さい。");
    static inline const QString kTalkRefused =
        QStringLiteral("対局者が観戦者との会話しないにしてあります。");
    static inline const QString kSavedUnfinished = QStringLiteral("途中までの保存のため以下略。");

    struct Ports {
        Link &link;
        Timers &timers;
        Dialogs &dialogs;
        LocalFiles &files;
        Clock &clock;
        Sound *sound = nullptr;
        // None: Quorban is loaded at the first "形勢判断".
        PositionEngine *engine = nullptr;
    };

    Watching(Ports ports, WatchSetup setup, QObject *parent = nullptr);
    ~Watching() override;

    // Rebuilds the game from the lobby's text and starts the tick.
    void start();

    const WatchSetup &setup() const { return m_setup; }
    // The position shown (the live one, or an earlier one while stepped back).
    const GoBoard &board() const { return m_shown; }
    Side side() const { return m_side; }
    // Every move received so far, in black's orientation.
    const QList<Move> &moves() const { return m_moves; }
    int handicapStones() const { return m_handicap.stones; }

    // --- what the window shows ---
    QString caption() const;
    QString blackName() const;        // name and grade
    QString whiteName() const;
    QString blackCaptures() const;    // "アゲハマ：" + white stones black took
    QString whiteCaptures() const;
    bool clocksShown() const;
    QString blackClock() const;
    QString whiteClock() const;
    bool considerationsShown() const;
    QString blackConsideration() const; // "残り考慮時間：" + n + "回"
    QString whiteConsideration() const;
    QStringList conditionLines() const; // "手合い：", "コ　ミ：", "持時間："
    QString moveNumberText() const;     // "<" + number + ">"
    // What a screen reader says for the board and the move number:
    // "12手目 黒 Q16" for the position shown.
    QString positionSpeech() const;
    QStringList memberNames() const;
    QString memberCountText() const;    // "入室者：n人"
    QStringList waitingNames() const;
    QString waitingCountText() const;   // "対局待：n人"
    const QStringList &watchers() const { return m_watchers; }
    QString watcherCountText() const;   // "観戦者：n人"
    QString information() const { return m_info.join(u'\n'); }
    QString resultText() const { return m_result; }
    bool gameOver() const { return m_over; }
    bool reviewMode() const { return m_review; }
    bool steppedBack() const { return m_shownCount >= 0; }
    bool numbersShown() const { return m_numbers; }
    bool backHeld() const { return m_backHeld; }

    // --- talk with a player ---
    bool talkPanelShown() const { return m_talkShown; }
    // The players the watcher may choose ("黒：" / "白：" and the name).
    QStringList talkPlayers() const;
    QString talkPartner() const { return m_partner; }
    // The conversation panel's box, oldest line first; talkAdded brings each new line.
    const TalkHistory &talkHistory() const { return m_talk; }
    QString talkText() const { return m_talk.text(); } // every line followed by a line break
    QStringList phrases() const { return m_phrases; }

    // --- what the watcher does ---
    void pressBack();      // "＜" pressed: one step back, more while held
    void releaseBack();    // "＜" released
    void stepBack(int count = 1);    // steps back (not before the first move)
    // Steps forward while stepped back; reaching the last move follows
    // the game again, as "＞" does.
    void stepForward(int count = 1);
    void showStart();      // the position before the first move
    void returnToLive();   // "＞": the current position at once
    // The window's keys: arrows one move, Page Up/Down ten, Home/End the
    // start and the current position, Esc closes the panel in front.
    // False for other keys (a Qt::Key).
    bool pressKey(int key);
    // Closes the profile, results or talk panel, or the verdict shown on
    // the board, in that order; false when none was open.
    bool closePanel();

    // --- "形勢判断": the engine's view of the position shown ---
    // Shows the verdict, or clears it when shown. Any step, move or change
    // of side clears it too.
    void toggleVerdict();
    const std::optional<PositionVerdict> &verdict() const { return m_verdict; }
    // The verdict's marks for the board picture; null when none is shown.
    const BoardOverlay *verdictOverlay() const { return m_verdict ? &m_verdictOverlay : nullptr; }
    QString verdictText() const { return m_verdict ? m_verdict->text : QString(); }
    void toggleNumbers();  // "番　号"
    void setSide(Side side); // "黒側観戦" / "白側観戦"
    void openTalk();       // "チャット"
    void closeTalk();
    void choosePartner(Side player); // asks the player whether he talks with watchers
    void sendTalk(const QString &text); // "送　信"
    QString phrase(int index) const;    // "登録文"
    void requestProfile(Side player);   // "自己紹介" on a player's name
    const ProfilePanel &profilePanel() const { return m_profile; }
    void closeProfile();
    void requestResults(Side player);   // "成績" on a player's name
    const ResultsPanel &resultsPanel() const { return m_results; }
    void closeResults();
    void showHelp();       // "説明"
    // "終了": asks whether to save, leaves the table and goes back to the lobby.
    void finish();
    // The close box: the same as "終了".
    bool requestClose();

    // One tick (the timer calls it; tests may too).
    void tick();
    // Acts on one received line; false when it was not acted on.
    bool handleLine(const QString &line);
    // Saves the record of what was watched (the record format setting decides how).
    void saveRecord();

signals:
    void changed();
    // A line came into the conversation panel's box, as shown.
    void talkAdded(const QString &line);
    // Back to the lobby; `pending` is a line the lobby must read (an
    // application that reached the watcher's own waiting table).
    void toLobby(const QString &pending);

private:
    enum class Who { Black, White, Other };
    Who whoSent(const QString &sender) const;
    StoneColour colourOf(Who who) const { return who == Who::White ? StoneColour::White : StoneColour::Black; }
    std::optional<StoneColour> colourOfSender(const QString &sender) const;
    QString playerId(Side player) const; // empty while his name is unknown
    int pairSeatOf(const QString &display) const; // 0 .. 3; -1: not a pair player

    void rebuildFromText(const QString &text);
    bool readPanels(QStringView entry);
    void learnPanel(QStringView panel); // "黒：" or "白：" + name and grade
    bool readConditions(QStringView entry);
    void readOpeningReport(const wire::OpeningReport &report);
    // False when a field does not read.
    bool takeConditions(QStringView handicap, QStringView komi, QStringView time, QStringView timeOver);
    void learnPlayer(const QString &display, StoneColour colour);
    // The code as black sees the board, by the colour of the player who sent it.
    BoardPoint toBlackSide(BoardPoint p, StoneColour sender) const;
    BoardPoint toShown(BoardPoint p) const;
    // Adds a received move; false when it cannot stand (off the board,
    // occupied, a repetition).
    bool addMove(StoneColour sender, const Move &m);
    void redraw();
    void dropVerdict();
    PositionEngine *engine();
    // What was said at the table, recognised once; true when acted on.
    bool onConditions(const wire::Conditions &conditions, const QString &line);
    bool onCountLine(const wire::count::CountLine &line);
    bool onRelayedGameLine(const QString &sender, const wire::GameLine &line);
    void onGameLine(Who who, const QString &sender, const wire::GameLine &line);
    void onPlay(Who who, const QString &sender, const wire::GameLine &line);
    void onGameEnd(Who who, const wire::GameLine &line);
    void onReview(Who who, const wire::GameLine &line);
    void onTable(Who who, const QString &sender, const wire::GameLine &line);
    void readClock(StoneColour colour, const wire::GameLine &line);
    void noteConsideration(StoneColour colour, int number);
    void startAnotherGame();
    void onRoomLine(const QString &line);
    bool onPanelReply(const QString &line);
    void note(const QString &text);
    void addTalk(const QString &who, const QString &text);
    void endGame(const QString &infoText, const QString &result = {});
    void takeBack(int n);
    QString colourWord(StoneColour c) const;
    QString clockText(int index) const;
    void leave(const QString &channelOutSuffix, const QString &pending = {});
    bool allowsTalk(StoneColour c) const { return m_allows[c == StoneColour::Black ? 0 : 1]; }

    Ports m_ports;
    WatchSetup m_setup;
    std::unique_ptr<Timer> m_timer;
    int m_ticks = 0;

    GoBoard m_shown;
    QList<Move> m_moves;        // black's orientation
    Handicap m_handicap;        // as black sees it
    Side m_side = Side::Black;
    int m_shownCount = -1;      // moves shown while stepped back; -1 following
    bool m_backHeld = false;
    bool m_numbers = false;
    bool m_review = false;
    bool m_over = false;
    bool m_leaving = false;
    QString m_result;
    QStringList m_info;

    // The players: display names (as the club writes senders) by colour.
    std::array<QString, 2> m_display;
    QString m_komi = QStringLiteral("K00");
    QString m_handicapText;
    QString m_time = QStringLiteral("00");
    QString m_timeOver;
    bool m_sameDirection = false;
    std::array<int, 2> m_remaining{};     // seconds, by colour
    std::array<int, 2> m_moveSeconds{};
    std::array<int, 2> m_considerations{}; // NHK periods used
    std::array<bool, 2> m_allows{};

    QStringList m_watchers;
    QList<wire::Entrant> m_members;
    QMap<int, QString> m_waiting;

    bool m_talkShown = false;
    QString m_partner;
    std::optional<StoneColour> m_partnerColour;
    TalkHistory m_talk;
    QStringList m_phrases;
    ProfilePanel m_profile;
    QString m_profileAsked; // the player whose profile was asked for
    ResultsPanel m_results;
    int m_blackPair = -1; // pair go: 0 when seats a and c play black, 1 for b and d
    QString m_resultsAsked; // the player whose results were asked for

    EngineOnDemand m_engine{m_ports.engine};
    std::optional<PositionVerdict> m_verdict;
    BoardOverlay m_verdictOverlay;
};

} // namespace kobanza
