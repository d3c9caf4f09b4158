// Who is at a table of kobanza-club, as the real program on loopback keeps
// it: a member sits or watches at one pair table at a time and is gone from
// every table when he goes; a finished game leaves its table free in the
// lobby; the players, the watchers and the lobby count the same watchers.
#include "club_harness.h"

#include "wire/game_lines.h"
#include "wire/grades.h"

#include <gtest/gtest.h>
#include <array>

using namespace kobanza;
using namespace kobanza::club::testing;

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};
const TestMember kSuzuki{u"abc12347"_qs, u"鈴木一郎"_qs, u"鈴木"_qs, 1000, u"pw33"_qs};
const TestMember kIto{u"abc12348"_qs, u"伊藤次郎"_qs, u"伊藤"_qs, 1800, u"pw44"_qs};
const TestMember kTakahashi{u"abc12349"_qs, u"高橋三郎"_qs, u"高橋"_qs, 1500, u"pw55"_qs};

QString displayOf(const TestMember &m)
{
    return m.handle + u' ' + GradeOfPoints(m.points);
}

// Signs the member on and enters the general room; returns after /ENTRYNAME.
bool enter(ClubProcess &club, LineClient &client, const TestMember &m)
{
    return memberCheck(club.webPort, m.id, m.password)
           && client.login(club.gamePort, u"gr;"_qs + m.id + u';' + displayOf(m))
           && client.waitFor(u"/ENTRYNAME"_qs).has_value();
}

// The next pair-table status line of this channel ("081@" ...).
std::optional<QString> nextStatus(LineClient &c, int channel)
{
    return c.waitFor(QString::number(channel) + u'@');
}

// Reads until the answer to a profile request the member sends now: the
// lines that came before it (every line the club had sent him before it
// handled the request).
QStringList linesUntilMarker(LineClient &c)
{
    c.send(u"/RQEPFLabc12345"_qs);
    QStringList before;
    EXPECT_TRUE(c.waitFor(u"/SNDPFL"_qs, &before));
    return before;
}

// Four members sit down at pair table 1; their game starts.
class PairTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki, kIto, kTakahashi}));
        for (size_t i = 0; i < 4; ++i)
            ASSERT_TRUE(enter(club, players[i], kPlayers[i]));
        ASSERT_TRUE(enter(club, watcher, kTakahashi));
        for (size_t i = 0; i < 4; ++i) {
            players[i].send(u"/81;"_qs + displayOf(kPlayers[i]));
            players[i].send(u"/PAIRADD;"_qs + u"abcd"[i] + u'1' + kPlayers[i].id + displayOf(kPlayers[i]));
        }
        for (LineClient &p : players)
            ASSERT_TRUE(p.waitFor(u"081@000:fight:"_qs));
    }

    // The watcher enters table 1's channel and watches its game.
    void watchTableOne()
    {
        watcher.send(u"/81;"_qs + displayOf(kTakahashi));
        watcher.send(u"/PAIRADD;k1"_qs + kTakahashi.id + displayOf(kTakahashi));
        ASSERT_TRUE(watcher.waitFor(u"GSS"_qs));
        watchersLine = watcher.waitFor(u"KSS"_qs).value_or(QString());
        const auto status = players[0].waitFor(u"081@"_qs, &beforeStatus);
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->endsWith(u":5"_qs)) << status->toStdString();
    }

    const std::array<TestMember, 4> kPlayers{kYamada, kSato, kSuzuki, kIto};
    ClubProcess club;
    std::array<LineClient, 4> players;
    LineClient watcher;
    QString watchersLine;
    QStringList beforeStatus; // what the first player heard before the status line that counts the watcher
};

} // namespace

