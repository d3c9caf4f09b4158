// The game window's count: two passes open it, the board clicks and the
// opponent's verdict reach it, the own verdict ends the game.

#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/counting.h"
#include "game/game_clock.h"
#include "records/game_records.h"
#include "game/game_window.h"
#include "game/position_engine.h"
#include "link/link.h"
#include "printers.h"
#include "wire/cp932.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Phase = GameWindow::Phase;

namespace {

const QString kOpp = u"佐藤 ２級:"_qs;

// Empty points left of the middle are black's, the others white's; a
// white stone at (3, 3) is dead. `result` other than 0 fails the count.
class HalfBoardEngine final : public PositionEngine {
public:
    EngineJudgement judge(int size, const QVector<int> &colours) override
    {
        given = colours;
        EngineJudgement j{result, {}};
        for (int i = 0; i < colours.size(); ++i) {
            const int x = i % size + 1, y = i / size + 1;
            if (x == 3 && y == 3 && colours[i] == 2)
                j.status << 3;
            else if (colours[i] != 0)
                j.status << 9;
            else
                j.status << (x <= size / 2 ? 1 : 2);
        }
        return j;
    }
    int result = 0;
    QVector<int> given;
};

class CountFixture : public ::testing::Test, protected PortsOnFakes {
protected:
    CountFixture() { transport.connectToHost(QStringLiteral("club"), 7000); }

    // 山田 三段 (black, "$") against 佐藤 ２級 in the ranking room with 30
    // minutes each, six moves each; then he passes after us: the count is open.
    GameWindow &countedGame(const QString &room = u"ra"_qs)
    {
        playedGame(room);
        window->pass();
        say(u"/DOKT0!"_qs);
        say(u"/PASS:\\"_qs);
        EXPECT_EQ(window->phase(), Phase::Counting);
        sent(); // what was sent so far is seen
        return *window;
    }
    GameWindow &playedGame(const QString &room)
    {
        GameSetup s;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.ownPoints = 2710;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.komi = u"K65"_qs;
        s.time = u"30"_qs;
        s.roomCode = room;
        window = std::make_unique<GameWindow>(
            GameWindow::Ports{link, timers, dialogs, files, clock, nullptr, &engine}, std::move(s));
        window->start();
        for (int i = 1; i <= 6; ++i) {
            window->clickBoard({i + 3, 1});
            window->clickBoard({i + 3, 1});
            say(u"/DOKT0!"_qs);
            // White's stones: (3, 3) stands alone in black's area.
            say(u"/DATA:\\S"_qs + (i == 1 ? u"0303"_qs : PointCode({i + 10, 19})) + u'!');
        }
        return *window;
    }
    void say(const QString &text)
    {
        receive(kOpp + text);
        ticks(1);
    }
    void ticks(int n) { timers.advance(qint64(n) * GameWindow::kTickMs); }

    HalfBoardEngine engine;
    std::unique_ptr<GameWindow> window;
};

} // namespace

