// Two game windows playing through the real kobanza-club over loopback TCP:
// moves and acknowledgements, passes, resignation, undo, stop, adjournment,
// another game, a game lost on time, and a watcher who receives the moves.
#include "club_program.h"
#include "club_harness.h"
#include "app/qt_transport.h"
#include "fakes.h"
#include "files/local_files.h"
#include "game/game_clock.h"
#include "game/counting.h"
#include "game/game_window.h"
#include "game/game_window_menus.h"
#include "game/position_engine.h"
#include "link/link.h"
#include "wire/cp932.h"
#include "wire/grades.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace kobanza::testing {
namespace {

using club::testing::ClubProcess;
using club::testing::LineClient;
using club::testing::TestMember;
using Phase = GameWindow::Phase;

// Each member holds an id, a full name, a handle, points and a password. The points become the
// grade through GradeOfPoints, and 2430 shows as 初段 in the profile caption checked below.
const TestMember kYamada{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("山田"), 2430,
                         QStringLiteral("secret1")};
const TestMember kSato{QStringLiteral("abc12346"), QStringLiteral("佐藤花子"), QStringLiteral("佐藤"), 2150,
                       QStringLiteral("pw22")};
const TestMember kSuzuki{QStringLiteral("abc12347"), QStringLiteral("鈴木一郎"), QStringLiteral("鈴木"), 1000,
                         QStringLiteral("pw33")};

// One member's program: its own data directory, a real socket, manual timers.
struct Player : ClubProgram {
    // The fake clock is passed to the window through its Ports.
    FakeClock clock;
    std::unique_ptr<GameWindow> window;
    // This is counted up each time the window emits countingRequested.
    int countings = 0;
    // This holds the AgreedGame from the window's anotherGame signal, and stays empty until that
    // signal fires.
    std::optional<AgreedGame> another;
    PositionEngine *engine = nullptr; // none: the window loads Quorban itself
};

// Lets the sockets work and every window tick until `done`.
bool until(const std::function<bool()> &done, const QList<Player *> &players)
{
    // The club's sockets only advance while PumpUntil runs. Each step moves every listed player's
    // manual timers by one window tick, so window timers fire only as the loop turns, and the
    // returned bool is what the ASSERT_TRUEs check.
    return PumpUntil(done, [&] {
        for (Player *p : players)
            p->timers.advance(GameWindow::kTickMs);
    });
}

class GameEndToEnd : public ::testing::Test {
protected:
    // The club is started with all three members before each test, and a failed start aborts the
    // test.
    void SetUp() override { ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki})); }

    void connect(Player &p, const TestMember &who)
    {
        // The member is checked on the web port before signing on at the game port in room "gr".
        ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
        ASSERT_TRUE(p.signOn(club.gamePort, who, QStringLiteral("gr")));
    }

    // Both sit at table 5 and enter the game: Yamada black, Sato white.
    void startGame(const QString &yamadaCode = QStringLiteral("KK"))
    {
        ASSERT_NO_FATAL_FAILURE(connect(yamada, kYamada));
        ASSERT_NO_FATAL_FAILURE(connect(sato, kSato));
        // Channel numbers follow the order of entry, so Yamada enters first and gets 001, and Sato
        // gets 002.
        yamada.link.sendMessage(QStringLiteral("/5;山田"));
        ASSERT_TRUE(waitLine(yamada, QStringLiteral("/CHANNELIN:001")));
        sato.link.sendMessage(QStringLiteral("/5;佐藤"));
        ASSERT_TRUE(waitLine(sato, QStringLiteral("/CHANNELIN:002")));
        // Only a non-19 board sends its size, as two zero-padded digits: 9 gives "/FIGHT#09".
        const QString fight = boardSize == 19 ? QStringLiteral("/FIGHT")
                                              : QStringLiteral("/FIGHT#%1").arg(boardSize, 2, 10, QChar(u'0'));
        ASSERT_TRUE(club::testing::AgreeGame(yamada, sato));
        yamada.link.sendMessage(fight);
        sato.link.sendMessage(fight);
        // "005fight" on Sato's link shows that the table-5 game has begun, and only after that are
        // the windows opened.
        ASSERT_TRUE(waitLine(sato, QStringLiteral("005fight")));
        open(yamada, kYamada, kSato, yamadaCode, u'$', u'\\');
        // Sato takes the opposite code (KK↔SS) and the swapped tags, so the two windows mirror
        // each other.
        open(sato, kSato, kYamada, yamadaCode == u"KK" ? QStringLiteral("SS") : QStringLiteral("KK"), u'\\', u'$');
    }

    // This waits with no extra step, so no window timers advance while waiting.
    bool waitLine(Player &p, const QString &text) { return p.waitLine(text, [] {}); }

    void open(Player &p, const TestMember &own, const TestMember &other, const QString &code, QChar tag,
              QChar otherTag)
    {
        GameSetup s;
        s.ownId = own.id;
        s.ownName = own.handle;
        s.ownGrade = GradeOfPoints(own.points);
        s.ownPoints = own.points;
        s.opponentId = other.id;
        s.opponentName = other.handle;
        s.opponentGrade = GradeOfPoints(other.points);
        s.ownCode = code;
        // The window copies the fixture's time, timeOver and boardSize at this point, so a test
        // must set them before startGame.
        s.time = time;
        s.timeOver = timeOver;
        s.roomCode = QStringLiteral("gr");
        s.ownTag = tag;
        s.opponentTag = otherTag;
        s.boardSize = boardSize;
        p.window = std::make_unique<GameWindow>(
            GameWindow::Ports{p.link, p.timers, p.dialogs, p.files, p.clock, nullptr, p.engine}, s);
        // Both lambdas capture the Player by reference, and this works because the players are
        // fixture members that outlive their windows.
        QObject::connect(p.window.get(), &GameWindow::countingRequested, [&p] { ++p.countings; });
        QObject::connect(p.window.get(), &GameWindow::anotherGame, [&p](const AgreedGame &g) { p.another = g; });
        p.window->start();
    }

    // A move by the player whose turn it is, waited for until the other
    // has it and the mover has its acknowledgement.
    void play(Player &mover, Player &other, BoardPoint p)
    {
        // The move number is taken before the click, so the wait can tell when exactly one more
        // move has reached the other side.
        const int before = other.window->board().moveNumber();
        ASSERT_TRUE(mover.window->myTurn());
        mover.window->clickBoard(p);
        mover.window->clickBoard(p);
        // Waiting for the acknowledgement as well lets the next play() start only after the mover
        // is free again.
        ASSERT_TRUE(until([&] { return other.window->board().moveNumber() == before + 1 && !mover.window->awaitingAck(); },
                          {&mover, &other}));
    }

    // n moves each, on two separate rows.
    void playPairs(int n)
    {
        // Both sides click the same coordinates on their own boards, and the other board shows a
        // stone at (20−x, 20−y). So black's (1,3) lands at (19,17) on Sato's board, and the two
        // rows never collide.
        for (int i = 1; i <= n; ++i) {
            ASSERT_NO_FATAL_FAILURE(play(yamada, sato, {i, 3}));
            ASSERT_NO_FATAL_FAILURE(play(sato, yamada, {i, 3}));
        }
    }

    ClubProcess club;
    Player yamada, sato;
    QString time = QStringLiteral("00"); // the agreed time of the games opened
    QString timeOver = QStringLiteral("BB");
    int boardSize = 19;
};

