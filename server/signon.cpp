/*
 * Turns a client's login line into an admitted session. admit parses the line and drops any
 * connection whose user ID is not well shaped, then hands non-member IDs to admitGuest and every
 * other ID to admitMember. Only when that returns true are loggedIn, room and the talk refusal set
 * on the session. A guest gets a temporary ID when he sent the non-member ID or an ID already
 * live. A member must exist unblocked, have passed the member check from this address within the
 * window, and not be logged in already.
 */
#include "signon.h"

#include "clubconfig.h"
#include "clubcontext.h"
#include "connections.h"
#include "membercheck.h"
#include "memberstore.h"
#include "wire/grades.h"
#include "wire/handles.h"
#include "wire/lobby_lines.h"
#include "wire/user_ids.h"

namespace kobanza::club {

namespace {

constexpr int kMaxNonMemberNameBytes = 12;

QString noticeOf(wire::AccountNotice::Kind kind)
{
    return wire::AccountNoticeLine({kind, {}});
}

} // namespace

SignOn::SignOn(ClubContext &club, MemberCheckLog &checks, Connections &connections)
    : m_club(club)
    , m_checks(checks)
    , m_connections(connections)
{
}

std::optional<SignOn::Admission> SignOn::admit(Session &s, const QString &line)
{
    const auto login = wire::ParseLogin(line);
    if (!login || !wire::IsUserIdShape(login->userId)) {
        m_connections.drop(s); // not a client of this club
        return std::nullopt;
    }
    Admission admission{*login, {}};
    const bool nonMember = login->userId == wire::kNonMemberId || wire::IsTemporaryId(login->userId);
    if (!(nonMember ? admitGuest(s, *login, admission.notice) : admitMember(s, *login)))
        return std::nullopt;
    s.loggedIn = true;
    s.room = login->room;
    // A talk refusal in the login line is ignored in the "ch" room.
    s.refusesTalk = login->refusesTalk && login->room != u"ch";
    return admission;
}

bool SignOn::admitGuest(Session &s, const wire::LoginLine &login, QString &notice)
{
    QString id = login.userId;
    // A live session already holding the requested temporary ID forces a fresh one, so two guests
    // never share an ID.
    if (id == wire::kNonMemberId || m_connections.liveSession(id))
        id = allocateTempId();
    // Empty means allocateTempId found no free number, and the connection is dropped.
    if (id.isEmpty()) {
        m_connections.drop(s);
        return false;
    }
    // The client is told its new ID only when the ID changed and the room is not "ch"; the ranking
    // room uses its own notice kind.
    if (id != login.userId && login.room != u"ch")
        notice = wire::AccountNoticeLine(
            {login.room == u"ra" ? wire::AccountNotice::Kind::RankingRoomId : wire::AccountNotice::Kind::GeneralRoomId,
             id});
    QString name = wire::CleanGuestName(login.name, kMaxNonMemberNameBytes);
    if (m_club.members().nameHoldsHandle(name))
        name = QStringLiteral("ゲスト"); // a guest never passes for a member
    // An unknown grade is left empty, so the display then ends in a blank.
    const QString grade = IsGradeName(login.grade) ? login.grade : QString();
    s.userId = id;
    s.member = false;
    s.talkName = name;
    s.display = name + u' ' + grade;
    s.points = 0;
    return true;
}

bool SignOn::admitMember(Session &s, const wire::LoginLine &login)
{
    using Kind = wire::AccountNotice::Kind;
    MemberStore &store = m_club.members();
    const ClubConfig &config = m_club.config();
    const auto member = store.find(login.userId);
    if (!member || member->blocked) {
        m_connections.refuseAndClose(s, noticeOf(Kind::IdDeleted));
        return false;
    }
    // The window is configured in seconds, but passedRecently and admit take milliseconds.
    const qint64 window = qint64(config.memberCheckWindowSeconds) * 1000;
    if (!m_checks.passedRecently(member->userId, s.peer, m_club.now(), window)) {
        // Not a restriction: a fresh sign-on passes the member check again.
        m_connections.refuseAndClose(s, noticeOf(Kind::SignOnAgain));
        return false;
    }
    // Only the exempt staff ID may log in while already connected; anyone else is refused as a
    // duplicate.
    if (m_connections.liveSession(member->userId) && member->userId != config.exemptStaffId) {
        m_connections.refuseAndClose(s, noticeOf(Kind::DuplicateLogin));
        return false;
    }
    // The admission is used up here: another login needs another member
    // check (leaving the room renews it).
    if (!m_checks.admit(member->userId, s.peer, m_club.now(), window)) {
        m_connections.refuseAndClose(s, noticeOf(Kind::SignOnAgain));
        return false;
    }
    const QString grade = GradeOfPoints(member->points);
    s.userId = member->userId;
    s.member = true;
    // The session's points are clamped to 0..9999, while the grade above comes from the unclamped
    // stored points.
    s.points = qBound(0, member->points, 9999);
    // In the ranking room the grade joins the handle in the talk name, and the display adds the
    // rank, as handle+grade, blank, 3位.
    if (login.room == u"ra") {
        s.talkName = member->handle + grade;
        s.display = s.talkName + u' ' + QString::number(store.rankOf(member->userId)) + u'位';
    } else {
        s.talkName = member->handle;
        s.display = member->handle + u' ' + grade;
    }
    return true;
}

void SignOn::sendOwnScore(Session &s)
{
    MemberStore &store = m_club.members();
    const auto member = store.find(s.userId);
    // Sends nothing when the session's ID is not in the store, as with a guest.
    if (!member)
        return;
    const QString grade = GradeOfPoints(member->points);
    // The last field joins wins, losses, a fixed 0 and the manipulation count, as 12:7:0:1.
    m_club.send(s, wire::OwnScoreLine(member->handle + u' ' + grade, s.points, store.rankOf(s.userId),
                                      QStringLiteral("%1:%2:0:%3")
                                          .arg(member->wins)
                                          .arg(member->losses)
                                          .arg(store.manipulations(s.userId))));
}

QString SignOn::allocateTempId()
{
    // Tries every number from m_nextTempId once, wrapping 99999 back to 1. The counter advances
    // even when an ID is returned, so the next guest starts past it.
    for (int tries = 0; tries < 100000; ++tries) {
        const QString id = wire::TemporaryId(m_nextTempId);
        m_nextTempId = m_nextTempId >= 99999 ? 1 : m_nextTempId + 1;
        if (!m_connections.liveSession(id))
            return id;
    }
    return {};
}

} // namespace kobanza::club
