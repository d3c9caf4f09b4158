/*
 * Builds the answers of the tournament record window from stored games. TournamentRoomCodes names
 * the six rooms, TournamentEntryOf makes one list line and TournamentRecordOf a full record.
 * sendList stores the listed game IDs on the session in list order. sendRecord reads a 1-based
 * number against that stored list, building it from the newest games on first use. Both call renew
 * first, so a connection not yet logged in has its connectedMs reset.
 */
#include "tournamentarchive.h"

#include "clubcontext.h"
#include "memberstore.h"
#include "wire/rooms.h"

#include <QDateTime>

namespace kobanza::club {

namespace {

constexpr int kBoardSize = 19; // the tournament rooms play on 19 lines

// Seat 0 is black unless the seats' colours say otherwise.
bool firstIsBlack(const GameRecordRow &row)
{
    // A missing colour character counts as neither 'S' nor 'K', so an empty colours string leaves
    // seat 0 black.
    const QChar first = row.colours.size() > 0 ? row.colours[0] : QChar();
    const QChar second = row.colours.size() > 1 ? row.colours[1] : QChar();
    return first != u'S' && second != u'K';
}

QString resultOf(const GameRecordRow &row)
{
    if (row.winnerId.isEmpty())
        return QStringLiteral("結果なし");
    // Black won when the winner is seat 0 and seat 0 is black, or when the winner is not seat 0
    // and seat 0 is white. A winner ID matching neither seat counts as seat 1.
    const bool blackWon = (row.winnerId == row.firstId) == firstIsBlack(row);
    const QString winner = blackWon ? QStringLiteral("黒") : QStringLiteral("白");
    if (row.kind == u"CC")
        return winner + QStringLiteral("中押し勝ち");
    if (row.kind == u"JJ")
        return winner + QStringLiteral("時間切れ勝ち");
    // Kinds other than "CC" and "JJ" get the plain win text.
    return winner + QStringLiteral("勝ち");
}

} // namespace

QStringList TournamentRoomCodes()
{
    QStringList codes;
    for (const wire::RoomKind kind : {wire::RoomKind::Master, wire::RoomKind::UpperA, wire::RoomKind::UpperB,
                                      wire::RoomKind::KyuA, wire::RoomKind::KyuB, wire::RoomKind::League})
        codes.append(wire::RoomCodeOf(kind));
    return codes;
}

wire::TournamentRecord TournamentRecordOf(const GameRecordRow &row)
{
    const bool firstBlack = firstIsBlack(row);
    wire::TournamentRecord record;
    record.black = QStringLiteral("黒：") + (firstBlack ? row.firstDisplay : row.secondDisplay);
    record.white = QStringLiteral("白：") + (firstBlack ? row.secondDisplay : row.firstDisplay);
    // An empty handicap reads as an even game, and an empty komi as K00.
    record.handicap = row.handicapText.isEmpty() ? QStringLiteral("互先") : row.handicapText;
    record.komi = row.komi.isEmpty() ? QStringLiteral("K00") : row.komi;
    // Empty entries between colons are skipped, and entries ParseMoveEntry rejects are dropped
    // without ending the record.
    for (const QStringView entry : QStringView(row.moves).split(u':', Qt::SkipEmptyParts)) {
        auto move = ParseMoveEntry(entry, kBoardSize);
        if (!move)
            continue;
        // Black's codes were sent for white's board.
        if (!move->isPass() && move->colour == StoneColour::Black)
            move->point = TurnedPoint(move->point, kBoardSize);
        record.moves.append(*move);
    }
    return record;
}

QString TournamentEntryOf(const GameRecordRow &row)
{
    const bool firstBlack = firstIsBlack(row);
    // Two-digit year, month and day in local time.
    const QString date = QDateTime::fromMSecsSinceEpoch(row.playedAtMs).toString(QStringLiteral("yy/MM/dd"));
    const QString caption = wire::LayoutOfRoom(row.room).caption;
    return date + u' ' + caption + u' ' + QStringLiteral("黒：") + (firstBlack ? row.firstDisplay : row.secondDisplay)
        + QStringLiteral(" 対 白：") + (firstBlack ? row.secondDisplay : row.firstDisplay) + u' '
        + (row.handicapText.isEmpty() ? QStringLiteral("互先") : row.handicapText) + u' ' + resultOf(row);
}

TournamentArchive::TournamentArchive(ClubContext &club)
    : m_club(club)
{
}

void TournamentArchive::renew(Session &s)
{
    // A record window outside the rooms has the login minute from its
    // last request, so that its reader may take his time over the list.
    if (!s.loggedIn)
        s.connectedMs = m_club.now();
}

void TournamentArchive::sendList(Session &s)
{
    renew(s);
    const QList<GameRecordRow> rows = m_club.members().recentGames(TournamentRoomCodes(), wire::kMaxTournamentRecords);
    QStringList entries;
    // Each list replaces the IDs stored by an earlier list, so numbers always count in the latest
    // list this connection was sent.
    s.listedRecords.clear();
    for (const GameRecordRow &row : rows) {
        entries.append(TournamentEntryOf(row));
        s.listedRecords.append(row.id);
    }
    s.recordsListed = true;
    m_club.send(s, wire::TournamentListLine(entries));
}

void TournamentArchive::sendRecord(Session &s, const QString &argument)
{
    renew(s);
    // The argument is parsed again with the request prefix put back in front of it.
    const auto number =
        wire::ParseTournamentRecordRequest(QString::fromUtf16(wire::kTournamentRecordRequest) + argument);
    MemberStore &store = m_club.members();
    // A connection that asks for a number before any list gets the newest list stored without
    // being sent it, and its numbers count in that.
    if (!s.recordsListed) {
        for (const GameRecordRow &row : store.recentGames(TournamentRoomCodes(), wire::kMaxTournamentRecords))
            s.listedRecords.append(row.id);
        s.recordsListed = true;
    }
    // Numbers are 1-based: with three games listed, 3 reads listedRecords[2] and 4 gets the
    // no-record line.
    if (!number || *number > s.listedRecords.size())
        return m_club.send(s, wire::NoTournamentRecordLine());
    const auto row = store.game(s.listedRecords[*number - 1]);
    // A game no longer in the store, or one stored from a room outside the tournament rooms, is
    // refused as well.
    if (!row || !TournamentRoomCodes().contains(row->room))
        return m_club.send(s, wire::NoTournamentRecordLine());
    m_club.send(s, wire::TournamentRecordLine(TournamentRecordOf(*row)));
}

} // namespace kobanza::club
