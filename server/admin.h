#pragma once

#include <QStringList>
#include <QTextStream>

namespace kobanza::club {

struct ClubConfig;
class MemberStore;

// Member administration from the command line:
//   member add ID FULLNAME HANDLE POINTS   (password read from standard input)
//   member passwd ID                       (password read from standard input)
//   member list
//   member delete ID                       (blocks the member; records are kept)
//   member unblock ID
// Returns the process exit code.
int runAdmin(const QStringList &args, const ClubConfig &config, MemberStore &store, QTextStream &in,
             QTextStream &out, QTextStream &err);

} // namespace kobanza::club
