#include "board_fixture.h"
#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/counting.h"
#include "game/position_engine.h"
#include "link/link.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;
using Mark = Counting::Mark;
using Stage = Counting::Stage;

namespace {

// An engine that answers what the test says and remembers what it was given.
class ScriptedEngine final : public PositionEngine {
public:
    EngineJudgement judge(int size, const QVector<int> &colours) override
    {
        ++calls;
        givenSize = size;
        given = colours;
        return CheckedJudgement(answer, size, colours);
    }
    EngineJudgement answer;
    int calls = 0;
    int givenSize = 0;
    QVector<int> given;
};

// A 9-line end position: black owns the left, white the right; one dead
// white stone stands in black's area at (2, 2).
GoBoard finalBoard()
{
    return BoardFromRows(9, {".O..XO...",
                             "....XO...",
                             "....XO...",
                             "....XO...",
                             "....XO...",
                             "....XO...",
                             "....XO...",
                             "....XO...",
                             "....XO..."});
}

// The engine's verdict on finalBoard: black territory left, white right, the stone at (2, 1) dead.
QVector<int> statusOf(const GoBoard &b)
{
    QVector<int> s;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            if (x == 2 && y == 1)
                s << 3;
            else if (b.stoneAt({x, y}))
                s << 9;
            else
                s << (x < 5 ? 1 : 2);
        }
    return s;
}

class CountingFixture : public ::testing::Test, protected PortsOnFakes {
protected:
    CountingFixture() { transport.connectToHost(QStringLiteral("club"), 7000); }

    Counting &open(CountingSetup s = setup(), PositionEngine *e = nullptr)
    {
        counting = std::make_unique<Counting>(link, dialogs, files, clock, e ? e : &engine, s);
        QObject::connect(counting.get(), &Counting::verdictSent, [this](bool won) { verdicts << won; });
        counting->begin(finalBoard());
        return *counting;
    }
    static CountingSetup setup()
    {
        CountingSetup s;
        s.own = StoneColour::Black;
        s.ownId = QStringLiteral("abc00001");
        s.ownDisplayName = QStringLiteral("山田 三段");
        s.opponentDisplayName = QStringLiteral("佐藤 ２級");
        s.komiCode = QStringLiteral("K65");
        s.handicapCode = QStringLiteral("KK");
        return s;
    }
    static CountingSetup rated()
    {
        CountingSetup s = setup();
        s.rankingRoom = true;
        s.rated = true;
        return s;
    }

    ScriptedEngine engine;
    std::unique_ptr<Counting> counting;
    QList<bool> verdicts;
};

} // namespace

TEST_F(CountingFixture, EngineMarksThenResultThenVerdict)
{
    engine.answer = {0, statusOf(finalBoard())};
    Counting &c = open();
    EXPECT_EQ(c.guide(), QStringLiteral("「計算」をクリックしてください。"));
    c.pressCount();
    EXPECT_EQ(engine.givenSize, 9);
    EXPECT_EQ(engine.given[1], 2);  // (2, 1) white
    EXPECT_EQ(engine.given[4], 1);  // (5, 1) black
    EXPECT_EQ(c.stage(), Stage::Marked);
    EXPECT_EQ(c.mark({2, 1}), Mark::Dead);
    EXPECT_EQ(c.mark({1, 1}), Mark::BlackTerritory);
    EXPECT_EQ(c.mark({9, 9}), Mark::WhiteTerritory);
    EXPECT_TRUE(c.okVisible());
    EXPECT_EQ(c.manualCaption(), QStringLiteral("手計算"));
    EXPECT_TRUE(c.redText().startsWith(QStringLiteral("死石に×印")));

    c.pressOk();
    // Black: 35 territory + the dead stone's point; its prisoner too.
    // White: 27 territory + komi 6.
    const QStringList expected{QStringLiteral(" 　　 ［黒］［白］"), QStringLiteral("地　：  36    27"),
                               QStringLiteral("ハマ：   1     0"),   QStringLiteral("コミ：   0     6"),
                               QStringLiteral("合計：  37    33"),   QStringLiteral("黒3目半勝ち"),
                               QStringLiteral("もう一度ＯＫをクリックしてください。")};
    EXPECT_EQ(c.panelLines(), expected);
    EXPECT_EQ(c.stage(), Stage::Shown);
    EXPECT_TRUE(c.won());
    EXPECT_EQ(c.resultText(), QStringLiteral("黒3目半勝ち。"));

    c.pressOk();
    EXPECT_EQ(c.stage(), Stage::Sent);
    EXPECT_FALSE(c.okEnabled());
    EXPECT_EQ(transport.sentLines().last(), QStringLiteral("/END/KEISANKATIabc00001@黒3目半勝ち。"));
    EXPECT_EQ(verdicts, QList<bool>{true});
    c.pressOk();
    EXPECT_EQ(verdicts.size(), 1);
}

