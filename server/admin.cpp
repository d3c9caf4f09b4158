/*
 * Runs one member-administration command from the words after the options, writing results to out
 * and faults to err, and returns the exit code: 0 on success, 1 when the store refuses, 2 on bad
 * usage. Passwords come from readPassword, which turns terminal echo off only while it reads one
 * line. The store hashes them with the configured PBKDF2 iteration count. The delete verb only
 * blocks a member through setBlocked, so unblock reverses it.
 */
#include "admin.h"

#include "clubconfig.h"
#include "wire/grades.h"
#include "memberstore.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace kobanza::club {

namespace {

// Reads one line without echo when standard input is a terminal.
QString readPassword(QTextStream &in, QTextStream &out)
{
    // Echo is switched off only on a terminal; from a pipe or file the line is read as it is, with
    // no prompt.
    const bool tty = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (tty) {
        out << "Password: " << Qt::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const QString line = in.readLine();
    if (tty) {
        // The saved settings are restored before returning, so the terminal echoes again even when
        // the line is empty.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // Prints the newline that the unechoed Enter key did not show.
        out << Qt::endl;
    }
    // Surrounding whitespace is trimmed, so a password cannot begin or end with blanks.
    return line.trimmed();
}

const char kUsage[] =
    "usage: kobanza-club --config FILE member add ID FULLNAME HANDLE POINTS\n"
    "       kobanza-club --config FILE member passwd ID\n"
    "       kobanza-club --config FILE member list\n"
    "       kobanza-club --config FILE member delete ID\n"
    "       kobanza-club --config FILE member unblock ID\n"
    "The password is read from standard input (one line).\n";

} // namespace

int runAdmin(const QStringList &args, const ClubConfig &config, MemberStore &store, QTextStream &in,
             QTextStream &out, QTextStream &err)
{
    // Every command needs "member" and a verb; anything shorter prints the usage and exits with 2.
    if (args.size() < 2 || args[0] != u"member") {
        err << kUsage;
        return 2;
    }
    const QString verb = args[1];
    // Each verb is matched together with its exact word count; a known verb with the wrong count
    // falls through to the usage at the end.
    if (verb == u"add" && args.size() == 6) {
        bool ok = false;
        Member m;
        m.userId = args[2];
        m.fullName = args[3];
        m.handle = args[4];
        // POINTS is checked before the prompt, so a bad number never asks for a password.
        m.points = args[5].toInt(&ok);
        if (!ok) {
            err << "POINTS must be a number\n";
            return 2;
        }
        const QString password = readPassword(in, out);
        // An empty string from the store means success; any other text is the reason shown to the
        // user.
        const QString why = store.add(m, password, config.pbkdf2Iterations);
        if (!why.isEmpty()) {
            err << "member not added: " << why << "\n";
            return 1;
        }
        out << "added " << m.userId << " " << m.handle << " " << GradeOfPoints(m.points) << "\n";
        return 0;
    }
    if (verb == u"passwd" && args.size() == 3) {
        const QString password = readPassword(in, out);
        const QString why = store.setPassword(args[2], password, config.pbkdf2Iterations);
        if (!why.isEmpty()) {
            err << "password not changed: " << why << "\n";
            return 1;
        }
        out << "password of " << args[2] << " changed\n";
        return 0;
    }
    if (verb == u"list" && args.size() == 2) {
        for (const Member &m : store.list())
            out << m.userId << "\t" << m.handle << "\t" << m.fullName << "\t" << m.points << "\t"
                << GradeOfPoints(m.points) << "\t" << m.wins << ":" << m.losses
                << (m.blocked ? "\tblocked" : "") << "\n";
        return 0;
    }
    if ((verb == u"delete" || verb == u"unblock") && args.size() == 3) {
        // delete passes true and unblock passes false; a false result means there is no such
        // member.
        if (!store.setBlocked(args[2], verb == u"delete")) {
            err << "no member " << args[2] << "\n";
            return 1;
        }
        out << args[2] << (verb == u"delete" ? " blocked\n" : " unblocked\n");
        return 0;
    }
    err << kUsage;
    return 2;
}

} // namespace kobanza::club
