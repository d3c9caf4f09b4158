// The game window's connection watch on the manual clock: each counter and
// each exchange with the opponent and the club.
#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/connection_watch.h"
#include "game/game_window.h"
#include "link/link.h"
#include "wire/cp932.h"
#include "wire/game_copy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Phase = GameWindow::Phase;
using Reconnect = ConnectionWatch::Reconnect;

namespace {

const QString kOpp = u"佐藤 ２級:"_qs; // how the club relays the opponent's lines
const QString kOwn = u"山田 三段:"_qs; // and echoes the member's own

// A game window on fakes at table 7: 山田 三段 ("$", black) against 佐藤 ２級 ("\").
class WatchFixture : public ::testing::Test, protected PortsOnFakes {
protected:
    WatchFixture()
    {
        transport.connectToHost(QStringLiteral("club"), 7000);
        files.writeInt(files::GameInProgress, 7);
    }

    GameWindow &open(const QString &room = u"gr"_qs, bool casual = false, const QString &ownCode = u"KK"_qs)
    {
        GameSetup s;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.ownPoints = 2710;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.ownCode = ownCode;
        s.komi = u"K65"_qs;
        s.time = u"00"_qs; // no clocks: only the watch ends a game here
        s.timeOver = u"BB"_qs;
        s.roomCode = room;
        s.casual = casual;
        if (!transport.connected) // the window before closed the connection
            transport.connectToHost(QStringLiteral("club"), 7000);
        window = std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, std::move(s));
        QObject::connect(window.get(), &GameWindow::toStart, [this] { ++starts; });
        window->start();
        ticks(GameWindow::kGreetingTicks);
        sent();
        return *window;
    }
    const ConnectionWatch &watch() const { return window->connectionWatch(); }

    void receive(const QString &line)
    {
        PortsOnFakes::receive(line);
        ticks(1);
    }
    void fromOpponent(const QString &text) { receive(kOpp + text); }
    void echo(const QString &text) { receive(kOwn + text); }
    void ticks(int n) { timers.advance(qint64(n) * GameWindow::kTickMs); }
    // Runs the game tick until the watch's counter reads n.
    // (bounded: a count that never gets there fails the test instead of hanging it)
    void untilSilence(int n)
    {
        for (int i = 0; i < 2000 && watch().silenceTicks() < n && starts == 0 && watch().reconnecting() == Reconnect::Off
                        && window->phase() != Phase::Over;
             ++i)
            ticks(1);
    }
    void untilAck(int n)
    {
        for (int i = 0; i < 2000 && watch().ackTicks() < n && starts == 0 && watch().reconnecting() == Reconnect::Off
                        && window->phase() != Phase::Over;
             ++i)
            ticks(1);
    }

    // Own move at p, echoed by the club and acknowledged by the opponent.
    void playOwn(BoardPoint p, bool ack = true, bool echoed = true)
    {
        window->clickBoard(p);
        window->clickBoard(p);
        const QStringList out = sent();
        EXPECT_FALSE(out.isEmpty());
        if (echoed && !out.isEmpty())
            echo(out.constLast());
        if (ack)
            fromOpponent(u"/DOKT0!"_qs);
    }
    void opponentPlays(BoardPoint p) { fromOpponent(u"/DATA:\\S"_qs + PointCode(p) + u'!'); }
    // n moves each side.
    void playPairs(int n)
    {
        for (int i = 1; i <= n; ++i) {
            playOwn({i, 1});
            opponentPlays({i, 19});
        }
        sent();
    }

    std::unique_ptr<GameWindow> window;
    int starts = 0;
};

} // namespace

// The silence counter runs only while the opponent is to move and the own
// move is acknowledged; every line of his resets it.
TEST_F(WatchFixture, SilenceCountsOnlyOnTheOpponentsTurn)
{
    open();
    EXPECT_EQ(watch().tableNumber(), 7);
    ticks(30);
    EXPECT_EQ(watch().silenceTicks(), 0); // own turn
    playOwn({4, 4}, false);
    ticks(10);
    EXPECT_EQ(watch().silenceTicks(), 0);
    EXPECT_EQ(watch().ackTicks(), 12); // set to 1 when sent, one tick for the echo, ten more
    fromOpponent(u"/DOKT0!"_qs);
    EXPECT_EQ(watch().ackTicks(), 0);
    ticks(20);
    EXPECT_EQ(watch().silenceTicks(), 20);
    fromOpponent(u"/MSG:\\考え中"_qs);
    EXPECT_EQ(watch().silenceTicks(), 0);
}

