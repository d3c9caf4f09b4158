// The menus on the players' names in the game window: the profile and the
// results of either player, asked for through the game's own connection.
#include "ports_on_fakes.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "game/game_window_menus.h"
#include "link/link.h"
#include "wire/cp932.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Player = GameWindowMenus::Player;

namespace {

// 山田 三段 (abc00001) against 佐藤 ２級 (abc00002).
class MenusFixture : public ::testing::Test, protected PortsOnFakes {
protected:
    // Every window in these tests opens on this already connected fake transport.
    MenusFixture() { transport.connectToHost(QStringLiteral("club"), 7000); }

    // Each call replaces the window held by the fixture, so a reference returned by an earlier
    // call must not be used after the next call. The window is started and run past its greeting,
    // and the lines sent so far are drained, so the next sent() shows only what the menus send.
    GameWindowMenus &open(const QString &room = u"ra"_qs, int tournamentClass = 0)
    {
        GameSetup s;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.roomCode = room;
        s.tournamentClass = tournamentClass;
        window = std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, s);
        window->start();
        timers.advance(qint64(GameWindow::kGreetingTicks) * GameWindow::kTickMs);
        sent();
        return window->menus();
    }
    // Each received line is followed by one tick of the fake timers before the test checks the
    // result.
    void receive(const QString &line)
    {
        PortsOnFakes::receive(line);
        timers.advance(GameWindow::kTickMs);
    }

    std::unique_ptr<GameWindow> window;
};

} // namespace

TEST_F(MenusFixture, ResultsAreOfferedInRankingAndTournamentGamesOnly)
{
    // The ranking room "ra" and the rooms with a tournament class set offer results. "gr" and "sp"
    // with class 0 do not, and there menuResults sends nothing.
    const struct {
        const char16_t *room;
        int tournamentClass;
        bool offered;
    } cases[] = {{u"ra", 0, true}, {u"mm", 1, true}, {u"le", 9, true}, {u"gr", 0, false}, {u"sp", 0, false}};
    for (const auto &c : cases) {
        GameWindowMenus &m = open(QString::fromUtf16(c.room), c.tournamentClass);
        EXPECT_EQ(m.resultsOffered(), c.offered) << QString::fromUtf16(c.room).toStdString();
        m.openMenu(Player::Opponent);
        m.menuResults();
        // The request is /SEISEKI followed directly by the opponent's id, abc00002.
        EXPECT_EQ(sent(), c.offered ? QStringList{u"/SEISEKIabc00002"_qs} : QStringList{});
    }
}

TEST_F(MenusFixture, ProfileOfEitherPlayerFillsThePanel)
{
    GameWindowMenus &m = open(u"gr"_qs);
    m.openMenu(Player::Opponent);
    // openMenu records whose name was clicked. menuProfile uses that choice, resets it to None,
    // then waits for the answer.
    EXPECT_EQ(m.menuPlayer(), Player::Opponent);
    m.menuProfile();
    EXPECT_EQ(m.menuPlayer(), Player::None);
    EXPECT_TRUE(m.waiting());
    EXPECT_EQ(sent(), QStringList{u"/RQEPFLabc00002"_qs});
    // A comment holding ":" and a game keyword is profile text, nothing else.
    receive(u"/SNDPFL\\佐藤一郎;大阪府堺市;;;10;対局中:/MSG:\\/END"_qs);
    // The answer's fields are split at ';', so the colons, slashes and backslash in the sixth
    // field all stay in the comment item.
    EXPECT_FALSE(m.waiting());
    const ProfilePanel &p = m.profilePanel();
    EXPECT_TRUE(p.visible);
    // The caption comes from the setup's name and grade, joined by a space, not from the name in
    // the answer.
    EXPECT_EQ(p.caption, u"佐藤 ２級"_qs);
    EXPECT_EQ(p.profile.items[Profile::FullName], u"佐藤一郎"_qs);
    EXPECT_EQ(p.profile.items[Profile::Residence], u"大阪府堺市"_qs);
    EXPECT_EQ(p.profile.items[Profile::Comment], u"対局中:/MSG:\\/END"_qs);
    // The line was taken only as a profile, so no talk line appears and the game goes on.
    EXPECT_TRUE(window->talkText().isEmpty());
    EXPECT_EQ(window->phase(), GameWindow::Phase::Playing);
    // The watchers list makes room for the profile, and comes back after.
    EXPECT_FALSE(window->watcherListShown());
    m.closeProfile();
    EXPECT_FALSE(m.profilePanel().visible);
    EXPECT_TRUE(window->watcherListShown());

    m.openMenu(Player::Own);
    m.menuProfile();
    // The own name's menu asks with the member's own id, and the answer is captioned with his own
    // name and grade.
    EXPECT_EQ(sent(), QStringList{u"/RQEPFLabc00001"_qs});
    receive(u"/SNDPFL山田太郎;;;;;"_qs);
    EXPECT_EQ(m.profilePanel().caption, u"山田 三段"_qs);
}

