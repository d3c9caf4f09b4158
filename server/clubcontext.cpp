/*
 * Builds the relay line from the sender's display name and sends it to everyone at the table
 * except the sender.
 */
#include "clubcontext.h"

#include "session.h"
#include "wire/lobby_lines.h"

namespace kobanza::club {

void ClubContext::relayAt(const Table &table, const Session &from, const QString &text)
{
    sendToEach(table.everyone(), wire::RelayedLine(from.display, text), &from);
}

} // namespace kobanza::club
