/*
 * Writes and reads the lines for tournament lists and stored tournament records. A list line is
 * its keyword followed by entries, each closed by '@'. A record line is its keyword, both players,
 * ':', the handicap with a three-character komi code, ':', then the moves, each written as '$'
 * plus a move entry and joined by ':'. Free text passes through RecordFieldText first, so
 * splitting on those separators stays aligned. A record line holding only its keyword means there
 * is no record.
 */
#include "wire/tournament_records.h"

namespace kobanza::wire {

namespace {

constexpr char16_t kEntryEnd = u'@';
constexpr char16_t kFieldEnd = u':';
constexpr char16_t kMoveMark = u'$';

// Accepts K or S followed by two digits; the below-0x80 test limits isDigit to ASCII 0–9, so "K65"
// passes while "K6" and "X65" fail.
bool isKomiCode(QStringView code)
{
    return code.size() == 3 && (code[0] == u'K' || code[0] == u'S') && code[1].isDigit() && code[2].isDigit()
        && code[1].unicode() < 0x80 && code[2].unicode() < 0x80;
}

// A player's text: from `mark` up to and including the first grade mark
// after it; without a grade mark, up to `stop` or the end.
QStringView playerFrom(QStringView field, qsizetype from, char16_t mark, char16_t stop, qsizetype &end)
{
    const qsizetype start = field.indexOf(QChar(mark), from);
    if (start < 0) {
        end = from;
        return {};
    }
    qsizetype grade = -1;
    for (qsizetype i = start + 1; i < field.size(); ++i) {
        if (field[i] == u'段' || field[i] == u'級') {
            grade = i;
            break;
        }
    }
    // Without a grade mark the player runs up to the other colour's mark; for example, in
    // "黒abc白def" the black player is "黒abc" and end lands on 白.
    if (grade < 0) {
        const qsizetype next = field.indexOf(QChar(stop), start + 1);
        end = next < 0 ? field.size() : next;
    } else {
        end = grade + 1;
    }
    return field.sliced(start, end - start);
}

} // namespace

QString RecordFieldText(const QString &text)
{
    QString out = text;
    // Removing '@' and ':' keeps a field from closing an entry or field early; C0 and C1 control
    // characters are removed as well.
    out.removeIf([](QChar c) {
        return c == kEntryEnd || c == kFieldEnd || c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0);
    });
    return out;
}

QString TournamentListRequestLine()
{
    return QString::fromUtf16(kTournamentListRequest);
}

bool IsTournamentListRequest(QStringView line)
{
    return line == QStringView(kTournamentListRequest);
}

QString TournamentListLine(const QStringList &entries)
{
    QString line = QString::fromUtf16(kTournamentListKeyword);
    for (const QString &entry : entries)
        line += RecordFieldText(entry) + kEntryEnd;
    return line;
}

std::optional<QStringList> ParseTournamentList(QStringView line)
{
    const QStringView keyword(kTournamentListKeyword);
    const qsizetype at = line.indexOf(keyword);
    if (at < 0)
        return std::nullopt;
    QStringList entries;
    QStringView rest = line.sliced(at + keyword.size());
    // Only text closed by '@' becomes an entry, so anything after the last '@' is dropped: "a@b@c"
    // yields ["a", "b"], and text with no '@' yields an empty list.
    for (qsizetype end = rest.indexOf(kEntryEnd); end >= 0; end = rest.indexOf(kEntryEnd)) {
        entries.append(rest.first(end).toString());
        rest = rest.sliced(end + 1);
    }
    return entries;
}

QString TournamentRecordRequestLine(int number)
{
    return QString::fromUtf16(kTournamentRecordRequest) + QString::number(number);
}

std::optional<int> ParseTournamentRecordRequest(QStringView line)
{
    const QStringView keyword(kTournamentRecordRequest);
    if (!line.startsWith(keyword))
        return std::nullopt;
    const QStringView digits = line.sliced(keyword.size());
    // Together with the digit loop and the n >= 1 test, only 1 to 999 written in ASCII digits is
    // accepted.
    if (digits.isEmpty() || digits.size() > 3)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = digits.toInt();
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

QString TournamentRecordLine(const TournamentRecord &record)
{
    // An invalid komi code is written as K00, because ParseTournamentRecord rejects a line whose
    // conditions do not end in a komi code.
    const QString komi = isKomiCode(record.komi) ? record.komi : QStringLiteral("K00");
    QString line = QString::fromUtf16(kTournamentRecordKeyword) + RecordFieldText(record.black)
        + RecordFieldText(record.white) + kFieldEnd + RecordFieldText(record.handicap) + komi + kFieldEnd;
    QStringList moves;
    for (const Move &m : record.moves)
        moves.append(QChar(kMoveMark) + MoveEntry(m));
    return line + moves.join(kFieldEnd);
}

QString NoTournamentRecordLine()
{
    return QString::fromUtf16(kTournamentRecordKeyword);
}

std::optional<TournamentRecord> ParseTournamentRecord(QStringView line, int boardSize)
{
    const QStringView keyword(kTournamentRecordKeyword);
    const qsizetype at = line.indexOf(keyword);
    if (at < 0)
        return std::nullopt;
    const QStringView body = line.sliced(at + keyword.size());
    TournamentRecord record;
    // A keyword-only line, as NoTournamentRecordLine writes, yields an empty record rather than a
    // failure.
    if (body.trimmed().isEmpty())
        return record;
    const QList<QStringView> fields = body.split(kFieldEnd);
    if (fields.size() < 2)
        return std::nullopt;
    qsizetype end = 0;
    record.black = playerFrom(fields[0], 0, u'黒', u'白', end).toString();
    record.white = playerFrom(fields[0], end, u'白', u'黒', end).toString();
    const QStringView conditions = fields[1].trimmed();
    // The conditions are the handicap text followed by a komi code; for example, "abcK65" gives
    // the handicap "abc" and the komi "K65".
    if (conditions.size() < 3 || !isKomiCode(conditions.last(3)))
        return std::nullopt;
    record.handicap = conditions.chopped(3).toString();
    record.komi = conditions.last(3).toString();
    for (qsizetype i = 2; i < fields.size(); ++i) {
        const QStringView field = fields[i].trimmed();
        if (field.isEmpty() && i == fields.size() - 1)
            break; // a list ended by ":" has no last move after it
        // Each move field is one mark character plus a five-character move entry, and the mark is
        // skipped before ParseMoveEntry reads the rest.
        if (field.size() != 6)
            return std::nullopt;
        const auto move = ParseMoveEntry(field.sliced(1), boardSize);
        if (!move)
            return std::nullopt;
        record.moves.append(*move);
    }
    return record;
}

QString KomiCaption(const QString &komiCode)
{
    if (!isKomiCode(komiCode))
        return {};
    // The second character gives the whole points, and any non-zero third character adds a half;
    // "K65" gives a 黒 caption with a full-width ６ and 半, while K00 and S00 both give the no-komi
    // caption.
    const int whole = komiCode[1].digitValue();
    const bool half = komiCode[2] != u'0';
    if (whole == 0 && !half)
        return QStringLiteral("コ　ミ：なし。（ジゴ白勝ち）");
    const QChar fullWidth(char16_t(u'０' + whole));
    return QStringLiteral("コ　ミ：") + (komiCode[0] == u'K' ? u'黒' : u'白') + fullWidth + u'目'
        + (half ? QStringLiteral("半") : QString()) + QStringLiteral("コミ出し");
}

} // namespace kobanza::wire
