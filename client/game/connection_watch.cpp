/*
 * Watches a running game's connection one tick at a time and decides when to check on the
 * opponent, resend the last move, reconnect, rebuild the game from the club's copy, or end the
 * game. The window, reached through the Context m_w, reports its own actions (moveSent,
 * acknowledged, opponentMoved) and passes on the lines that arrive (onGameLine, onConnectionLine,
 * onReconnection, onServerLine); these reset the counters that tick advances. Silence ticks are
 * counted while waiting for the opponent's move, and ack ticks while waiting for the
 * acknowledgement of our own move, only in live play when it is not our turn. A reconnect runs as
 * its own timer-driven sequence of Greeting, Fight and Check, and tick does nothing while it runs.
 * closeGame ends everything once; start must run before a game's first tick.
 */
#include "game/connection_watch.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_window.h" // GameSetup
#include "link/greeting.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "ports/transport.h"
#include "rules/club.h"
#include "wire/client_lines.h"
#include "wire/connection_lines.h"
#include "wire/cp932.h"
#include "wire/game_copy.h"
#include "wire/rooms.h"
#include "wire/negotiation.h"
#include "wire/table_text.h"

#include <QLoggingCategory>

namespace kobanza {

Q_LOGGING_CATEGORY(lcConnection, "kobanza.game.connection")

namespace {

using wire::ConnectionCommand;
using wire::GameCommand;

const QString kChecking = QStringLiteral("接続確認します。");
const QString kThinking = QStringLiteral("相手の考慮中です。");
const QString kStillThere = QStringLiteral("相手との接続は維持されており考慮中です。");
const QString kCheckAsked = QStringLiteral("相手から接続確認が来ています。ＯＫを押してください。");
const QString kNoEcho = QStringLiteral("サーバからのエコーがありませんので、再コネクトします。");
const QString kLineTrouble = QStringLiteral("回線トラブルですので、再コネクトします。");
const QString kOwnSideTrouble = QStringLiteral("貴方の側に通信トラブルの可能性があります。終了してください。");
const QString kTrouble = QStringLiteral("\n通信トラブルです。終了してください。");
const QString kNoStart = QStringLiteral("相手が対局を開始しませんので、終了してください。");
const QString kOpponentStoppedWin =
    QStringLiteral("相手方がトラブルか何かの理由で中断した模様ですので貴方の勝ちとします｡　終了してください｡ ");
const QString kOpponentStopped = QStringLiteral("相手方がトラブルか何かの理由で中断した模様です。終了してください。");
const QString kNoGame = QStringLiteral(
    "相手がトラブルなどで退席した可能性がありますので、「終了」してください。１０手以内のためノーゲームとします。");
const QString kNoAnswerWin = QStringLiteral(
    "相手から応答がありませんのでこの対局は貴方の勝ちとしてここで終了とします。「終了」をクリックしてください。");
const QString kOpponentAway = QStringLiteral("相手が退席した可能性がありますので、「終了」してください。");
const QString kResending = QStringLiteral(
    "相手に手が届いていませんので再送を試みます。そのままあと２分程待ってください。"
    "ダメの場合メッセージが出て終了できるようになります。");
const QString kNotArrivedWin = QStringLiteral("相手に手が届きませんので貴方の勝扱いとします｡終了してください｡ ");
const QString kNotArrived = QStringLiteral("相手に手が届きません。終了してください。");
const QString kCannotConnect = QStringLiteral("サーバに接続できません。終了してください。");
const QString kNoConnection = QStringLiteral("通信不能です。終了してください。\n開始画面に戻り開始すると打継ぎとなります。");
const QString kDamaged = QStringLiteral("これまでの棋譜データに異常がありますので、初手から復元します。");
const QString kOpponentRestores =
    QStringLiteral("相手がトラブルで打ち継ぎしましたので、こちらも初手から並べ直します。");
const QString kCannotContinue = QStringLiteral("打継ぎできませんので終了してください。");
const QString kCannotContinueLoss = QStringLiteral(
    "打継ぎデータが取得できないか、打継ぎまでの時間がかかり相手が既に終了していますので打継ぎできません。"
    "終了してください。規定により貴方の負けとなります。");

// Both texts are meant to follow a player's name, which is put in front of them when they are
// shown.
const QString kOpponentLineBroken =
    QStringLiteral("さんの回線が切れました。戻られるまで対局はそのままお待ちください。");
const QString kPairLineCut = QStringLiteral(
    "さんの回線が切れている可能性がありますので本対局はここで終了します。「終了」を押してください。");

} // namespace

ConnectionWatch::ConnectionWatch(Ports ports, Context &context) : m_ports(ports), m_w(context)
{
    // The reconnect timer is created once, runs only during a reconnect, and its ticks drive
    // reconnectTick.
    m_reconnectTimer = m_ports.timers.create(kReconnectMs);
    m_reconnectTimer->onTick = [this] { reconnectTick(); };
}

ConnectionWatch::~ConnectionWatch() = default;

void ConnectionWatch::start()
{
    resetCounters();
    m_closeTicks = -1;
    m_closed = false;
    m_restoring = false;
    m_continuing = false;
    m_lastMoveLine.clear();
    m_lastWasPass = false;
    m_ownRequestOut = false;
    bool ok = false;
    // askRestore sends this table number from the game-in-progress file; anything other than a
    // positive number leaves 0, and then no restore can be requested.
    const int table = m_ports.files.readText(files::GameInProgress).trimmed().toInt(&ok);
    m_table = ok && table > 0 ? table : 0;
}

void ConnectionWatch::resetCounters()
{
    m_silence = 0;
    // A move that was sent and is still unacknowledged keeps counting from 1 instead of starting
    // over at 0.
    m_ackTicks = m_w.awaitingAck() ? 1 : 0;
    m_echoSeen = false;
    m_answered = false;
    m_checkFromOpponent = false;
    m_receiveErrorTicks = 0;
}

bool ConnectionWatch::rankingRated() const
{
    return wire::IsRankingRoom(m_w.setup().roomCode) && !m_w.setup().casual;
}

bool ConnectionWatch::countingRuns() const
{
    // The counters run only while we wait for the opponent in live play: not during review, not on
    // our own turn, and not while a restore is awaited.
    return m_w.playing() && !m_w.reviewing() && !m_w.myTurn() && !m_restoring;
}

// ---------------------------------------------------------------- the tick

bool ConnectionWatch::tick()
{
    // The return value tells the caller whether the game goes on. It is false once the game is
    // closed, while a reconnect runs, or when this tick ended the game or started a reconnect.
    if (m_closed || m_reconnect != Reconnect::Off)
        return false;
    // After a win by default, tick keeps returning true for a fixed count of ticks before the game
    // closes.
    if (m_closeTicks >= 0) {
        if (++m_closeTicks >= kCloseAfterResultTicks) {
            // The result waits in its file for the next sign-on.
            if (!m_w.lastReport().isEmpty())
                m_ports.files.writeText(files::ScoreNotRecorded, m_w.lastReport());
            closeGame(QString());
            return false;
        }
        return true;
    }
    if (m_w.over())
        return true;
    if (!receiveErrors())
        return false;
    // Exactly one counter grows per tick: ack ticks while our move awaits its acknowledgement, and
    // silence otherwise.
    if (countingRuns()) {
        if (m_w.awaitingAck())
            ++m_ackTicks;
        else
            ++m_silence;
    }
    if (!noStart())
        return false;
    if (countingRuns() && !m_w.awaitingAck() && !silentOpponent())
        return false;
    if (countingRuns() && m_w.awaitingAck() && !unacknowledged())
        return false;
    return true;
}

bool ConnectionWatch::receiveErrors()
{
    const int kind = m_ports.link.receiveError();
    // On our own turn a receive error is neither counted nor cleared, and counting starts again
    // once the turn passes.
    if (kind == 0 || m_w.myTurn()) {
        if (kind == 0)
            m_receiveErrorTicks = 0;
        return true;
    }
    ++m_receiveErrorTicks;
    if (m_receiveErrorTicks >= kReceiveErrorTicks) {
        m_receiveErrorTicks = 0;
        m_ports.link.clearReceiveError();
        // Kind 1 leads to a reconnect. Any other kind ends the game, marked as interrupted when
        // rankingRated.
        if (kind == 1) {
            startReconnect(kLineTrouble);
        } else {
            closeGame(rankingRated() ? kOwnSideTrouble : kTrouble, rankingRated());
        }
        return false;
    }
    // A transient error is forgotten; one that keeps coming back is counted on.
    if (m_receiveErrorTicks % kReceiveErrorForgetTicks == 0)
        m_ports.link.clearReceiveError();
    return true;
}

bool ConnectionWatch::noStart()
{
    // A resumed game's replay has its own limit for a missing move.
    if (!m_w.playing() || m_restoring || m_w.replaying())
        return true;
    const int moves = m_w.moveNumber();
    // A game counts as never started in two cases, each after the same number of ticks: the
    // opponent has not made the first move, or our first move has had no acknowledgement.
    const bool noMoveYet = moves == 0 && !m_w.myTurn() && m_silence >= kNoStartTicks;
    const bool firstMoveLost = moves == 1 && m_w.awaitingAck() && m_ackTicks >= kNoStartTicks;
    if (!noMoveYet && !firstMoveLost)
        return true;
    closeGame(kNoStart);
    return false;
}

bool ConnectionWatch::silentOpponent()
{
    const int t = m_silence;
    const bool rr = rankingRated();
    const bool moreThanTen = rules::CountsAsPlayed(m_w.moveNumber());
    // The schedule in silence ticks: plain checks go at 121 and 241. At 361 a third one goes only
    // when the game is not both rated and counted as played. Because Here answers do not reset
    // silence, the count keeps running through the checks.
    if (t == 121 || t == 241 || (t == 361 && !(rr && moreThanTen)))
        sendCheck(false);
    // At 240, 360 and 480, a missing club echo of the last check starts a reconnect. At 240 only,
    // an unanswered check ends the game, as a win by default when rated.
    if (t == 240 || t == 360 || t == 480) {
        if (!m_echoSeen) {
            startReconnect(kNoEcho);
            return false;
        }
        if (t == 240 && !m_answered) {
            if (rr)
                winByDefault(kOpponentStoppedWin);
            else
                closeGame(kOpponentStopped);
            return false;
        }
    }
    // In a rated game from 360 on, a game that does not yet count as played becomes a no-game.
    // Otherwise, when the last check was answered, a second check goes at 361, 481 and so on.
    // Because sendCheck clears the answer, a check still unanswered at 360, 480 and so on wins by
    // default.
    if (rr && t >= 360) {
        if (!moreThanTen) {
            noGame();
            return false;
        }
        if (m_answered) {
            if ((t - 360) % 120 == 1)
                sendCheck(true);
        } else if ((t - 240) % 120 == 0) {
            winByDefault(kNoAnswerWin);
            return false;
        }
    }
    // Outside ranking rooms there is a single limit on silence, and it never gives a win by
    // default.
    if (!wire::IsRankingRoom(m_w.setup().roomCode) && t >= kCasualSilenceTicks) {
        closeGame(kOpponentAway);
        return false;
    }
    return true;
}

bool ConnectionWatch::unacknowledged()
{
    const int t = m_ackTicks;
    if (t == kResendTicks && m_w.setup().isPair()) {
        // Pair go: the one who should answer seems cut off; the others hear
        // of it and the game ends here.
        const QString name = m_w.answeringPlayer();
        m_w.send(wire::PairCutLine(name));
        closeGame(QStringLiteral("相手方") + name + kPairLineCut);
        return false;
    }
    // At the resend point, a move whose club echo never came means the line itself is lost, so a
    // reconnect is tried instead. Otherwise the move goes again as MoveAgain, with a notice only
    // for a stone.
    if (t == kResendTicks) {
        if (!m_echoSeen) {
            startReconnect(kNoEcho);
            return false;
        }
        if (!m_lastWasPass)
            m_w.showNotice(kResending);
        sendLastMoveAgain(true);
    }
    // A pass is never given up on here. A stone unacknowledged for too long ends the game: won by
    // default if rated with more than nine moves, a no-game if rated with fewer, and simply closed
    // otherwise.
    if (t >= kNoAckGiveUpTicks && !m_lastWasPass) {
        const int moves = m_w.moveNumber();
        if (rankingRated() && moves > 9)
            winByDefault(kNotArrivedWin);
        else if (rankingRated())
            noGame();
        else
            closeGame(kNotArrived);
        return false;
    }
    return true;
}

void ConnectionWatch::sendCheck(bool second)
{
    m_w.setTurnText(kChecking);
    // Clearing both flags lets the club's echo of this check, and the opponent's answer to it, be
    // told apart from earlier ones; silentOpponent reads them at its next thresholds.
    m_echoSeen = false;
    m_answered = false;
    const QChar tag = m_w.setup().ownTag;
    m_w.send(second ? wire::SecondCheckLine(tag) : wire::CheckLine(tag));
}

void ConnectionWatch::sendLastMoveAgain(bool asMoveAgain)
{
    // Nothing is sent before this watch's first own move, because start clears the saved line.
    if (m_lastMoveLine.isEmpty())
        return;
    QString line = m_lastMoveLine;
    // A stone goes again as "/RDATA"; a pass goes again unchanged.
    if (asMoveAgain && !m_lastWasPass) {
        // A line that does not parse, or carries no colour, goes again unchanged.
        if (const auto parsed = wire::ParseGameText(line); parsed && parsed->colour)
            line = wire::MoveLine(GameCommand::MoveAgain, parsed->tag, *parsed->colour, parsed->code);
    }
    m_w.send(line);
}

// ---------------------------------------------------------------- what arrives

void ConnectionWatch::heard(TableSender from, bool answersCheck)
{
    if (from == TableSender::Other)
        return;
    // Any line from our side or the opponent resets startReconnect's count of fruitless
    // reconnects. Answers to checks do not reset silence, so the check schedule keeps running
    // while the opponent only answers checks.
    m_reconnects = 0; // the connection carries the game
    if (from == TableSender::Opponent && !answersCheck)
        m_silence = 0;
}

void ConnectionWatch::onGameLine(TableSender from, const wire::GameLine &line)
{
    heard(from);
    // The club's echo of the own move or pass.
    if (from == TableSender::Own
        && (line.command == GameCommand::Move || line.command == GameCommand::Pass
            || (line.command == GameCommand::MoveAgain && !m_w.reviewing())))
        m_echoSeen = true;
}

bool ConnectionWatch::onConnectionLine(TableSender from, const wire::ConnectionLine &line)
{
    // Returns true when the line was dealt with here; lines from any other sender return false.
    heard(from, line.command == ConnectionCommand::Here || line.command == ConnectionCommand::SecondHere);
    if (from == TableSender::Own) {
        // The club's echo of the own check.
        if (line.command == ConnectionCommand::Check || line.command == ConnectionCommand::SecondCheck)
            m_echoSeen = true;
        return true;
    }
    if (from != TableSender::Opponent)
        return false;
    return handleConnectionLine(line);
}

bool ConnectionWatch::onReconnection(TableSender from, const wire::Reconnection &line)
{
    heard(from);
    if (from == TableSender::Own)
        return true;
    if (from != TableSender::Opponent)
        return false;
    onMoveNumber(line);
    return true;
}

bool ConnectionWatch::onRestoreRequest(TableSender from)
{
    heard(from);
    if (from != TableSender::Opponent)
        return false;
    // His request that crosses ours, or answers it, asks for nothing
    // new: both sides rebuild from the same copy. Answering it would
    // start the exchange again, without end.
    const bool crossing = m_ownRequestOut;
    m_ownRequestOut = false;
    if (!crossing && !m_restoring && !m_w.over()) {
        m_w.showNotice(kOpponentRestores);
        resetCounters();
        askRestore(false);
    }
    return true;
}

bool ConnectionWatch::handleConnectionLine(const wire::ConnectionLine &line)
{
    const QChar opponentTag = m_w.setup().opponentTag;
    switch (line.command) {
    case ConnectionCommand::Check:
        if (line.tag != opponentTag)
            return true;
        // While our move awaits its acknowledgement, the check is answered by sending that move
        // again as MoveAgain, which shows we are here and gives the opponent the move he may lack.
        if (m_w.awaitingAck())
            sendLastMoveAgain(true);
        else
            m_w.send(wire::HereLine(m_w.setup().ownTag));
        return true;
    case ConnectionCommand::SecondCheck:
        if (line.tag != opponentTag)
            return true;
        if (m_w.awaitingAck()) {
            sendLastMoveAgain(true);
            return true;
        }
        // The user sees the second check in a dialog before the SecondHere answer is sent.
        m_ports.dialogs.inform(kCheckAsked);
        m_w.send(wire::SecondHereLine(m_w.setup().ownTag));
        m_checkFromOpponent = true;
        return true;
    case ConnectionCommand::Here:
        // Only the first answer after a check changes the texts; sendCheck clears the flag for the
        // next check.
        if (!m_answered) {
            m_answered = true;
            m_w.setTurnText(kThinking);
        }
        return true;
    case ConnectionCommand::SecondHere:
        if (!m_answered) {
            m_answered = true;
            m_w.showNotice(kStillThere);
            m_w.setTurnText(kThinking);
        }
        return true;
    case ConnectionCommand::Reconnect: // recognised as a Reconnection
        return true;
    case ConnectionCommand::PairCut:
        if (m_w.setup().isPair())
            m_w.partnerCut(line.embedded);
        else if (m_w.playing())
            m_w.showNotice(line.embedded + kOpponentLineBroken); // the club keeps his seat: the game waits
        return true;
    }
    return false;
}

// His reconnection tells how many moves he has: the move he missed, or the
// one we missed, goes again.
void ConnectionWatch::onMoveNumber(const wire::Reconnection &line)
{
    const int own = m_w.moveNumber();
    // Example with 42 moves here: a reconnection reporting 42 means his move reached us, so only
    // the acknowledgement goes again. 41 means our answer is missing on his side, so our last line
    // goes unchanged. 43 means his move is missing here, so the move carried in the reconnection
    // is played if it is his.
    if (line.line.moveNumber == own) {
        m_w.acknowledgeAgain(); // we have his move already
    } else if (own > line.line.moveNumber) {
        sendLastMoveAgain(false); // he lost our answer
    } else if (line.move && line.move->tag == m_w.setup().opponentTag) {
        // The move never reached us: it is handled as it arrives.
        if (line.move->command == GameCommand::Pass || line.move->command == GameCommand::Move
            || line.move->command == GameCommand::MoveAgain)
            m_w.receiveMissedMove(*line.move);
    }
}

bool ConnectionWatch::onServerLine(const QString &line)
{
    if (!line.startsWith(u"GSS"))
        return false;
    // A copy that was not asked for is still reported as handled, so it goes no further.
    if (!m_restoring) {
        qCDebug(lcConnection) << "a game copy nobody asked for";
        return true;
    }
    const auto copy = wire::ParseGameCopy(line);
    const QString own = wire::SenderField(m_w.setup().ownName, m_w.setup().ownGrade);
    // A copy that does not parse, is empty, or does not name us cannot be used. During a
    // continuation this ends in a forfeit; otherwise the message depends on who asked for the
    // restore.
    if (!copy || copy->isEmpty() || !copy->names(own)) {
        m_restoring = false;
        if (m_continuing) {
            m_continuing = false;
            m_w.forfeitInterrupted();
            closeGame(kCannotContinueLoss);
            return true;
        }
        closeGame(m_restoreByUs ? kCannotContinue : kCannotContinueLoss);
        return true;
    }
    restoreFrom(*copy);
    if (m_continuing) {
        m_continuing = false;
        m_w.continued();
    }
    return true;
}

void ConnectionWatch::continueGame()
{
    m_continuing = true;
    askRestore(true);
    // askRestore clears m_restoring at once when there is no table number, which is how this
    // failure shows.
    if (!m_restoring) {
        // Without its table the club cannot be asked for the game.
        m_continuing = false;
        m_w.forfeitInterrupted();
        closeGame(kCannotContinueLoss);
    }
}

void ConnectionWatch::continueTimedOut()
{
    // Only a continuation still waiting for its copy is given up; a timeout after the copy
    // arrived, or after the game closed, does nothing.
    if (!m_continuing || m_closed)
        return;
    m_restoring = false;
    m_continuing = false;
    m_w.forfeitInterrupted();
    closeGame(kCannotContinueLoss);
}

// ---------------------------------------------------------------- the window's news

void ConnectionWatch::moveSent(const QString &line, bool pass)
{
    // Ack ticks start at 1 so that tick counts this move's wait, and the echo flag is cleared so
    // the club's echo of this line is awaited.
    m_lastMoveLine = line;
    m_lastWasPass = pass;
    m_ackTicks = 1;
    m_silence = 0;
    m_echoSeen = false;
}

void ConnectionWatch::acknowledged()
{
    m_ackTicks = 0;
    m_silence = 0;
}

void ConnectionWatch::opponentMoved()
{
    m_silence = 0;
    m_ackTicks = 0;
    // His move also counts as an answer to any check still outstanding.
    m_answered = true;
}

void ConnectionWatch::damagedRecord()
{
    askRestore(true);
}

void ConnectionWatch::retryReceived()
{
    // The request is ignored on our own turn or while a restore is already awaited.
    if (m_w.myTurn() || m_restoring)
        return;
    m_w.showNotice(kDamaged);
    askRestore(true);
}

void ConnectionWatch::wonByDefault()
{
    // Starts the close countdown only once; later calls leave it running.
    if (m_closeTicks < 0)
        m_closeTicks = 0;
}

// ---------------------------------------------------------------- restore

void ConnectionWatch::askRestore(bool byUs)
{
    // The flag is set first so that onServerLine accepts the copy; without a table it is cleared
    // again before anything is sent.
    m_restoring = true;
    m_restoreByUs = byUs;
    if (m_table <= 0) {
        // Without the table the club cannot find the game: play goes on.
        qCWarning(lcConnection) << "no table number to ask the club for the game";
        m_restoring = false;
        return;
    }
    // No own move while the copy is awaited: a move sent after the request
    // is missing from the copy that replaces the board.
    m_w.holdTurn();
    // ownRequestOut lets onRestoreRequest recognise an opponent's request that crosses this one.
    m_ownRequestOut = byUs;
    m_w.send(wire::RestoreRequestLine(m_table));
}

void ConnectionWatch::restoreFrom(const wire::GameCopy &copy)
{
    const int size = m_w.setup().boardSize;
    QList<Move> moves;
    std::optional<StoneColour> previous;
    for (const wire::CopyEntry &e : copy.entries) {
        // Nobody moves twice in a row: a second entry of one colour is a
        // line that reached the club twice.
        if (previous && *previous == e.colour)
            continue;
        auto m = e.move(size);
        if (!m)
            continue;
        // The club holds each move as its mover sent it: our own moves in
        // the opponent's orientation.
        if (!m->isPass() && e.colour == m_w.ownColour() && m_w.setup().orientation == Orientation::Opposite)
            m->point = TurnedPoint(m->point, size);
        previous = e.colour;
        moves.append(*m);
    }
    m_w.restoreMoves(moves);
    m_restoring = false;
    resetCounters();
    // Counting starts fresh after the board is replaced; ack ticks are zeroed even when a move was
    // awaiting its acknowledgement.
    m_ackTicks = 0;
    m_w.send(wire::FightLine());
    m_w.changed();
}

// ---------------------------------------------------------------- reconnecting

void ConnectionWatch::startReconnect(const QString &notice)
{
    // Connections that the club takes and drops again, without a line of
    // the game in between, are no connection.
    if (++m_reconnects > kReconnectsWithoutGame) {
        // Past the limit the game ends with the no-connection message, marked as interrupted when
        // rankingRated.
        reconnectFailed();
        return;
    }
    // The old connection is closed and a new one opened at once; the window stays paused until
    // reconnectTick reaches its Check step.
    m_ports.link.clearReceiveError();
    m_w.showNotice(notice);
    m_reconnect = Reconnect::Greeting;
    m_attempts = 0;
    m_anyBytes = false;
    m_w.pause();
    m_ports.link.closeServer();
    m_ports.link.connectServer();
    m_reconnectTimer->start();
    m_w.changed();
}

void ConnectionWatch::reconnectTick()
{
    // Each timer tick advances one step. Greeting repeats until the club greets; Fight sends the
    // fight line on the next tick. Check then restarts the watch: it sends a plain check when
    // nothing is pending, or, when our move awaits its acknowledgement, a reconnection line with
    // our move count and last move, which lets the other side tell which move went missing, as
    // onMoveNumber does here.
    switch (m_reconnect) {
    case Reconnect::Off:
        m_reconnectTimer->stop();
        return;
    case Reconnect::Greeting:
        awaitGreeting();
        return;
    case Reconnect::Fight:
        m_ports.link.sendMessage(wire::FightLine());
        m_reconnect = Reconnect::Check;
        return;
    case Reconnect::Check:
        m_reconnectTimer->stop();
        m_reconnect = Reconnect::Off;
        m_echoSeen = false;
        m_answered = false;
        if (!m_w.awaitingAck()) {
            m_silence = 0;
            m_ports.link.sendMessage(wire::CheckLine(m_w.setup().ownTag));
        } else {
            m_ackTicks = 1;
            m_ports.link.sendMessage(wire::ReconnectLine(m_w.moveNumber(), m_lastMoveLine));
        }
        m_w.resume();
        return;
    }
}

// The new connection's greeting: the member signs on again and takes his
// seat at the table. Without it the connection is tried anew, and after
// too many attempts the game ends.
void ConnectionWatch::awaitGreeting()
{
    ++m_attempts;
    Link &link = m_ports.link;
    if (greetingArrived()) {
        const GameSetup &s = m_w.setup();
        // The club knows the member by its own sign-on check: the
        // password is not sent again.
        if (wire::IsRankingRoom(s.roomCode))
            link.sendMessage(wire::RankingLoginLine({s.ownId, s.ownPoints, 0, s.ownName, {}, {}, {}}));
        else
            link.sendMessage(wire::RoomLoginLine(s.roomCode, s.ownId, s.ownName, s.ownGrade));
        wire::TableEntry entry;
        entry.channel = m_table;
        entry.name = wire::SenderField(s.ownName, s.ownGrade);
        link.sendMessage(wire::TableEntryLine(entry));
        m_reconnect = Reconnect::Fight;
        return;
    }
    if (m_attempts >= kReconnectAttempts) {
        m_reconnectTimer->stop();
        m_reconnect = Reconnect::Off;
        closeGame(kCannotConnect, rankingRated());
        return;
    }
    // While the new connection has sent no byte at all, it is dropped and reopened every
    // kReconnectRetryEvery attempts; once bytes have arrived, the attempts only wait.
    if (!m_anyBytes && m_attempts % kReconnectRetryEvery == 0) {
        link.closeServer();
        link.connectServer();
    }
}

bool ConnectionWatch::greetingArrived()
{
    Transport &transport = m_ports.link.transport();
    if (transport.bytesAvailable() <= 0)
        return false;
    QByteArray bytes;
    // The bytes are read here and not passed on, so anything that arrived with the greeting is
    // consumed by this check.
    if (!transport.readAll(bytes) || bytes.isEmpty())
        return false;
    m_anyBytes = true;
    return cp932::decode(bytes).contains(GreetingWatch::kGreeting);
}

void ConnectionWatch::reconnectFailed()
{
    m_reconnectTimer->stop();
    m_reconnect = Reconnect::Off;
    closeGame(kNoConnection, rankingRated());
}

// ---------------------------------------------------------------- the end

void ConnectionWatch::winByDefault(const QString &text)
{
    m_w.winByAbsence(text);
    wonByDefault();
}

void ConnectionWatch::noGame()
{
    closeGame(kNoGame);
}

void ConnectionWatch::closeGame(const QString &text, bool interrupted)
{
    // Closing happens once: later calls, from any path, do nothing.
    if (m_closed)
        return;
    m_closed = true;
    m_reconnectTimer->stop();
    m_reconnect = Reconnect::Off;
    // A game that is already over has its result and gets no interrupted report.
    if (interrupted && !m_w.over()) {
        // A rated game's report waits for the next sign-on, where the game
        // is continued or settled.
        const QString report = m_w.interruptedReport();
        if (!report.isEmpty())
            m_ports.files.writeText(files::InterruptedGame, report);
    }
    if (!text.isEmpty())
        m_ports.dialogs.inform(text);
    m_w.endGame();
    m_w.stopTicking();
    // The channel-out line carries "+" only after a win by absence.
    m_w.send(wire::ChannelOutLine(m_w.wonByAbsence() ? QStringLiteral("+") : QString()));
    m_ports.link.closeServer();
    m_w.closed();
}

} // namespace kobanza
