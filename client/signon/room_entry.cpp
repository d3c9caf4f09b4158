// The room-choice panel of the start window: each room's checks, and a
// pending game found by the start button; RoomLogin takes it from there.

#include "signon/start_window.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "wire/grades.h"
#include "wire/rooms.h"
#include "signon/pending_game.h"
#include "signon/room_login.h"
#include "signon/room_rules.h"

namespace kobanza {

namespace {
const QString kBoardDirection =
    QStringLiteral("碁盤方向が逆方向になっていませんので、このままでは対局できません。観戦のみの機能となります。");
const QString kServerStopped = QStringLiteral("現在対局サーバ停止中ですのでご利用できません。");
} // namespace

std::optional<int> StartWindow::readPoints() const
{
    return m_ports.files.points();
}

// --- room buttons --------------------------------------------------------------

bool StartWindow::rankingChecks()
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_state.identity;
    if (m_state.notice.serverStopped == 1 && !f.exists(files::HostOverride)) {
        m_ports.dialogs.inform(QStringLiteral("現在ランキング対局サーバ停止中です。他の対局室をご利用ください。"));
        return false;
    }
    if (f.exists(files::BoardSameDirection)) {
        m_ports.dialogs.inform(kBoardDirection);
        id.watchOnly = true;
    }
    if (f.exists(files::UserId)) {
        id.userId = f.readText(files::UserId).trimmed();
        if (room::IdLooksInvalid(id.userId)) {
            m_ports.dialogs.inform(QStringLiteral("IDが不正です。"));
            return false;
        }
    } else {
        id.userId = Identity::kNonMemberId;
    }
    if (f.exists(files::UnreportedResult))
        f.remove(files::PendingGame);
    id.points = readPoints().value_or(id.points);
    if (id.points >= 9000) {
        m_ports.dialogs.inform(QStringLiteral("師範格の方はこの部屋はご利用できません。"));
        return false;
    }
    m_state.room.inRankingRoom = true;
    m_state.room.roomCode = QStringLiteral("ra");
    return true;
}

void StartWindow::rankingClicked()
{
    if (m_view.busy)
        return;
    if (rankingChecks())
        m_login->enter();
}

void StartWindow::generalClicked()
{
    if (m_view.busy)
        return;
    const LocalFiles &f = m_ports.files;
    Identity &id = m_state.identity;
    if (m_state.notice.serverStopped == 2) {
        m_ports.dialogs.inform(kServerStopped);
        return;
    }
    if (id.watchOnlyEverywhere)
        id.watchOnly = true;
    if (!f.exists(files::UserId))
        id.userId = Identity::kNonMemberId;
    m_state.room.inFreeRoom = true;
    m_state.room.roomCode = QStringLiteral("gr");
    m_state.room.flipBoardCodes = f.exists(files::BoardSameDirection);
    m_login->enter();
}

void StartWindow::clubClicked()
{
    if (m_view.busy)
        return;
    const LocalFiles &f = m_ports.files;
    const NoticeValues &n = m_state.notice;
    if (n.clubRoomKey != QStringLiteral("XXX")) {
        if (!f.exists(files::ClubRoomKey)) {
            m_ports.dialogs.inform(QStringLiteral("この対局室は現在特殊利用で通常の方は利用できません。"));
            return;
        }
        if (f.readText(files::ClubRoomKey).trimmed() != n.clubRoomKey) {
            m_ports.dialogs.inform(QStringLiteral("この対局室利用のキーが合致しません。"));
            return;
        }
    }
    m_state.room.roomCode = QStringLiteral("sp");
    m_state.room.inFreeRoom = true;
    if (n.serverStopped == 2) {
        m_ports.dialogs.inform(kServerStopped);
        return;
    }
    if (f.exists(files::BoardSameDirection)) {
        m_ports.dialogs.inform(kBoardDirection);
        m_state.identity.watchOnly = true;
    }
    if (!f.exists(files::UserId))
        m_state.identity.userId = Identity::kNonMemberId;
    m_login->enter();
}

