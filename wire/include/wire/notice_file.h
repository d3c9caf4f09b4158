#pragma once

#include <QString>

// The club's notice file "play/Information.dat": the web server serves it,
// the client reads it on every start. One writer and one reader.
namespace kobanza::wire {

// Values of the notice file as the client reads them.
struct NoticeValues {
    QString newVersion;
    QString versionMandatory;    // "1": the upgrade is compulsory
    QString rankingAddress;      // scrambled
    QString generalAddress;
    QString rankingSpare;
    QString generalSpare;
    int serverStopped = 0;       // 0 none, 1 ranking server, 2 general server (all rooms but ranking)
    int serverPort = 0;          // 0 when the notice gave none
    bool clockManualFlag = false;
    int clockManualDigit = 0;
    int tournamentBoardSize = 0; // 9, 13, 19 or 21; 0 when not given
    int tournamentLimitPoints = 0;
    QString clubRoomCaption;
    QString clubRoomKey;         // "XXX": the club room is open to everyone
    QString clubRoomDescription;
    bool clubRoomRealName = false;
    QString tournamentEntryCode; // "xx", "mm", "uu", "kk"
    int sameOpponentLimit = 0;
    QString tournamentKind;      // "L" league, "T" tournament
    QString tournamentTimeCode;  // "NHK", or two digits of minutes and "X" or "B"
    QString tournamentName;
    int startMonth = 0, startDay = 0, endMonth = 0, endDay = 0;
    bool hasNoticeText = false;
    QString noticeText;
    bool hasUrgent = false;
    QString urgentText;
};

// The notice as read. Entries are found by keyword. The version entry
// cuts the text: every entry after it below is searched only in the text
// that follows the version's flag character.
struct ParsedNotice {
    NoticeValues values;
    QString managementAddress; // "kanri": empty unless an http(s) URL ending in "/"
    QString jidoMiss;          // null when the entry is missing
    QString jidoGood;
    bool hasAddresses = false;
    bool hasClubRoom = false;
};

ParsedNotice ParseNotice(const QString &body);

// What the club writes into its notice file. The writer checks nothing:
// the club checks its config before (addresses already scrambled, the
// port one the port code can carry, no separator inside a field).
struct NoticeContent {
    QString version;
    bool versionMandatory = false;
    QString webBase;                 // management address, ending in "/"
    QString rankingAddress, generalAddress, rankingSpare, generalSpare; // scrambled
    bool rankingStopped = false, generalStopped = false;
    int gamePort = 0;
    QString clockManual;             // two characters
    QString jidoMiss, jidoGood;
    int tournamentBoardSize = 19;
    int tournamentLimitPoints = 0;
    QString clubRoomCaption, clubRoomKey, clubRoomDescription;
    bool clubRoomRealName = false;
    QString tournamentEntryCode;     // "xx", "mm", "uu", "kk"
    int sameOpponentLimit = 0;
    QString tournamentKind;          // "L" or "T"
    QString tournamentTimeCode;      // "NHK" or two digits and "X" or "B"
    QString tournamentName;          // ends in "大会" or "戦"; empty: no period
    int startMonth = 0, startDay = 0, endMonth = 0, endDay = 0;
    QString urgentText;              // empty: none
    QString noticeText;
};

// The version entry first (it cuts what the client searches), then the
// management address, the addresses, the port code and the club's
// settings, the urgent notice, and the notice text last (it runs to the
// end of the file). Lines end in CR LF.
QString NoticeFileText(const NoticeContent &content);

// Turns full-width digits into ASCII digits.
QString NarrowDigits(const QString &text);

// True for an http or https URL with a host that ends in "/".
bool IsWebBaseUrl(const QString &text);

} // namespace kobanza::wire
