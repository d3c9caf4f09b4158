/*
 * Keeps the turn state of a two-player game as it crosses the wire. The member's clicks and passes
 * become sent lines. The opponent's move, pass and acknowledgement lines arrive through onMove,
 * onPass and onAck. Each step updates the board, clock and record through the Context. The flags
 * m_myTurn and m_awaitingAck, together with the two pass flags, decide what a line may do and when
 * two passes hand over to bothPassed. m_lastReceivedCode lets a move the opponent sends again be
 * acknowledged again instead of being applied. Pair go drives the same object through
 * otherMoveSeen, takeTurnAfterPass and acknowledgeRepeatedPass.
 */
#include "game/move_exchange.h"

#include "game/game_clock.h"
#include "game/game_window.h"
#include "wire/game_lines.h"
#include "wire/rooms.h"

#include <QLoggingCategory>
#include <utility>

namespace kobanza {

Q_LOGGING_CATEGORY(lcMoves, "kobanza.game.moves")

namespace {

using wire::GameCommand;

const QString kYourTurn = QStringLiteral("あなたの手番です。");
const QString kTheirTurn = QStringLiteral("相手の手番です。");
const QString kMoveSent = QStringLiteral("手を送信しました。");
const QString kPassSent = QStringLiteral("パスを送信しました。");
const QString kPassSentCount = QStringLiteral("パスを送信しました。計算に入って下さい。");
const QString kPassOnOwnTurn = QStringLiteral("パスは自分の手番で押してください。");
const QString kOpponentPassedCount =
    QStringLiteral("相手の方もパスされましたので、計算に入れます。「計算」をクリックしてください。");
const QString kOpponentPassed = QStringLiteral("相手の方がパスされました。あなたもパスすれば計算に入ります。");
// The move code a pass is applied and remembered with; acknowledgeRepeatedPass compares
// m_lastReceivedCode against it.
const QString kPassCode = QStringLiteral("0000");

} // namespace

MoveExchange::MoveExchange(Context &context, const GameSetup &setup, StoneColour ownColour)
    : m_context(context), m_setup(setup), m_ownColour(ownColour)
{ }

// Leaves m_awaitingAck untouched; only our turn flag, the turn text and our own clock change.
void MoveExchange::beginTurn()
{
    m_myTurn = true;
    m_context.setTurnText(kYourTurn);
    m_context.clock().ownTurnStarted();
}

// Called after our move or pass went out; onAck ignores every acknowledgement unless this has set
// m_awaitingAck.
void MoveExchange::endTurn()
{
    m_myTurn = false;
    m_awaitingAck = true;
    m_context.clock().ownMoveSent();
}

// With both flags cleared, clicks are refused and any late acknowledgement is ignored by onAck.
void MoveExchange::endWithGame()
{
    m_myTurn = false;
    m_awaitingAck = false;
}

// m_myTurn is kept as it is. With the code emptied, a repeat of the opponent's last move no longer
// matches and is logged as out of turn.
void MoveExchange::reset()
{
    m_awaitingAck = false;
    m_iPassed = false;
    m_opponentPassed = false;
    m_lastReceivedCode.clear();
}

void MoveExchange::acknowledge()
{
    // The acknowledgement line carries the letter and number the clock reports at this moment.
    const GameClock::Value v = m_context.clock().acknowledgement();
    m_context.send(wire::AckLine(v.letter, v.number));
}

// ---------------------------------------------------------------- our moves

void MoveExchange::click(BoardPoint p)
{
    // Clicks outside our turn do nothing.
    if (!m_myTurn)
        return;
    GoBoard &board = m_context.board();
    const auto &prov = board.provisional();
    // A second click on the point already shown as provisional sends the move.
    if (prov && prov->point == p) {
        sendOwnMove(p);
        return;
    }
    // Otherwise the board places or moves the provisional stone; only a ko or forbidden point is
    // explained, but the view is refreshed either way.
    const GoBoard::Verdict v = board.clickOwn(p, m_ownColour);
    if (v == GoBoard::Verdict::Ko || v == GoBoard::Verdict::Forbidden)
        m_context.showNotice(GoBoard::refusalText(v), GameWindow::kNoticeTicks);
    m_context.changed();
}

void MoveExchange::sendOwnMove(BoardPoint p)
{
    const auto move = m_context.board().confirmProvisional();
    // Nothing confirmed: nothing is sent and the turn stays ours.
    if (!move)
        return;
    // Every confirmed move goes out, even one written like the last: a
    // recapture on the same point is a new move.
    const QString line = wire::MoveLine(
        GameCommand::Move, m_setup.ownTag, m_ownColour, SendCode(p, m_setup.boardSize, m_setup.orientation));
    m_context.send(line);
    m_context.moveSent(line, false);
    m_status = kMoveSent;
    // A move breaks any run of passes, so a later pass from either side counts as a first one
    // again.
    m_opponentPassed = false;
    m_iPassed = false;
    endTurn();
    m_context.setTurnText(kMoveSent);
    m_context.recordChanged();
    m_context.changed();
}

void MoveExchange::pass()
{
    // A pass outside our turn is refused with a message, not queued.
    if (!m_myTurn) {
        m_context.inform(kPassOnOwnTurn);
        return;
    }
    m_context.send(wire::PassLine(m_setup.ownTag));
    m_context.moveSent(wire::PassLine(m_setup.ownTag), true);
    m_context.board().passOwn(m_ownColour);
    endTurn();
    // In ranking rooms the position is judged only at a first pass; onAck later stops the
    // opponent's clock copy if the judgement returned true.
    if (wire::IsRankingRoom(m_setup.roomCode) && !m_opponentPassed)
        m_passJudged = m_context.judgePosition();
    m_context.recordChanged();
    // The opponent passed just before: this second pass hands over to bothPassed and skips the
    // turn text and m_iPassed.
    if (m_opponentPassed) {
        m_opponentPassed = false;
        m_status = kPassSentCount;
        m_context.bothPassed(kPassSentCount);
        return;
    }
    m_status = kPassSent;
    m_context.setTurnText(kPassSent);
    // Lets an incoming pass from the opponent recognise two passes in a row.
    m_iPassed = true;
    m_context.changed();
}

// ---------------------------------------------------------------- his moves

void MoveExchange::onMove(const wire::GameLine &line)
{
    if (line.colour != Opponent(m_ownColour)) {
        qCDebug(lcMoves) << "move of the wrong colour";
        return;
    }
    // On our turn, only a line whose code equals the last one received is taken as a repeat.
    if (m_myTurn) {
        // Already our turn: the opponent sent his move again (our
        // acknowledgement was lost). Acknowledge it again; anything else
        // is out of turn.
        if (line.code == m_lastReceivedCode)
            acknowledge();
        else
            qCDebug(lcMoves) << "move out of turn";
        return;
    }
    GoBoard &board = m_context.board();
    // While reviewing, the move is placed and acknowledged, but the turn, clock, record and
    // damaged-move check are left alone.
    if (m_context.reviewing()) {
        board.applyReceived(*line.colour, line.code);
        acknowledge();
        return;
    }
    const GoBoard::Received r = board.applyReceived(*line.colour, line.code);
    // A damaged move is neither acknowledged nor given the turn; the context decides what follows.
    if (r == GoBoard::Received::Damaged) {
        m_context.damagedMove(line);
        return;
    }
    m_context.playOn();
    // Remembered so a resend of this same move is recognised on our turn.
    m_lastReceivedCode = line.code;
    m_awaitingAck = false;
    m_context.opponentMoved();
    // A pass arriving as a move line also arms the two-pass rule for our next pass.
    m_opponentPassed = r == GoBoard::Received::Pass;
    m_iPassed = false;
    beginTurn();
    // The acknowledgement reads the clock after beginTurn has started our own time.
    acknowledge();
    m_context.recordChanged();
}

void MoveExchange::onPass()
{
    if (m_myTurn) {
        // His pass again (our acknowledgement was lost): acknowledged
        // again, never counted as a second pass.
        if (!acknowledgeRepeatedPass())
            qCDebug(lcMoves) << "pass out of turn";
        return;
    }
    // Applied as a move coded with the pass code, just as a pass in a move line would be.
    m_context.board().applyReceived(Opponent(m_ownColour), kPassCode);
    m_awaitingAck = false;
    m_context.opponentMoved();
    takeTurnAfterPass();
    m_context.recordChanged();
    // We passed last: this makes two passes in a row, so counting begins and m_opponentPassed
    // stays false.
    if (m_iPassed) {
        m_iPassed = false;
        m_context.bothPassed(kOpponentPassedCount);
        return;
    }
    m_opponentPassed = true;
    m_context.showNotice(kOpponentPassed, GameWindow::kShortNoticeTicks);
}

void MoveExchange::onAck(const wire::GameLine &line)
{
    // An acknowledgement nobody awaits (a duplicate, or one after endWithGame or reset) changes
    // nothing.
    if (!m_awaitingAck)
        return;
    m_awaitingAck = false;
    m_context.acknowledged();
    m_context.clock().acknowledged(line.clockKind, line.number);
    // std::exchange reads and clears the flag in one step, so the clock copy is stopped at most
    // once per judged pass.
    if (std::exchange(m_passJudged, false))
        m_context.clock().stopOpponentCopy();
    m_context.recordChanged();
    m_status = kTheirTurn;
    m_context.setTurnText(kTheirTurn);
}

// ---------------------------------------------------------------- pair go

void MoveExchange::otherMoveSeen(bool pass)
{
    // The turn is not given to us here; only the outstanding acknowledgement is dropped and the
    // pass flags follow the seen move.
    m_awaitingAck = false;
    m_context.opponentMoved();
    m_opponentPassed = pass;
    m_iPassed = false;
}

void MoveExchange::takeTurnAfterPass()
{
    // Recording the pass code lets acknowledgeRepeatedPass recognise the same pass sent again.
    m_lastReceivedCode = kPassCode;
    beginTurn();
    acknowledge();
}

bool MoveExchange::acknowledgeRepeatedPass()
{
    // Returns false off our turn, or when the last code is not the pass code, for example after
    // reset emptied it.
    if (!m_myTurn || m_lastReceivedCode != kPassCode)
        return false;
    acknowledge();
    return true;
}

} // namespace kobanza
