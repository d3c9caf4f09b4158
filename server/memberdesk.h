#pragma once

#include <QString>

namespace kobanza::club {

class ClubContext;
struct Session;

// What a member asks of the member store: his own profile to keep, another
// member's profile, points history and results, and the rankings.
class MemberDesk {
public:
    explicit MemberDesk(ClubContext &club);

    // "/PROFIL": members only; the text is cleaned and bounded.
    void setProfile(Session &s, const QString &text);
    // "/RQEPFL": a blocked or unknown member's profile is empty.
    void sendProfile(Session &s, const QString &id);
    // "/GRFDATA": the member's points history.
    void sendHistory(Session &s, const QString &id);
    // "/SEISEKI": points, totals and the last games.
    void sendResults(Session &s, const QString &id);
    // A ranking request; rankings.cpp computes the answer.
    void sendRanking(Session &s, const QString &line);

private:
    ClubContext &m_club;
};

} // namespace kobanza::club
