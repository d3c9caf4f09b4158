// The watching window's controller on fakes and the manual clock: the game
// rebuilt from the lobby's text, both viewing sides in both board modes,
// received moves and their checks, stepping back and returning, the
// table's messages, the clocks, talk, the room's lists and leaving.
#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/position_engine.h"
#include "game/watching.h"
#include "link/link.h"
#include "members/talk_history.h"
#include "printers.h"
#include "wire/cp932.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Side = Watching::Side;

namespace {

const QString kBlack = u"山田 三段:"_qs; // how the club relays the players' lines
const QString kWhite = u"佐藤 ２級:"_qs;
const QString kOther = u"見物 初段:"_qs; // and another watcher's
const QString kPanels = u"黒：山田 三段白：佐藤 ２級"_qs;

// Takes every stone for alive and every empty point for black's, except
// that white's first stone is dead; counts its calls.
class AllBlackEngine final : public PositionEngine {
public:
    EngineJudgement judge(int size, const QVector<int> &colours) override
    {
        ++calls;
        EngineJudgement j;
        j.result = 0;
        bool deadGiven = false;
        for (int c : colours) {
            const bool dead = c == 2 && !deadGiven;
            deadGiven = deadGiven || dead;
            j.status << (c == 0 ? 1 : dead ? 3 : 9);
        }
        return CheckedJudgement(j, size, colours);
    }
    int calls = 0;
};

class WatchingFixture : public ::testing::Test, protected PortsOnFakes {
protected:
    WatchingFixture() { transport.connectToHost(QStringLiteral("club"), 7000); }

    WatchSetup setup(const QString &gameText)
    {
        WatchSetup s;
        s.ownId = u"abc00009"_qs;
        s.ownName = u"鈴木"_qs;
        s.ownGrade = u"初段"_qs;
        s.roomCode = u"gr"_qs;
        s.channel = 3;
        s.firstName = u"山田"_qs;
        s.firstId = u"abc00001"_qs;
        s.secondName = u"佐藤"_qs;
        s.secondId = u"abc00002"_qs;
        s.gameText = gameText;
        s.watchersText = u"見物 初段;"_qs;
        s.members = {{u"abc00005"_qs, QChar(), u"田中 ５級"_qs}};
        s.waiting = {{7, u"高橋 二段"_qs}};
        return s;
    }

    Watching &open(WatchSetup s)
    {
        window = std::make_unique<Watching>(Watching::Ports{link, timers, dialogs, files, clock, &sound, &engine}, std::move(s));
        QObject::connect(window.get(), &Watching::toLobby, [this](const QString &pending) {
            ++lobbies;
            pendingLine = pending;
        });
        window->start();
        return *window;
    }
    Watching &openGame(const QString &moves = {}, const QString &conditions = u"互先K6530CC"_qs)
    {
        return open(setup(u"GSS"_qs + kPanels + u':' + conditions + (moves.isEmpty() ? QString() : u':' + moves)));
    }

    void receive(const QStringList &lines)
    {
        PortsOnFakes::receive(lines);
        ticks(1);
    }
    void ticks(int n) { timers.advance(qint64(n) * Watching::kTickMs); }
    std::optional<StoneColour> at(int x, int y) const { return window->board().stoneAt({x, y}); }
    int stones() const
    {
        int n = 0;
        for (int x = 1; x <= window->board().size(); ++x)
            for (int y = 1; y <= window->board().size(); ++y)
                n += at(x, y) ? 1 : 0;
        return n;
    }

    AllBlackEngine engine;
    std::unique_ptr<Watching> window;
    int lobbies = 0;
    QString pendingLine;
};

} // namespace

