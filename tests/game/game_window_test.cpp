#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "link/link.h"
#include "members/talk_history.h"
#include "printers.h"
#include "wire/cp932.h"
#include "wire/game_lines.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Phase = GameWindow::Phase;

namespace {

const QString kOpp = u"佐藤 ２級:"_qs;      // how the club relays the opponent's lines
const QString kWatcher = u"見物 初段:"_qs;  // and a watcher's

// A game window on fakes: 山田 三段 ("$") against 佐藤 ２級 ("\").
class GameFixture : public ::testing::Test, protected PortsOnFakes {
protected:
    GameFixture() { transport.connectToHost(QStringLiteral("club"), 7000); }

    GameSetup setup(const QString &ownCode = u"KK"_qs, const QString &room = u"gr"_qs)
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
        s.time = u"30"_qs;
        s.timeOver = u"CC"_qs;
        s.roomCode = room;
        s.ownTag = u'$';
        s.opponentTag = u'\\';
        return s;
    }

    GameWindow &open(GameSetup s)
    {
        window = std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, std::move(s));
        QObject::connect(window.get(), &GameWindow::countingRequested, [this] { ++countings; });
        QObject::connect(window.get(), &GameWindow::toLobby, [this] { ++lobbies; });
        QObject::connect(window.get(), &GameWindow::toStart, [this] { ++starts; });
        QObject::connect(window.get(), &GameWindow::anotherGame, [this](const AgreedGame &g) { another = g; });
        window->start();
        // Past the greeting: the tests look at what follows it.
        ticks(GameWindow::kGreetingTicks);
        sent();
        return *window;
    }

    void receive(const QStringList &lines)
    {
        PortsOnFakes::receive(lines);
        ticks(1);
    }
    void fromOpponent(const QString &text) { receive({kOpp + text}); }
    void ticks(int n) { timers.advance(qint64(n) * GameWindow::kTickMs); }

    // Plays own move at p (two clicks) and has it acknowledged.
    void playOwn(BoardPoint p, bool ack = true)
    {
        window->clickBoard(p);
        window->clickBoard(p);
        if (ack)
            fromOpponent(u"/DOKT0!"_qs);
    }
    // The opponent plays at a point given in this client's codes.
    void opponentPlays(const QString &code)
    {
        const QChar letter = window->ownColour() == StoneColour::Black ? u'S' : u'K';
        fromOpponent(u"/DATA:\\"_qs + letter + code + u'!');
    }

    // A game with n moves each side played (black = own side).
    void playPairs(int n)
    {
        for (int i = 1; i <= n; ++i) {
            playOwn({i, 1});
            opponentPlays(PointCode({i, 19}));
        }
    }

    std::unique_ptr<GameWindow> window;
    int countings = 0;
    int lobbies = 0;
    int starts = 0;
    std::optional<AgreedGame> another;
};

} // namespace

TEST_F(GameFixture, OpensOnTheEmptyBoardOfTheAgreedSize)
{
    GameSetup s = setup(u"SS"_qs);
    s.boardSize = 13;
    GameWindow &w = open(s);
    EXPECT_EQ(w.board().size(), 13);
    EXPECT_EQ(w.board().moveNumber(), 0);
    EXPECT_EQ(w.caption(), u"13路盤対局画面"_qs);
    EXPECT_EQ(w.ownPanelName(), u"山田 三段"_qs);
    EXPECT_EQ(w.opponentPanelName(), u"佐藤 ２級"_qs);
    EXPECT_EQ(w.ownColourLabel(), u"[白]"_qs);
    EXPECT_EQ(w.opponentColourLabel(), u"[黒]"_qs);
    EXPECT_EQ(w.ownCaptures(), u"アゲハマ：0"_qs);
    EXPECT_EQ(w.conditionLines(),
              (QStringList{u"手合い:互先"_qs, u"コ　ミ:黒６目半コミ出し。"_qs, u"持時間:３０分(秒読３０秒)"_qs}));
    // White waits and reports the game to the watchers once.
    EXPECT_FALSE(w.myTurn());
    EXPECT_EQ(w.turnText(), u"相手の手番です。"_qs);
    // Five seconds later both greet.
    EXPECT_EQ(transport.sentLines(), (QStringList{u"/DATA:黒：佐藤 ２級白：山田 三段:互先K6530CC"_qs,
                                                  u"/MSG:$よろしくお願いします。"_qs}));
}

