// Two members find a game through the real kobanza-club over loopback TCP:
// one waits, the other applies from his lobby and proposes the conditions
// in the match-conditions window; plain, with a change, refused with a
// reason, on 13 lines, and a wish the club's "teai" does not meet. Both
// reach the game with the same conditions; a third member watches the
// table's status change.
#include "club_program.h"

#include "files/file_names.h"
#include "game/match_conditions.h"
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
using H = MatchConditions::Handicap;

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};
const TestMember kSuzuki{u"abc12347"_qs, u"鈴木一郎"_qs, u"鈴木"_qs, 1000, u"pw33"_qs};

// One member's program: its own data directory, a real socket, manual
// timers, and the window in front: the lobby or the match conditions. The
// switcher's part (one window replaces the other once control is back) is
// played by settle().
struct Player : ClubProgram {
    std::unique_ptr<Lobby> lobby;
    std::unique_ptr<MatchConditions> match;
    std::optional<MatchSetup> pendingSetup;
    bool pendingLobby = false;
    std::optional<AgreedGame> game;
    QStringList table1;  // the status texts table 1 went through, as this lobby showed them

    void openLobby()
    {
        lobby = std::make_unique<Lobby>(link, files, timers, dialogs, identity, room);
        QObject::connect(lobby.get(), &Lobby::openMatchConditions, [this](const MatchSetup &s) { pendingSetup = s; });
        QObject::connect(lobby.get(), &Lobby::reloadRequested, [this] { pendingLobby = true; });
        QObject::connect(lobby.get(), &Lobby::openGame, [this](const AgreedGame &g) { game = g; });
        QObject::connect(lobby.get(), &Lobby::tableChanged, [this](int t) {
            if (t == 1 && (table1.isEmpty() || table1.last() != lobby->table(1).status))
                table1.append(lobby->table(1).status);
        });
        lobby->activate();
    }

    void settle()
    {
        if (pendingSetup) {
            lobby.reset();
            match = std::make_unique<MatchConditions>(link, timers, dialogs, files, *pendingSetup, [] { return true; });
            QObject::connect(match.get(), &MatchConditions::toGame, [this](const AgreedGame &g) { game = g; });
            QObject::connect(match.get(), &MatchConditions::toLobby, [this] { pendingLobby = true; });
            pendingSetup.reset();
        }
        if (pendingLobby) {
            pendingLobby = false;
            match.reset();
            openLobby();
        }
    }
};

// Lets the sockets work and every program tick until `done`.
bool until(const std::function<bool()> &done, const QList<Player *> &players)
{
    return PumpUntil(done, [&] {
        for (Player *p : players) {
            p->timers.advance(1000);
            p->settle();
        }
    });
}

// The two sides of one game see the same conditions, each from his side.
void expectSameGame(const AgreedGame &a, const AgreedGame &b, const TestMember &aWho, const TestMember &bWho)
{
    EXPECT_EQ(a.ownCode, b.opponentCode);
    EXPECT_EQ(a.opponentCode, b.ownCode);
    EXPECT_EQ(a.ownCode, wire::codes::Mirror(a.opponentCode));
    EXPECT_EQ(a.komi, b.komi);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.timeOver, b.timeOver);
    EXPECT_EQ(a.boardSize, b.boardSize);
    EXPECT_EQ(a.casual, b.casual);
    EXPECT_TRUE(a.newGame && b.newGame);
    EXPECT_EQ(a.opponentId, bWho.id);
    EXPECT_EQ(b.opponentId, aWho.id);
    EXPECT_EQ(a.opponentName, bWho.handle);
    EXPECT_EQ(b.opponentName, aWho.handle);
    EXPECT_EQ(a.ownTag, b.opponentTag);
    EXPECT_EQ(a.opponentTag, b.ownTag);
    EXPECT_NE(a.ownTag, a.opponentTag);
}

class MatchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki}));
        enter(sato, kSato);
        enter(yamada, kYamada);
        enter(suzuki, kSuzuki);
        ASSERT_TRUE(until([&] {
            for (Player *p : all)
                if (p->lobby->entrants().size() != 3)
                    return false;
            return true;
        }, all));
    }

    void enter(Player &p, const TestMember &who)
    {
        ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
        ASSERT_TRUE(p.signOn(club.gamePort, who, u"gr"_qs));
        p.openLobby();
    }

    // 佐藤 waits at table 1 on this board, with this wish; the others see it.
    void satoWaits(int boardSize = 19, int wish = Lobby::NoWish)
    {
        sato.lobby->chooseBoardSize(boardSize);
        if (wish == Lobby::NoWish) {
            sato.lobby->clickTable(1);
        } else {
            sato.lobby->openWishPanel();
            sato.lobby->chooseWish(wish);
            sato.lobby->postWithWish();
        }
        ASSERT_TRUE(until(
            [&] {
                return sato.lobby->waitState() == Lobby::WaitState::Confirmed
                    && yamada.lobby->table(1).status == u"対局待" && suzuki.lobby->table(1).status == u"対局待";
            },
            all));
    }

    // 山田 applies at table 1 and his match-conditions window opens.
    void yamadaApplies()
    {
        yamada.lobby->clickTable(1);
        ASSERT_TRUE(until([&] { return yamada.match != nullptr; }, all)) << yamada.dialogs.shown.join(u'|').toStdString();
    }

    // 佐藤's lobby shows the application.
    void satoSeesTheApplication()
    {
        ASSERT_TRUE(until([&] { return sato.lobby && sato.lobby->conditionsPanelShown(); }, all));
    }

    ClubProcess club;
    Player yamada, sato, suzuki;
    QList<Player *> all{&yamada, &sato, &suzuki};
};

TEST_F(MatchEndToEnd, PlainTheClubDecidesTheHandicap)
{
    satoWaits();
    yamadaApplies();
    EXPECT_EQ(yamada.match->setup().role, MatchSetup::Role::Proposer);
    EXPECT_EQ(yamada.match->setup().opponentId, kSato.id);
    yamada.match->chooseHandicap(H::Computer);
    yamada.match->chooseTime(u"30"_qs);
    yamada.match->send();
    satoSeesTheApplication();
    EXPECT_EQ(sato.lobby->conditionsLines().value(1), u"手合い：コンピュータが決定します。");
    sato.lobby->acceptApplication();
    ASSERT_TRUE(until([&] { return yamada.game && sato.game; }, all));
    // 2430 against 2150: two stones, decided by the club from its own points.
    EXPECT_EQ(sato.game->ownCode, u"K2");
    EXPECT_EQ(sato.game->komi, u"K00");
    EXPECT_EQ(sato.game->time, u"30");
    expectSameGame(*yamada.game, *sato.game, kYamada, kSato);
    EXPECT_EQ(sato.game->ownTag, u'$');

    // 鈴木 saw the table go from waiting through the negotiation to the game.
    ASSERT_TRUE(until([&] { return suzuki.lobby->table(1).status == u"対局中"; }, all));
    EXPECT_EQ(suzuki.table1, (QStringList{u"対局待"_qs, u"交渉中"_qs, u"対局中"_qs}));
}

TEST_F(MatchEndToEnd, WithAChange)
{
    satoWaits();
    yamadaApplies();
    yamada.match->chooseHandicap(H::Black);
    yamada.match->chooseTime(u"40"_qs);
    yamada.match->send();
    satoSeesTheApplication();
    EXPECT_EQ(sato.lobby->conditionsLines().value(1), u"手合い：あなたが白です。");
    sato.lobby->changeApplication();
    ASSERT_TRUE(until([&] { return sato.match != nullptr; }, all));
    EXPECT_EQ(sato.match->setup().role, MatchSetup::Role::CounterProposer);
    EXPECT_EQ(sato.match->handicap(), H::White); // preset from the application
    EXPECT_EQ(sato.match->time(), u"40");
    sato.match->chooseHandicap(H::IPlace);
    sato.match->chooseStones(2);
    sato.match->chooseTime(u"20"_qs);
    sato.match->chooseTimeOver(u"CC"_qs);
    sato.match->send();
    ASSERT_TRUE(until([&] { return yamada.match->counterPanelShown(); }, all));
    yamada.match->acceptChange();
    ASSERT_TRUE(until([&] { return yamada.game && sato.game; }, all));
    EXPECT_EQ(sato.game->ownCode, u"K2");
    EXPECT_EQ(yamada.game->time, u"20");
    EXPECT_EQ(yamada.game->timeOver, u"CC");
    expectSameGame(*yamada.game, *sato.game, kYamada, kSato);
}

