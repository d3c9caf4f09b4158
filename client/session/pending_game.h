#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kobanza {

// A ranking or tournament game left unfinished on disk (the running record
// "pendic.txt"), as the start window reads it.
struct PendingGame {
    QString opponent;      // display name, blank, grade, "@" and user ID
    QString own;           // own display name, blank, grade
    QString handicap;      // own handicap code, two characters
    QString roomCode;      // "ra" for a ranking game
    QString tag;           // own sender tag: "\" or "$"
    QString opponentTag;
    int scoreValue = 0;    // the points adjustment stored with the game
    QString komi;
    QString timeCode;
    bool exempt = false;   // the game's casual flag: no forfeit
    int moveCount = 0;
    // Handicap, komi (two characters each), "UF" and the opponent.
    QString interruptedRecord;
};

// Nothing when the file is too short or its third line is malformed.
std::optional<PendingGame> ParsePendingGame(const QString &text);

// The date part of a result record: two-digit year, month and day right
// aligned in two characters, the weekday (1 = Sunday).
QString ResultDateFields(const QDate &date);

// "+", the points as two digits, the date fields and the record.
QString ForfeitRecord(int points, const QDate &date, const QString &record);

} // namespace kobanza
