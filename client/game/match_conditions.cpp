/*
 * Runs the negotiation of a game's conditions as a state machine paced by a one-second timer. The
 * choose* setters accept a choice only when the matching option is shown, and send() checks the
 * choices, builds one wire::Conditions line, records the expected game in m_agreed and moves to
 * Sent. Each tick then times the current state out or reads the link, handing every line to
 * handleLine, whose handlers move the state and fill m_agreed further. Every way out sets Closed
 * and stops the timer: enterGame emits toGame with m_agreed, while giveUp and leave emit toLobby.
 */
#include "game/match_conditions.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "wire/client_lines.h"
#include "wire/match_codes.h"
#include "wire/negotiation.h"
#include "wire/table_text.h"
#include "wire/user_ids.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

// Only lines that no handler acted on are logged under this category.
Q_LOGGING_CATEGORY(lcMatch, "kobanza.match")

namespace kobanza {

namespace {

// The default lot: bounded(2) yields 0 or 1, so this returns true half the time.
bool fairCoin()
{
    return QRandomGenerator::system()->bounded(2) == 0;
}

} // namespace

MatchConditions::MatchConditions(Link &link, Timers &timers, Dialogs &dialogs, LocalFiles &files,
                                 MatchSetup setup, std::function<bool()> drawBlack, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_timers(timers)
    , m_dialogs(dialogs)
    , m_files(files)
    , m_setup(std::move(setup))
    , m_drawBlack(drawBlack ? std::move(drawBlack) : std::function<bool()>(fairCoin))
{
    m_link.setCurrentWindow(Window::MatchConditions);
    // Any code that is not a handicap code becomes "00" here, before presetFrom or codeForOpponent
    // reads it.
    if (!wire::codes::IsHandicapCode(m_setup.ownCode))
        m_setup.ownCode = QStringLiteral("00");
    // The timer is created stopped; send() starts it and tick() restarts it after each pass.
    m_timer = m_timers.create(kTickMs);
    m_timer->onTick = [this] { tick(); };

    // Only the fields known up front are copied; codes, komi and times are filled in by send() or
    // by the answer handlers.
    m_agreed.casual = m_setup.casual;
    m_agreed.boardSize = m_setup.boardSize;
    m_agreed.opponentId = m_setup.opponentId;
    m_agreed.opponentName = m_setup.opponentName;
    m_agreed.opponentGrade = m_setup.opponentGrade;
    m_agreed.ownTag = m_setup.ownTag;
    m_agreed.opponentTag = m_setup.opponentTag;

    // Preset so that a timed game already has a time-over choice; a counter-proposer may replace
    // it below.
    m_timeOver = QStringLiteral("BB"); // "即負け終了" is preset
    // A counter-proposer starts from the conditions the lobby handed over, and only values that
    // pass the code checks are taken.
    if (m_setup.role == MatchSetup::Role::CounterProposer) {
        presetFrom(m_setup.ownCode);
        if (wire::codes::IsTimeCode(m_setup.time))
            m_time = m_setup.time;
        if (wire::codes::IsTimeOverCode(m_setup.timeOver))
            m_timeOver = m_setup.timeOver;
    }
}

MatchConditions::~MatchConditions() = default;

bool MatchConditions::polling() const
{
    return m_timer->isActive();
}

// ---------------------------------------------------------------- view state

QString MatchConditions::heading() const
{
    const QString who = m_setup.opponentName + u' ' + m_setup.opponentGrade;
    if (m_setup.role == MatchSetup::Role::CounterProposer)
        return who + QStringLiteral("に変更を申し入れます。\n変更条件をセットして送信ボタンを押して下さい。");
    return who + (m_setup.rankingGame ? QStringLiteral(" 殿に対局を申し込みます。")
                                      : QStringLiteral(" に対局を申し込みます。"))
           + QStringLiteral("\n対局条件をセットして送信ボタンを押して下さい。");
}

bool MatchConditions::choicesShown() const
{
    // Once a decided panel is shown, the choices disappear even if the state is still Composing.
    return m_state == State::Composing && !m_decidedShown;
}

bool MatchConditions::handicapGroupShown() const
{
    return !m_setup.rankingGame && m_setup.readsHandicap;
}

bool MatchConditions::computerShown() const
{
    // The computer option is offered on every board except 9 and 13.
    return handicapGroupShown() && m_setup.boardSize != 9 && m_setup.boardSize != 13;
}

bool MatchConditions::placingShown() const
{
    return handicapGroupShown() && wire::codes::MaxStones(m_setup.boardSize) >= 2;
}

bool MatchConditions::stoneShown(int n) const
{
    if (!placingShown() || n < 2 || n > wire::codes::MaxStones(m_setup.boardSize))
        return false;
    // On a 9 board the member placing stones himself cannot choose 4; every other count from 2 to
    // the board's maximum is shown.
    return !(m_setup.boardSize == 9 && m_handicap == Handicap::IPlace && n == 4);
}

bool MatchConditions::timeShown(const QString &code) const
{
    if (!wire::codes::IsTimeCode(code))
        return false;
    // Ranking games offer only the 20 to 50 codes; "00", "10" and "NH" stay hidden.
    if (m_setup.rankingGame)
        return code == u"20" || code == u"30" || code == u"40" || code == u"50";
    return true;
}

bool MatchConditions::timeOverShown() const
{
    return handicapGroupShown();
}

bool MatchConditions::timeOverEnabled() const
{
    return wire::codes::HasTimeOver(m_time);
}

QString MatchConditions::decidedHandicap() const
{
    return wire::codes::DecidedHandicapText(m_agreed.ownCode);
}

QString MatchConditions::decidedKomi() const
{
    return wire::codes::KomiText(m_agreed.komi);
}

// ---------------------------------------------------------------- choices

void MatchConditions::presetFrom(const QString &ownCode)
{
    // Maps the lobby's code to an option, e.g. "K3" gives IPlace with 3 stones. m_handicap is set
    // before stoneShown runs, so the 9-board rule sees the new option; a count that is not shown
    // becomes 0.
    m_stones = 0;
    if (ownCode == u"00")
        m_handicap = Handicap::Computer;
    else if (ownCode == u"KS")
        m_handicap = Handicap::Nigiri;
    else if (ownCode == u"K1" || ownCode == u"KK")
        m_handicap = Handicap::Black;
    else if (ownCode == u"S1" || ownCode == u"SS")
        m_handicap = Handicap::White;
    else if (const int n = wire::codes::Stones(ownCode); n > 0) {
        m_handicap = ownCode[0] == u'K' ? Handicap::IPlace : Handicap::TheyPlace;
        m_stones = stoneShown(n) ? n : 0;
    }
    // Where the computer option is hidden, nothing is preselected and the member must choose.
    if (m_handicap == Handicap::Computer && !computerShown())
        m_handicap = Handicap::None;
}

void MatchConditions::chooseHandicap(Handicap h)
{
    if (!choicesShown())
        return;
    m_stones = 0; // every colour option clears the stone count
    // Teaching games (own points 9000 or more, or an opponent grade containing 師範) may not use the
    // computer; changed is emitted before the dialog so a connected view already shows nothing
    // checked.
    if (h == Handicap::Computer
        && (m_setup.ownPoints >= 9000 || m_setup.opponentGrade.contains(QStringLiteral("師範")))) {
        m_handicap = Handicap::None;
        emit changed();
        m_dialogs.inform(kNoComputerForTeaching);
        return;
    }
    m_handicap = h;
    emit changed();
}

void MatchConditions::chooseStones(int n)
{
    if (!choicesShown())
        return;
    // A stone count without a placing option is cleared, and the member is told to pick a handicap
    // game first.
    if (m_handicap != Handicap::IPlace && m_handicap != Handicap::TheyPlace) {
        m_stones = 0;
        emit changed();
        m_dialogs.inform(kSetHandicapGame);
        return;
    }
    // A count that is not shown is ignored without a message.
    if (!stoneShown(n))
        return;
    m_stones = n;
    emit changed();
}

void MatchConditions::chooseTime(const QString &code)
{
    if (!choicesShown() || !timeShown(code))
        return;
    m_time = code;
    emit changed();
}

void MatchConditions::chooseTimeOver(const QString &code)
{
    // A time-over choice is taken only while the chosen time has one.
    if (!choicesShown() || !wire::codes::IsTimeOverCode(code) || !timeOverEnabled())
        return;
    m_timeOver = code;
    emit changed();
}

QString MatchConditions::ownCodeFromChoices() const
{
    // E.g. TheyPlace with 5 stones gives "S5"; None gives an empty code.
    switch (m_handicap) {
    case Handicap::Computer:
        return QStringLiteral("00");
    case Handicap::Nigiri:
        return QStringLiteral("KS");
    case Handicap::Black:
        return QStringLiteral("K1");
    case Handicap::White:
        return QStringLiteral("S1");
    case Handicap::IPlace:
        return u'K' + QString::number(m_stones);
    case Handicap::TheyPlace:
        return u'S' + QString::number(m_stones);
    case Handicap::None:
        break;
    }
    return {};
}

QString MatchConditions::codeForOpponent() const
{
    // Ranking games always send "00", the code presetFrom reads as the computer option.
    if (m_setup.rankingGame)
        return QStringLiteral("00");
    if (!handicapGroupShown())
        return wire::codes::Mirror(m_setup.ownCode); // as the lobby handed it over
    return wire::codes::Mirror(ownCodeFromChoices());
}

// ---------------------------------------------------------------- sending

void MatchConditions::send()
{
    // Handicap and time-over checks apply only when the handicap group is shown; a time is always
    // required.
    if (m_state != State::Composing)
        return;
    if (handicapGroupShown()) {
        if (m_handicap == Handicap::None) {
            m_dialogs.inform(kNoHandicap);
            return;
        }
        // A handicap game needs its number of stones.
        if ((m_handicap == Handicap::IPlace || m_handicap == Handicap::TheyPlace) && m_stones == 0) {
            m_dialogs.inform(kSetHandicapGame);
            return;
        }
        if (!m_time.isEmpty() && wire::codes::HasTimeOver(m_time) && m_timeOver.isEmpty()) {
            m_dialogs.inform(kNoTimeOver);
            return;
        }
    }
    if (m_time.isEmpty()) {
        m_dialogs.inform(kNoTime);
        return;
    }

    wire::Conditions c;
    // A counter-proposal carries the receiver's name and grade, which onChange on the other side
    // compares with its own.
    c.change = m_setup.role == MatchSetup::Role::CounterProposer;
    c.casual = m_setup.casual;
    c.userId = m_setup.ownId;
    c.name = c.change ? m_setup.opponentName : m_setup.ownName;
    c.grade = c.change ? m_setup.opponentGrade : m_setup.ownGrade;
    c.points = m_setup.ownPoints;
    c.code = codeForOpponent();
    c.time = m_time;
    c.timeOver = m_setup.rankingGame ? QStringLiteral("BB") : m_timeOver;

    // The expected game is recorded now; an answer may replace the codes and komi, and K00 stays
    // unless one brings another.
    m_agreed.opponentCode = c.code;
    m_agreed.ownCode = wire::codes::Mirror(c.code);
    m_agreed.komi = QStringLiteral("K00");
    m_agreed.time = c.time;
    m_agreed.timeOver = c.timeOver;

    // The status is set before setState so the changed signal already shows it.
    m_status = c.change ? kChangeSent : kSent;
    m_link.sendMessage(wire::ConditionsLine(c));
    setState(State::Sent);
    m_timer->start();
}

void MatchConditions::setState(State s)
{
    // Resetting the count makes every timeout run from the moment its state was entered.
    m_state = s;
    m_ticks = 0;
    emit changed();
}

// ---------------------------------------------------------------- the poll

void MatchConditions::tick()
{
    // Stopped first so no second tick starts while this one reads the link; it is restarted at the
    // end unless a handler closed the window.
    m_timer->stop();
    if (m_state == State::Closed)
        return;
    // Counted before the checks, so with kEnterTicks of 4 the game is entered on the fourth tick
    // after Entering began.
    ++m_ticks;
    switch (m_state) {
    case State::Entering:
        if (m_ticks >= kEnterTicks) {
            enterGame();
            return;
        }
        break;
    case State::Refused:
        if (m_ticks >= m_leaveAfter) {
            m_link.sendMessage(wire::ChannelOutLine(QStringLiteral("*")));
            leave();
            return;
        }
        break;
    case State::Sent: {
        // With 1000 ms ticks a proposer waits 60 seconds for an answer and a counter-proposer 30.
        const int limit = m_setup.role == MatchSetup::Role::Proposer ? kProposerAnswerTicks : kCounterAnswerTicks;
        if (m_ticks >= limit) {
            giveUp(kNoAnswer);
            return;
        }
        break;
    }
    case State::AwaitingAck:
    case State::AwaitingDecision:
        if (m_ticks >= kAckTicks) {
            giveUp(kNoAnswer);
            return;
        }
        break;
    default:
        break;
    }
    // Refused and Entering only wait out their ticks and read nothing from the link.
    if (m_state != State::Refused && m_state != State::Entering) {
        m_link.poll([this](const QString &line) {
            // Rechecked for every line because an earlier line in the same batch may have closed
            // the window.
            if (m_state != State::Closed && !handleLine(line))
                qCDebug(lcMatch) << "not acted on:" << line;
            return true;
        });
    }
    if (m_state != State::Closed)
        m_timer->start();
}

bool MatchConditions::handleLine(const QString &line)
{
    // Decision lines stand alone and are tried before any relayed text.
    if (onDecision(line))
        return true;
    const auto relayed = wire::SplitRelayed(line);
    // Only text relayed under the opponent's exact sender field is considered.
    if (!relayed || !fromOpponent(relayed->sender))
        return false;
    return onRelayed(relayed->sender, relayed->text);
}

bool MatchConditions::fromOpponent(const QString &sender) const
{
    // The whole sender field, never a name that merely contains his.
    return sender == wire::SenderField(m_setup.opponentName, m_setup.opponentGrade);
}

QString MatchConditions::ownReceiverField() const
{
    // Name and grade joined without a separator; refusals and acceptances must name exactly this.
    return m_setup.ownName + m_setup.ownGrade;
}

bool MatchConditions::onDecision(const QString &line)
{
    // The club's "teai" is a line of its own, never relayed from a member.
    const auto answer = wire::ParseDecisionAnswer(line);
    if (!answer || m_state != State::AwaitingDecision)
        return false;
    // A decided code the board cannot take ends the negotiation with a refusal.
    if (!wire::codes::FitsBoard(answer->own, m_setup.boardSize)) {
        refuseAndLeave();
        return true;
    }
    showDecided(kComputerHeading, answer->own, answer->komi);
    // The other side's part of the decision is sent back and the window waits for its
    // acknowledgement.
    m_link.sendMessage(wire::AcceptanceLine({false, {}, {}, answer->other, answer->komi}));
    setState(State::AwaitingAck);
    return true;
}

bool MatchConditions::onRelayed(const QString &, const QString &text)
{
    // Each text is recognised once; what this window does not follow is
    // left to the lobby's reading.
    return std::visit(wire::Overloaded{
                          [this](const wire::GameLine &line) {
                              // Of the game lines only the opponent's ChannelOut is acted on.
                              return line.command == wire::GameCommand::ChannelOut && onOpponentLeft();
                          },
                          [this](const wire::AcceptanceAcknowledged &) { return onAcknowledged(); },
                          [this](const wire::Refusal &refusal) { return onRefusal(refusal); },
                          [this](const wire::Acceptance &acceptance) { return onAcceptance(acceptance); },
                          [this](const wire::Conditions &change) { return onChange(change); },
                          [](const auto &) { return false; },
                      },
                      wire::RecogniseTableText(text));
}

bool MatchConditions::onOpponentLeft()
{
    // The opponent left the table: nobody will answer any more.
    if (m_state == State::Sent || m_state == State::CounterShown || m_state == State::AwaitingAck
        || m_state == State::AwaitingDecision) {
        giveUp(kNoAnswer);
        return true;
    }
    return false;
}

bool MatchConditions::onAcknowledged()
{
    if (m_state != State::AwaitingAck)
        return false;
    setState(State::Entering);
    return true;
}

bool MatchConditions::onRefusal(const wire::Refusal &refusal)
{
    // A counter-proposer takes any refusal from the opponent; a proposer only one addressed to his
    // own receiver field.
    if (m_state != State::Sent)
        return false;
    if (m_setup.role == MatchSetup::Role::CounterProposer) {
        m_status = kChangeRefused;
        m_leaveAfter = kCounterRefusedTicks;
        setState(State::Refused);
        return true;
    }
    if (refusal.receiver != ownReceiverField())
        return false;
    m_status = kRefused;
    // Appends the opponent's name with CRLF, adding a CRLF first if the content does not end in a
    // newline: "A" becomes "A\r\nB\r\n", and an empty or missing file becomes "B\r\n".
    QString refusers = m_files.readAll(files::Refusers).value_or(QString());
    if (!refusers.isEmpty() && !refusers.endsWith(u'\n'))
        refusers += QStringLiteral("\r\n");
    m_files.writeAll(files::Refusers, refusers + m_setup.opponentName + QStringLiteral("\r\n"));
    // A proposer leaves after 5 ticks, a counter-proposer after 4.
    m_leaveAfter = kProposerRefusedTicks;
    setState(State::Refused);
    if (refusal.hasReason)
        m_dialogs.inform(kReasonHeading + u'\n' + refusal.reason);
    return true;
}

bool MatchConditions::onAcceptance(const wire::Acceptance &acceptance)
{
    if (m_state != State::Sent)
        return false;
    // A proposer accepts only a lobby answer naming him; a counter-proposer only an answer that
    // did not come from the lobby.
    if (m_setup.role == MatchSetup::Role::Proposer) {
        // The waiting member answers from his lobby and names the member.
        if (!acceptance.fromLobby || acceptance.receiver != ownReceiverField())
            return false;
        // The opponent's id is replaced only when the received one has the shape of a user id.
        if (wire::IsUserIdShape(acceptance.userId))
            m_agreed.opponentId = acceptance.userId;
    } else if (acceptance.fromLobby) {
        return false;
    }
    // On "00" the codes recorded in send() stand and no decided panel is shown.
    if (acceptance.code == u"00") {
        m_agreed.komi = QStringLiteral("K00"); // the member keeps the code he proposed
    } else {
        if (!wire::codes::FitsBoard(acceptance.code, m_setup.boardSize)) {
            refuseAndLeave();
            return true;
        }
        // "KK" and "SS" come from a lot, any other code from the computer's decision.
        const bool lot = acceptance.code == u"KK" || acceptance.code == u"SS";
        showDecided(lot ? kLotHeading : kComputerHeading, acceptance.code, acceptance.komi);
    }
    m_status = kAccepted;
    // The acknowledgement is what moves the other side's AwaitingAck to Entering in
    // onAcknowledged.
    m_link.sendMessage(wire::kAcknowledge);
    setState(State::Entering);
    return true;
}

bool MatchConditions::onChange(const wire::Conditions &change)
{
    if (m_setup.role != MatchSetup::Role::Proposer || !change.change || m_state != State::Sent)
        return false;
    // The change must be addressed to this member by name and grade, as send() on the other side
    // fills them.
    if (change.name != m_setup.ownName || change.grade != m_setup.ownGrade)
        return false;
    if (!wire::codes::FitsBoard(change.code, m_setup.boardSize)) {
        // A handicap this board cannot take is refused at once.
        m_link.sendMessage(wire::RefusalLine({}));
        m_status = kRefused;
        m_leaveAfter = kRefuseWaitTicks;
        setState(State::Refused);
        return true;
    }
    // Stored for acceptChange; the agreed time and time-over are taken now, before the member
    // answers.
    m_agreed.opponentId = change.userId;
    m_setup.opponentPoints = change.points;
    m_changeCode = change.code;
    m_agreed.time = change.time;
    m_agreed.timeOver = change.timeOver;
    // Two lines, plus a third for an unranked timed game, which fits the view's three labels.
    m_counterLines = {wire::codes::ProposedHandicapText(change.code), wire::codes::TimeText(change.time)};
    if (!m_setup.rankingGame && wire::codes::HasTimeOver(change.time))
        m_counterLines.append(wire::codes::WindowTimeOverText(change.timeOver));
    m_status = kCounterHeading;
    setState(State::CounterShown);
    return true;
}

// ---------------------------------------------------------------- answers

void MatchConditions::acceptChange()
{
    if (m_state != State::CounterShown)
        return;
    // Cleared first so sendBroken reflects only the sends below; after a failure the state stays
    // CounterShown and ＯＫ can be pressed again.
    m_link.clearSendBroken();
    if (m_changeCode == u"00") {
        // "00" asks for the computer's decision with both members' points; the reply arrives
        // through onDecision.
        m_link.sendMessage(wire::DecisionRequestLine({m_setup.ownPoints, m_setup.opponentPoints}));
        if (m_link.sendBroken())
            return; // the window stays as it was
        m_status = kEnter;
        setState(State::AwaitingDecision);
        return;
    }
    QString own = m_changeCode;
    QString komi = QStringLiteral("K00");
    QString sentCode = QStringLiteral("00"); // the opponent keeps the code he proposed
    // "KS" is decided here: a true lot gives this member "KK", otherwise "SS", with komi K65, and
    // the mirrored code is sent. Any other change is accepted with "00", which onAcceptance on the
    // other side reads as keeping its proposal.
    if (m_changeCode == u"KS") {
        own = m_drawBlack() ? QStringLiteral("KK") : QStringLiteral("SS");
        komi = QStringLiteral("K65");
        sentCode = wire::codes::Mirror(own);
    }
    m_link.sendMessage(wire::AcceptanceLine({false, {}, {}, sentCode, komi}));
    if (m_link.sendBroken())
        return;
    m_status = kEnter;
    // Only the lot is shown as decided; other accepted changes are recorded without the panel.
    if (m_changeCode == u"KS") {
        showDecided(kLotHeading, own, komi);
    } else {
        m_agreed.ownCode = own;
        m_agreed.opponentCode = wire::codes::Mirror(own);
        m_agreed.komi = komi;
    }
    setState(State::AwaitingAck);
}

void MatchConditions::refuseChange()
{
    if (m_state != State::CounterShown)
        return;
    refuseAndLeave();
}

void MatchConditions::refuseAndLeave()
{
    // After 3 ticks in Refused, tick announces the leaving with "*" and returns to the lobby.
    m_link.sendMessage(wire::RefusalLine({}));
    m_leaveAfter = kRefuseWaitTicks;
    setState(State::Refused);
}

void MatchConditions::showDecided(const QString &heading, const QString &ownCode, const QString &komi)
{
    // decidedHandicap and decidedKomi read these fields, and m_decidedShown also hides the
    // choices.
    m_agreed.ownCode = ownCode;
    m_agreed.opponentCode = wire::codes::Mirror(ownCode);
    m_agreed.komi = komi;
    m_decidedShown = true;
    m_decidedHeading = heading;
    emit changed();
}

// ---------------------------------------------------------------- leaving

void MatchConditions::enterGame()
{
    const bool proposer = m_setup.role == MatchSetup::Role::Proposer;
    // A counter-proposer always sends the fight line; a proposer only on a 19 board.
    if (!proposer || m_setup.boardSize == 19)
        m_link.sendMessage(wire::FightLine(m_setup.boardSize));
    m_agreed.newGame = true;
    // Closed and stopped before the signals, so any tick or call that follows does nothing.
    m_state = State::Closed;
    m_timer->stop();
    emit changed();
    emit toGame(m_agreed);
}

void MatchConditions::giveUp(const QString &text)
{
    // Announces the leaving before the member is told why.
    m_link.sendMessage(wire::ChannelOutLine(QStringLiteral("*")));
    m_state = State::Closed;
    m_timer->stop();
    m_status = text;
    emit changed();
    m_dialogs.inform(text);
    emit toLobby();
}

void MatchConditions::leave()
{
    // Sends nothing itself; tick and cancel send the ChannelOut before calling it.
    m_state = State::Closed;
    m_timer->stop();
    emit changed();
    emit toLobby();
}

void MatchConditions::cancel()
{
    if (m_state == State::Closed)
        return;
    m_link.sendMessage(wire::ChannelOutLine(QStringLiteral("*")));
    leave();
}

bool MatchConditions::requestClose()
{
    // The close box works only once the window is Closed.
    if (m_state == State::Closed)
        return true;
    m_dialogs.inform(kUseCancel);
    return false;
}

void MatchConditions::programEnding()
{
    if (m_state == State::Closed)
        return;
    // Sends ChannelOut without an argument, emits no signal and closes the server connection.
    m_link.sendMessage(wire::ChannelOutLine());
    m_state = State::Closed;
    m_timer->stop();
    m_link.closeServer();
}

} // namespace kobanza
