#pragma once

#include "gameplay.h"
#include "wire/table_text.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kobanza::wire {
struct TableEntry;
}

namespace kobanza::club {

class ClubContext;
class Seating;
class Watching;
struct Session;

// One of the general room's two pair-go tables (channels 81 and 82): four
// seats, a and c one pair, b and d the other, and the spectators.
struct PairGoTable {
    std::array<Session *, 4> seats{};
    QList<Session *> spectators;
    bool playing = false;  // all four sat down: the game is on until its players leave
    int moves = 0;
    GameLog game;          // the club's copy, pair a/c as seat 0 and pair b/d as seat 1

    int seated() const;
    bool empty() const { return seated() == 0 && spectators.isEmpty(); }
    // The people its status line counts: during the game its four seats
    // (a player gone meanwhile included, as the lobby counts the spectators
    // beyond four) and the spectators.
    int people() const;
    QList<Session *> everyone() const;
};

// The general room's pair-go tables: a member enters a table's channel,
// takes a seat a .. d or watches ("k"); the consent lines of a pair go to
// the room with the sender's name from his session; the game lines of a
// pair game go to its three other players and its spectators only.
//
// A member sits or watches at one table at a time: taking a seat or
// watching takes him off whatever he had at a pair table, off the game he
// watched at an ordinary table and, for a seat, off his ordinary table.
// Every way off a pair table (leaving his seat, leaving the channel, his
// line going) goes through leave(), which looks for him in every list of
// both tables, so that no list keeps a member who went.
class PairGo {
public:
    PairGo(ClubContext &club, Watching &watching, Seating &seating);

    // A table entry for a pair table's channel in the general room (true
    // when it was one): the member is sent the table as it stands, and may
    // take a seat or watch there. He keeps what he has at the other table
    // until he does.
    bool enter(Session &s, const wire::TableEntry &entry);
    // The member leaves every seat and every spectators list of the pair
    // tables he is in, and looks at no pair table any more.
    void leave(Session &s);
    // The member's line broke: the other players of a pair game he plays
    // are told ("/PKAISENDAN" and his name), and their game ends there.
    void lineBroke(const Session &s);
    // A table text in the general room that is the pair tables' (true):
    // their seat and consent lines, and what is said at a pair table.
    bool talk(Session &s, const QString &text, const wire::TableText &said);
    // The status lines of the pair tables in use, for a member who enters
    // the general room.
    void sendPicture(Session &s);

private:
    void takeSeat(Session &s, const std::optional<wire::pair::SeatLine> &line);
    void watch(Session &s, PairGoTable &t);
    void askConsent(Session &s, const std::optional<wire::pair::ConsentRequest> &request);
    void answerConsent(Session &s, const wire::pair::ConsentAnswer &answer);
    void withdraw(Session &s);
    bool relayAtTable(Session &s, const QString &text, const wire::TableText &said);
    // Takes the member off every list of both tables; the room is told of
    // each table he was at.
    void release(Session &s);
    // The table's status line to the member's room.
    void announce(const Session &s, int table);

    ClubContext &m_club;
    Watching &m_watching;
    Seating &m_seating;
    std::array<PairGoTable, 2> m_tables{};
};

} // namespace kobanza::club