void StartWindow::tournamentClicked()
{
    if (m_view.busy)
        return;
    LocalFiles &f = m_ports.files;
    Identity &id = m_state.identity;
    RoomState &r = m_state.room;
    const NoticeValues &n = m_state.notice;
    if (id.watchOnly) {
        m_ports.dialogs.inform(QStringLiteral("非会員の方は大会・リーグ戦対局室をご利用できません。"));
        return;
    }
    if (f.exists(files::BoardSameDirection)) {
        m_ports.dialogs.inform(kBoardDirection);
        id.watchOnly = true;
    }
    if (n.serverStopped == 2) {
        m_ports.dialogs.inform(kServerStopped);
        return;
    }
    r.tournamentResultsOnly = false;
    r.leagueResultsOnly = false;
    r.resultsOnlyNoticeShown = false; // told once per visit, not once per run
    if (n.clubRoomRealName && f.exists(files::FullName))
        id.handleName = f.readText(files::FullName).trimmed();
    id.points = readPoints().value_or(id.points);
    if (!room::MeetsEntryCondition(n.tournamentEntryCode, id.points)) {
        m_ports.dialogs.inform(QStringLiteral("条件に合いませんので参加できません。"));
        return;
    }
    if (id.points >= 9000)
        return;
    if (n.tournamentBoardSize == 13 || n.tournamentBoardSize == 9)
        r.tournamentBoard = n.tournamentBoardSize;

    const bool league = m_view.tournamentCaption.contains(QStringLiteral("ﾘｰｸﾞ"));
    if (f.exists(files::TournamentClass)) {
        if (league) {
            r.roomCode = QStringLiteral("le");
            r.tournamentClass = 9;
        } else {
            const QStringList cls = f.readValues(files::TournamentClass);
            const QString code = cls.value(0).trimmed();
            if (wire::TournamentClassOfRoom(code) == 0 || wire::TournamentClassOfRoom(code) == 9) {
                f.remove(files::TournamentClass); // not a tournament class: ask again next time
                return;
            }
            r.roomCode = code;
            id.gradeText = cls.value(1).trimmed();
            r.tournamentClass = wire::TournamentClassOfRoom(code);
            m_ports.dialogs.inform(room::ClassMessage(code));
        }
    } else if (!room::InTournamentPeriod(m_ports.clock.now().date(), n.startMonth, n.startDay, n.endMonth, n.endDay)) {
        if (league) {
            if (!m_ports.dialogs.askYesNo(QStringLiteral("現在ﾘｰｸﾞ戦は催されていませんが、前回ﾘｰｸﾞ戦の成績は見れます。成績を見ますか。？")))
                return;
            r.roomCode = QStringLiteral("le");
            r.tournamentClass = 9;
            r.leagueResultsOnly = true;
        } else {
            if (!m_ports.dialogs.askYesNo(QStringLiteral("現在大会は催されていませんが、前回大会の成績は見れます。成績を見ますか。？")))
                return;
            r.roomCode = QStringLiteral("mm");
            r.tournamentClass = 1;
            r.tournamentResultsOnly = true;
        }
    } else {
        if (!m_ports.dialogs.askYesNo(QStringLiteral("エントリーしますか？。")))
            return;
        id.gradeText = f.gradeText().value_or(QString());
        const QString code = league ? QStringLiteral("le") : room::ClassForPoints(id.points);
        r.roomCode = code;
        r.tournamentClass = wire::TournamentClassOfRoom(code);
        f.writeValues(files::TournamentClass, {code, id.gradeText});
        f.writeInt(files::TournamentEndMonth, n.endMonth);
        f.writeInt(files::TournamentEndDay, n.endDay);
        f.writeAll(files::TournamentTable, QString());
        if (const QString message = room::ClassMessage(code); !message.isEmpty())
            m_ports.dialogs.inform(message);
    }
    const QString time = n.tournamentTimeCode;
    r.nhkTime = time == QStringLiteral("NHK");
    if (!r.nhkTime && time.size() == 3) {
        r.tournamentTimeMinutes = time.left(2).toInt();
        r.tournamentTimeKind = time[2] == u'X' ? QStringLiteral("BB") : QStringLiteral("CC");
    }
    if (!f.exists(files::UserId))
        id.userId = Identity::kNonMemberId;
    m_login->enter();
}

void StartWindow::chatClicked()
{
    // No login to a room whose window cannot be shown.
    if (m_view.busy || !m_view.chatRoomBuilt)
        return;
    if (m_state.notice.serverStopped == 2) {
        m_ports.dialogs.inform(kServerStopped);
        return;
    }
    m_state.room.roomCode = QStringLiteral("ch");
    if (!m_ports.files.exists(files::UserId))
        m_state.identity.userId = Identity::kNonMemberId;
    m_login->enter();
}

void StartWindow::roomEndClicked()
{
    m_login->cancel();
    emit reloadRequested(true);
}

// --- a pending game found by the start button ---------------------------------------

// True when the start button's work ends here.
bool StartWindow::handlePendingGame()
{
    LocalFiles &f = m_ports.files;
    const auto text = f.readAll(files::PendingGame);
    const auto game = text ? ParsePendingGame(*text) : std::nullopt;
    f.remove(files::PendingGame);
    if (!game) {
        startClicked(); // unreadable: dropped, and the start goes on normally
        return true;
    }
    if (const auto port = f.readInt(files::ServerPort); port && *port >= 1 && *port <= 65535)
        m_ports.link.setServerPort(*port);
    if (!f.exists(files::InterruptedGame))
        f.writeText(files::InterruptedGame, game->interruptedRecord);
    if (game->roomCode != QStringLiteral("ra"))
        return true;
    if (rankingChecks())
        m_login->enter(*game);
    return true;
}

} // namespace kobanza
