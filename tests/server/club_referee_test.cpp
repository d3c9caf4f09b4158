// kobanza-club referees its games: a dishonest member speaking the
// client's lines over loopback gets only what the game allows. Each test
// is one way of cheating that once moved points or corrupted the club's
// copy of a game.
#include "club_harness.h"

#include "wire/cp932.h"
#include "wire/game_copy.h"
#include "wire/game_lines.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club::testing;

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};
const TestMember kSuzuki{u"abc12347"_qs, u"鈴木一郎"_qs, u"鈴木"_qs, 1000, u"pw33"_qs};

const QString kYamadaLogin = u"ra;abc1234524300001;山田初段!secr;0:0:0:0;"_qs;
const QString kSatoLogin = u"ra;abc1234621500002;佐藤２級!pw22;0:0:0:0;"_qs;
const QString kSuzukiLogin = u"ra;abc1234710000003;鈴木10級!pw33;0:0:0:0;"_qs;

QString pointsOf(ClubProcess &club, const TestMember &m)
{
    return cp932::decode(httpGet(club.webPort, u"cgibin/Manager.cgi?UserID=%1&Password=%2"_qs.arg(m.id, m.password))
                             .body)
        .section(u',', 2, 2);
}

bool enterRanking(ClubProcess &club, LineClient &c, const TestMember &m, const QString &loginLine)
{
    return memberCheck(club.webPort, m.id, m.password) && c.login(club.gamePort, loginLine)
           && c.waitFor(u"/ENTRYNAME"_qs).has_value();
}

QString code(int x, int y) { return u"%1"_qs.arg(x * 100 + y, 4, 10, QChar(u'0')); }

// Yamada (black, "$", waiting at table 5) and Sato (white, "\", applying)
// in the ranking room, their game agreed and begun.
struct RankingGame {
    ClubProcess club;
    LineClient a, b;

    bool start(const QList<TestMember> &extra = {})
    {
        QList<TestMember> members{kYamada, kSato};
        members += extra;
        if (!club.start(members) || !enterRanking(club, a, kYamada, kYamadaLogin)
            || !enterRanking(club, b, kSato, kSatoLogin))
            return false;
        a.send(u"/5;山田初段"_qs);
        if (!a.waitFor(u"/CHANNELIN:001"_qs))
            return false;
        b.send(u"/5;佐藤２級"_qs);
        if (!b.waitFor(u"/CHANNELIN:002"_qs) || !AgreeGame(a, b))
            return false;
        a.send(u"/FIGHT"_qs);
        b.send(u"/FIGHT"_qs);
        return a.waitFor(u"005fight"_qs).has_value();
    }

    // Moves n+1 .. n+count in turn, black on row 4 and white on row 16,
    // each acknowledged.
    bool play(int from, int count)
    {
        for (int n = from; n < from + count; ++n) {
            const bool black = n % 2 == 0;
            LineClient &mover = black ? a : b;
            LineClient &other = black ? b : a;
            const QString line = black ? u"/DATA:$K"_qs + code(n / 2 + 1, 4) + u'!'
                                       : u"/DATA:\\S"_qs + code(n / 2 + 1, 16) + u'!';
            mover.send(line);
            if (!other.waitFor(line))
                return false;
            other.send(u"/DOKT0!"_qs);
            if (!mover.waitFor(u"/DOK"_qs))
                return false;
        }
        return true;
    }

    // The club's copy as a player who asks for it receives it.
    std::optional<wire::GameCopy> copy(LineClient &asker)
    {
        asker.send(wire::RestoreRequestLine(5));
        const auto answer = asker.waitFor(u"GSS"_qs);
        return answer ? wire::ParseGameCopy(*answer) : std::nullopt;
    }
};

} // namespace

// Suzuki only applied at Yamada's table and agreed to nothing: Yamada's
// "/FIGHT" alone starts no game, his eleven moves in a row are no game,
// and his claim after Suzuki left wins nothing.
TEST(ClubReferee, AGameNobodyAgreedToIsNoGame)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSuzuki}));
    LineClient attacker, victim;
    ASSERT_TRUE(enterRanking(club, attacker, kYamada, kYamadaLogin));
    ASSERT_TRUE(enterRanking(club, victim, kSuzuki, kSuzukiLogin));
    attacker.send(u"/5;山田初段"_qs);
    ASSERT_TRUE(attacker.waitFor(u"/CHANNELIN:001"_qs));
    victim.send(u"/5;鈴木10級"_qs);
    ASSERT_TRUE(victim.waitFor(u"/CHANNELIN:002"_qs));
    // An acceptance nobody proposed and an acknowledgement of it agree nothing either.
    attacker.send(u"OK;00K00"_qs);
    attacker.send(u"OKACK"_qs);
    attacker.send(u"/FIGHT"_qs);
    for (int i = 1; i <= 11; ++i)
        attacker.send(u"/DATA:$K"_qs + code(i, 4) + u'!');
    victim.send(u"/CHANNELOUT"_qs);
    ASSERT_TRUE(attacker.waitFor(u"/CHANNELOUT"_qs));
    attacker.send(wire::ResignConfirmedLine(kYamada.id, u"-1126 512109K1K6CC鈴木10級"_qs));
    attacker.send(u"/GRFDATAabc12345"_qs); // answered after the claim was read
    EXPECT_EQ(attacker.waitFor(u"/grfdata"_qs), u"/grfdata"_qs);
    EXPECT_EQ(pointsOf(club, kYamada), u"2430"_qs);
    EXPECT_EQ(pointsOf(club, kSuzuki), u"1000"_qs);
}

