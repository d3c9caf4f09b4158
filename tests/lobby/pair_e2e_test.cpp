// Four members form a pair game at pair table 1 through the real
// kobanza-club over loopback TCP: two take free seats, the other two sit
// down beside them with their partners' consent, and all four lobbies work
// out the same colours, handicap and komi and hand over to the game window.
#include "club_program.h"

#include "game/game_window.h"
#include "lobby/lobby.h"
#include "lobby/lobby_texts.h"
#include "printers.h"
#include "wire/match_codes.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace kobanza::testing {
namespace {

using club::testing::ClubProcess;
using club::testing::TestMember;

const TestMember kMembers[4] = {
    {u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs},
    {u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs},
    {u"abc12347"_qs, u"鈴木一郎"_qs, u"鈴木"_qs, 1000, u"pw33"_qs},
    {u"abc12348"_qs, u"伊藤次郎"_qs, u"伊藤"_qs, 1800, u"pw44"_qs},
};
const TestMember kWatcher{u"abc12349"_qs, u"高橋三郎"_qs, u"高橋"_qs, 1500, u"pw55"_qs};

struct Player : ClubProgram {
    FakeClock clock;
    std::unique_ptr<Lobby> lobby;
    std::optional<AgreedGame> game;

    void openLobby()
    {
        lobby = std::make_unique<Lobby>(link, files, timers, dialogs, identity, room);
        // The clock is set before activate(), so the lobby has it from its first tick.
        lobby->setClock(&clock);
        QObject::connect(lobby.get(), &Lobby::openGame, [this](const AgreedGame &g) { game = g; });
        lobby->activate();
    }
};

class PairEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The watcher is registered with the club here, though he signs on only in the first test
        // and never through a Lobby.
        ASSERT_TRUE(club.start({kMembers[0], kMembers[1], kMembers[2], kMembers[3], kWatcher}));
        // Each member passes the web check before signing on to the game port, then opens his
        // lobby at once; a failed ASSERT ends SetUp for the remaining members.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(club::testing::memberCheck(club.webPort, kMembers[i].id, kMembers[i].password));
            ASSERT_TRUE(players[i].signOn(club.gamePort, kMembers[i], u"gr"_qs));
            players[i].openLobby();
        }
        // Every lobby must list all four entrants before a test starts clicking seats, so each
        // click reaches lobbies that already know the others.
        ASSERT_TRUE(until([&] {
            for (Player &p : players)
                if (p.lobby->entrants().size() != 4)
                    return false;
            return true;
        }));
    }

    // Each pump advances every program's timers by 1000 ms; no window switching is needed because
    // openGame only records the agreed game.
    bool until(const std::function<bool()> &done)
    {
        return PumpUntil(done, [&] {
            for (Player &p : players)
                p.timers.advance(1000);
        });
    }

    // Everybody's lobby shows this seat of table 1 taken.
    bool seatShownEverywhere(int seat)
    {
        // A player whose game has already been recorded is not checked, so the wait can end once
        // the other lobbies show the seat.
        return until([&] {
            for (Player &p : players)
                if (!p.game && p.lobby->pairTable(1).labels[size_t(seat)].isEmpty())
                    return false;
            return true;
        });
    }

    ClubProcess club;
    Player players[4];
};