// The watcher of table 1 looks at table 2 and his line breaks: he is gone
// from table 1 (it counts four again), and what is said there later never
// reaches anybody who came after him.
TEST_F(PairTables, AWatcherWhoLooksAtTheOtherTableAndDropsIsGoneFromHisTable)
{
    ASSERT_NO_FATAL_FAILURE(watchTableOne());
    watcher.send(u"/82;"_qs + displayOf(kTakahashi));
    ASSERT_TRUE(watcher.waitFor(u"082@000:vacant"_qs));
    watcher.abort();

    const QString afterHim = nextStatus(players[0], 81).value_or(u"(table 1 was not told that its watcher left)"_qs);
    EXPECT_TRUE(afterHim.endsWith(u":4"_qs)) << afterHim.toStdString();

    // A guest enters the chat room; twenty lines are said at table 1.
    LineClient guest;
    ASSERT_TRUE(guest.login(club.gamePort, u"ch;aaa00000;お客 ５級"_qs));
    ASSERT_TRUE(guest.waitFor(u"/ENTRYNAME"_qs));
    for (int i = 1; i <= 20; ++i)
        players[size_t(i % 4)].send(u"/DATA:$K%1!"_qs.arg(i * 100 + 4, 4, 10, QChar(u'0')));
    ASSERT_TRUE(players[1].waitFor(u"/DATA:$K2004!"_qs));
    for (const QString &line : linesUntilMarker(guest))
        EXPECT_FALSE(line.contains(u"/DATA"_qs)) << line.toStdString();
    // Table 1 still counts its four players and nobody else.
    linesUntilMarker(players[1]);
    players[1].send(u"/81;"_qs + displayOf(kSato));
    const auto status = nextStatus(players[1], 81);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->endsWith(u":4"_qs)) << status->toStdString();
}

// A seated member who takes a seat at the other table, or watches it,
// leaves the seat he had; one who leaves the channel is gone from both.
// A pair player's line breaks during the game: the other three hear of it
// as the pair windows tell each other of a cut line, and the watcher too.
TEST_F(PairTables, APlayersBrokenLineIsToldToTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(watchTableOne());
    players[2].abort();
    for (const size_t i : {size_t(0), size_t(1), size_t(3)}) {
        const auto told = players[i].waitFor(u"/PKAISENDAN"_qs);
        ASSERT_TRUE(told) << i;
        EXPECT_EQ(*told, displayOf(kSuzuki) + u":/PKAISENDAN鈴木"_qs);
    }
    EXPECT_TRUE(watcher.waitFor(u"/PKAISENDAN鈴木"_qs));
}

TEST(ClubPairGo, AMemberIsAtOnePairTableAtATime)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    LineClient a, b;
    ASSERT_TRUE(enter(club, a, kYamada));
    ASSERT_TRUE(enter(club, b, kSato));
    a.send(u"/81;"_qs + displayOf(kYamada));
    a.send(u"/PAIRADD;a1"_qs + kYamada.id + displayOf(kYamada));
    const auto seated = b.waitFor(u"081@000:wait:a1abc12345"_qs);
    ASSERT_TRUE(seated);
    EXPECT_TRUE(seated->endsWith(u":1"_qs)) << seated->toStdString();

    // He takes seat b at table 2: table 1 is free again.
    a.send(u"/82;"_qs + displayOf(kYamada));
    a.send(u"/PAIRADD;b2"_qs + kYamada.id + displayOf(kYamada));
    QStringList lines;
    ASSERT_TRUE(b.waitFor(u"082@000:wait:b2abc12345"_qs, &lines)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"/PAIRDEL;a1abc12345"_qs)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"081@000:vacant::0"_qs)) << lines.join(u'\n').toStdString();

    // Watching table 1 takes him off his seat at table 2.
    a.send(u"/81;"_qs + displayOf(kYamada));
    a.send(u"/PAIRADD;k1"_qs + kYamada.id + displayOf(kYamada));
    lines.clear();
    ASSERT_TRUE(b.waitFor(u"/PAIRDEL;b2abc12345"_qs, &lines));
    EXPECT_EQ(nextStatus(b, 82), u"082@000:vacant::0"_qs);

    // Leaving the channel, he is nowhere: both tables are empty.
    a.send(u"/CHANNELOUT*"_qs);
    linesUntilMarker(a);
    a.send(u"/82;"_qs + displayOf(kYamada));
    EXPECT_EQ(a.waitFor(u"082@"_qs), u"082@000:vacant::0"_qs);
    a.send(u"/81;"_qs + displayOf(kYamada));
    EXPECT_EQ(a.waitFor(u"081@"_qs), u"081@000:vacant::0"_qs);
}