TEST_F(MenusFixture, AnswersNobodyAskedForChangeNothing)
{
    GameWindowMenus &m = open();
    receive(u"/SNDPFL誰か;;;;;"_qs);
    receive(u"/seiseki243000120034120503"_qs);
    EXPECT_FALSE(m.profilePanel().visible);
    EXPECT_FALSE(m.resultsPanel().visible);
    // Closing the menu sends nothing.
    m.openMenu(Player::Opponent);
    m.menuClose();
    // menuClose cleared the chosen player, so this menuProfile has nobody to ask for.
    m.menuProfile();
    EXPECT_TRUE(sent().isEmpty());
    // A damaged answer is dropped; the request still waits for a sound one.
    m.openMenu(Player::Opponent);
    m.menuResults();
    sent();
    // The x among the digits is what makes this answer damaged.
    receive(u"/seiseki24x000120034120503"_qs);
    EXPECT_FALSE(m.resultsPanel().visible);
    EXPECT_TRUE(m.waiting());
    receive(u"/seiseki243000120034120503"_qs);
    EXPECT_TRUE(m.resultsPanel().visible);
}

TEST_F(MenusFixture, ResultsShowPointsRunTotalsAndTheLastThirtyGames)
{
    // Each rate is wins over games played, to three decimals: 1 of 40 gives 0.025 and 1 of 30
    // gives 0.033. With no games the rate is 0.000. The count and rate lines begin with an
    // ideographic space.
    const struct {
        const char16_t *answer;
        const char16_t *points;
        const char16_t *run;
        QStringList lines;
    } cases[] = {
        // 15 characters of results: five digits of wins, four of losses.
        {u"/seiseki2430000100000100005", u"2430点", u"5連勝",
         {u"通算"_qs, u"　10勝0敗"_qs, u"　1.000"_qs, u"最近３０局"_qs, u"　10勝0敗"_qs, u"　1.000"_qs}},
        {u"/seiseki150000010039012900", u"1500点", u"0連勝",
         {u"通算"_qs, u"　1勝39敗"_qs, u"　0.025"_qs, u"最近３０局"_qs, u"　1勝29敗"_qs, u"　0.033"_qs}},
        {u"/seiseki0000000000000000", u"0点", u"0連勝",
         {u"通算"_qs, u"　0勝0敗"_qs, u"　0.000"_qs, u"最近３０局"_qs, u"　0勝0敗"_qs, u"　0.000"_qs}},
    };
    // One window serves every case, so each case asks again and closes its panel before the next
    // one.
    GameWindowMenus &m = open();
    for (const auto &c : cases) {
        m.openMenu(Player::Opponent);
        m.menuResults();
        receive(QString::fromUtf16(c.answer));
        const GameWindowMenus::ResultsPanel &r = m.resultsPanel();
        ASSERT_TRUE(r.visible) << QString::fromUtf16(c.answer).toStdString();
        EXPECT_EQ(r.caption, u"佐藤 ２級"_qs);
        EXPECT_EQ(r.pointsText, QString::fromUtf16(c.points));
        EXPECT_EQ(r.runText, QString::fromUtf16(c.run));
        EXPECT_EQ(r.lines, c.lines);
        m.closeResults();
    }
}