// 19 lines, black: 9 columns of territory (less the own stones and the dead
// stone's point) against 10, komi 6.5 for white.
TEST_F(CountFixture, CountedWinEndsTheGameWithTheVerdictAndTheRecord)
{
    files.setPoints(2710);
    files.writeText(files::PointsHistory, u"-1126 1 11K1K600old"_qs);
    GameWindow &w = countedGame();
    Counting *c = w.counting();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->size(), 19);
    EXPECT_EQ(c->cell({3, 3}), cell::White);

    w.pass(); // "計算"
    EXPECT_EQ(engine.given[2 * 19 + 2], 2);
    EXPECT_EQ(c->stage(), Counting::Stage::Marked);
    EXPECT_EQ(c->mark({3, 3}), Counting::Mark::Dead);
    EXPECT_EQ(c->mark({1, 1}), Counting::Mark::BlackTerritory);
    EXPECT_EQ(c->mark({19, 1}), Counting::Mark::WhiteTerritory);
    EXPECT_TRUE(w.playButtonsShown());
    w.pass(); // a second press does nothing
    EXPECT_EQ(c->stage(), Counting::Stage::Marked);
    EXPECT_TRUE(files.exists(files::UnreportedResult));

    c->pressOk();
    // Black: 9 × 19 points less 6 own stones and the dead one = 164, the dead
    // stone's point 1, prisoner 1; white: 10 × 19 less 5 stones = 185, komi 6.
    EXPECT_EQ(c->outcome()->blackTotal, 166);
    EXPECT_EQ(c->outcome()->whiteTotal, 191);
    EXPECT_FALSE(c->won());
    c->pressOk();
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_FALSE(w.won());
    EXPECT_EQ(w.resultMark(), u"×"_qs);
    EXPECT_EQ(w.resultText(), u"黒25目半負け。"_qs);
    EXPECT_EQ(w.resultKind(), u"25目半"_qs);
    // Black loses 10 − 1 points.
    const QString report = u"+092612131K1K625佐藤 ２級"_qs;
    EXPECT_EQ(w.lastReport(), report);
    EXPECT_EQ(sent(), QStringList{u"/END/KEISANMAKEabc00001"_qs + report});
    EXPECT_EQ(files.points(), 2701);
    EXPECT_EQ(files.readText(files::LastOpponent).trimmed(), u"佐藤"_qs);
    EXPECT_TRUE(files.readText(files::PointsHistory).startsWith(report));
    EXPECT_FALSE(files.exists(files::UnreportedResult));
    EXPECT_TRUE(w.endButtonsShown());
    // The loser's farewell after two seconds.
    ticks(3);
    EXPECT_TRUE(sent().isEmpty());
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"/MSG:$どうも有難うございました。またよろしくお願いします。"_qs});
}

// The engine fails: the play buttons go, the club is told, and the board
// clicks count by hand; the win is reported with its text.
TEST_F(CountFixture, FailedEngineLeadsToHandCountThroughTheBoard)
{
    engine.result = -2;
    GameWindow &w = countedGame(u"gr"_qs);
    w.pass();
    Counting *c = w.counting();
    EXPECT_TRUE(c->automaticFailed());
    EXPECT_FALSE(w.playButtonsShown());
    EXPECT_EQ(sent(), QStringList{u"/FUSEIKIFU"_qs});
    EXPECT_EQ(dialogs.shown.size(), 1);

    c->pressManual();
    w.clickBoard({3, 3});
    w.clickBoard({3, 3});
    EXPECT_EQ(c->cell({3, 3}), cell::Empty);
    // The right button on an empty point changes nothing.
    w.clickBoard({2, 2}, true);
    EXPECT_EQ(c->cell({2, 2}), cell::Empty);
    c->pressManual(); // "結果表示"
    EXPECT_EQ(c->stage(), Counting::Stage::Shown);
    c->pressOk();
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_TRUE(w.won());
    EXPECT_EQ(w.resultMark(), u"○"_qs);
    // Not rated outside the ranking room: no report, the text after "@".
    EXPECT_TRUE(w.lastReport().isEmpty());
    EXPECT_EQ(sent().value(0), u"/END/KEISANKATIabc00001@"_qs + w.resultText());
}

// Only the opponent's verdict counts: the own echo and a watcher's line
// that looks like one are not his.
TEST_F(CountFixture, OpponentsVerdictReachesTheCount)
{
    GameWindow &w = countedGame();
    transport.queueRead(cp932::encode(u"見物 初段:/END/KEISANKATIabc00009@白1目半勝ち。\r\n"
                                      u"山田 三段:/END/KEISANKATIabc00001@黒1目半勝ち。\r\n"_qs));
    ticks(1);
    EXPECT_TRUE(w.counting()->opponentVerdictText().isEmpty());
    say(u"/END/KEISANKATIabc00002@白17目半勝ち。"_qs);
    EXPECT_EQ(w.counting()->opponentVerdictText(), u"相手の計算：白17目半勝ち。"_qs);
    EXPECT_EQ(w.phase(), Phase::Counting);
}

