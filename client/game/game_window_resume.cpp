// The game window's side of adjourned and interrupted games: the game kept
// on disk while it is played (the adjourned-game file, the running record,
// the interrupted-game report) and the replay that brings both boards back
// to the saved position before a resumed game goes on.

#include "game/game_result.h"
#include "game/game_window.h"
#include "game/move_exchange.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "game/connection_watch.h"
#include "game/game_clock.h"
#include "link/link.h"
#include "ports/clock.h"
#include "rules/club.h"
#include "session/pending_game.h"
#include "wire/client_lines.h"
#include "wire/negotiation.h"
#include "wire/rooms.h"

#include <QLoggingCategory>

namespace kobanza {

Q_DECLARE_LOGGING_CATEGORY(lcGame)

namespace {

const QString kTheirTurnText = QStringLiteral("相手の手番です。");
const QString kReplayDoneMine = QStringLiteral("並べ終わりました。あなたの手番です。");
const QString kReplayDoneTheirs = QStringLiteral("並べ終わりました。相手の手番です。");
const QString kPoorLine = QStringLiteral("通信不良ですので、終了してください。");
const QString kDamagedRecord = QStringLiteral("これまでの棋譜データに異常がありますので、初手から復元します。");
const QString kUnreadable =
    QStringLiteral("打掛け棋譜が読めませんので、この対局は再開できません。終了してください。");

constexpr int kReplayStartTicks = 4;  // the first mover lets the other window open first
constexpr int kReplayStepTicks = 2;   // one second after a replayed move arrived
constexpr int kReplayWaitTicks = 120; // 60 s without a replayed move

} // namespace

void GameWindow::loadResumeFile()
{
    const bool running = m_setup.resumeFile == files::PendingGame;
    const auto text = m_ports.files.readAll(m_setup.resumeFile);
    const auto saved = !text ? std::nullopt : running ? ParseRunningRecord(*text) : ParseAdjournedGame(*text);
    if (!saved) {
        qCDebug(lcGame) << "the saved game cannot be read:" << m_setup.resumeFile;
        m_replay.loadError = kUnreadable;
        return;
    }
    if (m_setup.opponentName.isEmpty()) {
        const qsizetype blank = saved->opponent.lastIndexOf(u' ');
        m_setup.opponentName = blank > 0 ? saved->opponent.left(blank) : saved->opponent;
        m_setup.opponentGrade = blank > 0 ? saved->opponent.mid(blank + 1) : QString();
    }
    if (running && m_setup.opponentId.isEmpty())
        m_setup.opponentId = saved->opponentId;
    m_setup.ownCode = saved->ownCode;
    m_setup.boardSize = saved->boardSize;
    m_setup.komi = saved->komi;
    m_setup.time = saved->time;
    m_setup.casual = saved->casual;
    m_replay.saved = saved->moves;
    m_replay.clocksKnown = saved->clocksKnown;
    m_replay.opponentClock = saved->opponentClock;
    m_replay.ownRemaining = saved->ownRemaining;
    if (!running)
        m_adjournedFile = m_setup.resumeFile;
}

void GameWindow::startResumed()
{
    m_moves->holdTurn();
    if (!m_replay.loadError.isEmpty()) {
        failReplay(m_replay.loadError);
        return;
    }
    if (m_replay.clocksKnown)
        m_clock->restore(m_replay.opponentClock, m_replay.ownRemaining);
    m_replay.active = true;
    m_turnText = kTheirTurnText;
    if (m_firstMover) {
        after(kReplayStartTicks, [this] { sendNextReplayed(); });
    } else {
        const int mark = m_replay.steps;
        after(kReplayWaitTicks, [this, mark] {
            if (m_replay.active && m_replay.steps == mark)
                failReplay(kPoorLine);
        });
    }
}

StoneColour GameWindow::nextReplayColour() const
{
    if (m_board.moves().isEmpty())
        return m_firstMover ? m_ownColour : Opponent(m_ownColour);
    return Opponent(m_board.moves().constLast().colour);
}

void GameWindow::sendNextReplayed()
{
    if (!m_replay.active || nextReplayColour() != m_ownColour)
        return;
    const int n = m_board.moveNumber();
    if (n < m_replay.saved.size()) {
        const Move m = m_replay.saved[n];
        const bool placed = m.colour == m_ownColour && (m.isPass() || m_board.play(m));
        if (!placed) {
            failReplay(kDamagedRecord);
            return;
        }
        if (m.isPass())
            m_board.passOwn(m_ownColour);
        ++m_replay.steps;
        send(wire::MoveLine(wire::GameCommand::Move, m_setup.ownTag, m_ownColour,
                            ReplayCode(m, m_setup.boardSize, m_setup.orientation)));
        m_turnText = kTheirTurnText;
        const int mark = m_replay.steps;
        after(kReplayWaitTicks, [this, mark] {
            if (m_replay.active && m_replay.steps == mark)
                failReplay(kPoorLine);
        });
        emit changed();
        return;
    }
    // Nothing of ours left to place: the replay is over and the turn is ours.
    m_replay.active = false;
    send(wire::ReplayEndLine());
    m_moves->beginTurn();
    m_turnText = kReplayDoneMine;
    showNotice(kReplayDoneMine);
    saveRunningRecord();
    emit changed();
}

void GameWindow::onReplayedMove(const wire::GameLine &line)
{
    if (line.colour != Opponent(m_ownColour) || nextReplayColour() != *line.colour) {
        qCDebug(lcGame) << "replayed move out of turn";
        return;
    }
    // Compared with the own file: boards that went apart are never played on.
    const int n = m_board.moveNumber();
    const auto m = ReadSavedCode(line.code, *line.colour, m_setup.boardSize);
    const bool matches = m && (n >= m_replay.saved.size() || m_replay.saved[n] == *m);
    if (!matches || (m->isPass() ? m_board.applyReceived(m->colour, u"0000") != GoBoard::Received::Pass
                                 : !m_board.play(*m))) {
        failReplay(kDamagedRecord);
        return;
    }
    ++m_replay.steps;
    // Not acknowledged: our next saved move follows a second later.
    after(kReplayStepTicks, [this] { sendNextReplayed(); });
    emit changed();
}

void GameWindow::onReplayEnd()
{
    if (!m_replay.active || nextReplayColour() == m_ownColour) {
        qCDebug(lcGame) << "end of replay out of turn";
        return;
    }
    // Our file holds moves that his does not: the records differ.
    if (m_board.moveNumber() < m_replay.saved.size()) {
        failReplay(kDamagedRecord);
        return;
    }
    m_replay.active = false;
    m_moves->holdTurn();
    m_clock->opponentTurnStarted();
    m_turnText = kReplayDoneTheirs;
    showNotice(kReplayDoneTheirs);
    saveRunningRecord();
    emit changed();
}

void GameWindow::failReplay(const QString &text)
{
    // The saved files stay as they are for another try.
    m_replay.active = false;
    m_replay.failed = true;
    enterOver(false);
    showNotice(text, -1);
    emit changed();
}

// ---------------------------------------------------------------- continued from the club's copy

void GameWindow::startFromServer()
{
    m_replay.awaitingCopy = true;
    m_moves->holdTurn();
    m_turnText = kTheirTurnText;
    // The clocks as the game left them, the seat at the table again, and
    // the club's copy of the moves.
    m_clock->restoreSaved();
    if (m_watch->tableNumber() > 0) {
        wire::TableEntry seat;
        seat.channel = m_watch->tableNumber();
        seat.name = ownPanelName();
        send(wire::TableEntryLine(seat));
    }
    m_watch->continueGame();
    after(kReplayWaitTicks, [this] {
        if (m_replay.awaitingCopy)
            m_watch->continueTimedOut();
    });
}

void GameWindow::continuedFromServer()
{
    // The game goes on: its report of the break is no longer needed.
    m_replay.awaitingCopy = false;
    m_ports.files.remove(files::InterruptedGame);
    m_ports.files.remove(files::AbandonedGameCredentials);
    saveRunningRecord();
    emit changed();
}

void GameWindow::forfeitInterrupted()
{
    // A rated ranking game that cannot go on is lost as the report kept at
    // the break says; the files of the game go either way.
    LocalFiles &f = m_ports.files;
    m_replay.awaitingCopy = false;
    const QString stored = f.readText(files::InterruptedGame).section(u'\n', 0, 0).remove(u'\r').trimmed();
    if (wire::IsRankingRoom(m_setup.roomCode) && !m_setup.casual && !stored.isEmpty()) {
        const QString record = ForfeitRecord(rules::PointsMoved(false, m_result->adjustment()), m_ports.clock.now().date(), stored);
        send(wire::ForfeitLine(m_setup.ownId, record));
        AddPointsRecord(f, record);
    }
    f.remove(files::InterruptedGame);
    f.remove(files::PendingGame);
    f.remove(files::AbandonedGameCredentials);
    m_runningRecord = false;
    m_replay.failed = true;
}

// ---------------------------------------------------------------- files kept while playing

SavedGame GameWindow::savedGame() const
{
    SavedGame g;
    g.opponent = wire::SenderField(m_setup.opponentName, m_setup.opponentGrade);
    g.opponentId = m_setup.opponentId;
    g.own = wire::SenderField(m_setup.ownName, m_setup.ownGrade);
    g.ownCode = m_setup.ownCode;
    g.boardSize = m_setup.boardSize;
    g.roomCode = m_setup.roomCode;
    g.ownTag = m_setup.ownTag;
    g.adjustment = m_result->adjustment();
    g.komi = m_setup.komi;
    g.time = m_setup.time;
    g.casual = m_setup.casual;
    g.clocksKnown = true;
    const bool nhk = m_clock->system() == GameClock::System::Nhk;
    g.opponentClock = nhk ? m_clock->opponentConsiderationsUsed() : m_clock->opponentValue();
    g.ownRemaining = nhk ? m_clock->considerationsUsed() : m_clock->ownRemaining();
    g.moves = m_board.moves();
    return g;
}

void GameWindow::saveAdjourned()
{
    // A resumed game adjourned again keeps its file; otherwise the first free one.
    QString file = m_adjournedFile;
    if (file.isEmpty())
        file = FreeAdjournedGameFile(m_ports.files);
    if (file.isEmpty()) {
        qCWarning(lcGame) << "no free adjourned-game file: the game is not kept";
        return;
    }
    if (!m_ports.files.writeAll(file, AdjournedGameText(savedGame()))) {
        qCWarning(lcGame) << "the adjourned game could not be written";
        return;
    }
    m_adjournedFile = file;
}

void GameWindow::saveRunningRecord()
{
    const bool kept = wire::IsRankingRoom(m_setup.roomCode) || m_setup.tournamentClass > 0;
    if (!kept || m_replay.active || m_replay.awaitingCopy || m_replay.failed || m_phase == Phase::Over)
        return;
    // Written whole from the board: a record left by another game is never
    // continued, and a taken-back move leaves it with the board.
    const SavedGame g = savedGame();
    QString text = RunningRecordHead(g);
    const QList<Move> &moves = g.moves;
    qsizetype lastOwn = -1, lastTheirs = -1;
    for (qsizetype i = 0; i < moves.size(); ++i)
        (moves[i].colour == m_ownColour ? lastOwn : lastTheirs) = i;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (i == lastOwn && !m_moves->awaitingAck())
            text += RunningRecordAcknowledged(moves[i], g.ownRemaining);
        else if (i == lastTheirs)
            text += RunningRecordOpponentMove(moves[i], g.opponentClock);
        else
            text += RunningRecordOwnMove(moves[i]);
        text += QStringLiteral("\r\n");
    }
    if (m_ports.files.writeAll(files::PendingGame, text))
        m_runningRecord = true;
    else
        qCWarning(lcGame) << "the running record could not be written";
}

void GameWindow::closeRunningRecord()
{
    if (m_runningRecord && !m_replay.failed)
        m_ports.files.remove(files::PendingGame);
    m_runningRecord = false;
}

void GameWindow::endOfGameFiles()
{
    if (m_replay.failed)
        return;
    closeRunningRecord();
    // The game is over: its adjourned-game file goes, unless it was just adjourned (again).
    if (!m_adjourned && !m_adjournedFile.isEmpty()) {
        m_ports.files.remove(m_adjournedFile);
        m_adjournedFile.clear();
    }
}

void GameWindow::writeInterruptedReport()
{
    if (!m_result->rated() || m_replay.failed)
        return;
    m_ports.files.writeText(files::InterruptedGame,
                            InterruptedGameRecord(m_setup.ownCode, m_setup.komi, opponentSender()));
    // Only the user ID: the password stays in the credential store.
    m_ports.files.writeText(files::AbandonedGameCredentials, m_setup.ownId);
}

} // namespace kobanza