TEST_F(GameEndToEnd, MovesReachTheOtherBoardAndTwoPassesBeginCounting)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    // The watcher enters the table and receives the moves.
    LineClient watcher;
    ASSERT_TRUE(club::testing::memberCheck(club.webPort, kSuzuki.id, kSuzuki.password));
    // The watcher logs in as a bare line client and not as a ClubProgram, so it sees the raw
    // relayed lines.
    ASSERT_TRUE(watcher.login(club.gamePort, QStringLiteral("gr;abc12347;鈴木 10級")));
    watcher.send(QStringLiteral("/5;鈴木"));
    ASSERT_TRUE(watcher.waitFor(QStringLiteral("/CHANNELIN:004")));
    // The pump waits until Yamada's window lists exactly one watcher, so the moves that follow are
    // relayed to that watcher.
    ASSERT_TRUE(until([&] { return yamada.window->watchers().size() == 1; }, {&yamada, &sato}));

    ASSERT_NO_FATAL_FAILURE(playPairs(6));
    // Each side sees the other's stones where it stands on its own board.
    EXPECT_EQ(sato.window->board().stoneAt({19, 17}), StoneColour::Black);
    EXPECT_EQ(yamada.window->board().stoneAt({19, 17}), StoneColour::White);
    // Yamada's first stone, (1,3) on his board, reaches the watcher as a DATA line that carries
    // his '$' tag and 1917.
    EXPECT_TRUE(watcher.waitFor(QStringLiteral("/DATA:$K1917!")));

    yamada.window->pass();
    // Sato passes only once he has seen Yamada's pass, so the two passes arrive in order.
    ASSERT_TRUE(until([&] { return sato.window->opponentPassed(); }, {&yamada, &sato}));
    sato.window->pass();
    ASSERT_TRUE(until([&] { return yamada.window->phase() == Phase::Counting; }, {&yamada, &sato}));
    EXPECT_EQ(sato.window->phase(), Phase::Counting);
    // Each window emits countingRequested exactly once when counting begins.
    EXPECT_EQ(yamada.countings, 1);
    EXPECT_EQ(sato.countings, 1);
}