TEST_F(WatchingFixture, OpensOnTheGameOfTheLobbysText)
{
    // A repeated entry and the keyword are no moves.
    Watching &w = openGame(u"$K1616!:\\S0316!:\\S0316!:$K1604!"_qs);
    EXPECT_EQ(w.caption(), u"観戦"_qs);
    EXPECT_EQ(w.blackName(), u"山田 三段"_qs);
    EXPECT_EQ(w.whiteName(), u"佐藤 ２級"_qs);
    EXPECT_EQ(w.conditionLines(),
              (QStringList{u"手合い：互先"_qs, u"コ　ミ：黒６目半コミ出し。"_qs, u"持時間：３０分"_qs}));
    EXPECT_EQ(w.moves().size(), 3);
    EXPECT_EQ(w.moveNumberText(), u"<3>"_qs);
    EXPECT_EQ(at(4, 4), StoneColour::Black);   // black's code is written for white's board
    EXPECT_EQ(at(3, 16), StoneColour::White);  // white's for black's board
    EXPECT_EQ(at(4, 16), StoneColour::Black);
    EXPECT_EQ(w.watchers(), QStringList{u"見物 初段"_qs});
    EXPECT_EQ(w.watcherCountText(), u"観戦者：1人"_qs);
    EXPECT_EQ(w.memberCountText(), u"入室者：1人"_qs);
    EXPECT_EQ(w.waitingCountText(), u"対局待：1人"_qs);
    EXPECT_TRUE(w.clocksShown());
    EXPECT_EQ(w.blackClock(), u"残り時間：30分0秒"_qs);
}

// A text the club's copy parser refuses (an entry that is no move) is read
// entry by entry: what reads as a move is placed, the rest is skipped.
TEST_F(WatchingFixture, ATextWithStrayEntriesIsReadEntryByEntry)
{
    Watching &w = openGame(u"$K1616!:見物 初段:/DATA:\\S0316!"_qs);
    EXPECT_EQ(w.moves().size(), 2);
    EXPECT_EQ(at(4, 4), StoneColour::Black);
    EXPECT_EQ(at(3, 16), StoneColour::White);
    EXPECT_EQ(w.blackName(), u"山田 三段"_qs);
}

// Where one received stone stands, by board mode and viewing side. With
// opposite boards each player's codes are written for the other's board;
// with both boards alike (the time field is minutes plus one) they are
// black's; white's side is black's turned by 180 degrees.
TEST_F(WatchingFixture, RotationByBoardModeAndSide)
{
    const struct {
        const char16_t *conditions;
        const char16_t *entry;
        Side side;
        int x, y;
        bool sameDirection;
    } cases[] = {
        {u"互先K6530CC", u"$K1616!", Side::Black, 4, 4, false},
        {u"互先K6530CC", u"$K1616!", Side::White, 16, 16, false},
        {u"互先K6530CC", u"$K0317!", Side::Black, 17, 3, false},
        {u"互先K6530CC", u"$K0317!", Side::White, 3, 17, false},
        {u"互先K6531CC", u"$K0317!", Side::Black, 3, 17, true},
        {u"互先K6531CC", u"$K0317!", Side::White, 17, 3, true},
        {u"互先K651BB", u"$K0404!", Side::Black, 4, 4, true},
        {u"互先K651BB", u"$K0404!", Side::White, 16, 16, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.conditions) + QString::fromUtf16(c.entry)).toStdString());
        Watching &w = openGame(QString::fromUtf16(c.entry), QString::fromUtf16(c.conditions));
        w.setSide(c.side);
        EXPECT_EQ(at(c.x, c.y), StoneColour::Black);
        EXPECT_EQ(stones(), 1);
        // With both boards alike the clocks read the minutes back.
        EXPECT_EQ(w.conditionLines().value(2), c.sameDirection && c.conditions[5] == u'1' && c.conditions[6] == u'B'
                                                   ? u"持時間：制限なし"_qs
                                                   : u"持時間：３０分"_qs);
    }
}

TEST_F(WatchingFixture, SwitchingSidesAndBackRedrawsTheSameStones)
{
    Watching &w = openGame(u"$K1616!:\\S0316!:$K0303!:\\S1010!"_qs);
    QList<std::pair<BoardPoint, StoneColour>> before;
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 19; ++y)
            if (at(x, y))
                before.append({{x, y}, *at(x, y)});
    w.setSide(Side::White);
    for (const auto &[p, c] : before)
        EXPECT_EQ(at(20 - p.x, 20 - p.y), c);
    w.setSide(Side::Black);
    for (const auto &[p, c] : before)
        EXPECT_EQ(at(p.x, p.y), c);
    EXPECT_EQ(stones(), before.size());
}