// The club tells the player who stays that the opponent's line broke (it
// keeps his seat): a notice, and the game goes on as it was.
TEST_F(WatchFixture, TheClubSaysTheOpponentsLineBroke)
{
    GameWindow &w = open(u"ra"_qs);
    playPairs(6);
    playOwn({9, 9});
    fromOpponent(u"/PKAISENDAN佐藤"_qs);
    EXPECT_EQ(w.noticeText(), u"佐藤さんの回線が切れました。戻られるまで対局はそのままお待ちください。"_qs);
    EXPECT_EQ(w.phase(), Phase::Playing);
    EXPECT_TRUE(sent().isEmpty());
    opponentPlays({10, 10});
    EXPECT_TRUE(w.myTurn());
}

// "/XXX" at 121, 241 and 361 ticks; an echoed check the opponent answers
// keeps the game going.
TEST_F(WatchFixture, ChecksWhileTheOpponentIsSilent)
{
    GameWindow &w = open();
    playOwn({4, 4});
    untilSilence(120);
    EXPECT_TRUE(sent().isEmpty());
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"/XXX$"_qs});
    EXPECT_EQ(w.turnText(), u"接続確認します。"_qs);
    echo(u"/XXX$"_qs);
    fromOpponent(u"/YYY\\"_qs);
    EXPECT_TRUE(watch().echoSeen());
    EXPECT_TRUE(watch().opponentAnswered());
    EXPECT_EQ(w.turnText(), u"相手の考慮中です。"_qs);
    untilSilence(241);
    EXPECT_EQ(sent(), QStringList{u"/XXX$"_qs});
    EXPECT_EQ(w.phase(), Phase::Playing);
}

TEST_F(WatchFixture, ACheckWithoutEchoReconnects)
{
    open();
    playOwn({4, 4});
    untilSilence(240);
    EXPECT_EQ(watch().reconnecting(), Reconnect::Greeting);
    EXPECT_EQ(window->noticeText(), u"サーバからのエコーがありませんので、再コネクトします。"_qs);
    EXPECT_EQ(transport.closes, 1);
    EXPECT_EQ(transport.connects.size(), 2);
}

// Echoed but never answered: outside ranking games the game just ends;
// in a rated ranking game it is a win by default, and the result goes to
// the unsent-result file 30 s later when the window closes.
TEST_F(WatchFixture, AnOpponentWhoNeverAnswers)
{
    const struct {
        QString room;
        bool casual;
        bool win;
    } cases[] = {{u"gr"_qs, false, false}, {u"ra"_qs, true, false}, {u"ra"_qs, false, true}};
    for (const auto &c : cases) {
        starts = 0;
        files.remove(files::ScoreNotRecorded);
        GameWindow &w = open(c.room, c.casual);
        playPairs(6);
        playOwn({18, 18});
        untilSilence(121);
        echo(u"/XXX$"_qs);
        untilSilence(240);
        if (!c.win) {
            EXPECT_EQ(starts, 1) << c.room.toStdString();
            EXPECT_EQ(dialogs.shown.constLast(), u"相手方がトラブルか何かの理由で中断した模様です。終了してください。"_qs);
            EXPECT_TRUE(w.resultMark().isEmpty());
            continue;
        }
        EXPECT_EQ(w.phase(), Phase::Over);
        EXPECT_TRUE(w.won());
        EXPECT_EQ(w.resultKind(), u"相手中断"_qs);
        EXPECT_TRUE(sent().constLast().startsWith(u"/END/CHUOSIKATIabc00001-"_qs));
        EXPECT_EQ(starts, 0);
        ticks(ConnectionWatch::kCloseAfterResultTicks - 1);
        EXPECT_EQ(starts, 0);
        ticks(1);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(files.readText(files::ScoreNotRecorded), w.lastReport());
    }
}

