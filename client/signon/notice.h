#pragma once

#include "session/program_state.h"

#include <QString>

namespace kobanza {

class LocalFiles;

// The club's notice file "play/Information.dat" is read by the wire
// library's ParseNotice.
using wire::ParsedNotice;
using wire::ParseNotice;
using wire::NarrowDigits;
using wire::IsWebBaseUrl;

// Writes what the notice keeps for later starts: the web-base file, the
// room address files (a main address only when it differs from the
// previous notice's), the spare and previous-notice files, the port file,
// the two lists and the club-room file.
void StoreNotice(const ParsedNotice &notice, LocalFiles &files);

// Whether an urgent notice is shown at this start: a new or changed text is
// kept and shown, and its "do not show again" marker dropped; the text
// shown before is shown again unless the member ticked it off.
bool UrgentNoticeToShow(const QString &text, LocalFiles &files);

} // namespace kobanza