TEST_F(WatchingFixture, HandicapStonesFollowTheSide)
{
    // Three stones: the third on black's far corner, on white's near one.
    Watching &w = openGame({}, u"３子局(K)K0030CC"_qs);
    EXPECT_EQ(w.handicapStones(), 3);
    EXPECT_EQ(at(16, 16), StoneColour::Black);
    EXPECT_EQ(stones(), 3);
    w.setSide(Side::White);
    EXPECT_EQ(at(4, 4), StoneColour::Black);
    EXPECT_EQ(at(16, 16), std::nullopt);
}

// Received lines that place nothing: a watcher's move, the wrong colour,
// an occupied point, a move sent again, a move out of turn, off the board.
TEST_F(WatchingFixture, ReceivedMovesAreChecked)
{
    const char16_t *cases[] = {
        u"見物 初段:/DATA:$K1515!",
        u"山田 三段:/DATA:$S1515!",
        u"佐藤 ２級:/DATA:\\S0404!", // black's first stone stands there
        u"山田 三段:/RDATA:$K1616!", // black's first move once more
        u"山田 三段:/DATA:$K1515!",  // black twice in a row
        u"佐藤 ２級:/DATA:\\S2525!",
        u"佐藤 ２級:/DATA:\\S04!",
    };
    for (const char16_t *line : cases) {
        SCOPED_TRACE((QString::fromUtf16(line)).toStdString());
        Watching &w = openGame(u"$K1616!"_qs);
        receive({QString::fromUtf16(line)});
        EXPECT_EQ(w.moves().size(), 1);
        EXPECT_EQ(stones(), 1);
    }
    Watching &w = openGame(u"$K1616!"_qs);
    receive({kWhite + u"/DATA:\\S0316!"_qs, kBlack + u"/DATA:$K1617!"_qs});
    EXPECT_EQ(w.moves().size(), 3);
    EXPECT_EQ(w.moveNumberText(), u"<3>"_qs);
    EXPECT_EQ(at(3, 16), StoneColour::White);
    EXPECT_EQ(at(4, 3), StoneColour::Black);
}

TEST_F(WatchingFixture, CapturesCountAsPrisoners)
{
    // White's stone at (1,1) of black's board, surrounded by black.
    Watching &w = openGame(u"$K1918!:\\S0101!:$K1819!"_qs);
    EXPECT_EQ(at(1, 1), std::nullopt);
    EXPECT_EQ(w.blackCaptures(), u"アゲハマ：1"_qs);
    EXPECT_EQ(w.whiteCaptures(), u"アゲハマ：0"_qs);
}

TEST_F(WatchingFixture, SteppingBackKeepsTheShownPositionUntilReturning)
{
    Watching &w = openGame(u"$K1616!:\\S0316!:$K1604!"_qs);
    w.pressBack();
    w.releaseBack();
    EXPECT_TRUE(w.steppedBack());
    EXPECT_EQ(w.moveNumberText(), u"<2>"_qs);
    EXPECT_EQ(at(4, 16), std::nullopt);
    // Held: one step a tick.
    w.pressBack();
    ticks(1);
    w.releaseBack();
    EXPECT_EQ(w.moveNumberText(), u"<0>"_qs);
    EXPECT_EQ(stones(), 0);
    ticks(1);
    // A move played meanwhile is kept but not shown.
    receive({kWhite + u"/DATA:\\S1010!"_qs});
    EXPECT_EQ(w.moves().size(), 4);
    EXPECT_EQ(stones(), 0);
    w.returnToLive();
    EXPECT_FALSE(w.steppedBack());
    EXPECT_EQ(w.moveNumberText(), u"<4>"_qs);
    EXPECT_EQ(stones(), 4);
    EXPECT_TRUE(w.information().endsWith(u"手順が追いつきました。"_qs));
}

// Twelve moves on the right-hand edge, as the lobby writes them.
QString twelveMoves()
{
    QStringList entries;
    for (int i = 1; i <= 6; ++i) {
        entries << u"$K01"_qs + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')) + u'!';
        entries << u"\\S19"_qs + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')) + u'!';
    }
    return entries.join(u':');
}

