// Loading, activation, the tick with its keep-alive and queued batches,
// leaving the room and reconnecting.
#include "lobby/lobby_talk.h"
#include "lobby/lobby_texts.h"
#include "lobby_fixture.h"

#include "files/file_names.h"
#include "members/phrases.h"

namespace kobanza::testing {
namespace {

// Lobby lifecycle on the fakes: loading per room code, first and later activations, the one-second
// tick that reads the connection, holds batches and sends a keep-alive, leaving by button, close
// box or program end, and reconnecting. Time moves only through timers.advance, so each test steps
// the tick by hand and checks sent() between steps; sent() also empties the outbox. Most tests
// mark ProfileSent first, so activation sends no profile line and the outbox holds only what the
// step under test sends.
TEST_F(LobbyFixture, LoadingForEachRoomCode)
{
    struct Case { const char *code; const char *caption; int tables; };
    for (const Case &c : {Case{"ra", "ランキング対局室", 200}, Case{"gr", "一般対局室", 80}, Case{"le", "ﾘｰｸﾞ戦対局室", 100},
                          Case{"mm", "大会対局室", 20}, Case{"ua", "大会対局室", 20}, Case{"ub", "大会対局室", 20},
                          Case{"ka", "大会対局室", 20}, Case{"kb", "大会対局室", 20}, Case{"sp", "囲碁クラブ", 20}}) {
        // Settings are rebuilt each loop, and the sp room's caption is the one given here.
        LobbySettings s;
        s.clubRoomCaption = QStringLiteral("囲碁クラブ");
        // Another window is set first, so the check below proves that opening switches the link to
        // the lobby.
        link.setCurrentWindow(Window::StartNotice);
        Lobby &l = open(QString::fromLatin1(c.code), s);
        EXPECT_EQ(l.caption(), QString::fromUtf8(c.caption)) << c.code;
        EXPECT_EQ(l.tableCount(), c.tables) << c.code;
        // The last table number equals the count, so this reads the highest valid table and finds
        // it vacant.
        EXPECT_EQ(l.table(c.tables).status, QStringLiteral("空席"));
        EXPECT_EQ(link.currentWindow(), Window::Lobby);
        // Opening alone starts no tick; activate starts it, as the next test checks.
        EXPECT_FALSE(l.tickRunning());
        EXPECT_EQ(l.entrants().size(), 0);
    }
}

TEST_F(LobbyFixture, FirstActivationSendsTheProfileAndWritesDefaults)
{
    // Only the profile file's first line is sent, without its CR LF; the second line never reaches
    // the outbox.
    files.writeAll(files::Profile, QStringLiteral("東京;囲碁歴10年\r\n二行目\r\n"));
    files.writeText(files::HandleName, QStringLiteral("山田"));
    files.writeText(files::ResultsByOpponent, QStringLiteral("x"));
    files.writeText(files::OwnGraph, QStringLiteral("x"));
    // The first activation sends the profile, writes the ProfileSent mark, deletes the
    // per-opponent results and graph files and starts the tick.
    open(QStringLiteral("gr")).activate();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/PROFIL東京;囲碁歴10年")});
    EXPECT_EQ(files.readText(files::ProfileSent), QStringLiteral("profilsndsumi"));
    EXPECT_FALSE(files.exists(files::ResultsByOpponent));
    EXPECT_FALSE(files.exists(files::OwnGraph));
    EXPECT_TRUE(lobby->tickRunning());

    const QStringList lobbyPhrases = files.readValues(files::LobbyPhrases);
    // Thirteen lobby phrases are written; the first six begin with the handle name and the other
    // seven do not.
    ASSERT_EQ(lobbyPhrases.size(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(lobbyPhrases[i].startsWith(QStringLiteral("山田")), i < 6) << i;
    EXPECT_EQ(lobbyPhrases[0], QStringLiteral("山田です｡ "));
    EXPECT_EQ(lobbyPhrases[12], QStringLiteral("最近の調子はいかがですか。 "));
    EXPECT_EQ(files.readValues(files::WatchingPhrases), phrases::DefaultWatchingPhrases());

    // The ProfileSent mark written by the first activation stops the second one from sending the
    // profile again.
    open(QStringLiteral("gr")).activate();
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(LobbyFixture, ActivationAfterAMemberCheckDeletesTheTemporaryId)
{
    // With ProfileSent marked, the only line activation sends is the temporary-id delete compared
    // below.
    files.mark(files::ProfileSent);
    for (const auto &[code, file] : {std::pair{QStringLiteral("gr"), files::GradeIdNotice},
                                     std::pair{QStringLiteral("ra"), files::RatingIdNotice}}) {
        files.writeText(file, QStringLiteral("zzz00042"));
        // The delete goes out only on the activation after a login; activate clears justLoggedIn
        // and deletes the notice file, so the second open sends nothing.
        identity.justLoggedIn = true;
        open(code).activate();
        EXPECT_EQ(sent(), QStringList{QStringLiteral("/DELTIDzzz00042")});
        EXPECT_FALSE(files.exists(file));
        EXPECT_FALSE(identity.justLoggedIn);
        open(code).activate();
        EXPECT_TRUE(sent().isEmpty());
    }
}

TEST_F(LobbyFixture, TournamentActivation)
{
    files.mark(files::ProfileSent);
    // In a results-only visit activation asks for the member's own results by id, shows the notice
    // and sets watch-only.
    room.tournamentResultsOnly = true;
    open(QStringLiteral("mm")).activate();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/JIBUNSEISEKI@abc00001")});
    EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kNoTournament});
    EXPECT_TRUE(identity.watchOnly);
    open(QStringLiteral("mm")).activate();
    EXPECT_EQ(dialogs.shown.size(), 1); // told once
}

TEST_F(LobbyFixture, EveryThirtiethTickSendsTheKeepAliveAndReadsNothing)
{
    files.mark(files::ProfileSent);
    Lobby &l = open(QStringLiteral("gr"));
    l.activate();
    // Ticks 1 to 29 send nothing; the keep-alive goes out on tick 30.
    timers.advance(29 * 1000);
    EXPECT_TRUE(sent().isEmpty());
    // Data queued just before tick 30 stays in transport.reads through that tick and table 1 stays
    // vacant; tick 31 reads and paints it.
    serverSends({QStringLiteral("001wait::山田 三段:1")});
    timers.advance(1000);
    EXPECT_EQ(sent(), QStringList{Lobby::kKeepAlive});
    EXPECT_EQ(l.table(1).status, QStringLiteral("空席"));
    EXPECT_EQ(transport.reads.size(), 1u);
    timers.advance(1000);
    EXPECT_EQ(l.table(1).status, QStringLiteral("対局待"));
    // Ticks 32 to 60 pass and tick 60 sends the next keep-alive, so reading on tick 31 did not
    // shift the 30-tick count.
    timers.advance(29 * 1000);
    EXPECT_EQ(sent(), QStringList{Lobby::kKeepAlive});
}

TEST_F(LobbyFixture, AnIncompleteReadWaitsForTheRestOfTheLine)
{
    files.mark(files::ProfileSent);
    Lobby &l = open(QStringLiteral("gr"));
    l.activate();
    // The first chunk ends in the middle of table 2's line; after this tick table 1 is still
    // vacant although its own line is complete.
    transport.queueRead(cp932::encode(QStringLiteral("001wait::山田 三段:1\r\n002wait::佐")));
    timers.advance(1000);
    EXPECT_EQ(l.table(1).status, QStringLiteral("空席"));
    // Once the rest of the line arrives, both tables get their labels on the next tick, so the
    // split line is rejoined rather than lost.
    transport.queueRead(cp932::encode(QStringLiteral("藤 二段:1\r\n")));
    timers.advance(1000);
    EXPECT_EQ(l.table(1).firstLabel, QStringLiteral("山田 三段"));
    EXPECT_EQ(l.table(2).firstLabel, QStringLiteral("佐藤 二段"));
}

// An application stops the batch; what was left is handled, in order and
// before anything newer, on the next tick.
TEST_F(LobbyFixture, LinesAfterAnApplicationWaitForTheNextTick)
{
    files.mark(files::ProfileSent);
    Lobby &l = open(QStringLiteral("gr"));
    l.activate();
    l.talk().openRoomTalk();
    // The handler notes an application the first time table 2 changes, which stops the batch there
    // and holds both of table 3's lines.
    QObject::connect(&l, &Lobby::tableChanged, [&](int t) {
        if (t == 2 && l.application() == Lobby::Application::None)
            l.noteApplication();
    });
    serverSends({QStringLiteral("001wait::a 初段:1"), QStringLiteral("002wait::b 初段:1"), QStringLiteral("003wait::c 初段:1"),
                 QStringLiteral("003fight@001::c 初段対d 二段:2")});
    timers.advance(1000);
    // Table 2 was painted and table 3 not, the lobby is answering, the room talk panel is hidden,
    // and the tick keeps running for the held lines.
    EXPECT_EQ(l.table(2).status, QStringLiteral("対局待"));
    EXPECT_EQ(l.table(3).status, QStringLiteral("空席"));
    EXPECT_EQ(l.application(), Lobby::Application::Answering);
    EXPECT_FALSE(l.talk().panelShown());
    EXPECT_TRUE(l.tickRunning());

    QStringList table3;
    QObject::connect(&l, &Lobby::tableChanged, [&](int t) {
        if (t == 3)
            table3.append(l.table(3).status);
    });
    // On the next tick table 3 gets its two held lines before this newer vacant line, giving the
    // three statuses in that order.
    serverSends({QStringLiteral("003vacant::")});
    timers.advance(1000);
    // Held lines first, in order, then the new read.
    EXPECT_EQ(table3, (QStringList{QStringLiteral("対局待"), QStringLiteral("対局中"), QStringLiteral("空席")}));
}

TEST_F(LobbyFixture, LinesHeldAtLeavingAreNotHandedToTheNextLobby)
{
    files.mark(files::ProfileSent);
    Lobby &l = open(QStringLiteral("gr"));
    l.activate();
    // Every table change notes an application, so the LOBYIN line after table 1's line stays held
    // on the link.
    QObject::connect(&l, &Lobby::tableChanged, [&] { l.noteApplication(); });
    serverSends({QStringLiteral("001wait::a 初段:1"), QStringLiteral("/LOBYIN@abc00009前の部屋 初段")});
    timers.advance(1000);
    ASSERT_TRUE(link.hasHeldMessages());
    // leaveRoom must drop the held lines; after reconnecting, the new lobby's tick finds no
    // entrant from the earlier room.
    l.leaveRoom();
    timers.advance(1000);
    EXPECT_FALSE(link.hasHeldMessages());
    transport.connectToHost(QStringLiteral("club"), 7000);
    Lobby &next = open(QStringLiteral("gr"));
    next.activate();
    timers.advance(1000);
    EXPECT_EQ(next.entrants().size(), 0);
}

TEST_F(LobbyFixture, LeavingWithTheButton)
{
    files.mark(files::ProfileSent);
    // These two room fields are set only so the test can see leaveRoom clear them at once.
    room.inRankingRoom = true;
    room.tournamentClass = 1;
    Lobby &l = open(QStringLiteral("ra"));
    l.activate();
    int left = 0;
    QObject::connect(&l, &Lobby::leftRoom, [&] { ++left; });
    l.leaveRoom();
    // Only one LOBYOUT is sent, the room flags are cleared at once, busy is set and the connection
    // stays open until a second has passed.
    l.leaveRoom(); // a second press while busy is ignored
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYOUT@abc00001")});
    EXPECT_FALSE(room.inRankingRoom);
    EXPECT_EQ(room.tournamentClass, 0);
    EXPECT_TRUE(l.busy());
    EXPECT_EQ(transport.closes, 0);
    // At 999 ms nothing has happened; at 1000 ms leftRoom fires once, the connection closes once
    // and returning is set; 5000 ms more bring no second emission and no send.
    timers.advance(999);
    EXPECT_EQ(left, 0);
    timers.advance(1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(transport.closes, 1);
    EXPECT_TRUE(room.returning);
    timers.advance(5000);
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(LobbyFixture, TheCloseBox)
{
    // There is no activate here: clickTable and one manual tick move the wait to Sent without the
    // timers.
    Lobby &l = open(QStringLiteral("gr"));
    l.clickTable(1);
    l.tick();
    ASSERT_EQ(l.waitState(), Lobby::WaitState::Sent);
    sent();
    // While a wait is sent the close box is refused with a message and nothing goes out; after
    // release it is allowed, sends LOBYOUT and closes the connection.
    EXPECT_FALSE(l.requestClose());
    EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kReleaseFirst});
    EXPECT_TRUE(sent().isEmpty());
    l.release();
    ASSERT_EQ(l.waitState(), Lobby::WaitState::Idle);
    sent();
    EXPECT_TRUE(l.requestClose());
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYOUT@abc00001")});
    EXPECT_EQ(transport.closes, 1);
    // A second close request is still allowed, and programEnding after it sends no second LOBYOUT.
    EXPECT_TRUE(l.requestClose());
    l.programEnding();
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(LobbyFixture, ProgramEnd)
{
    // Ending the program from a lobby that was never activated still sends LOBYOUT and closes the
    // connection.
    open(QStringLiteral("gr")).programEnding();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYOUT@abc00001")});
    EXPECT_EQ(transport.closes, 1);
}

TEST_F(LobbyFixture, ReconnectLogsInAgain)
{
    // With chatRefusal set, the expected login line has a backslash after the handle name.
    room.chatRefusal = true;
    Lobby &l = open(QStringLiteral("ua"));
    int reloads = 0;
    QObject::connect(&l, &Lobby::reloadRequested, [&] { ++reloads; });
    // Trace: the connection closes at once, a new connect follows after 500 ms, the login line
    // goes out only after the greeting line is read, then one reloadRequested fires and busy
    // clears; 10 s more send nothing.
    l.reconnect();
    EXPECT_EQ(transport.closes, 1);
    timers.advance(500);
    EXPECT_EQ(transport.connects.size(), 2);
    timers.advance(1000);
    transport.queueRead("SelectCorner\r\n");
    timers.advance(500);
    EXPECT_EQ(sent(), QStringList{QStringLiteral("ua;abc00001;山田\\ 三段")});
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(l.busy());
    timers.advance(10000);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(LobbyFixture, ReconnectGivesUpAfterFiftyTicks)
{
    Lobby &l = open(QStringLiteral("ua"));
    l.reconnect();
    // Reconnect ticks are 500 ms apart: 49 pass silently, and the 50th shows the cannot-connect
    // message, closes a second time and clears busy.
    timers.advance(49 * 500);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    timers.advance(500);
    EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kCannotConnect});
    EXPECT_EQ(transport.closes, 2);
    EXPECT_FALSE(l.busy());
}

} // namespace
} // namespace kobanza::testing
