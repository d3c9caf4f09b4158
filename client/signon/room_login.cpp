/*
 * Drives the login to a room once RoomChecks has passed. enter picks the scrambled address, port
 * and non-member password, then starts the greeting watch and a one-second timer. On a greeting,
 * sendLogin either reports forfeits and closes on the next tick or sends the login lines. A
 * continued game then goes to onContinue, otherwise onEntered gets the room code; onBusy is raised
 * on enter and lowered when the attempt ends.
 */
#include "signon/room_login.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/greeting.h"
#include "link/link.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "rules/club.h"
#include "wire/client_lines.h"
#include "wire/rooms.h"
#include "wire/user_ids.h"

namespace kobanza {

namespace {
constexpr int kGreetingMs = 1000;
} // namespace

RoomLogin::RoomLogin(Ports ports, Identity &identity, RoomState &room, const NoticeValues &notice,
                     QString nonMemberPassword)
    : m_ports(ports)
    , m_identity(identity)
    , m_room(room)
    , m_notice(notice)
    , m_nonMemberPassword(std::move(nonMemberPassword))
{
    // The timer drives both the greeting watch and the delayed close; active() reports whether an
    // attempt is under way.
    m_timer = m_ports.timers.create(kGreetingMs);
    m_timer->onTick = [this] { tick(); };
    m_greeting = std::make_unique<GreetingWatch>(m_ports.link, m_ports.files, m_ports.dialogs);
}

RoomLogin::~RoomLogin() = default;

bool RoomLogin::active() const
{
    return m_timer->isActive();
}

void RoomLogin::setBusy(bool busy)
{
    if (onBusy)
        onBusy(busy);
}

void RoomLogin::cancel()
{
    // Cancelling an idle login does nothing, so the link is closed only while an attempt runs.
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    m_ports.link.closeServer();
}

void RoomLogin::enter(std::optional<PendingGame> resume, bool continued)
{
    // A continued game is kept apart from a pending one: the continued one is handed on after
    // login, the pending one is checked for forfeits.
    m_resumeRunning = resume.has_value();
    m_continued = continued ? resume : std::nullopt;
    m_pending = continued ? std::nullopt : std::move(resume);
    const LocalFiles &f = m_ports.files;
    const bool ranking = wire::IsRankingRoom(m_room.roomCode);
    setBusy(true);
    Link &link = m_ports.link;
    const QString &file = ranking ? files::RankingAddress : files::GeneralAddress;
    const QString fromNotice = ranking ? m_notice.rankingAddress : m_notice.generalAddress;
    // A room address file with content wins over the notice address.
    const QString kept = f.readText(file).trimmed();
    link.setScrambledAddress(kept.isEmpty() ? fromNotice : kept);
    link.descrambleServerAddress();
    // The port file is read only when the link has no port yet.
    if (link.serverPort() <= 0)
        link.setServerPort(f.readInt(files::ServerPort, 0, 0));
    if (m_identity.userId == Identity::kNonMemberId)
        m_identity.userPassword = m_nonMemberPassword;
    m_closeOnNextTick = false;
    m_greeting->begin(ranking);
    m_timer->start();
}

void RoomLogin::tick()
{
    // Set by sendLogin after reporting forfeits; this tick only stops the timer, closes the link
    // and clears busy.
    if (m_closeOnNextTick) {
        m_closeOnNextTick = false;
        m_timer->stop();
        m_ports.link.closeServer();
        setBusy(false);
        return;
    }
    switch (m_greeting->tick()) {
    case GreetingWatch::Step::Greeted:
        sendLogin();
        break;
    case GreetingWatch::Step::GaveUp:
        failed();
        break;
    default:
        // While the greeting is still under way the room state follows whether the spare address
        // is in use.
        m_room.spareInUse = m_greeting->spareInUse();
        break;
    }
}

void RoomLogin::failed()
{
    LocalFiles &f = m_ports.files;
    m_timer->stop();
    // Only a failed ranking resume is recorded: the ResumeFailed file makes a later reportForfeits
    // send the lost game, and the pending files go.
    if (m_resumeRunning && wire::IsRankingRoom(m_room.roomCode)) {
        m_ports.dialogs.inform(QStringLiteral("対局サーバに接続出来ませんので結局打ち継ぎできません。相手勝ち貴方の負けと処理致します。終了してください。"));
        f.writeText(files::ResumeFailed, QStringLiteral("utitugifail"));
        f.remove(files::PendingGame);
        f.remove(files::AbandonedGameCredentials);
    }
    m_resumeRunning = false;
    m_pending.reset();
    m_continued.reset();
    setBusy(false);
}

void RoomLogin::sendLogin()
{
    if (reportForfeits()) {
        m_closeOnNextTick = true; // no login: the connection closes on the next tick
        return;
    }
    sendLoginLines();
}

bool RoomLogin::reportForfeits()
{
    LocalFiles &f = m_ports.files;
    Link &link = m_ports.link;
    const Identity &id = m_identity;
    const QDate today = m_ports.clock.now().date();
    const bool ranking = wire::IsRankingRoom(m_room.roomCode);

    // A resume that failed earlier is reported as lost.
    if (f.exists(files::ResumeFailed)) {
        if (const auto stored = f.readAll(files::InterruptedGame)) {
            QString record = stored->section(u'\n', 0, 0).remove(u'\r');
            // Characters 4 and 5 of the stored record become "UF"; a record shorter than 6 is not
            // reported, but the marker is still removed.
            if (record.size() >= 6) {
                record.replace(4, 2, QStringLiteral("UF"));
                // The score is the pending game's score plus 10, or 10 with no pending game.
                const int score = m_pending ? m_pending->scoreValue : 0;
                link.sendMessage(wire::ForfeitLine(id.userId, ForfeitRecord(score + 10, today, record)));
            }
        }
        f.remove(files::ResumeFailed);
    }

    // A pending ranking game of more than 10 moves is forfeited; no login.
    if (m_pending && rules::CountsAsPlayed(m_pending->moveCount)) {
        if (ranking && !m_pending->exempt) {
            const QString record = ForfeitRecord(rules::PointsMoved(false, m_pending->scoreValue), today, m_pending->interruptedRecord);
            link.sendMessage(wire::ForfeitLine(id.userId, record));
            AddPointsRecord(f, record);
            f.remove(files::InterruptedGame);
        }
        m_pending.reset();
        m_resumeRunning = false;
        return true;
    }
    m_pending.reset();
    // Without a forfeit the resume stays marked only for a continued game.
    m_resumeRunning = m_continued.has_value();
    return false;
}

void RoomLogin::sendLoginLines()
{
    readOwnScore();
    const bool ranking = wire::IsRankingRoom(m_room.roomCode);
    if (ranking)
        sendRankingLogin();
    else
        sendRoomLogin();

    LocalFiles &f = m_ports.files;
    const Identity &id = m_identity;
    const bool spare = m_greeting->spareInUse();
    // The history request goes only with a fresh ranking login: no resume, no unreported result,
    // no spare address, and a member ID that is neither the non-member nor a temporary one.
    if (ranking && !m_resumeRunning && m_room.unreportedResult.isEmpty() && !spare
        && id.userId != Identity::kNonMemberId && !wire::IsTemporaryId(id.userId)) {
        m_ports.link.sendMessage(wire::HistoryRequestLine(id.userId));
    }
    if (spare)
        m_greeting->promoteSpare();
    f.remove(files::ScoreNotRecorded);
    m_room.spareInUse = false;
    m_timer->stop();
    setBusy(false);
    m_resumeRunning = false;
    // The continued game is taken out so that it is handed on only once, and onContinue replaces
    // onEntered.
    if (const auto continued = std::exchange(m_continued, std::nullopt); continued && onContinue) {
        onContinue(*continued);
        return;
    }
    if (onEntered)
        onEntered(m_room.roomCode);
}

// The grade, rank, points and record the member's files hold.
void RoomLogin::readOwnScore()
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_identity;
    if (const auto grade = f.gradeText())
        id.gradeText = *grade;
    if (const auto rank = f.rankNo())
        id.rankNo = *rank;
    if (const auto points = f.points())
        id.points = *points;
    if (const auto record = f.recordText())
        id.recordText = *record;
}