// The loser answers a request nobody made, then resigns at move 12: the
// answer goes to nobody, the game goes on, and the resignation moves the
// points.
TEST(ClubReferee, AnAnswerNobodyAskedForEndsNothing)
{
    const QString answers[] = {
        wire::StopAcceptedLine(u'\\'),
        wire::AdjournAcceptedLine(u'\\'),
        wire::UndoAcceptedLine(10),
        wire::AnotherYesLine(),
    };
    for (const QString &answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        RankingGame g;
        ASSERT_TRUE(g.start());
        ASSERT_TRUE(g.play(0, 11));
        g.b.send(answer);
        g.b.send(wire::TalkLine(u'\\', u"まだです"_qs));
        QStringList skipped;
        ASSERT_TRUE(g.a.waitFor(u"まだです"_qs, &skipped));
        EXPECT_TRUE(skipped.filter(answer).isEmpty()) << "relayed: " << skipped.join(u'|').toStdString();
        g.b.send(wire::ResignLine(StoneColour::White, u'\\', kSato.id));
        ASSERT_TRUE(g.a.waitFor(u"nage"_qs));
        EXPECT_EQ(pointsOf(g.club, kYamada), u"2441"_qs);
        EXPECT_EQ(pointsOf(g.club, kSato), u"2139"_qs);
    }
}

// Asked first, the same answers are taken: an undo takes the moves back in
// the club's copy, a stop ends the game without a result.
TEST(ClubReferee, AnAnswerToARequestIsTaken)
{
    RankingGame g;
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.play(0, 12));
    g.a.send(wire::UndoLine(2));
    ASSERT_TRUE(g.b.waitFor(u"/MATTA002"_qs));
    g.b.send(wire::UndoAcceptedLine(2));
    ASSERT_TRUE(g.a.waitFor(u"/OKMATTA002"_qs));
    const auto copy = g.copy(g.a);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->entries.size(), 10);

    g.a.send(wire::StopLine());
    ASSERT_TRUE(g.b.waitFor(u"/CHUUSI"_qs));
    g.b.send(wire::StopAcceptedLine(u'\\'));
    ASSERT_TRUE(g.a.waitFor(u"/CHUUSIOK"_qs));
    // The game is over: a resignation now moves nothing.
    g.b.send(wire::ResignLine(StoneColour::White, u'\\', kSato.id));
    ASSERT_TRUE(g.a.waitFor(u"nage"_qs));
    EXPECT_EQ(pointsOf(g.club, kYamada), u"2430"_qs);
}

// Moves out of turn, of the other colour and off the board go to nobody:
// the opponent, a watcher and the club's copy see only the game.
TEST(ClubReferee, OnlyTheMoveOfThePlayerToMoveOnTheBoardIsTaken)
{
    RankingGame g;
    ASSERT_TRUE(g.start({kSuzuki}));
    LineClient watcher;
    ASSERT_TRUE(enterRanking(g.club, watcher, kSuzuki, kSuzukiLogin));
    watcher.send(u"/5;鈴木10級"_qs);
    ASSERT_TRUE(watcher.waitFor(u"/CHANNELIN:004"_qs));
    ASSERT_TRUE(g.play(0, 1)); // Yamada's first move; Sato's turn
    const QString refused[] = {
        u"/DATA:$K0505!"_qs,  // Yamada again, out of turn
        u"/DATA:\\K0606!"_qs, // Sato with black's colour
        u"/DATA:\\S9999!"_qs,  // off the board
        u"/DATA:\\S2121!"_qs,
        u"/DATA:\\S0020!"_qs,
        u"/DATA:\\S9898!"_qs,
    };
    for (int i = 0; i < 20; ++i)
        g.a.send(u"/DATA:$K"_qs + code(i + 1, 10) + u'!');
    for (const QString &line : refused)
        (line.contains(u'$') ? g.a : g.b).send(line);
    // Yamada's lines are all read before Sato moves.
    g.a.send(wire::TalkLine(u'$', u"どうぞ"_qs));
    ASSERT_TRUE(g.b.waitFor(u"どうぞ"_qs));
    // The next move in turn goes through; the watcher has seen only the game.
    g.b.send(u"/DATA:\\S0316!"_qs);
    QStringList seenByWatcher, seenByYamada;
    ASSERT_TRUE(watcher.waitFor(u"/DATA:\\S0316!"_qs, &seenByWatcher));
    ASSERT_TRUE(g.a.waitFor(u"/DATA:\\S0316!"_qs, &seenByYamada));
    EXPECT_TRUE(seenByWatcher.filter(u"/DATA"_qs).filter(u"0404"_qs).size() <= 1) << seenByWatcher.join(u'|').toStdString();
    for (const QString &line : refused)
        EXPECT_TRUE(seenByWatcher.filter(line).isEmpty()) << line.toStdString();
    EXPECT_TRUE(seenByWatcher.filter(u"K0110"_qs).isEmpty());
    EXPECT_TRUE(seenByYamada.filter(u"\\K0606"_qs).isEmpty());

    const auto copy = g.copy(g.b);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->entries.size(), 2);
    EXPECT_EQ(copy->entries[0], (wire::CopyEntry{u'$', StoneColour::Black, u"0104"_qs}));
    EXPECT_EQ(copy->entries[1], (wire::CopyEntry{u'\\', StoneColour::White, u"0316"_qs}));
}