TEST_F(GameEndToEnd, UndoRefusedThenAcceptedThenResignation)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playPairs(2));
    ASSERT_NO_FATAL_FAILURE(play(yamada, sato, {5, 5}));
    // Sato's fake dialog answers no to the undo request, and the notice on Yamada's side shows the
    // refusal.
    sato.dialogs.answers = {false};
    yamada.window->sendUndo(1);
    ASSERT_TRUE(until([&] { return yamada.window->noticeText() == u"相手が手戻しを受け入れませんでした。"; },
                      {&yamada, &sato}));
    // The refused undo leaves all five moves: two pairs plus Yamada's (5,5).
    EXPECT_EQ(sato.window->board().moveNumber(), 5);
    sato.dialogs.answers = {true};
    yamada.window->sendUndo(1);
    ASSERT_TRUE(until([&] { return yamada.window->board().moveNumber() == 4; }, {&yamada, &sato}));
    EXPECT_EQ(sato.window->board().moveNumber(), 4);
    // One move back returns the turn to Yamada. His (5,5) was shown at (20−5, 20−5) = (15,15) on
    // Sato's board, and that point is now empty.
    EXPECT_TRUE(yamada.window->myTurn());
    EXPECT_FALSE(sato.window->myTurn());
    EXPECT_FALSE(sato.window->board().stoneAt({15, 15}).has_value());

    ASSERT_NO_FATAL_FAILURE(play(yamada, sato, {6, 6}));
    // This yes answers the confirmation that Sato's resign() asks for.
    sato.dialogs.answers = {true};
    sato.window->resign();
    ASSERT_TRUE(until([&] { return yamada.window->phase() == Phase::Over; }, {&yamada, &sato}));
    EXPECT_EQ(sato.window->phase(), Phase::Over);
    EXPECT_EQ(yamada.window->resultText(), u"黒中押し勝ち。");
    EXPECT_EQ(sato.window->resultText(), u"白中押し負け。");
    EXPECT_TRUE(yamada.window->won());
}

TEST_F(GameEndToEnd, StopAgreed)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playPairs(1));
    sato.window->stop();
    // Sato's stop request reaches Yamada as a pending question, and answerYes() accepts it.
    ASSERT_TRUE(until([&] { return yamada.window->question() == GameWindow::Question::Stop; }, {&yamada, &sato}));
    yamada.window->answerYes();
    ASSERT_TRUE(until([&] { return sato.window->phase() == Phase::Over; }, {&yamada, &sato}));
    EXPECT_EQ(yamada.window->phase(), Phase::Over);
    // An agreed stop ends the game with no result text.
    EXPECT_TRUE(sato.window->resultText().isEmpty());
}

