// Pair go in the game window: four players on seats a, b, c and d, a and c
// one pair, b and d the other. Moves go round the seats in order; resigning
// needs the partner's word, and two passes in a row by any two players lead
// to the count.
#include "game/game_result.h"
#include "game/game_review.h"
#include "game/game_window.h"
#include "game/move_exchange.h"
#include "game/pair_seats.h"

#include "game/connection_watch.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "wire/pair_lines.h"
#include "wire/negotiation.h"

#include <QLoggingCategory>

namespace kobanza {

Q_DECLARE_LOGGING_CATEGORY(lcGame)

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

QString resignedText(StoneColour c)
{
    return c == StoneColour::Black ? QStringLiteral("黒中押し負け。") : QStringLiteral("白中押し負け。");
}

} // namespace

QString GameWindow::ownSidePanel() const
{
    return m_setup.isPair() ? m_seats->ownSidePanel() : ownPanelName();
}

QString GameWindow::otherSidePanel() const
{
    return m_setup.isPair() ? m_seats->otherSidePanel() : opponentPanelName();
}

// ---------------------------------------------------------------- lines of the other three

// A player stopped or left: the game ends here for all four.
void GameWindow::endPairGame(const QString &notice)
{
    showNotice(notice, -1);
    if (m_phase != Phase::Over)
        enterOver(false);
}

bool GameWindow::onPairLine(QChar seat, const GameLine &line)
{
    const bool over = m_phase == Phase::Over;
    switch (line.command) {
    case GameCommand::Move:
    case GameCommand::MoveAgain:
        if (!over)
            onPairMove(seat, line);
        return true;
    case GameCommand::Pass:
        if (!over && !m_review->active())
            onPairPass(seat);
        return true;
    case GameCommand::Ack:
        // Our move is answered by the player who moves after us.
        if (seat == m_seats->successor() && m_moves->awaitingAck()) {
            m_moves->onAck(line);
            m_turnText = m_seats->turnText(m_board.moveNumber());
        }
        return true;
    case GameCommand::Resign:
    case GameCommand::ResignAgain:
        // The other pair gives up; our partner's resignation is ours already.
        if (m_phase == Phase::Playing && !m_seats->partner(seat)
            && (!line.colour || *line.colour == Opponent(m_ownColour)))
            onResignation();
        return true;
    case GameCommand::PairResign:
        if (m_phase == Phase::Playing && m_seats->partner(seat))
            onPairResignAsked();
        return true;
    case GameCommand::PairResignYes:
    case GameCommand::PairResignNo:
        if (m_seats->partner(seat) && m_pairResignAsked)
            pairResignAnswered(line.command == GameCommand::PairResignYes);
        return true;
    case GameCommand::Stop:
        // One player's wish ends the game for all four.
        if (!over)
            endPairGame(m_seats->name(seat) + kStopped);
        return true;
    case GameCommand::ChannelOut:
        endPairGame(m_seats->name(seat) + kLeft);
        emit changed();
        return true;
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

void GameWindow::onPairMove(QChar seat, const GameLine &line)
{
    const int n = m_board.moveNumber();
    // The move that gives the turn to us (or its repetition) is read as in
    // any game: placed, acknowledged, our clock started.
    if (m_review->active() || (seat == m_seats->predecessor() && (m_moves->myTurn() || m_seats->mover(n) == seat))) {
        onMove(line);
        return;
    }
    if (m_moves->myTurn() || m_seats->mover(n) != seat || line.colour != m_seats->colour(seat)) {
        qCDebug(lcGame) << "pair move out of turn from seat" << seat;
        return;
    }
    const GoBoard::Received r = m_board.applyReceived(*line.colour, line.code);
    if (r == GoBoard::Received::Damaged) {
        onDamagedMove(line);
        return;
    }
    // Any later move shows that ours arrived.
    m_moves->otherMoveSeen(r == GoBoard::Received::Pass);
    m_turnText = m_seats->turnText(m_board.moveNumber());
    saveRunningRecord();
    emit changed();
}

void GameWindow::onPairPass(QChar seat)
{
    const int n = m_board.moveNumber();
    if (seat != m_seats->mover(n)) {
        // His pass again: our acknowledgement was lost.
        if (seat == m_seats->predecessor())
            m_moves->acknowledgeRepeatedPass();
        return;
    }
    const QList<Move> &moves = m_board.moves();
    const bool second = !moves.isEmpty() && moves.constLast().isPass();
    m_board.applyReceived(m_seats->colour(seat), u"0000");
    m_moves->otherMoveSeen(!second);
    if (seat == m_seats->predecessor())
        m_moves->takeTurnAfterPass();
    else
        m_turnText = m_seats->turnText(m_board.moveNumber());
    saveRunningRecord();
    if (second) {
        beginCounting(m_seats->name(seat) + kPassedCount);
        return;
    }
    showNotice(m_seats->name(seat) + kPassed, kShortNoticeTicks);
    emit changed();
}

// ---------------------------------------------------------------- resigning, stopping, leaving

void GameWindow::askPartnerToResign()
{
    if (m_pairResignAsked || !askYesNo(kAskResign))
        return;
    m_pairResignAsked = true;
    showNotice(kAskingPartner);
    send(wire::PairResignLine());
    emit changed();
}

void GameWindow::onPairResignAsked()
{
    if (!askYesNo(kPartnerAsks)) {
        send(wire::PairResignNoLine());
        return;
    }
    send(wire::PairResignYesLine());
    m_result->set(false, QStringLiteral("中押し"), resignedText(m_ownColour));
    enterOver();
}

void GameWindow::pairResignAnswered(bool yes)
{
    m_pairResignAsked = false;
    if (m_phase != Phase::Playing)
        return;
    if (!yes) {
        showNotice(kPartnerRefused);
        emit changed();
        return;
    }
    showNotice(kPartnerAgreed);
    m_result->set(false, QStringLiteral("中押し"), resignedText(m_ownColour));
    m_result->settle(false, wire::resultkind::Resignation);
    send(wire::ResignLine(m_ownColour, m_setup.ownTag, m_setup.ownId, m_result->lastReport()));
    after(2, [this] { send(wire::TalkLine(m_setup.ownTag, kFarewell)); });
    enterOver();
}

void GameWindow::stopPair()
{
    m_ports.dialogs.inform(kStopSending);
    send(wire::StopLine());
    enterOver(false);
}

void GameWindow::onPairCut(const QString &name)
{
    if (m_phase == Phase::Over)
        return;
    showNotice(name + kLineCut, -1);
    enterOver(false);
}

void GameWindow::finishPair()
{
    // The seat is given up, then the link: no "/CHANNELOUT" from a pair seat.
    const int channel = m_watch->tableNumber();
    if (channel == 81 || channel == 82)
        send(wire::pair::PairDelLine({m_setup.pairSeat, channel - 80, m_setup.ownId, {}}));
    m_timer->stop();
    m_ports.link.closeServer();
    emit toStart();
}

} // namespace kobanza
