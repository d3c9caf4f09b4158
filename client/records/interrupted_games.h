#pragma once

#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kobanza {

class LocalFiles;

// The three adjourned-game files, in the order a new adjournment fills them.
QStringList AdjournedGameFiles();
// The first free one; empty when all three are taken.
QString FreeAdjournedGameFile(const LocalFiles &files);
int AdjournedGameCount(const LocalFiles &files);

// A game kept on disk to be played on later: an adjourned game's file, or
// the running record of a ranking or tournament game.
struct SavedGame {
    QString opponent;          // display name, blank, grade
    QString opponentId;        // running record only
    QString own;               // display name, blank, grade
    QString ownCode = QStringLiteral("KK"); // handicap code seen from this side
    int boardSize = 19;
    QString roomCode;          // running record only
    QChar ownTag = u'$';       // running record only
    int adjustment = 0;        // running record only: the points adjustment
    QString komi = QStringLiteral("K65");
    QString time = QStringLiteral("00");
    bool clocksKnown = false;  // the two clock values below were read
    int opponentClock = 0;     // his clock value (NHK: consideration count)
    int ownRemaining = 0;      // own remaining time (NHK: consideration count)
    bool casual = false;
    QList<Move> moves;         // in this client's orientation

    StoneColour ownColour() const;
};

// The adjourned-game file: the two players, handicap code and board size,
// komi and time codes, both clocks, the casual flag, then one move entry a
// line.
QString AdjournedGameText(const SavedGame &g);
// Nothing when the file is damaged: a line missing, a handicap code that
// does not read, a move entry that is not a move on this board.
std::optional<SavedGame> ParseAdjournedGame(const QString &text);

// The running record: its head (written when the game starts) and one line
// per move. The member's own move is written when sent and once more with
// his remaining time when it is acknowledged ("JT"); the opponent's move
// with his clock value ("AT").
QString RunningRecordHead(const SavedGame &g);
QString RunningRecordOwnMove(const Move &m);
QString RunningRecordAcknowledged(const Move &m, int ownRemaining);
QString RunningRecordOpponentMove(const Move &m, int opponentClock);
// The clocks come from the last "JT" and "AT" values. Nothing when damaged.
std::optional<SavedGame> ParseRunningRecord(const QString &text);

// The report kept when a rated ranking game breaks off: handicap field,
// komi (two characters), the kind code and the opponent's display name.
QString InterruptedGameRecord(const QString &ownCode, const QString &komi, const QString &opponentDisplay);

// A saved move as the replay sends it: the point in the receiver's
// orientation, 2000 added below 1000 on boards of up to 19 lines so that
// it always has four digits; a pass travels as "2000".
QString ReplayCode(const Move &m, int boardSize, Orientation orientation);
// (ReadSavedCode in wire/point_code.h reads such a code back.)
// A move entry ("K0404", "S2000") read the same way.
std::optional<Move> ReadSavedEntry(QStringView entry, int boardSize);

} // namespace kobanza
