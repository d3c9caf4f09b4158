#pragma once

#include "session/hand_over.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace kobanza {

class Dialogs;
class Link;
class LocalFiles;
class Timer;
class Timers;

namespace wire {
struct Acceptance;
struct Conditions;
struct Refusal;
} // namespace wire

// The match-conditions window: one member sets the conditions of a game
// and sends them (proposer), or changes conditions received in the lobby
// and sends them back (counter-proposer); then it follows the answers once
// a second until both enter the game or go back to the lobby.
class MatchConditions : public QObject {
    Q_OBJECT
public:
    enum class State {
        Composing,
        Sent,            // waiting for the first answer
        Refused,         // a few ticks, then the lobby
        CounterShown,    // proposer: the opponent's change waits for ＯＫ/ＮＯ
        AwaitingDecision,// proposer: "/TEAIGIME" sent, waiting for "teai"
        AwaitingAck,     // proposer: accepted the change, waiting for "OKACK"
        Entering,        // a few ticks, then the game
        Closed,          // left for the lobby or the game
    };
    enum class Handicap { None, Computer, Nigiri, Black, White, IPlace, TheyPlace };

    static constexpr int kTickMs = 1000;
    static constexpr int kProposerAnswerTicks = 60;
    static constexpr int kCounterAnswerTicks = 30;
    static constexpr int kAckTicks = 20;
    static constexpr int kEnterTicks = 4;
    static constexpr int kProposerRefusedTicks = 5;
    static constexpr int kCounterRefusedTicks = 4;
    static constexpr int kRefuseWaitTicks = 3;

    static inline const QString kCaption = QStringLiteral("対局条件設定");
    static inline const QString kNoHandicap = QStringLiteral("対局条件がセットされていません。");
    static inline const QString kSetHandicapGame = QStringLiteral("対局条件の置碁をセットして下さい。");
    static inline const QString kNoTimeOver = QStringLiteral("時間切れ措置がセットされていません。");
    static inline const QString kNoTime = QStringLiteral("持ち時間がセットされていません。");
    static inline const QString kNoComputerForTeaching = QStringLiteral("指導碁はコンピュータ手合いは不可です。");
    static inline const QString kSent = QStringLiteral("対局条件を送信しました。相手からの返事を待ちます。");
    static inline const QString kChangeSent = QStringLiteral("変更条件を送信しました。相手からの返事を待ちます。");
    static inline const QString kNoAnswer = QStringLiteral("反応がありませんので対局状況画面に戻ります。");
    static inline const QString kRefused =
        QStringLiteral("対局が受け入れられませんでしたので、対局表示画面に戻ります。");
    static inline const QString kReasonHeading = QStringLiteral("理由は以下の通りです。");
    static inline const QString kAccepted = QStringLiteral("対局が受け入れられました。対局画面に入ります。");
    static inline const QString kEnter = QStringLiteral("対局画面に入ります。");
    static inline const QString kChangeRefused =
        QStringLiteral("変更が受け入れられませんでしたので、対局表示画面に戻ります。");
    static inline const QString kCounterHeading = QStringLiteral("相手から出された変更条件は次のとおりです。");
    static inline const QString kUseCancel = QStringLiteral("これでは終了させず、キャンセルを押して下さい。");
    static inline const QString kComputerHeading = QStringLiteral("コンピュータ判定の結果手合いは次の通りです。");
    static inline const QString kLotHeading = QStringLiteral("にぎりの結果手合いは次の通りです。");

    // `drawBlack` draws the lot for "にぎり": true when the member takes
    // black. The program draws it from the system's random source.
    MatchConditions(Link &link, Timers &timers, Dialogs &dialogs, LocalFiles &files, MatchSetup setup,
                    std::function<bool()> drawBlack = {}, QObject *parent = nullptr);
    ~MatchConditions() override;

    const MatchSetup &setup() const { return m_setup; }
    State state() const { return m_state; }
    int tickCount() const { return m_ticks; }
    bool polling() const;

    // --- what the window shows ---
    QString heading() const;
    QString statusText() const { return m_status; }
    Handicap handicap() const { return m_handicap; }
    int stones() const { return m_stones; }        // 0 none, 2..9
    QString time() const { return m_time; }         // empty: none chosen
    QString timeOver() const { return m_timeOver; } // empty: none chosen
    bool choicesShown() const;      // the option groups and "送信"
    bool handicapGroupShown() const;
    bool computerShown() const;     // "手合いはｺﾝﾋﾟｭｰﾀが決定"
    bool placingShown() const;      // "自分が置く" and "相手が置く"
    bool stoneShown(int n) const;   // "２子".."９子"
    bool timeShown(const QString &code) const;
    bool timeOverEnabled() const;
    bool timeOverShown() const;
    // The opponent's change (proposer), or the decided conditions.
    bool counterPanelShown() const { return m_state == State::CounterShown; }
    QStringList counterLines() const { return m_counterLines; }
    bool decidedShown() const { return m_decidedShown; }
    QString decidedHeading() const { return m_decidedHeading; }
    QString decidedHandicap() const;
    QString decidedKomi() const;
    const AgreedGame &agreed() const { return m_agreed; }

    // --- what the member does ---
    void chooseHandicap(Handicap h);
    void chooseStones(int n);
    void chooseTime(const QString &code);
    void chooseTimeOver(const QString &code);
    void send();          // "送信"
    void cancel();        // "ｷｬﾝｾﾙ"
    void acceptChange();  // "ＯＫ" on the opponent's change
    void refuseChange();  // "ＮＯ" on the opponent's change
    // The close box: the window stays; the member is told to use ｷｬﾝｾﾙ.
    bool requestClose();
    // The window goes away in another way (the program ends).
    void programEnding();

    // One tick of the poll (the timer calls it; tests may too).
    void tick();
    // Acts on one received line; false when it was not acted on.
    bool handleLine(const QString &line);

signals:
    void changed();
    void toLobby();
    void toGame(const kobanza::AgreedGame &game);

private:
    void setState(State s);
    QString codeForOpponent() const;
    QString ownCodeFromChoices() const;
    void presetFrom(const QString &ownCode);
    void showDecided(const QString &heading, const QString &ownCode, const QString &komi);
    void enterGame();
    void giveUp(const QString &text);
    void refuseAndLeave();
    void leave();
    bool fromOpponent(const QString &sender) const;
    QString ownReceiverField() const;
    bool onDecision(const QString &line);
    bool onRelayed(const QString &sender, const QString &text);
    // What the opponent's table texts mean here; false: not for this window.
    bool onOpponentLeft();
    bool onAcknowledged();
    bool onRefusal(const wire::Refusal &refusal);
    bool onAcceptance(const wire::Acceptance &acceptance);
    bool onChange(const wire::Conditions &change);

    Link &m_link;
    Timers &m_timers;
    Dialogs &m_dialogs;
    LocalFiles &m_files;
    MatchSetup m_setup;
    std::function<bool()> m_drawBlack;
    std::unique_ptr<Timer> m_timer;

    State m_state = State::Composing;
    int m_ticks = 0;
    int m_leaveAfter = 0;     // Refused: ticks before the lobby
    bool m_refusing = false;  // "NO" sent: "/CHANNELOUT*" follows
    QString m_status;

    Handicap m_handicap = Handicap::None;
    int m_stones = 0;
    QString m_time;
    QString m_timeOver;

    // The opponent's change, as the proposer received it.
    QString m_changeCode;     // the code for the member
    QStringList m_counterLines;

    bool m_decidedShown = false;
    QString m_decidedHeading;
    AgreedGame m_agreed;
};

} // namespace kobanza
