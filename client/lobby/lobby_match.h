#pragma once

#include "lobby/lobby_messages.h"
#include "session/hand_over.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kobanza {

class Dialogs;
class Link;
class LocalFiles;
class Timer;
class Timers;
struct Identity;
struct LobbySettings;
struct RoomState;
struct TableRow;
namespace wire {
struct Acceptance;
struct DecisionAnswer;
struct Refusal;
struct RoomLayout;
} // namespace wire

// What waiting and applying need of their lobby.
class LobbyMatchContext {
public:
    virtual ~LobbyMatchContext() = default;
    virtual Link &link() = 0;
    virtual LocalFiles &files() = 0;
    virtual Dialogs &dialogs() = 0;
    virtual Timers &timers() = 0;
    virtual const Identity &identity() const = 0;
    virtual const RoomState &room() const = 0;
    virtual const wire::RoomLayout &layout() const = 0;
    virtual const LobbySettings &settings() const = 0;
    // Table 1 .. layout().tables.
    virtual TableRow &row(int table) = 0;
    virtual const TableRow &row(int table) const = 0;
    virtual void tableChanged(int table) = 0;
    // The table the member acts on (0: none).
    virtual int ownTable() const = 0;
    virtual void setOwnTable(int table) = 0;
    virtual bool pointerBusy() const = 0;
    virtual void setPointerBusy(bool busy) = 0;
    // The lobby is leaving or has left.
    virtual bool leaving() const = 0;
    // The member's name and grade as table lines carry them.
    virtual QString ownDisplay() const = 0;
    // Seated at a pair table: "解 除" is shown and no application is made.
    virtual bool pairSeated() const = 0;
    // A modal question, a hand-over or the table given up stops the tick.
    virtual void stopTick() = 0;
    // An application arrived: the talk panel closes.
    virtual void hideTalk() = 0;
    // The table was given up: a fresh lobby takes over, this one reads no more.
    virtual void reload() = 0;
    virtual void matchChanged() = 0;
    virtual void boardSizeChanged(int size) = 0;
    virtual void applicationArrived() = 0;
    virtual void openMatchConditions(const MatchSetup &setup) = 0;
    virtual void openGame(const AgreedGame &game) = 0;
};

// The member's own waiting at a table, his application at another
// member's table, the answer exchange that settles the game and its
// timers, and the resumption of an adjourned game: the table entry, the
// club's grants, a received application and its panels, and the hand-over
// to the match conditions or the game.
class LobbyMatch {
public:
    static constexpr int kApplicationTimerMs = 2000;
    static constexpr int kAnswerTickMs = 1000;
    static constexpr int kAnswerGiveUpTicks = 30;
    static constexpr int kEnterTicks = 4;
    static constexpr int kRefusalWaitMs = 3000;

    // The member's own waiting at a table: its table entry to send, sent,
    // and confirmed by the club ("待状態").
    enum class WaitState { Idle, ToSend, Sent, Confirmed };
    // The member's application at a waiting member's table; once granted
    // the hand-over to the match conditions follows.
    enum class ApplyState { Idle, ToSend, Sent, Granted };
    // An application received at the member's table: just recognised (the
    // rest of the batch waits), then handed to the application timer.
    enum class Application { None, Recognised, Answering };
    // The wishes of a waiting with conditions ("条件対局").
    enum Wish { NoWish = 0, Reserved = 1, SameLevel = 2, BitStronger = 4, BitWeaker = 5, TeachMe = 6, Resume = 7 };
    // What the member and his opponent settle in the lobby.
    struct Negotiation {
        QString opponentId, opponentName, opponentGrade;
        int opponentPoints = 0;
        QString kind; // the code the opponent proposed for the member ("00", "KS", "hd", ...)
        QString ownCode, opponentCode, komi, time, timeOver;
        bool casualProposed = false, casualConfirmed = false;
        bool teaching = false, instructor = false;
        bool operator==(const Negotiation &) const = default;
    };
    // The answer timer's wait.
    enum class AnswerWait { None, Answer, OkSent, Acknowledged, Accepted };

    explicit LobbyMatch(LobbyMatchContext &context);
    ~LobbyMatch();

    // --- where it stands ---
    WaitState waitState() const { return m_waitState; }
    ApplyState applyState() const { return m_applyState; }
    Application application() const { return m_application; }
    bool isWaiting() const { return m_waitState != WaitState::Idle; }
    bool isApplying() const { return m_applyState != ApplyState::Idle; }
    // An application is being answered: clicks on tables do nothing.
    bool answering() const { return m_application != Application::None || m_answerWait != AnswerWait::None; }
    // Puts the member's waiting in `state` without the clicks and lines
    // that lead there (the lobby's assumeOwnTable, for tests).
    void assumeWaitState(WaitState state) { m_waitState = state; }
    // An application arrived while handling a line: the rest of the batch
    // waits for the next tick and the talk panel closes.
    void noteApplication();
    // The batch an application interrupted has ended: the application
    // timer takes it over. False when no application was just recognised.
    bool startAnswering();

