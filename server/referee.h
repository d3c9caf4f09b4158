#pragma once

#include "wire/table_text.h"

#include <QString>

namespace kobanza::club {

class ClubContext;
struct GameRecordRow;
struct Session;
struct Table;

// The referee of the tables: it reads what the two players of a game say
// into the club's copy of the game (gameplay.h), echoes the lines a
// player's client waits for, counts the final position itself, and stores
// every ended game with the result its own lines support; points move only
// for a rated game whose result nobody disputes.
class Referee {
public:
    explicit Referee(ClubContext &club);

    // What the member said at the table, as recognised (`text` as it was
    // relayed). Nothing happens for anybody but the table's two players.
    void observe(Session &s, Table &t, const QString &text, const wire::TableText &said);
    // The member leaves his seat while the game goes on (SeatReturn notes
    // when).
    void observeLeave(Session &s, Table &t);

    // Stores the game at the table with this result: the winner's seat
    // (-1: none), the kind code; `disputed`: a claim nobody confirmed;
    // `contested`: agreed against the club's own count. A game stored with
    // a lone claim before is brought up to date. The stored game's row id
    // (-1 when it could not be stored).
    qint64 recordResult(const QString &room, Table &t, int winner, const QString &kind, bool disputed,
                        bool contested = false);

    // unreported.cpp: the result a ranking login brings along, for the
    // member's game still kept at its table or his latest stored one.
    void settleUnreported(const Session &s, const QString &report);

private:
    void observeGame(Session &s, Table &t, int seat, const wire::GameLine &line);
    // A verdict of the count: the club counts the game itself and settles
    // the result when both verdicts are in.
    void observeCount(const QString &room, Table &t, int seat, const wire::count::CountLine &line);
    // The points of a rated result, and the result in both members' histories.
    void movePoints(GameRecordRow &row, const Table &t, int winner, const QString &kind);

    ClubContext &m_club;
};

} // namespace kobanza::club
