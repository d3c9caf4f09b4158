// A watcher follows a game through the real kobanza-club over loopback
// TCP: he enters from his lobby, gets the club's copy of the game, and his
// board stays the players' board move for move, from the game's start and
// from its middle, stepped back and returned, from either side.
#include "club_program.h"
#include "club_harness.h"
#include "app/qt_transport.h"
#include "fakes.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "game/watching.h"
#include "link/link.h"
#include "lobby/lobby.h"
#include "session/program_state.h"
#include "wire/grades.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace kobanza::testing {
namespace {

using club::testing::ClubProcess;
using club::testing::TestMember;

// The club starts with all four members; their points give the grade written after each handle,
// and only the watcher-count test uses Ito.
const TestMember kYamada{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("山田"), 2430,
                         QStringLiteral("secret1")};
const TestMember kSato{QStringLiteral("abc12346"), QStringLiteral("佐藤花子"), QStringLiteral("佐藤"), 2150,
                       QStringLiteral("pw22")};
const TestMember kSuzuki{QStringLiteral("abc12347"), QStringLiteral("鈴木一郎"), QStringLiteral("鈴木"), 1000,
                         QStringLiteral("pw33")};
const TestMember kIto{QStringLiteral("abc12348"), QStringLiteral("伊藤次郎"), QStringLiteral("伊藤"), 1800,
                      QStringLiteral("pw44")};

// One member's program: its own data directory, a real socket, manual timers.
struct Program : ClubProgram {
    // The window and watching controllers read time from this fake clock.
    FakeClock clock;
    std::unique_ptr<GameWindow> game;
    // Only Suzuki and Ito get a lobby. Suzuki's is dropped once his watching window is built.
    std::unique_ptr<Lobby> lobby;
    std::unique_ptr<Watching> watching;
    // Filled by the lobby's openWatching signal. watch() waits for it before building the window.
    std::optional<WatchSetup> setup;
    // Counts each toLobby signal, so a test can check that leaving happened exactly once.
    int backInLobby = 0;
};

// Boards are compared point by point with 1-based coordinates; boards of different sizes never
// match.
bool sameStones(const GoBoard &a, const GoBoard &b)
{
    if (a.size() != b.size())
        return false;
    for (int x = 1; x <= a.size(); ++x)
        for (int y = 1; y <= a.size(); ++y)
            if (a.stoneAt({x, y}) != b.stoneAt({x, y}))
                return false;
    return true;
}

class WatchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki, kIto})); }

    // Lets the sockets work and every window tick until `done`.
    bool until(const std::function<bool()> &done)
    {
        // Each round of the event loop advances the timers of Yamada, Sato and Suzuki by one
        // window tick. Ito is not in this list, so the count test uses its own untilAll.
        return PumpUntil(done, [&] {
            for (Program *p : {&yamada, &sato, &suzuki})
                p->timers.advance(GameWindow::kTickMs);
        });
    }

    void connect(Program &p, const TestMember &who)
    {
        // The member check on the web port comes before signing on to the game port in room "gr".
        ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
        ASSERT_TRUE(p.signOn(club.gamePort, who, QStringLiteral("gr")));
    }

    // The empty step advances no timers, so only socket traffic is awaited.
    bool waitLine(Program &p, const QString &text) { return p.waitLine(text, [] {}); }

    void open(Program &p, const TestMember &own, const TestMember &other, const QString &code, QChar tag,
              QChar otherTag)
    {
        GameSetup s;
        s.ownId = own.id;
        s.ownName = own.handle;
        s.ownGrade = GradeOfPoints(own.points);
        s.opponentId = other.id;
        s.opponentName = other.handle;
        s.opponentGrade = GradeOfPoints(other.points);
        // The time "30" is what the watcher later shows as 持時間：３０分. Each side's tag is the other's
        // opponentTag: Yamada gets '$', Sato gets '\\'.
        s.ownCode = code;
        s.time = QStringLiteral("30");
        s.timeOver = QStringLiteral("CC");
        s.roomCode = QStringLiteral("gr");
        s.ownTag = tag;
        s.opponentTag = otherTag;
        p.game = std::make_unique<GameWindow>(GameWindow::Ports{p.link, p.timers, p.dialogs, p.files, p.clock}, s);
        p.game->start();
    }

    // Yamada (black) and Sato (white) sit at table 5 and start; Suzuki is in the lobby.
    void startGame()
    {
        ASSERT_NO_FATAL_FAILURE(connect(suzuki, kSuzuki));
        // The lobby reads this identity and room, so they are set by hand before the lobby is
        // built.
        suzuki.identity.userId = kSuzuki.id;
        suzuki.identity.handleName = kSuzuki.handle;
        suzuki.identity.gradeText = GradeOfPoints(kSuzuki.points);
        suzuki.room.roomCode = QStringLiteral("gr");
        suzuki.lobby = std::make_unique<Lobby>(suzuki.link, suzuki.files, suzuki.timers, suzuki.dialogs,
                                               suzuki.identity, suzuki.room);
        QObject::connect(suzuki.lobby.get(), &Lobby::openWatching,
                         [this](const WatchSetup &s) { suzuki.setup = s; });
        // Suzuki's lobby is active before the players sit down, so it sees table 5 change to 対局中.
        suzuki.lobby->activate();

        ASSERT_NO_FATAL_FAILURE(connect(yamada, kYamada));
        ASSERT_NO_FATAL_FAILURE(connect(sato, kSato));
        // Yamada joins first and is answered with channel 001, then Sato with 002. Both must send
        // /FIGHT before Sato's 005fight line arrives.
        yamada.link.sendMessage(QStringLiteral("/005;山田 ") + GradeOfPoints(kYamada.points));
        ASSERT_TRUE(waitLine(yamada, QStringLiteral("/CHANNELIN:001")));
        sato.link.sendMessage(QStringLiteral("/005;佐藤 ") + GradeOfPoints(kSato.points));
        ASSERT_TRUE(waitLine(sato, QStringLiteral("/CHANNELIN:002")));
        ASSERT_TRUE(club::testing::AgreeGame(yamada, sato));
        yamada.link.sendMessage(QStringLiteral("/FIGHT"));
        sato.link.sendMessage(QStringLiteral("/FIGHT"));
        ASSERT_TRUE(waitLine(sato, QStringLiteral("005fight")));
        open(yamada, kYamada, kSato, QStringLiteral("KK"), u'$', u'\\');
        open(sato, kSato, kYamada, QStringLiteral("SS"), u'\\', u'$');
        // The game counts as started only once the watcher's lobby shows the table as in play.
        ASSERT_TRUE(until([&] { return suzuki.lobby->table(5).status == u"対局中"; }));
    }

    // Suzuki clicks the table in his lobby; the watching window opens on what the lobby collected.
    void watch()
    {
        suzuki.lobby->clickTable(5);
        // The lobby emits openWatching only after it has collected what it needs from the club, so
        // the wait can take several pump rounds.
        ASSERT_TRUE(until([&] { return suzuki.setup.has_value(); }));
        suzuki.watching = std::make_unique<Watching>(
            Watching::Ports{suzuki.link, suzuki.timers, suzuki.dialogs, suzuki.files, suzuki.clock}, *suzuki.setup);
        QObject::connect(suzuki.watching.get(), &Watching::toLobby, [this] { ++suzuki.backInLobby; });
        suzuki.lobby.reset(); // the lobby is unloaded
        suzuki.watching->start();
    }

    // One move is two clicks on the same point. The wait needs the opponent's move number to grow
    // by exactly one and the mover to stop awaiting an acknowledgement, so the next move starts
    // from a settled state.
    void play(Program &mover, Program &other, BoardPoint p)
    {
        const int before = other.game->board().moveNumber();
        ASSERT_TRUE(mover.game->myTurn());
        mover.game->clickBoard(p);
        mover.game->clickBoard(p);
        ASSERT_TRUE(until([&] { return other.game->board().moveNumber() == before + 1 && !mover.game->awaitingAck(); }));
    }

    // Moves spread over the board, each side's as its own board shows it.
    void playMoves(int from, int to)
    {
        // Each index is one black move followed by one white move. playMoves(0, 4), for example,
        // plays 8 moves, and the indices must stay below 8.
        static const BoardPoint black[] = {{4, 4}, {16, 4}, {3, 16}, {10, 10}, {5, 17}, {17, 11}, {2, 3}, {12, 15}};
        static const BoardPoint white[] = {{16, 16}, {4, 16}, {17, 4}, {9, 3}, {14, 10}, {2, 2}, {7, 7}, {15, 17}};
        for (int i = from; i < to; ++i) {
            ASSERT_NO_FATAL_FAILURE(play(yamada, sato, black[i]));
            // White's points as white sees his board.
            ASSERT_NO_FATAL_FAILURE(play(sato, yamada, TurnedPoint(white[i], 19)));
        }
    }

    bool watcherFollows()
    {
        return until([&] {
            // Suzuki views from black's side by default, so he is compared with Yamada's board.
            return suzuki.watching->moves().size() == yamada.game->board().moveNumber()
                   && sameStones(suzuki.watching->board(), yamada.game->board());
        });
    }

    // The club process and three programs live for one test; Ito is made inside the test that
    // needs him.
    ClubProcess club;
    Program yamada, sato, suzuki;
};

