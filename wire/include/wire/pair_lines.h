#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <optional>

// The lines of the general room's two pair-go tables, each with its one
// builder and its one parser. The tables are channels 81 and 82; their
// seats are a, b, c and d (a and c one pair, b and d the other), and "k"
// names a spectator. The consent lines travel as a member's relayed text
// ("display:" + text), so their parsers read the text after the keyword.
namespace kobanza::wire::pair {

inline constexpr int kTables = 2;
inline constexpr int kChannelBase = 80;
inline constexpr char16_t kSpectatorSeat = u'k';
inline constexpr char16_t kSeats[] = u"abcd";

inline constexpr char16_t kPairAdd[] = u"/PAIRADD";
inline constexpr char16_t kPairDel[] = u"/PAIRDEL";
inline constexpr char16_t kConsentRequest[] = u"/PAIRDOUI";
inline constexpr char16_t kConsentGiven[] = u"/DOUIOK";
inline constexpr char16_t kConsentRefused[] = u"/DOUINO";
inline constexpr char16_t kWithdrawal[] = u"/PAIRCHKAIJO";

// Channel of pair table 1 or 2, and the table of a channel (0: none).
int ChannelOfTable(int table);
int TableOfChannel(int channel);
// 0 .. 3 for a .. d; -1 for anything else.
int SeatIndex(QChar seat);
QChar SeatLetter(int index);
// The partner's seat: a with c, b with d (null for anything else).
QChar PartnerSeat(QChar seat);

// "/" + channel + ";" + name and grade: entering a pair table's channel.
QString EnterLine(int table, const QString &display);

// "/PAIRADD;" + seat + table digit + ID(8) + name and grade: a member takes a
// seat ("k": he watches). "/PAIRDEL;" + seat + table digit + ID: he leaves it.
struct SeatLine {
    QChar seat;   // a .. d or k
    int table = 0;
    QString userId;
    QString display; // "/PAIRADD" only
};
QString PairAddLine(const SeatLine &line);
QString PairDelLine(const SeatLine &line);
// Read where the keyword stands in `text`: the seat letter after the first
// ";" after it, the table digit next, then the ID and (for "/PAIRADD") the
// name from the 11th character after the ";". Nothing when the letter or
// the digit is none of the known ones.
std::optional<SeatLine> ParsePairAdd(QStringView text);
std::optional<SeatLine> ParsePairDel(QStringView text);

// "/PAIRDOUI" + the partner's seat letter + the requester's name and grade.
struct ConsentRequest {
    QChar seat;       // the seat asked for consent
    QString requester;
};
QString ConsentRequestLine(const ConsentRequest &request);
std::optional<ConsentRequest> ParseConsentRequest(QStringView text);

// "/DOUIOK" or "/DOUINO" + the answering member's own seat letter.
struct ConsentAnswer {
    bool given = false;
    QChar seat;
};
QString ConsentAnswerLine(const ConsentAnswer &answer);
std::optional<ConsentAnswer> ParseConsentAnswer(QStringView text);

// "/PAIRCHKAIJO": the requester gives up.
QString WithdrawalLine();
bool IsWithdrawal(QStringView text);

// The status line of a pair table, as the club sends it to the room:
//   channel(3) "@" moves(3) ":" state ":" seats ":" people
// state "vacant", "wait", "fight" or "shori"; each taken seat is its marker
// (letter and table digit), the ID (8) and the name and grade, ended by ";".
struct TableStatus {
    enum class State { Vacant, Gathering, Playing, Processing };
    int table = 0;
    State state = State::Vacant;
    struct Seat {
        QString userId, display; // empty when free
    };
    std::array<Seat, 4> seats;
    int moves = 0;
    int people = 0; // players and spectators at the table
};
QString TableStatusLine(const TableStatus &status);

// A status line as the lobby reads it: the moves field (3 characters after
// the first "@"), the spectators (people beyond the four players; 0 when
// the line carries no number or fewer than five), the state by its word and
// the seats by their markers. Nothing for a line that is not one of a pair
// table's channels.
struct TableStatusFields {
    int table = 0;
    TableStatus::State state = TableStatus::State::Gathering;
    QString moves;
    int spectators = 0;
    std::array<TableStatus::Seat, 4> seats;
};
std::optional<TableStatusFields> ParseTableStatus(const QString &line);

} // namespace kobanza::wire::pair