TEST_F(GameEndToEnd, AdjournmentThenAnotherGame)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playPairs(1));
    yamada.window->adjourn();
    ASSERT_TRUE(until([&] { return sato.window->question() == GameWindow::Question::Adjourn; }, {&yamada, &sato}));
    sato.window->answerYes();
    ASSERT_TRUE(until([&] { return yamada.window->phase() == Phase::Over; }, {&yamada, &sato}));
    EXPECT_EQ(sato.window->phase(), Phase::Over);

    // Another game: asked, accepted, colours changed on both sides.
    sato.dialogs.answers = {true};
    yamada.window->requestAnotherGame();
    ASSERT_TRUE(until([&] { return yamada.another.has_value() && sato.another.has_value(); }, {&yamada, &sato}));
    // The new game swaps the colours: Yamada had KK and now gets SS.
    EXPECT_EQ(yamada.another->ownCode, u"SS");
    EXPECT_EQ(sato.another->ownCode, u"KK");
}

TEST_F(GameEndToEnd, TheTimeRunsOut)
{
    // The time is set before startGame because open() copies it into each setup.
    time = QStringLiteral("10");
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playPairs(1));
    // Yamada (black, to move) lets his ten minutes run out.
    yamada.timers.advance(600 * 1000);
    EXPECT_EQ(yamada.window->phase(), Phase::Over);
    EXPECT_EQ(yamada.window->resultText(), u"黒時間切れ負け。");
    ASSERT_TRUE(until([&] { return sato.window->phase() == Phase::Over; }, {&yamada, &sato}));
    EXPECT_TRUE(sato.window->won());
    EXPECT_EQ(sato.window->resultText(), u"白時間切れ勝ち。");
    EXPECT_EQ(sato.window->resultKind(), u"時間切れ");
    // Once the game is over, the opponent's clock on Sato's window has stopped.
    EXPECT_FALSE(sato.window->gameClock().opponentRunning());
}

// Two passes on 9 lines, both engines count: each side sees its marks, the
// same result and the other's verdict, and the game ends on both boards.
// Black walls the fourth column, white the sixth: 27 points each, and
// white wins by the 6.5 komi.
TEST_F(GameEndToEnd, CountedGameBothEnginesAgree)
{
    // The library path is fixed at build time. A load failure stops the test and prints the
    // library's error string.
    QuorbanLibrary engine(QStringLiteral(KOBANZA_QUORBAN_LIBRARY));
    ASSERT_TRUE(engine.loaded()) << engine.errorString().toStdString();
    // Both players share one engine object, and it is set before startGame because open() passes
    // p.engine into Ports.
    yamada.engine = &engine;
    sato.engine = &engine;
    boardSize = 9;
    ASSERT_NO_FATAL_FAILURE(startGame());
    // Sato's (4,y) appears on Yamada's board at (6, 10−y), which builds the two walls.
    for (int y = 1; y <= 9; ++y) {
        ASSERT_NO_FATAL_FAILURE(play(yamada, sato, {4, y}));
        ASSERT_NO_FATAL_FAILURE(play(sato, yamada, {4, y}));
    }
    yamada.window->pass();
    ASSERT_TRUE(until([&] { return sato.window->opponentPassed(); }, {&yamada, &sato}));
    sato.window->pass();
    ASSERT_TRUE(until([&] { return yamada.window->phase() == Phase::Counting; }, {&yamada, &sato}));

    for (Player *p : {&yamada, &sato}) {
        // In the counting phase, pass() acts as the count button, and the engine's marks are then
        // expected.
        p->window->pass(); // "計算"
        Counting *c = p->window->counting();
        ASSERT_EQ(c->stage(), Counting::Stage::Marked);
        // This first OK accepts the marks. The result text is checked next, and a second OK
        // accepts it.
        c->pressOk();
    }
    EXPECT_EQ(yamada.window->counting()->resultText(), QStringLiteral("黒6目半負け。"));
    EXPECT_EQ(sato.window->counting()->resultText(), QStringLiteral("白6目半勝ち。"));
    yamada.window->counting()->pressOk();
    sato.window->counting()->pressOk();
    ASSERT_TRUE(until([&] {
        return !yamada.window->counting()->opponentVerdictText().isEmpty()
               && !sato.window->counting()->opponentVerdictText().isEmpty();
    }, {&yamada, &sato}));
    EXPECT_EQ(yamada.window->counting()->opponentVerdictText(), QStringLiteral("相手の計算：白6目半勝ち。"));
    // Yamada's window reports its verdict to Sato in a different form from Sato's own result text.
    EXPECT_EQ(sato.window->counting()->opponentVerdictText(), QStringLiteral("相手の計算：相手の負け"));
    EXPECT_EQ(yamada.window->phase(), Phase::Over);
    EXPECT_EQ(sato.window->phase(), Phase::Over);
    EXPECT_FALSE(yamada.window->won());
    EXPECT_TRUE(sato.window->won());
    // Agreeing verdicts raise no doubt.
    EXPECT_FALSE(yamada.dialogs.shown.contains(QStringLiteral("双方の計算結果が一致しません。対局結果はクラブで確認されます。")));
}

