#pragma once

#include "wire/table_text.h"

#include <QString>
#include <functional>

namespace kobanza::club {

class ClubContext;
struct GameRecordRow;
struct Session;
struct Table;

// As long as a client waits for a silent opponent before it claims the
// game: two minutes of checks without an answer.
inline constexpr qint64 kAbsenceMs = 2 * 60 * 1000;

// The referee of the tables: it reads what the two players of a game say
// into the club's copy of the game (gameplay.h), echoes the lines a
// player's client waits for, counts the final position itself, and stores
// every ended game with the result its own lines support; points move only
// for a rated game whose result nobody disputes.
class Referee {
public:
    explicit Referee(ClubContext &club);

    // What the member said at the table, as recognised (`text` as it will
    // be relayed). Nothing happens for anybody but the table's two players.
    // False when the game does not allow the line (a move out of turn or
    // off the board, an answer to a request nobody made, a verdict before
    // the count): it is logged and goes to nobody.
    // `relay` sends the line on; it is called once the line is taken,
    // before what the line brings about (a result, the table's new status).
    bool observe(Session &s, Table &t, const QString &text, const wire::TableText &said,
                 const std::function<void()> &relay);
    // The member leaves his seat while the game goes on (SeatReturn notes
    // when); `broken`: his line broke.
    void observeLeave(Session &s, Table &t, bool broken);
    // A win claimed while the other player's line was gone is settled once
    // the line has been gone kAbsenceMs (true: settled now).
    bool settleAbsence(const QString &room, Table &t);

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
    using Accepted = std::function<void()>;
    // The reason the line is refused; empty when it is taken (`accepted`
    // has then been called).
    QString observeGame(Session &s, Table &t, int seat, const wire::GameLine &line, const Accepted &accepted);
    // A verdict of the count: the club counts the game itself and settles
    // the result when both verdicts are in.
    QString observeCount(const QString &room, Table &t, int seat, const wire::count::CountLine &line,
                         const Accepted &accepted);
    // The points of a rated result, and the result in both members' histories.
    void movePoints(GameRecordRow &row, const Table &t, int winner, const QString &kind);

    ClubContext &m_club;
};

} // namespace kobanza::club
