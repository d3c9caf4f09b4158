/*
 * Answers a member's requests about profiles, points histories, results and rankings. It reads or
 * writes the member store through ClubContext and sends one reply line on the asking session.
 */
#include "memberdesk.h"

#include "clubcontext.h"
#include "memberstore.h"
#include "membertext.h"
#include "rankings.h"
#include "session.h"
#include "wire/lobby_lines.h"

#include <QDateTime>

namespace kobanza::club {

namespace {
constexpr int kMaxProfileChars = 1000;
} // namespace

MemberDesk::MemberDesk(ClubContext &club)
    : m_club(club)
{
}

void MemberDesk::setProfile(Session &s, const QString &text)
{
    if (s.member)
        m_club.members().setProfile(s.userId, CleanMemberText(text, kMaxProfileChars));
}

void MemberDesk::sendProfile(Session &s, const QString &id)
{
    // Only the first eight characters are looked up, the length of a user ID. The ";;;;;" fallback
    // is six empty profile items.
    const auto member = m_club.members().find(id.left(8));
    const QString text = member && !member->blocked ? member->profile : QStringLiteral(";;;;;");
    m_club.send(s, wire::ProfileReplyLine(text));
}

void MemberDesk::sendHistory(Session &s, const QString &id)
{
    const auto member = m_club.members().find(id.left(8));
    m_club.send(s, wire::HistoryReplyLine(member ? member->history : QString()));
}

void MemberDesk::sendResults(Session &s, const QString &id)
{
    m_club.send(s, ResultsAnswerFor(m_club.members().find(id.left(8))));
}

void MemberDesk::sendRanking(Session &s, const QString &line)
{
    const auto request = wire::ParseRankingRequest(line);
    if (!request)
        return;
    // The year comes from the club's own clock, not directly from the system's, and is passed to
    // RankingAnswerFor.
    const int year = QDateTime::fromMSecsSinceEpoch(m_club.now()).date().year();
    m_club.send(s, RankingAnswerFor(m_club.members().list(), *request, year));
}

} // namespace kobanza::club
