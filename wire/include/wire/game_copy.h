#pragma once

#include "wire/game_lines.h"
#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The club's copy of a game: what a player asks for when his record has to
// be rebuilt (after a broken connection, a damaged record, or to continue
// an interrupted game), and what a watcher who joins a game in progress is
// given.
//
//   "/ERRSAIKAI" + table number   a player asks for the copy of his table's game;
//                                 relayed to the opponent as well, who then
//                                 rebuilds his board from the copy too
//   "/RETRY"                      the sender's record is damaged (game_lines.h:
//                                 RetryLine, GameCommand::Retry)
//   "GSS" reply                   "GSS", both panels, ":" and the conditions
//                                 (the second mover's opening report), then
//                                 ":" + one entry per move, ended by "@":
//
//     GSS黒：佐藤 3段白：鈴木 2段:互先K6500BB:$K1616:\S0404:$K0000@
//
// A move entry is a sender tag ("$", "\", or "?" when the club does not
// know the seat), the colour letter and the four-digit code as the mover
// sent it, i.e. in the receiver's orientation. A pass is the code "0000"
// and is read as a pass, never as a point: the letters of a pass line
// ("/PASS:$") are not an entry of the copy.
namespace kobanza::wire {

// "/ERRSAIKAI" + the table (channel) number, without leading zeros.
QString RestoreRequestLine(int table);
// The table number of a "/ERRSAIKAI" line (the text after the sender's
// ":"); nothing for another line or a number that does not read.
std::optional<int> ParseRestoreRequest(QStringView text);

// One entry of the copy: a stone or a pass.
struct CopyEntry {
    QChar tag;          // '$', '\\' or '?'
    StoneColour colour = StoneColour::Black;
    QString code;       // four digits as sent; "0000" is a pass

    bool isPass() const { return code == u"0000"; }
    // The entry as a move of the move list, read on a board of `boardSize`
    // lines: a pass, or the point the code names. Nothing when the code
    // names no point of that board.
    std::optional<Move> move(int boardSize) const;
    friend bool operator==(const CopyEntry &, const CopyEntry &) = default;
};

struct GameCopy {
    // The first entry: both players' panels ("黒：" name grade "白：" name
    // grade); it names the two players, so a client tells by it that the
    // copy is of his own game.
    QString panels;
    // The second entry: handicap text, komi code, time field and time-over
    // code as the opening report gave them; empty when the club never had
    // the report.
    QString conditions;
    QList<CopyEntry> entries;

    // No game: the club holds nothing for that table.
    bool isEmpty() const { return panels.isEmpty() && entries.isEmpty(); }
    // True when the first entry names this player (his display name).
    bool names(const QString &displayName) const;
};

// "GSS" ... "@". An empty copy is "GSS@". Separators inside the panels or
// the conditions (":", "@", line ends) would cut the line and become blanks.
QString GameCopyLine(const GameCopy &copy);
// Reads a "GSS" reply: the text from "GSS" up to the first "@" (what follows
// it is ignored). Entries of four characters or fewer are left out; any
// other entry after the conditions must be a move or a pass, otherwise the
// copy is damaged and nothing is returned, as for a line without "GSS" or
// without the closing "@".
std::optional<GameCopy> ParseGameCopy(QStringView text);

} // namespace kobanza::wire
