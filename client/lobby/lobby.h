#pragma once

#include "lobby/entrants.h"
#include "lobby/lobby_match.h"
#include "lobby/lobby_messages.h"
#include "lobby/lobby_pair.h"
#include "lobby/lobby_watch.h"
#include "lobby/table_rows.h"
#include "members/profile.h"
#include "rankings/rankings.h"
#include "session/hand_over.h"
#include "wire/client_lines.h"
#include "wire/rooms.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kobanza {

class Clock;
class LobbyTalk;
class Dialogs;
class LocalFiles;
class Link;
class Timer;
class Timers;
struct Identity;
struct RoomState;

// Settings of the lobby that come from outside the identity and the room.
struct LobbySettings {
    QString exemptStaffId;    // staff ID that may log in twice without the notice
    bool wideScreen = true;   // screen of the wide class: labels keep their blanks
    QString clubRoomCaption;  // the club room's caption from the notice
    // From the notice: the ranking room's limit of applications in a row
    // ("tokeishudou"), its handicap limit for rated games, and the
    // tournament rooms' limit of games against one opponent (0: none).
    int applicationsInARow = 0;
    int handicapLimit = 0;
    int sameOpponentLimit = 0;
};

// The member's own score panel.
struct ScorePanel {
    bool visible = false;
    QString points;  // "2430点"
    QString rank;    // "12位"
    QString grade;   // "三段"
    QString record;  // "10勝5敗"
    QString rate;    // "0.666"
};