TEST_F(GameFixture, FirstMoverStartsAndPlacesHandicap)
{
    GameWindow &w = open(setup(u"S4"_qs));
    EXPECT_TRUE(w.myTurn()); // white against four stones moves first
    EXPECT_EQ(w.turnText(), u"あなたの手番です。"_qs);
    int stones = 0;
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 19; ++y)
            stones += w.board().stoneAt({x, y}) == StoneColour::Black ? 1 : 0;
    EXPECT_EQ(stones, 4);
    EXPECT_EQ(w.conditionLines().first(), u"手合い:４子局"_qs);
}

TEST_F(GameFixture, OwnMoveGoesOutAndWaitsForItsAcknowledgement)
{
    GameWindow &w = open(setup());
    w.clickBoard({4, 4});
    EXPECT_TRUE(sent().isEmpty()); // the first click only shows the stone
    w.clickBoard({4, 4});
    // The opponent sees the board from his side: the code is turned.
    EXPECT_EQ(sent(), QStringList{u"/DATA:$K1616!"_qs});
    EXPECT_FALSE(w.myTurn());
    EXPECT_TRUE(w.awaitingAck());
    EXPECT_EQ(w.statusText(), u"手を送信しました。"_qs);
    fromOpponent(u"/DOKT12!"_qs);
    EXPECT_FALSE(w.awaitingAck());
    EXPECT_EQ(w.turnText(), u"相手の手番です。"_qs);

    opponentPlays(u"0316"_qs);
    EXPECT_TRUE(w.myTurn());
    EXPECT_EQ(w.turnText(), u"あなたの手番です。"_qs);
    EXPECT_EQ(w.board().stoneAt({3, 16}), StoneColour::White);
    EXPECT_EQ(w.board().moveNumber(), 2);
    EXPECT_EQ(sent(), QStringList{u"/DOKT5!"_qs}); // the member's clock: 5 s used
    EXPECT_EQ(w.moveNumberText(), u"第2手"_qs);
}

// Lines that must change nothing: wrong sender, wrong tag, wrong colour,
// out of turn, malformed.
TEST_F(GameFixture, LinesThatChangeNothing)
{
    const char16_t *cases[] = {
        u"X佐藤 ２級:/DATA:\\S0316!",       // a sender whose name only ends like the opponent's
        u"佐藤 ２級X:/DATA:\\S0316!",
        u"佐藤:/DATA:\\S0316!",             // the name without the grade
        u"佐藤 ２級:/DATA:$S0316!",         // the member's own tag
        u"佐藤 ２級:/DATA:\\K0316!",        // the member's own colour
        u"佐藤 ２級:/DATA:\\S2525!",        // off the board
        u"佐藤 ２級:/DATA:\\S03!",          // malformed
        u"見物 初段:/DATA:\\S0316!",        // a watcher
        u"見物 初段:/ENDKnage\\abc00002",   // a watcher resigning for somebody
        u"佐藤 ２級:/MSG:\\I can't manage", // talk
        u"佐藤 ２級:/MSG:\\/END/TIMEOVER:\\Sabc00002",
        u"佐藤 ２級:/END/TIMEOVER:\\Kabc00001", // the member's own colour timed out: an echo
        u"佐藤 ２級:/OKMATTA002",          // an answer to nothing
        u"佐藤 ２級:/END/CHUUSIOK\\",     // likewise
        u"/DATA:\\S0316!",                  // no sender at all
    };
    GameWindow &w = open(setup());
    playOwn({4, 4});
    for (const char16_t *c : cases) {
        receive({QString::fromUtf16(c)});
        EXPECT_EQ(w.board().moveNumber(), 1) << QString::fromUtf16(c).toStdString();
        EXPECT_EQ(w.phase(), Phase::Playing) << QString::fromUtf16(c).toStdString();
        EXPECT_FALSE(w.myTurn()) << QString::fromUtf16(c).toStdString();
    }
    EXPECT_TRUE(sent().filter(u"/DOK"_qs).isEmpty());
    EXPECT_TRUE(w.talkText().contains(u"佐藤：I can't manage"_qs));
}

TEST_F(GameFixture, ARepeatedMoveIsAcknowledgedAgainButARecaptureIsPlayed)
{
    GameWindow &w = open(setup());
    playOwn({4, 4});
    opponentPlays(u"0316"_qs);
    sent();
    // The same move again while it is already our turn: acknowledged, not placed twice.
    opponentPlays(u"0316"_qs);
    EXPECT_EQ(sent(), QStringList{u"/DOKT5!"_qs}); // with the member's clock
    EXPECT_EQ(w.board().moveNumber(), 2);
    // A different move while it is our turn is out of turn.
    opponentPlays(u"0516"_qs);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(w.board().moveNumber(), 2);

    // A ko fight: white takes at 0101... and later retakes on the same
    // point; the same code as an earlier received move is a new move.
    playOwn({10, 10});
    opponentPlays(u"1010"_qs.replace(0, 4, u"1110"_qs));
    playOwn({12, 12});
    opponentPlays(u"1110"_qs.replace(0, 4, u"1310"_qs));
    EXPECT_EQ(w.board().moveNumber(), 6);
}

