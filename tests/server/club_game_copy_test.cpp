// The club's copy of a game: what it keeps of moves sent again, and what it
// answers a player who asks for his game.
#include "club_harness.h"

#include "gamecopy.h"
#include "gameplay.h"
#include "wire/game_copy.h"
#include "wire/game_lines.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club;
using namespace kobanza::club::testing;
using wire::GameCommand;

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};
const TestMember kSuzuki{u"abc12347"_qs, u"鈴木一郎"_qs, u"鈴木"_qs, 1000, u"pw33"_qs};

void observe(GameLog &log, int seat, const QString &text)
{
    const auto line = wire::ParseGameText(text);
    ASSERT_TRUE(line) << text.toStdString();
    ObserveGameLine(log, seat, *line);
}

} // namespace

// Lines sent again after a lost acknowledgement change nothing; a new pass
// after the opponent's move counts.
TEST(ClubGameCopy, LinesSentAgainAreKeptOnce)
{
    GameLog log;
    observe(log, 0, u"/DATA:$K1616!"_qs);
    observe(log, 0, u"/RDATA:$K1616!"_qs);
    observe(log, 0, u"/DATA:$K1616!"_qs); // again after a reconnection
    observe(log, 1, u"/DATA:\\S0303!"_qs);
    observe(log, 0, wire::PassLine(u'$'));
    observe(log, 0, wire::PassLine(u'$')); // the pass sent again
    observe(log, 1, u"/DATA:\\S0505!"_qs);
    observe(log, 0, wire::PassLine(u'$'));
    observe(log, 1, wire::PassLine(u'\\'));
    EXPECT_EQ(log.moves, (QStringList{u"K1616"_qs, u"S0303"_qs, u"K0000"_qs, u"S0505"_qs, u"K0000"_qs, u"S0000"_qs}));
}

TEST(ClubGameCopy, CopyCarriesTagsColoursAndTheOpening)
{
    GameLog log;
    // No opening report yet: the panels are the players' names.
    observe(log, 1, u"/DATA:\\S1616!"_qs); // a handicap game: white (seat 1) first
    wire::GameCopy copy = CopyOfGame(log, u"山田 初段"_qs, u"佐藤 2級"_qs);
    EXPECT_EQ(copy.panels, u"黒：山田 初段白：佐藤 2級"_qs);
    EXPECT_TRUE(copy.conditions.isEmpty());

    observe(log, 0, wire::OpeningReportLine({u"白：佐藤 2級"_qs, u"黒：山田 初段"_qs, u"２子局"_qs, u"K00"_qs,
                                             u"30"_qs, u"BB"_qs}));
    observe(log, 0, u"/DATA:$K0505!"_qs);
    observe(log, 1, wire::PassLine(u'\\'));
    copy = CopyOfGame(log, u"山田 初段"_qs, u"佐藤 2級"_qs);
    EXPECT_EQ(wire::GameCopyLine(copy), u"GSS白：佐藤 2級黒：山田 初段:２子局K0030BB:\\S1616:$K0505:\\S0000@"_qs);
    ASSERT_EQ(copy.entries.size(), 3);
    EXPECT_TRUE(copy.entries[2].isPass());
}

