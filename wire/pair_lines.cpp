/*
 * Builds and reads the text lines of a paired table: entering its channel, adding or removing a
 * seat, asking for and answering consent, withdrawing, and the table's status. Seat additions and
 * removals share one layout, written by seatLine and read by parseSeatLine: keyword, ";", seat
 * letter, table digit, an ID cut to eight characters and, for additions only, the display name.
 * Tables and channels differ by kChannelBase, and seats are the letters of kSeats, whose positions
 * also decide partners. TableStatusLine and ParseTableStatus write and read the status layout
 * "channel@moves:state:seats:people".
 */
#include "wire/pair_lines.h"

#include "fields.h"

namespace kobanza::wire::pair {

namespace {

// IDs have a fixed width. Writers cut them to this length and readers take exactly this many
// characters, so a display name starts right after the ID.
constexpr int kIdLength = 8;

// The state's numeric value indexes the array, so it must lie from 0 to 3. ParseTableStatus reads
// these words back between colons.
const QString &stateWord(TableStatus::State state)
{
    static const QString words[] = {QStringLiteral("vacant"), QStringLiteral("wait"), QStringLiteral("fight"),
                                    QStringLiteral("shori")};
    return words[int(state)];
}

// Only '1' and '2' give a table; any other character gives 0, which parseSeatLine refuses.
int tableDigit(QChar c)
{
    return c == u'1' ? 1 : c == u'2' ? 2 : 0;
}

// The seat line after `keyword` in `text`: the letter after the first ";",
// the table digit, the ID and what follows.
std::optional<SeatLine> parseSeatLine(QStringView text, QStringView keyword, bool withName)
{
    // The keyword may sit anywhere in the text, and the ";" is searched for only after it.
    const qsizetype at = text.indexOf(keyword);
    if (at < 0)
        return std::nullopt;
    const qsizetype semicolon = text.indexOf(u';', at + keyword.size());
    // At least the seat letter and the table digit must follow the ";". With the ";" at index 5,
    // the text must be 8 or more characters long.
    if (semicolon < 0 || semicolon + 2 >= text.size())
        return std::nullopt;
    SeatLine line;
    line.seat = text[semicolon + 1];
    line.table = tableDigit(text[semicolon + 2]);
    // The seat must be a letter of kSeats or the spectator seat, and the table must be 1 or 2.
    if ((SeatIndex(line.seat) < 0 && line.seat != kSpectatorSeat) || line.table == 0)
        return std::nullopt;
    // The eight characters after the seat letter and digit form the ID. mid() clips, so a short
    // tail gives a shorter or empty ID. With a name, everything after those eight characters is
    // the display.
    line.userId = text.mid(semicolon + 3, kIdLength).toString();
    if (withName)
        line.display = text.mid(semicolon + 3 + kIdLength).toString();
    return line;
}

QString seatLine(QStringView keyword, const SeatLine &line, bool withName)
{
    // Tables are written with QString::number, so only one-digit tables keep the single digit the
    // reader expects. An ID shorter than eight would let the name's first characters be read back
    // as part of the ID.
    QString text = keyword.toString() + u';' + line.seat + QString::number(line.table) + line.userId.left(kIdLength);
    if (withName)
        text += line.display;
    return text;
}

} // namespace

int ChannelOfTable(int table)
{
    // TableOfChannel undoes this addition.
    return table + kChannelBase;
}

int TableOfChannel(int channel)
{
    // Only tables 1 to kTables come back; any other channel gives 0, which callers such as
    // ParseTableStatus take as "not a table".
    const int t = channel - kChannelBase;
    return t >= 1 && t <= kTables ? t : 0;
}

int SeatIndex(QChar seat)
{
    const qsizetype i = QStringView(kSeats).indexOf(seat);
    // A null QChar never counts as a seat, whatever kSeats holds.
    return i >= 0 && seat != QChar() ? int(i) : -1;
}

QChar SeatLetter(int index)
{
    // Indices outside 0 to 3 give a null QChar.
    return index >= 0 && index < 4 ? QChar(kSeats[index]) : QChar();
}

QChar PartnerSeat(QChar seat)
{
    const int i = SeatIndex(seat);
    // The partner sits two places on among four seats: index 0 pairs with 2, and index 3 with 1. A
    // character that is not a seat gives a null QChar.
    return i < 0 ? QChar() : SeatLetter((i + 2) % 4);
}

QString EnterLine(int table, const QString &display)
{
    // The line is "/", the channel number, ";" and the display name.
    return u'/' + QString::number(ChannelOfTable(table)) + u';' + display;
}

QString PairAddLine(const SeatLine &line)
{
    // Additions carry the display name and removals don't; ParsePairAdd and ParsePairDel read them
    // with the same choice.
    return seatLine(kPairAdd, line, true);
}

QString PairDelLine(const SeatLine &line)
{
    return seatLine(kPairDel, line, false);
}

std::optional<SeatLine> ParsePairAdd(QStringView text)
{
    return parseSeatLine(text, kPairAdd, true);
}

std::optional<SeatLine> ParsePairDel(QStringView text)
{
    return parseSeatLine(text, kPairDel, false);
}

QString ConsentRequestLine(const ConsentRequest &request)
{
    // The seat letter follows the keyword directly, and the requester follows with no separator.
    // ParseConsentRequest splits at the same place.
    return QString::fromUtf16(kConsentRequest) + request.seat + request.requester;
}

std::optional<ConsentRequest> ParseConsentRequest(QStringView text)
{
    const QStringView keyword(kConsentRequest);
    const qsizetype at = text.indexOf(keyword);
    // At least the seat character must follow the keyword; the requester may be empty.
    if (at < 0 || at + keyword.size() >= text.size())
        return std::nullopt;
    ConsentRequest request;
    request.seat = text[at + keyword.size()];
    request.requester = text.mid(at + keyword.size() + 1).toString();
    return request;
}

QString ConsentAnswerLine(const ConsentAnswer &answer)
{
    return QString::fromUtf16(answer.given ? kConsentGiven : kConsentRefused) + answer.seat;
}

std::optional<ConsentAnswer> ParseConsentAnswer(QStringView text)
{
    // The given keyword is tried first, so a text holding both keywords reads as consent given.
    for (const bool given : {true, false}) {
        const QStringView keyword(given ? kConsentGiven : kConsentRefused);
        const qsizetype at = text.indexOf(keyword);
        if (at < 0)
            continue;
        ConsentAnswer answer;
        answer.given = given;
        // When the keyword ends the text, the seat stays at its default.
        if (at + keyword.size() < text.size())
            answer.seat = text[at + keyword.size()];
        return answer;
    }
    return std::nullopt;
}

QString WithdrawalLine()
{
    return QString::fromUtf16(kWithdrawal);
}

bool IsWithdrawal(QStringView text)
{
    // The keyword may appear anywhere in the text.
    return text.contains(QStringView(kWithdrawal));
}

QString TableStatusLine(const TableStatus &status)
{
    QString seats;
    for (int i = 0; i < 4; ++i) {
        const TableStatus::Seat &seat = status.seats[size_t(i)];
        // Empty seats are left out, so the seats field lists only taken seats, each ending with
        // ";".
        if (seat.userId.isEmpty())
            continue;
        // A name never carries the line's separators.
        QString display = seat.display;
        // Full-width colon and semicolon stand in, so a name can't split the ":" fields or the ";"
        // seat entries.
        display.replace(u':', u'：').replace(u';', u'；');
        // Each entry is the seat letter, the table number, the ID cut to eight characters, the
        // name and ";". The letter and number form the marker that ParseTableStatus searches for.
        seats += SeatLetter(i) + QString::number(status.table) + seat.userId.left(kIdLength) + display + u';';
    }
    return detail::fixedDigits(ChannelOfTable(status.table), 3) + u'@' + detail::fixedDigits(status.moves, 3) + u':'
           + stateWord(status.state) + u':' + seats + u':' + QString::number(status.people);
}

std::optional<TableStatusFields> ParseTableStatus(const QString &line)
{
    bool ok = false;
    // The channel is the first three characters. line[0] must also be a digit, so a sign or space
    // that toInt would accept is refused.
    const int channel = QStringView(line).left(3).toInt(&ok);
    if (line.size() < 3 || !ok || !line[0].isDigit() || TableOfChannel(channel) == 0)
        return std::nullopt;
    TableStatusFields fields;
    fields.table = TableOfChannel(channel);
    if (const qsizetype at = line.indexOf(u'@'); at >= 0)
        fields.moves = line.mid(at + 1, 3);

    // Up to three ":": with one the line ends before it; with three the
    // number after the third is the people at the table.
    QStringView body(line);
    // Only the first three colons are recorded, so later colons, such as those in a people field,
    // don't matter.
    qsizetype colons[3] = {-1, -1, -1};
    int count = 0;
    for (qsizetype i = 0; i < line.size() && count < 3; ++i)
        if (line[i] == u':')
            colons[count++] = i;
    // With one ':' the body ends before it, so no ":word:" can match and the state falls to
    // Gathering. With two the body stays whole and spectators keep their default.
    if (count == 1) {
        body = body.left(colons[0]);
    } else if (count == 3) {
        const int people = QStringView(line).mid(colons[2] + 1).trimmed().toInt();
        // Four people are the seats, and the rest watch. For example, 6 people give 2 spectators,
        // and 4 or fewer give 0.
        fields.spectators = people >= 5 ? people - 4 : 0;
        body = body.left(colons[2]);
    }

    using State = TableStatus::State;
    if (body.contains(u":fight:"))
        fields.state = State::Playing;
    else if (body.contains(u":shori:"))
        fields.state = State::Processing;
    else if (body.contains(u":vacant:"))
        fields.state = State::Vacant;
    else
        fields.state = State::Gathering;

    // Each seat is read where its marker begins an entry (after ":" or
    // ";"), so that a marker inside a name is never taken for a seat.
    for (int i = 0; i < 4; ++i) {
        // The marker is the seat letter followed by the table number, the same start
        // TableStatusLine writes for each entry.
        const QString marker = SeatLetter(i) + QString::number(fields.table);
        for (qsizetype from = 0;;) {
            const qsizetype at = body.indexOf(marker, from);
            if (at < 0)
                break;
            from = at + 1;
            // A match not preceded by ':' or ';' lies inside a name, so the search goes on from
            // the next character.
            if (at == 0 || (body[at - 1] != u':' && body[at - 1] != u';'))
                continue;
            TableStatus::Seat &seat = fields.seats[size_t(i)];
            // The +2 skips a two-character marker, which holds for tables 1 to 9. The ID is the
            // next eight characters.
            seat.userId = body.mid(at + 2, kIdLength).toString();
            // qMin keeps the start inside the body when the entry is shorter than a full ID.
            const QStringView rest = body.mid(qMin(at + 2 + kIdLength, body.size()));
            const qsizetype end = rest.indexOf(u';');
            // The name runs to the next ';', or to the end of the body when there is none.
            seat.display = (end < 0 ? rest : rest.left(end)).toString();
            break;
        }
    }
    return fields;
}

} // namespace kobanza::wire::pair