// The opponent answers the checks but does not move: in a rated ranking
// game the check turns to "/QQQ" from 361 ticks on, and a "/QQQ" left
// unanswered is a win by default; ten moves or fewer is no game.
TEST_F(WatchFixture, TheSecondStageCheckOfRankingGames)
{
    GameWindow &w = open(u"ra"_qs);
    playPairs(6);
    playOwn({18, 18});
    sent();
    untilSilence(121);
    EXPECT_EQ(sent(), QStringList{u"/XXX$"_qs});
    echo(u"/XXX$"_qs);
    fromOpponent(u"/YYY\\"_qs);
    EXPECT_GT(watch().silenceTicks(), 121); // an answer is no move: the count goes on
    untilSilence(241);
    EXPECT_EQ(sent(), QStringList{u"/XXX$"_qs});
    echo(u"/XXX$"_qs);
    fromOpponent(u"/YYY"_qs);
    untilSilence(361);
    EXPECT_EQ(sent(), QStringList{u"/QQQ$"_qs});
    EXPECT_EQ(w.turnText(), u"接続確認します。"_qs);
    echo(u"/QQQ$"_qs);
    fromOpponent(u"/AAA\\"_qs);
    EXPECT_EQ(w.noticeText(), u"相手との接続は維持されており考慮中です。"_qs);
    EXPECT_EQ(w.turnText(), u"相手の考慮中です。"_qs);
    untilSilence(481);
    EXPECT_EQ(sent(), QStringList{u"/QQQ$"_qs});
    echo(u"/QQQ$"_qs);
    untilSilence(600);
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_TRUE(w.won());
    EXPECT_EQ(w.noticeText(),
              u"相手から応答がありませんのでこの対局は貴方の勝ちとしてここで終了とします。「終了」をクリックしてください。"_qs);

    // Few moves: no game.
    open(u"ra"_qs);
    playPairs(3);
    playOwn({18, 18});
    for (int check : {121, 241}) {
        untilSilence(check);
        echo(u"/XXX$"_qs);
        fromOpponent(u"/YYY\\"_qs);
    }
    untilSilence(360);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(dialogs.shown.constLast().endsWith(u"１０手以内のためノーゲームとします。"_qs));
}

TEST_F(WatchFixture, AnOpponentAwayFiveMinutesEndsACasualRoomGame)
{
    open();
    playOwn({4, 4});
    for (int check : {121, 241, 361, 481}) {
        untilSilence(check);
        echo(u"/XXX$"_qs);
        fromOpponent(u"/YYY\\"_qs);
    }
    EXPECT_EQ(starts, 0);
    untilSilence(ConnectionWatch::kCasualSilenceTicks);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(dialogs.shown.constLast(), u"相手が退席した可能性がありますので、「終了」してください。"_qs);
}

// A move whose echo came back but whose acknowledgement does not come goes
// again as "/RDATA" after 60 s, not sooner; after 3 minutes the game ends.
TEST_F(WatchFixture, AnUnacknowledgedMoveIsSentAgain)
{
    GameWindow &w = open();
    playOwn({3, 3});
    opponentPlays({16, 16});
    sent();
    playOwn({4, 4}, false);
    untilAck(119);
    EXPECT_TRUE(sent().isEmpty());
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"/RDATA:$K1616!"_qs});
    EXPECT_TRUE(w.noticeText().startsWith(u"相手に手が届いていませんので再送を試みます。"_qs));
    untilAck(ConnectionWatch::kNoAckGiveUpTicks);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(dialogs.shown.constLast(), u"相手に手が届きません。終了してください。"_qs);
}

TEST_F(WatchFixture, AMoveWithoutEchoReconnects)
{
    open();
    playOwn({3, 3});
    opponentPlays({16, 16});
    playOwn({4, 4}, false, false);
    untilAck(ConnectionWatch::kResendTicks);
    EXPECT_EQ(watch().reconnecting(), Reconnect::Greeting);
}

// The first move never acknowledged: the opponent never started.
TEST_F(WatchFixture, NoStart)
{
    open();
    playOwn({4, 4}, false);
    untilAck(ConnectionWatch::kNoStartTicks);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(dialogs.shown.constLast(), u"相手が対局を開始しませんので、終了してください。"_qs);

    // White waits for black's first move.
    starts = 0;
    open(u"gr"_qs, false, u"SS"_qs);
    ticks(ConnectionWatch::kNoStartTicks);
    EXPECT_EQ(starts, 1);
}