// The ranking room's login carries the result a game could not report.
void RoomLogin::sendRankingLogin()
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_identity;
    RoomState &r = m_room;
    r.unreportedResult.clear();
    if (f.exists(files::UnreportedResult)) {
        r.unreportedResult = f.readText(files::UnreportedResult).trimmed();
        f.remove(files::UnreportedResult);
        f.remove(files::UnreportedResultName);
    }
    // The score-not-recorded file, when present, overrides the unreported result read above;
    // sendLoginLines removes it afterwards.
    if (f.exists(files::ScoreNotRecorded))
        r.unreportedResult = f.readText(files::ScoreNotRecorded).trimmed();
    QString name = id.handleName + id.gradeText;
    if (r.chatRefusal)
        name += u'\\';
    m_ports.link.sendMessage(wire::RankingLoginLine(
        {id.userId, id.points, id.rankNo, name, id.userPassword, id.recordText, r.unreportedResult}));
    // From here on the member is named with his grade, as the ranking
    // lobby names him, and the grade shown is the rank.
    if (m_continued)
        id.handleName += id.gradeText;
    // Rank 12 gives the grade text "12位".
    id.gradeText = QString::number(id.rankNo) + QStringLiteral("位");
}

void RoomLogin::sendRoomLogin()
{
    const Identity &id = m_identity;
    QString name = id.handleName;
    // The refusal mark is added in every room but chat.
    if (m_room.chatRefusal && !wire::IsChatRoom(m_room.roomCode))
        name += u'\\';
    m_ports.link.sendMessage(wire::RoomLoginLine(m_room.roomCode, id.userId, name, id.gradeText));
}

} // namespace kobanza
