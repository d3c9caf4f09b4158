// Pair go's game lines: the moves and passes of the other three players,
// the partner's word on resigning, one player's stop or leaving, which end
// the game for all four.
#include "game/pair_game.h"

#include "game/game_result.h"
#include "game/game_window.h"
#include "game/move_exchange.h"
#include "game/pair_seats.h"
#include "wire/game_lines.h"
#include "wire/negotiation.h"
#include "wire/pair_lines.h"

#include <QLoggingCategory>

namespace kobanza {

Q_LOGGING_CATEGORY(lcPair, "kobanza.game.pair")

namespace {

using wire::GameCommand;
using wire::GameLine;

const QString kAskResign = QStringLiteral("投了を送信してよろしいですか？");
const QString kAskingPartner = QStringLiteral("ペア相手に投了の同意を取ります。");
const QString kPartnerAsks = QStringLiteral("ペア相手から投了の打診があります。よろしいですか。");
const QString kPartnerAgreed = QStringLiteral("ペア相手から投了の了承を得ました。");
const QString kPartnerRefused = QStringLiteral("ペア相手が投了の了承をしませんでしたので、続けてください。");
const QString kFarewell = QStringLiteral("どうも有難うございました。またよろしくお願いします。");
const QString kStopSending = QStringLiteral("対局中止をメンバーに送信します。 ");
const QString kStopped = QStringLiteral(
    "さんから対局中止の希望がありますので、本対局はここで打ち切りとします。「終了」してください。");
const QString kPassed = QStringLiteral("さんがパスされました。もう一人パスすれば計算に入れます。");
const QString kPassedCount =
    QStringLiteral("さんがパスされました。二人連続してパスしましたので、計算に入ります。");
const QString kLeft = QStringLiteral("さんが退席しました。");
const QString kLineCut = QStringLiteral(
    "さんの回線が切れている可能性がありますので、本対局はここで終了します。「終了」を押してください。");

// Callers pass the member's own colour, so the text names that colour as losing by resignation.
QString resignedText(StoneColour c)
{
    return c == StoneColour::Black ? QStringLiteral("黒中押し負け。") : QStringLiteral("白中押し負け。");
}

} // namespace

PairGame::PairGame(Context &context, const GameSetup &setup, const PairSeats &seats, StoneColour ownColour)
    : m_context(context), m_setup(setup), m_seats(seats), m_ownColour(ownColour)
{ }

// A player stopped or left: the game ends here for all four.
void PairGame::endForAll(const QString &notice)
{
    m_context.showNotice(notice, -1);
    // endGame runs only once, however many stop or leave lines follow.
    if (!m_context.over())
        m_context.endGame(false);
}

// Returns true for every command it consumes, even the ones it drops; false hands the line back to
// be read as in any game.
bool PairGame::onLine(QChar seat, const GameLine &line)
{
    const bool over = m_context.over();
    switch (line.command) {
    case GameCommand::Move:
    case GameCommand::MoveAgain:
        if (!over)
            onMove(seat, line);
        return true;
    case GameCommand::Pass:
        if (!over && !m_context.reviewing())
            onPass(seat);
        return true;
    case GameCommand::Ack:
        // Our move is answered by the player who moves after us.
        if (seat == m_seats.successor() && m_context.moves().awaitingAck()) {
            m_context.moves().onAck(line);
            m_context.setTurnText(m_seats.turnText(m_context.board().moveNumber()));
        }
        return true;
    case GameCommand::Resign:
    case GameCommand::ResignAgain:
        // The other pair gives up; our partner's resignation is ours already.
        if (m_context.playing() && !m_seats.partner(seat) && (!line.colour || *line.colour == Opponent(m_ownColour)))
            m_context.opponentsResigned();
        return true;
    case GameCommand::PairResign:
        if (m_context.playing() && m_seats.partner(seat))
            onResignAsked();
        return true;
    case GameCommand::PairResignYes:
    case GameCommand::PairResignNo:
        // An answer counts only from the partner, and only while our own ask is pending.
        if (m_seats.partner(seat) && m_resignAsked)
            resignAnswered(line.command == GameCommand::PairResignYes);
        return true;
    case GameCommand::Stop:
        // One player's wish ends the game for all four.
        if (!over)
            endForAll(m_seats.name(seat) + kStopped);
        return true;
    // Unlike a stop, a leaving player is announced even after the game is over; endForAll still
    // ends it only once.
    case GameCommand::ChannelOut:
        endForAll(m_seats.name(seat) + kLeft);
        m_context.changed();
        return true;
    // These are consumed here without any effect.
    case GameCommand::ResignConfirmed:
    case GameCommand::TimeWin:
    case GameCommand::StopAccepted:
    case GameCommand::StopRefused:
    case GameCommand::Another:
    case GameCommand::AnotherYes:
    case GameCommand::AnotherNo:
    case GameCommand::PostReview:
    case GameCommand::PostReviewOk:
    case GameCommand::PostReviewNo:
        return true; // not part of a pair game
    default:
        return false;
    }
}

void PairGame::onMove(QChar seat, const GameLine &line)
{
    // n is the number of moves played before this line, which fixes the seat that is due.
    const int n = m_context.board().moveNumber();
    // The move that gives the turn to us (or its repetition) is read as in
    // any game: placed, acknowledged, our clock started.
    if (m_context.reviewing()
        || (seat == m_seats.predecessor() && (m_context.moves().myTurn() || m_seats.mover(n) == seat))) {
        m_context.moveToUs(line);
        return;
    }
    // Any other move must come from the seat that is due, in that seat's colour, while it is not
    // our turn.
    if (m_context.moves().myTurn() || m_seats.mover(n) != seat || line.colour != m_seats.colour(seat)) {
        qCDebug(lcPair) << "pair move out of turn from seat" << seat;
        return;
    }
    // The move is placed without an acknowledgement from us; the context handles a damaged one.
    const GoBoard::Received r = m_context.board().applyReceived(*line.colour, line.code);
    if (r == GoBoard::Received::Damaged) {
        m_context.damagedMove(line);
        return;
    }
    // Any later move shows that ours arrived.
    m_context.moves().otherMoveSeen(r == GoBoard::Received::Pass);
    m_context.setTurnText(m_seats.turnText(m_context.board().moveNumber()));
    m_context.recordChanged();
    m_context.changed();
}

void PairGame::onPass(QChar seat)
{
    const int n = m_context.board().moveNumber();
    // A pass from a seat that is not due is dropped, unless it is the predecessor's repeat, which
    // is acknowledged again.
    if (seat != m_seats.mover(n)) {
        // His pass again: our acknowledgement was lost.
        if (seat == m_seats.predecessor())
            m_context.moves().acknowledgeRepeatedPass();
        return;
    }
    const QList<Move> &moves = m_context.board().moves();
    // Checked before the pass is applied: if the last recorded move is already a pass, this is the
    // second in a row.
    const bool second = !moves.isEmpty() && moves.constLast().isPass();
    m_context.board().applyReceived(m_seats.colour(seat), u"0000");
    // The opponent-passed flag is set only for a first pass, so our own pass right after it starts
    // counting in MoveExchange.
    m_context.moves().otherMoveSeen(!second);
    // The predecessor's pass gives us the turn and is acknowledged; any other seat's pass only
    // moves the turn text on.
    if (seat == m_seats.predecessor())
        m_context.moves().takeTurnAfterPass();
    else
        m_context.setTurnText(m_seats.turnText(m_context.board().moveNumber()));
    m_context.recordChanged();
    if (second) {
        m_context.bothPassed(m_seats.name(seat) + kPassedCount);
        return;
    }
    m_context.showNotice(m_seats.name(seat) + kPassed, GameWindow::kShortNoticeTicks);
    m_context.changed();
}

// ---------------------------------------------------------------- resigning, stopping, a line cut

void PairGame::askPartnerToResign()
{
    // Only one ask at a time, and only after the member confirms.
    if (m_resignAsked || !m_context.askYesNo(kAskResign))
        return;
    m_resignAsked = true;
    m_context.showNotice(kAskingPartner, GameWindow::kNoticeTicks);
    // The partner's yes or no comes back through onLine and reaches resignAnswered.
    m_context.send(wire::PairResignLine());
    m_context.changed();
}

void PairGame::onResignAsked()
{
    // Refusing sends only the no and play goes on. Agreeing records our side's loss and ends the
    // game; the resignation line itself is sent by the asking partner in resignAnswered.
    if (!m_context.askYesNo(kPartnerAsks)) {
        m_context.send(wire::PairResignNoLine());
        return;
    }
    m_context.send(wire::PairResignYesLine());
    m_context.result().set(false, QStringLiteral("中押し"), resignedText(m_ownColour));
    m_context.endGame(true);
}

void PairGame::resignAnswered(bool yes)
{
    // Cleared first, so a new ask is possible even when the game stopped playing meanwhile.
    m_resignAsked = false;
    if (!m_context.playing())
        return;
    if (!yes) {
        m_context.showNotice(kPartnerRefused, GameWindow::kNoticeTicks);
        m_context.changed();
        return;
    }
    m_context.showNotice(kPartnerAgreed, GameWindow::kNoticeTicks);
    m_context.result().set(false, QStringLiteral("中押し"), resignedText(m_ownColour));
    // The result is settled before its report is put into the resignation line.
    m_context.result().settle(false, wire::resultkind::Resignation);
    m_context.send(wire::ResignLine(m_ownColour, m_setup.ownTag, m_setup.ownId, m_context.result().lastReport()));
    // The farewell goes out two ticks later through the context's timer.
    m_context.after(2, [this] { m_context.send(wire::TalkLine(m_setup.ownTag, kFarewell)); });
    m_context.endGame(true);
}

void PairGame::stop()
{
    // No confirmation is asked here: the stop is announced, sent, and the game ends without a
    // review offer.
    m_context.inform(kStopSending);
    m_context.send(wire::StopLine());
    m_context.endGame(false);
}

void PairGame::lineCut(const QString &name)
{
    // A cut line after the game has ended is ignored.
    if (m_context.over())
        return;
    m_context.showNotice(name + kLineCut, -1);
    m_context.endGame(false);
}

} // namespace kobanza