// The answers to the opponent's checks, by what is unacknowledged here.
TEST_F(WatchFixture, AnswersToTheOpponentsChecks)
{
    open();
    playOwn({4, 4});
    opponentPlays({16, 16});
    sent();
    fromOpponent(u"/XXX\\"_qs);
    EXPECT_EQ(sent(), QStringList{u"/YYY$"_qs});
    fromOpponent(u"/XXX$"_qs); // not his tag: not his check
    EXPECT_TRUE(sent().isEmpty());
    fromOpponent(u"/QQQ\\"_qs);
    EXPECT_EQ(dialogs.shown.constLast(), u"相手から接続確認が来ています。ＯＫを押してください。"_qs);
    EXPECT_EQ(sent(), QStringList{u"/AAA$"_qs});

    // Our move is not acknowledged: the check gets the move again.
    playOwn({3, 3}, false);
    fromOpponent(u"/XXX\\"_qs);
    EXPECT_EQ(sent(), QStringList{u"/RDATA:$K1717!"_qs});
    fromOpponent(u"/QQQ\\"_qs);
    EXPECT_EQ(sent(), QStringList{u"/RDATA:$K1717!"_qs});
}

TEST_F(WatchFixture, APassIsSentAgainUnchanged)
{
    GameWindow &w = open();
    playPairs(6);
    w.pass();
    sent();
    echo(u"/PASS:$"_qs);
    fromOpponent(u"/XXX\\"_qs);
    EXPECT_EQ(sent(), QStringList{u"/PASS:$"_qs});
    untilAck(ConnectionWatch::kResendTicks);
    EXPECT_EQ(sent(), QStringList{u"/PASS:$"_qs});
    EXPECT_TRUE(w.noticeText().isEmpty() || !w.noticeText().startsWith(u"相手に手が届いていません"_qs));
    untilAck(ConnectionWatch::kNoAckGiveUpTicks + 10);
    EXPECT_EQ(starts, 0); // a pass is never given up on
}

// A pass sent again after a lost acknowledgement is acknowledged again and
// counts once: no counting begins.
TEST_F(WatchFixture, APassSentAgainCountsOnce)
{
    GameWindow &w = open();
    playPairs(6);
    playOwn({9, 9});
    fromOpponent(u"/PASS:\\"_qs);
    const int moves = w.board().moveNumber();
    EXPECT_EQ(sent().filter(u"/DOK"_qs).size(), 1);
    fromOpponent(u"/PASS:\\"_qs);
    EXPECT_EQ(sent().filter(u"/DOK"_qs).size(), 1);
    EXPECT_EQ(w.board().moveNumber(), moves);
    EXPECT_EQ(w.phase(), Phase::Playing);
    EXPECT_TRUE(w.myTurn());
}

// "/RECONNECT:" n: equal move numbers get an acknowledgement only; a
// smaller number here plays the move it carries; a larger one sends our
// last move again.
TEST_F(WatchFixture, TheReconnectionLine)
{
    GameWindow &w = open();
    playOwn({4, 4});
    opponentPlays({16, 16});
    playOwn({3, 3}, false);
    fromOpponent(u"/RECONNECT:2:/DATA:\\S1616!"_qs); // he has not got our third move
    EXPECT_EQ(sent(), QStringList{u"/DATA:$K1717!"_qs});

    fromOpponent(u"/DOKT0!"_qs);
    fromOpponent(u"/RECONNECT:4:/DATA:\\S0505!"_qs); // his fourth move never came
    EXPECT_EQ(w.board().moveNumber(), 4);
    EXPECT_TRUE(w.board().stoneAt({5, 5}));
    EXPECT_TRUE(w.myTurn());
}

TEST_F(WatchFixture, TheReconnectionLineOfTheSameNumberIsAcknowledgedOnly)
{
    GameWindow &w = open();
    playOwn({4, 4});
    opponentPlays({16, 16});
    sent();
    fromOpponent(u"/RECONNECT:2:/DATA:\\S1616!"_qs);
    const QStringList out = sent();
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(out[0].startsWith(u"/DOK"_qs));
    EXPECT_EQ(w.board().moveNumber(), 2);
}