// The keys step through the moves from wherever the window stands:
// arrows one move, Page Up/Down ten, Home/End to the start and the game.
TEST_F(WatchingFixture, KeysStepThroughTheGame)
{
    Watching &w = openGame(twelveMoves());
    ASSERT_EQ(w.moves().size(), 12);
    const struct {
        int key;
        int shown;
    } steps[] = {
        {Qt::Key_Left, 11}, {Qt::Key_Up, 10},        {Qt::Key_PageUp, 0},   {Qt::Key_Left, 0},
        {Qt::Key_PageDown, 10}, {Qt::Key_Right, 11}, {Qt::Key_Home, 0},     {Qt::Key_Down, 1},
        {Qt::Key_End, 12},  {Qt::Key_Right, 12},     {Qt::Key_PageUp, 2},   {Qt::Key_PageDown, 12},
    };
    for (const auto &step : steps) {
        EXPECT_TRUE(w.pressKey(step.key)) << step.key;
        EXPECT_EQ(w.moveNumberText(), u'<' + QString::number(step.shown) + u'>') << step.key;
        EXPECT_EQ(w.steppedBack(), step.shown < 12) << step.key;
        EXPECT_EQ(w.board().moveNumber(), step.shown) << step.key;
    }
    EXPECT_TRUE(w.information().endsWith(u"手順が追いつきました。"_qs));
    EXPECT_FALSE(w.pressKey(Qt::Key_A));
}

TEST_F(WatchingFixture, EscapeClosesThePanelInFront)
{
    Watching &w = openGame(u"$K1616!"_qs);
    EXPECT_FALSE(w.pressKey(Qt::Key_Escape));
    w.openTalk();
    w.toggleVerdict();
    EXPECT_TRUE(w.pressKey(Qt::Key_Escape));
    EXPECT_FALSE(w.talkPanelShown());
    EXPECT_TRUE(w.verdict().has_value());
    EXPECT_TRUE(w.pressKey(Qt::Key_Escape));
    EXPECT_FALSE(w.verdict().has_value());
    EXPECT_FALSE(w.pressKey(Qt::Key_Escape));
}

// What a screen reader says follows the shown position, in the shown
// orientation.
TEST_F(WatchingFixture, PositionSpeechFollowsTheShownMove)
{
    Watching &w = openGame(u"$K1616!:\\S0316!:$K1604!"_qs);
    EXPECT_EQ(w.positionSpeech(), u"3手目 黒 D4"_qs);
    w.stepBack();
    EXPECT_EQ(w.positionSpeech(), u"2手目 白 C4"_qs);
    w.setSide(Side::White);
    EXPECT_EQ(w.positionSpeech(), u"2手目 白 R16"_qs);
    w.showStart();
    EXPECT_EQ(w.positionSpeech(), u"0手目"_qs);
}

// "形勢判断" shows the engine's view of the position shown without
// changing it; a second press, a step, a move or the other side clears it.
TEST_F(WatchingFixture, VerdictShowsOnTheShownPositionUntilItChanges)
{
    Watching &w = openGame(u"$K1616!:\\S0316!:$K1604!"_qs);
    EXPECT_EQ(w.verdictOverlay(), nullptr);
    w.toggleVerdict();
    ASSERT_TRUE(w.verdict().has_value());
    EXPECT_TRUE(w.verdict()->decided());
    ASSERT_NE(w.verdictOverlay(), nullptr);
    EXPECT_TRUE(w.verdictOverlay()->dead({3, 16}));
    EXPECT_EQ(w.verdictOverlay()->territory({10, 10}), BoardOverlay::Territory::Black);
    // 358 empty points + the dead stone's point and its prisoner, komi 6.5 for white.
    EXPECT_EQ(w.verdictText(), u"黒353目半勝ち"_qs);
    EXPECT_EQ(at(3, 16), StoneColour::White);
    EXPECT_EQ(w.moveNumberText(), u"<3>"_qs);
    w.toggleVerdict();
    EXPECT_FALSE(w.verdict().has_value());
    EXPECT_EQ(engine.calls, 1);

    const std::function<void()> clearers[] = {
        [&] { w.stepBack(); },
        [&] { w.returnToLive(); },
        [&] { w.setSide(Side::White); },
        [&] { receive({kWhite + u"/DATA:\\S1010!"_qs}); },
    };
    for (const auto &clear : clearers) {
        w.toggleVerdict();
        ASSERT_TRUE(w.verdict().has_value());
        clear();
        EXPECT_FALSE(w.verdict().has_value());
        EXPECT_EQ(w.verdictOverlay(), nullptr);
    }
}