TEST_F(CountingFixture, SecondCountPressDoesNothing)
{
    engine.answer = {0, statusOf(finalBoard())};
    Counting &c = open();
    c.pressCount();
    c.pressCount();
    EXPECT_EQ(engine.calls, 1);
}

// 1 undecided, -2 failed, and -1 (not run) or an unusable answer: all go
// to counting by hand and tell the club; no provisional loss is left.
TEST_F(CountingFixture, EngineThatCannotCountLeadsToHandCounting)
{
    QVector<int> garbage = statusOf(finalBoard());
    garbage[0] = 9; // a live stone on an empty point
    const struct {
        int result;
        QVector<int> status;
        const char *line;
        bool undecided;
    } cases[] = {{1, {}, "/FUNOUKIFU", true},
                 {-2, {}, "/FUSEIKIFU", false},
                 {-1, {}, "/FUSEIKIFU", false},
                 {7, {}, "/FUSEIKIFU", false},
                 {0, garbage, "/FUSEIKIFU", false},
                 {0, {1, 2}, "/FUSEIKIFU", false}};
    for (const auto &k : cases) {
        dialogs.shown.clear();
        engine.answer = {k.result, k.status};
        Counting &c = open(rated());
        c.pressCount();
        EXPECT_TRUE(c.automaticFailed()) << k.result;
        EXPECT_TRUE(c.gameButtonsHidden());
        EXPECT_TRUE(c.panelVisible());
        EXPECT_FALSE(c.okVisible());
        EXPECT_EQ(transport.sentLines().last(), QString::fromLatin1(k.line)) << k.result;
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].startsWith(QStringLiteral("自動計算出来ません。")), k.undecided);
        // Hand counting is open to the player.
        c.pressManual();
        EXPECT_TRUE(c.marking()) << k.result;
    }
}

TEST_F(CountingFixture, MissingEngineLibraryMeansHandCounting)
{
    QuorbanLibrary missing(dir.filePath(QStringLiteral("no/libquorban.so")));
    EXPECT_FALSE(missing.loaded());
    Counting &c = open(setup(), &missing);
    c.pressCount();
    EXPECT_TRUE(c.automaticFailed());
    EXPECT_EQ(transport.sentLines().last(), QStringLiteral("/FUSEIKIFU"));
}

// The provisional loss stays in the file of unreported results; the
// history only ever gets the real result.
TEST_F(CountingFixture, ProvisionalDefaultUntilTheVerdict)
{
    files.writeText(files::PointsHistory, QStringLiteral("-1126 1 11K1K600old"));
    engine.answer = {0, statusOf(finalBoard())};
    Counting &c = open(rated());
    c.pressCount();
    EXPECT_EQ(files.readText(files::UnreportedResult), QStringLiteral("+302612131K1K6NO佐藤 ２級"));
    EXPECT_EQ(files.readText(files::UnreportedResultName), QStringLiteral("山田 三段"));
    EXPECT_EQ(files.readText(files::PointsHistory), QStringLiteral("-1126 1 11K1K600old"));
    c.pressOk();
    EXPECT_TRUE(c.panelLines().last().startsWith(QStringLiteral("納得したらもう一度")));
    c.pressOk();
    EXPECT_FALSE(files.exists(files::UnreportedResult));
    EXPECT_FALSE(files.exists(files::UnreportedResultName));
    // Won as black: 10 + 1.
    const QString report = QStringLiteral("-112612131K1K603佐藤 ２級");
    EXPECT_EQ(files.readText(files::PointsHistory), report + QStringLiteral("-1126 1 11K1K600old"));
    EXPECT_EQ(transport.sentLines().last(),
              QStringLiteral("/END/KEISANKATIabc00001") + report + QStringLiteral("@黒3目半勝ち。"));
}