TEST_F(WatchEndToEnd, FollowsFromTheStartStepsBackAndReturns)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(watch());
    EXPECT_EQ(suzuki.watching->blackName(), u"山田 "_qs + GradeOfPoints(kYamada.points));
    EXPECT_EQ(suzuki.watching->whiteName(), u"佐藤 "_qs + GradeOfPoints(kSato.points));
    // The players' windows must list Suzuki before moves are played.
    ASSERT_TRUE(until([&] { return yamada.game->watchers().size() == 1; }));

    // Four pairs make 8 moves, hence <8>.
    ASSERT_NO_FATAL_FAILURE(playMoves(0, 4));
    ASSERT_TRUE(watcherFollows());
    EXPECT_EQ(suzuki.watching->moveNumberText(), u"<8>"_qs);

    // Stepped back, the shown position waits while the game goes on.
    suzuki.watching->pressBack();
    // Pressing and releasing back steps one move, to <7>; stepBack takes the view to <6>.
    suzuki.watching->releaseBack();
    suzuki.watching->stepBack();
    EXPECT_EQ(suzuki.watching->moveNumberText(), u"<6>"_qs);
    // One more pair brings the game to 10 moves while the view stays at move 6.
    ASSERT_NO_FATAL_FAILURE(playMoves(4, 5));
    ASSERT_TRUE(until([&] { return suzuki.watching->moves().size() == 10; }));
    EXPECT_EQ(suzuki.watching->moveNumberText(), u"<6>"_qs);
    EXPECT_FALSE(sameStones(suzuki.watching->board(), yamada.game->board()));
    suzuki.watching->returnToLive();
    EXPECT_TRUE(sameStones(suzuki.watching->board(), yamada.game->board()));

    // White's side is white's own board.
    suzuki.watching->setSide(Watching::Side::White);
    // Set to white's side, the watcher's board must match Sato's own turned board.
    EXPECT_TRUE(sameStones(suzuki.watching->board(), sato.game->board()));
}

