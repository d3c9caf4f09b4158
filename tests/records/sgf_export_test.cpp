// SGF written from game records, read back by real SGF readers: GNU Go
// over GTP and @sabaki/sgf under node. A reader that is not installed
// skips its checks with a message (scripts/setup installs both).
#include "records/game_records.h"
#include "board/go_board.h"
#include "records/sgf_writer.h"
#include "wire/cp932.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;

namespace {

// Looks for gnugo on PATH, then in /usr/games. An empty result means the callers skip their
// checks.
QString gnugoPath()
{
    QString p = QStandardPaths::findExecutable(QStringLiteral("gnugo"));
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(QStringLiteral("gnugo"), {QStringLiteral("/usr/games")});
    return p;
}

QString sabakiScript()
{
    // Fixed at build time from KOBANZA_SOURCE_DIR. The test expects the script to print JSON
    // holding "props" and "moves" for the SGF path it is given.
    return QStringLiteral(KOBANZA_SOURCE_DIR "/tests/records/sgf_readers/sabaki_moves.js");
}

QString sabakiModules()
{
    // Handed to node as NODE_PATH, so the script's require of @sabaki/sgf resolves here.
    return QStringLiteral(KOBANZA_SOURCE_DIR "/.npm-tools/node_modules");
}

// Needs both node on PATH and the package's package.json; if either is missing, the Sabaki test
// skips.
bool sabakiInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() &&
           QFile::exists(sabakiModules() + QStringLiteral("/@sabaki/sgf/package.json"));
}

// A game with captures, passes and (when asked) handicap stones: random
// legal moves from a fixed seed, played on the client's board model.
struct PlayedGame {
    // The record that gets written to disk and read back by the external readers.
    SgfRecord sgf;
    // The position after every played move, which serves as the expected final position; the
    // closing passes leave its stones unchanged.
    GoBoard board;
};

// Plays a repeatable game: the fixed seed makes every run produce the same moves. For size 9 with
// 81 moves, turns 22, 45 and 68 are forced passes, and every other turn passes only if 50 random
// points all fail the board's legality test. The two closing passes bring the record to 83 moves.
PlayedGame playGame(int size, int stones, int moves, quint32 seed)
{
    PlayedGame g{{}, GoBoard(size)};
    g.sgf.boardSize = size;
    g.sgf.date = QDate(2026, 12, 13);
    // The name holds ']' and '\', both of which SGF must escape; the Sabaki test compares PB
    // against this exact string.
    g.sgf.blackName = QStringLiteral("黒田]\\");
    g.sgf.blackGrade = QStringLiteral("三段");
    g.sgf.whiteName = QStringLiteral("白石 次郎");
    g.sgf.whiteGrade = QStringLiteral("15級");
    g.sgf.komiCode = stones >= 2 ? QStringLiteral("K00") : QStringLiteral("K65");
    // The Sabaki test expects this text to come out as RE[W+3.5].
    g.sgf.resultText = QStringLiteral("白3目半勝ち。");
    g.sgf.handicap.stones = stones;
    // Stones go on the board only from two stones up, the same threshold at which the writer emits
    // HA and AB.
    if (stones >= 2)
        g.board.placeHandicap(g.sgf.handicap);
    QRandomGenerator rng(seed);
    // In a handicap game White makes the first move.
    StoneColour turn = stones >= 2 ? StoneColour::White : StoneColour::Black;
    for (int i = 0; i < moves; ++i) {
        Move m = Move::pass(turn);
        if (i % 23 != 22) {
            for (int tries = 0; tries < 50; ++tries) {
                // Both coordinates fall in 1..size.
                const BoardPoint p{int(rng.bounded(size)) + 1, int(rng.bounded(size)) + 1};
                // Only moves the board accepts are recorded, so the record and the board never
                // disagree.
                if (g.board.testOwnMove(p, turn) == GoBoard::Verdict::Accepted) {
                    m = Move::stone(turn, p);
                    break;
                }
            }
        }
        if (m.isPass())
            g.board.passOwn(turn);
        else
            g.board.play(m);
        g.sgf.moves << m;
        // Colours alternate on passes as well as on stones.
        turn = Opponent(turn);
    }
    g.sgf.moves << Move::pass(turn) << Move::pass(Opponent(turn));
    return g;
}