// The table's messages: what the information box says and how the game
// stands afterwards.
TEST_F(WatchingFixture, TableMessages)
{
    const struct {
        QString line;
        const char16_t *info;
        bool over;
        const char16_t *result;
    } cases[] = {
        {kWhite + u"/ENDSnage\\abc00002"_qs, u"3手で白が投了しました。", true, u"黒中押し勝ち。"},
        {kBlack + u"/END/TIMEOVER:$Kabc00001"_qs, u"3手で黒の時間が切れました。", true, u"3手まで白時間切れ勝ち。"},
        {kBlack + u"/END/CHUUSIOK$"_qs, u"対局が中止しました。", true, u""},
        {kWhite + u"/END/UTIKAKEOK:\\"_qs, u"対局が打ち掛けとなりました。", true, u""},
        {kBlack + u"/END/KEISANKATIabc00001@黒3目半勝ち。"_qs, u"対局が終了しました。黒3目半勝ち。", true,
         u"黒3目半勝ち。"},
        {kWhite + u"/PASS:\\"_qs, u"白対局者がパスしました。", false, u""},
        {kWhite + u"/OKONECE"_qs, u"対局者が続けて対局します。", false, u""},
        {kBlack + u"/OKMATTA002"_qs, u"対局者が2手手戻しをします。", false, u""},
        {kWhite + u"/THINK3:\\"_qs, u"白対局者が３回目の考慮時間に入りました。残り考慮時間は７回です。", false, u""},
        {kWhite + u"/THINK20:\\"_qs, u"引き続き白対局者が最後の考慮時間に入りました。残り考慮時間はありません。",
         false, u""},
        {kBlack + u"/CHANNELOUT"_qs, u"黒対局者が退席しました。", false, u""},
        {kOther + u"/CHANNELOUT"_qs, u"見物さんが退席しました。", false, u""},
        {kBlack + u"/HANSEIOK"_qs,
         u"対局者が局後検討に入りました。参加する場合、一旦観戦から出て「検討中」ボタンをクリックしてください。", false,
         u""},
        {kOther + u"/HANSEIOK*"_qs, u"対局者が局後検討に入りましたが、これには参加できません。", false, u""},
        {kWhite + u"/CHATNO"_qs, u"対局者が観戦者との会話しないにしてあります。", false, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.line).toStdString());
        Watching &w = openGame(u"$K1616!:\\S0316!:$K1604!"_qs, u"互先K65NHBB"_qs);
        receive({c.line});
        EXPECT_EQ(w.information().section(u'\n', -1), QString::fromUtf16(c.info));
        EXPECT_EQ(w.gameOver(), c.over);
        EXPECT_EQ(w.resultText(), QString::fromUtf16(c.result));
    }
}

TEST_F(WatchingFixture, AnotherGameClearsTheBoardAndUndoRebuilds)
{
    Watching &w = openGame(u"$K1616!:\\S0316!:$K1604!"_qs);
    receive({kBlack + u"/OKMATTA002"_qs});
    EXPECT_EQ(w.moveNumberText(), u"<1>"_qs);
    EXPECT_EQ(stones(), 1);
    receive({kWhite + u"/OKONECE"_qs});
    EXPECT_EQ(w.moveNumberText(), u"<0>"_qs);
    EXPECT_EQ(stones(), 0);
    // The colours of an even game change with it.
    EXPECT_EQ(w.blackName(), u"佐藤 ２級"_qs);
    receive({kWhite + u"/DATA:\\K0404!"_qs});
    EXPECT_EQ(at(16, 16), StoneColour::Black);
}

