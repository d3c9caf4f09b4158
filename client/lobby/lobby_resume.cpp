// Resuming an adjourned game from the lobby: the waiting member names the
// game from his adjourned-game files, the opponent applies from his own
// file of the same game, and the lobby settles it without the
// match-conditions window: the codes stay as the files keep them.

#include "lobby/lobby.h"
#include "lobby/lobby_match.h"
#include "lobby/lobby_texts.h"

#include "files/local_files.h"
#include "records/interrupted_games.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
#include "wire/match_codes.h"
#include "wire/negotiation.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLobbyResume, "kobanza.lobby.resume")

namespace kobanza {

namespace {

// Starts with a blank because resumeLabel puts it straight after the handle name.
const QString kResumeWaiting = QStringLiteral(" 打掛再開待");
const QString kResumeApplying = QStringLiteral("再開対局を申し込みます。");
const QString kResumeQuestion = QStringLiteral("殿より打掛け再開の申し込みがあります。よろしいですか？");
const QString kEnteringGame = QStringLiteral("対局画面に入ります。");
const QString kUnreadableGame = QStringLiteral("打掛け棋譜が読めませんので、この対局は再開できません。");
// The adjourned-game file does not keep it: byo-yomi, so that nobody
// loses on a time-over rule he never agreed to.
const QString kResumeTimeOver = QStringLiteral("CC");

// Empty when the file can't be read or ParseAdjournedGame rejects its text.
std::optional<SavedGame> readGame(const LocalFiles &files, const QString &name)
{
    const auto text = files.readAll(name);
    return text ? ParseAdjournedGame(*text) : std::nullopt;
}

// "佐藤 ２級" -> "佐藤", "２級".
std::pair<QString, QString> nameAndGrade(const QString &display)
{
    // Splits at the last blank, so blanks inside the name survive: "A B 2k" gives "A B" and "2k".
    // With no blank, or only one at index 0, the whole text is the name and the grade is empty.
    const qsizetype blank = display.lastIndexOf(u' ');
    if (blank <= 0)
        return {display, QString()};
    return {display.left(blank), display.mid(blank + 1)};
}

} // namespace

// Keeps only readable games on a 19 board, or 21 in the general layout. Each call rereads every
// file; adjournedGames and chooseAdjourned index into this same list, so their indexes agree only
// while the files stay as they are.
QStringList LobbyMatch::resumableFiles() const
{
    QStringList out;
    for (const QString &name : AdjournedGameFiles()) {
        const auto game = readGame(m_context.files(), name);
        if (game && (game->boardSize == 19 || (game->boardSize == 21 && m_context.layout().isGeneral())))
            out.append(name);
    }
    return out;
}

bool LobbyMatch::resumeOffered() const
{
    return !m_context.identity().watchOnly && !m_context.layout().isTournamentOrLeague() && !resumableFiles().isEmpty();
}

QStringList LobbyMatch::adjournedGames() const
{
    QStringList out;
    // The dereference leans on resumableFiles having parsed this very file a moment before.
    for (const QString &name : resumableFiles())
        out.append(readGame(m_context.files(), name)->opponent);
    return out;
}

void LobbyMatch::chooseAdjourned(int index)
{
    const QStringList names = resumableFiles();
    // Ignored unless the wish panel is shown; the index counts into the list adjournedGames
    // showed.
    if (!m_wishPanelShown || index < 0 || index >= names.size())
        return;
    const auto game = readGame(m_context.files(), names[index]);
    m_resumeFile = names[index];
    m_resumeText = game->opponent;
    m_boardSize = game->boardSize;
    // The chosen file and opponent text stay for the label and for checking the applicant later;
    // the wish is then posted as the waiting wish.
    m_wish = Resume;
    postWithWish();
}

QString LobbyMatch::resumeLabel() const
{
    QString opponent = m_resumeText;
    // The opponent's name and grade appear without the blank between them.
    opponent.remove(u' ');
    return m_context.identity().handleName + kResumeWaiting + QStringLiteral("(対") + opponent + u')';
}

void LobbyMatch::applyForResumption(int t, const QString &opponent)
{
    // The first file whose first line names the waiting member is the game.
    QString found;
    bool any = false;
    // The loop goes on after a match only to learn whether any file exists at all, which picks the
    // notice below.
    for (const QString &name : AdjournedGameFiles()) {
        if (!m_context.files().exists(name))
            continue;
        any = true;
        const QString first = m_context.files().readAll(name).value_or(QString()).section(u'\n', 0, 0).trimmed();
        if (found.isEmpty() && !opponent.isEmpty() && first.contains(opponent))
            found = name;
    }
    const auto game = found.isEmpty() ? std::nullopt : readGame(m_context.files(), found);
    if (!game) {
        // No files gives kNoAdjourned, files but none naming the waiting member gives
        // kWrongAdjourned, a named file that won't parse gives kUnreadableGame; in every case the
        // own table goes back to 0.
        m_context.dialogs().inform(!any ? lobbytext::kNoAdjourned
                : found.isEmpty()       ? lobbytext::kWrongAdjourned
                                        : kUnreadableGame);
        m_context.setOwnTable(0);
        return;
    }
    const auto [name, grade] = nameAndGrade(game->opponent);
    Negotiation nego;
    nego.opponentId = m_context.row(t).firstId;
    nego.opponentName = name;
    nego.opponentGrade = grade;
    // The kind and the opponent's code both take Mirror of the file's own code; the time-over is
    // always kResumeTimeOver, whatever the file held.
    nego.kind = wire::codes::Mirror(game->ownCode);
    nego.ownCode = game->ownCode;
    nego.opponentCode = wire::codes::Mirror(game->ownCode);
    nego.komi = game->komi;
    nego.time = game->time;
    nego.timeOver = kResumeTimeOver;
    nego.casualProposed = nego.casualConfirmed = game->casual;

    m_context.setPointerBusy(true);
    // The lobby-out line goes first, then the table row is claimed; ApplyState::ToSend leaves the
    // conditions for sendResumeConditions to send later.
    m_context.link().sendMessage(wire::LobbyOutLine(m_context.identity().userId));
    m_nego = nego;
    m_resumeFile = found;
    m_resumeText = game->opponent;
    m_boardSize = game->boardSize;
    m_context.setOwnTable(t);
    TableRow &own = m_context.row(t);
    own.firstColour = LabelColour::Black;
    own.firstLabel = kResumeApplying;
    m_applyState = ApplyState::ToSend;
    m_context.tableChanged(t);
    m_context.matchChanged();
}

void LobbyMatch::sendResumeConditions()
{
    // The applicant proposes the codes of his file; the waiting member's
    // file holds the same game.
    wire::Conditions c;
    c.casual = m_nego.casualConfirmed;
    c.userId = m_context.identity().userId;
    c.name = m_context.identity().handleName;
    c.grade = m_context.identity().gradeText;
    c.points = m_context.identity().points;
    c.code = m_nego.opponentCode;
    c.time = m_nego.time;
    c.timeOver = m_nego.timeOver;
    m_context.link().sendMessage(wire::ConditionsLine(c));
    // The answer wait restarts from zero ticks each time conditions go out.
    m_answerTicks = 0;
    m_answerWait = AnswerWait::Answer;
    m_answerTimer->start();
    m_context.matchChanged();
}

void LobbyMatch::answerResumption()
{
    // The tick stops before the modal question; every refusal path clears the reason text and sets
    // the reason to -1 before sendRefusal.
    m_context.stopTick();
    const auto refuse = [this] {
        m_reasonText.clear();
        m_reason = -1;
        sendRefusal();
    };
    // Only the member the waiting names may resume the game with him.
    const auto game = readGame(m_context.files(), m_resumeFile);
    // The waiting side rereads its own chosen file and compares the name, without grade, with the
    // applicant's name; an unreadable file or another name refuses without asking.
    if (!game || nameAndGrade(game->opponent).first != m_nego.opponentName) {
        qCDebug(lcLobbyResume) << "a resumption from someone else:" << m_nego.opponentName;
        refuse();
        return;
    }
    if (!m_context.dialogs().askYesNo(m_nego.opponentName + u' ' + kResumeQuestion)) {
        refuse();
        return;
    }
    // On "yes" the codes, komi and time come from the waiting member's own file, replacing what
    // the applicant proposed, and the acceptance carries the mirrored code.
    m_nego.ownCode = game->ownCode;
    m_nego.opponentCode = wire::codes::Mirror(game->ownCode);
    m_nego.komi = game->komi;
    m_nego.time = game->time;
    m_nego.timeOver = kResumeTimeOver;
    m_nego.casualConfirmed = game->casual;
    m_context.dialogs().inform(kEnteringGame);
    m_context.setPointerBusy(true);
    sendAcceptance(m_nego.opponentCode);
    m_answerTimer->start();
}

} // namespace kobanza