// A tournament game's verdict carries the tournament fields in place of a
// result report: the mark, the date and the record, no points, and the
// points and history files stay as they were.
TEST_F(CountingFixture, TournamentVerdictCarriesTheTournamentFields)
{
    files.writeText(files::PointsHistory, QStringLiteral("-1126 1 11K1K600old"));
    files.setPoints(2000);
    engine.answer = {0, statusOf(finalBoard())};
    CountingSetup s = setup();
    s.tournamentFields = true;
    Counting &c = open(s);
    c.pressCount();
    c.pressOk();
    c.pressOk();
    EXPECT_EQ(transport.sentLines().last(),
              QStringLiteral("/END/KEISANKATIabc00001○2612131K1K603佐藤 ２級@黒3目半勝ち。"));
    EXPECT_EQ(files.readText(files::PointsHistory), QStringLiteral("-1126 1 11K1K600old"));
    EXPECT_EQ(files.points(), 2000);
}

// A counted ranking game moves the own points and grade and names the last
// opponent, like any other ranking result: black wins 10 + 1, white loses
// 10 - (-1) = 11, points near a band edge change the grade.
TEST_F(CountingFixture, CountedRankingResultMovesPointsAndGrade)
{
    struct Case {
        StoneColour own;
        int points;
        int after;
        const char16_t *grade;
    } cases[] = {
        {StoneColour::Black, 2355, 2366, u"初段"}, // won by 3.5
        {StoneColour::White, 2365, 2354, u"１級"}, // lost by 3.5
        {StoneColour::White, 5, 0, u""},          // never below 0, grade left alone
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.points);
        files.setPoints(k.points);
        files.remove(files::GradeText);
        files.remove(files::LastOpponent);
        engine.answer = {0, statusOf(finalBoard())};
        CountingSetup s = rated();
        s.own = k.own;
        s.ownPoints = k.points;
        s.opponentName = QStringLiteral("佐藤");
        Counting &c = open(s);
        c.pressCount();
        c.pressOk();
        c.pressOk();
        EXPECT_EQ(files.points(), k.after);
        EXPECT_EQ(files.readText(files::GradeText).trimmed(), QString::fromUtf16(k.grade));
        EXPECT_EQ(files.readText(files::LastOpponent).trimmed(), QStringLiteral("佐藤"));
    }
}

TEST_F(CountingFixture, LossIsReportedWithoutText)
{
    engine.answer = {0, statusOf(finalBoard())};
    CountingSetup s = setup();
    s.own = StoneColour::White;
    Counting &c = open(s);
    c.pressCount();
    c.pressOk();
    EXPECT_FALSE(c.won());
    EXPECT_EQ(c.resultText(), QStringLiteral("白3目半負け。"));
    EXPECT_EQ(c.resultMark(), QStringLiteral("×"));
    c.pressOk();
    EXPECT_EQ(transport.sentLines().last(), QStringLiteral("/END/KEISANMAKEabc00001"));
}

// By hand: the dead white stone is taken off with two clicks and counts as
// a prisoner as well as a point of black's territory; a rated game whose
// engine count succeeded tells the club.
TEST_F(CountingFixture, HandCountRemovesDeadStonesAndScans)
{
    engine.answer = {0, statusOf(finalBoard())};
    Counting &c = open(rated());
    c.pressCount();
    c.pressManual();
    EXPECT_TRUE(c.marking());
    EXPECT_EQ(c.manualCaption(), QStringLiteral("結果表示"));
    EXPECT_FALSE(c.okVisible());
    EXPECT_EQ(c.mark({2, 1}), Mark::None);
    c.pressPoint({2, 1}, true);
    EXPECT_EQ(c.mark({2, 1}), Mark::Selected);
    c.pressPoint({2, 1}, true);
    EXPECT_EQ(c.cell({2, 1}), cell::Empty);
    EXPECT_TRUE(c.guide().startsWith(QStringLiteral("死石が完全に取り除かれたか")));
    // A right click cancels a selection.
    c.pressPoint({5, 5}, true);
    c.pressPoint({5, 5}, false);
    EXPECT_EQ(c.cell({5, 5}), cell::Black);

    c.pressManual();
    EXPECT_EQ(c.stage(), Stage::Shown);
    EXPECT_TRUE(c.okVisible());
    EXPECT_EQ(c.mark({1, 1}), Mark::BlackTerritory);
    EXPECT_EQ(c.mark({2, 1}), Mark::BlackTerritory);
    EXPECT_EQ(c.mark({9, 1}), Mark::WhiteTerritory);
    EXPECT_EQ(c.blackPrisoners(), 1);
    EXPECT_EQ(c.resultText(), QStringLiteral("黒3目半勝ち。"));
    EXPECT_EQ(c.panelLines().last(), QStringLiteral("良ければ「ＯＫ」を、やり直す場合もう一度「手計算」をクリックしてください。"));
    EXPECT_FALSE(c.panelLines().join(u'\n').contains(QStringLiteral("納得したら")));
    EXPECT_EQ(transport.sentLines().last(), QStringLiteral("/TEKEISAN黒3目半勝ち。"));

    // Starting over brings the board back.
    c.pressManual();
    EXPECT_EQ(c.cell({2, 1}), cell::White);
    EXPECT_EQ(c.blackPrisoners(), 0);
}