TEST_F(GameFixture, PassesLeadToCountingOnlyTwoInARow)
{
    GameWindow &w = open(setup());
    // Within the first ten moves the button does nothing at all.
    w.pass();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    playPairs(5);
    EXPECT_EQ(w.board().moveNumber(), 10);
    sent();
    w.pass();
    EXPECT_TRUE(sent().isEmpty());
    playOwn({6, 1});
    w.pass(); // not our turn
    EXPECT_EQ(dialogs.shown, QStringList{u"パスは自分の手番で押してください。"_qs});

    // Opponent passes, we play, opponent passes again: no counting.
    fromOpponent(u"/PASS:\\"_qs);
    EXPECT_TRUE(w.opponentPassed());
    EXPECT_EQ(w.noticeText(), u"相手の方がパスされました。あなたもパスすれば計算に入ります。"_qs);
    playOwn({7, 1});
    EXPECT_FALSE(w.opponentPassed());
    fromOpponent(u"/PASS:\\"_qs);
    EXPECT_EQ(countings, 0);
    sent();
    // Our pass right after his: counting begins.
    w.pass();
    EXPECT_EQ(sent(), QStringList{u"/PASS:$"_qs});
    EXPECT_EQ(w.phase(), Phase::Counting);
    EXPECT_EQ(w.passButtonText(), u"計算"_qs);
    EXPECT_FALSE(w.resignEnabled());
    EXPECT_EQ(countings, 1);
    // A resignation while counting is ignored.
    fromOpponent(u"/ENDSnage\\abc00002"_qs);
    EXPECT_EQ(w.phase(), Phase::Counting);
}

TEST_F(GameFixture, OpponentsPassAfterOursBeginsCounting)
{
    GameWindow &w = open(setup());
    playPairs(6);
    w.pass();
    EXPECT_TRUE(w.iPassed());
    EXPECT_EQ(w.statusText(), u"パスを送信しました。"_qs);
    fromOpponent(u"/DOKT0!"_qs);
    fromOpponent(u"/PASS:\\"_qs);
    EXPECT_EQ(w.phase(), Phase::Counting);
    EXPECT_EQ(w.noticeText(), u"相手の方もパスされましたので、計算に入れます。「計算」をクリックしてください。"_qs);
    EXPECT_EQ(w.board().moves().constLast(), Move::pass(StoneColour::White));
}

TEST_F(GameFixture, ResignationReceivedWinsOnceAndSaysFarewell)
{
    GameWindow &w = open(setup());
    playOwn({4, 4});
    sent();
    fromOpponent(u"/ENDSnage\\abc00002"_qs);
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_TRUE(w.won());
    EXPECT_EQ(w.resultText(), u"黒中押し勝ち。"_qs);
    EXPECT_EQ(w.resultMark(), u"○"_qs);
    EXPECT_EQ(w.resultKind(), u"中押し"_qs);
    EXPECT_EQ(w.noticeText(), u"局後検討が出来ますので、希望の場合「局後の検討手直し」を押してください。"_qs);
    EXPECT_TRUE(w.postReviewShown());
    EXPECT_EQ(sent(), QStringList{u"/END/CHUOSIKATIabc00001"_qs});
    ticks(4);
    EXPECT_EQ(sent(), QStringList{u"/MSG:$どうも有難うございました。またよろしくお願いします。"_qs});
    // Once over, end lines count no more.
    fromOpponent(u"/SAINAGE\\"_qs);
    fromOpponent(u"/END/TIMEOVER:\\Sabc00002"_qs);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(w.endButtonsShown());
    EXPECT_FALSE(w.playButtonsShown());
}

TEST_F(GameFixture, TimeOverOfTheOpponentWins)
{
    GameWindow &w = open(setup(u"SS"_qs));
    fromOpponent(u"/END/TIMEOVER:\\Kabc00002"_qs);
    EXPECT_EQ(w.resultText(), u"白時間切れ勝ち。"_qs);
    EXPECT_EQ(w.resultKind(), u"時間切れ"_qs);
    EXPECT_EQ(sent(), QStringList{u"/END/TMKIREKATIabc00001"_qs});
    ticks(8);
    EXPECT_EQ(sent(), QStringList{u"/MSG:$こちらこそどうも有難うございました。またよろしくお願いします。"_qs});
}

