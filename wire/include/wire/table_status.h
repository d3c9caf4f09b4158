#pragma once

#include <QString>
#include <optional>

namespace kobanza::wire {

// A table-status line: the server sends one per change of a table to
// everybody in the room. Its shape: the channel in three digits, a status
// word, "*" and the IDs, and three ":"-separated fields (options, names,
// people at the table):
//   vacant   "001vacant"
//   waiting  "001wait*" ID points(4) ":" options ":" ["#"] display ":" people
//   adjourned "001utikake*" ID points(4) "::" ["#"] display "(対" opponent "):" people
//   negotiating "001nego*" ID ID "::" display "対" display ":" people
//   playing  "001fight*" ID ID "@" moves(3) "::" display "対" display ":" people
//   review   "001kentou*" ID ID "::" display "対" display ":" people
//            ("nkentou*" when the players review alone)
struct TableStatus {
    enum class State { Vacant, Waiting, Adjourned, Negotiating, Playing, Reviewing, ReviewingAlone };
    int channel = 0;
    State state = State::Vacant;
    QString firstId, firstDisplay;   // waiting member or first player
    QString secondId, secondDisplay; // second player
    int firstPoints = 0;             // waiting member's points
    bool sameDirection = false;      // "#" before the waiting member's name
    QString options;                 // waiting options ("%21234", "#13", ...)
    QString resumeOpponent;          // adjourned: the opponent named by the waiting member
    int moves = 0;
    int people = 0;
};

QString TableStatusLine(const TableStatus &status);

// A table-status line as the lobby reads it. Status words and the "*" and
// "@" fields are looked for outside the names field, so that a name never
// reads as one of them.
struct TableStatusFields {
    enum class Kind { Vacant, Waiting, Adjourned, Game };
    int channel = 0;
    Kind kind = Kind::Vacant;
    bool hasStar = false;     // "*" present: firstId and afterId are set
    QString firstId;          // 8 characters after "*"
    QString afterId;          // the 8 characters after the ID
    bool hasMoves = false;
    QString moves;            // 3 characters after the last "@"
    bool percent = false;     // waiting options present
    bool nego = false, end = false, shori = false, kentou = false, nkentou = false;
    bool fight = false, nfight = false;
    QString field1;           // options
    QString field2;           // names
    QString field3;           // people at the table
};

// True for a line in the shape the server writes table lines in: three
// digits followed at once by "%" or a status word. A line the server
// relays from a member begins with his name and a blank, never so.
bool IsTableStatusShape(QStringView line);

// The fields of a table-status line; nothing for a line not of that shape
// or whose status word is none the lobby knows.
std::optional<TableStatusFields> ParseTableStatus(const QString &line);

} // namespace kobanza::wire