// A stone on a taken point: "/RETRY", "/ERRSAIKAI" + table, and the board
// rebuilt from the club's copy (passes as passes, own moves turned back).
TEST_F(WatchFixture, ADamagedRecordIsRestoredFromTheClubsCopy)
{
    GameWindow &w = open();
    playPairs(6);
    playOwn({9, 9});
    opponentPlays({9, 9}); // a stone where ours stands
    EXPECT_EQ(sent(), (QStringList{u"/RETRY"_qs, u"/ERRSAIKAI7"_qs}));
    EXPECT_TRUE(watch().restoring());

    // The club's copy: ours as sent (turned), his in our orientation.
    wire::GameCopy copy;
    copy.panels = u"黒：山田 三段白：佐藤 ２級"_qs;
    copy.conditions = u"互先K6530CC"_qs;
    for (int i = 1; i <= 6; ++i) {
        copy.entries.append({u'$', StoneColour::Black, SendCode({i, 1}, 19, Orientation::Opposite)});
        copy.entries.append({u'\\', StoneColour::White, PointCode({i, 19})});
    }
    copy.entries.append({u'$', StoneColour::Black, SendCode({9, 9}, 19, Orientation::Opposite)});
    copy.entries.append({u'$', StoneColour::Black, SendCode({9, 9}, 19, Orientation::Opposite)}); // twice: kept once
    copy.entries.append({u'\\', StoneColour::White, u"0000"_qs});
    receive(wire::GameCopyLine(copy));
    EXPECT_FALSE(watch().restoring());
    EXPECT_EQ(sent(), QStringList{u"/FIGHT"_qs});
    EXPECT_EQ(w.board().moveNumber(), 14);
    EXPECT_EQ(w.board().stoneAt({9, 9}), StoneColour::Black);
    EXPECT_EQ(w.board().stoneAt({1, 19}), StoneColour::White);
    EXPECT_TRUE(w.board().moves().constLast().isPass());
    EXPECT_TRUE(w.myTurn());
    EXPECT_EQ(w.phase(), Phase::Playing);
}

TEST_F(WatchFixture, TheOpponentsRestoreIsFollowed)
{
    GameWindow &w = open();
    playOwn({4, 4});
    fromOpponent(u"/ERRSAIKAI7"_qs);
    EXPECT_EQ(w.noticeText(), u"相手がトラブルで打ち継ぎしましたので、こちらも初手から並べ直します。"_qs);
    EXPECT_EQ(sent(), QStringList{u"/ERRSAIKAI7"_qs});
    // "/RETRY" while it is his turn: we ask as well.
    starts = 0;
    open();
    playOwn({4, 4});
    fromOpponent(u"/RETRY"_qs);
    EXPECT_EQ(sent(), QStringList{u"/ERRSAIKAI7"_qs});
    // A copy without our game: the window closes.
    receive(u"GSS@"_qs);
    EXPECT_EQ(dialogs.shown.constLast(), u"打継ぎできませんので終了してください。"_qs);
    EXPECT_EQ(starts, 1);
}

// The club's copy of a game of n moves each, black 山田 on (i, 1) and
// white 佐藤 on (i, 19), as the club holds it.
namespace {
QString CopyOfPairs(int n)
{
    wire::GameCopy copy;
    copy.panels = u"黒：山田 三段白：佐藤 ２級"_qs;
    copy.conditions = u"互先K6530CC"_qs;
    for (int i = 1; i <= n; ++i) {
        copy.entries.append({u'$', StoneColour::Black, SendCode({i, 1}, 19, Orientation::Opposite)});
        copy.entries.append({u'\\', StoneColour::White, PointCode({i, 19})});
    }
    return wire::GameCopyLine(copy);
}
} // namespace

// Both sides ask the club for the copy, and the club passes each request
// on to the other side: the opponent's request that answers or crosses our
// own is not answered again (that would go back and forth without end),
// but a later one of his is followed.
TEST_F(WatchFixture, TheAnswerToOurRestoreIsNotAnsweredAgain)
{
    GameWindow &w = open();
    playPairs(3);
    playOwn({9, 9});
    opponentPlays({9, 9}); // a stone where ours stands
    EXPECT_EQ(sent(), (QStringList{u"/RETRY"_qs, u"/ERRSAIKAI7"_qs}));
    receive(CopyOfPairs(3));
    EXPECT_EQ(sent(), QStringList{u"/FIGHT"_qs});
    fromOpponent(u"/ERRSAIKAI7"_qs); // his, after our own
    EXPECT_EQ(sent(), QStringList());
    EXPECT_FALSE(watch().restoring());
    EXPECT_TRUE(w.myTurn());
    EXPECT_NE(w.noticeText(), u"相手がトラブルで打ち継ぎしましたので、こちらも初手から並べ直します。"_qs);

    playOwn({5, 5});
    fromOpponent(u"/ERRSAIKAI7"_qs); // a new one of his
    EXPECT_EQ(sent(), QStringList{u"/ERRSAIKAI7"_qs});
    EXPECT_TRUE(watch().restoring());
}