// The lobby of one room: its tables, the members present, the member's
// own score and lobby talk. It polls the server link once a second and
// recognises each received line once. Four parts own their state behind
// small contexts: lobby talk (LobbyTalk), waiting and applying
// (LobbyMatch), entering a watch (LobbyWatch) and the pair-go tables
// (LobbyPair); the lobby routes clicks, ticks and recognised lines to them.
class Lobby : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kKeepAliveTicks = 30;
    static constexpr int kReconnectTickMs = 500;
    static constexpr int kReconnectGiveUpTicks = 50;

    static inline const QString kKeepAlive = QString::fromUtf16(wire::kKeepAlive);

    Lobby(Link &link, LocalFiles &files, Timers &timers, Dialogs &dialogs, Identity &identity,
          RoomState &room, LobbySettings settings = {}, QObject *parent = nullptr);
    ~Lobby() override;

    // Activation: each time the window comes to the front. Starts the tick.
    void activate();

    // --- the room picture ---
    const wire::RoomLayout &layout() const { return m_layout; }
    QString caption() const { return m_layout.caption; }
    int tableCount() const { return m_layout.tables; }
    // Table t, 1 .. tableCount().
    const TableRow &table(int t) const { return m_tables[size_t(t - 1)]; }
    const Entrants &entrants() const { return m_entrants; }
    const ScorePanel &scorePanel() const { return m_score; }
    QString seatedText() const { return m_seatedText; }    // "着席中：n人"
    QString outsideText() const { return m_outsideText; }  // "着席外：n人"

    // For the spectator window: the entrants but the member himself, and
    // the names of members waiting at tables.
    const QList<lobbymsg::Entrant> &otherEntrants() const { return m_otherEntrants; }
    const QStringList &waitingNames() const { return m_waitingNames; }

    // --- the general room's board sizes and pair-go tables ---
    static constexpr int kPairTables = LobbyPair::kTables;
    // Only the general room offers other board sizes and pair go.
    bool generalRoomExtras() const { return m_layout.isGeneral(); }
    // The board size of the member's offer: 19 after every load; the
    // buttons "９路盤", "13路盤" and "21路盤" set 9, 13 and 21.
    int boardSize() const { return m_match->boardSize(); }
    void chooseBoardSize(int size) { m_match->chooseBoardSize(size); }

    // --- the pair-go tables (lobby_pair.h) ---
    static constexpr int kPairReactionTicks = LobbyPair::kReactionTicks;
    using PairReply = LobbyPair::Reply;
    // The day of the month decides the colours of an even pair game.
    void setClock(const Clock *clock) { m_pair->setClock(clock); }
    const PairTable &pairTable(int table) const { return m_pair->table(table); }
    // A click on seat 0 .. 3 (a .. d) of pair table 1 or 2.
    void clickPairSeat(int table, int seat) { m_pair->clickSeat(table, seat); }
    // A click on a pair table's status button: watching its game.
    void watchPairTable(int table) { m_pair->watch(table); }
    // "解 除" while seated at a pair table.
    void releasePairSeat() { m_pair->release(); }
    bool pairSeated() const { return m_pair->seated(); }
    int pairSeat() const { return m_pair->seat(); } // -1: none
    int pairTableOfMember() const { return m_pair->tableOfMember(); }
    bool pairReactionRunning() const { return m_pair->reactionRunning(); }
    bool pairConsentPending() const { return m_pair->consentPending(); }
    PairReply pairReplyPending() const { return m_pair->reply(); }
    // The pair game handed to the game window, as it was last started.
    const AgreedGame &pairGame() const { return m_pair->game(); }

    // --- rankings (lobby_rankings.cpp) ---
    // The ranking room offers the points and win-rate rankings; the
    // ranking and general rooms the games ranking.
    bool rankingsOffered() const { return m_layout.isRanking(); }
    bool gamesRankingOffered() const { return m_layout.isRanking() || m_layout.isGeneral(); }
    // Leaves the entrants list, asks for the ranking and hands over to the
    // rankings window (rankingsRequested); refused while waiting.
    void openRankings(RankingMode mode);

    // --- where waiting, applying and watching stand (lobby_match.h) ---
    using WaitState = LobbyMatch::WaitState;
    using ApplyState = LobbyMatch::ApplyState;
    // Entering a game in progress as a watcher (lobby_watch.h).
    using WatchState = LobbyWatch::State;
    using Application = LobbyMatch::Application;

    WaitState waitState() const { return m_match->waitState(); }
    ApplyState applyState() const { return m_match->applyState(); }
    WatchState watchState() const { return m_watch->state(); }
    Application application() const { return m_match->application(); }
    bool isWaiting() const { return m_match->isWaiting(); }
    bool waitConfirmed() const { return waitState() == WaitState::Confirmed; }
    bool isApplying() const { return m_match->isApplying(); }
    bool isEnteringWatch() const { return m_watch->state() != WatchState::Idle; }
    bool applicationPending() const { return application() != Application::None; }
    // The table the member acts on (0: none); its lines are not applied here.
    int ownTable() const { return m_ownTable; }
    // Puts the member at `table` in `state` without the clicks and lines
    // that lead there, nothing sent and no row painted: for tests of what
    // the own table and the waiting change in the handling of other lines.
    void assumeOwnTable(int table, WaitState state);
    // An application arrived while handling a line: the rest of the batch
    // waits for the next tick and the talk panel closes.
    void noteApplication() { m_match->noteApplication(); }

    // --- waiting and applying (lobby_match.h) ---
    static constexpr int kApplicationTimerMs = LobbyMatch::kApplicationTimerMs;
    static constexpr int kAnswerTickMs = LobbyMatch::kAnswerTickMs;
    static constexpr int kAnswerGiveUpTicks = LobbyMatch::kAnswerGiveUpTicks;
    static constexpr int kEnterTicks = LobbyMatch::kEnterTicks;
    static constexpr int kRefusalWaitMs = LobbyMatch::kRefusalWaitMs;

    // The wishes of a waiting with conditions ("条件対局").
    using Wish = LobbyMatch::Wish;
    using enum LobbyMatch::Wish;
    using Negotiation = LobbyMatch::Negotiation;
    using AnswerWait = LobbyMatch::AnswerWait;

    // A click on a table's status button, or on the first label of a vacant table.
    void clickTable(int table);
    // Why a table's button does nothing yet (its window is not built); empty otherwise.
    QString tableToolTip(int table) const;
    bool pointerBusy() const { return m_pointerBusy; }
    // "条件対局" and "解 除" ("退 室" hides while either is in use).
    bool waitingButtonsShown() const
    {
        return !isWaiting() && !isApplying() && !pairSeated() && !pairReactionRunning();
    }
    bool releaseShown() const { return isWaiting() || pairSeated(); }
    void openWishPanel(); // "条件対局"
    bool wishPanelShown() const { return m_match->wishPanelShown(); }
    int wish() const { return m_match->wish(); }
    void chooseWish(int wish) { m_match->chooseWish(wish); }
    void postWithWish() { m_match->postWithWish(); } // "ＯＫ" of the wish panel
    void closeWishPanel() { m_match->closeWishPanel(); } // "閉じる"
    // "打掛再開": the adjourned games this room can resume, each shown by
    // the first line of its file; choosing one posts the waiting at once.
    bool resumeOffered() const { return m_match->resumeOffered(); }
    QStringList adjournedGames() const { return m_match->adjournedGames(); }
    void chooseAdjourned(int index) { m_match->chooseAdjourned(index); }
    // The waiting or application resumes an adjourned game.
    bool resuming() const { return m_match->resuming(); }
    void release(); // "解 除": the pair seat, else the waiting table
    const Negotiation &negotiation() const { return m_match->negotiation(); }
    AnswerWait answerWait() const { return m_match->answerWait(); }
    bool answerTimerRunning() const { return m_match->answerTimerRunning(); }
    bool applicationTimerRunning() const { return m_match->applicationTimerRunning(); }
    // The conditions of a received application (`picjouken`): the
    // opponent's line (`lblaite`), the handicap, time and time-over lines.
    bool conditionsPanelShown() const { return m_match->conditionsPanelShown(); }
    const QStringList &conditionsLines() const { return m_match->conditionsLines(); }
    void acceptApplication() { m_match->acceptApplication(); } // "ＯＫ"
    void changeApplication() { m_match->changeApplication(); } // "変更"
    void refuseApplication() { m_match->refuseApplication(); } // "ＮＯ": the reason panel
    bool reasonPanelShown() const { return m_match->reasonPanelShown(); }
    const QStringList &reasons() const { return m_match->reasons(); }
    int chosenReason() const { return m_match->chosenReason(); }
    void chooseReason(int index) { m_match->chooseReason(index); }
    void setReasonText(const QString &text) { m_match->setReasonText(text); }
    void sendRefusal() { m_match->sendRefusal(); } // "送信"
    void closeReasonPanel() { m_match->closeReasonPanel(); } // "閉じる"
    // The decided handicap (`picconteai`): heading, handicap and komi lines.
    bool resultPanelShown() const { return m_match->resultPanelShown(); }
    const QStringList &resultLines() const { return m_match->resultLines(); }
    // The setup the match-conditions window opens with, and the agreed
    // game, as they stand.
    MatchSetup matchSetup(MatchSetup::Role role) const { return m_match->matchSetup(role); }
    AgreedGame agreedGame() const { return m_match->agreedGame(); }

    // --- watching a game (lobby_watch.cpp) ---
    // Enters a game in progress as a watcher.
    void watchTable(int table);
    bool watchingWhileWaiting() const { return m_watch->entry().whileWaiting; }
    // The member's own table: its name menu offers no application.
    bool isOwnTable(int table) const;
    // The setup the watching window opens with, as it stands.
    WatchSetup watchSetup() const;
    // Back from watching while waiting at the own table: the watched
    // table's labels come back, the tick runs again, and a line the
    // watching window left for the lobby is read.
    void returnFromWatching(const QString &pending);

    // --- ticks ---
    bool tickRunning() const;
    int tickCount() const { return m_tickCount; }
    void tick();
    // Recognises one received line and acts on it. False when the rest of
    // the batch must wait for the next tick.
    bool handleLine(const QString &line);

    // --- leaving ---
    bool busy() const { return m_busy; }
    // Whether leaving tells the room ("/LOBYOUT"): not when the server
    // refused the login and has closed the connection.
    enum class Farewell { LobbyOut, None };
    // The "退 室" button, and the notices that end the stay.
    void leaveRoom(Farewell farewell = Farewell::LobbyOut);
    // The window's close box: true when the window may close.
    bool requestClose();
    // The program ends while the lobby is open.
    void programEnding();
    // Reconnects to the room's server and logs in again (class changes).
    void reconnect();

    // --- lobby talk (lobby_talk.h) ---
    LobbyTalk &talk() { return *m_talk; }
    const LobbyTalk &talk() const { return *m_talk; }

    // --- member profiles (lobby_profile.cpp) ---
    const ProfilePanel &profilePanel() const { return m_profilePanel; }
    bool waitingProfile() const { return m_waitingProfile; }
    void requestProfile(int entrantIndex); // "自己紹介" on a line of the entrants list
    void closeProfile();                   // the profile panel's "閉じる"

