/*
 * Writes and reads the two on-disk forms of an unfinished game: the adjourned-game files, which
 * fill three fixed slots, and the running record of a ranking or tournament game. Both are CR LF
 * text: a fixed run of header lines, then one move entry a line. Parsing normalizes line ends,
 * checks the header fields and hands the move lines to readMoves, which reads entries through
 * ReadSavedEntry and takes clock values from "AT" and "JT" suffixes. The file also builds the
 * report line of a broken-off game and the code a replay sends for a move.
 */
#include "records/interrupted_games.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/game_lines.h"

namespace kobanza {

namespace {

// Suffixes after a move entry: "AT" carries the opponent's clock value, "JT" the member's own
// remaining time.
const QString kAt = QStringLiteral("AT");
const QString kJt = QStringLiteral("JT");

// Two characters: 'K' or 'S', then either the same letter again or a digit 1 to 9. "KK" and "S3"
// read; "KS" and "K0" do not.
bool isHandicapCode(QStringView code)
{
    if (code.size() != 2 || (code[0] != u'K' && code[0] != u'S'))
        return false;
    return code[1] == code[0] || (code[1] >= u'1' && code[1] <= u'9');
}

// CR LF and a lone CR both become LF; blank lines at the end are dropped so the final CR LF leaves
// no empty line, while blank lines in between stay.
QStringList linesOf(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// " 42 " gives 42; an empty or non-numeric text gives nothing.
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Move entries from `first` on. An entry whose first five characters
// repeat the previous one's replaces it (the own move written again with
// its acknowledgement); "AT"/"JT" values after the entry set the clocks.
bool readMoves(const QStringList &lines, qsizetype first, SavedGame &g)
{
    // The first five characters of the last kept entry, used to spot the acknowledged repeat of a
    // move.
    QString previous;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        // Only the first five characters are the entry, read on the game's board size; any entry
        // that does not read fails the whole file.
        const auto move = ReadSavedEntry(QStringView(line).left(5), g.boardSize);
        if (!move)
            return false;
        const QString rest = line.mid(5);
        if (!rest.isEmpty()) {
            // The value follows the two-letter tag: "K0404JT120" leaves rest "JT120" and value
            // 120, which goes to ownRemaining.
            const auto value = number(rest.mid(2));
            if ((!rest.startsWith(kAt) && !rest.startsWith(kJt)) || !value)
                return false;
            (rest.startsWith(kAt) ? g.opponentClock : g.ownRemaining) = *value;
            g.clocksKnown = true;
        }
        // The clock of a repeated line is taken before this check, so the acknowledged repeat
        // updates the time without adding a second move; only back-to-back repeats are dropped.
        if (line.left(5) == previous)
            continue;
        previous = line.left(5);
        g.moves.append(*move);
    }
    return true;
}

} // namespace

StoneColour SavedGame::ownColour() const
{
    // An own code starting with 'S' plays white; every other code plays black.
    return ownCode.startsWith(u'S') ? StoneColour::White : StoneColour::Black;
}

QStringList AdjournedGameFiles()
{
    // The order in which FreeAdjournedGameFile tries the slots.
    return {files::AdjournedGame1, files::AdjournedGame2, files::AdjournedGame3};
}

QString FreeAdjournedGameFile(const LocalFiles &files)
{
    // Returns the first slot whose file is missing, so a freed slot is filled before later ones.
    for (const QString &name : AdjournedGameFiles())
        if (!files.exists(name))
            return name;
    return {};
}

int AdjournedGameCount(const LocalFiles &files)
{
    int n = 0;
    for (const QString &name : AdjournedGameFiles())
        n += files.exists(name) ? 1 : 0;
    return n;
}

QString AdjournedGameText(const SavedGame &g)
{
    // Eight header lines; the third joins handicap code and board size, e.g. "KK19", which
    // ParseAdjournedGame splits after two characters.
    QStringList lines{g.opponent, g.own, g.ownCode + QString::number(g.boardSize), g.komi, g.time,
                      QString::number(g.opponentClock), QString::number(g.ownRemaining),
                      g.casual ? QStringLiteral("1") : QStringLiteral("0")};
    for (const Move &m : g.moves)
        lines.append(MoveEntry(m));
    // Every line, the last one included, ends with CR LF.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

std::optional<SavedGame> ParseAdjournedGame(const QString &text)
{
    const QStringList lines = linesOf(text);
    // Fewer than eight lines means the header is cut short.
    if (lines.size() < 8)
        return std::nullopt;
    SavedGame g;
    g.opponent = lines[0].trimmed();
    g.own = lines[1].trimmed();
    const QString third = lines[2].trimmed();
    g.ownCode = third.left(2);
    if (g.opponent.isEmpty() || !isHandicapCode(g.ownCode))
        return std::nullopt;
    // A third line of only the two-character code means 19 lines; "SS13" gives 13.
    const auto size = third.size() > 2 ? number(third.mid(2)) : std::optional<int>(19);
    if (!size || !IsBoardSize(*size))
        return std::nullopt;
    g.boardSize = *size;
    g.komi = lines[3].trimmed();
    g.time = lines[4].trimmed();
    const auto opponentClock = number(lines[5]);
    const auto ownRemaining = number(lines[6]);
    if (!opponentClock || !ownRemaining)
        return std::nullopt;
    g.opponentClock = *opponentClock;
    g.ownRemaining = *ownRemaining;
    g.clocksKnown = true;
    // Only "1" marks a casual game; any other text reads as not casual.
    g.casual = lines[7].trimmed() == u"1";
    if (!readMoves(lines, 8, g))
        return std::nullopt;
    return g;
}

QString RunningRecordHead(const SavedGame &g)
{
    // Six lines; the third packs code (2), room code (2), tag (1) and adjustment, which
    // ParseRunningRecord reads back by these fixed positions, so the room code must be two
    // characters.
    const QStringList lines{g.opponent + u'@' + g.opponentId, g.own,
                            g.ownCode + g.roomCode + g.ownTag + QString::number(g.adjustment), g.komi, g.time,
                            g.casual ? QStringLiteral("1") : QStringLiteral("0")};
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString RunningRecordOwnMove(const Move &m) { return MoveEntry(m); }

QString RunningRecordAcknowledged(const Move &m, int ownRemaining)
{
    // The member's move once more, with "JT" and his remaining time, e.g. "K0404JT120".
    return MoveEntry(m) + kJt + QString::number(ownRemaining);
}

QString RunningRecordOpponentMove(const Move &m, int opponentClock)
{
    return MoveEntry(m) + kAt + QString::number(opponentClock);
}

std::optional<SavedGame> ParseRunningRecord(const QString &text)
{
    const QStringList lines = linesOf(text);
    if (lines.size() < 6)
        return std::nullopt;
    SavedGame g;
    const QString first = lines[0].trimmed();
    // The last '@' splits name and id, so a name that itself holds '@' keeps all of it; without
    // '@' the id stays empty.
    const qsizetype at = first.lastIndexOf(u'@');
    g.opponent = at >= 0 ? first.left(at) : first;
    g.opponentId = at >= 0 ? first.mid(at + 1) : QString();
    g.own = lines[1].trimmed();
    const QString third = lines[2].trimmed();
    // Six characters is the least the third line can hold: code, room code, tag and one digit of
    // adjustment.
    if (g.opponent.isEmpty() || third.size() < 6)
        return std::nullopt;
    g.ownCode = third.left(2);
    g.roomCode = third.mid(2, 2);
    g.ownTag = third[4];
    const auto adjustment = number(third.mid(5));
    if (!isHandicapCode(g.ownCode) || !wire::IsPlayerTag(g.ownTag) || !adjustment)
        return std::nullopt;
    g.adjustment = *adjustment;
    g.komi = lines[3].trimmed();
    g.time = lines[4].trimmed();
    g.casual = lines[5].trimmed() == u"1";
    if (!readMoves(lines, 6, g))
        return std::nullopt;
    return g;
}

QString InterruptedGameRecord(const QString &ownCode, const QString &komi, const QString &opponentDisplay)
{
    // The parts are joined with no separators; only the first two characters of the komi are used.
    return wire::ReportHandicap(ownCode) + komi.left(2) + wire::resultkind::Penalty + opponentDisplay;
}

QString ReplayCode(const Move &m, int boardSize, Orientation orientation)
{
    // A pass travels as "2000" whatever the orientation.
    if (m.isPass())
        return QStringLiteral("2000");
    // With the opposite orientation the point is turned before coding, so the receiver sees it
    // from its own side.
    const BoardPoint p = orientation == Orientation::Opposite ? TurnedPoint(m.point, boardSize) : m.point;
    return RecordPointCode(p, boardSize);
}

std::optional<Move> ReadSavedEntry(QStringView entry, int boardSize)
{
    // A move-list entry, or one holding the saved pass "2000".
    const QStringView e = entry.trimmed();
    // A colour letter followed by "2000", such as "S2000", is a pass of that colour; everything
    // else goes to ParseMoveEntry.
    if (e.size() == 5 && e.sliced(1) == u"2000")
        if (const auto colour = ColourFromLetter(e[0]))
            return Move::pass(*colour);
    return ParseMoveEntry(e, boardSize);
}

} // namespace kobanza