TEST_F(GameFixture, RankingResultsCarryAndStoreTheReport)
{
    files.setPoints(2710);
    files.writeAll(files::PointsHistory, u"+1026 1 11S1K6CC誰か 1級"_qs);
    GameWindow &w = open(setup(u"KK"_qs, u"ra"_qs));
    playPairs(6);
    sent();
    fromOpponent(u"/ENDSnage\\abc00002"_qs);
    // Black wins: 10 + 1; 13 December 2026 is a Sunday.
    const QString report = u"-112612131K1K6CC佐藤 ２級"_qs;
    EXPECT_EQ(w.lastReport(), report);
    EXPECT_EQ(sent(), QStringList{u"/END/CHUOSIKATIabc00001"_qs + report});
    EXPECT_EQ(files.points(), 2721);
    EXPECT_TRUE(files.readAll(files::PointsHistory)->startsWith(report));
    EXPECT_EQ(files.readText(files::LastOpponent), u"佐藤"_qs);
}

TEST_F(GameFixture, OwnResignationInARankingGameWaitsForTheConfirmation)
{
    GameWindow &w = open(setup(u"KK"_qs, u"ra"_qs));
    playOwn({4, 4});
    w.resign(); // not our turn
    EXPECT_EQ(dialogs.shown.constLast(), u"投了は自分の手番で押してください。"_qs);
    opponentPlays(u"0316"_qs);
    sent();
    dialogs.answers = {true};
    w.resign();
    EXPECT_EQ(sent(), QStringList{u"/ENDKnage$abc00001"_qs});
    EXPECT_EQ(w.resultText(), u"黒中押し負け。"_qs);
    EXPECT_EQ(w.resultMark(), u"×"_qs);
    EXPECT_EQ(w.phase(), Phase::Playing);
    ticks(2);
    EXPECT_EQ(sent(), QStringList{u"/MSG:$どうも有難うございました。またよろしくお願いします。"_qs});
    ticks(GameWindow::kConfirmationTicks);
    EXPECT_EQ(sent(), QStringList{u"/SAINAGE$"_qs});
    EXPECT_EQ(w.phase(), Phase::Over);
}

