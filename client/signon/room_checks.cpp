/*
 * Per-room admission checks run before a room login. Each check reads notice values and marker
 * files, tells the member why on refusal and returns false, and on success writes the room code
 * and flags into the shared RoomState. They also adjust the shared Identity: watch-only, user ID,
 * points, handle and grade. Tournament entry settles its class through chooseTournamentClass,
 * which may ask the member and writes class and period files.
 */
#include "signon/room_checks.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "signon/room_rules.h"
#include "wire/rooms.h"

#include <QStringList>

namespace kobanza {

namespace {
const QString kBoardDirection =
    QStringLiteral("碁盤方向が逆方向になっていませんので、このままでは対局できません。観戦のみの機能となります。");
const QString kServerStopped = QStringLiteral("現在対局サーバ停止中ですのでご利用できません。");
} // namespace

RoomChecks::RoomChecks(Ports ports, Identity &identity, RoomState &room, const NoticeValues &notice)
    : m_ports(ports)
    , m_identity(identity)
    , m_room(room)
    , m_notice(notice)
{
}

bool RoomChecks::ranking()
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_identity;
    // Ranking is refused when the notice's stop value is 1 unless the host-override file exists;
    // the other rooms test for value 2 instead.
    if (m_notice.serverStopped == 1 && !f.exists(files::HostOverride)) {
        m_ports.dialogs.inform(QStringLiteral("現在ランキング対局サーバ停止中です。他の対局室をご利用ください。"));
        return false;
    }
    // A same-direction board file does not refuse entry; it only turns the member to watch-only
    // after the message.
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
        // With no user-ID file the member goes in under the non-member ID, and the ID validity
        // check is skipped.
        id.userId = Identity::kNonMemberId;
    }
    // An unreported result on disk drops any pending game file.
    if (f.exists(files::UnreportedResult))
        f.remove(files::PendingGame);
    // Stored points replace the identity's points when present; at 9000 or more the room is
    // refused.
    id.points = f.points().value_or(id.points);
    if (id.points >= 9000) {
        m_ports.dialogs.inform(QStringLiteral("師範格の方はこの部屋はご利用できません。"));
        return false;
    }
    m_room.inRankingRoom = true;
    m_room.roomCode = wire::RoomCodeOf(wire::RoomKind::Ranking);
    return true;
}

bool RoomChecks::general()
{
    const LocalFiles &f = m_ports.files;
    Identity &id = m_identity;
    if (m_notice.serverStopped == 2) {
        m_ports.dialogs.inform(kServerStopped);
        return false;
    }
    // Watch-only everywhere carries over here, and the general room takes the board direction as
    // flipped codes rather than a message.
    if (id.watchOnlyEverywhere)
        id.watchOnly = true;
    if (!f.exists(files::UserId))
        id.userId = Identity::kNonMemberId;
    m_room.inFreeRoom = true;
    m_room.roomCode = wire::RoomCodeOf(wire::RoomKind::General);
    m_room.flipBoardCodes = f.exists(files::BoardSameDirection);
    return true;
}

bool RoomChecks::club()
{
    const LocalFiles &f = m_ports.files;
    const NoticeValues &n = m_notice;
    // Unless the notice key is the literal "XXX", the key file must exist and match it after
    // trimming.
    if (n.clubRoomKey != QStringLiteral("XXX")) {
        if (!f.exists(files::ClubRoomKey)) {
            m_ports.dialogs.inform(QStringLiteral("この対局室は現在特殊利用で通常の方は利用できません。"));
            return false;
        }
        if (f.readText(files::ClubRoomKey).trimmed() != n.clubRoomKey) {
            m_ports.dialogs.inform(QStringLiteral("この対局室利用のキーが合致しません。"));
            return false;
        }
    }
    m_room.roomCode = wire::RoomCodeOf(wire::RoomKind::Club);
    m_room.inFreeRoom = true;
    if (n.serverStopped == 2) {
        m_ports.dialogs.inform(kServerStopped);
        return false;
    }
    if (f.exists(files::BoardSameDirection)) {
        m_ports.dialogs.inform(kBoardDirection);
        m_identity.watchOnly = true;
    }
    if (!f.exists(files::UserId))
        m_identity.userId = Identity::kNonMemberId;
    return true;
}