TEST_F(MatchEndToEnd, RefusedWithAReason)
{
    satoWaits();
    yamadaApplies();
    yamada.match->chooseHandicap(H::Nigiri);
    yamada.match->chooseTime(u"10"_qs);
    yamada.match->send();
    satoSeesTheApplication();
    sato.lobby->refuseApplication();
    sato.lobby->setReasonText(u"都合が悪くなりました"_qs);
    sato.lobby->sendRefusal();
    ASSERT_TRUE(
        until([&] { return yamada.lobby && sato.lobby && sato.lobby->waitState() == Lobby::WaitState::Idle; }, all));
    EXPECT_EQ(yamada.dialogs.shown.last(), u"理由は以下の通りです。\n都合が悪くなりました");
    EXPECT_EQ(yamada.files.readAll(files::Refusers), u"佐藤\r\n");
    EXPECT_TRUE(sato.files.readAll(files::NoReason)->endsWith(u"都合が悪くなりました\r\n"));
    EXPECT_FALSE(yamada.game || sato.game);
    ASSERT_TRUE(until([&] { return suzuki.lobby->table(1).status == TableRow::kVacant; }, all));

    // Both lobbies are loaded afresh with the room as it stands; 佐藤 waits
    // again, and 山田 does not apply to a member who refused him.
    ASSERT_TRUE(until([&] { return sato.lobby->entrants().size() == 3 && yamada.lobby->entrants().size() == 3; }, all));
    satoWaits();
    yamada.lobby->clickTable(1);
    EXPECT_EQ(yamada.lobby->applyState(), Lobby::ApplyState::Idle);
}

TEST_F(MatchEndToEnd, OnThirteenLines)
{
    satoWaits(13);
    EXPECT_EQ(yamada.lobby->table(1).firstLabel, u"佐藤 ２級(13路盤）");
    yamadaApplies();
    EXPECT_EQ(yamada.match->setup().boardSize, 13);
    EXPECT_FALSE(yamada.match->stoneShown(5)); // not on 13 lines
    yamada.match->chooseHandicap(H::TheyPlace);
    yamada.match->chooseStones(3);
    yamada.match->chooseTime(u"00"_qs);
    yamada.match->send();
    satoSeesTheApplication();
    EXPECT_EQ(sato.lobby->conditionsLines().value(1), u"手合い：あなたが３子置きです。");
    sato.lobby->acceptApplication();
    ASSERT_TRUE(until([&] { return yamada.game && sato.game; }, all));
    EXPECT_EQ(yamada.game->ownCode, u"S3");
    EXPECT_EQ(yamada.game->boardSize, 13);
    expectSameGame(*yamada.game, *sato.game, kYamada, kSato);
    ASSERT_TRUE(until([&] { return suzuki.lobby->table(1).status == u"対局中"; }, all));
}

TEST_F(MatchEndToEnd, AWishTheClubsDecisionDoesNotMeet)
{
    // 佐藤 wishes for a slightly weaker opponent; the club gives 山田 the
    // white stones against two: he is stronger.
    satoWaits(19, Lobby::BitWeaker);
    EXPECT_EQ(yamada.lobby->table(1).wish, Lobby::BitWeaker);
    yamada.lobby->clickTable(1);
    ASSERT_TRUE(until([&] { return !yamada.dialogs.shown.isEmpty(); }, all));
    EXPECT_EQ(yamada.dialogs.shown, QStringList{lobbytext::kWishNotMet});
    EXPECT_EQ(yamada.lobby->applyState(), Lobby::ApplyState::Idle);
    EXPECT_FALSE(yamada.lobby->pointerBusy());
    EXPECT_EQ(sato.lobby->waitState(), Lobby::WaitState::Confirmed);
    EXPECT_EQ(suzuki.lobby->table(1).status, u"対局待");
}

} // namespace
} // namespace kobanza::testing