TEST_F(GameFixture, UndoRequestsAnsweredAndTheirCounts)
{
    GameWindow &w = open(setup());
    playPairs(18);
    playOwn({19, 1});
    EXPECT_EQ(w.board().moveNumber(), 37);
    sent();
    // Counts that do not fit are refused without asking.
    for (const char16_t *bad : {u"/MATTA000", u"/MATTA038", u"/MATTAabc", u"/MATTA"}) {
        fromOpponent(QString::fromUtf16(bad));
        EXPECT_EQ(sent(), QStringList{u"/NOMATTA"_qs}) << QString::fromUtf16(bad).toStdString();
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    dialogs.answers = {false};
    fromOpponent(u"/MATTA002"_qs);
    EXPECT_EQ(dialogs.shown.constLast(), u"相手から2手手戻しのお願いがあります。受けますか？"_qs);
    EXPECT_EQ(sent(), QStringList{u"/NOMATTA"_qs});
    dialogs.answers = {true};
    fromOpponent(u"/MATTA002"_qs);
    EXPECT_EQ(sent(), QStringList{u"/OKMATTA002"_qs});
    // Move 37 back to 35: 35 was black's (ours), so it is white's turn.
    EXPECT_EQ(w.board().moveNumber(), 35);
    EXPECT_FALSE(w.myTurn());
    EXPECT_FALSE(w.board().stoneAt({19, 1}).has_value());

    // Our own request, accepted.
    opponentPlays(u"1819"_qs);
    w.openUndo();
    EXPECT_TRUE(w.undoBoxShown());
    w.sendUndo(3);
    EXPECT_EQ(sent(), (QStringList{u"/DOKT5!"_qs, u"/MATTA003"_qs})); // with the member's clock
    EXPECT_EQ(w.noticeText(), u"3手手戻しを送信しました。"_qs);
    fromOpponent(u"/OKMATTA003"_qs);
    EXPECT_EQ(w.board().moveNumber(), 33);
    EXPECT_EQ(w.noticeText(), u"相手が3手手戻しを受け入れました。"_qs);
    EXPECT_FALSE(w.myTurn()); // move 33 was ours
    w.sendUndo(1);
    fromOpponent(u"/NOMATTA"_qs);
    EXPECT_EQ(w.noticeText(), u"相手が手戻しを受け入れませんでした。"_qs);
    EXPECT_EQ(w.board().moveNumber(), 33);
}

TEST_F(GameFixture, StopAskedAndAnswered)
{
    GameWindow &w = open(setup());
    fromOpponent(u"/CHUUSI"_qs);
    EXPECT_EQ(w.question(), GameWindow::Question::Stop);
    ticks(100); // the question stays until answered
    EXPECT_TRUE(w.noticeShown());
    w.answerNo();
    EXPECT_EQ(sent(), QStringList{u"/CHUUSINO$"_qs});
    fromOpponent(u"/CHUUSI"_qs);
    w.answerYes();
    EXPECT_EQ(sent(), QStringList{u"/END/CHUUSIOK$"_qs});
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_TRUE(w.resultText().isEmpty());

    // Our own request.
    GameWindow &v = open(setup());
    v.stop();
    EXPECT_EQ(sent(), QStringList{u"/CHUUSI"_qs});
    fromOpponent(u"/CHUUSINO\\"_qs);
    EXPECT_EQ(v.noticeText(), u"中止の申し入れが受け入れられませんでしたので、対局を続けてください。"_qs);
    v.stop();
    fromOpponent(u"/END/CHUUSIOK\\"_qs);
    EXPECT_EQ(v.phase(), Phase::Over);
    EXPECT_EQ(v.noticeText(), u"中止の申し入れが受け入れられましたので、終了してください。"_qs);
}

TEST_F(GameFixture, AdjournmentAndPlayingOnAfterIt)
{
    GameWindow &w = open(setup());
    playOwn({4, 4});
    w.adjourn();
    EXPECT_EQ(dialogs.shown.constLast(), u"打掛けは自分の手番で申し入れて下さい。"_qs);
    opponentPlays(u"0316"_qs);
    sent();
    w.adjourn();
    EXPECT_EQ(sent(), QStringList{u"/UTIKAKE:$"_qs});
    fromOpponent(u"/UTIKAKENO:\\"_qs);
    EXPECT_EQ(w.noticeText(), u"打掛けが受け入れられませんでしたので、このまま対局を続けてください。"_qs);
    w.adjourn();
    sent();
    fromOpponent(u"/END/UTIKAKEOK:\\"_qs);
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_FALSE(w.postReviewShown()); // no post-game review after an adjournment
    playOwn({5, 5}); // nothing: the game is over
    EXPECT_EQ(w.board().moveNumber(), 2);

    // The other side: three adjourned games already means "impossible".
    files.writeText(files::AdjournedGame1, u"x"_qs);
    files.writeText(files::AdjournedGame2, u"x"_qs);
    files.writeText(files::AdjournedGame3, u"x"_qs);
    GameWindow &v = open(setup(u"SS"_qs));
    EXPECT_FALSE(v.adjournEnabled());
    fromOpponent(u"/UTIKAKE:\\"_qs);
    EXPECT_EQ(sent(), QStringList{u"/UFUNOU:$"_qs});
    EXPECT_EQ(v.question(), GameWindow::Question::None);
}

TEST_F(GameFixture, AdjournmentAcceptedThenTheOpponentPlaysOn)
{
    GameWindow &w = open(setup(u"SS"_qs));
    opponentPlays(u"0404"_qs);
    playOwn({16, 16});
    sent();
    fromOpponent(u"/UTIKAKE:\\"_qs);
    EXPECT_EQ(w.question(), GameWindow::Question::Adjourn);
    w.answerYes();
    EXPECT_EQ(sent(), QStringList{u"/END/UTIKAKEOK:$"_qs});
    EXPECT_EQ(w.phase(), Phase::Over);
    opponentPlays(u"0505"_qs);
    EXPECT_EQ(w.phase(), Phase::Playing);
    EXPECT_TRUE(w.myTurn());
    EXPECT_TRUE(w.playButtonsShown());
}

TEST_F(GameFixture, AnotherGameWithColoursChanged)
{
    GameWindow &w = open(setup());
    fromOpponent(u"/ENDSnage\\abc00002"_qs);
    sent();
    w.requestAnotherGame();
    EXPECT_EQ(sent(), QStringList{u"/ONECE"_qs});
    fromOpponent(u"/OKONECE"_qs);
    ASSERT_TRUE(another);
    EXPECT_EQ(another->ownCode, u"SS"_qs);
    EXPECT_EQ(another->opponentCode, u"KK"_qs);
    EXPECT_EQ(another->opponentName, u"佐藤"_qs);

    // Asked by the opponent and refused; unanswered requests lapse.
    GameWindow &v = open(setup());
    fromOpponent(u"/ENDSnage\\abc00002"_qs);
    sent();
    dialogs.answers = {false};
    fromOpponent(u"/ONECE"_qs);
    EXPECT_EQ(sent(), QStringList{u"/NOONECE"_qs});
    v.requestAnotherGame();
    ticks(GameWindow::kAnotherGameTicks);
    EXPECT_EQ(v.noticeText(), u"続けての対局の了解が得られませんでした。"_qs);
}

TEST_F(GameFixture, FreePlayReviewAndBack)
{
    GameWindow &w = open(setup());
    playOwn({4, 4});
    opponentPlays(u"0316"_qs);
    sent();
    fromOpponent(u"/FREEUTI"_qs);
    EXPECT_TRUE(w.reviewMode());
    EXPECT_EQ(w.reviewButtonText(), u"検討終了"_qs);
    EXPECT_EQ(sent(), QStringList{u"/OKFREEUTI"_qs});
    // Stones of alternating colours, and an erase with the right button.
    w.clickBoard({10, 10});
    w.clickBoard({11, 11});
    EXPECT_EQ(sent(), (QStringList{u"/KDATA:$K1010!"_qs, u"/KDATA:$S0909!"_qs}));
    w.clickBoard({4, 4}, true);
    EXPECT_EQ(sent(), QStringList{u"/KESI1616"_qs});
    fromOpponent(u"/KDATA:\\K0101!"_qs);
    EXPECT_EQ(w.board().stoneAt({1, 1}), StoneColour::Black);
    fromOpponent(u"/KESI101"_qs);
    EXPECT_FALSE(w.board().stoneAt({1, 1}).has_value());
    sent();
    fromOpponent(u"/OWAFREEUTI002"_qs);
    EXPECT_FALSE(w.reviewMode());
    EXPECT_EQ(w.board().stoneAt({4, 4}), StoneColour::Black);
    EXPECT_FALSE(w.board().stoneAt({10, 10}).has_value());
    EXPECT_EQ(w.board().moveNumber(), 2);
    EXPECT_TRUE(w.myTurn());
}

// What the conversation box keeps of the table's talk, and the lines the
// view is given: every line appended as it comes and announced alone (the
// rest of the window is not redrawn for it), each line cut as every talk
// box cuts one, the oldest dropped once the box is full.
TEST_F(GameFixture, TalkLinesAreAppendedCutAndBounded)
{
    struct Case {
        const char *name;
        QStringList said; // the opponent's texts
        QStringList kept; // the conversation box's history, oldest first
    };
    const QString longText(1 << 20, u'あ');
    QStringList many, manyKept;
    for (int i = 0; i < TalkHistory::kMaxLines + 50; ++i) {
        many.append(QString::number(i));
        if (i >= 50)
            manyKept.append(u"佐藤："_qs + many.last());
    }
    const QList<Case> cases = {
        {"one line", {u"こんにちは"_qs}, {u"佐藤：こんにちは"_qs}},
        {"lines in the order said", {u"一"_qs, u"二"_qs}, {u"佐藤：一"_qs, u"佐藤：二"_qs}},
        {"an 8 KB line shows its first characters", {QString(8192, u'x')},
         {u"佐藤："_qs + QString(TalkHistory::kMaxLineChars - 3, u'x')}},
        {"a 1 MB line likewise", {longText}, {u"佐藤："_qs + longText.left(TalkHistory::kMaxLineChars - 3)}},
        {"control characters are not shown", {u"a\x1b[2Jb\x7f\x0b"_qs + u"c"_qs}, {u"佐藤：a[2Jbc"_qs}},
        {"the newest lines stay", many, manyKept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameWindow &w = open(setup());
        QStringList announced;
        QObject::connect(&w, &GameWindow::talkAdded, [&](const QString &line) { announced.append(line); });
        int redraws = 0;
        QObject::connect(&w, &GameWindow::changed, [&] { ++redraws; });
        for (const QString &said : c.said)
            EXPECT_TRUE(w.handleLine(kOpp + u"/MSG:\\"_qs + said));
        EXPECT_EQ(w.talkHistory().lines(), c.kept);
        EXPECT_EQ(announced.size(), c.said.size());
        EXPECT_EQ(announced.mid(announced.size() - c.kept.size()), c.kept);
        EXPECT_EQ(redraws, 1); // the first line shows the box
        EXPECT_TRUE(w.talkShown());
        EXPECT_EQ(w.talkText(), c.kept.join(u'\n') + u'\n');
    }
}

TEST_F(GameFixture, OwnLinesAreCutAsShownButSentWhole)
{
    GameWindow &w = open(setup());
    QStringList announced;
    QObject::connect(&w, &GameWindow::talkAdded, [&](const QString &line) { announced.append(line); });
    const QString text(1000, u'x');
    w.sendTalk(text);
    EXPECT_EQ(sent(), QStringList{u"/MSG:$"_qs + text});
    EXPECT_EQ(announced, QStringList{u"山田："_qs + text.left(TalkHistory::kMaxLineChars - 3)});
    EXPECT_EQ(w.talkHistory().lines(), announced);
}

TEST_F(GameFixture, TalkAndWatchers)
{
    GameWindow &w = open(setup());
    w.sendTalk(u"よろしく\r\nお願いします"_qs);
    EXPECT_EQ(sent(), QStringList{u"/MSG:$よろしく お願いします"_qs});
    EXPECT_TRUE(w.talkShown());

    receive({kWatcher + u"/CHANNELIN"_qs, kWatcher + u"/CHANNELIN"_qs, u"鈴木 5級:/CHANNELIN"_qs});
    EXPECT_EQ(w.watchers(), (QStringList{u"見物 初段"_qs, u"鈴木 5級"_qs}));
    EXPECT_EQ(w.watcherCountText(), u"観戦者：2人"_qs);
    receive({u"鈴木 5級:/CHANNELOUT"_qs});
    EXPECT_EQ(w.watcherCountText(), u"観戦者：1人"_qs);

    // Talk with watchers only when allowed.
    receive({kWatcher + u"/CHATYESNO山田"_qs});
    EXPECT_EQ(sent(), QStringList{u"/CHATNO"_qs});
    receive({kWatcher + u"/KCHAT@山田：がんばって"_qs});
    EXPECT_EQ(sent(), QStringList{u"/CHATNO"_qs});
    w.setChatWithWatchers(true);
    EXPECT_EQ(sent(), QStringList{u"/CHATKOK"_qs});
    receive({kWatcher + u"/CHATYESNO山田"_qs, kWatcher + u"/KCHAT@山田：がんばって"_qs,
             kWatcher + u"/KCHAT@山田太：別人宛"_qs});
    EXPECT_EQ(sent(), QStringList{u"/CHATOK"_qs});
    EXPECT_TRUE(w.talkText().endsWith(u"見物：がんばって\n"_qs));
    EXPECT_EQ(w.selectedWatcher(), u"見物"_qs);
    w.sendTalk(u"ありがとう"_qs);
    EXPECT_EQ(sent(), QStringList{u"/KMSG@見物：ありがとう"_qs});
    fromOpponent(u"/CHATSOK"_qs);
    EXPECT_EQ(w.noticeText(), u"相手が観戦者との会話するにセットしました。"_qs);
}

TEST_F(GameFixture, ClosingDuringAGame)
{
    GameSetup league = setup();
    league.tournamentClass = 9;
    GameWindow &t = open(league);
    EXPECT_FALSE(t.requestClose());
    EXPECT_EQ(dialogs.shown.constLast(), u"途中終了できません。終了させる場合投了ボタンを押してください。"_qs);

    GameWindow &r = open(setup(u"KK"_qs, u"ra"_qs));
    playPairs(6);
    sent();
    dialogs.answers = {true};
    EXPECT_TRUE(r.requestClose());
    EXPECT_EQ(dialogs.shown.constLast(), u"相手に中断を送信します。貴方の負けとなります。よろしいですか。"_qs);
    const QStringList out = sent();
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].startsWith(u"/ENDKnage$abc00001+09"_qs)) << out[0].toStdString();
    EXPECT_EQ(out[1], u"/CHANNELOUT"_qs);
    EXPECT_EQ(r.resultKind(), u"罰則"_qs);
    EXPECT_TRUE(files.exists(files::CloseSocketLater));
    EXPECT_EQ(starts, 1);
}

