// Waiting for and applying for a game: posting at a table, applying with
// its checks, the club's grants, a received application and its answer,
// and the hand-over to the match conditions or the game.
#include "lobby/lobby_match.h"
#include "lobby/lobby.h"
#include "lobby/lobby_texts.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
#include "wire/handicap.h"
#include "wire/match_codes.h"
#include "wire/negotiation.h"
#include "wire/user_ids.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <optional>

// The category lets the lobby's match messages be switched on or off apart from other logging;
// every skipped or out-of-turn message below is written to it at debug level.
Q_LOGGING_CATEGORY(lcLobbyMatch, "kobanza.lobby.match")

namespace kobanza {

namespace {

// Marks an adjourned game's label; apply takes the opponent's name as the trimmed text before it.
const QString kResumeMark = QStringLiteral("打掛再開");
// The channel-out argument that every give-up and refusal sends, taking the member out of the
// table's channel back to the lobby.
const QString kChannelOutToLobby = QStringLiteral("*");

// Maps a wish to the text appended to the member's own display in a waiting label; NoWish and any
// value not listed get the plain waiting text. postWaitingAt uses it only when the board suffix is
// empty.
QString wishSuffix(int wish)
{
    switch (wish) {
    case LobbyMatch::Reserved:
        return QStringLiteral(" 予約対局待");
    case LobbyMatch::SameLevel:
        return QStringLiteral(" 同じくらいの人と");
    case LobbyMatch::BitStronger:
        return QStringLiteral(" 少し上の人と");
    case LobbyMatch::BitWeaker:
        return QStringLiteral(" 少し下の人と");
    case LobbyMatch::TeachMe:
        return QStringLiteral(" 教えて下さい");
    default:
        return QStringLiteral(" 対局待");
    }
}

// Only 9, 13 and 21 lines get a suffix; 19 or any other size gives an empty string, which
// postWaitingAt reads as "show the wish instead".
QString boardSuffix(int boardSize)
{
    switch (boardSize) {
    case 9:
        return QStringLiteral("(９路盤)");
    case 13:
        return QStringLiteral("(13路盤)");
    case 21:
        return QStringLiteral("(21路盤)");
    default:
        return {};
    }
}

// The waiting member a table's first label names.
struct LabelName {
    // Everything before the last blank ahead of the grade mark, so a name containing blanks stays
    // whole.
    QString name;
    // Runs from after that blank up to and including the mark, e.g. "3段".
    QString grade;
    // Set whenever "師範" appears, even if a "段" or "級" appears too.
    bool instructor = false;
};

// Ranking room: the name before the last blank before "位", the rank from
// that blank on. Elsewhere the grade mark is "段" or "級" ("級" wins), or
// "範" of "師範" (an instructor); the name is the label before the last
// blank before the mark, the grade from after that blank to the mark.
std::optional<LabelName> nameOfLabel(const QString &label, bool rankingRoom)
{
    LabelName out;
    qsizetype mark = -1;
    if (rankingRoom && label.contains(u'位')) {
        mark = label.indexOf(u'位');
    } else {
        const qsizetype kyu = label.indexOf(u'級');
        mark = kyu >= 0 ? kyu : label.indexOf(u'段');
        // "師範" overrides the other marks, and the mark is its second character. Example: in
        // "Hanako 師範" the blank is at 6 and "師" at 7, so mark is 8 and the grade is mid(7, 2) =
        // "師範".
        if (const qsizetype shihan = label.indexOf(QStringLiteral("師範")); shihan >= 0) {
            mark = shihan + 1;
            out.instructor = true;
        }
    }
    // A mark that is not found (-1) or sits at the very start leaves no room for a name, so the
    // label does not name a waiting member.
    if (mark <= 0)
        return std::nullopt;
    // lastIndexOf searches backward from the mark. Example: "Taro 3段" has "段" at 6 and the blank
    // at 4, giving name "Taro" and grade mid(5, 2) = "3段".
    const qsizetype blank = label.lastIndexOf(u' ', mark);
    // No blank, or one at the start, would leave an empty name.
    if (blank <= 0)
        return std::nullopt;
    out.name = label.left(blank);
    out.grade = label.mid(blank + 1, mark - blank);
    return out;
}

// The lines of a file, trimmed, blank ones skipped.
QStringList linesOf(const std::optional<QString> &text)
{
    QStringList out;
    // A missing file (nullopt) gives an empty list, so callers treat it as having no entries.
    if (!text)
        return out;
    for (const QString &line : text->split(u'\n')) {
        // Trimming also drops the '\r' of CRLF lines, which the reasons file below is written
        // with.
        const QString l = line.trimmed();
        if (!l.isEmpty())
            out.append(l);
    }
    return out;
}

// A name of the opponents file: the line up to the last blank before its grade mark.
QString nameBeforeGrade(const QString &line)
{
    // The same mark choice as nameOfLabel outside ranking rooms, without the "師範" case.
    const qsizetype kyu = line.indexOf(u'級');
    const qsizetype mark = kyu >= 0 ? kyu : line.indexOf(u'段');
    // A line with no mark, or with no usable blank, is compared as a whole line.
    if (mark <= 0)
        return line;
    const qsizetype blank = line.lastIndexOf(u' ', mark);
    return blank > 0 ? line.left(blank) : line;
}

// The lot of an accepted "にぎり": a fair draw.
bool fairLot()
{
    // bounded(2) yields 0 or 1, so each outcome has one chance in two.
    return QRandomGenerator::system()->bounded(2) == 0;
}

} // namespace

bool LobbyMatch::sameDirectionSetting() const
{
    // The setting is the bare existence of the file, not its contents.
    return m_context.files().exists(files::BoardSameDirection);
}

// The three timers are created here with their intervals, and each one's tick is routed to one of
// the three tick methods below.
LobbyMatch::LobbyMatch(LobbyMatchContext &context)
    : m_context(context), m_applicationTimer(context.timers().create(kApplicationTimerMs)),
      m_answerTimer(context.timers().create(kAnswerTickMs)), m_refusalTimer(context.timers().create(kRefusalWaitMs))
{
    m_applicationTimer->onTick = [this] { applicationTimerTick(); };
    m_answerTimer->onTick = [this] { answerTimerTick(); };
    m_refusalTimer->onTick = [this] { refusalTimerTick(); };
}

LobbyMatch::~LobbyMatch() = default;

void LobbyMatch::noteApplication()
{
    // Recognised means an application has arrived but answering has not started; startAnswering
    // moves on from here.
    m_application = Application::Recognised;
    m_context.hideTalk();
}

bool LobbyMatch::startAnswering()
{
    // Returns false on a second call, or when no application was noted, so the application timer
    // is started once per application.
    if (m_application != Application::Recognised)
        return false;
    m_application = Application::Answering;
    m_applicationTimer->start();
    return true;
}

void LobbyMatch::chooseBoardSize(int size)
{
    // Board sizes other than 19 exist only in general rooms; 19 is not among the values accepted
    // here, and choosing the current size sends no change.
    if (!m_context.layout().isGeneral() || (size != 9 && size != 13 && size != 21) || size == m_boardSize)
        return;
    if (m_waitState != WaitState::Idle || m_applyState != ApplyState::Idle)
        return; // the offer on the table stays as it was posted
    m_boardSize = size;
    m_context.boardSizeChanged(size);
}

// ---------------------------------------------------------------- clicks

void LobbyMatch::clickVacant(int t)
{
    // Watch-only members cannot post, and a member already waiting or applying has an offer on the
    // table.
    if (m_context.identity().watchOnly || m_waitState != WaitState::Idle || m_applyState != ApplyState::Idle)
        return;
    // A click on a vacant table posts without a wish, whatever the wish panel last held.
    m_wish = NoWish;
    postWaitingAt(t);
}

void LobbyMatch::openWishPanel()
{
    // Each opening of the panel starts from no wish.
    m_wish = NoWish;
    m_wishPanelShown = true;
    m_context.matchChanged();
}

void LobbyMatch::chooseWish(int wish)
{
    if (!m_wishPanelShown)
        return;
    // Any value outside the wishes that wishSuffix and tableEntryLine know is ignored; Resume is
    // accepted only while a resumption is offered.
    if (wish != NoWish && wish != Reserved && wish != SameLevel && wish != BitStronger && wish != BitWeaker
        && wish != TeachMe && !(wish == Resume && resumeOffered()))
        return;
    m_wish = wish;
    m_context.matchChanged();
}

void LobbyMatch::closeWishPanel()
{
    if (!m_wishPanelShown)
        return;
    m_wishPanelShown = false;
    m_context.matchChanged();
}

void LobbyMatch::postWithWish()
{
    if (!m_wishPanelShown)
        return;
    // The panel stays open so the member can pick an adjourned game, which resuming() requires.
    if (m_wish == Resume && !resuming()) {
        m_context.dialogs().inform(lobbytext::kSelectAdjourned);
        return;
    }
    // The panel closes before the checks below, so a post that is then refused still closes it.
    m_wishPanelShown = false;
    m_context.matchChanged();
    if (m_context.identity().watchOnly || m_waitState != WaitState::Idle || m_applyState != ApplyState::Idle
        || m_context.leaving() || m_context.pointerBusy())
        return;
    // Tables are numbered from 1; the first vacant one is taken, and if none is vacant nothing is
    // posted.
    for (int t = 1; t <= m_context.layout().tables; ++t)
        if (m_context.row(t).state == TableState::Vacant) {
            postWaitingAt(t);
            return;
        }
}

void LobbyMatch::postWaitingAt(int t)
{
    // The own table is set first because the row, tableEntryLine and sendTableEntry all work from
    // it.
    m_context.setOwnTable(t);
    TableRow &row = m_context.row(t);
    row.setState(resuming() ? TableState::Adjourned : TableState::Waiting);
    row.statusColour = StatusColour::Plain;
    // A board other than 19 lines is what the room sees, before any wish.
    const QString board = boardSuffix(m_boardSize);
    // Example: a 13-line board shows the member's display followed by "(13路盤)" and no wish; on 19
    // lines the wish suffix follows the display instead.
    row.firstLabel =
        resuming() ? resumeLabel() : m_context.ownDisplay() + (board.isEmpty() ? wishSuffix(m_wish) : board);
    row.firstColour = LabelColour::Black;
    row.secondLabel.clear();
    // The pointer stays busy until the club's grant with code 1 or a give-up frees it.
    m_context.setPointerBusy(true);
    // Only leaving the lobby is sent here; the table entry itself goes out from sendTableEntry
    // while the state is ToSend.
    m_context.link().sendMessage(wire::LobbyOutLine(m_context.identity().userId));
    m_waitState = WaitState::ToSend;
    m_context.tableChanged(t);
    m_context.matchChanged();
}

QString LobbyMatch::tableEntryLine() const
{
    // The line names the member and the channel of his own table; options are added only to a
    // waiting post, never to an application.
    wire::TableEntry e;
    e.channel = m_context.layout().channelOfTable(m_context.ownTable());
    e.name = m_context.ownDisplay();
    if (m_waitState == WaitState::ToSend) {
        e.sameDirection = sameDirectionSetting();
        // The first matching case wins: resumption text, then board size, then the wish. Example:
        // with SameLevel and 850 points left as they are by ClampPoints, the options are "%", the
        // wish's number, then " 850", since arg pads to width 4 with blanks.
        if (resuming())
            e.options = m_resumeText;
        else if (m_boardSize == 21)
            e.options = QStringLiteral("#21");
        else if (m_boardSize == 13)
            e.options = QStringLiteral("#13");
        else if (m_boardSize == 9)
            e.options = QStringLiteral("#09");
        else if (m_wish == TeachMe)
            e.options = QStringLiteral("%6");
        else if (m_wish == Reserved || m_wish == SameLevel || m_wish == BitStronger || m_wish == BitWeaker)
            e.options = u'%' + QString::number(m_wish)
                + QStringLiteral("%1").arg(wire::ClampPoints(m_context.identity().points), 4);
    }
    return wire::TableEntryLine(e);
}

bool LobbyMatch::sendTableEntry()
{
    // With nothing pending it sends nothing and returns false.
    if (m_waitState != WaitState::ToSend && m_applyState != ApplyState::ToSend)
        return false;
    const int channel = m_context.layout().channelOfTable(m_context.ownTable());
    // The channel is written to the game-in-progress file before the entry is sent.
    m_context.files().writeInt(files::GameInProgress, channel);
    m_context.link().sendMessage(tableEntryLine());
    // A waiting post is checked first; the grant handler then tells the two Sent states apart.
    if (m_waitState == WaitState::ToSend)
        m_waitState = WaitState::Sent;
    else
        m_applyState = ApplyState::Sent;
    return true;
}

// ---------------------------------------------------------------- applying

void LobbyMatch::apply(int t)
{
    const TableRow &row = m_context.row(t);
    const QString &label = row.firstLabel;
    // The label is read by ranking rules only in ranking rooms; a label with no usable grade gives
    // no opponent, and boardToApplyOn's checks then run with an empty name.
    const std::optional<LabelName> opponent = nameOfLabel(label, m_context.layout().isRanking());
    const std::optional<int> boardSize = boardToApplyOn(row, opponent ? opponent->name : QString());
    if (!boardSize)
        return;
    // Adjourned rows skip the own-table check and the name check below.
    const bool resumption = row.state == TableState::Adjourned;
    // The member's own table.
    if (!resumption
        && (row.firstId == m_context.identity().userId
            || (opponent && opponent->name == m_context.identity().handleName)))
        return;
    if (resumption) {
        // The adjourned game is resumed from its stored file: the opponent
        // is the label before "打掛再開".
        applyForResumption(t, label.left(label.indexOf(kResumeMark)).trimmed());
        return;
    }
    // A plain waiting label whose name could not be read ends here, after boardToApplyOn has
    // already passed.
    if (!opponent) {
        qCDebug(lcLobbyMatch) << "a waiting label without a name:" << label;
        return;
    }
    // When a check is sent, apply ends here and runs again from handle(Decision) once the club
    // answers.
    if (wishNeedsCheck(t))
        return;

    // The negotiation built here reaches m_nego only through sendApplication, so a refused
    // handicap leaves the previous one in place.
    Negotiation nego;
    nego.opponentId = row.firstId;
    nego.opponentName = opponent->name;
    nego.opponentGrade = opponent->grade;
    nego.instructor = opponent->instructor;
    nego.opponentPoints = row.waitingPoints;
    nego.teaching = label.contains(QStringLiteral("教えて"));
    // "00" is the code before any handicap is set; ranking rooms may replace it in handicapAgreed.
    nego.ownCode = QStringLiteral("00");
    if (!handicapAgreed(nego, *boardSize))
        return;
    sendApplication(t, nego, *boardSize);
}

std::optional<int> LobbyMatch::boardToApplyOn(const TableRow &row, const QString &opponent)
{
    // Members who refused the member before: whole names, blank lines skipped.
    if (!opponent.isEmpty() && linesOf(m_context.files().readAll(files::Refusers)).contains(opponent))
        return std::nullopt;
    // Watch-only members are stopped after the refusers check, with no message.
    if (m_context.identity().watchOnly)
        return std::nullopt;
    // Outside general rooms the board is 19 lines, whatever the row offers.
    int boardSize = 19;
    if (m_context.layout().isGeneral()) {
        const bool own = sameDirectionSetting();
        // Both sides must have the same board-direction setting; which message is shown depends on
        // the member's own setting.
        if (row.sameDirection != own) {
            m_context.dialogs().inform(own ? lobbytext::kYourDirection : lobbytext::kTheirDirection);
            return std::nullopt;
        }
        boardSize = row.offeredBoardSize;
    }
    if (m_context.layout().isRanking() && m_context.files().exists(files::ProfileCount)) {
        // The count in the profile count file is compared with the room's limit. Example: with a
        // limit of 3 and a count of 3, 3 + 1 > 3 stops the application and shows the count.
        const int inARow = m_context.files().readInt(files::ProfileCount, 0, 0);
        if (inARow + 1 > m_context.settings().applicationsInARow) {
            m_context.dialogs().inform(QString::number(inARow) + lobbytext::kInARow);
            return std::nullopt;
        }
    }
    if (isWaiting() || m_context.pairSeated()) { // "解 除" is shown
        m_context.dialogs().inform(lobbytext::kReleaseBeforeApplying);
        return std::nullopt;
    }
    // Already applying elsewhere: stopped with no message.
    if (isApplying())
        return std::nullopt;
    if (sameOpponentLimitReached(opponent)) {
        m_context.dialogs().inform(lobbytext::kSameOpponentDone);
        // The own table is cleared along with the message, as in handicapAgreed's refusals.
        m_context.setOwnTable(0);
        return std::nullopt;
    }
    return boardSize;
}

bool LobbyMatch::sameOpponentLimitReached(const QString &opponent) const
{
    // Only tournament and league rooms count games per opponent; a limit of 0 or an empty name
    // means no limit.
    if (!m_context.layout().isTournamentOrLeague() || m_context.settings().sameOpponentLimit == 0 || opponent.isEmpty())
        return false;
    int games = 0;
    // Each line of the opponents file is one game, and a name must match whole. Example: with a
    // limit of 2, two lines naming the opponent stop the third game.
    for (const QString &line : linesOf(m_context.files().readAll(files::OpponentCount)))
        if (nameBeforeGrade(line) == opponent)
            ++games;
    return games >= m_context.settings().sameOpponentLimit;
}

bool LobbyMatch::wishNeedsCheck(int t)
{
    // The waiting member's wish is checked by the club's handicap first.
    const TableRow &row = m_context.row(t);
    const int wish = row.wish;
    // Only the three level wishes are checked; the second pass for the same table, after a fitting
    // decision, gets through.
    if ((wish == SameLevel || wish == BitStronger || wish == BitWeaker) && !(m_wishExamined && m_wishTable == t)) {
        m_wishTable = t;
        m_wishExamined = false;
        m_context.setPointerBusy(true);
        // The club is asked for the handicap between the two sides' points; handle(Decision) reads
        // the answer.
        m_context.link().sendMessage(wire::DecisionRequestLine({m_context.identity().points, row.waitingPoints}));
        return true;
    }
    // Every pass that does not ask clears the examined mark, so one examined answer is used for
    // one application only.
    m_wishExamined = false;
    m_wishTable = 0;
    return false;
}

bool LobbyMatch::handicapAgreed(Negotiation &nego, int boardSize)
{
    // League rooms use the grade handicap here only to refuse one that is too far; the codes are
    // worked out later.
    if (m_context.layout().isLeague()) {
        const auto decision =
            wire::handicap::GradeHandicap(m_context.identity().gradeText, nego.opponentGrade, boardSize);
        if (decision.tooFar) {
            m_context.dialogs().inform(wire::handicap::kTooFarText);
            m_context.setOwnTable(0);
            return false;
        }
    }
    if (m_context.layout().isRanking() && m_context.settings().handicapLimit != 0) {
        const auto codes = wire::handicap::RankingHandicap(m_context.identity().points, nego.opponentPoints);
        // step is the digit at the end of the own code minus one. Example: "S3" gives step 2, so
        // with handicapLimit 2 and either side above 2359 points the member is asked whether to
        // play casual instead.
        const int step = codes ? codes->own.right(1).toInt() - 1 : 0;
        const bool strong = m_context.identity().points > 2359 || nego.opponentPoints > 2359;
        if (!codes || (step >= m_context.settings().handicapLimit && strong)) {
            // Declining ends the application and clears the own table; agreeing marks the game
            // casual as both proposed and confirmed.
            if (!m_context.dialogs().askYesNo(wire::handicap::kTooFarForRatedQuestion)) {
                m_context.setOwnTable(0);
                return false;
            }
            nego.casualProposed = true;
            nego.casualConfirmed = true;
        }
        // With no codes the own code stays "00".
        if (codes)
            nego.ownCode = codes->own;
    }
    return true;
}

void LobbyMatch::sendApplication(int t, const Negotiation &nego, int boardSize)
{
    // Like a waiting post, the application only leaves the lobby here; sendTableEntry sends the
    // entry once ApplyState is ToSend.
    m_context.setPointerBusy(true);
    m_context.link().sendMessage(wire::LobbyOutLine(m_context.identity().userId));
    m_nego = nego;
    // The board from boardToApplyOn replaces the member's own choice for the rest of this
    // negotiation.
    m_boardSize = boardSize;
    m_context.setOwnTable(t);
    TableRow &own = m_context.row(t);
    own.firstColour = LabelColour::Black;
    own.firstLabel = lobbytext::kApplying;
    m_applyState = ApplyState::ToSend;
    m_context.tableChanged(t);
    m_context.matchChanged();
}

void LobbyMatch::handle(const lobbymsg::Decision &m)
{
    // The club's answer to the wish check of an application; the answer to
    // an accepted application is read by the answer timer.
    if (m_wishTable == 0) {
        qCDebug(lcLobbyMatch) << "a handicap decision nobody asked for";
        return;
    }
    // m_wishTable is nonzero only between wishNeedsCheck asking and this answer.
    const int t = m_wishTable;
    const int wish = m_context.row(t).wish;
    // SameLevel takes "K1" or "S1", BitStronger "S2" or "S3", BitWeaker "K2" or "K3"; any other
    // code, or any other wish on the row, does not fit.
    const bool fits = (wish == SameLevel && (m.own == u"K1" || m.own == u"S1"))
                      || (wish == BitStronger && (m.own == u"S2" || m.own == u"S3"))
                      || (wish == BitWeaker && (m.own == u"K2" || m.own == u"K3"));
    // The pointer is freed on both paths; apply makes it busy again if it goes on.
    m_context.setPointerBusy(false);
    if (!fits) {
        m_wishTable = 0;
        m_wishExamined = false;
        m_context.dialogs().inform(lobbytext::kWishNotMet);
        return;
    }
    m_wishExamined = true;
    // With the examined mark set for this table, wishNeedsCheck lets this second pass through.
    apply(t);
}

// ---------------------------------------------------------------- the club's answers

void LobbyMatch::handle(const lobbymsg::ChannelGrant &m)
{
    // Only a grant whose name field is exactly the member's concerns him.
    if (m.member != m_context.ownDisplay())
        return;
    // A grant that arrives with nothing sent is only logged.
    if (m_waitState != WaitState::Sent && m_applyState != ApplyState::Sent) {
        qCDebug(lcLobbyMatch) << "a grant out of turn:" << m.code;
        return;
    }
    // Code 1 confirms a waiting post, but for an application it means the table could not be had.
    if (m.code == 1) {
        if (m_waitState == WaitState::Sent) {
            m_waitState = WaitState::Confirmed;
            m_context.setPointerBusy(false);
            TableRow &row = m_context.row(m_context.ownTable());
            row.setState(TableState::OwnWaiting);
            row.statusColour = StatusColour::Yellow;
            m_context.tableChanged(m_context.ownTable());
            m_context.matchChanged();
        } else if (m_applyState == ApplyState::Sent) {
            giveUp(lobbytext::kCongested);
        }
    } else if (m.code == 2) {
        // Code 2 only marks the grant; the hand-over to the conditions happens in
        // handOverApplication.
        if (m_applyState == ApplyState::Sent)
            m_applyState = ApplyState::Granted;
    } else if (m.code >= 3) {
        if (m_waitState == WaitState::Sent)
            giveUp(lobbytext::kFirstWaiting);
        else if (m_applyState == ApplyState::Sent)
            giveUp(lobbytext::kFirstApplied);
    }
}

void LobbyMatch::handle(const lobbymsg::ChannelError &m)
{
    // Errors naming other members, or arriving while nothing is pending, are ignored.
    if (m.member != m_context.ownDisplay() || (m_waitState == WaitState::Idle && m_applyState == ApplyState::Idle))
        return;
    giveUp(lobbytext::kFirstApplied);
}

void LobbyMatch::giveUp(const QString &text)
{
    // Every timer of the negotiation and the lobby's tick stop before the message is shown.
    m_answerTimer->stop();
    m_applicationTimer->stop();
    m_context.stopTick();
    // An empty text gives up silently, as release and the refusal timer do.
    if (!text.isEmpty())
        m_context.dialogs().inform(text);
    m_context.link().sendMessage(wire::ChannelOutLine(kChannelOutToLobby));
    m_waitState = WaitState::Idle;
    m_applyState = ApplyState::Idle;
    m_application = Application::None;
    m_answerWait = AnswerWait::None;
    m_context.setPointerBusy(false);
    m_context.matchChanged();
    // The lobby is reloaded after every give-up.
    m_context.reload();
}

void LobbyMatch::release()
{
    // Only a waiting post is released here; an application is not.
    if (isWaiting())
        giveUp({});
}

void LobbyMatch::handOverApplication()
{
    // The application is finished whichever way it goes on; a resumption continues with its stored
    // conditions.
    m_applyState = ApplyState::Idle;
    m_context.stopTick();
    if (resuming()) {
        sendResumeConditions();
        return;
    }
    if (m_context.layout().isTournamentOrLeague()) {
        // The lobby applies itself, with the handicap by grades.
        const Identity &me = m_context.identity();
        const RoomState &room = m_context.room();
        const auto decision = wire::handicap::GradeHandicap(me.gradeText, m_nego.opponentGrade, m_boardSize);
        wire::Conditions c;
        c.casual = m_nego.casualConfirmed;
        c.userId = me.userId;
        c.name = me.handleName;
        c.grade = me.gradeText;
        c.points = me.points;
        // "KS" is sent as it is; any other result sends the code meant for the opponent.
        c.code = decision.kind == u"KS" ? decision.kind : decision.codes.other;
        // Example: 37 minutes gives "30", 5 gives "10" and 75 gives "50", since the time is cut to
        // tens and bounded to 10..50; no time gives "00", and a room with nhkTime set gives "NH".
        m_nego.time = room.nhkTime ? QStringLiteral("NH")
            : room.tournamentTimeMinutes > 0
            ? QStringLiteral("%1").arg(qBound(10, room.tournamentTimeMinutes / 10 * 10, 50))
            : QStringLiteral("00");
        // A kind that is not a time-over code falls back to "BB".
        m_nego.timeOver =
            wire::codes::IsTimeOverCode(room.tournamentTimeKind) ? room.tournamentTimeKind : QStringLiteral("BB");
        c.time = m_nego.time;
        c.timeOver = m_nego.timeOver;
        m_context.link().sendMessage(wire::ConditionsLine(c));
        // The answer timer counts from zero, and answerAccepted reads the waiting member's
        // acceptance.
        m_answerTicks = 0;
        m_answerWait = AnswerWait::Answer;
        m_answerTimer->start();
        m_context.matchChanged();
        return;
    }
    m_context.setPointerBusy(false);
    // Other rooms leave the proposal to the match conditions window, with this member as proposer.
    m_context.openMatchConditions(matchSetup(MatchSetup::Role::Proposer));
}

// ---------------------------------------------------------------- a received application

void LobbyMatch::handle(const lobbymsg::Application &m)
{
    // Only a confirmed waiting post with no application pending and no answer in progress takes
    // one.
    if (m_waitState != WaitState::Confirmed || m_application != Application::None || m_answerWait != AnswerWait::None) {
        qCDebug(lcLobbyMatch) << "an application outside a confirmed waiting";
        return;
    }
    const wire::Conditions &c = m.conditions;
    // The club names the sender; the conditions must name the same member.
    if (m.sender != wire::SenderField(c.name, c.grade) || m.sender == m_context.ownDisplay()
        || !wire::IsUserIdShape(c.userId)) {
        qCDebug(lcLobbyMatch) << "an application from" << m.sender << "naming" << c.name << c.grade;
        return;
    }
    Negotiation nego;
    nego.opponentId = c.userId;
    nego.opponentName = c.name;
    nego.opponentGrade = c.grade;
    nego.opponentPoints = c.points;
    nego.kind = c.code;
    nego.time = c.time;
    nego.timeOver = c.timeOver;
    nego.casualProposed = c.casual;
    // Here the instructor mark is read from the grade text, not from a label.
    nego.instructor = c.grade.contains(QStringLiteral("師範"));
    // Teaching follows the member's own wish.
    nego.teaching = m_wish == TeachMe;
    m_nego = nego;
    TableRow &row = m_context.row(m_context.ownTable());
    row.setState(TableState::Applied);
    row.statusColour = StatusColour::Red;
    m_context.tableChanged(m_context.ownTable());
    m_context.applicationArrived();
    // The application timer is not started here; it starts only when startAnswering is called.
    noteApplication();
}

void LobbyMatch::handle(const lobbymsg::TableRelay &m)
{
    // The applicant left the table before the member answered: the member
    // waits on.
    if (m_application == Application::None || m_answerWait != AnswerWait::None || m_waitState != WaitState::Confirmed)
        return;
    // Only a channel-out relayed from the sender named in m_nego counts.
    if (m.sender != wire::SenderField(m_nego.opponentName, m_nego.opponentGrade)
        || !m.text.startsWith(wire::ChannelOutLine()))
        return;
    m_applicationTimer->stop();
    m_application = Application::None;
    m_conditionsShown = false;
    m_reasonShown = false;
    // The negotiation is cleared, so a later application starts from nothing.
    m_nego = {};
    TableRow &row = m_context.row(m_context.ownTable());
    row.setState(TableState::OwnWaiting);
    row.statusColour = StatusColour::Yellow;
    m_context.tableChanged(m_context.ownTable());
    m_context.matchChanged();
}

bool LobbyMatch::applicationTimerRunning() const
{
    return m_applicationTimer->isActive();
}

void LobbyMatch::applicationTimerTick()
{
    // Each tick runs once; only startAnswering starts the timer again.
    m_applicationTimer->stop();
    // A tick after the waiting post or the application has ended does nothing.
    if (m_waitState != WaitState::Confirmed || m_application == Application::None)
        return;
    // A code this board cannot take is answered with "NO".
    if (!wire::codes::FitsBoard(m_nego.kind, m_boardSize)) {
        qCDebug(lcLobbyMatch) << "refused a handicap the board cannot take:" << m_nego.kind;
        m_context.stopTick();
        refuseQuietly();
        return;
    }
    // A resumption, a tournament or league room, and every other room are each answered their own
    // way.
    if (resuming()) {
        answerResumption();
        return;
    }
    if (m_context.layout().isTournamentOrLeague()) {
        answerTournamentApplication();
        return;
    }
    showConditions();
}

void LobbyMatch::refuseQuietly()
{
    // With no text and no chosen index, sendRefusal sends the refusal without a reason.
    m_reasonText.clear();
    m_reason = -1;
    sendRefusal();
}

void LobbyMatch::answerTournamentApplication()
{
    // The question names the applicant with a blank between name and grade.
    const QString question = m_nego.opponentName + u' ' + m_nego.opponentGrade + lobbytext::kApplicationQuestion;
    m_context.stopTick();
    if (!m_context.dialogs().askYesNo(question)) {
        refuseQuietly();
        return;
    }
    const auto decision =
        wire::handicap::GradeHandicap(m_context.identity().gradeText, m_nego.opponentGrade, m_boardSize);
    // When the grades are too far apart, the member is told and the applicant is refused without a
    // reason.
    if (decision.tooFar) {
        m_context.dialogs().inform(wire::handicap::kTooFarText);
        refuseQuietly();
        return;
    }
    m_nego.kind = decision.kind;
    m_nego.ownCode = decision.codes.own;
    m_nego.opponentCode = decision.codes.other;
    m_nego.komi = decision.komi;
    // The pointer stays busy until the game opens or the negotiation ends.
    m_context.setPointerBusy(true);
    acceptWithCodes();
}

void LobbyMatch::showConditions()
{
    QStringList lines;
    lines << m_nego.opponentName + u' ' + m_nego.opponentGrade + QStringLiteral("より対局の申し込みがあります。");
    // In ranking rooms an even game ("00") shows no handicap line.
    if (!(m_context.layout().isRanking() && m_nego.kind == u"00"))
        lines << wire::codes::ProposedHandicapText(m_nego.kind);
    lines << wire::codes::TimeText(m_nego.time);
    // The time-over line is shown only outside ranking rooms, and only for times that have one.
    if (!m_context.layout().isRanking() && wire::codes::HasTimeOver(m_nego.time))
        lines << wire::codes::LobbyTimeOverText(m_nego.timeOver);
    m_conditionsLines = lines;
    m_conditionsShown = true;
    m_context.matchChanged();
    // An applicant who proposed a casual game needs the member's consent: declining refuses at
    // once, and agreeing leaves the conditions shown for accept, change or refuse.
    if (m_nego.casualProposed) {
        if (m_context.dialogs().askYesNo(wire::handicap::kTooFarForRatedQuestion)) {
            m_nego.casualConfirmed = true;
        } else {
            m_context.stopTick();
            refuseQuietly();
        }
    }
}

// ---------------------------------------------------------------- answering

void LobbyMatch::acceptApplication()
{
    // Accepting needs the conditions shown, no reason panel open, no answer in progress and a free
    // pointer, so a second click does nothing.
    if (!m_conditionsShown || m_reasonShown || m_answerWait != AnswerWait::None || m_context.pointerBusy())
        return;
    m_context.stopTick();
    m_applicationTimer->stop();
    m_context.setPointerBusy(true);
    const QString kind = m_nego.kind;
    // "KS" is settled by lot. Example: a draw of 0 gives the member "KK" and the opponent its
    // mirror, with komi "K65".
    if (kind == u"KS") {
        m_nego.ownCode = fairLot() ? QStringLiteral("KK") : QStringLiteral("SS");
        m_nego.opponentCode = wire::codes::Mirror(m_nego.ownCode);
        m_nego.komi = QStringLiteral("K65");
    } else if (kind != u"00") {
        // The opponent keeps the code he proposed for the member.
        m_nego.ownCode = kind;
        m_nego.opponentCode = wire::codes::Mirror(kind);
        // An explicit handicap carries komi "K00".
        m_nego.komi = QStringLiteral("K00");
    }
    // For "00" no codes are set here; acceptWithCodes leaves them to the club's decision.
    acceptWithCodes();
}

void LobbyMatch::acceptWithCodes()
{
    m_answerTicks = 0;
    const QString kind = m_nego.kind;
    // An even proposal asks the club for the handicap; answerDecision then sets the codes and
    // sends the acceptance.
    if (kind == u"00") {
        m_context.link().sendMessage(wire::DecisionRequestLine({m_context.identity().points, m_nego.opponentPoints}));
        m_answerWait = AnswerWait::Answer;
        m_answerTimer->start();
        m_context.matchChanged();
        return;
    }
    // An explicit code is answered with "00": the opponent keeps his proposal.
    const bool decided = kind == u"KS" || kind == u"hd";
    // Only "KS" and "hd" show their result now and send the opponent's code.
    if (decided)
        showResult(kind);
    sendAcceptance(decided ? m_nego.opponentCode : QStringLiteral("00"));
    // sendAcceptance has set OkSent, so the timer now waits for the acknowledgement.
    m_answerTimer->start();
}

void LobbyMatch::sendAcceptance(const QString &code)
{
    // The receiver is the opponent's name and grade joined with no blank, the same form
    // answerAccepted checks on the other side.
    m_context.link().sendMessage(wire::AcceptanceLine(
        {true, m_context.identity().userId, m_nego.opponentName + m_nego.opponentGrade, code, m_nego.komi}));
    m_answerWait = AnswerWait::OkSent;
    m_answerTicks = 0;
    m_context.matchChanged();
}

void LobbyMatch::showResult(const QString &kind)
{
    QString heading = wire::handicap::ResultHeading(kind);
    // An empty heading keeps the first line already there, which answerAccepted sets just before
    // calling this.
    if (heading.isEmpty() && !m_resultLines.isEmpty())
        heading = m_resultLines.first(); // the heading set before stays
    m_resultLines = {heading, wire::codes::DecidedHandicapText(m_nego.ownCode), wire::codes::KomiText(m_nego.komi)};
    m_resultShown = true;
    m_conditionsShown = false;
    // From here kind holds the member's own code, so answerDecision's check for "00" no longer
    // passes.
    m_nego.kind = m_nego.ownCode;
    m_context.matchChanged();
}

void LobbyMatch::changeApplication()
{
    // The same guards as accepting; the conditions panel closes and the member counter-proposes in
    // the match conditions window.
    if (!m_conditionsShown || m_reasonShown || m_answerWait != AnswerWait::None || m_context.pointerBusy())
        return;
    m_context.stopTick();
    m_applicationTimer->stop();
    m_conditionsShown = false;
    m_context.matchChanged();
    m_context.openMatchConditions(matchSetup(MatchSetup::Role::CounterProposer));
}

void LobbyMatch::refuseApplication()
{
    // Refusing is allowed while the reason panel is open, and opening it again resets the choice.
    if (!m_conditionsShown || m_answerWait != AnswerWait::None || m_context.pointerBusy())
        return;
    m_context.stopTick();
    // The reasons file is read if present; otherwise the defaults are used and written to it with
    // CRLF endings, so the next refusal reads them back.
    if (const auto text = m_context.files().readAll(files::NoReason)) {
        m_reasons = linesOf(text);
    } else {
        m_reasons = lobbytext::kDefaultReasons;
        m_context.files().writeAll(
            files::NoReason, lobbytext::kDefaultReasons.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    m_reason = -1;
    m_reasonText.clear();
    m_reasonShown = true;
    m_context.matchChanged();
}

void LobbyMatch::chooseReason(int index)
{
    // Out-of-range indexes, or a call with no panel shown, are ignored.
    if (!m_reasonShown || index < 0 || index >= m_reasons.size())
        return;
    m_reason = index;
    // A typed text would win in sendRefusal, so it is cleared when a listed reason is picked.
    m_reasonText.clear();
    m_context.matchChanged();
}

void LobbyMatch::closeReasonPanel()
{
    if (!m_reasonShown)
        return;
    m_reasonShown = false;
    m_context.matchChanged();
}

void LobbyMatch::sendRefusal()
{
    // A refusal already sent keeps the pointer busy and the refusal timer running, so a second one
    // is dropped.
    if (m_context.pointerBusy() && m_refusalTimer->isActive())
        return;
    m_context.setPointerBusy(true);
    m_applicationTimer->stop();
    wire::Refusal r;
    r.receiver = m_nego.opponentName + m_nego.opponentGrade;
    // Only the first line of a typed reason travels: the line ends the message.
    const QString typed = m_reasonText.section(u'\n', 0, 0).remove(u'\r').trimmed();
    if (!typed.isEmpty()) {
        r.hasReason = true;
        r.reason = typed;
        // A typed reason is kept as well: it is appended to the reasons file, after a CRLF when
        // the file does not end with a line break.
        QString file = m_context.files().readAll(files::NoReason).value_or(QString());
        if (!file.isEmpty() && !file.endsWith(u'\n'))
            file += QStringLiteral("\r\n");
        m_context.files().writeAll(files::NoReason, file + typed + QStringLiteral("\r\n"));
    } else if (m_reasonShown && m_reason >= 0 && m_reason < m_reasons.size()) {
        r.hasReason = true;
        r.reason = m_reasons[m_reason];
    }
    m_context.link().sendMessage(wire::RefusalLine(r));
    m_reasonShown = false;
    m_conditionsShown = false;
    m_context.matchChanged();
    m_refusalTimer->start(); // three seconds, then the table is given up
}

void LobbyMatch::refusalTimerTick()
{
    m_refusalTimer->stop();
    // The give-up is silent, since the member is the one who refused.
    giveUp({});
}

// ---------------------------------------------------------------- the answer timer

bool LobbyMatch::answerTimerRunning() const
{
    return m_answerTimer->isActive();
}

void LobbyMatch::answerTimerTick()
{
    m_answerTimer->stop();
    // The count is reset whenever the wait moves on, so each phase waits its own number of ticks.
    ++m_answerTicks;
    // After an acknowledgement or an acceptance, the game starts only once kEnterTicks ticks have
    // passed.
    if (m_answerWait == AnswerWait::Acknowledged || m_answerWait == AnswerWait::Accepted) {
        if (m_answerTicks < kEnterTicks) {
            m_answerTimer->start();
            return;
        }
        m_context.link().sendMessage(wire::FightLine(m_boardSize));
        // agreedGame reads m_waitState to choose the tags, so it has to run before the states are
        // reset below.
        const AgreedGame game = agreedGame();
        m_answerWait = AnswerWait::None;
        m_waitState = WaitState::Idle;
        m_applyState = ApplyState::Idle;
        m_context.setPointerBusy(false);
        m_context.openGame(game);
        return;
    }
    // Any other wait gives up after kAnswerGiveUpTicks ticks; the text tells a sent acceptance
    // apart from an unanswered application.
    if (m_answerTicks >= kAnswerGiveUpTicks) {
        giveUp(m_answerWait == AnswerWait::OkSent ? lobbytext::kNoReaction : lobbytext::kNoAnswer);
        return;
    }
    bool acted = false;
    // The link's waiting lines are read in turn, and the callback returns false to stop at the
    // first one acted on.
    m_context.link().poll([&](const QString &line) {
        acted = answerLine(line);
        return !acted; // the first line acted on ends the tick
    });
    // After a give-up or a refusal the wait is None, so the timer stays stopped.
    if (m_answerWait != AnswerWait::None && !m_answerTimer->isActive())
        m_answerTimer->start();
}

bool LobbyMatch::answerLine(const QString &line)
{
    // Club decisions are checked first and need no sender; everything else must come from the
    // opponent.
    if (const auto decision = wire::ParseDecisionAnswer(line))
        return answerDecision(*decision, line);
    // Everything else counts only from the opponent: the whole sender field.
    const auto relayed = wire::SplitRelayed(line);
    if (!relayed || relayed->sender != wire::SenderField(m_nego.opponentName, m_nego.opponentGrade)) {
        qCDebug(lcLobbyMatch) << "skipped while waiting for the answer:" << line;
        return false;
    }
    const QString &text = relayed->text;
    if (wire::IsAcknowledge(text)) {
        // An acknowledgement counts only after this side has sent its acceptance.
        if (m_answerWait != AnswerWait::OkSent)
            return false;
        m_answerWait = AnswerWait::Acknowledged;
        // Resetting the count makes the game open kEnterTicks ticks after the acknowledgement.
        m_answerTicks = 0;
        m_context.matchChanged();
        return true;
    }
    if (const auto refusal = wire::ParseRefusal(text)) {
        answerRefused(*refusal);
        return true;
    }
    if (const auto acceptance = wire::ParseAcceptance(text))
        return answerAccepted(*acceptance, line);
    if (text.startsWith(wire::ChannelOutLine())) {
        // The opponent left the table: nobody will answer.
        giveUp(m_answerWait == AnswerWait::OkSent ? lobbytext::kNoReaction : lobbytext::kNoAnswer);
        return true;
    }
    return false;
}

bool LobbyMatch::answerDecision(const wire::DecisionAnswer &decision, const QString &line)
{
    // The club's decision after "/TEAIGIME" from "ＯＫ".
    if (m_answerWait != AnswerWait::Answer || m_nego.kind != u"00" || m_waitState != WaitState::Confirmed) {
        qCDebug(lcLobbyMatch) << "a handicap decision out of turn:" << line;
        return false;
    }
    // The own code must fit the board, and the opponent's must be its mirror.
    if (!wire::codes::FitsBoard(decision.own, m_boardSize) || decision.other != wire::codes::Mirror(decision.own)) {
        qCDebug(lcLobbyMatch) << "a handicap decision the game cannot take:" << line;
        return false;
    }
    m_nego.ownCode = decision.own;
    m_nego.opponentCode = decision.other;
    m_nego.komi = decision.komi;
    // showResult is given "00" as the kind for its heading.
    showResult(QStringLiteral("00"));
    sendAcceptance(m_nego.opponentCode);
    return true;
}

void LobbyMatch::answerRefused(const wire::Refusal &refusal)
{
    m_answerTimer->stop();
    // As in giveUp, the member leaves the table's channel for the lobby, but the message here
    // carries the opponent's reason when there is one.
    m_context.link().sendMessage(wire::ChannelOutLine(kChannelOutToLobby));
    m_context.dialogs().inform(refusal.hasReason
            ? lobbytext::kNotAccepted + lobbytext::kReasonFollows + u'\n' + refusal.reason
            : lobbytext::kNotAccepted);
    m_waitState = WaitState::Idle;
    m_applyState = ApplyState::Idle;
    m_answerWait = AnswerWait::None;
    m_context.setPointerBusy(false);
    m_context.reload();
}

bool LobbyMatch::answerAccepted(const wire::Acceptance &acceptance, const QString &line)
{
    // The applicant of a tournament or league room: the waiting member's answer.
    if (m_waitState != WaitState::Idle || m_answerWait != AnswerWait::Answer || !acceptance.fromLobby
        || acceptance.receiver != m_context.identity().handleName + m_context.identity().gradeText
        || !wire::codes::IsHandicapCode(acceptance.code)) {
        qCDebug(lcLobbyMatch) << "an acceptance out of turn:" << line;
        return false;
    }
    // A user id of the wrong shape keeps the id taken earlier.
    if (wire::IsUserIdShape(acceptance.userId))
        m_nego.opponentId = acceptance.userId;
    // A code other than "00" is the member's own and must fit the board; "00" falls back to the
    // grade handicap.
    if (acceptance.code != u"00") {
        if (!wire::codes::FitsBoard(acceptance.code, m_boardSize))
            return false;
        m_nego.ownCode = acceptance.code;
    } else {
        const auto decision =
            wire::handicap::GradeHandicap(m_context.identity().gradeText, m_nego.opponentGrade, m_boardSize);
        m_nego.ownCode = decision.codes.own;
    }
    m_nego.opponentCode = wire::codes::Mirror(m_nego.ownCode);
    m_nego.komi = acceptance.komi;
    // The heading is set first so that showResult, given an empty kind, keeps it.
    m_resultLines = {wire::handicap::AcceptedHeading(m_nego.ownCode)};
    showResult(QString());
    m_answerWait = AnswerWait::Accepted;
    m_answerTicks = 0;
    m_context.setPointerBusy(false);
    // The acknowledgement lets the waiting side move to Acknowledged; both sides then count
    // kEnterTicks before the game.
    m_context.link().sendMessage(wire::kAcknowledge);
    m_context.matchChanged();
    return true;
}

// ---------------------------------------------------------------- hand-overs

MatchSetup LobbyMatch::matchSetup(MatchSetup::Role role) const
{
    MatchSetup s;
    s.role = role;
    s.ownId = m_context.identity().userId;
    s.ownName = m_context.identity().handleName;
    s.ownGrade = m_context.identity().gradeText;
    s.ownPoints = m_context.identity().points;
    s.opponentId = m_nego.opponentId;
    s.opponentName = m_nego.opponentName;
    s.opponentGrade = m_nego.opponentGrade;
    s.opponentPoints = m_nego.opponentPoints;
    s.boardSize = m_boardSize;
    s.rankingGame = m_context.layout().isRanking();
    // The handicap is read from the setup in general rooms and on any board other than 19 lines.
    s.readsHandicap = m_context.layout().isGeneral() || m_boardSize != 19;
    s.casual = m_nego.casualConfirmed;
    s.teaching = m_nego.teaching;
    // The counter-proposer is the waiting member and starts from the received code, time and
    // time-over; the two tags are swapped between the roles.
    if (role == MatchSetup::Role::CounterProposer) {
        s.ownCode = m_nego.kind;
        s.time = m_nego.time;
        s.timeOver = m_nego.timeOver;
        s.ownTag = u'$';
        s.opponentTag = u'\\';
    } else {
        // An empty own code becomes "00".
        s.ownCode = m_nego.ownCode.isEmpty() ? QStringLiteral("00") : m_nego.ownCode;
        s.ownTag = u'\\';
        s.opponentTag = u'$';
    }
    return s;
}

AgreedGame LobbyMatch::agreedGame() const
{
    AgreedGame g;
    g.ownCode = m_nego.ownCode;
    g.opponentCode = m_nego.opponentCode;
    g.komi = m_nego.komi;
    g.time = m_nego.time;
    g.timeOver = m_nego.timeOver;
    g.casual = m_nego.casualConfirmed;
    // Every game handed over from here is marked new.
    g.newGame = true;
    g.boardSize = m_boardSize;
    g.opponentId = m_nego.opponentId;
    g.opponentName = m_nego.opponentName;
    g.opponentGrade = m_nego.opponentGrade;
    // The waiting member gets '$' and the applicant '\\', matching the tags of matchSetup's two
    // roles.
    const bool waiting = m_waitState != WaitState::Idle;
    g.ownTag = waiting ? u'$' : u'\\';
    g.opponentTag = waiting ? u'\\' : u'$';
    g.resumeFile = m_resumeFile;
    return g;
}

} // namespace kobanza