// While the copy is awaited the board takes no move: a move sent after the
// request would be missing from the copy that replaces the board.
TEST_F(WatchFixture, NoOwnMoveWhileTheCopyIsAwaited)
{
    GameWindow &w = open();
    playPairs(3);
    ASSERT_TRUE(w.myTurn());
    fromOpponent(u"/ERRSAIKAI7"_qs);
    EXPECT_EQ(sent(), QStringList{u"/ERRSAIKAI7"_qs});
    EXPECT_FALSE(w.myTurn());
    w.clickBoard({9, 9});
    w.clickBoard({9, 9});
    EXPECT_EQ(sent(), QStringList());
    receive(CopyOfPairs(3));
    EXPECT_EQ(sent(), QStringList{u"/FIGHT"_qs});
    EXPECT_EQ(w.board().moveNumber(), 6);
    EXPECT_TRUE(w.myTurn());
    playOwn({9, 9});
    EXPECT_EQ(w.board().stoneAt({9, 9}), StoneColour::Black);
}

// Receive errors: forgotten when they stop; when they go on for 40 ticks,
// a broken connection reconnects and any other error ends the game.
TEST_F(WatchFixture, ReceiveErrors)
{
    open();
    playOwn({4, 4});
    for (int i = 0; i < 5; ++i)
        transport.failNextRead(12345);
    ticks(5);
    EXPECT_EQ(starts, 0);
    ticks(30);
    EXPECT_EQ(starts, 0); // forgotten
    for (int i = 0; i < 45; ++i)
        transport.failNextRead(12345);
    ticks(45);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(dialogs.shown.constLast(), u"\n通信トラブルです。終了してください。"_qs);

    starts = 0;
    open();
    playOwn({4, 4});
    for (int i = 0; i < 45; ++i)
        transport.failNextRead(Transport::kWrongStateError);
    ticks(45);
    EXPECT_EQ(watch().reconnecting(), Reconnect::Greeting);
}

// Reconnecting: the greeting, the login and table lines, "/FIGHT", then a
// check (move acknowledged) or "/RECONNECT:" (not acknowledged).
TEST_F(WatchFixture, Reconnecting)
{
    GameWindow &w = open();
    playOwn({4, 4});
    opponentPlays({16, 16});
    playOwn({3, 3}, false, false);
    untilAck(ConnectionWatch::kResendTicks);
    ASSERT_EQ(watch().reconnecting(), Reconnect::Greeting);
    sent();
    const int tick = w.tickCount();
    transport.queueRead("SelectCorner\r\n");
    timers.advance(ConnectionWatch::kReconnectMs);
    EXPECT_EQ(sent(), (QStringList{u"gr;abc00001;山田 三段"_qs, u"/007;山田 三段"_qs}));
    timers.advance(ConnectionWatch::kReconnectMs);
    EXPECT_EQ(sent(), QStringList{u"/FIGHT"_qs});
    timers.advance(ConnectionWatch::kReconnectMs);
    EXPECT_EQ(sent(), QStringList{u"/RECONNECT:3:/DATA:$K1717!"_qs});
    EXPECT_EQ(watch().reconnecting(), Reconnect::Off);
    EXPECT_EQ(watch().ackTicks(), 1); // the wait for the acknowledgement starts again
    ticks(1);
    EXPECT_GT(w.tickCount(), tick); // the game tick runs again
}

TEST_F(WatchFixture, ReconnectingGivesUpAfterTwentyAttempts)
{
    open(u"ra"_qs);
    playPairs(6);
    playOwn({9, 9}, false, false);
    untilAck(ConnectionWatch::kResendTicks);
    ASSERT_EQ(watch().reconnecting(), Reconnect::Greeting);
    timers.advance(qint64(ConnectionWatch::kReconnectAttempts) * ConnectionWatch::kReconnectMs);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(dialogs.shown.constLast(), u"サーバに接続できません。終了してください。"_qs);
    EXPECT_GE(transport.connects.size(), 5); // connected again every fifth attempt
    // A rated game's report waits for the next sign-on.
    EXPECT_TRUE(files.exists(files::InterruptedGame));
    EXPECT_EQ(files.readText(files::InterruptedGame).mid(0, 1), u"+"_qs);
}