bool RoomChecks::tournament(bool league)
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_identity;
    RoomState &r = m_room;
    const NoticeValues &n = m_notice;
    // Only watch-only set before this call refuses; the board-direction file below sets it without
    // refusing.
    if (id.watchOnly) {
        m_ports.dialogs.inform(QStringLiteral("非会員の方は大会・リーグ戦対局室をご利用できません。"));
        return false;
    }
    if (f.exists(files::BoardSameDirection)) {
        m_ports.dialogs.inform(kBoardDirection);
        id.watchOnly = true;
    }
    if (n.serverStopped == 2) {
        m_ports.dialogs.inform(kServerStopped);
        return false;
    }
    r.tournamentResultsOnly = false;
    r.leagueResultsOnly = false;
    r.resultsOnlyNoticeShown = false; // told once per visit, not once per run
    // With the notice's real-name flag, the handle is replaced by the stored full name.
    if (n.clubRoomRealName && f.exists(files::FullName))
        id.handleName = f.readText(files::FullName).trimmed();
    id.points = f.points().value_or(id.points);
    if (!room::MeetsEntryCondition(n.tournamentEntryCode, id.points)) {
        m_ports.dialogs.inform(QStringLiteral("条件に合いませんので参加できません。"));
        return false;
    }
    // Points of 9000 or more end the check with no message, even after the entry condition passed.
    if (id.points >= 9000)
        return false;
    // Only 13 or 9 change the board size; any other size keeps what the room state held.
    if (n.tournamentBoardSize == 13 || n.tournamentBoardSize == 9)
        r.tournamentBoard = n.tournamentBoardSize;
    if (!chooseTournamentClass(league))
        return false;
    const QString time = n.tournamentTimeCode;
    r.nhkTime = time == QStringLiteral("NHK");
    // A three-character code such as "30X" gives 30 minutes and kind "BB"; any other third
    // character gives "CC".
    if (!r.nhkTime && time.size() == 3) {
        r.tournamentTimeMinutes = time.left(2).toInt();
        r.tournamentTimeKind = time[2] == u'X' ? QStringLiteral("BB") : QStringLiteral("CC");
    }
    if (!f.exists(files::UserId))
        id.userId = Identity::kNonMemberId;
    return true;
}

// The class of this tournament: the one entered before, last results
// only outside the tournament period, or a new entry for the member's
// points. False when the member declines or the stored class is no class.
bool RoomChecks::chooseTournamentClass(bool league)
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_identity;
    RoomState &r = m_room;
    const NoticeValues &n = m_notice;
    // A stored class file wins over the period check: a league always takes the league code and
    // class 9, a tournament reuses the stored room code and grade.
    if (f.exists(files::TournamentClass)) {
        if (league) {
            r.roomCode = wire::RoomCodeOf(wire::RoomKind::League);
            r.tournamentClass = 9;
        } else {
            const QStringList cls = f.readValues(files::TournamentClass);
            const QString code = cls.value(0).trimmed();
            if (wire::TournamentClassOfRoom(code) == 0 || wire::TournamentClassOfRoom(code) == 9) {
                f.remove(files::TournamentClass); // not a tournament class: ask again next time
                return false;
            }
            r.roomCode = code;
            id.gradeText = cls.value(1).trimmed();
            r.tournamentClass = wire::TournamentClassOfRoom(code);
            m_ports.dialogs.inform(room::ClassMessage(code));
        }
    } else if (!room::InTournamentPeriod(m_ports.clock.now().date(), n.startMonth, n.startDay, n.endMonth, n.endDay)) {
        if (league) {
            if (!m_ports.dialogs.askYesNo(QStringLiteral("現在ﾘｰｸﾞ戦は催されていませんが、前回ﾘｰｸﾞ戦の成績は見れます。成績を見ますか。？")))
                return false;
            r.roomCode = wire::RoomCodeOf(wire::RoomKind::League);
            r.tournamentClass = 9;
            r.leagueResultsOnly = true;
        } else {
            if (!m_ports.dialogs.askYesNo(QStringLiteral("現在大会は催されていませんが、前回大会の成績は見れます。成績を見ますか。？")))
                return false;
            r.roomCode = wire::RoomCodeOf(wire::RoomKind::Master);
            r.tournamentClass = 1;
            r.tournamentResultsOnly = true;
        }
    } else {
        if (!m_ports.dialogs.askYesNo(QStringLiteral("エントリーしますか？。")))
            return false;
        // A new entry stores code and grade, the period's end month and day and an empty table, so
        // a later visit finds the class file and skips this question.
        id.gradeText = f.gradeText().value_or(QString());
        const QString code = league ? wire::RoomCodeOf(wire::RoomKind::League) : room::ClassForPoints(id.points);
        r.roomCode = code;
        r.tournamentClass = wire::TournamentClassOfRoom(code);
        f.writeValues(files::TournamentClass, {code, id.gradeText});
        f.writeInt(files::TournamentEndMonth, n.endMonth);
        f.writeInt(files::TournamentEndDay, n.endDay);
        f.writeAll(files::TournamentTable, QString());
        // The class message is shown only when not empty, unlike the stored-class branch above.
        if (const QString message = room::ClassMessage(code); !message.isEmpty())
            m_ports.dialogs.inform(message);
    }
    return true;
}

bool RoomChecks::chat()
{
    // The chat room checks only the server-stop value 2 and the user-ID file.
    if (m_notice.serverStopped == 2) {
        m_ports.dialogs.inform(kServerStopped);
        return false;
    }
    m_room.roomCode = wire::RoomCodeOf(wire::RoomKind::Chat);
    if (!m_ports.files.exists(files::UserId))
        m_identity.userId = Identity::kNonMemberId;
    return true;
}

} // namespace kobanza