    // --- the offer ---
    // 19 after every load; the general room's buttons set 9, 13 and 21.
    int boardSize() const { return m_boardSize; }
    void chooseBoardSize(int size);
    // A click on a vacant table: the member waits there.
    void clickVacant(int table);
    // A click on a table that offers a game: the member applies.
    void apply(int table);

    // --- the wish panel and the adjourned games ---
    // "条件対局": the lobby has checked that the member is free to wait.
    void openWishPanel();
    bool wishPanelShown() const { return m_wishPanelShown; }
    int wish() const { return m_wish; }
    void chooseWish(int wish);
    void postWithWish();
    void closeWishPanel();
    bool resumeOffered() const;
    QStringList adjournedGames() const;
    void chooseAdjourned(int index);
    bool resuming() const { return !m_resumeFile.isEmpty(); }
    // "解 除" while waiting: the table is given up.
    void release();

    // --- a received application and its answer ---
    const Negotiation &negotiation() const { return m_nego; }
    AnswerWait answerWait() const { return m_answerWait; }
    bool answerTimerRunning() const;
    bool applicationTimerRunning() const;
    bool conditionsPanelShown() const { return m_conditionsShown; }
    const QStringList &conditionsLines() const { return m_conditionsLines; }
    void acceptApplication();
    void changeApplication();
    void refuseApplication();
    bool reasonPanelShown() const { return m_reasonShown; }
    const QStringList &reasons() const { return m_reasons; }
    int chosenReason() const { return m_reason; }
    void chooseReason(int index);
    void setReasonText(const QString &text) { m_reasonText = text; }
    void sendRefusal();
    void closeReasonPanel();
    bool resultPanelShown() const { return m_resultShown; }
    const QStringList &resultLines() const { return m_resultLines; }
    MatchSetup matchSetup(MatchSetup::Role role) const;
    AgreedGame agreedGame() const;

    // --- the lobby's tick and lines ---
    // The table entry of a waiting or application to send. True when it
    // ended the tick.
    bool sendTableEntry();
    // A granted application goes on to the conditions (the tick stays stopped).
    void handOverApplication();
    void handle(const lobbymsg::Decision &m);
    void handle(const lobbymsg::ChannelGrant &m);
    void handle(const lobbymsg::ChannelError &m);
    void handle(const lobbymsg::Application &m);
    void handle(const lobbymsg::TableRelay &m);

private:
    bool sameDirectionSetting() const;
    void postWaitingAt(int table);
    QString tableEntryLine() const;
    std::optional<int> boardToApplyOn(const TableRow &row, const QString &opponent);
    bool sameOpponentLimitReached(const QString &opponent) const;
    bool wishNeedsCheck(int table);
    bool handicapAgreed(Negotiation &nego, int boardSize);
    void sendApplication(int table, const Negotiation &nego, int boardSize);
    void giveUp(const QString &text);
    void applicationTimerTick();
    void answerTournamentApplication();
    void showConditions();
    void refuseQuietly();
    void acceptWithCodes();
    void sendAcceptance(const QString &code);
    void showResult(const QString &kind);
    void refusalTimerTick();
    void answerTimerTick();
    bool answerLine(const QString &line);
    bool answerDecision(const wire::DecisionAnswer &decision, const QString &line);
    void answerRefused(const wire::Refusal &refusal);
    bool answerAccepted(const wire::Acceptance &acceptance, const QString &line);
    // Resuming an adjourned game (lobby_resume.cpp).
    QStringList resumableFiles() const;
    QString resumeLabel() const;
    void applyForResumption(int table, const QString &opponent);
    void sendResumeConditions();
    void answerResumption();

    LobbyMatchContext &m_context;
    WaitState m_waitState = WaitState::Idle;
    ApplyState m_applyState = ApplyState::Idle;
    Application m_application = Application::None;
    std::unique_ptr<Timer> m_applicationTimer;
    std::unique_ptr<Timer> m_answerTimer;
    std::unique_ptr<Timer> m_refusalTimer;
    int m_answerTicks = 0;
    AnswerWait m_answerWait = AnswerWait::None;
    Negotiation m_nego;
    bool m_wishPanelShown = false;
    int m_wish = NoWish;
    int m_wishTable = 0; // table whose wish waits for the club's "teai"
    bool m_wishExamined = false;
    bool m_conditionsShown = false;
    QStringList m_conditionsLines;
    bool m_reasonShown = false;
    QStringList m_reasons;
    int m_reason = -1;
    QString m_reasonText;
    bool m_resultShown = false;
    QStringList m_resultLines;
    int m_boardSize = 19;
    QString m_resumeFile; // the adjourned game this waiting or application resumes
    QString m_resumeText; // its first line: the opponent, a blank and his grade
};

} // namespace kobanza
