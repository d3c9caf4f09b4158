// Pair go in the game window: four players on seats a, b, c and d, a and c
// one pair, b and d the other. Moves go round the seats in order; resigning
// needs the partner's word, and two passes in a row by any two players lead
// to the count.
#include "game/game_result.h"
#include "game/game_review.h"
#include "game/game_window.h"
#include "game/move_exchange.h"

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

const QString kYourTurn = QStringLiteral("あなたの手番です。");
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

int seatIndex(QChar seat) { return seat.unicode() - u'a'; }
QChar seatAt(int index) { return QChar(u'a' + ((index % 4) + 4) % 4); }

} // namespace

QChar GameWindow::pairSeatOf(const QString &sender) const
{
    for (int i = 0; i < 4; ++i) {
        const QChar seat = seatAt(i);
        if (seat == m_setup.pairSeat || m_setup.pairNames[i].isEmpty())
            continue;
        const QString &name = m_setup.pairNames[i];
        const QString &grade = m_setup.pairGrades[i];
        if (sender == wire::SenderField(name, grade) || (grade.isEmpty() && sender == name))
            return seat;
    }
    return {};
}

QChar GameWindow::pairMover(int movesPlayed) const
{
    // a, b, c, d when seat a moves first, else b, c, d, a.
    const bool ownPairIsAc = seatIndex(m_setup.pairSeat) % 2 == 0;
    const int first = ownPairIsAc == m_firstMover ? 0 : 1;
    return seatAt(first + movesPlayed);
}

QChar GameWindow::pairPredecessor() const { return seatAt(seatIndex(m_setup.pairSeat) + 3); }
QChar GameWindow::pairSuccessor() const { return seatAt(seatIndex(m_setup.pairSeat) + 1); }
bool GameWindow::pairPartner(QChar seat) const { return seat == seatAt(seatIndex(m_setup.pairSeat) + 2); }

QString GameWindow::pairName(QChar seat) const
{
    const int i = seatIndex(seat);
    return i >= 0 && i < 4 ? m_setup.pairNames[i] : QString();
}

StoneColour GameWindow::pairColour(QChar seat) const
{
    return seat == m_setup.pairSeat || pairPartner(seat) ? m_ownColour : Opponent(m_ownColour);
}

QString GameWindow::pairTurnText() const
{
    const QChar mover = pairMover(m_board.moveNumber());
    if (mover == m_setup.pairSeat)
        return kYourTurn;
    return (pairPartner(mover) ? QStringLiteral("味方の") : QStringLiteral("相手の")) + pairName(mover)
           + QStringLiteral("さんの手番です。");
}

QString GameWindow::ownSidePanel() const
{
    if (!m_setup.isPair())
        return ownPanelName();
    const int partner = seatIndex(m_setup.pairSeat) ^ 2;
    return ownPanelName() + u'\n' + wire::SenderField(m_setup.pairNames[partner], m_setup.pairGrades[partner]);
}

QString GameWindow::otherSidePanel() const
{
    if (!m_setup.isPair())
        return opponentPanelName();
    // The other pair in seat order: b and d, or a and c.
    const int first = (seatIndex(m_setup.pairSeat) + 1) % 2;
    return wire::SenderField(m_setup.pairNames[first], m_setup.pairGrades[first]) + u'\n'
           + wire::SenderField(m_setup.pairNames[first + 2], m_setup.pairGrades[first + 2]);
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
        if (seat == pairSuccessor() && m_moves->awaitingAck()) {
            m_moves->onAck(line);
            m_turnText = pairTurnText();
        }
        return true;
    case GameCommand::Resign:
    case GameCommand::ResignAgain:
        // The other pair gives up; our partner's resignation is ours already.
        if (m_phase == Phase::Playing && !pairPartner(seat)
            && (!line.colour || *line.colour == Opponent(m_ownColour)))
            onResignation();
        return true;
    case GameCommand::PairResign:
        if (m_phase == Phase::Playing && pairPartner(seat))
            onPairResignAsked();
        return true;
    case GameCommand::PairResignYes:
    case GameCommand::PairResignNo:
        if (pairPartner(seat) && m_pairResignAsked)
            pairResignAnswered(line.command == GameCommand::PairResignYes);
        return true;
    case GameCommand::Stop:
        // One player's wish ends the game for all four.
        if (!over)
            endPairGame(pairName(seat) + kStopped);
        return true;
    case GameCommand::ChannelOut:
        endPairGame(pairName(seat) + kLeft);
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
    if (m_review->active() || (seat == pairPredecessor() && (m_moves->myTurn() || pairMover(n) == seat))) {
        onMove(line);
        return;
    }
    if (m_moves->myTurn() || pairMover(n) != seat || line.colour != pairColour(seat)) {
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
    m_turnText = pairTurnText();
    saveRunningRecord();
    emit changed();
}

void GameWindow::onPairPass(QChar seat)
{
    const int n = m_board.moveNumber();
    if (seat != pairMover(n)) {
        // His pass again: our acknowledgement was lost.
        if (seat == pairPredecessor())
            m_moves->acknowledgeRepeatedPass();
        return;
    }
    const QList<Move> &moves = m_board.moves();
    const bool second = !moves.isEmpty() && moves.constLast().isPass();
    m_board.applyReceived(pairColour(seat), u"0000");
    m_moves->otherMoveSeen(!second);
    if (seat == pairPredecessor())
        m_moves->takeTurnAfterPass();
    else
        m_turnText = pairTurnText();
    saveRunningRecord();
    if (second) {
        beginCounting(pairName(seat) + kPassedCount);
        return;
    }
    showNotice(pairName(seat) + kPassed, kShortNoticeTicks);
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
