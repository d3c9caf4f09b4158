#pragma once

#include "signon/program_state.h"

#include <QString>

namespace kobanza {

class LocalFiles;

// The club's notice file "play/Information.dat": its entries, and what
// they leave in the data files.
//
// Entries are found by keyword. The version entry cuts the text: every
// entry after it in the table below is searched only in the text that
// follows the version's flag character.
struct ParsedNotice {
    NoticeValues values;
    QString managementAddress; // "kanri": empty unless an http(s) URL ending in "/"
    QString jidoMiss;          // null when the entry is missing
    QString jidoGood;
    bool hasAddresses = false;
    bool hasClubRoom = false;
};

ParsedNotice ParseNotice(const QString &body);

// Writes what the notice keeps for later starts: the web-base file, the
// room address files (a main address only when it differs from the
// previous notice's), the spare and previous-notice files, the port file,
// the two lists and the club-room file.
void StoreNotice(const ParsedNotice &notice, const LocalFiles &files);

// Turns full-width digits into ASCII digits.
QString NarrowDigits(const QString &text);

// True for an http or https URL with a host that ends in "/".
bool IsWebBaseUrl(const QString &text);

} // namespace kobanza
