/*
 * Drives GameClock on fake timers. The fixture builds a clock from a time code, a time-over code
 * and a ClockSetup, records every signal it emits, and ticks it every 500 ms as the game window
 * does. Tests advance whole seconds and check remaining and consumed time, and the sounds and
 * texts of main time, byo-yomi and NHK consideration minutes. They also check the opponent's copy,
 * which runs from an acknowledgement, and the clock file written through LocalFiles.
 */
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Period = GameClock::Period;

namespace {

// A clock on the manual timers, with the game window's 500 ms tick beside
// it, recording every signal.
class ClockFixture : public ::testing::Test {
protected:
    // Each call replaces the clock and the tick timer; the recorders are not cleared, so tests
    // that open several clocks reset them or compare against counts taken before.
    GameClock &open(const QString &time, const QString &timeOver = u"BB"_qs, ClockSetup s = {})
    {
        s.time = time;
        s.timeOver = timeOver;
        clock = std::make_unique<GameClock>(timers, sound, files, s);
        QObject::connect(clock.get(), &GameClock::turnText, [this](const QString &t) { turnTexts.append(t); });
        QObject::connect(clock.get(), &GameClock::notice, [this](const QString &t) { notices.append(t); });
        QObject::connect(clock.get(), &GameClock::considerationStarted, [this](int n) { thinks.push_back(n); });
        QObject::connect(clock.get(), &GameClock::ownTimeOver, [this] { ++ownOvers; });
        QObject::connect(clock.get(), &GameClock::opponentSilent, [this] { ++silents; });
        gameTimer = timers.create(500);
        // The tick reads the clock member when it fires, so it always ticks the newest clock.
        gameTimer->onTick = [this] { clock->gameTick(); };
        gameTimer->start();
        return *clock;
    }
    // The product is formed in 64 bits, so large second counts do not overflow int.
    void seconds(int n) { timers.advance(qint64(n) * 1000); }
    // The sounds played since the last call.
    QStringList played()
    {
        // Returns only what followed the last call: after three sounds, the first call returns
        // three and an immediate second call returns none.
        const QStringList fresh = sound.played.mid(m_heard);
        m_heard = int(sound.played.size());
        return fresh;
    }

    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTimers timers;
    FakeSound sound;
    std::unique_ptr<GameClock> clock;
    std::unique_ptr<Timer> gameTimer;
    QStringList turnTexts, notices;
    std::vector<int> thinks;
    int ownOvers = 0;
    int silents = 0;

private:
    int m_heard = 0;
};

TEST_F(ClockFixture, MainTimeRunsToItsEndWithTheAnnouncements)
{
    // Code "10" gives 600 s of main time, with the "BB" time-over code by default.
    GameClock &c = open(u"10"_qs);
    EXPECT_EQ(c.ownTimeText(), u"残り時間：10分0秒"_qs);
    c.ownTurnStarted();
    EXPECT_TRUE(c.ownRunning());
    seconds(599);
    EXPECT_EQ(c.ownRemaining(), 1);
    EXPECT_EQ(c.ownConsumed(), 599);
    EXPECT_EQ(c.ownTimeText(), u"残り時間：1秒"_qs);
    EXPECT_EQ(ownOvers, 0);
    // Announcements come at 5, 3 and 1 minutes left, each as a turn text and as a sound.
    EXPECT_EQ(turnTexts, (QStringList{u"残り時間５分です。"_qs, u"残り時間３分です。"_qs, u"残り時間１分です。"_qs}));
    EXPECT_EQ(played(), (QStringList{u"残り５分.wav"_qs, u"残り３分.wav"_qs, u"残り１分.wav"_qs}));

    seconds(1);
    EXPECT_EQ(ownOvers, 1);
    EXPECT_TRUE(c.ownTimeIsOver());
    EXPECT_TRUE(c.timeOverBoxShown());
    EXPECT_FALSE(c.ownRunning());
    EXPECT_EQ(played(), QStringList{u"時間.wav"_qs});
    // With "BB", running out gives the own-time-over signal and the box but no notice; with "CC"
    // the clock enters byo-yomi instead.
    EXPECT_TRUE(notices.isEmpty());

    // Nothing runs any more, not even when the opponent plays on.
    c.ownTurnStarted();
    seconds(100);
    EXPECT_EQ(ownOvers, 1);
    EXPECT_EQ(c.ownRemaining(), 0);
    c.hideTimeOverBox();
    EXPECT_FALSE(c.timeOverBoxShown());
}

TEST_F(ClockFixture, OwnClockRunsOnlyOnTheMembersTurn)
{
    GameClock &c = open(u"30"_qs);
    // Before ownTurnStarted the own clock holds its 1800 s.
    seconds(10); // the opponent moves first
    EXPECT_EQ(c.ownRemaining(), 1800);
    c.ownTurnStarted();
    seconds(7);
    c.ownMoveSent();
    EXPECT_FALSE(c.ownRunning());
    seconds(20);
    EXPECT_EQ(c.ownRemaining(), 1793);
    // The acknowledgement for this move carries 'T' and the 7 seconds consumed.
    EXPECT_EQ(c.acknowledgement().letter, u'T');
    EXPECT_EQ(c.acknowledgement().number, 7);
    c.ownTurnStarted();
    seconds(3);
    EXPECT_EQ(c.ownRemaining(), 1790);
    c.setReviewMode(true);
    seconds(30);
    EXPECT_EQ(c.ownRemaining(), 1790);
    c.setReviewMode(false);
    c.stop();
    seconds(30);
    EXPECT_EQ(c.ownRemaining(), 1790);
}

TEST_F(ClockFixture, TurnsGivenByUndoCountingAndPlayingOn)
{
    GameClock &c = open(u"30"_qs);
    c.ownTurnStarted();
    seconds(5);
    // An undo gives the turn to the opponent: his copy runs, the own clock stops.
    c.opponentTurnStarted();
    seconds(4);
    // From 1800 s, 5 own seconds give 1795, and 4 seconds on the copy give 1796.
    EXPECT_EQ(c.ownRemaining(), 1795);
    EXPECT_EQ(c.opponentValue(), 1796);
    // Counting stops both.
    c.ownTurnStarted();
    c.setCountingOpen(true);
    // While counting is open the own 1795 holds; closing it lets the own clock run on to 1794.
    seconds(10);
    EXPECT_EQ(c.ownRemaining(), 1795);
    c.setCountingOpen(false);
    seconds(1);
    EXPECT_EQ(c.ownRemaining(), 1794);
    // Stopped at an adjournment, running again when they play on.
    c.stop();
    seconds(10);
    c.resume();
    seconds(2);
    // The 10 s between stop() and resume() cost nothing, so 1794 − 2 = 1792.
    EXPECT_EQ(c.ownRemaining(), 1792);
}

TEST_F(ClockFixture, ByoYomiGivesEachMoveThirtySeconds)
{
    GameClock &c = open(u"10"_qs, u"CC"_qs);
    c.ownTurnStarted();
    seconds(600);
    EXPECT_EQ(ownOvers, 0);
    // With "CC" the end of main time is byo-yomi, announced once by kByoYomiBegins, not a time
    // over.
    EXPECT_EQ(c.period(), Period::ByoYomi);
    EXPECT_EQ(notices, QStringList{GameClock::kByoYomiBegins});
    // Clears the main-time sounds so the next check sees byo-yomi sounds only.
    played();

    seconds(29);
    EXPECT_EQ(played(), (QStringList{u"10秒.wav"_qs, u"20秒.wav"_qs, u"25秒.wav"_qs, u"6.wav"_qs, u"7.wav"_qs,
                                     u"8.wav"_qs, u"9.wav"_qs}));
    // In byo-yomi the text shows the seconds consumed in the current move instead of the time
    // left.
    EXPECT_EQ(c.ownTimeText(), u"消費時間：29秒"_qs);
    c.ownMoveSent();
    seconds(40);
    // Each new turn has its thirty seconds again, and the message is not repeated.
    for (int move = 0; move < 3; ++move) {
        c.ownTurnStarted();
        EXPECT_EQ(c.ownTimeText(), u"消費時間：0秒"_qs);
        seconds(29);
        c.ownMoveSent();
        seconds(5);
    }
    EXPECT_EQ(ownOvers, 0);
    EXPECT_EQ(notices.size(), 1);
    // The acknowledgement keeps the 600 s of main time; byo-yomi moves add nothing to it.
    EXPECT_EQ(c.acknowledgement().number, 600);

    c.ownTurnStarted();
    seconds(29);
    EXPECT_EQ(ownOvers, 0);
    // The thirtieth second of one move ends the game: the period is Over and the text stops at 30
    // s.
    seconds(1);
    EXPECT_EQ(ownOvers, 1);
    EXPECT_EQ(c.period(), Period::Over);
    EXPECT_EQ(c.ownTimeText(), u"消費時間：30秒"_qs);
}

TEST_F(ClockFixture, RankingGameLosesAtZeroWhateverTheTimeOverCode)
{
    ClockSetup s;
    s.rankingGame = true;
    GameClock &c = open(u"10"_qs, u"CC"_qs, s);
    c.ownTurnStarted();
    seconds(600);
    EXPECT_EQ(ownOvers, 1);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(c.period(), Period::Over);
}

TEST_F(ClockFixture, NoLimitNeverRunsDown)
{
    GameClock &c = open(u"00"_qs);
    EXPECT_FALSE(c.timesShown());
    EXPECT_EQ(c.ownTimeText(), QString());
    EXPECT_EQ(c.opponentTimeText(), QString());
    c.ownTurnStarted();
    seconds(100000);
    c.ownMoveSent();
    // With no limit an acknowledgement of 'T' 0 is accepted, but the copy never runs and the
    // number stays 0.
    EXPECT_TRUE(c.acknowledged(u'T', 0));
    seconds(100000);
    EXPECT_EQ(ownOvers + silents, 0);
    EXPECT_EQ(c.acknowledgement().number, 0);
    EXPECT_FALSE(c.ownRunning());
    EXPECT_FALSE(c.opponentRunning());
    EXPECT_TRUE(sound.played.isEmpty());
}

TEST_F(ClockFixture, NhkConsiderationMinutesToTheEndOfTheTenth)
{
    GameClock &c = open(u"NH"_qs);
    EXPECT_EQ(c.ownConsiderationText(), u"残り考慮時間：10回"_qs);
    EXPECT_EQ(c.opponentConsiderationText(), u"残り考慮時間：10回"_qs);
    c.ownTurnStarted();
    seconds(29);
    EXPECT_EQ(played(), (QStringList{u"10秒.wav"_qs, u"20秒.wav"_qs, u"25秒.wav"_qs}));
    EXPECT_TRUE(thinks.empty());
    // The thirtieth second of a move starts the first consideration minute, reported as 1, and the
    // move's seconds count from 0 again.
    seconds(1);
    EXPECT_EQ(thinks, std::vector<int>{1});
    EXPECT_EQ(turnTexts, QStringList{u"考慮時間　１回目"_qs});
    EXPECT_EQ(played(), QStringList{u"これより1回.wav"_qs});
    EXPECT_EQ(c.ownConsiderationText(), u"残り考慮時間：9回"_qs);
    EXPECT_EQ(c.ownTimeText(), u"消費時間：0秒"_qs);

    seconds(59);
    EXPECT_EQ(played(), (QStringList{u"30秒.wav"_qs, u"50秒.wav"_qs, u"55秒.wav"_qs, u"6.wav"_qs, u"7.wav"_qs,
                                     u"8.wav"_qs, u"9.wav"_qs}));
    seconds(1);
    // A minute entered in the same move is reported as ten plus its number, so the second minute,
    // 60 s after the first, is reported as 12.
    EXPECT_EQ(thinks, (std::vector<int>{1, 12}));
    EXPECT_EQ(played(), QStringList{u"引き続き2回.wav"_qs});

    seconds(7 * 60);
    // Seven more minutes give 13 to 19; the tenth begins at 30 + 9 × 60 = 570 s of the move,
    // reported as 20, and the acknowledgement number reads 10.
    EXPECT_EQ(thinks, (std::vector<int>{1, 12, 13, 14, 15, 16, 17, 18, 19}));
    seconds(60);
    EXPECT_EQ(thinks.back(), 20);
    EXPECT_EQ(turnTexts.back(), u"考慮時間　最後"_qs);
    EXPECT_TRUE(played().contains(u"引き続き最後.wav"_qs));
    EXPECT_EQ(c.ownConsiderationText(), u"残り考慮時間：なし "_qs);
    EXPECT_EQ(c.acknowledgement().number, 10);

    // The tenth minute is the last: its end is the end of the time.
    seconds(59);
    EXPECT_EQ(ownOvers, 0);
    // The tenth minute runs out at 630 s of the move: own time over, with no eleventh
    // consideration.
    seconds(1);
    EXPECT_EQ(ownOvers, 1);
    EXPECT_EQ(thinks.size(), 10u);
    EXPECT_EQ(played().last(), u"時間.wav"_qs);
}

TEST_F(ClockFixture, NhkMoveAfterAllConsiderationsLosesAtThirtySeconds)
{
    GameClock &c = open(u"NH"_qs);
    // Ten moves, each running into a consideration minute and played in it.
    for (int move = 1; move <= 10; ++move) {
        c.ownTurnStarted();
        // 45 s passes the 30 s mark, so each move spends one minute; as each is in a new move, it
        // is reported plainly, 1 to 10.
        seconds(45);
        EXPECT_EQ(c.period(), Period::NhkConsideration);
        c.ownMoveSent();
        // On an NHK clock acknowledged accepts counts from 0 to 10; 11 and -3 are refused in the
        // out-of-range test.
        EXPECT_TRUE(c.acknowledged(u'T', move - 1));
    }
    EXPECT_EQ(thinks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    played();
    c.ownTurnStarted();
    // With all ten spent, the next move is NhkNormal with only its 30 s.
    EXPECT_EQ(c.period(), Period::NhkNormal);
    seconds(29);
    EXPECT_EQ(played(), (QStringList{u"10秒.wav"_qs, u"20秒.wav"_qs, u"25秒.wav"_qs, u"6.wav"_qs, u"7.wav"_qs,
                                     u"8.wav"_qs, u"9.wav"_qs}));
    EXPECT_EQ(ownOvers, 0);
    seconds(1);
    EXPECT_EQ(ownOvers, 1);
    EXPECT_EQ(thinks.size(), 10u);
}

TEST_F(ClockFixture, OpponentsCopyRunsFromTheAcknowledgement)
{
    GameClock &c = open(u"30"_qs);
    c.ownTurnStarted();
    seconds(3);
    c.ownMoveSent();
    // The copy does not run before an acknowledgement; 'T' 600 then sets it to 1800 − 600 = 1200.
    seconds(10); // no acknowledgement yet: the copy waits
    EXPECT_EQ(c.opponentValue(), 1800);
    EXPECT_TRUE(c.acknowledged(u'T', 600));
    EXPECT_EQ(c.opponentValue(), 1200);
    EXPECT_EQ(c.opponentTimeText(), u"残り時間：20分0秒"_qs);
    seconds(15);
    EXPECT_EQ(c.opponentValue(), 1185);
    c.setCountingOpen(true);
    seconds(10);
    c.setCountingOpen(false);
    c.setReviewMode(true);
    seconds(10);
    c.setReviewMode(false);
    // Counting and review stand the copy still, so it stays at 1185.
    EXPECT_EQ(c.opponentValue(), 1185);
    c.stopOpponentCopy();
    seconds(10);
    EXPECT_EQ(c.opponentValue(), 1185);
    EXPECT_FALSE(c.opponentRunning());
    c.ownTurnStarted();
    seconds(10);
    EXPECT_EQ(c.opponentValue(), 1185);
    c.ownMoveSent();
    EXPECT_TRUE(c.acknowledged(u'T', 650));
    seconds(2);
    // 'T' 650 gives 1150, and 2 s later the copy reads 1148.
    EXPECT_EQ(c.opponentValue(), 1148);
    // The copy is saved every ten of its seconds with the own remaining time.
    seconds(8);
    // Ten copy seconds after the acknowledgement it reads 1150 − 10 = 1140, written beside the own
    // 1787 (1800 − 3 − 10).
    EXPECT_EQ(files.readValues(files::ClockState), (QStringList{u"1140"_qs, u"1787"_qs}));
}

TEST_F(ClockFixture, AcknowledgementsOutOfRangeChangeNothing)
{
    struct Case {
        const char16_t *time;
        char16_t letter;
        int value;
    };
    // Refused: 'T' outside 0 to 1800, 'U' above 1800, an unknown letter, NHK counts outside 0 to
    // 10, and a negative value with no limit.
    const Case cases[] = {
        {u"30", u'T', 1801}, {u"30", u'T', -1}, {u"30", u'U', 1801}, {u"30", u'X', 5},
        {u"NH", u'T', 11},   {u"NH", u'T', -3}, {u"00", u'T', -1},
    };
    for (const Case &k : cases) {
        GameClock &c = open(QString::fromUtf16(k.time));
        c.ownTurnStarted();
        c.ownMoveSent();
        const int before = c.opponentValue();
        EXPECT_FALSE(c.acknowledged(QChar(k.letter), k.value)) << k.value;
        EXPECT_EQ(c.opponentValue(), before);
        seconds(5);
        // A refused acknowledgement leaves the copy waiting, not running.
        EXPECT_EQ(c.opponentValue(), before) << "still waiting for a good acknowledgement";
    }
    GameClock &c = open(u"30"_qs);
    // 'U' carries the time left: 95 s shows as 1 minute 35 seconds.
    EXPECT_TRUE(c.acknowledged(u'U', 95));
    EXPECT_EQ(c.opponentTimeText(), u"残り時間：1分35秒"_qs);
}

TEST_F(ClockFixture, SilentOpponentLosesAtMinusTwentyInRatedRankingGames)
{
    for (const bool rated : {true, false}) {
        ClockSetup s;
        s.rankingGame = true;
        s.rated = rated;
        silents = 0;
        notices.clear();
        GameClock &c = open(u"20"_qs, u"BB"_qs, s);
        c.ownTurnStarted();
        c.ownMoveSent();
        EXPECT_TRUE(c.acknowledged(u'T', 1200));
        seconds(19);
        EXPECT_EQ(silents, 0);
        // 'T' 1200 on a 20-minute clock leaves the copy at 0; the text stays at 0 s while the copy
        // counts below zero.
        EXPECT_EQ(c.opponentTimeText(), u"残り時間：0秒"_qs);
        seconds(1);
        // At 20 s below zero, a rated game reports the silence once, with kOpponentSilent; an
        // unrated one reports nothing.
        EXPECT_EQ(silents, rated ? 1 : 0);
        EXPECT_EQ(notices, rated ? QStringList{GameClock::kOpponentSilent} : QStringList{});
        EXPECT_EQ(c.opponentTimeIsOver(), rated);
        seconds(30);
        EXPECT_EQ(silents, rated ? 1 : 0);
    }
}

TEST_F(ClockFixture, OpponentsConsiderationNotices)
{
    struct Case {
        int count;
        const char16_t *notice;
        const char16_t *label;
    };
    const Case cases[] = {
        {1, u"相手の方が１回目の考慮時間に入りました。残り考慮時間は９回です。", u"残り考慮時間：9回"},
        {9, u"相手の方が９回目の考慮時間に入りました。残り考慮時間は１回です。", u"残り考慮時間：1回"},
        {10, u"相手の方が最後の考慮時間に入りました。残り考慮時間はありません。", u"残り考慮時間：なし"},
        {13, u"引き続き相手の方が３回目の考慮時間に入りました。残り考慮時間は７回です。", u"残り考慮時間：7回"},
        {20, u"引き続き相手の方が最後の考慮時間に入りました。残り考慮時間はありません。", u"残り考慮時間：なし"},
    };
    GameClock &c = open(u"NH"_qs);
    c.ownTurnStarted();
    c.ownMoveSent();
    c.acknowledged(u'T', 0);
    seconds(25);
    EXPECT_EQ(c.opponentTimeText(), u"消費時間：25秒"_qs);
    for (const Case &k : cases) {
        notices.clear();
        // Counts 11 to 20 are continued minutes (13 is the third), and each call sets the copy's
        // value to 0.
        EXPECT_TRUE(c.opponentThink(k.count));
        EXPECT_EQ(notices, QStringList{QString::fromUtf16(k.notice)});
        EXPECT_EQ(c.opponentConsiderationText(), QString::fromUtf16(k.label));
        EXPECT_EQ(c.opponentValue(), 0);
    }
    notices.clear();
    // 0 and 21 are refused without a notice, as is any count on a clock without NHK time.
    EXPECT_FALSE(c.opponentThink(0));
    EXPECT_FALSE(c.opponentThink(21));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(open(u"30"_qs).opponentThink(1));
}

TEST_F(ClockFixture, ManualPressKeepsTheClockRunningUntilClicked)
{
    ClockSetup s;
    s.rankingGame = true;
    s.manualPress = true;
    GameClock &c = open(u"30"_qs, u"BB"_qs, s);
    EXPECT_EQ(c.ownTimeText(), u"30:00"_qs);
    EXPECT_EQ(c.opponentTimeText(), u"30:00"_qs);
    c.ownTurnStarted();
    EXPECT_FALSE(c.pressOwnClock()) << "not on the member's own turn";
    seconds(5);
    c.ownMoveSent();
    seconds(3);
    // With manual press the clock keeps running after the move is sent: 5 + 3 s give 29:52, and
    // only pressOwnClock stops it, at 1792.
    EXPECT_TRUE(c.ownRunning());
    EXPECT_EQ(c.ownTimeText(), u"29:52"_qs);
    EXPECT_TRUE(c.pressOwnClock());
    seconds(10);
    EXPECT_EQ(c.ownRemaining(), 1792);
    EXPECT_FALSE(c.pressOwnClock());
}

TEST_F(ClockFixture, DisplayTexts)
{
    struct Case {
        bool ownInstructor, opponentInstructor;
        int opponent, own;
        const char16_t *opponentText, *ownText;
    };
    const Case cases[] = {
        {false, false, 1785, 45, u"残り時間：29分45秒", u"残り時間：45秒"},
        {false, false, 60, 59, u"残り時間：1分0秒", u"残り時間：59秒"},
        {true, true, 1000, 1500, u"消費時間：800秒", u"消費時間：300秒"},
    };
    for (const Case &k : cases) {
        ClockSetup s;
        s.ownInstructor = k.ownInstructor;
        s.opponentInstructor = k.opponentInstructor;
        GameClock &c = open(u"30"_qs, u"BB"_qs, s);
        // restore takes the opponent's value first, then the own remaining time.
        c.restore(k.opponent, k.own);
        // Under a minute only seconds show; instructors show time consumed, 1800 − 1000 = 800 and
        // 1800 − 1500 = 300.
        EXPECT_EQ(c.opponentTimeText(), QString::fromUtf16(k.opponentText));
        EXPECT_EQ(c.ownTimeText(), QString::fromUtf16(k.ownText));
    }
    // With byo-yomi the copy below zero counts his seconds.
    GameClock &c = open(u"10"_qs, u"CC"_qs);
    c.restore(-12, 100);
    EXPECT_EQ(c.opponentTimeText(), u"消費時間：12秒"_qs);

    const std::tuple<const char16_t *, const char16_t *, bool, const char16_t *> conditions[] = {
        {u"30", u"BB", false, u"持時間:３０分"},
        {u"10", u"CC", false, u"持時間:１０分(秒読３０秒)"},
        {u"40", u"CC", true, u"持時間:４０分(秒読30秒)"},
        {u"NH", u"BB", false, u"持時間:NHK方式"},
        {u"00", u"BB", false, u""},
    };
    // The tournament flag keeps the byo-yomi seconds in narrow digits; with no limit the text is
    // empty.
    for (const auto &[time, over, tournament, text] : conditions)
        EXPECT_EQ(GameClock::ConditionText(QString::fromUtf16(time), QString::fromUtf16(over), tournament),
                  QString::fromUtf16(text));
    EXPECT_EQ(GameClock::LossText(u'K'), u"黒時間切れ負け。"_qs);
    EXPECT_EQ(GameClock::LossText(u'S'), u"白時間切れ負け。"_qs);
    EXPECT_EQ(GameClock::WinText(u'S'), u"白時間切れ勝ち。"_qs);
    EXPECT_EQ(GameClock::TimeOverPenalty(u"50"), 2);
    EXPECT_EQ(GameClock::TimeOverPenalty(u"20"), 1);
}

TEST_F(ClockFixture, ClockFileIsWrittenAndReadBack)
{
    GameClock &c = open(u"20"_qs);
    c.ownTurnStarted();
    seconds(5);
    // The file holds the opponent's value, then the own remaining time: 1200 and 1195 after 5 s.
    EXPECT_EQ(files.readValues(files::ClockState), (QStringList{u"1200"_qs, u"1195"_qs}));

    files.writeValues(files::ClockState, {u"700"_qs, u"650"_qs});
    GameClock &r = open(u"20"_qs);
    EXPECT_TRUE(r.restoreSaved());
    EXPECT_EQ(r.opponentValue(), 700);
    EXPECT_EQ(r.ownRemaining(), 650);
    // Consumed time comes from the limit: 1200 − 650 = 550.
    EXPECT_EQ(r.ownConsumed(), 550);

    // Refused: a value that is not a number, a single value, and own time above the 1200 s limit;
    // in each case the clock keeps its full time.
    for (const QStringList &bad : {QStringList{u"x"_qs, u"5"_qs}, QStringList{u"5"_qs}, QStringList{u"5"_qs, u"1201"_qs}}) {
        files.writeValues(files::ClockState, bad);
        GameClock &d = open(u"20"_qs);
        EXPECT_FALSE(d.restoreSaved());
        EXPECT_EQ(d.ownRemaining(), 1200);
    }
}

TEST_F(ClockFixture, NhkCountsAreKeptInTheClockFileAndRestored)
{
    GameClock &c = open(u"NH"_qs);
    c.ownTurnStarted();
    seconds(30); // the first consideration minute begins
    // In NHK time the file holds consideration counts instead, the opponent's first: none for him,
    // and one for the member after his first minute.
    EXPECT_EQ(files.readValues(files::ClockState), (QStringList{u"0"_qs, u"1"_qs}));
    c.ownMoveSent();
    c.acknowledged(u'T', 0);
    EXPECT_TRUE(c.opponentThink(3));
    EXPECT_EQ(files.readValues(files::ClockState), (QStringList{u"3"_qs, u"1"_qs}));

    GameClock &r = open(u"NH"_qs);
    EXPECT_TRUE(r.restoreSaved());
    EXPECT_EQ(r.considerationsUsed(), 1);
    EXPECT_EQ(r.opponentConsiderationsUsed(), 3);
    EXPECT_EQ(r.ownConsiderationText(), u"残り考慮時間：9回"_qs);
    EXPECT_EQ(r.opponentConsiderationText(), u"残り考慮時間：7回"_qs);

    // Refused: more than ten, a negative count, a value that is not a number, and a single value.
    for (const QStringList &bad : {QStringList{u"11"_qs, u"0"_qs}, QStringList{u"0"_qs, u"-1"_qs},
                                   QStringList{u"x"_qs, u"1"_qs}, QStringList{u"2"_qs}}) {
        files.writeValues(files::ClockState, bad);
        GameClock &d = open(u"NH"_qs);
        EXPECT_FALSE(d.restoreSaved()) << bad.join(u',').toStdString();
        EXPECT_EQ(d.considerationsUsed(), 0);
        EXPECT_EQ(d.opponentConsiderationsUsed(), 0);
    }

    // All ten used before the break: the next move has its 30 seconds only.
    GameClock &spent = open(u"NH"_qs);
    // restore(10, 10) leaves no minute on either side, so the move ends at 30 s.
    spent.restore(10, 10);
    EXPECT_EQ(spent.ownConsiderationText(), u"残り考慮時間：なし "_qs);
    const int overs = ownOvers;
    spent.ownTurnStarted();
    seconds(29);
    EXPECT_EQ(ownOvers, overs);
    seconds(1);
    EXPECT_EQ(ownOvers, overs + 1);
}

TEST_F(ClockFixture, ResumedGameAcknowledgesWithTheRemainingTime)
{
    ClockSetup s;
    s.resumed = true;
    GameClock &c = open(u"30"_qs, u"BB"_qs, s);
    c.restore(900, 1000);
    c.ownTurnStarted();
    seconds(4);
    EXPECT_EQ(c.acknowledgement().letter, u'U');
    // A resumed game acknowledges with 'U' and the time left, 1000 − 4 = 996, instead of 'T' and
    // the time consumed.
    EXPECT_EQ(c.acknowledgement().number, 996);
}

} // namespace
