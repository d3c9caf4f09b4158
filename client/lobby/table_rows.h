#pragma once

#include "lobby/lobby_messages.h"

#include <QString>

namespace kobanza {

// The colour a table label is drawn in: waiting members red, games blue,
// the member's own waiting or applying row black.
enum class LabelColour { Plain, Red, Blue, Black };
// The status button of the member's own table: yellow while he waits
// ("待状態"), red when an application came ("申込有").
enum class StatusColour { Plain, Yellow, Red };

// What a table is doing: read once from the table's line, or set by the
// member's own waiting and applying. Each state has one caption.
enum class TableState {
    Vacant, // "空席"
    Waiting, // "対局待": a member waits for an opponent
    Adjourned, // "対局待": a member waits to resume an adjourned game ("打掛再開")
    Negotiating, // "交渉中"
    Playing, // "対局中"
    Reviewing, // "検討中"
    Ended, // "終了"
    Processing, // "処理中"
    OwnWaiting, // "待状態": the member's own waiting, confirmed by the club
    Applied, // "申込有": an application came to the member's table
};

// The caption of the table button in a state.
QString StatusText(TableState state);

// One table of the room, as its line of the table list shows it.
struct TableRow {
    static inline const QString kVacant = StatusText(TableState::Vacant);

    int number = 0;               // the table index, fixed
    TableState state = TableState::Vacant;
    QString status = kVacant; // caption of the table button: StatusText(state)
    StatusColour statusColour = StatusColour::Plain;
    QString firstLabel;           // waiting member (name, grade, wish) or first player
    QString secondLabel;          // second player, beginning with "対"
    QString spectators;           // number of spectators; empty when none
    QString moves;                // move count of a game in progress (3 characters)
    LabelColour firstColour = LabelColour::Plain;
    LabelColour secondColour = LabelColour::Plain;
    QString firstId;              // waiting member or first player
    QString secondId;             // second player
    int wish = 0;                 // 0 none, 2 same level, 4 a bit stronger, 5 a bit weaker, 6 teach me
    int waitingPoints = 0;
    int offeredBoardSize = 19;    // board size of the waiting member's offer
    bool sameDirection = false;   // the waiting member plays with the same-direction board
    bool noWatch = false;         // the game may not be watched
    bool noReview = false;        // the review may not be joined
    QString firstPlayerName;      // ranking room: names without rank
    QString secondPlayerName;

    bool operator==(const TableRow &) const = default;

    // Spectators as a number (0 when none).
    int spectatorCount() const;
    void setState(TableState value)
    {
        state = value;
        status = StatusText(value);
    }
    // A member waits at the table, to play or to resume (the button applies).
    bool offersGame() const { return state == TableState::Waiting || state == TableState::Adjourned; }
    // A member waits at the table: another's offer or the member's own.
    bool hasWaitingMember() const { return offersGame() || state == TableState::OwnWaiting; }
};

// What a table line's effect depends on besides the line.
struct TableLineContext {
    bool waiting = false; // while the member waits, "nego" keeps a table's status text
    bool rankingRoom = false;    // player names and ranks are split out of the labels
    bool narrowGeneralRoom = false; // general room on a screen of the narrow class: fewer blanks
};

// Applies one table line to its row. Lines of the member's own table are
// never given here.
void ApplyTableLine(TableRow &row, const lobbymsg::TableLine &line, const TableLineContext &context);

} // namespace kobanza