// The pair game's players hear the watcher come and go; the watcher counts
// himself among the watchers; the lobby counts one spectator (five people).
TEST_F(PairTables, EverybodyCountsTheSameWatchers)
{
    ASSERT_NO_FATAL_FAILURE(watchTableOne());
    EXPECT_EQ(watchersLine, u"KSS"_qs + displayOf(kTakahashi) + u';');
    EXPECT_TRUE(beforeStatus.contains(displayOf(kTakahashi) + u":/CHANNELIN"_qs)) << beforeStatus.join(u'\n').toStdString();
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(players[i].waitFor(u"/CHANNELIN"_qs), displayOf(kTakahashi) + u":/CHANNELIN"_qs);
    watcher.send(u"/CHANNELOUT*"_qs);
    for (LineClient &p : players)
        EXPECT_EQ(p.waitFor(u"/CHANNELOUT"_qs), displayOf(kTakahashi) + u":/CHANNELOUT"_qs);
    EXPECT_TRUE(nextStatus(players[0], 81).value_or(QString()).endsWith(u":4"_qs));
}

// A game that ends leaves its table free in the lobby at once, though its
// players are still at their boards: they may agree another game there,
// and once a member sits down to wait at it, it is his.
TEST(ClubTables, AFinishedGameLeavesItsTableFree)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki}));
    LineClient a, b, c;
    ASSERT_TRUE(enter(club, a, kYamada));
    ASSERT_TRUE(enter(club, b, kSato));
    ASSERT_TRUE(enter(club, c, kSuzuki));
    a.send(u"/LOBYOUT@abc12345"_qs);
    a.send(u"/5;"_qs + displayOf(kYamada));
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001"_qs));
    b.send(u"/LOBYOUT@abc12346"_qs);
    b.send(u"/5;"_qs + displayOf(kSato));
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002"_qs));
    ASSERT_TRUE(AgreeGame(a, b));
    a.send(u"/FIGHT"_qs);
    b.send(u"/FIGHT"_qs);
    ASSERT_TRUE(c.waitFor(u"005fight"_qs));
    for (int i = 1; i <= 3; ++i) {
        // Each waits for the other's move, not for the echo of his own.
        a.send(u"/DATA:$K%1!"_qs.arg(i * 100 + 4, 4, 10, QChar(u'0')));
        ASSERT_TRUE(b.waitFor(u"/DATA:$"_qs));
        b.send(u"/DATA:\\S%1!"_qs.arg(i * 100 + 16, 4, 10, QChar(u'0')));
        ASSERT_TRUE(a.waitFor(u"/DATA:\\"_qs));
    }
    ASSERT_TRUE(c.waitFor(u"005fight*abc12345abc12346@006"_qs));

    // Sato resigns: the lobby shows the table free.
    b.send(wire::ResignLine(StoneColour::White, u'\\', kSato.id));
    ASSERT_TRUE(a.waitFor(u"nage"_qs));
    QStringList skipped;
    EXPECT_EQ(c.waitFor(u"005"_qs, &skipped), u"005vacant"_qs);

    // The two agree another game: it is played at their table.
    b.send(wire::AnotherLine());
    ASSERT_TRUE(a.waitFor(wire::AnotherLine()));
    a.send(wire::AnotherYesLine());
    EXPECT_EQ(c.waitFor(u"005"_qs), u"005fight*abc12345abc12346@000::"_qs + displayOf(kYamada) + u'対'
                                        + displayOf(kSato) + u":2"_qs);
    a.send(wire::ResignLine(StoneColour::Black, u'$', kYamada.id));
    ASSERT_TRUE(b.waitFor(u"nage"_qs));
    EXPECT_EQ(c.waitFor(u"005"_qs), u"005vacant"_qs);

    // Suzuki sits down to wait at the free table: it is his.
    c.send(u"/LOBYOUT@abc12347"_qs);
    c.send(u"/5;"_qs + displayOf(kSuzuki));
    EXPECT_EQ(c.waitFor(u"/CHANNELIN"_qs), u"/CHANNELIN:001;005;"_qs + displayOf(kSuzuki));
    const auto waiting = c.waitFor(u"005"_qs);
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(waiting->startsWith(u"005wait*abc12347"_qs)) << waiting->toStdString();
    EXPECT_TRUE(waiting->endsWith(u":1"_qs)) << waiting->toStdString();

    // What the players of the finished game say now reaches nobody there.
    a.send(u"お疲れさまでした"_qs);
    a.send(u"/CHANNELOUT*"_qs);
    ASSERT_TRUE(a.waitFor(u"/ENTRYNAME"_qs)); // he is back in his lobby
    for (const QString &line : linesUntilMarker(c))
        EXPECT_FALSE(line.startsWith(displayOf(kYamada) + u':')) << line.toStdString();
    // And the table is still Suzuki's.
    LineClient d;
    ASSERT_TRUE(d.login(club.gamePort, u"gr;aaa00000;見物 ５級"_qs));
    const auto seen = d.waitFor(u"005"_qs);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->startsWith(u"005wait*abc12347"_qs)) << seen->toStdString();
}

