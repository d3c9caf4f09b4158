#pragma once

#include "wire/table_text.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kobanza::club {

class ClubContext;
class Watching;
struct Room;
struct Session;
struct Table;

// How far the two players of a finished game have agreed a post-game
// review, and who joined it.
struct ReviewState {
    std::array<bool, 2> asked{}; // the seat asked the other for a review
    bool on = false;             // agreed: the table is in review
    bool othersMayJoin = false;  // "/HANSEIOK" rather than "/HANSEIOK*"
    QStringList joined;          // the user IDs of the third parties who joined
};

// The post-game review at a finished game's table. Once one player asks
// ("/HANSEI") and the other accepts ("/HANSEIOK" or "/HANSEIOK*"), the
// review's lines (white's replay, the variations, erases, acknowledgements
// and comments) go between the two players and the third parties who
// joined, and to nobody else. A member who asks for the table is let in
// when the players allowed it and is sent the club's copy of the moves;
// otherwise he is refused. A review line from someone not in a review is
// logged and goes nowhere.
class PostReview {
public:
    PostReview(ClubContext &club, Watching &watching);

    // What the member said at a table. True when it was a review's line and
    // has been dealt with; false leaves it to the table's ordinary relay
    // (the request and its answers among them, after they are noted here).
    bool talk(Session &s, const QString &text, const wire::TableText &said);
    // The member asks for the table. True when the table is in review and
    // he is no player of it: he joins, or is refused.
    bool enter(Session &s, Table &t);

private:
    void note(Table &t, int seat, const wire::GameLine &line);
    bool inReview(const Session &s, const Table &t) const;
    QList<Session *> reviewers(const Table &t) const;

    ClubContext &m_club;
    Watching &m_watching;
};

} // namespace kobanza::club
