#pragma once

#include "wire/notice_file.h"
#include "wire/user_ids.h"

#include <QString>

namespace kobanza {

// The member's identity, shared by every window. Read from and written to
// the identity files by the start window and the lobby.
struct Identity {
    static inline const QString kNonMemberId = QString::fromUtf16(wire::kNonMemberId);

    QString userId;          // 8 characters; kNonMemberId for a non-member
    QString userPassword;    // never logged or shown
    QString handleName;
    QString gradeText;
    int points = 0;
    int rankNo = 0;
    QString recordText;      // wins ":" losses ":" notice code ":" count
    bool watchOnly = false;
    bool watchOnlyEverywhere = false;
    // Signed on without ID and password: watch-only for the whole run. Any
    // other watch-only ends when the start window is shown again.
    bool enteredWithoutId = false;
    QString webBase;         // base URL of the club's web server, ending in "/"
    QString fullName;        // the member's full name (member data)
    bool justLoggedIn = false; // set by the start window after a member check; the lobby reads it
};

// The room being entered or in use.
struct RoomState {
    QString roomCode;        // "ra", "gr", "le", "mm", "ua", "ub", "ka", "kb", "sp", "ch"
    bool inRankingRoom = false;
    bool inFreeRoom = false;
    int tournamentClass = 0; // 0 none; 1 mm, 2 ua, 3 ub, 4 ka, 5 kb, 9 league
    bool tournamentResultsOnly = false;
    bool leagueResultsOnly = false;
    bool flipBoardCodes = false;
    bool spareInUse = false;
    bool chatRefusal = false;
    int tournamentBoard = 19;
    int tournamentTimeMinutes = 0;
    QString tournamentTimeKind;
    QString unreportedResult;
    bool nhkTime = false;    // tournament time in the NHK system
    bool returning = false;  // set when leaving a room: the start window shows the room panel at once
    bool resultsOnlyNoticeShown = false; // the lobby told on this visit that only last results can be seen
};

// Values of the club's notice file, for this run of the program.
using NoticeValues = wire::NoticeValues;

} // namespace kobanza
