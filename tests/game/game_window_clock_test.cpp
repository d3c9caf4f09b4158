/*
 * Tests how the game window's two clocks run on fake timers: the fixture opens a GameWindow from
 * SampleGame with a time setting, a time-over setting and a room, then each test moves simulated
 * time, feeds the opponent's lines and checks the phase, clock texts, lines sent and sounds
 * played. An opponent line goes through receive followed by one tick of GameWindow::kTickMs on the
 * timers. sent() is called to drop the lines already sent, so the next call holds only what
 * followed.
 */
#include "files/file_names.h"
#include "game/game_clock.h"
#include "sample_games.h"
#include "wire/cp932.h"
#include "wire/game_lines.h"
#include "wire/point_code.h"

#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Phase = GameWindow::Phase;

namespace {

const QString kOpp = u"佐藤 ２級:"_qs;

// The game window's clocks on the manual timers.
class GameClockFixture : public ::testing::Test, protected GamePortsOnFakes {
protected:
    // Replaces any earlier window, so one test can reopen with new settings; the lines sent on
    // start are dropped.
    GameWindow &open(const QString &time, const QString &timeOver, const QString &room = u"gr"_qs)
    {
        window = std::make_unique<GameWindow>(ports(), SampleGame(time, timeOver, room));
        window->start();
        sent();
        return *window;
    }

    void fromOpponent(const QString &text)
    {
        receive(kOpp + text);
        timers.advance(GameWindow::kTickMs);
    }
    void playOwn(BoardPoint p)
    {
        window->clickBoard(p);
        window->clickBoard(p);
    }
    // n moves each side; each own move is acknowledged with `ack`.
    void playPairs(int n, const QString &ack = u"/DOKT0!"_qs)
    {
        // Own stones go along row 1 and his along row 19, so for up to 19 pairs no point is played
        // twice.
        for (int i = 1; i <= n; ++i) {
            playOwn({i, 1});
            fromOpponent(ack);
            fromOpponent(u"/DATA:\\S"_qs + PointCode({i, 19}) + u'!');
        }
    }

    std::unique_ptr<GameWindow> window;
};

TEST_F(GameClockFixture, OwnTimeOverEndsTheGameWithTheTimeOverLine)
{
    GameWindow &w = open(u"10"_qs, u"BB"_qs);
    EXPECT_EQ(w.gameClock().ownTimeText(), u"残り時間：10分0秒"_qs);
    // Ten minutes is 600 seconds: at 599 the game goes on with the one-minute notice, the 600th
    // second ends it, and the end lines go out a second later.
    seconds(599);
    EXPECT_EQ(w.phase(), Phase::Playing);
    EXPECT_EQ(w.turnText(), u"残り時間１分です。"_qs);
    sent();
    seconds(1);
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_EQ(w.resultText(), u"黒時間切れ負け。"_qs);
    EXPECT_EQ(w.resultMark(), u"×"_qs);
    EXPECT_EQ(w.resultKind(), u"時間切れ"_qs);
    EXPECT_TRUE(w.gameClock().timeOverBoxShown());
    EXPECT_EQ(sound.played.last(), u"時間.wav"_qs);
    seconds(1);
    EXPECT_EQ(sent(), (QStringList{u"/END/TIMEOVER:$Kabc00001"_qs,
                                   u"/MSG:$どうも有難うございました。またよろしくお願いします。"_qs}));
    // A board click after the end dismisses the time-over box.
    w.clickBoard({3, 3});
    EXPECT_FALSE(w.gameClock().timeOverBoxShown());
}

TEST_F(GameClockFixture, AcknowledgementsCarryTheClocks)
{
    GameWindow &w = open(u"30"_qs, u"CC"_qs);
    seconds(7);
    playOwn({4, 4});
    EXPECT_FALSE(w.gameClock().ownRunning());
    // With 30 minutes, 1800 seconds, his acknowledgement of 600 leaves 1200; ten seconds later
    // that shows as 19 minutes 50.
    fromOpponent(u"/DOKT600!"_qs);
    EXPECT_EQ(w.gameClock().opponentValue(), 1200);
    seconds(10);
    EXPECT_EQ(w.gameClock().opponentTimeText(), u"残り時間：19分50秒"_qs);
    sent();
    fromOpponent(u"/DATA:\\S0416!"_qs);
    // Our acknowledgement of his move carries the 7 seconds spent before our own move.
    EXPECT_EQ(sent(), QStringList{u"/DOKT7!"_qs});
    EXPECT_TRUE(w.gameClock().ownRunning());
    // The end of the game stops both clocks.
    fromOpponent(u"/ENDSnage\\abc00002"_qs);
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_FALSE(w.gameClock().ownRunning());
    EXPECT_FALSE(w.gameClock().opponentRunning());
    EXPECT_TRUE(sound.played.contains(u"相手の方.wav"_qs));
}

TEST_F(GameClockFixture, NhkConsiderationsGoBothWays)
{
    GameWindow &w = open(u"NH"_qs, u"BB"_qs);
    seconds(30);
    EXPECT_EQ(sent().last(), u"/THINK1:$"_qs); // after the greeting
    EXPECT_EQ(w.turnText(), u"考慮時間　１回目"_qs);
    seconds(60);
    EXPECT_EQ(sent(), QStringList{u"/THINK12:$"_qs});
    playOwn({4, 4});
    fromOpponent(u"/DOKT0!"_qs);
    fromOpponent(u"/THINK3:\\"_qs);
    EXPECT_EQ(w.noticeText(), u"相手の方が３回目の考慮時間に入りました。残り考慮時間は７回です。"_qs);
    EXPECT_EQ(w.gameClock().opponentConsiderationText(), u"残り考慮時間：7回"_qs);
    sent();
    fromOpponent(u"/DATA:\\S0416!"_qs);
    EXPECT_EQ(sent(), QStringList{u"/DOKT2!"_qs}) << "the own periods used";
}

TEST_F(GameClockFixture, RankingLossOnTimeCostsOnePointMore)
{
    GameWindow &w = open(u"10"_qs, u"BB"_qs, u"ra"_qs);
    playPairs(6);
    sent();
    seconds(600);
    ASSERT_EQ(w.phase(), Phase::Over);
    const QStringList lines = sent();
    ASSERT_FALSE(lines.isEmpty());
    // Black in a ranking game: a resignation would lose 9 points, time 10.
    EXPECT_TRUE(lines.first().startsWith(u"/END/TIMEOVER:$Kabc00001+10"_qs)) << lines.first().toStdString();
    EXPECT_TRUE(w.lastReport().startsWith(u"+10"_qs));
}

TEST_F(GameClockFixture, SilentRankingOpponentLosesOnTime)
{
    GameWindow &w = open(u"10"_qs, u"BB"_qs, u"ra"_qs);
    playPairs(6);
    playOwn({10, 10});
    // He had 10 seconds left, yet the game ends only at the 30th second, not the 10th.
    fromOpponent(u"/DOKT590!"_qs); // ten seconds left to him
    sent();
    seconds(29);
    EXPECT_EQ(w.phase(), Phase::Playing);
    seconds(1);
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_TRUE(w.won());
    EXPECT_EQ(w.resultKind(), u"時間切れ"_qs);
    EXPECT_EQ(w.resultText(), u"黒時間切れ勝ち。"_qs);
    const QStringList lines = sent();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(u"/END/TMKIREKATI"_qs + u"abc00001-11"_qs)) << lines.first().toStdString();
    EXPECT_TRUE(w.noticeText().startsWith(u"相手から反応がなく"_qs));
}

