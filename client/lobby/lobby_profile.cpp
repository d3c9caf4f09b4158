// Member profiles from the lobby: the request from the entrants list and
// the club's answer in the profile panel.
#include "lobby/lobby.h"

#include "link/link.h"
#include "wire/grades.h"

namespace kobanza {

void Lobby::requestProfile(int entrantIndex)
{
    if (m_left || entrantIndex < 0 || entrantIndex >= m_entrants.size())
        return;
    const lobbymsg::Entrant &e = m_entrants.items()[entrantIndex].entrant;
    const NameAndGrade split = SplitNameAndGrade(e.name);
    m_profilePanel.caption = split.grade.isEmpty() ? split.name : split.name + u' ' + split.grade;
    m_waitingProfile = true;
    m_link.sendMessage(wire::ProfileRequestLine(e.userId, false));
    emit profileChanged();
}

void Lobby::handle(const lobbymsg::ProfileReply &m)
{
    // The boxes are emptied and filled with what the answer holds.
    m_profilePanel.profile = Profile::fromAnswer(m.text);
    m_profilePanel.visible = true;
    m_waitingProfile = false;
    emit profileChanged();
}

void Lobby::closeProfile()
{
    m_profilePanel.visible = false;
    emit profileChanged();
}

} // namespace kobanza
