// The lobby hands over to the rankings window.
#include "lobby/lobby.h"
#include "lobby/lobby_texts.h"

#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "wire/rankings.h"

namespace kobanza {

// Games mode has its own offer check, while WinRate and Points share rankingsOffered(); if the
// mode isn't offered, the lobby is busy, or it has left, the call does nothing.
void Lobby::openRankings(RankingMode mode)
{
    const bool games = mode == RankingMode::Games;
    if (games ? !gamesRankingOffered() : !rankingsOffered())
        return;
    if (m_busy || m_left)
        return;
    // A member still waiting at a table gets only a notice, worded per mode, and no request goes
    // out.
    if (isWaiting()) {
        m_dialogs.inform(games ? lobbytext::kReleaseWaiting : lobbytext::kReleaseForRankings);
        return;
    }
    // The lobby-out line is sent before the request, and the tick stops; rankingsRequested passes
    // the mode to whoever shows the rankings.
    sendLobbyOut();
    wire::RankingRequest request;
    request.kind = games ? wire::RankingKind::Games
                         : (mode == RankingMode::WinRate ? wire::RankingKind::WinRate : wire::RankingKind::Points);
    m_link.sendMessage(wire::RankingRequestLine(request));
    m_tick->stop();
    emit rankingsRequested(mode);
}

} // namespace kobanza