signals:
    void tableChanged(int table);
    void pairTableChanged(int table);
    void entrantsChanged();
    void scoreChanged();
    void countersChanged();
    void talkChanged();
    // A line came into the talk panel's conversation box (as shown), or the
    // box was emptied; the box itself is talk().conversation().
    void conversationAdded(const QString &line);
    void conversationCleared();
    void profileChanged();
    void busyChanged(bool busy);
    void boardSizeChanged(int size);
    void identityChanged();
    // The member left the room: close the lobby and show the start window.
    void leftRoom();
    // The lobby is to be unloaded and loaded again (after a reconnect).
    void reloadRequested();
    // The rankings window takes over; activate() when it hands back.
    void rankingsRequested(RankingMode mode);
    // Waiting and applying changed what the panels and buttons show.
    void matchChanged();
    // An application arrived at the member's table: the view rings.
    void applicationArrived();
    // The lobby leaves for the match-conditions window, or for the game.
    void openMatchConditions(const kobanza::MatchSetup &setup);
    void openGame(const kobanza::AgreedGame &game);
    // The game text is complete: the watching window takes over.
    void openWatching(const kobanza::WatchSetup &setup);

private:
    void handle(const lobbymsg::TableLine &m);
    void handle(const lobbymsg::EntrantList &m);
    void handle(const lobbymsg::EntrantArrived &m);
    void handle(const lobbymsg::EntrantLeft &m);
    void handle(const lobbymsg::Talk &m);
    void handle(const lobbymsg::TalkEnd &m);
    class TalkPort;
    class WatchPort;
    class PairPort;
    class MatchPort;
    void handle(const lobbymsg::AccountNotice &m);
    void handle(const lobbymsg::OwnScore &m);
    void handle(const lobbymsg::Ignored &) {}
    void handle(const lobbymsg::Decision &m);
    void handle(const lobbymsg::ChannelGrant &m);
    void handle(const lobbymsg::ChannelError &m);
    void handle(const lobbymsg::Application &m);
    void handle(const lobbymsg::TableRelay &m);
    void handle(const lobbymsg::ProfileReply &m);

    // Waiting and applying (lobby_match.h).
    QString ownDisplay() const;
    void setPointerBusy(bool busy);

    // The game text is complete: the watching window takes over.
    void openWatchingNow();

    void endOfBatch();
    void showRecord(const QString &recordText);
    void leaveTimerTick();
    void reconnectTick();
    void sendLobbyOut();

    Link &m_link;
    LocalFiles &m_files;
    Timers &m_timers;
    Dialogs &m_dialogs;
    Identity &m_identity;
    RoomState &m_room;
    LobbySettings m_settings;
    wire::RoomLayout m_layout;

    int m_ownTable = 0;

    std::vector<TableRow> m_tables;
    Entrants m_entrants;
    ScorePanel m_score;
    QString m_seatedText;
    QString m_outsideText;
    QList<lobbymsg::Entrant> m_otherEntrants;
    QStringList m_waitingNames;

    std::unique_ptr<Timer> m_tick;
    std::unique_ptr<Timer> m_leaveTimer;
    std::unique_ptr<Timer> m_reconnectTimer;
    bool m_pointerBusy = false;
    bool m_reloading = false; // gave the table up: a fresh lobby takes over
    int m_tickCount = 0;
    int m_reconnectCount = 0;
    bool m_busy = false;
    bool m_left = false;

    ProfilePanel m_profilePanel;
    bool m_waitingProfile = false;

    std::unique_ptr<TalkPort> m_talkPort;
    std::unique_ptr<LobbyTalk> m_talk;
    std::unique_ptr<WatchPort> m_watchPort;
    std::unique_ptr<LobbyWatch> m_watch;
    std::unique_ptr<PairPort> m_pairPort;
    std::unique_ptr<LobbyPair> m_pair;
    std::unique_ptr<MatchPort> m_matchPort;
    std::unique_ptr<LobbyMatch> m_match;
};

} // namespace kobanza