TEST_F(GameEndToEnd, TheOpponentsNameOpensHisProfileFromTheClub)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    // Yamada sends his profile line first, so the club holds it when Sato asks.
    yamada.link.sendMessage(QStringLiteral("/PROFIL山田太郎;東京都;;;10;よろしく"));
    GameWindowMenus &menus = sato.window->menus();
    menus.openMenu(GameWindowMenus::Player::Opponent);
    menus.menuProfile();
    ASSERT_TRUE(until([&] { return menus.profilePanel().visible; }, {&yamada, &sato}));
    // The caption joins the handle with the grade of 2430 points.
    EXPECT_EQ(menus.profilePanel().caption, u"山田 初段");
    EXPECT_EQ(menus.profilePanel().profile.items[Profile::FullName], u"山田太郎");
    EXPECT_EQ(menus.profilePanel().profile.items[Profile::Comment], u"よろしく");
    // The request went to the club, not to the table.
    EXPECT_TRUE(yamada.window->talkText().isEmpty());
    EXPECT_EQ(yamada.window->phase(), Phase::Playing);
}

// A rated game in the ranking room counted by both windows and agreed: the
// club moves both members' points (white wins, 10 - 1 each way) and each
// window keeps its own report. Names relay there as handle and
// grade, then the rank.
TEST_F(GameEndToEnd, CountedRankingGameMovesThePointsOnTheClub)
{
    QuorbanLibrary engine(QStringLiteral(KOBANZA_QUORBAN_LIBRARY));
    ASSERT_TRUE(engine.loaded()) << engine.errorString().toStdString();
    // This lambda connects the link by hand instead of calling signOn. It waits for the
    // SelectCorner prompt, sends the given ranking-room login line, and then waits for /ENTRYNAME.
    const auto enter = [&](Player &p, const TestMember &who, const QString &login) {
        ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
        p.link.setServerHost(QStringLiteral("127.0.0.1"));
        p.link.setServerPort(club.gamePort);
        p.link.connectServer();
        ASSERT_TRUE(waitLine(p, QStringLiteral("SelectCorner")));
        p.link.sendMessage(login);
        ASSERT_TRUE(waitLine(p, QStringLiteral("/ENTRYNAME")));
    };
    ASSERT_NO_FATAL_FAILURE(enter(yamada, kYamada, QStringLiteral("ra;abc1234524300001;山田初段!secr;0:0:0:0;")));
    ASSERT_NO_FATAL_FAILURE(enter(sato, kSato, QStringLiteral("ra;abc1234621500002;佐藤２級!pw22;0:0:0:0;")));
    yamada.link.sendMessage(QStringLiteral("/5;山田初段"));
    ASSERT_TRUE(waitLine(yamada, QStringLiteral("/CHANNELIN:001")));
    sato.link.sendMessage(QStringLiteral("/5;佐藤２級"));
    ASSERT_TRUE(waitLine(sato, QStringLiteral("/CHANNELIN:002")));
    ASSERT_TRUE(club::testing::AgreeGame(yamada, sato));
    yamada.link.sendMessage(QStringLiteral("/FIGHT"));
    sato.link.sendMessage(QStringLiteral("/FIGHT"));
    ASSERT_TRUE(waitLine(sato, QStringLiteral("005fight")));

    const auto openRanked = [&](Player &p, const TestMember &own, const QString &ownName, const QString &ownRank,
                                const TestMember &other, const QString &otherName, const QString &otherRank,
                                const QString &code, QChar tag, QChar otherTag) {
        // The files start from the member's points, so the change after the rated game can be read
        // back from them.
        p.files.setPoints(own.points);
        p.engine = &engine;
        GameSetup s;
        s.ownId = own.id;
        s.ownName = ownName;
        s.ownGrade = ownRank;
        s.ownPoints = own.points;
        s.opponentId = other.id;
        s.opponentName = otherName;
        s.opponentGrade = otherRank;
        s.ownCode = code;
        s.roomCode = QStringLiteral("ra");
        s.ownTag = tag;
        s.opponentTag = otherTag;
        p.window = std::make_unique<GameWindow>(
            GameWindow::Ports{p.link, p.timers, p.dialogs, p.files, p.clock, nullptr, p.engine}, s);
        p.window->start();
    };
    openRanked(yamada, kYamada, QStringLiteral("山田初段"), QStringLiteral("1位"), kSato, QStringLiteral("佐藤２級"),
               QStringLiteral("2位"), QStringLiteral("KK"), u'$', u'\\');
    openRanked(sato, kSato, QStringLiteral("佐藤２級"), QStringLiteral("2位"), kYamada, QStringLiteral("山田初段"),
               QStringLiteral("1位"), QStringLiteral("SS"), u'\\', u'$');
    // Black walls his fourth column (57 points), white the sixth (his
    // fourteenth; 247 points).
    for (int y = 1; y <= 19; ++y) {
        ASSERT_NO_FATAL_FAILURE(play(yamada, sato, {4, y}));
        ASSERT_NO_FATAL_FAILURE(play(sato, yamada, {14, y}));
    }
    yamada.window->pass();
    ASSERT_TRUE(until([&] { return sato.window->opponentPassed(); }, {&yamada, &sato}));
    sato.window->pass();
    ASSERT_TRUE(until([&] { return yamada.window->phase() == Phase::Counting; }, {&yamada, &sato}));
    for (Player *p : {&yamada, &sato}) {
        p->window->pass(); // "計算"
        ASSERT_EQ(p->window->counting()->stage(), Counting::Stage::Marked);
        p->window->counting()->pressOk();
        // The first OK accepts the marks and the second accepts the result, the same two steps as
        // in the 9-line test.
        p->window->counting()->pressOk();
    }
    ASSERT_TRUE(until([&] {
        return !yamada.window->counting()->opponentVerdictText().isEmpty()
               && !sato.window->counting()->opponentVerdictText().isEmpty();
    }, {&yamada, &sato}));
    // Black holds three columns: 3 × 19 = 57. White holds thirteen: 13 × 19 = 247. So 247 − 57 =
    // 190, and with 6.5 komi white wins by 196.5.
    EXPECT_EQ(sato.window->resultText(), QStringLiteral("白196目半勝ち。"));
    EXPECT_EQ(yamada.window->resultText(), QStringLiteral("黒196目半負け。"));
    EXPECT_TRUE(sato.window->lastReport().startsWith(QStringLiteral("-09"))) << sato.window->lastReport().toStdString();
    EXPECT_TRUE(yamada.window->lastReport().startsWith(QStringLiteral("+09")));
    // The points move 9 each way: 2430 − 9 = 2421 for Yamada and 2150 + 9 = 2159 for Sato.
    EXPECT_EQ(yamada.files.points(), 2421);
    EXPECT_EQ(sato.files.points(), 2159);
    // The member script's third field holds the club's points.
    const auto clubPoints = [&](const TestMember &m) {
        // The member script's response body is decoded from CP932, and section index 2 is the
        // third comma-separated field.
        return cp932::decode(club::testing::httpGet(club.webPort, QStringLiteral("cgibin/Manager.cgi?UserID=%1&Password=%2")
                                                                      .arg(m.id, m.password))
                                 .body)
            .section(u',', 2, 2);
    };
    // The club applies the points asynchronously, so the test pumps until Sato's value matches. On
    // failure, the last value seen is printed.
    ASSERT_TRUE(until([&] { return clubPoints(kSato) == u"2159"; }, {&yamada, &sato})) << clubPoints(kSato).toStdString();
    EXPECT_EQ(clubPoints(kYamada), QStringLiteral("2421"));
}

} // namespace
} // namespace kobanza::testing
