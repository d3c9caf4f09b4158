#pragma once

#include "wire/client_lines.h"

#include <QString>
#include <optional>

namespace kobanza::club {

class ClubContext;
class Connections;
class MemberCheckLog;
struct Session;

// Who a login line speaks for: a member whose member check passed from this
// address (his name and grade from the member store, never from the line),
// or a non-member watcher with a temporary "zzz" ID. Anything else is
// refused with the notice the client shows, or dropped.
class SignOn {
public:
    SignOn(ClubContext &club, MemberCheckLog &checks, Connections &connections);

    struct Admission {
        wire::LoginLine login;
        QString notice; // the temporary ID the club gave a non-member, for his client; empty when none
    };
    // Reads the login line into the session: his ID, names, points and
    // room. Nothing when he was refused or dropped.
    std::optional<Admission> admit(Session &s, const QString &line);
    // The ranking room tells a member his own score at entry.
    void sendOwnScore(Session &s);

private:
    bool admitGuest(Session &s, const wire::LoginLine &login, QString &notice);
    bool admitMember(Session &s, const wire::LoginLine &login);
    QString allocateTempId();

    ClubContext &m_club;
    MemberCheckLog &m_checks;
    Connections &m_connections;
    int m_nextTempId = 1;
};

} // namespace kobanza::club
