// The club's side of two members agreeing a game: the lines they negotiate
// with go to the other member at the table and nobody else (a waiting
// member alone speaks to nobody), and a member
// who gives his table up and returns to the lobby is sent the room as it
// stands, as at login.
#include "gameserver.h"

#include "wire/lobby_lines.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcClubMatch, "kobanza.club.match")

namespace kobanza::club {

bool GameServer::relayNegotiation(Session &s, const QString &text)
{
    // Lines at a game, a watched game or no table are table talk as before.
    if (s.seatChannel == 0)
        return false;
    const Table &t = roomOf(s).table(s.seatChannel);
    if (t.state == Table::State::Playing)
        return false;
    Session *other = t.first == &s ? t.second : t.second == &s ? t.first : nullptr;
    if (t.state != Table::State::Negotiating || !other) {
        qCDebug(lcClubMatch) << "a negotiation line with nobody to answer it:" << s.userId;
        return true;
    }
    send(*other, wire::RelayedLine(s.display, text));
    return true;
}

} // namespace kobanza::club