QString gtpVertex(BoardPoint p, int size)
{
    const QString letters = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZ");
    return letters[p.x - 1] + QString::number(size - p.y + 1);
}

// Returns a set so that comparisons ignore the order in which GNU Go lists its stones.
QSet<QString> stonesOf(const GoBoard &b, StoneColour c)
{
    QSet<QString> out;
    for (int y = 1; y <= b.size(); ++y)
        for (int x = 1; x <= b.size(); ++x)
            if (b.stoneAt({x, y}) == c)
                out.insert(gtpVertex({x, y}, b.size()));
    return out;
}

// GTP answers "= ..." separated by blank lines.
QStringList gtpAnswers(const QString &gnugo, const QString &commands)
{
    // All commands are written at once; closing stdin lets GNU Go finish after "quit". The answers
    // are split on blank lines, and empty blocks are dropped.
    QProcess p;
    p.start(gnugo, {QStringLiteral("--mode"), QStringLiteral("gtp")});
    p.write(commands.toUtf8());
    p.closeWriteChannel();
    // The result of the wait is not checked; a timeout shows up as too few answers in the count
    // assertion.
    p.waitForFinished(60000);
    QStringList answers;
    for (const QString &block : QString::fromUtf8(p.readAllStandardOutput()).split(QStringLiteral("\n\n"))) {
        if (!block.trimmed().isEmpty())
            answers << block.trimmed();
    }
    return answers;
}

// Takes "= A1 B2" to {"A1","B2"}; a bare "=" gives an empty set.
QSet<QString> vertexSet(QString answer)
{
    answer.remove(0, 1); // "="
    const QStringList v = answer.split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(v.begin(), v.end());
}

// The path is returned even if the file could not be opened, in which case the reader fails later.
QString writeSgf(const QTemporaryDir &dir, const SgfRecord &sgf, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(SgfBytes(sgf));
    return path;
}

} // namespace

