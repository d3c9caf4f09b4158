#pragma once

#include "wire/tournament_records.h"

#include <QString>
#include <QStringList>

namespace kobanza::club {

class ClubContext;
struct GameRecordRow;
struct Session;

// The records of the games played in the tournament and league rooms, as
// the record window asks for them ("大会棋譜"): the newest list and one
// record of it. These lines are answered also on a connection that has
// not logged in to a room; each of them starts its login minute again.
class TournamentArchive {
public:
    explicit TournamentArchive(ClubContext &club);

    // "/taikaikif": the newest records, at most wire::kMaxTournamentRecords.
    // The connection keeps which games it was listed, so that a number it
    // asks for names the game it saw even when newer games ended meanwhile.
    void sendList(Session &s);
    // "/RQEKIF" + number: entry `number` of the list this connection was
    // sent (of the newest list when it was sent none); "/SNDKIF" alone when
    // the number names no record.
    void sendRecord(Session &s, const QString &argument);

private:
    // Before a login the connection's login minute starts again.
    void renew(Session &s);

    ClubContext &m_club;
};

// The rooms whose games are tournament records.
QStringList TournamentRoomCodes();
// A stored game as the record window reads it: black's and white's
// panels, the conditions, and the moves seen from black's side (the
// players of these rooms see the board from opposite sides). Entries that
// do not read as moves are left out.
wire::TournamentRecord TournamentRecordOf(const GameRecordRow &row);
// The list entry of a stored game: date, room, players, handicap, result.
QString TournamentEntryOf(const GameRecordRow &row);

} // namespace kobanza::club