TEST_F(PairEndToEnd, FourSeatsWithConsentStartOneGame)
{
    // Seats 0 to 3 of pair table 1 go to a, b, c and d in that order, and a game starts only after
    // all four are filled.
    Player &a = players[0], &b = players[1], &c = players[2], &d = players[3];
    a.lobby->clickPairSeat(1, 0);
    ASSERT_TRUE(seatShownEverywhere(0));
    b.lobby->clickPairSeat(1, 1);
    ASSERT_TRUE(seatShownEverywhere(1));
    // With two of four seats taken the table is Gathering.
    EXPECT_EQ(d.lobby->pairTable(1).status, PairTable::Status::Gathering);

    // Seat c asks a, who agrees after the skipped batch.
    a.dialogs.answers.push_back(true);
    // a's answer is queued before c clicks, so the consent question shown to a is answered true
    // and c is told consent was given.
    c.lobby->clickPairSeat(1, 2);
    EXPECT_EQ(c.dialogs.shown.last(), lobbytext::kPairAskingPartner);
    ASSERT_TRUE(seatShownEverywhere(2));
    EXPECT_EQ(a.dialogs.shown.last(), c.lobby->pairTable(1).labels[2] + lobbytext::kPairConsentQuestion);
    EXPECT_EQ(c.dialogs.shown.last(), lobbytext::kPairConsentGiven);

    // Seat d asks b, who refuses first; the second time he agrees.
    b.dialogs.answers.push_back(false);
    // b's queued false answer refuses d; once d's pair reaction stops he is told of the refusal
    // and holds no seat (-1).
    d.lobby->clickPairSeat(1, 3);
    ASSERT_TRUE(until([&] { return !d.lobby->pairReactionRunning(); }));
    EXPECT_EQ(d.dialogs.shown.last(), lobbytext::kPairConsentRefused);
    EXPECT_EQ(d.lobby->pairSeat(), -1);
    // A second queued true answer lets d sit and fills the table.
    b.dialogs.answers.push_back(true);
    d.lobby->clickPairSeat(1, 3);

    ASSERT_TRUE(until([&] {
        for (Player &p : players)
            if (!p.game)
                return false;
        return true;
    }));
    // Seat i plays with (i+2)%4 and against (i+1)%4: for i=0, partner is c and opponent is b, so a
    // and c form one side against b and d.
    for (int i = 0; i < 4; ++i) {
        const AgreedGame &g = *players[i].game;
        const AgreedGame &partner = *players[(i + 2) % 4].game;
        const AgreedGame &opponent = *players[(i + 1) % 4].game;
        SCOPED_TRACE(i);
        EXPECT_EQ(g.pairSeat, QChar(u"abcd"[i]));
        EXPECT_EQ(g.ownCode, partner.ownCode);
        EXPECT_EQ(g.ownCode, wire::codes::Mirror(opponent.ownCode));
        EXPECT_EQ(g.opponentCode, opponent.ownCode);
        EXPECT_EQ(g.komi, opponent.komi);
        // Even seats carry the '$' tag and see 佐藤 as opponent; odd seats carry '\' and see 山田.
        EXPECT_EQ(g.ownTag, i % 2 == 0 ? QChar(u'$') : QChar(u'\\'));
        EXPECT_EQ(g.opponentId, kMembers[i % 2 == 0 ? 1 : 0].id);
        EXPECT_EQ(g.pairNames[size_t(i)], kMembers[i].handle);
        EXPECT_EQ(g.pairNames, a.game->pairNames);
        EXPECT_EQ(g.pairGrades, a.game->pairGrades);
        EXPECT_TRUE(players[i].link.pairGame());
        EXPECT_TRUE(players[i].dialogs.shown.last().endsWith(lobbytext::kPairGameStarts));
        EXPECT_TRUE(MakeGameSetup(g, players[i].identity, players[i].room).isPair());
    }

    // A watcher is given the game so far; the players' lines reach him and
    // the three other players, nobody else.
    ASSERT_TRUE(club::testing::memberCheck(club.webPort, kWatcher.id, kWatcher.password));
    // The watcher speaks the club's line protocol directly rather than through a lobby.
    club::testing::LineClient watcher;
    ASSERT_TRUE(watcher.login(club.gamePort, u"gr;abc12349;高橋 "_qs + GradeOfPoints(kWatcher.points)));
    watcher.send(u"/81;高橋"_qs);
    // The status line of table 81 carries a move count of 000 before any move is played.
    ASSERT_TRUE(watcher.waitFor(u"081@000:fight:"_qs));
    // After the join the club sends the game text (GSS) and then the watcher list (KSS), awaited
    // in that order.
    watcher.send(u"/PAIRADD;k1abc12349高橋"_qs);
    ASSERT_TRUE(watcher.waitFor(u"GSS"_qs));
    ASSERT_TRUE(watcher.waitFor(u"KSS"_qs));
    a.link.sendMessage(u"/DATA:$K1616!"_qs);
    const auto move = watcher.waitFor(u"/DATA:$K1616!"_qs);
    ASSERT_TRUE(move);
    // The relayed move is prefixed with the sender's seat label and a colon.
    EXPECT_TRUE(move->startsWith(a.lobby->pairTable(1).labels[0] + u':'));
    ASSERT_TRUE(watcher.waitFor(u"081@001:fight:"_qs)); // the move count
    // Each other player's raw transport is read until the move arrives; the pump step is empty
    // because reading happens inside the condition.
    for (Player *p : {&b, &c, &d}) {
        QByteArray bytes;
        ASSERT_TRUE(PumpUntil([&] {
            QByteArray chunk;
            p->transport.readAll(chunk);
            bytes += chunk;
            return bytes.contains("/DATA:$K1616!");
        }, [] {}));
    }
}

TEST_F(PairEndToEnd, ASeatLeftIsFreeForEverybody)
{
    Player &a = players[0], &d = players[3];
    a.lobby->clickPairSeat(2, 0);
    ASSERT_TRUE(until([&] { return d.lobby->pairTable(2).labels[0] == a.lobby->pairTable(2).labels[0]; }));
    // Once a releases, d's lobby must see table 2 Vacant with nobody seated.
    a.lobby->release();
    ASSERT_TRUE(until([&] { return d.lobby->pairTable(2).status == PairTable::Status::Vacant; }));
    EXPECT_TRUE(d.lobby->pairTable(2).noneSeated());
    // A taken seat stays its member's: another click on it does nothing.
    d.lobby->clickPairSeat(2, 0);
    ASSERT_TRUE(until([&] { return a.lobby->pairTable(2).labels[0] == d.lobby->pairTable(2).labels[0]; }));
    // d now holds seat 0, so a's click on it leaves a unseated.
    a.lobby->clickPairSeat(2, 0);
    EXPECT_FALSE(a.lobby->pairSeated());
}

} // namespace
} // namespace kobanza::testing
