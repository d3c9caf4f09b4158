/*
 * Builds and recognises the text lines a client sends. The builders join a fixed prefix with
 * fields. RecogniseClientLine tries, in order, a ranking request, the kRules prefixes, and a table
 * entry, and treats any other line as table talk. ParseLogin splits the fixed-width lines that
 * RankingLoginLine and RoomLoginLine build.
 */
#include "wire/client_lines.h"

#include "fields.h"
#include "wire/rankings.h"
#include "wire/rooms.h"

#include <QRegularExpression>
#include <array>

namespace kobanza::wire {

namespace {

// The first matching rule wins, and a prefix match strips the prefix from the payload. For that
// reason /RQEPFL@ must come before /RQEPFL, or the '@' would remain at the front of the payload.
struct Rule {
    const char16_t *prefix;
    Command command;
    bool exact; // the whole line must be the prefix
};

// Longer prefixes before the shorter ones they contain.
constexpr std::array<Rule, 16> kRules = {{
    {kKeepAlive, Command::KeepAlive, true},
    {u"rank", Command::KeepAlive, true},
    {u"/LOBYCHAT;", Command::LobbyChat, false},
    {u"/CHATEND;", Command::ChatEnd, false},
    {u"/LOBYOUT", Command::LobbyOut, false},
    {u"/LOBYIN", Command::LobbyIn, false},
    {u"/PROFIL", Command::Profile, false},
    {u"/RQEPFL@", Command::ProfileRequest, false},
    {u"/RQEPFL", Command::ProfileRequest, false},
    {u"/GRFDATA", Command::History, false},
    {u"/SEISEKI", Command::Results, false},
    {u"/DELTID", Command::DeleteTempId, false},
    {u"/CHANNELOUT", Command::ChannelOut, false},
    {u"/FIGHT", Command::Fight, false},
    {u"/taikaikif", Command::TournamentList, true},
    {u"/RQEKIF", Command::TournamentRecord, false},
}};

} // namespace

QString ProfileLine(const QString &profile) { return QStringLiteral("/PROFIL") + profile; }
QString ProfileRequestLine(const QString &userId, bool marked)
{
    return (marked ? QStringLiteral("/RQEPFL@") : QStringLiteral("/RQEPFL")) + userId;
}
QString HistoryRequestLine(const QString &userId) { return QStringLiteral("/GRFDATA") + userId; }
QString DeleteTempIdLine(const QString &tempId) { return QStringLiteral("/DELTID") + tempId; }
QString OwnResultsRequestLine(const QString &userId) { return QStringLiteral("/JIBUNSEISEKI@") + userId; }

QString ForfeitLine(const QString &userId, const QString &record)
{
    return QStringLiteral("/SAIKAIBATU@") + userId + record;
}

QString ChannelOutLine(const QString &suffix) { return QStringLiteral("/CHANNELOUT") + suffix; }

// Only sizes 9, 13 and 21 get a suffix, written by detail::fixedDigits with width 2. Any other
// size, 19 included, sends a bare /FIGHT.
QString FightLine(int boardSize)
{
    if (boardSize == 9 || boardSize == 13 || boardSize == 21)
        return QStringLiteral("/FIGHT#") + detail::fixedDigits(boardSize, 2);
    return QStringLiteral("/FIGHT");
}

QString TableEntryLine(const TableEntry &e)
{
    QString line = (e.watchWhileWaiting ? QStringLiteral("#") : QStringLiteral("/")) + detail::fixedDigits(e.channel, 3)
                   + u';' + (e.sameDirection ? QStringLiteral("#") : QString()) + e.name;
    if (!e.options.isEmpty())
        line += u';' + e.options;
    return line;
}

// The name ends at the first ';', and options take the rest, further ';' included. For example,
// #12;#abc;x;y gives watchWhileWaiting, channel 12, sameDirection, name abc and options x;y.
std::optional<TableEntry> ParseTableEntry(const QString &line)
{
    static const QRegularExpression re(QStringLiteral("^([/#])([0-9]{1,3});(#?)([^;]*)(?:;(.*))?$"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    TableEntry e;
    e.watchWhileWaiting = m.captured(1) == u"#";
    e.channel = m.captured(2).toInt();
    e.sameDirection = !m.captured(3).isEmpty();
    e.name = m.captured(4);
    e.options = m.captured(5);
    return e;
}

// ---------------------------------------------------------------- login lines

QString RankingLoginLine(const RankingLogin &l)
{
    // The fixed part is 3 + 8 + 4 + 4 = 19 characters, so ParseLogin finds ';' at index 19 only
    // when userId has eight characters.
    return QStringLiteral("ra;") + l.userId + detail::fixedDigits(l.points, 4) + detail::fixedDigits(l.rankNo, 4)
           + u';' + l.name + u'!'
           + l.password.left(4) + u';' + l.recordText + u';' + l.unreported;
}

QString RoomLoginLine(const QString &roomCode, const QString &userId, const QString &name, const QString &grade)
{
    return roomCode + u';' + userId + u';' + name + u' ' + grade;
}

std::optional<LoginLine> ParseLogin(const QString &line)
{
    LoginLine login;
    login.room = line.left(2);
    if (!IsRoomCode(login.room) || line.size() < 12 || line[2] != u';')
        return std::nullopt;
    // Both layouts carry an eight-character user id at index 3. The earlier size check of 12
    // ensures that this id and line[11] exist.
    login.userId = line.mid(3, 8);
    if (login.room == u"ra") {
        // "ra;" ID points(4) rank(4) ";" name+grade "!" password(4) ";" record ";" result
        if (line.size() < 20 || line[19] != u';')
            return std::nullopt;
        const qsizetype bang = line.indexOf(u'!', 20);
        if (bang < 0)
            return std::nullopt;
        login.name = line.mid(20, bang - 20);
        // password(4) ";" record ";" result
        const QStringList after = line.mid(bang + 1).split(u';');
        if (after.size() >= 3)
            login.unreportedResult = after.mid(2).join(u';');
    } else {
        // code ";" ID ";" name " " grade
        if (line[11] != u';')
            return std::nullopt;
        const QString rest = line.mid(12);
        // The grade follows the last space, so x y 3d gives the name x y and the grade 3d. If
        // there is no space, the whole rest is the name.
        const qsizetype blank = rest.lastIndexOf(u' ');
        login.name = blank < 0 ? rest : rest.left(blank);
        login.grade = blank < 0 ? QString() : rest.mid(blank + 1);
    }
    if (login.name.contains(u'\\')) {
        login.refusesTalk = true;
        login.name.remove(u'\\');
    }
    return login;
}

// ---------------------------------------------------------------- recognition

ClientLine RecogniseClientLine(const QString &line)
{
    // A ranking request and a table entry keep the whole line as payload. Table talk is the
    // fallback, so every line gets a command.
    if (ParseRankingRequest(line))
        return {Command::Ranking, line};
    for (const Rule &rule : kRules) {
        const QStringView prefix(rule.prefix);
        if (rule.exact ? QStringView(line) == prefix : line.startsWith(prefix))
            return {rule.command, line.mid(prefix.size())};
    }
    if (ParseTableEntry(line))
        return {Command::TableEntry, line};
    return {Command::TableTalk, line};
}

} // namespace kobanza::wire
