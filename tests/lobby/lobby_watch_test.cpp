// Watching a game from the lobby: the click on a game's table, the table
// entry, the game text the club sends, and the hand-over to the watching
// window, also while the member waits at his own table.
#include "lobby/lobby_texts.h"
#include "lobby_fixture.h"

#include <optional>

namespace kobanza::testing {
namespace {

const QString kGame = QStringLiteral("003fight*abc00002abc00003@012::佐藤 ２級対鈴木 10級:3");

class LobbyWatchTest : public LobbyFixture {
protected:
    Lobby &openRoom(const QString &code = QStringLiteral("gr"))
    {
        Lobby &l = open(code);
        QObject::connect(&l, &Lobby::openWatching, [this](const WatchSetup &s) { watched = s; });
        l.activate();
        serverSends({kGame, QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@abc00005田中 ５級;"),
                     QStringLiteral("007wait*abc000061500::木村 ３級:1")});
        ticks(1);
        sent();
        return l;
    }
    void ticks(int n) { timers.advance(qint64(n) * Lobby::kTickMs); }

    std::optional<WatchSetup> watched;
};

TEST_F(LobbyWatchTest, AGameIsWatchedFromItsTable)
{
    Lobby &l = openRoom();
    l.clickTable(3);
    EXPECT_EQ(sent(), QStringList{u"/LOBYOUT@abc00001"_qs});
    EXPECT_EQ(l.watchState(), Lobby::WatchState::ToSend);
    EXPECT_EQ(l.table(3).firstLabel, lobbytext::kWatcherLabel);
    EXPECT_EQ(l.table(3).secondLabel, QString());
    EXPECT_TRUE(l.pointerBusy());
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"/003;山田 三段"_qs});
    EXPECT_EQ(l.watchState(), Lobby::WatchState::Sent);

    // The club's copy in two lines, the watchers, and a move played meanwhile.
    serverSends({u"/CHANNELIN:004;003;山田 三段"_qs, u"KSS見物 初段;"_qs,
                 u"GSS黒：佐藤 ２級白：鈴木 10級:互先K6530CC:$K1616!"_qs, u":\\S0316!@"_qs,
                 u"佐藤 ２級:/DATA:$K1604!"_qs});
    ticks(1);
    ASSERT_TRUE(watched);
    EXPECT_FALSE(l.tickRunning());
    EXPECT_EQ(l.watchState(), Lobby::WatchState::Idle);
    EXPECT_FALSE(l.pointerBusy());
    EXPECT_EQ(watched->gameText, u"GSS黒：佐藤 ２級白：鈴木 10級:互先K6530CC:$K1616!:\\S0316!:$K1604!"_qs);
    EXPECT_EQ(watched->watchersText, u"見物 初段"_qs);
    EXPECT_EQ(watched->firstName, u"佐藤"_qs);
    EXPECT_EQ(watched->firstId, u"abc00002"_qs);
    EXPECT_EQ(watched->secondName, u"鈴木"_qs);
    EXPECT_EQ(watched->secondId, u"abc00003"_qs);
    EXPECT_EQ(watched->channel, 3);
    EXPECT_FALSE(watched->whileWaiting);
    ASSERT_EQ(watched->members.size(), 1); // the member himself is left out
    EXPECT_EQ(watched->members[0].name, u"田中 ５級"_qs);
    EXPECT_EQ(watched->waiting.value(7), u"木村 ３級"_qs);
}

TEST_F(LobbyWatchTest, AGameThatMayNotBeWatched)
{
    Lobby &l = openRoom();
    serverSends({u"004nfight*abc00002abc00003@012::佐藤 ２級対鈴木 10級:2"_qs});
    ticks(1);
    EXPECT_EQ(l.tableToolTip(4), lobbytext::kNoWatching);
    l.clickTable(4);
    EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kNoWatching});
    EXPECT_EQ(l.watchState(), Lobby::WatchState::Idle);
    EXPECT_EQ(sent(), QStringList{});
}

TEST_F(LobbyWatchTest, TheClubRefusingTheTableGivesTheLobbyBack)
{
    Lobby &l = openRoom();
    l.clickTable(3);
    ticks(1);
    sent();
    serverSends({u"/CHANNELIN:003;003;山田 三段"_qs});
    ticks(1);
    EXPECT_EQ(l.watchState(), Lobby::WatchState::Idle);
    EXPECT_FALSE(l.pointerBusy());
    EXPECT_EQ(l.table(3).firstLabel, u"佐藤 ２級"_qs);
    EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kNoWatching});
    EXPECT_EQ(sent(), QStringList{u"/LOBYIN@abc00001山田 三段"_qs});
    EXPECT_FALSE(watched);
}

TEST_F(LobbyWatchTest, WatchingWhileWaitingKeepsTheOwnTable)
{
    Lobby &l = openRoom();
    l.clickTable(1);
    ticks(1);
    serverSends({u"/CHANNELIN:001;001;山田 三段"_qs});
    ticks(1);
    ASSERT_EQ(l.waitState(), Lobby::WaitState::Confirmed);
    sent();
    l.clickTable(3);
    EXPECT_EQ(l.ownTable(), 1);
    ticks(1);
    EXPECT_EQ(sent(), (QStringList{u"/LOBYOUT@abc00001"_qs, u"#003;山田 三段"_qs}));
    serverSends({u"GSS黒：佐藤 ２級白：鈴木 10級:互先K6530CC@"_qs});
    ticks(1);
    ASSERT_TRUE(watched);
    EXPECT_TRUE(watched->whileWaiting);
    EXPECT_EQ(l.waitState(), Lobby::WaitState::Confirmed);

    // Back from watching: the labels return, the tick runs, an application
    // the watching window saw is read here.
    l.returnFromWatching(u"佐藤 ２級:/CONDITION@abc00002;佐藤;２級;2150;00;30;BB"_qs);
    EXPECT_EQ(l.ownTable(), 1);
    EXPECT_EQ(l.table(3).firstLabel, u"佐藤 ２級"_qs);
    EXPECT_TRUE(l.tickRunning());
    EXPECT_EQ(l.table(1).status, u"申込有"_qs);
    EXPECT_EQ(l.application(), Lobby::Application::Answering);
}

// The name menu offers no application at the member's own table.
TEST_F(LobbyWatchTest, OwnTableIsTheOneHeWaitsAt)
{
    Lobby &l = openRoom();
    serverSends({u"008wait*abc000012710::山田 三段:1"_qs});
    ticks(1);
    EXPECT_TRUE(l.isOwnTable(8)); // his own waiting line, seen from another session
    EXPECT_FALSE(l.isOwnTable(7));
    EXPECT_FALSE(l.isOwnTable(3));
    l.clickTable(1);
    EXPECT_TRUE(l.isOwnTable(1));
    EXPECT_FALSE(l.isOwnTable(0));
    EXPECT_FALSE(l.isOwnTable(81));
}

} // namespace
} // namespace kobanza::testing