// The watcher of a game is among the watchers he is sent; the players hear
// him come; the lobby's line counts two players and him, also while a
// player's line is broken and his seat waits for him.
TEST(ClubTables, EverybodyCountsTheSameWatchers)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki, kIto}));
    LineClient a, b, c, d;
    ASSERT_TRUE(enter(club, a, kYamada));
    ASSERT_TRUE(enter(club, b, kSato));
    ASSERT_TRUE(enter(club, c, kSuzuki));
    ASSERT_TRUE(enter(club, d, kIto));
    a.send(u"/5;"_qs + displayOf(kYamada));
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001"_qs));
    b.send(u"/LOBYOUT@abc12346"_qs);
    b.send(u"/5;"_qs + displayOf(kSato));
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002"_qs));
    ASSERT_TRUE(AgreeGame(a, b));
    a.send(u"/FIGHT"_qs);
    b.send(u"/FIGHT"_qs);
    ASSERT_TRUE(d.waitFor(u"005fight"_qs));

    c.send(u"/LOBYOUT@abc12347"_qs);
    c.send(u"/5;"_qs + displayOf(kSuzuki));
    ASSERT_TRUE(c.waitFor(u"/CHANNELIN:004;005"_qs));
    EXPECT_EQ(c.waitFor(u"KSS"_qs), u"KSS"_qs + displayOf(kSuzuki) + u';');
    EXPECT_EQ(a.waitFor(u"/CHANNELIN"_qs), displayOf(kSuzuki) + u":/CHANNELIN"_qs);
    const auto watched = d.waitFor(u"005fight"_qs);
    ASSERT_TRUE(watched);
    EXPECT_TRUE(watched->endsWith(u":3"_qs)) << watched->toStdString();

    // Yamada's line breaks: his seat waits for him, the watcher is still one.
    a.abort();
    QStringList lines;
    ASSERT_TRUE(d.waitFor(u"/LOBYOUT@abc12345"_qs, &lines));
    const QStringList table = lines.filter(u"005fight"_qs);
    ASSERT_FALSE(table.isEmpty());
    EXPECT_TRUE(table.last().endsWith(u":3"_qs)) << table.last().toStdString();
}
