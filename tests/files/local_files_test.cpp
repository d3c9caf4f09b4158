/*
 * Tests for LocalFiles, the per-user file store. It reads comma- and line-separated values, writes
 * text with CRLF endings, marks, appends and removes files, keeps a capped points history and
 * writes typed score files. Each fixture test gets a fresh QTemporaryDir and a LocalFiles rooted
 * in it, so no test sees another's files. The last two tests cover choosing and preparing the data
 * directory through an environment variable and file permissions.
 */
#include "files/data_directory.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;

namespace {

// One reading case: the raw bytes put in the file and the values readValues must return, in order;
// name becomes the test-name suffix.
struct ReadCase {
    const char *name;
    QByteArray fileBytes;
    QStringList values;
};

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

// The bytes are written unchanged, so only LocalFiles' reading rules decide the result.
TEST_P(ReadingRules, ValuesComeOutInOrder)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(u"v.txt"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().fileBytes);
    f.close();
    EXPECT_EQ(LocalFiles(dir.path()).readValues(u"v.txt"_qs), GetParam().values);
}

// These cases pin the field rules. CR LF or a lone LF ends a line and a comma ends a value.
// Leading blanks are dropped but trailing ones kept. Quotes are stripped and protect commas, and
// text between a closing quote and the next comma is lost. An empty line is an empty value, while
// an empty file gives no values. The last two go through CP932 decoding, with an undecodable byte
// becoming U+FFFD.
INSTANTIATE_TEST_SUITE_P(Cases, ReadingRules, ::testing::Values(
    ReadCase{"one_per_line", "abc\r\n123\r\n", {"abc", "123"}},
    ReadCase{"comma_ends_a_value", "Yamada,Taro\r\n", {"Yamada", "Taro"}},
    ReadCase{"leading_blanks_skipped", "   42 \r\n", {"42 "}},
    ReadCase{"quotes_removed_and_keep_commas", "\"a, b\"\r\nc\r\n", {"a, b", "c"}},
    ReadCase{"text_after_closing_quote_skipped", "\"a\"xyz,b\r\n", {"a", "b"}},
    ReadCase{"unclosed_quote_runs_to_line_end", "\"abc\r\nd\r\n", {"abc", "d"}},
    ReadCase{"empty_line_is_an_empty_value", "a\r\n\r\nb\r\n", {"a", "", "b"}},
    ReadCase{"lf_only_lines", "a\nb\n", {"a", "b"}},
    ReadCase{"no_final_line_break", "a", {"a"}},
    ReadCase{"empty_file", "", {}},
    ReadCase{"cp932_text", "\x8e\x52\x93\x63\r\n", {u"山田"_qs}},
    ReadCase{"garbled_bytes_become_replacement", "\x82\r\n", {u"\uFFFD"_qs}}),
    [](const auto &info) { return std::string(info.param.name); });

// dir is declared before files so that dir.path() already exists when files is constructed.
struct FilesFixture : ::testing::Test {
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
};

// Each reader falls back differently on a missing file: readText returns its default, readInt
// without a default returns an empty optional, and the overload with extra arguments returns its
// 0.
TEST_F(FilesFixture, MissingFileGivesTheDefault)
{
    EXPECT_EQ(files.readText(files::HandleName, u"none"_qs), u"none"_qs);
    EXPECT_FALSE(files.readInt(files::Points).has_value());
    EXPECT_EQ(files.readInt(files::RankNo, 0, 0), 0);
}

// Blanks around a number are ignored; text that is not a number gives no value rather than 0.
TEST_F(FilesFixture, NumbersMayCarryBlanks)
{
    files.writeAll(files::Points, u" 2430 \r\n"_qs);
    EXPECT_EQ(files.readInt(files::Points), 2430);
    files.writeAll(files::Points, u"abc\r\n"_qs);
    EXPECT_FALSE(files.readInt(files::Points).has_value());
}

// writeText quotes a value holding a comma, so the comma rule of reading does not split it on the
// way back.
TEST_F(FilesFixture, TextWithACommaReadsBackWhole)
{
    ASSERT_TRUE(files.writeText(files::HandleName, u"山田,太郎"_qs));
    EXPECT_EQ(files.readText(files::HandleName), u"山田,太郎"_qs);
    EXPECT_EQ(*files.readAll(files::HandleName), u"\"山田,太郎\"\r\n"_qs);
}

