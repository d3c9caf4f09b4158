/*
 * Tests the game-record functions against a real temporary folder: date and index-line texts, the
 * spread of record numbers over folders of a thousand, saving own and watched records with their
 * index files and counters, reading records back, board size and komi. The GameRecordSaving
 * fixture gives each save test its own QTemporaryDir with a LocalFiles rooted there, and each
 * check reads the written bytes back with bytesOf. Expected file contents are built with
 * cp932::encode and CRLF line ends, the form the saves write.
 */
#include "files/file_names.h"
#include "files/local_files.h"
#include "records/game_records.h"
#include "wire/cp932.h"
#include "wire/match_codes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;

namespace {

// Only the first line varies, with the board-size mark right after the date; the reading tests get
// the size back through RecordBoardSize, and the damage test swaps this komi code for one the
// decoder refuses.
OwnRecord sampleRecord(int boardSize = 19)
{
    OwnRecord r;
    r.firstLine = RecordDateText(QDate(2004, 3, 5)) + BoardSizeMark(boardSize);
    r.secondLine = QStringLiteral("白：山田 三段");
    r.thirdLine = QStringLiteral("黒：鈴木 15級");
    r.handicapText = QStringLiteral("互先");
    r.komiCode = QStringLiteral("K65");
    r.entries = QStringList{QStringLiteral("K0404"), QStringLiteral("S0000"), QStringLiteral("K0303")};
    r.result = QStringLiteral("黒中押し勝ち。");
    return r;
}

GameIndexFields sampleIndex(int boardSize = 19)
{
    return {RecordDateText(QDate(2004, 3, 5)), QStringLiteral("白：山田 三段"), QStringLiteral("互先"),
            QStringLiteral("○"), QStringLiteral("中押し"), boardSize};
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// dir is declared first so that, by member initialisation order, it exists when LocalFiles takes
// its path; the end of the fixture removes the folder and everything saved in it.
class GameRecordSaving : public ::testing::Test {
protected:
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    QString full(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST(GameRecords, DateTextPadsMonthAndDay)
{
    // Month and day below ten are padded with a space to two places; 12 and 13 fill both places.
    EXPECT_EQ(RecordDateText(QDate(2004, 3, 5)), QStringLiteral("2004年 3月 5日(金)"));
    EXPECT_EQ(RecordDateText(QDate(2026, 12, 13)), QStringLiteral("2026年12月13日(日)"));
}

TEST(GameRecords, IndexLines)
{
    GameIndexFields three = sampleIndex(9);
    three.handicapText = QStringLiteral("３子局(K)");
    // The number is right-aligned in five places, as "(    5)" and "( 1000)"; the "(K)" after the
    // handicap is dropped, and only the board other than 19 gets a size at the end.
    EXPECT_EQ(GameIndexLine(5, three), QStringLiteral("(    5) 2004年 3月 5日(金) 白：山田 三段 ３子局 ○中押し ９路盤"));
    EXPECT_EQ(GameIndexLine(1000, sampleIndex(19)),
              QStringLiteral("( 1000) 2004年 3月 5日(金) 白：山田 三段 互先 ○中押し"));
    EXPECT_EQ(WatchedIndexLine(12, QStringLiteral("2004年 3月 5日(金)"), QStringLiteral("甲 初段"),
                               QStringLiteral("乙 ２級"), 21),
              QStringLiteral("(  12) 2004年 3月 5日(金) 甲 初段 対 乙 ２級 21路盤"));
}

TEST(GameRecords, ThousandFolders)
{
    const struct {
        int n;
        const char *file;
    } cases[] = {{0, "utikif/kif0.kbf"},     {999, "utikif/kif999.kbf"},   {1000, "utikif1/kif0.kbf"},
                 {2017, "utikif2/kif17.kbf"}, {12345, "utikif12/kif345.kbf"}};
    // Folder is the number divided by 1000 and file the remainder: 2017 gives folder 2 and kif17,
    // 12345 folder 12 and kif345; folder 0 carries no digit.
    for (const auto &c : cases)
        EXPECT_EQ(GameRecordFileName(c.n), QString::fromLatin1(c.file)) << c.n;
}

TEST_F(GameRecordSaving, FirstSaveWritesRecordIndexAndCounters)
{
    const RecordSave s = SaveGameRecord(files, sampleRecord(9), sampleIndex(9));
    ASSERT_TRUE(s.saved) << qPrintable(s.message);
    EXPECT_EQ(s.number, 0);
    EXPECT_EQ(s.message, QStringLiteral("保存しました。"));
    const QByteArray bytes = bytesOf(full(QStringLiteral("utikif/kif0.kbf")));
    EXPECT_EQ(bytes, cp932::encode(FormatOwnRecord(sampleRecord(9))));
    // The first line is the date with the nine-line mark right after it, then CRLF and the white
    // player's line.
    EXPECT_TRUE(bytes.startsWith(cp932::encode(QStringLiteral("2004年 3月 5日(金)<\r\n白：山田 三段\r\n"))));
    EXPECT_TRUE(bytes.endsWith("owa\r\n" + cp932::encode(QStringLiteral("黒中押し勝ち。")) + "\r\n"));
    EXPECT_EQ(bytesOf(full(QStringLiteral("utikif/kiftl.txt"))),
              cp932::encode(GameIndexLine(0, sampleIndex(9))) + "\r\n");
    EXPECT_EQ(files.readInt(files::SavedRecordCount, -1, 0), 1);
    EXPECT_EQ(files.readInt(QStringLiteral("utikif/hozonkifsuu.txt"), -1, 0), 1);
}

TEST_F(GameRecordSaving, RecordThousandGoesToItsOwnFolderWithFullNumber)
{
    ASSERT_TRUE(files.writeInt(files::SavedRecordCount, 1000));
    // With 1000 already counted the record goes to folder 1 as kif0, yet its line in that folder's
    // own index keeps the full number, and the counter becomes 1001.
    const RecordSave s = SaveGameRecord(files, sampleRecord(), sampleIndex());
    ASSERT_TRUE(s.saved);
    EXPECT_EQ(s.fileName, QStringLiteral("utikif1/kif0.kbf"));
    EXPECT_TRUE(QFile::exists(full(QStringLiteral("utikif1/kif0.kbf"))));
    EXPECT_TRUE(bytesOf(full(QStringLiteral("utikif1/kiftl.txt"))).startsWith("( 1000) "));
    EXPECT_EQ(files.readInt(files::SavedRecordCount, -1, 0), 1001);
}

// A save cut short after its record (kill before the index line and the
// counter) loses neither that record nor the next one.
TEST_F(GameRecordSaving, RecordLeftByAnInterruptedSaveIsNeverOverwritten)
{
    ASSERT_TRUE(SaveGameRecord(files, sampleRecord(), sampleIndex()).saved);
    const QByteArray orphan = "left by a save that was killed\r\n";
    QFile f(full(QStringLiteral("utikif/kif1.kbf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(orphan);
    f.close();

    // Number 1 is held by a file the counter did not record, so this save takes 2 and leaves that
    // file as it was; the counter then reads 3, and the index has lines for 0 and 2.
    const RecordSave s = SaveGameRecord(files, sampleRecord(), sampleIndex());
    ASSERT_TRUE(s.saved);
    EXPECT_EQ(s.number, 2);
    EXPECT_EQ(bytesOf(full(QStringLiteral("utikif/kif1.kbf"))), orphan);
    EXPECT_EQ(files.readInt(files::SavedRecordCount, -1, 0), 3);
    const QString index = cp932::decode(bytesOf(full(QStringLiteral("utikif/kiftl.txt"))));
    EXPECT_FALSE(IndexLineOf(index, 0).isEmpty());
    EXPECT_FALSE(IndexLineOf(index, 2).isEmpty());
}

TEST_F(GameRecordSaving, FailuresAreReportedAndChangeNothing)
{
    // The record folder cannot be made: a file stands in its place.
    QFile blocker(full(QStringLiteral("utikif")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The failure comes with the fixed message prefix and leaves no counter file behind.
    RecordSave s = SaveGameRecord(files, sampleRecord(), sampleIndex());
    EXPECT_FALSE(s.saved);
    EXPECT_TRUE(s.message.startsWith(QStringLiteral("棋譜を保存できませんでした"))) << qPrintable(s.message);
    EXPECT_FALSE(files.exists(files::SavedRecordCount));
    QFile::remove(full(QStringLiteral("utikif")));

    // The index cannot be written: the record is taken back.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("utikif/kiftl.txt")));
    s = SaveGameRecord(files, sampleRecord(), sampleIndex());
    EXPECT_FALSE(s.saved);
    EXPECT_FALSE(s.message.isEmpty());
    EXPECT_FALSE(QFile::exists(full(QStringLiteral("utikif/kif0.kbf"))));
    EXPECT_FALSE(files.exists(files::SavedRecordCount));
}

TEST_F(GameRecordSaving, WatchedRecordsCountFromOneAndStopAtTenThousand)
{
    // Watched records count from the kankif/kaisu.txt file: the first save takes 1 and leaves 2; a
    // stored 10000 is refused with the limit message.
    RecordSave s = SaveWatchedRecord(files, sampleRecord(), QStringLiteral("d"), QStringLiteral("甲"),
                                     QStringLiteral("乙"), 13);
    ASSERT_TRUE(s.saved);
    EXPECT_EQ(s.fileName, QStringLiteral("kankif/kif1.kbf"));
    EXPECT_EQ(files.readInt(QStringLiteral("kankif/kaisu.txt"), -1, 0), 2);

    ASSERT_TRUE(files.writeInt(QStringLiteral("kankif/kaisu.txt"), 10000));
    s = SaveWatchedRecord(files, sampleRecord(), QStringLiteral("d"), QStringLiteral("甲"), QStringLiteral("乙"),
                          19);
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(s.message, QStringLiteral("観戦棋譜保存が制限値の９９９９局に達しましたので、棋譜保存できません。"));
}

TEST(GameRecords, ReadingAcceptsCrLfAndLfAndStripsTrailingCr)
{
    const OwnRecord r = sampleRecord(13);
    // Three variants of the CRLF bytes: every line end as LF, no final line end, and a lone CR at
    // the end; each must decode to the same fields and a 13-line board.
    const QByteArray crlf = EncodeOwnRecord(r);
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray noFinalNewline = crlf;
    noFinalNewline.chop(2);
    QByteArray trailingCr = noFinalNewline + "\r";
    for (const QByteArray &bytes : {crlf, lf, noFinalNewline, trailingCr}) {
        const RecordRead read = DecodeOwnRecord(bytes);
        ASSERT_TRUE(read.record) << qPrintable(read.error);
        EXPECT_EQ(read.record->firstLine, r.firstLine);
        EXPECT_EQ(read.record->entries, r.entries);
        EXPECT_EQ(read.record->result, r.result);
        EXPECT_EQ(RecordBoardSize(*read.record), 13);
    }
}

TEST(GameRecords, DamagedOrForeignFilesAreRefusedWithAReason)
{
    const QByteArray good = EncodeOwnRecord(sampleRecord());
    QByteArray truncated = good.left(good.indexOf("owa"));
    QByteArray badKomi = good;
    badKomi.replace("K65", "X65");
    const QString text = FormatOwnRecord(sampleRecord());
    const QByteArray utf8 = text.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray invalid = good;
    invalid.insert(3, "\x81\x20"); // a lead byte without its trail byte
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {{"empty", {}},      {"truncated", truncated}, {"bad komi", badKomi},
                 {"utf-8", utf8},    {"utf-16", utf16},        {"bom", "\xEF\xBB\xBF" + good},
                 {"invalid", invalid}};
    // Each case must give no record and a non-empty reason: empty input, a record cut before its
    // "owa" line, a bad komi code, the same text as UTF-8, as UTF-16 or behind a BOM, and a broken
    // cp932 pair.
    for (const auto &c : cases) {
        const RecordRead read = DecodeOwnRecord(c.bytes);
        EXPECT_FALSE(read.record) << c.what;
        EXPECT_FALSE(read.error.isEmpty()) << c.what;
    }
}

TEST(GameRecords, BoardSizeFromMarkIndexOrMoves)
{
    OwnRecord r = sampleRecord();
    EXPECT_EQ(RecordBoardSize(r), 19);
    // A size in the given index line overrides the record's own mark, and below, an entry at 21,
    // 21 raises the size to 21 in spite of the 19-line mark.
    EXPECT_EQ(RecordBoardSize(r, QStringLiteral("(    3) d 白：x 互先 ○1目 21路盤")), 21);
    r.entries << QStringLiteral("S2121");
    EXPECT_EQ(RecordBoardSize(r), 21);
    EXPECT_EQ(IndexLineOf(QStringLiteral("(    1) a\r\n(   12) b 21路盤\r\n"), 12), QStringLiteral("(   12) b 21路盤"));
}

// One komi function: the text, the count's whole points and the record's value agree.
TEST(GameRecords, KomiCountForEveryCode)
{
    const struct {
        const char *code;
        int black, white;
        bool half;
        double value;
    } cases[] = {
        {"K00", 0, 0, false, 0},  {"K05", 0, 0, true, 0.5},  {"K15", 0, 1, true, 1.5},  {"K25", 0, 2, true, 2.5},
        {"K35", 0, 3, true, 3.5}, {"K45", 0, 4, true, 4.5},  {"K55", 0, 5, true, 5.5},  {"K65", 0, 6, true, 6.5},
        {"S05", 1, 0, true, -0.5}, {"S15", 2, 0, true, -1.5}, {"S25", 3, 0, true, -2.5}, {"S35", 4, 0, true, -3.5},
        {"S45", 5, 0, true, -4.5}, {"S55", 6, 0, true, -5.5}, {"S65", 7, 0, true, -6.5},
        // Margins of 70 and more: the text's "白12目半" is black's 12.5.
        {"S70", 13, 0, true, -12.5}, {"K70", 13, 0, true, -12.5}, {"S72", 37, 0, true, -36.5},
        {"S80", 133, 0, true, -132.5},
    };
    for (const auto &c : cases) {
        // KomiAdded splits a code into whole points for each side and a half-point flag;
        // KomiPoints gives one signed value, positive for white.
        const auto k = wire::codes::KomiAdded(QString::fromLatin1(c.code));
        EXPECT_EQ(k.black, c.black) << c.code;
        EXPECT_EQ(k.white, c.white) << c.code;
        EXPECT_EQ(k.half, c.half) << c.code;
        EXPECT_DOUBLE_EQ(wire::codes::KomiPoints(QString::fromLatin1(c.code)), c.value) << c.code;
        // A drawn count goes to white: the half point settles on white's side.
        EXPECT_DOUBLE_EQ(k.white - k.black + (k.half ? 0.5 : 0), c.value) << c.code;
    }
}