TEST_F(GameClockFixture, UndoAndPlayingOnAfterAnAdjournmentMoveTheClocks)
{
    GameWindow &w = open(u"30"_qs, u"BB"_qs);
    playPairs(1);
    dialogs.answers = {true};
    // The true dialog answer accepts his undo; the turn and both clocks go back with it.
    fromOpponent(u"/MATTA001"_qs); // back to our move: his turn again
    ASSERT_FALSE(w.myTurn());
    EXPECT_FALSE(w.gameClock().ownRunning());
    EXPECT_TRUE(w.gameClock().opponentRunning());

    fromOpponent(u"/DATA:\\S0416!"_qs);
    ASSERT_TRUE(w.myTurn());
    fromOpponent(u"/UTIKAKE:\\"_qs);
    w.answerYes();
    ASSERT_EQ(w.phase(), Phase::Over);
    EXPECT_FALSE(w.gameClock().ownRunning());
    // A move from him after the adjournment restarts play and the own clock.
    fromOpponent(u"/DATA:\\S0516!"_qs);
    EXPECT_EQ(w.phase(), Phase::Playing) << "they play on";
    EXPECT_TRUE(w.gameClock().ownRunning());
}

TEST_F(GameClockFixture, ManualPressOnlyInRankingGamesWithTheNormalLayout)
{
    files.mark(files::ClockPress);
    struct Case {
        const char16_t *room;
        const char16_t *boardSize; // empty: no setting
        bool manual;
    };
    const Case cases[] = {{u"ra", u"", true}, {u"ra", u"futuu", true}, {u"ra", u"dai", false}, {u"gr", u"", false}};
    for (const Case &k : cases) {
        // The board-size setting is removed on every pass so that an empty case means no setting,
        // while the ClockPress mark stays set for all cases.
        files.remove(files::BoardSize);
        if (*k.boardSize)
            files.writeText(files::BoardSize, QString::fromUtf16(k.boardSize));
        EXPECT_EQ(open(u"30"_qs, u"BB"_qs, QString::fromUtf16(k.room)).gameClock().setup().manualPress, k.manual)
            << QString::fromUtf16(k.room).toStdString() << QString::fromUtf16(k.boardSize).toStdString();
    }
}

TEST_F(GameClockFixture, WinOnTimeWithTheClockPressedByHandEarnsAPointMore)
{
    for (const bool manual : {false, true}) {
        // The mark is cleared and set again on each pass, and each pass opens a fresh window.
        files.remove(files::ClockPress);
        if (manual)
            files.mark(files::ClockPress);
        GameWindow &w = open(u"30"_qs, u"BB"_qs, u"ra"_qs);
        playPairs(6);
        fromOpponent(u"/END/TIMEOVER:\\Sabc00002"_qs);
        ASSERT_TRUE(w.won());
        // Black in a ranking game wins 11 points, 12 with the clock pressed by hand.
        EXPECT_TRUE(w.lastReport().startsWith(manual ? u"-12"_qs : u"-11"_qs)) << w.lastReport().toStdString();
    }
}

TEST_F(GameClockFixture, OpponentsEndsAndRequestsSound)
{
    open(u"30"_qs, u"BB"_qs);
    fromOpponent(u"/UTIKAKE:\\"_qs);
    EXPECT_EQ(sound.played, QStringList{u"うちかけ.wav"_qs});
    window->answerNo();
    // Each of his actions plays its own sound, so the last sound identifies the time-over end.
    fromOpponent(u"/END/TIMEOVER:\\Sabc00002"_qs);
    EXPECT_EQ(sound.played.last(), u"相手の時.wav"_qs);
}

} // namespace
