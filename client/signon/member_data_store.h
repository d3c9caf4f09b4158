#pragma once

namespace kobanza {

class Dialogs;
class LocalFiles;
struct Identity;
struct MemberData;

// What became of member data confirmed by the club.
enum class MemberDataStored {
    Stored,        // identity and files hold the member's data
    Malformed,     // the handle is too long: the local files are used instead
    HandleRefused, // the handle holds text the club forbids
    NoPoints,      // neither the member data nor the points file give points
};

// Takes the member data into the identity and the files (full name, record,
// profile, handle, points, grade, rank). The reminders about an empty
// profile are shown here; `firstSignOn` (a new member or a changed ID)
// adds the one about profile items left empty. On HandleRefused and
// NoPoints the caller tells the member; nothing after the profile is taken.
MemberDataStored StoreMemberData(const MemberData &data, LocalFiles &files, Identity &identity, Dialogs &dialogs,
                                 bool firstSignOn);

} // namespace kobanza