// The opponent, who heard nothing from us, ends the game as his win by
// default: it is lost here, and his leaving afterwards is no win of ours.
TEST_F(GameFixture, TheOpponentsWinByDefaultIsALossHere)
{
    GameWindow &w = open(setup(u"KK"_qs, u"ra"_qs));
    playPairs(6);
    sent();
    fromOpponent(u"/END/CHUOSIKATIabc00002-1126121503K1K0相手中断山田三段"_qs);
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_EQ(w.resultMark(), u"×"_qs);
    EXPECT_FALSE(w.won());
    EXPECT_EQ(w.resultKind(), u"相手中断"_qs);
    fromOpponent(u"/CHANNELOUT+"_qs);
    EXPECT_EQ(w.resultMark(), u"×"_qs);
    EXPECT_EQ(sent(), QStringList());
}

TEST_F(GameFixture, OpponentLeavingARankingGameWinsByDefault)
{
    GameWindow &w = open(setup(u"KK"_qs, u"ra"_qs));
    playPairs(6);
    sent();
    fromOpponent(u"/CHANNELOUT"_qs);
    EXPECT_EQ(w.noticeText(), u"相手の方が都合により終了退席しましたので貴方の勝ちとします。終了してください。"_qs);
    EXPECT_EQ(w.resultKind(), u"相手中断"_qs);
    const QStringList out = sent();
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(out[0].startsWith(u"/END/CHUOSIKATIabc00001-11"_qs));
    EXPECT_TRUE(out[0].contains(u"ZZ"_qs));
    w.finish();
    ticks(2);
    EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT+"_qs});
    EXPECT_EQ(starts, 1);
}