TEST_F(WatchEndToEnd, FollowsFromTheMiddleAndLeaves)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    // Three pairs are played before Suzuki arrives.
    ASSERT_NO_FATAL_FAILURE(playMoves(0, 3));
    ASSERT_NO_FATAL_FAILURE(watch());
    // The club's copy brings the six moves already played.
    EXPECT_EQ(suzuki.watching->moves().size(), 6);
    EXPECT_TRUE(sameStones(suzuki.watching->board(), yamada.game->board()));
    // Index 2 of the condition lines is the time line.
    EXPECT_EQ(suzuki.watching->conditionLines().value(2), u"持時間：３０分"_qs);

    // Indices 3 to 7 add ten moves, 16 in all, using every entry of both arrays.
    ASSERT_NO_FATAL_FAILURE(playMoves(3, 8));
    ASSERT_TRUE(watcherFollows());
    // The prisoners are the players'.
    EXPECT_EQ(suzuki.watching->blackCaptures(), u"アゲハマ："_qs + QString::number(yamada.game->board().captured(StoneColour::White)));

    // "終了": the players see the watcher go.
    suzuki.dialogs.answers = {false};
    suzuki.watching->finish();
    // toLobby fires during finish() itself, before any further pumping.
    EXPECT_EQ(suzuki.backInLobby, 1);
    ASSERT_TRUE(until([&] { return yamada.game->watchers().isEmpty() && sato.game->watchers().isEmpty(); }));
}

// The players' windows, the watching window and another member's lobby
// count the same watchers.
TEST_F(WatchEndToEnd, PlayersWatcherAndLobbyCountTheSameWatchers)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    Program ito;
    ASSERT_NO_FATAL_FAILURE(connect(ito, kIto));
    ito.lobby = std::make_unique<Lobby>(ito.link, ito.files, ito.timers, ito.dialogs, ito.identity, ito.room);
    ito.lobby->activate();
    const auto untilAll = [&](const std::function<bool()> &done) {
        return PumpUntil(done, [&] {
            // Ito's timers must run too, or his lobby would not update.
            for (Program *p : {&yamada, &sato, &suzuki, &ito})
                p->timers.advance(GameWindow::kTickMs);
        });
    };
    ASSERT_TRUE(untilAll([&] { return ito.lobby->table(5).status == u"対局中"; }));
    // Before anyone watches, the lobby shows no spectator count for the table.
    EXPECT_TRUE(ito.lobby->table(5).spectators.isEmpty());

    ASSERT_NO_FATAL_FAILURE(watch());
    ASSERT_TRUE(untilAll([&] {
        return yamada.game->watchers().size() == 1 && sato.game->watchers().size() == 1
               && !ito.lobby->table(5).spectators.isEmpty();
    }));
    // The other member's lobby shows the count as text.
    EXPECT_EQ(ito.lobby->table(5).spectators, u"1"_qs);
    EXPECT_EQ(yamada.game->watcherCountText(), u"観戦者：1人"_qs);
    EXPECT_EQ(sato.game->watcherCountText(), u"観戦者：1人"_qs);
    EXPECT_EQ(suzuki.watching->watcherCountText(), u"観戦者：1人"_qs);
    // The watcher's own list must be the players' list, entry for entry.
    EXPECT_EQ(suzuki.watching->watchers(), yamada.game->watchers());
}

} // namespace
} // namespace kobanza::testing