// Each Japanese result text maps to an RE value: a loss by one side is written as a win for the
// other, full-width digits are read, and unrecognised text gives an empty string.
TEST(SgfExport, ResultsInSgfForm)
{
    const struct {
        const char16_t *text;
        const char *re;
    } cases[] = {
        {u"黒中押し勝ち。", "B+R"}, {u"白中押し勝ち。", "W+R"},   {u"白時間切れ勝ち。", "W+T"},
        {u"黒時間切れ勝ち。", "B+T"}, {u"黒2目半勝ち。", "B+2.5"}, {u"白2目半負け。", "B+2.5"},
        {u"黒12目勝ち。", "B+12"},  {u"白半目勝ち。", "W+0.5"},   {u"黒半目負け。", "W+0.5"},
        {u"ジゴ白勝ち。", "0"},      {u"ジゴ黒負け。", "0"},       {u"黒３目半勝ち。", "B+3.5"},
        {u"途中までの保存のため以下略。", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SgfResult(QString::fromUtf16(c.text)), QString::fromLatin1(c.re)) << QString::fromUtf16(c.text).toStdString();
}

TEST(SgfExport, HeaderPropertiesAndMoves)
{
    SgfRecord r;
    r.boardSize = 21;
    r.date = QDate(2004, 3, 5);
    r.place = SgfPlace(QStringLiteral("gr"), 21);
    r.blackName = QStringLiteral("a]b\\c");
    r.blackGrade = QStringLiteral("初段");
    r.whiteName = QStringLiteral("山田");
    r.komiCode = QStringLiteral("S65");
    r.timeCode = QStringLiteral("30");
    r.timeOverCode = QStringLiteral("CC");
    r.blackSeconds = 120;
    r.resultText = QStringLiteral("黒2目半勝ち。");
    r.moves = {Move::stone(StoneColour::Black, {21, 1}), Move::pass(StoneColour::White)};
    // FormatSgf puts one property or move per line; SkipEmptyParts drops the empty piece left
    // after the final newline.
    const QStringList lines = FormatSgf(r).split(u'\n', Qt::SkipEmptyParts);
    // The order must match exactly. PB escapes ']' and '\', and the point {21,1} becomes "ua"
    // (x=21 gives 'u', y=1 gives 'a').
    const QStringList expected{QStringLiteral("(;GM[1]FF[4]CA[UTF-8]AP[Kobanza]"),
                               QStringLiteral("SZ[21]"),
                               QStringLiteral("GN[Kobanza]"),
                               QStringLiteral("DT[2004-03-05]"),
                               QStringLiteral("PC[一般対局室]"),
                               QStringLiteral("PB[a\\]b\\\\c]"),
                               QStringLiteral("PW[山田]"),
                               QStringLiteral("BR[1d]"),
                               QStringLiteral("KM[-6.5]"),
                               QStringLiteral("TM[1800]"),
                               QStringLiteral("OT[1x30 byo-yomi]"),
                               QStringLiteral("BL[120]"),
                               QStringLiteral("RE[B+2.5]"),
                               QStringLiteral("C[黒2目半勝ち。]"),
                               QStringLiteral(";B[ua]"),
                               QStringLiteral(";W[]"),
                               QStringLiteral(")")};
    EXPECT_EQ(lines, expected);
}

TEST(SgfExport, HandicapOnlyFromTwoStonesAndWithItsStones)
{
    SgfRecord r;
    r.boardSize = 9;
    r.handicap.stones = 0;
    // With zero stones, neither HA nor AB appears.
    EXPECT_FALSE(FormatSgf(r).contains(QStringLiteral("HA[")));
    EXPECT_FALSE(FormatSgf(r).contains(QStringLiteral("AB[")));
    r.handicap.stones = 2;
    const QString text = FormatSgf(r);
    // AB must come directly after HA.
    EXPECT_TRUE(text.contains(QStringLiteral("HA[2]\nAB[")));
    // Only AB holds several values here, so one "][" means exactly two handicap points.
    EXPECT_EQ(text.count(QStringLiteral("][")) + 1, 2);
}

// White comes from the second line and Black from the third. The date is parsed despite the
// trailing "<", and the full-width "２子局" gives two stones.
TEST(SgfExport, OwnRecordNamesGradesAndDate)
{
    OwnRecord own;
    own.firstLine = QStringLiteral("2004年 3月 5日(金)<");
    own.secondLine = QStringLiteral("白：山田 太郎 三段");
    own.thirdLine = QStringLiteral("黒：鈴木 15級");
    own.handicapText = QStringLiteral("２子局");
    own.komiCode = QStringLiteral("K00");
    // Of these four entries, "bad" is skipped and counted, leaving three moves; the second of
    // those, K0000, must be a pass.
    own.entries = {QStringLiteral("S0303"), QStringLiteral("K0000"), QStringLiteral("bad"), QStringLiteral("S0707")};
    own.result = QStringLiteral("白中押し勝ち。");
    int skipped = 0;
    const SgfRecord s = SgfFromOwnRecord(own, 9, &skipped);
    EXPECT_EQ(s.blackName, QStringLiteral("鈴木"));
    EXPECT_EQ(s.blackGrade, QStringLiteral("15級"));
    EXPECT_EQ(s.whiteName, QStringLiteral("山田 太郎"));
    EXPECT_EQ(s.whiteGrade, QStringLiteral("三段"));
    EXPECT_EQ(s.date, QDate(2004, 3, 5));
    EXPECT_EQ(s.handicap.stones, 2);
    EXPECT_EQ(s.moves.size(), 3);
    EXPECT_TRUE(s.moves[1].isPass());
    EXPECT_EQ(skipped, 1);
}

// Run once for each board size listed in the instantiation below.
class SgfReaders : public ::testing::TestWithParam<int> {};

TEST_P(SgfReaders, GnuGoReplaysEveryMove)
{
    const int size = GetParam();
    const QString gnugo = gnugoPath();
    if (gnugo.isEmpty())
        GTEST_SKIP() << "GNU Go is not installed (scripts/setup installs it)";
    // The 21-line game is left to the Sabaki test.
    if (size > 19)
        GTEST_SKIP() << "GNU Go plays on boards of up to 19 lines; @sabaki/sgf reads the 21-line file";
    // Uses four handicap stones on 19 lines and two otherwise, with size*size moves and a seed per
    // size.
    const int stones = size == 19 ? 4 : 2;
    const PlayedGame g = playGame(size, stones, size * size, 1000 + size);
    QTemporaryDir dir;
    const QString path = writeSgf(dir, g.sgf, QStringLiteral("game.sgf"));

    // The final position, the handicap stones' position and one midway.
    const int midway = g.sgf.moves.size() / 2;
    // The second loadsgf asks for move midway+1, which GTP defines as the position just before
    // that move, i.e. after midway moves.
    QString commands = QStringLiteral("loadsgf %1\nlist_stones black\nlist_stones white\nmove_history\n").arg(path);
    commands += QStringLiteral("loadsgf %1 %2\nlist_stones black\nlist_stones white\nquit\n").arg(path).arg(midway + 1);
    const QStringList a = gtpAnswers(gnugo, commands);
    // Eight answers: loadsgf, two stone lists and move_history from the first batch, then loadsgf,
    // two stone lists and quit.
    ASSERT_EQ(a.size(), 8) << a.join(u'|').toStdString();
    // Only success is checked for loadsgf.
    EXPECT_EQ(a[0].left(1), QStringLiteral("="));
    EXPECT_EQ(vertexSet(a[1]), stonesOf(g.board, StoneColour::Black));
    EXPECT_EQ(vertexSet(a[2]), stonesOf(g.board, StoneColour::White));

    // move_history: newest first, "colour VERTEX" or "colour PASS".
    QStringList history = a[3].mid(1).trimmed().split(u'\n');
    // move_history lists the newest move first; reversing it lines index i up with record move i.
    std::reverse(history.begin(), history.end());
    // The count includes the two closing passes.
    ASSERT_EQ(history.size(), g.sgf.moves.size());
    for (int i = 0; i < history.size(); ++i) {
        const Move &m = g.sgf.moves[i];
        const QString want = (m.colour == StoneColour::Black ? QStringLiteral("black ") : QStringLiteral("white ")) +
                             (m.isPass() ? QStringLiteral("PASS") : gtpVertex(m.point, size));
        EXPECT_EQ(history[i].trimmed(), want) << "move " << i + 1;
    }

    GoBoard mid(size);
    // Replays the first midway moves on top of the handicap stones, giving the position GNU Go
    // should report.
    mid.replay(g.sgf.moves, g.sgf.handicap, midway);
    EXPECT_EQ(vertexSet(a[5]), stonesOf(mid, StoneColour::Black));
    EXPECT_EQ(vertexSet(a[6]), stonesOf(mid, StoneColour::White));
}

TEST_P(SgfReaders, SabakiSgfReadsEveryMove)
{
    const int size = GetParam();
    if (!sabakiInstalled())
        GTEST_SKIP() << "node or @sabaki/sgf is missing (scripts/setup installs them into .npm-tools)";
    // The 21-line game is written without handicap; the other sizes use two stones. Seeds start at
    // 2000 so these games differ from the GNU Go ones.
    const PlayedGame g = playGame(size, size == 21 ? 0 : 2, size * size, 2000 + size);
    QTemporaryDir dir;
    const QString path = writeSgf(dir, g.sgf, QStringLiteral("game.sgf"));
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), sabakiModules());
    node.setProcessEnvironment(env);
    node.start(QStringLiteral("node"), {sabakiScript(), path});
    ASSERT_TRUE(node.waitForFinished(60000));
    // On a non-zero exit, the script's stderr is shown.
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QJsonObject out = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    const QJsonObject props = out.value(QStringLiteral("props")).toObject();
    // Returns the first value of a property as a string, or an empty string if the property is
    // missing.
    auto prop = [&props](const char *id) { return props.value(QString::fromLatin1(id)).toArray().first().toString(); };
    EXPECT_EQ(prop("SZ"), QString::number(size));
    EXPECT_EQ(prop("CA"), QStringLiteral("UTF-8"));
    EXPECT_EQ(prop("PB"), g.sgf.blackName);
    EXPECT_EQ(prop("PW"), g.sgf.whiteName);
    EXPECT_EQ(prop("RE"), QStringLiteral("W+3.5"));
    EXPECT_EQ(prop("DT"), QStringLiteral("2026-12-13"));
    if (g.sgf.handicap.stones >= 2) {
        EXPECT_EQ(prop("HA"), QString::number(g.sgf.handicap.stones));
        // AB must carry one value per handicap stone.
        EXPECT_EQ(props.value(QStringLiteral("AB")).toArray().size(), g.sgf.handicap.stones);
    } else {
        EXPECT_FALSE(props.contains(QStringLiteral("HA")));
    }
    const QJsonArray moves = out.value(QStringLiteral("moves")).toArray();
    ASSERT_EQ(moves.size(), g.sgf.moves.size());
    for (int i = 0; i < moves.size(); ++i) {
        const Move &m = g.sgf.moves[i];
        const QJsonArray got = moves[i].toArray();
        EXPECT_EQ(got[0].toString(), m.colour == StoneColour::Black ? QStringLiteral("B") : QStringLiteral("W"));
        // SGF letters count from 'a' for both axes, so {3,4} is "cd"; a pass is expected as an
        // empty value.
        const QString want = m.isPass() ? QString() : QString(QChar(u'a' + m.point.x - 1)) + QChar(u'a' + m.point.y - 1);
        EXPECT_EQ(got[1].toString(), want) << "move " << i + 1;
    }
}

