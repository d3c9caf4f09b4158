/*
 * Sorts client lines by matching the kRules prefixes in order, with table-entry syntax and then
 * plain talk as fallbacks. Also parses the room login line, whose layout differs between the "ra"
 * room and the others.
 */
#include "commands.h"

#include <QRegularExpression>
#include <array>

namespace kobanza::club {

namespace {

struct Rule {
    const char16_t *prefix;
    Command command;
    bool exact; // the whole line must be the prefix
};

// Longer prefixes before the shorter ones they contain.
constexpr std::array<Rule, 13> kRules = {{
    {u"nyuusitu", Command::KeepAlive, true},
    {u"rank", Command::KeepAlive, true},
    {u"/LOBYCHAT;", Command::LobbyChat, false},
    {u"/CHATEND;", Command::ChatEnd, false},
    {u"/LOBYOUT", Command::LobbyOut, false},
    {u"/LOBYIN", Command::LobbyIn, false},
    {u"/PROFIL", Command::Profile, false},
    {u"/RQEPFL@", Command::ProfileRequest, false},
    {u"/RQEPFL", Command::ProfileRequest, false},
    {u"/GRFDATA", Command::History, false},
    {u"/DELTID", Command::DeleteTempId, false},
    {u"/CHANNELOUT", Command::ChannelOut, false},
    {u"/FIGHT", Command::Fight, false},
}};

} // namespace

RecognisedLine recognise(const QString &line)
{
    for (const Rule &rule : kRules) {
        const QString prefix = QString::fromUtf16(rule.prefix);
        // An exact rule matches only the whole line, so "rankx" is not KeepAlive. A prefix rule
        // returns the rest as the argument; e.g. "/GRFDATAabc12345" gives History with "abc12345".
        // Because "/RQEPFL@" comes first, its "@" never reaches the argument.
        if (rule.exact ? line == prefix : line.startsWith(prefix))
            return {rule.command, line.mid(prefix.size())};
    }
    // A line matching no prefix is tried as a table entry, and the whole line is kept as the
    // argument so the caller can parse it again.
    if (parseTableEntry(line))
        return {Command::TableEntry, line};
    return {Command::TableTalk, line};
}

std::optional<TableEntry> parseTableEntry(const QString &line)
{
    // e.g. "#12;#name;opt" gives watchWhileWaiting true, channel 12, sameDirection true and
    // options "opt"; the name in group 4 is matched but not stored.
    static const QRegularExpression re(QStringLiteral("^([/#])([0-9]{1,3});(#?)([^;]*)(?:;(.*))?$"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    TableEntry e;
    e.watchWhileWaiting = m.captured(1) == u"#";
    e.channel = m.captured(2).toInt();
    e.sameDirection = !m.captured(3).isEmpty();
    e.options = m.captured(5);
    return e;
}

bool isRoomCode(const QString &code)
{
    static const QStringList codes = {QStringLiteral("ra"), QStringLiteral("gr"), QStringLiteral("le"),
                                      QStringLiteral("mm"), QStringLiteral("ua"), QStringLiteral("ub"),
                                      QStringLiteral("ka"), QStringLiteral("kb"), QStringLiteral("sp"),
                                      QStringLiteral("ch")};
    return codes.contains(code);
}

std::optional<LoginLine> parseLogin(const QString &line)
{
    LoginLine login;
    login.room = line.left(2);
    // Every login needs a known two-letter code, ";" at index 2 and at least 12 characters; the
    // size is checked before line[2] is read.
    if (!isRoomCode(login.room) || line.size() < 12 || line[2] != u';')
        return std::nullopt;
    login.userId = line.mid(3, 8);
    if (login.room == u"ra") {
        // "ra;" ID points(4) rank(4) ";" name+grade "!" password(4) ";" record ";" result
        if (line.size() < 20 || line[19] != u';')
            return std::nullopt;
        const qsizetype bang = line.indexOf(u'!', 20);
        if (bang < 0)
            return std::nullopt;
        login.name = line.mid(20, bang - 20);
    } else {
        // code ";" ID ";" name " " grade
        if (line.size() < 12 || line[11] != u';')
            return std::nullopt;
        const QString rest = line.mid(12);
        // The split is at the last blank, so a name keeps its own blanks; e.g. "gr;abc12345;Taro
        // Yamada 3d" gives name "Taro Yamada" and grade "3d", and with no blank the grade is
        // empty.
        const qsizetype blank = rest.lastIndexOf(u' ');
        login.name = blank < 0 ? rest : rest.left(blank);
        login.grade = blank < 0 ? QString() : rest.mid(blank + 1);
    }
    // A backslash anywhere in the name marks the member as refusing talk and is then removed.
    if (login.name.contains(u'\\')) {
        login.refusesTalk = true;
        login.name.remove(u'\\');
    }
    return login;
}

} // namespace kobanza::club
