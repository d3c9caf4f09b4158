// The club's tournament records: the games of the tournament and league
// rooms listed newest first and sent one by one to a connection that has
// not entered a room, each number naming the game its connection was
// listed; nothing else passes before a login.
#include "club_harness.h"

#include "memberstore.h"
#include "tournamentarchive.h"
#include "wire/tournament_records.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club;
using namespace kobanza::club::testing;

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};

GameRecordRow tournamentGame(const QString &room, const QString &moves, const QString &colours = u"KS"_qs)
{
    GameRecordRow row;
    row.room = room;
    row.channel = 1;
    row.firstId = kYamada.id;
    row.secondId = kSato.id;
    row.firstDisplay = u"山田 三段"_qs;
    row.secondDisplay = u"佐藤 ２級"_qs;
    row.colours = colours;
    row.moves = moves;
    row.handicapText = u"互先"_qs;
    row.komi = u"K65"_qs;
    row.winnerId = kSato.id;
    row.kind = u"CC"_qs;
    row.playedAtMs = 1765584000000; // 2025-12-13
    return row;
}

bool seed(ClubProcess &club, const QList<GameRecordRow> &rows)
{
    MemberStore store(club.dir.filePath(u"club.sqlite"_qs));
    QString error;
    if (!store.open(error))
        return false;
    for (const GameRecordRow &row : rows)
        if (store.recordGame(row) < 0)
            return false;
    return true;
}

} // namespace

TEST(TournamentArchive, BlacksCodesAreTurnedToBlacksSide)
{
    // Seat 0 played white here; black's "K0304" was sent for white's board.
    const auto record = TournamentRecordOf(tournamentGame(u"ua"_qs, u"K0304:S1616:junk:K0000:S0420"_qs, u"SK"_qs));
    EXPECT_EQ(record.black, u"黒：佐藤 ２級"_qs);
    EXPECT_EQ(record.white, u"白：山田 三段"_qs);
    // Entries that name no point of the board are left out.
    EXPECT_EQ(record.moves, (QList<Move>{Move::stone(StoneColour::Black, {17, 16}),
                                         Move::stone(StoneColour::White, {16, 16}), Move::pass(StoneColour::Black)}));
    EXPECT_EQ(record.komi, u"K65"_qs);
    GameRecordRow unknown = tournamentGame(u"le"_qs, u"K0404"_qs, u"  "_qs);
    unknown.komi.clear();
    unknown.handicapText.clear();
    const auto plain = TournamentRecordOf(unknown);
    EXPECT_EQ(plain.black, u"黒：山田 三段"_qs);
    EXPECT_EQ(plain.komi, u"K00"_qs);
    EXPECT_EQ(plain.handicap, u"互先"_qs);
}

TEST(TournamentArchiveClub, ListsAndSendsRecordsBeforeAnyLogin)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    ASSERT_TRUE(seed(club, {tournamentGame(u"ua"_qs, u"S1604:K0316:S0000"_qs),
                            tournamentGame(u"ra"_qs, u"K1604"_qs),   // a ranking game: not a tournament record
                            tournamentGame(u"le"_qs, u""_qs),        // no moves: nothing to replay
                            tournamentGame(u"le"_qs, u"K1604"_qs)}));

    LineClient c;
    ASSERT_TRUE(c.connectTo(club.gamePort));
    ASSERT_TRUE(c.waitFor(u"SelectCorner"_qs));
    c.send(wire::TournamentListRequestLine());
    const auto list = c.waitFor(u"/TAIKIF"_qs);
    ASSERT_TRUE(list);
    const auto entries = wire::ParseTournamentList(*list);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2);
    EXPECT_TRUE(entries->at(0).contains(u"黒：山田 三段 対 白：佐藤 ２級"_qs)) << entries->at(0).toStdString();
    EXPECT_TRUE(entries->at(1).contains(u"白中押し勝ち"_qs)) << entries->at(1).toStdString();

    // A game that ends after the list does not move the numbers.
    ASSERT_TRUE(seed(club, {tournamentGame(u"mm"_qs, u"K0404"_qs)}));
    c.send(wire::TournamentRecordRequestLine(2));
    const auto answer = c.waitFor(u"/SNDKIF"_qs);
    ASSERT_TRUE(answer);
    const auto record = wire::ParseTournamentRecord(*answer);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->black, u"黒：山田 三段"_qs);
    EXPECT_EQ(record->white, u"白：佐藤 ２級"_qs);
    EXPECT_EQ(record->komi, u"K65"_qs);
    EXPECT_EQ(record->moves, (QList<Move>{Move::stone(StoneColour::White, {16, 4}),
                                          Move::stone(StoneColour::Black, {17, 4}), Move::pass(StoneColour::White)}));

    // Numbers that name no record get the empty answer; the connection stays.
    for (const QString &line : {u"/RQEKIF3"_qs, u"/RQEKIF0"_qs, u"/RQEKIFx"_qs, u"/RQEKIF99999999999"_qs}) {
        c.send(line);
        const auto empty = c.waitFor(u"/SNDKIF"_qs);
        ASSERT_TRUE(empty) << line.toStdString();
        EXPECT_EQ(*empty, wire::NoTournamentRecordLine());
    }

    // Any other line before a login is still a login line, and this one is not.
    c.send(u"/GRFDATAabc12345"_qs);
    EXPECT_TRUE(c.waitClosed());
}