TEST_F(GameFixture, NextGameGoesBackToTheLobby)
{
    GameWindow &w = open(setup());
    files.writeText(files::UnreportedResult, u"x"_qs);
    fromOpponent(u"/ENDSnage\\abc00002"_qs);
    sent();
    w.nextGame();
    EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
    EXPECT_FALSE(files.exists(files::UnreportedResult));
    EXPECT_EQ(lobbies, 1);
}

// The post-game review needs the club's own record format.
TEST_F(GameFixture, PostReviewRequestAndTheRecordFormat)
{
    const struct {
        const char *format;
        bool handsOver;
    } cases[] = {{"kbf", true}, {"sgf", false}};
    for (const auto &c : cases) {
        files.writeText(files::RecordFormat, QString::fromLatin1(c.format));
        GameWindow &w = open(setup());
        int handovers = 0;
        QObject::connect(&w, &GameWindow::postReviewStarts, [&handovers] { ++handovers; });
        fromOpponent(u"/ENDSnage\\abc00002"_qs);
        sent();
        dialogs.shown.clear();
        dialogs.answers = {true};
        w.requestPostReview();
        EXPECT_EQ(sent(), QStringList{u"/HANSEI"_qs}) << c.format;
        fromOpponent(u"/HANSEIOK"_qs);
        EXPECT_EQ(handovers, c.handsOver ? 1 : 0) << c.format;
        EXPECT_EQ(dialogs.shown.constLast(),
                  c.handsOver ? u"局後の検討手直しの申し入れが受け入れられました。ＯＫを押すと検討画面に入ります。"_qs
                              : u"棋譜形式がKobanza形式になっていませんので局後検討できません。"_qs)
            << c.format;
        EXPECT_EQ(w.phase(), Phase::Over);
    }
}