// "/ERRSAIKAI": the asker gets the copy, the opponent the request, anybody
// else an empty copy.
TEST(ClubGameCopy, APlayerWhoAsksGetsTheCopy)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki}));
    LineClient a, b, c;
    const auto enter = [&](LineClient &cl, const TestMember &m, const QString &login) {
        return memberCheck(club.webPort, m.id, m.password) && cl.login(club.gamePort, login)
               && cl.waitFor(u"/ENTRYNAME"_qs).has_value();
    };
    ASSERT_TRUE(enter(a, kYamada, u"gr;abc12345;山田 初段"_qs));
    ASSERT_TRUE(enter(b, kSato, u"gr;abc12346;佐藤 2級"_qs));
    ASSERT_TRUE(enter(c, kSuzuki, u"gr;abc12347;鈴木 10級"_qs));

    a.send(u"/3;山田 初段"_qs);
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001"_qs));
    b.send(u"/3;佐藤 2級"_qs);
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002"_qs));
    ASSERT_TRUE(AgreeGame(a, b, u"/CONDITION@abc12346;佐藤;2級;2150;S1;30;BB"_qs));
    a.send(u"/FIGHT"_qs);
    ASSERT_TRUE(c.waitFor(u"003fight"_qs));

    b.send(wire::OpeningReportLine({wire::PanelText(StoneColour::Black, u"山田"_qs, u"初段"_qs),
                                    wire::PanelText(StoneColour::White, u"佐藤"_qs, u"2級"_qs), u"互先"_qs,
                                    u"K65"_qs, u"30"_qs, u"BB"_qs}));
    ASSERT_TRUE(a.waitFor(u"/DATA:黒"_qs));
    a.send(u"/DATA:$K1616!"_qs);
    ASSERT_TRUE(b.waitFor(u"/DATA:$"_qs));
    // The mover's own line comes back to him: the club has it.
    const auto echo = a.waitFor(u"/DATA:$K1616!"_qs);
    ASSERT_TRUE(echo);
    EXPECT_TRUE(echo->endsWith(u":/DATA:$K1616!"_qs));
    b.send(u"/DATA:\\S0303!"_qs);
    ASSERT_TRUE(a.waitFor(u"/DATA:\\"_qs));
    a.send(wire::PassLine(u'$'));
    ASSERT_TRUE(b.waitFor(u"/PASS"_qs));
    // A move that rides in a reconnection line is kept, once.
    b.send(u"/RECONNECT:4:/DATA:\\S0505!"_qs);
    b.send(u"/RECONNECT:4:/DATA:\\S0505!"_qs);
    ASSERT_TRUE(a.waitFor(u"/RECONNECT"_qs));
    ASSERT_TRUE(a.waitFor(u"/RECONNECT"_qs));

    b.send(wire::RestoreRequestLine(3));
    const auto answer = b.waitFor(u"GSS"_qs);
    ASSERT_TRUE(answer);
    const auto copy = wire::ParseGameCopy(*answer);
    ASSERT_TRUE(copy) << answer->toStdString();
    EXPECT_TRUE(copy->names(u"佐藤 2級"_qs));
    EXPECT_EQ(copy->conditions, u"互先K6530BB"_qs);
    ASSERT_EQ(copy->entries.size(), 4);
    EXPECT_EQ(copy->entries[0], (wire::CopyEntry{u'$', StoneColour::Black, u"1616"_qs}));
    EXPECT_EQ(copy->entries[1], (wire::CopyEntry{u'\\', StoneColour::White, u"0303"_qs}));
    EXPECT_TRUE(copy->entries[2].isPass());
    EXPECT_EQ(copy->entries[3], (wire::CopyEntry{u'\\', StoneColour::White, u"0505"_qs}));
    // The opponent hears the request, to rebuild his board as well.
    const auto relayed = a.waitFor(u"/ERRSAIKAI"_qs);
    ASSERT_TRUE(relayed);
    EXPECT_TRUE(relayed->endsWith(u":/ERRSAIKAI3"_qs)) << relayed->toStdString();

    // A member who does not play at that table learns nothing of the game.
    c.send(wire::RestoreRequestLine(3));
    EXPECT_EQ(c.waitFor(u"GSS"_qs), u"GSS@"_qs);
    // Nor does a player who asks for a table without a game.
    a.send(wire::RestoreRequestLine(5));
    EXPECT_EQ(a.waitFor(u"GSS"_qs), u"GSS@"_qs);
}

// A player whose connection broke comes back to his seat: the opponent was
// not told he left, and the game's lines reach him again.
TEST(ClubGameCopy, APlayerWhoseLineBrokeSitsDownAgain)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki}));
    LineClient a, b, c;
    const auto enter = [&](LineClient &cl, const TestMember &m, const QString &login) {
        return memberCheck(club.webPort, m.id, m.password) && cl.login(club.gamePort, login)
               && cl.waitFor(u"/ENTRYNAME"_qs).has_value();
    };
    ASSERT_TRUE(enter(a, kYamada, u"gr;abc12345;山田 初段"_qs));
    ASSERT_TRUE(enter(b, kSato, u"gr;abc12346;佐藤 2級"_qs));
    a.send(u"/3;山田 初段"_qs);
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001"_qs));
    b.send(u"/3;佐藤 2級"_qs);
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002"_qs));
    ASSERT_TRUE(AgreeGame(a, b, u"/CONDITION@abc12346;佐藤;2級;2150;S1;30;BB"_qs));
    a.send(u"/FIGHT"_qs);
    ASSERT_TRUE(b.waitFor(u"003fight"_qs));
    a.send(u"/DATA:$K1616!"_qs);
    ASSERT_TRUE(b.waitFor(u"/DATA:$"_qs));

    a.abort();
    QStringList seen;
    ASSERT_TRUE(b.waitFor(u"003fight"_qs, &seen)); // the table shows one player
    EXPECT_TRUE(seen.filter(u"/CHANNELOUT"_qs).isEmpty());
    b.send(u"/DATA:\\S0303!"_qs); // into the void: nobody at the other seat

    // The same member from the same address, without a new check.
    LineClient again;
    ASSERT_TRUE(again.login(club.gamePort, u"gr;abc12345;山田 初段"_qs));
    again.send(u"/3;山田 初段"_qs);
    ASSERT_TRUE(again.waitFor(u"/CHANNELIN:001"_qs));
    b.send(u"/RDATA:\\S0303!"_qs);
    EXPECT_TRUE(again.waitFor(u":/RDATA:\\S0303!"_qs));
    again.send(wire::RestoreRequestLine(3));
    const auto copy = wire::ParseGameCopy(again.waitFor(u"GSS"_qs).value_or(QString()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->entries.size(), 2);

    // Somebody else who asks for that table only watches.
    ASSERT_TRUE(enter(c, kSuzuki, u"gr;abc12347;鈴木 10級"_qs));
    c.send(u"/3;鈴木 10級"_qs);
    EXPECT_TRUE(c.waitFor(u"/CHANNELIN:004"_qs));
}