// writeValues puts one unquoted value per CRLF line.
TEST_F(FilesFixture, PlainTextIsWrittenUnchangedWithCrLf)
{
    files.writeValues(files::BoardColour, {u"210"_qs, u"156"_qs, u"92"_qs});
    QFile f(files.path(files::BoardColour));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("210\r\n156\r\n92\r\n"));
}

// Markers are checked by existence only; mark without the second argument leaves "1" as the file's
// text.
TEST_F(FilesFixture, MarkersExistOrNot)
{
    EXPECT_FALSE(files.exists(files::NewMember));
    files.mark(files::NewMember, false);
    files.mark(files::UrgentNoticeSeen);
    EXPECT_TRUE(files.exists(files::NewMember));
    EXPECT_EQ(files.readText(files::UrgentNoticeSeen), u"1"_qs);
    files.remove(files::NewMember);
    EXPECT_FALSE(files.exists(files::NewMember));
}

// writeText does not create missing parent directories; it reports false instead.
TEST_F(FilesFixture, WritingIntoAMissingDirectoryFailsWithoutACrash)
{
    LocalFiles nowhere(dir.filePath(u"missing/deeper"_qs));
    EXPECT_FALSE(nowhere.writeText(files::UserId, u"abc12345"_qs));
}

// history(3) gives "-0000+0001-0002": five characters per record, '-' for even i and '+' for odd,
// then i zero-padded to four digits.
QString history(int records)
{
    QString h;
    for (int i = 0; i < records; ++i)
        h += QChar(i % 2 ? u'+' : u'-') + QString::number(i).rightJustified(4, u'0');
    return h;
}

// Records are counted by their sign, since the padded digits never contain '+' or '-'.
int countRecords(const QString &h)
{
    return int(h.count(u'+') + h.count(u'-'));
}

TEST_F(FilesFixture, NewFilesNeverReplaceOldOnes)
{
    // The folder is made; a second write to the same name is refused and
    // leaves the first.
    EXPECT_TRUE(files.writeNew(u"sub/rec.kbf"_qs, u"一"_qs));
    // The second writeNew fails because the file exists; the first one must have made the sub
    // folder itself.
    EXPECT_FALSE(files.writeNew(u"sub/rec.kbf"_qs, u"二"_qs));
    EXPECT_EQ(files.readAll(u"sub/rec.kbf"_qs), std::optional<QString>(u"一"_qs));
}