// A pass in a ranking game asks the engine first: only a position it could
// judge holds the opponent's clock on this client; an undecided region or a
// failure leaves it running, and so do other rooms.
TEST_F(CountFixture, OwnPassInARankingGameHoldsTheOpponentsClockWhenJudged)
{
    struct Case {
        const char16_t *room;
        int result;
        bool held;
    } cases[] = {{u"ra", 0, true}, {u"ra", 1, false}, {u"ra", -2, false}, {u"ra", -1, false}, {u"gr", 0, false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.result);
        engine.result = k.result;
        engine.given.clear();
        GameWindow &w = playedGame(QString::fromUtf16(k.room));
        w.pass();
        say(u"/DOKT0!"_qs);
        EXPECT_EQ(w.phase(), Phase::Playing);
        EXPECT_EQ(engine.given.size(), k.room == std::u16string_view(u"ra") ? 19 * 19 : 0);
        EXPECT_EQ(w.gameClock().opponentRunning(), !k.held);
    }
}

// The counted game's record in the own format: the record, its index line
// with the counted result, and the message.
TEST_F(CountFixture, RecordOfACountedGameInTheOwnFormat)
{
    files.writeText(files::RecordFormat, u"kbf"_qs);
    GameWindow &w = countedGame();
    w.pass();
    w.counting()->pressOk();
    w.counting()->pressOk();
    dialogs.answers = {true};
    w.nextGame(); // "棋譜保存しますか？" yes
    EXPECT_EQ(w.savedRecord(), u"utikif/kif0.kbf"_qs);
    EXPECT_EQ(dialogs.shown.last(), u"保存しました。"_qs);
    const RecordRead read = ReadOwnRecordFile(dir.filePath(w.savedRecord()));
    ASSERT_TRUE(read.record) << read.error.toStdString();
    EXPECT_EQ(read.record->firstLine, u"2026年12月13日(日)"_qs);
    EXPECT_EQ(read.record->secondLine, u"白：佐藤 ２級"_qs);
    EXPECT_EQ(read.record->thirdLine, u"黒：山田 三段"_qs);
    EXPECT_EQ(read.record->entries.size(), 14);
    EXPECT_EQ(read.record->entries.constLast(), u"S0000"_qs);
    EXPECT_EQ(read.record->result, u"黒25目半負け。"_qs);
    EXPECT_EQ(files.readText(u"utikif/kiftl.txt"_qs).trimmed(),
              u"(    0) 2026年12月13日(日) 白：佐藤 ２級 互先 ×25目半"_qs);
}

// SGF by the setting or through "SGF保存": the file chosen in the dialog,
// passes and the counted result in SGF form; a cancelled dialog saves nothing.
TEST_F(CountFixture, RecordAsSgfThroughTheDialog)
{
    files.writeText(files::RecordFormat, u"sgf"_qs);
    GameWindow &w = countedGame();
    w.pass();
    w.counting()->pressOk();
    w.counting()->pressOk();
    const QString path = dir.filePath(u"game"_qs);
    dialogs.fileNames = {path};
    w.saveRecord();
    EXPECT_EQ(dialogs.shown.last(), u"保存終了しました。"_qs);
    QFile f(path + u".sgf"_qs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sgf = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(sgf.contains(u"RE[W+25.5]"_qs)) << sgf.toStdString();
    EXPECT_TRUE(sgf.contains(u"PB[山田]"_qs));
    EXPECT_TRUE(sgf.contains(u";B[]"_qs));
    EXPECT_TRUE(sgf.contains(u";W[cc]"_qs));

    dialogs.shown.clear();
    dialogs.fileNames = {QString()};
    w.exportSgf();
    EXPECT_EQ(dialogs.shown, QStringList{u"SGF保存"_qs}); // the dialog alone, no message
}