// GNU Go skips the 21 case, while Sabaki reads every size.
INSTANTIATE_TEST_SUITE_P(BoardSizes, SgfReaders, ::testing::Values(9, 13, 19, 21));

// The command-line tool: records beside their index, one damaged.
TEST(KobanzaSgfTool, ConvertsRecordsAndNamesThoseItCannotRead)
{
    // The record sits in utikif1 beside kiftl.txt. Its index line names a 21-line board, which the
    // SZ[21] below is expected to match.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("utikif1"));
    OwnRecord own;
    own.firstLine = QStringLiteral("2004年 3月 5日(金)");
    own.secondLine = QStringLiteral("白：山田 三段");
    own.thirdLine = QStringLiteral("黒：鈴木 15級");
    own.komiCode = QStringLiteral("K65");
    // Expected to come out as ;B[aa] then ;W[].
    own.entries = {QStringLiteral("K0101"), QStringLiteral("S0000")};
    own.result = QStringLiteral("黒中押し勝ち。");
    auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("utikif1/kif7.kbf"), EncodeOwnRecord(own));
    write(QStringLiteral("utikif1/kiftl.txt"), cp932::encode(QStringLiteral("( 1007) x 白：山田 三段 互先 ○中押し 21路盤\r\n")));
    // Bytes that cannot be read as a record.
    write(QStringLiteral("broken.kbf"), "2004\r\nno end\r\n");
    const QString outDir = dir.filePath(QStringLiteral("out"));

    QProcess tool;
    tool.start(QStringLiteral(KOBANZA_SGF_TOOL),
               {dir.filePath(QStringLiteral("utikif1/kif7.kbf")), dir.filePath(QStringLiteral("broken.kbf")),
                QStringLiteral("-o"), outDir});
    ASSERT_TRUE(tool.waitForFinished(30000));
    // Exit code 1 means at least one file failed, while the others are still converted.
    EXPECT_EQ(tool.exitCode(), 1);
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("broken.kbf: 読めません: "))) << errors.toStdString();
    QFile sgf(outDir + QStringLiteral("/kif7.sgf"));
    ASSERT_TRUE(sgf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(sgf.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("SZ[21]")));
    // PB must come before PW.
    EXPECT_TRUE(text.contains(QStringLiteral("PB[鈴木]\nPW[山田]")));
    EXPECT_TRUE(text.contains(QStringLiteral(";B[aa]\n;W[]\n")));
    // The failed file must leave no output behind.
    EXPECT_FALSE(QFile::exists(outDir + QStringLiteral("/broken.sgf")));

    // Runs again with no arguments, which must end with exit code 2.
    tool.start(QStringLiteral(KOBANZA_SGF_TOOL), {});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 2);
}