TEST_F(WatchingFixture, ReviewStonesShowAndTheGameComesBack)
{
    Watching &w = openGame(u"$K1616!:\\S0316!"_qs);
    receive({kBlack + u"/OKFREEUTI"_qs});
    EXPECT_TRUE(w.reviewMode());
    // A review stone from black is written for white's board, like his moves.
    receive({kBlack + u"/KDATA:$S1010!"_qs, kWhite + u"/KDATA:\\K0505!"_qs});
    EXPECT_EQ(at(10, 10), StoneColour::White);
    EXPECT_EQ(at(5, 5), StoneColour::Black);
    receive({kWhite + u"/KESI316"_qs});
    EXPECT_EQ(at(3, 16), std::nullopt);
    EXPECT_EQ(w.information().section(u'\n', -1), u"検討モードです。"_qs);
    receive({kBlack + u"/OWAFREEUTI002"_qs});
    EXPECT_FALSE(w.reviewMode());
    EXPECT_EQ(at(3, 16), StoneColour::White);
    EXPECT_EQ(at(10, 10), std::nullopt);
    EXPECT_EQ(stones(), 2);
}

TEST_F(WatchingFixture, ClocksFollowTheAcknowledgementsAndRunForThePlayerToMove)
{
    Watching &w = openGame(u"$K1616!"_qs);
    // White acknowledges black's move: he has used 600 of 1800 seconds.
    receive({kWhite + u"/DOKT600!"_qs});
    EXPECT_EQ(w.whiteClock(), u"残り時間：20分0秒"_qs);
    ticks(3); // white is to move: his clock runs
    EXPECT_EQ(w.whiteClock(), u"残り時間：19分58秒"_qs);
    EXPECT_EQ(w.blackClock(), u"残り時間：30分0秒"_qs);
    receive({kWhite + u"/DOKU5!"_qs});
    EXPECT_EQ(w.whiteClock(), u"残り時間：5秒"_qs);
    // No limit: no clocks; NHK: the periods.
    Watching &free = openGame({}, u"互先K6500BB"_qs);
    EXPECT_FALSE(free.clocksShown());
    Watching &nhk = openGame(u"$K1616!"_qs, u"互先K65NHBB"_qs);
    EXPECT_TRUE(nhk.considerationsShown());
    receive({kWhite + u"/THINK4:\\"_qs});
    EXPECT_EQ(nhk.whiteConsideration(), u"残り考慮時間：6回"_qs);
    receive({kWhite + u"/THINK10:\\"_qs});
    EXPECT_EQ(nhk.whiteConsideration(), u"残り考慮時間：なし"_qs);
}

TEST_F(WatchingFixture, WatchersAndTheRoomsLists)
{
    Watching &w = openGame();
    receive({u"伊藤 五段:/CHANNELIN"_qs, u"/LOBYIN@abc00006木村 ３級"_qs, u"/LOBYOUT@abc00005"_qs,
             u"009wait*abc000061500::木村 ３級:1"_qs, u"007nego*abc00007abc00008::高橋 二段対林 初段:2"_qs});
    EXPECT_EQ(w.watchers(), (QStringList{u"見物 初段"_qs, u"伊藤 五段"_qs}));
    EXPECT_EQ(w.memberNames(), QStringList{u"木村 ３級"_qs});
    EXPECT_EQ(w.waitingNames(), QStringList{u"木村 ３級"_qs});
    receive({kOther + u"/CHANNELOUT"_qs});
    EXPECT_EQ(w.watchers(), QStringList{u"伊藤 五段"_qs});
}

TEST_F(WatchingFixture, TalkWithAPlayer)
{
    Watching &w = openGame(u"$K1616!"_qs);
    sent();
    w.openTalk();
    EXPECT_TRUE(w.talkPanelShown());
    EXPECT_EQ(w.talkPlayers(), (QStringList{u"黒：山田"_qs, u"白：佐藤"_qs}));
    w.sendTalk(u"こんにちは"_qs); // nobody chosen yet
    EXPECT_EQ(sent(), QStringList{});
    w.choosePartner(Side::White);
    w.sendTalk({});
    w.sendTalk(u"がんばって"_qs);
    EXPECT_EQ(sent(), (QStringList{u"/CHATYESNO佐藤"_qs, u"/KCHAT@佐藤：がんばって"_qs}));
    receive({kWhite + u"/KMSG@鈴木：ありがとう"_qs, kWhite + u"/KMSG@鈴木木：別の人へ"_qs});
    EXPECT_EQ(w.talkText(), u"鈴木：がんばって\n佐藤：ありがとう\n"_qs);
}