TEST_F(CountingFixture, FillingNeutralPointsAlternatesColours)
{
    engine.answer = {1, {}};
    Counting &c = open();
    c.pressCount();
    c.pressManual();
    c.pressPoint({1, 9}, true);
    c.pressPoint({2, 9}, true);
    c.pressPoint({3, 9}, false);
    EXPECT_EQ(c.cell({1, 9}), cell::Black);
    EXPECT_EQ(c.cell({2, 9}), cell::White);
    EXPECT_EQ(c.cell({3, 9}), cell::Empty);
}

TEST_F(CountingFixture, OpponentsVerdictIsShownAndAClashReported)
{
    engine.answer = {0, statusOf(finalBoard())};
    Counting &c = open();
    // Our own verdict echoed back is not the opponent's.
    EXPECT_FALSE(c.handleMessage(QStringLiteral("山田 三段:/END/KEISANKATIabc00001@黒3目半勝ち。")));
    EXPECT_TRUE(c.handleMessage(QStringLiteral("佐藤 ２級:/END/KEISANKATIabc00002@白半目勝ち。")));
    EXPECT_EQ(c.opponentVerdictText(), QStringLiteral("相手の計算：白半目勝ち。"));
    c.pressCount();
    c.pressOk();
    c.pressOk();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(), QStringLiteral("双方の計算結果が一致しません。対局結果はクラブで確認されます。"));
}

TEST(TerritoryScan, RegionsBoundedByOneColourAndMixedRows)
{
    // Rows of a 5-line board: X black, O white; expected marks b, w, '.'.
    const struct {
        const char *name;
        std::array<const char *, 5> rows;
        std::array<const char *, 5> marks;
    } cases[] = {
        {"split board",
         {".X.O.", ".X.O.", ".X.O.", ".X.O.", ".X.O."},
         {"bX.Ow", "bX.Ow", "bX.Ow", "bX.Ow", "bX.Ow"}},
        {"black corner wall",
         {"..X..", "..X..", "XXX..", ".....", "....."},
         {"bbXbb", "bbXbb", "XXXbb", "bbbbb", "bbbbb"}},
        {"white below black in one column",
         {"XXXXX", ".....", "OOOOO", ".....", "....."},
         {"XXXXX", ".....", "OOOOO", "wwwww", "wwwww"}},
    };
    for (const auto &k : cases) {
        QVector<int> cells;
        for (const char *r : k.rows)
            for (int x = 0; x < 5; ++x)
                cells << (r[x] == 'X' ? cell::Black : r[x] == 'O' ? cell::White : cell::Empty);
        ScanTerritory(cells, 5);
        for (int y = 0; y < 5; ++y) {
            std::string got;
            for (int x = 0; x < 5; ++x) {
                const int v = cells[y * 5 + x];
                got += v == cell::Black ? 'X' : v == cell::White ? 'O' : v == 5 ? 'b' : v == 4 ? 'w' : '.';
            }
            EXPECT_EQ(got, k.marks[y]) << k.name << " row " << y + 1;
        }
    }
}

// The real engine through its library, on 9 and on 21 lines.
TEST(QuorbanLibraryTest, CountsAClearPositionOnEverySize)
{
    QuorbanLibrary engine(QStringLiteral(KOBANZA_QUORBAN_LIBRARY));
    ASSERT_TRUE(engine.loaded()) << engine.errorString().toStdString();
    for (int size : {9, 13, 19, 21}) {
        // Black wall on column 4, white wall on column 6.
        QVector<int> colours(size * size, 0);
        for (int y = 1; y <= size; ++y) {
            colours[(y - 1) * size + 3] = 1;
            colours[(y - 1) * size + 5] = 2;
        }
        const EngineJudgement j = engine.judge(size, colours);
        ASSERT_EQ(j.result, 0) << size;
        EXPECT_EQ(j.status[0], 1) << size;                   // (1, 1) black's
        EXPECT_EQ(j.status[size - 1], 2) << size;            // (size, 1) white's
        EXPECT_EQ(j.status[3], 9) << size;                   // the wall lives
        EXPECT_EQ(j.status[4], 0) << size;                   // the seam is no one's
    }
}