// Results are compared as raw bytes, so appendLine must add a missing CRLF before the new line and
// must not re-encode bytes that are not valid CP932.
TEST_F(FilesFixture, AppendedLinesKeepTheBytesBefore)
{
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"missing file", QByteArray(), "(1)\r\n"},
        {"last line ended", "old\r\n", "old\r\n(1)\r\n"},
        {"last line not ended", "old", "old\r\n(1)\r\n"},
        {"bytes that are not CP932 text", "\xff\xfe\x80\r\n", "\xff\xfe\x80\r\n(1)\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = u"idx/"_qs + QString::fromLatin1(c.name) + u".txt"_qs;
        // A null before means no file is made beforehand, and also no idx folder, so the first
        // case's appendLine must create the folder.
        if (!c.before.isNull()) {
            QDir().mkpath(dir.filePath(u"idx"_qs));
            QFile f(files.path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        ASSERT_TRUE(files.appendLine(name, u"(1)"_qs));
        QFile f(files.path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.after);
    }
}

TEST_F(FilesFixture, PointsHistoryKeeps2000Records)
{
    // With 2000 records and one added, the new record goes first and the last one drops off,
    // keeping the count at 2000.
    files.writeText(files::PointsHistory, history(2000));
    AddPointsRecord(files, u"-new0"_qs);
    const QString h = files.readText(files::PointsHistory);
    EXPECT_EQ(countRecords(h), 2000);
    EXPECT_TRUE(h.startsWith(u"-new0-0000+0001"));
    EXPECT_TRUE(h.endsWith(u"-1998")); // 1999, the oldest, is gone
}

TEST_F(FilesFixture, PointsHistoryBelowTheLimitGrows)
{
    files.writeText(files::PointsHistory, history(3));
    AddPointsRecord(files, u"+abcd"_qs);
    EXPECT_EQ(files.readText(files::PointsHistory), u"+abcd-0000+0001-0002"_qs);
}

TEST_F(FilesFixture, PointsHistoryIsNotCreatedWhenMissing)
{
    // AddPointsRecord only changes an existing history; with none it writes nothing.
    AddPointsRecord(files, u"+abcd"_qs);
    EXPECT_FALSE(files.exists(files::PointsHistory));
}

TEST_F(FilesFixture, SharedScoreFilesReadBackTyped)
{
    // Each typed reader gives an empty optional while its file is missing.
    EXPECT_FALSE(files.points());
    EXPECT_FALSE(files.rankNo());
    EXPECT_FALSE(files.gradeText());
    EXPECT_FALSE(files.recordText());

    ASSERT_TRUE(files.setPoints(2430));
    ASSERT_TRUE(files.setRankNo(12));
    ASSERT_TRUE(files.setGradeText(u"三段"_qs));
    ASSERT_TRUE(files.setRecordText(u"10:5:0:0"_qs));
    EXPECT_EQ(files.points(), 2430);
    EXPECT_EQ(files.rankNo(), 12);
    EXPECT_EQ(files.gradeText(), u"三段"_qs);
    EXPECT_EQ(files.recordText(), u"10:5:0:0"_qs);
    // The files keep the plain format other readers rely on.
    EXPECT_EQ(files.readAll(files::Points), u"2430\r\n"_qs);

    // Blanks around a text are not part of it; an empty file is an empty text, not a missing one.
    files.writeAll(files::GradeText, u" ５級 \r\n"_qs);
    EXPECT_EQ(files.gradeText(), u"５級"_qs);
    files.writeAll(files::RecordText, QString());
    EXPECT_EQ(files.recordText(), QString());
    files.writeAll(files::RankNo, u"abc\r\n"_qs);
    EXPECT_FALSE(files.rankNo());
}

TEST_F(FilesFixture, ProgramBytesAreKeptAndOnlyTheOwnerMayUseThem)
{
    const QString name = u"yama/verup.exe"_qs;
    const QByteArray bytes("MZ\x00\x01\xff", 5);
    // The true argument asks for an owner-only executable file. The content, NUL byte included,
    // must come back byte for byte, with no group or other read or write bit set.
    ASSERT_TRUE(files.writeBytes(name, bytes, true));
    QFile f(files.path(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    EXPECT_TRUE(f.permissions() & QFile::ExeOwner);
    // removeFolder refuses a folder that still holds a file.
    EXPECT_FALSE(files.removeFolder(u"yama"_qs)); // not empty yet
    ASSERT_TRUE(files.remove(name));
    EXPECT_TRUE(files.removeFolder(u"yama"_qs));
    EXPECT_FALSE(QDir(files.path(u"yama"_qs)).exists());

    ASSERT_TRUE(files.writeText(files::UserPassword, u"secret"_qs));
    // restrictToOwner keeps owner read and clears group and other read.
    ASSERT_TRUE(files.restrictToOwner(files::UserPassword));
    const QFile::Permissions password = QFile::permissions(files.path(files::UserPassword));
    EXPECT_TRUE(password & QFile::ReadOwner);
    EXPECT_EQ(password & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(DataDirectory, HomeVariableChoosesTheDirectory)
{
    QTemporaryDir dir;
    // KOBANZA_HOME overrides the data directory. prepareDataDirectory returns an empty message on
    // success and leaves the directory owner-writable but not readable by others. The variable is
    // unset at the end so later tests in the process get the default.
    qputenv("KOBANZA_HOME", dir.filePath(u"home"_qs).toLocal8Bit());
    EXPECT_EQ(dataDirectoryPath(), dir.filePath(u"home"_qs));
    EXPECT_TRUE(prepareDataDirectory(dataDirectoryPath()).isEmpty());
    EXPECT_TRUE(QFile::permissions(dataDirectoryPath()).testFlag(QFile::WriteOwner));
    EXPECT_FALSE(QFile::permissions(dataDirectoryPath()).testFlag(QFile::ReadOther));
    qunsetenv("KOBANZA_HOME");
}

TEST(DataDirectory, UnwritableDirectoryGivesAJapaneseMessage)
{
    QTemporaryDir dir;
    const QString locked = dir.filePath(u"locked"_qs);
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString message = prepareDataDirectory(locked);
    // Write permission is restored before the skip or any assertion, so QTemporaryDir can still
    // delete the directory.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root ignores the missing write bit, so prepareDataDirectory would succeed and return no
    // message.
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write anywhere";
    EXPECT_TRUE(message.contains(u"書き込めません"));
}

} // namespace