TEST_F(GameFixture, TournamentEndLinesCarryTheTournamentFieldsAfterMoveTen)
{
    const struct {
        const char *name;
        int pairs;
        const char16_t *received;   // empty: the member resigns himself
        const char16_t *sent;
    } cases[] = {
        {"resignation_received", 6, u"/ENDSnage\\abc00002", u"/END/CHUOSIKATIabc00001○2612131K1K6CC佐藤 ２級"},
        {"time_over_received", 6, u"/END/TIMEOVER:\\Sabc00002", u"/END/TMKIREKATIabc00001○2612131K1K6JJ佐藤 ２級"},
        {"own_resignation", 6, u"", u"/ENDKnage$abc00001×2612131K1K6CC佐藤 ２級"},
        {"ten_moves_only", 5, u"/ENDSnage\\abc00002", u"/END/CHUOSIKATIabc00001"},
    };
    for (const auto &c : cases) {
        GameSetup tournament = setup(u"KK"_qs, u"mm"_qs);
        tournament.tournamentClass = 1;
        GameWindow &w = open(tournament);
        playPairs(c.pairs);
        sent();
        if (*c.received) {
            fromOpponent(QString::fromUtf16(c.received));
        } else {
            dialogs.answers = {true};
            w.resign();
        }
        EXPECT_EQ(sent().value(0), QString::fromUtf16(c.sent)) << c.name;
        // The club keeps tournament results: nothing is stored here.
        EXPECT_FALSE(files.exists(files::PointsHistory)) << c.name;
    }
}
