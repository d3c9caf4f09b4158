// The SGF reader on the hand-written files of tests/records/sgf_files (each
// with its expected final position), on a few fixtures of bytes that show
// one fault each, and `kobanza-sgf --board` against GNU Go's own reading of
// the same files (skipped with a message when GNU Go is not installed).
#include "records/sgf_reader.h"
#include "wire/cp932.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kobanza;

namespace {

QString filesDir()
{
    return QStringLiteral(KOBANZA_SOURCE_DIR "/tests/records/sgf_files");
}

QString sgfPath(const char *name)
{
    return filesDir() + u'/' + QString::fromLatin1(name) + QStringLiteral(".sgf");
}

QString expectedBoard(const QString &name)
{
    QFile f(filesDir() + u'/' + name + QStringLiteral(".board"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

SgfGame read(const QByteArray &bytes)
{
    QString error;
    const auto game = ReadSgf(bytes, &error);
    EXPECT_TRUE(game.has_value()) << error.toStdString();
    return game.value_or(SgfGame{});
}

QString gnugoPath()
{
    QString p = QStandardPaths::findExecutable(QStringLiteral("gnugo"));
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(QStringLiteral("gnugo"), {QStringLiteral("/usr/games")});
    return p;
}

// GNU Go's "showboard": rows from the top, each "NN . X O + ... NN";
// hoshi points "+" are empty. Its row numbers count from the bottom and its
// columns skip "I", which plain reading from the left and the top undoes.
QString gnugoBoard(const QString &answer, int size)
{
    QString out;
    for (const QString &line : answer.split(u'\n')) {
        const QStringList t = line.simplified().split(u' ');
        bool isRow = false;
        const int row = t.value(0).toInt(&isRow);
        if (!isRow || row < 1 || row > size || t.size() < size + 1)
            continue;
        for (int i = 1; i <= size; ++i)
            out += t[i] == u"X" ? u'X' : t[i] == u"O" ? u'O' : u'.';
        out += u'\n';
    }
    return out;
}

} // namespace

// Every file of the set: read or refused, its charset, names, size and the
// final position of its main line.
TEST(SgfReader, FilesOfTheSet)
{
    const struct {
        const char *file;
        const char16_t *charset; // nullptr: the file is refused
        const char16_t *black, *white;
        int size, moves;
        bool damaged;
    } cases[] = {
        {"variations", u"UTF-8", u"黒田 一郎", u"白石", 9, 8, false},
        {"cp932", u"Shift_JIS", u"ソ表示", u"十能", 13, 6, false},
        {"detected_cp932", u"Shift_JIS", u"山田", u"鈴木", 9, 6, false},
        {"eucjp", u"EUC-JP", u"高橋", u"渡辺", 9, 3, false},
        {"latin1", u"ISO-8859-1", u"Jürgen Müller", u"Zoë", 19, 9, false},
        {"handicap", u"UTF-8", u"下手", u"上手", 19, 9, false},
        {"truncated", u"UTF-8", u"途中", u"切断", 9, 4, true},
        {"size21", u"UTF-8", u"大盤", u"広場", 21, 5, false},
        {"size7", nullptr, u"", u"", 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        const auto game = ReadSgfFile(sgfPath(c.file), &error);
        if (!c.charset) {
            EXPECT_FALSE(game.has_value());
            EXPECT_EQ(error, QStringLiteral("7路の碁盤の棋譜は開けません。開けるのは9路から21路までの棋譜です。"));
            continue;
        }
        ASSERT_TRUE(game.has_value()) << error.toStdString();
        EXPECT_EQ(game->charset, QString::fromUtf16(c.charset));
        EXPECT_EQ(game->blackName, QString::fromUtf16(c.black));
        EXPECT_EQ(game->whiteName, QString::fromUtf16(c.white));
        EXPECT_EQ(game->boardSize, c.size);
        EXPECT_EQ(MainLineOf(*game).moves.size(), c.moves);
        EXPECT_EQ(game->isDamaged(), c.damaged);
        EXPECT_EQ(BoardDiagram(PlayOut(*game)), expectedBoard(QString::fromLatin1(c.file)));
    }
}

TEST(SgfReader, VariationsCommentsLabelsAndMarksStayWithTheirNodes)
{
    QString error;
    const auto game = ReadSgfFile(sgfPath("variations"), &error);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->blackRank, QStringLiteral("3d"));
    EXPECT_EQ(game->whiteRank, QStringLiteral("2k"));
    EXPECT_EQ(game->komi, QStringLiteral("6.5"));
    EXPECT_EQ(game->result, QStringLiteral("B+R"));
    EXPECT_EQ(game->date, QStringLiteral("2026-12-13"));
    EXPECT_EQ(game->nodes[0].comment, QStringLiteral("変化付きの棋譜]です"));
    // Root, two moves, then the branch: six moves on the main line and two
    // in the variation.
    ASSERT_EQ(game->nodes.size(), 11);
    const SgfNode &second = game->nodes[2];
    ASSERT_EQ(second.children.size(), 2);
    const SgfNode &branch = game->nodes[second.children[1]];
    EXPECT_EQ(branch.comment, QStringLiteral("変化図"));
    EXPECT_EQ(branch.move, Move::stone(StoneColour::Black, {5, 4}));
    EXPECT_EQ(game->nodes[1].labels,
              (QList<SgfLabel>{{{4, 4}, QStringLiteral("A")}, {{5, 4}, QStringLiteral("B")}}));
    EXPECT_EQ(second.marks, (QList<SgfMark>{{SgfMark::Shape::Triangle, {5, 5}},
                                             {SgfMark::Shape::Square, {4, 4}},
                                             {SgfMark::Shape::Circle, {5, 4}},
                                             {SgfMark::Shape::Cross, {3, 3}}}));
    // The main line takes one white stone; the variation is not played.
    EXPECT_EQ(PlayOut(*game).capturedWhite, 1);
    EXPECT_EQ(PlayOut(*game, second.children[0]).cell({4, 4}), cell::Black);
    EXPECT_EQ(PlayOut(*game, 2).cell({4, 4}), cell::Empty);
}

TEST(SgfReader, HandicapStonesAreTheMainLinesSetUp)
{
    const auto game = ReadSgfFile(sgfPath("handicap"));
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->handicap, 4);
    const SgfMainLine line = MainLineOf(*game);
    EXPECT_EQ(line.black, (QList<BoardPoint>{{4, 4}, {16, 4}, {4, 16}, {16, 16}}));
    EXPECT_TRUE(line.white.isEmpty());
    EXPECT_EQ(line.moves.first(), Move::stone(StoneColour::White, {17, 3}));
    EXPECT_EQ(line.moves.last(), Move::pass(StoneColour::White));
}

TEST(SgfReader, HandicapWithoutItsStonesGetsTheClubsPoints)
{
    const struct {
        const char *sgf;
        QList<BoardPoint> black;
    } cases[] = {
        {"(;SZ[19]HA[3];W[qc])", {{4, 16}, {16, 4}, {16, 16}}},
        {"(;SZ[9]HA[2];W[cc])", {{3, 7}, {7, 3}}},
        {"(;SZ[19]HA[2]AB[aa][bb];W[qc])", {{1, 1}, {2, 2}}}, // the file's own stones
        {"(;SZ[19]HA[2];AB[aa];W[qc])", {{1, 1}}},
        {"(;SZ[21]HA[2];W[qc])", {}},                         // none on 21 lines
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainLineOf(read(c.sgf)).black, c.black) << c.sgf;
}

// Fixtures of bytes, one fault or feature each.
TEST(SgfReader, PassesAndPointsByBoardSize)
{
    const struct {
        const char *sgf;
        Move last;
    } cases[] = {
        {"(;SZ[19];B[tt])", Move::pass(StoneColour::Black)},
        {"(;SZ[9];W[tt])", Move::pass(StoneColour::White)},
        {"(;SZ[21];B[tt])", Move::stone(StoneColour::Black, {20, 20})},
        {"(;SZ[19];W[ ])", Move::pass(StoneColour::White)},
        {"(;FF[1]SZ[19];Black[aa];White[ss])", Move::stone(StoneColour::White, {19, 19})},
    };
    for (const auto &c : cases) {
        const SgfGame g = read(c.sgf);
        ASSERT_FALSE(MainLineOf(g).moves.isEmpty()) << c.sgf;
        EXPECT_EQ(MainLineOf(g).moves.last(), c.last) << c.sgf;
    }
}

TEST(SgfReader, SetUpRectanglesAndEmptyingPoints)
{
    const SgfGame g = read("(;SZ[9]AB[aa:bc]AW[ii];AE[ab][ii];B[ee])");
    const SgfPosition p = PlayOut(g);
    EXPECT_EQ(p.cell({1, 1}), cell::Black);
    EXPECT_EQ(p.cell({1, 2}), cell::Empty);
    EXPECT_EQ(p.cell({2, 2}), cell::Black);
    EXPECT_EQ(p.cell({2, 3}), cell::Black);
    EXPECT_EQ(p.cell({9, 9}), cell::Empty);
    // The main line's set-up is what stands before the first move.
    EXPECT_EQ(MainLineOf(g).black.size(), 5);
    EXPECT_TRUE(MainLineOf(g).white.isEmpty());
}

TEST(SgfReader, ShiftJisSecondBytesStayInsideTheirCharacter)
{
    // "ゾ" ends in 0x5D (']') and "ソ" in 0x5C ('\'): neither ends a value.
    const QByteArray bytes = "(;CA[SHIFT_JIS]PB[" + cp932::encode(u"ゾソ") + "]PW[" + cp932::encode(u"江") + "];B[aa])";
    const SgfGame g = read(bytes);
    EXPECT_EQ(g.blackName, QStringLiteral("ゾソ"));
    EXPECT_EQ(g.whiteName, QStringLiteral("江"));
    EXPECT_EQ(MainLineOf(g).moves.size(), 1);
    EXPECT_FALSE(g.isDamaged());
}

TEST(SgfReader, DamagedFilesOpenAsFarAsTheyAreSound)
{
    const struct {
        const char *sgf;
        int moves;
        qsizetype stoppedAt;
    } cases[] = {
        {"(;SZ[9];B[aa];W[bb];B[cc", 2, 19},     // cut inside a value
        {"(;SZ[9];B[aa];W[bb]", 2, 19},          // the closing ")" missing
        {"(;SZ[9];B[aa];W[zz];B[cc])", 1, 13},   // a move off the board
        {"(;SZ[9];B[aa](;W[bb]", 2, 20},         // a variation left open
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sgf);
        const SgfGame g = read(c.sgf);
        EXPECT_EQ(MainLineOf(g).moves.size(), c.moves);
        EXPECT_EQ(g.stoppedAt, c.stoppedAt);
        EXPECT_EQ(g.damage, QStringLiteral("棋譜ファイルが %1 バイト目から壊れているため、そこまで（%2手目まで）を読み込みました。")
                                .arg(c.stoppedAt)
                                .arg(c.moves));
    }
}

// Every file of the set cut at every byte, and each with every byte
// turned into a bracket: each opens as far as it is sound or says why not.
TEST(SgfReader, EveryCutAndEveryBrokenByteOpensOrSaysWhy)
{
    for (const QString &name : QDir(filesDir()).entryList({QStringLiteral("*.sgf")}, QDir::Files)) {
        QFile f(filesDir() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        for (qsizetype n = 0; n < whole.size(); ++n) {
            for (const QByteArray &bytes : {whole.left(n), QByteArray(whole).replace(n, 1, n % 2 ? "[" : "]")}) {
                QString error;
                const auto game = ReadSgf(bytes, &error);
                if (!game) {
                    EXPECT_FALSE(error.isEmpty()) << name.toStdString() << " at " << n;
                    continue;
                }
                EXPECT_LE(game->stoppedAt, bytes.size());
                EXPECT_EQ(PlayOut(*game).cells.size(), game->boardSize * game->boardSize);
            }
        }
    }
}

TEST(SgfReader, RefusedFilesSayWhy)
{
    const struct {
        const char *sgf;
        const char16_t *error;
    } cases[] = {
        {"", u"SGFの棋譜が見つかりません。"},
        {"not a record", u"SGFの棋譜が見つかりません。"},
        {"(;GM[2]SZ[8])", u"囲碁の棋譜ではありません（GM[2]）。"},
        {"(;SZ[25])", u"25路の碁盤の棋譜は開けません。開けるのは9路から21路までの棋譜です。"},
        {"(;SZ[19:13])", u"縦と横の線の数が違う碁盤（19:13）の棋譜は開けません。"},
        {"(;SZ[x])", u"x路の碁盤の棋譜は開けません。開けるのは9路から21路までの棋譜です。"},
        {"(;PB[abc", u"SGFの棋譜が 1 バイト目から壊れていて読めません。"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(ReadSgf(c.sgf, &error).has_value()) << c.sgf;
        EXPECT_EQ(error, QString::fromUtf16(c.error)) << c.sgf;
    }
    QString error;
    EXPECT_FALSE(ReadSgfFile(QStringLiteral("/nonexistent/x.sgf"), &error).has_value());
    EXPECT_TRUE(error.startsWith(QStringLiteral("棋譜ファイルを開けません: /nonexistent/x.sgf"))) << error.toStdString();
}

TEST(SgfReader, MovesAsTheyCameSuicideAndOccupiedPoints)
{
    // White's suicide at aa takes its own stone; black's move onto a stone
    // is passed over.
    const SgfGame g = read("(;SZ[9];B[ba];W[cc];B[ab];W[aa];B[cc];W[ee])");
    const SgfPosition p = PlayOut(g);
    EXPECT_EQ(p.cell({1, 1}), cell::Empty);
    EXPECT_EQ(p.capturedWhite, 1);
    EXPECT_EQ(p.cell({3, 3}), cell::White);
    EXPECT_EQ(p.cell({5, 5}), cell::White);
}

TEST(KobanzaSgfBoard, PrintsThePositionOrSaysWhyNot)
{
    const struct {
        QStringList args;
        int exitCode;
        const char *board;     // the expected position's file, or none
        const char16_t *error; // on stderr
    } cases[] = {
        {{QStringLiteral("--board"), sgfPath("variations")}, 0, "variations", u""},
        {{QStringLiteral("--board"), sgfPath("truncated")}, 0, "truncated", u"バイト目から壊れているため"},
        {{QStringLiteral("--board"), sgfPath("size7")}, 1, nullptr, u"size7.sgf: 読めません: 7路の碁盤の棋譜は開けません。"},
        {{QStringLiteral("--board"), sgfPath("missing")}, 1, nullptr, u"読めません: 棋譜ファイルを開けません: "},
        {{QStringLiteral("--board")}, 2, nullptr, u"使い方"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess tool;
        tool.start(QStringLiteral(KOBANZA_SGF_TOOL), c.args);
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        EXPECT_EQ(out, c.board ? expectedBoard(QString::fromLatin1(c.board)) : QString());
        EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardError()).contains(QString::fromUtf16(c.error)));
    }
}

// `kobanza-sgf --board` and GNU Go read every file of the set alike.
TEST(SgfReader, KobanzaSgfBoardAgreesWithGnuGo)
{
    const QString gnugo = gnugoPath();
    if (gnugo.isEmpty())
        GTEST_SKIP() << "GNU Go is not installed (scripts/setup installs it)";
    const QStringList files = QDir(filesDir()).entryList({QStringLiteral("*.sgf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    int compared = 0;
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = filesDir() + u'/' + name;
        QProcess tool;
        tool.start(QStringLiteral(KOBANZA_SGF_TOOL), {QStringLiteral("--board"), path});
        ASSERT_TRUE(tool.waitForFinished(30000));
        const QString ours = QString::fromUtf8(tool.readAllStandardOutput());
        const QString why = QString::fromUtf8(tool.readAllStandardError());
        if (tool.exitCode() != 0) {
            EXPECT_TRUE(why.contains(QStringLiteral("読めません"))) << why.toStdString();
            EXPECT_TRUE(ours.isEmpty());
            continue; // a refused size: GNU Go may well play it
        }
        const auto game = ReadSgfFile(path);
        ASSERT_TRUE(game.has_value());
        if (game->boardSize > 19)
            continue; // GNU Go plays on up to 19 lines
        QProcess g;
        g.start(gnugo, {QStringLiteral("--mode"), QStringLiteral("gtp")});
        g.write(QStringLiteral("loadsgf %1\nshowboard\nquit\n").arg(path).toUtf8());
        g.closeWriteChannel();
        ASSERT_TRUE(g.waitForFinished(60000));
        const QString answer = QString::fromUtf8(g.readAllStandardOutput());
        if (answer.trimmed().isEmpty() || answer.startsWith(u'?')) {
            // GNU Go gives up on a file cut short; we open what is sound.
            EXPECT_TRUE(game->isDamaged()) << answer.toStdString();
            continue;
        }
        EXPECT_EQ(ours.toStdString(), gnugoBoard(answer, game->boardSize).toStdString());
        ++compared;
    }
    EXPECT_GE(compared, 6);
}