// What the talk panel's box keeps of a player's lines to this watcher, and
// the lines the view is given: every line appended as it comes and
// announced alone (the rest of the window is not redrawn for it), each cut
// as every talk box cuts a line, the oldest dropped once the box is full.
TEST_F(WatchingFixture, TalkLinesAreAppendedCutAndBounded)
{
    struct Case {
        const char *name;
        QStringList said; // the white player's texts to this watcher
        QStringList kept; // the box's history, oldest first
    };
    const QString longText(1 << 20, u'あ');
    QStringList many, manyKept;
    for (int i = 0; i < TalkHistory::kMaxLines + 50; ++i) {
        many.append(QString::number(i));
        if (i >= 50)
            manyKept.append(u"佐藤："_qs + many.last());
    }
    const QList<Case> cases = {
        {"one line", {u"ありがとう"_qs}, {u"佐藤：ありがとう"_qs}},
        {"lines in the order said", {u"一"_qs, u"二"_qs}, {u"佐藤：一"_qs, u"佐藤：二"_qs}},
        {"an 8 KB line shows its first characters", {QString(8192, u'x')},
         {u"佐藤："_qs + QString(TalkHistory::kMaxLineChars - 3, u'x')}},
        {"a 1 MB line likewise", {longText}, {u"佐藤："_qs + longText.left(TalkHistory::kMaxLineChars - 3)}},
        {"control characters are not shown", {u"a\x1b[2Jb\x7f\x0b"_qs + u"c"_qs}, {u"佐藤：a[2Jbc"_qs}},
        {"the newest lines stay", many, manyKept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Watching &w = openGame(u"$K1616!"_qs);
        QStringList announced;
        QObject::connect(&w, &Watching::talkAdded, [&](const QString &line) { announced.append(line); });
        int redraws = 0;
        QObject::connect(&w, &Watching::changed, [&] { ++redraws; });
        for (const QString &said : c.said) {
            EXPECT_TRUE(w.handleLine(kWhite + u"/KMSG@鈴木："_qs + said));
            // The players' talk between themselves is not this window's.
            EXPECT_TRUE(w.handleLine(kWhite + u"/MSG:\\"_qs + said));
        }
        EXPECT_EQ(w.talkHistory().lines(), c.kept);
        EXPECT_EQ(announced.size(), c.said.size());
        EXPECT_EQ(announced.mid(announced.size() - c.kept.size()), c.kept);
        EXPECT_EQ(redraws, 1); // the first line opens the panel
        EXPECT_TRUE(w.talkPanelShown());
        EXPECT_EQ(w.talkText(), c.kept.join(u'\n') + u'\n');
    }
}

TEST_F(WatchingFixture, ProfileOfAPlayer)
{
    Watching &w = openGame(u"$K1616!"_qs);
    sent();
    receive({u"/SNDPFL誰か;;;;;"_qs}); // nobody asked
    EXPECT_FALSE(w.profilePanel().visible);
    w.requestProfile(Side::White);
    EXPECT_EQ(sent(), QStringList{u"/RQEPFL@abc00002"_qs});
    receive({u"/SNDPFL佐藤一郎;東京;;;十年;よろしく"_qs});
    EXPECT_TRUE(w.profilePanel().visible);
    EXPECT_EQ(w.profilePanel().caption, u"佐藤 ２級"_qs);
    EXPECT_EQ(w.profilePanel().profile.items[Profile::Comment], u"よろしく"_qs);
}

// Pair go: the partners of seats a and c move for black here (the panel
// names seat a's player as black), b and d for white; every move names
// its mover. A move by someone outside the four is no move.
TEST_F(WatchingFixture, PairGameTakesTheMovesOfAllFourPlayers)
{
    WatchSetup s = setup(u"GSS"_qs + kPanels + u":互先K6500CC"_qs);
    s.pairPlayers = {u"山田 三段"_qs, u"佐藤 ２級"_qs, u"田中 ５級"_qs, u"高橋 二段"_qs};
    Watching &w = open(s);
    receive({kBlack + u"/DATA:$K1617!"_qs, kWhite + u"/DATA:\\S0316!"_qs, kOther + u"/DATA:$K1111!"_qs,
             u"田中 ５級:/DATA:$K1010!"_qs, u"高橋 二段:/DATA:\\S0505!"_qs});
    EXPECT_EQ(stones(), 4);
    EXPECT_EQ(w.moveNumberText(), u"<4>"_qs);
    EXPECT_TRUE(w.information().contains(u"田中さんの打った手です。"_qs)) << w.information().toStdString();
    EXPECT_TRUE(w.information().contains(u"高橋さんの打った手です。"_qs));
    EXPECT_FALSE(w.information().contains(u"見物"_qs));
}

TEST_F(WatchingFixture, ResultsOfAPlayer)
{
    Watching &w = openGame(u"$K1616!"_qs);
    sent();
    receive({u"/seiseki243000120034120503"_qs}); // nobody asked
    EXPECT_FALSE(w.resultsPanel().visible);
    w.requestResults(Side::Black);
    EXPECT_EQ(sent(), QStringList{u"/SEISEKIabc00001"_qs});
    receive({u"/seiseki24x0"_qs}); // malformed: still waiting
    EXPECT_FALSE(w.resultsPanel().visible);
    receive({u"/seiseki243000120034120503"_qs});
    const ResultsPanel &r = w.resultsPanel();
    EXPECT_TRUE(r.visible);
    EXPECT_EQ(r.caption, u"山田 三段"_qs);
    EXPECT_EQ(r.pointsText, u"2430点"_qs);
    EXPECT_EQ(r.lines.value(0), u"通算"_qs);
    w.closeResults();
    EXPECT_FALSE(w.resultsPanel().visible);
}

TEST_F(WatchingFixture, FinishingSavesOnYesAndLeavesTheTable)
{
    const struct {
        const char16_t *room;
        bool over;
        bool whileWaiting;
        const char16_t *line;
    } cases[] = {
        {u"gr", false, false, u"/CHANNELOUT*"},
        {u"ra", false, false, u"/CHANNELOUT*"},
        {u"ra", true, false, u"/CHANNELOUT%"},
        {u"gr", false, true, u"/EXITKANSEN#:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.line)).toStdString());
        WatchSetup s = setup(u"GSS"_qs + kPanels + u":互先K6530CC:$K1616!"_qs);
        s.roomCode = QString::fromUtf16(c.room);
        s.whileWaiting = c.whileWaiting;
        lobbies = 0;
        Watching &w = open(s);
        if (c.over)
            receive({kWhite + u"/ENDSnage\\abc00002"_qs});
        sent();
        dialogs.answers = {false};
        w.finish();
        EXPECT_EQ(sent(), QStringList{QString::fromUtf16(c.line)});
        EXPECT_EQ(lobbies, 1);
    }
    EXPECT_FALSE(files.exists(u"kankif/kif1.kbf"_qs));
}

TEST_F(WatchingFixture, SavesTheWatchedRecordInBlacksOrientation)
{
    Watching &w = openGame(u"$K1616!:\\S0316!"_qs);
    w.setSide(Side::White);
    dialogs.answers = {true};
    w.finish();
    const auto record = files.readAll(u"kankif/kif1.kbf"_qs);
    ASSERT_TRUE(record);
    const QStringList lines = record->split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(1), u"黒：山田 三段"_qs);
    EXPECT_EQ(lines.value(2), u"白：佐藤 ２級"_qs);
    EXPECT_EQ(lines.value(5), u"K0404"_qs);
    EXPECT_EQ(lines.value(6), u"S0316"_qs);
    EXPECT_EQ(lines.value(8), u"途中までの保存のため以下略。"_qs);
    EXPECT_TRUE(dialogs.shown.contains(u"保存しました。"_qs));
}

TEST_F(WatchingFixture, AnApplicationAtTheOwnTableGoesBackToTheLobby)
{
    WatchSetup s = setup(u"GSS"_qs + kPanels + u":互先K6530CC"_qs);
    s.whileWaiting = true;
    open(s);
    sent();
    const QString application = u"伊藤 五段:/CONDITION@abc00007;伊藤;五段;2600;00;30;BB"_qs;
    receive({application});
    EXPECT_EQ(dialogs.shown.value(0), Watching::kPlayerArrived);
    EXPECT_EQ(sound.played, QStringList{u"対局.wav"_qs});
    EXPECT_EQ(sent(), QStringList{u"/EXITKANSEN#:"_qs});
    EXPECT_EQ(lobbies, 1);
    EXPECT_EQ(pendingLine, application); // the lobby reads the application itself
}
