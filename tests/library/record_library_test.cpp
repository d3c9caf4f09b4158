// The record library's controller on fakes: the sources and their lists,
// the display forms, the menu by source, copying, deleting and the folder
// counters, and records that must not be touched.

#include "files/file_names.h"
#include "library/record_actions.h"
#include "library/record_library.h"
#include "library/record_list.h"
#include "review/record_review.h"
#include "library/tournament_records.h"
#include "ports_on_fakes.h"
#include "records/game_records.h"
#include "records/record_file.h"
#include "wire/cp932.h"
#include "wire/scramble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kobanza {
namespace {

using testing::PortsOnFakes;

// Builds an own-format record in which only the result text and the first line vary. Tests write a
// distinct result into each file and read it back with resultOf to tell which file ended up under
// which number after a copy, delete or renumber. The two entries are why the replay tests expect
// exactly two moves.
OwnRecord recordWith(const QString &result, const QString &firstLine = QStringLiteral("2004年 3月 5日(金)"))
{
    OwnRecord r;
    r.firstLine = firstLine;
    r.secondLine = QStringLiteral("白：山田 三段");
    r.thirdLine = QStringLiteral("黒：鈴木 二段");
    r.entries = {QStringLiteral("K0404"), QStringLiteral("S1616")};
    r.result = result;
    return r;
}

// Gives an own-list index line: the number right-aligned to at least five places in parentheses,
// then the date, opponent and tail. For example, n=5 gives "(    5) 2004年 3月 5日(金) 白：山田 三段 互先
// ○中押し". Longer numbers widen the field rather than being cut.
QString ownLine(int n, const QString &opponent = QStringLiteral("白：山田 三段"),
    const QString &tail = QStringLiteral("互先 ○中押し"), const QString &date = QStringLiteral("2004年 3月 5日(金)"))
{
    return u'(' + QStringLiteral("%1").arg(n, 5) + QStringLiteral(") ") + date + u' ' + opponent + u' ' + tail;
}

// Mixes the gtest fixture with the fake ports. The fake files live under their own root, dialogs
// records every message and hands out queued answers, and desktop records mails. The temporary dir
// is the removable folder unless a test opens with another path.
struct LibraryTest : ::testing::Test, PortsOnFakes {
    QTemporaryDir removable;
    std::unique_ptr<RecordLibrary> library;

    void open(const QString &removableFolder = {})
    {
        // The library is built only here, so a test lays out records and the counter first and
        // then opens. A null argument picks the temporary dir, while an explicit path is used even
        // if it does not exist. Calling open again replaces the library with a fresh one over the
        // same fakes.
        library = std::make_unique<RecordLibrary>(RecordLibrary::Ports{files, dialogs, timers, clock, desktop, link},
            removableFolder.isNull() ? removable.path() : removableFolder);
    }

    // A saved game record: its file and its index line.
    void saveOwn(int n, const QString &line = {}, const QString &result = QStringLiteral("白の中押し勝ち"))
    {
        // The record file and its index line go to the same folder that GameRecordFolder(n) picks,
        // so each record sits next to its own list line. An empty line argument writes the default
        // ownLine(n).
        ASSERT_TRUE(files.writeNew(GameRecordFileName(n), FormatOwnRecord(recordWith(result))));
        ASSERT_TRUE(
            files.appendLine(GameRecordFolder(n) + QStringLiteral("/kiftl.txt"), line.isEmpty() ? ownLine(n) : line));
    }
    void writeRecord(const QString &folderPath, int n, const QString &result)
    {
        // Writes directly with QFile rather than through the fake files, so it can fill the
        // hard-disk, removable or an outside folder. NewOnly makes the open fail on an existing
        // file, so a test cannot quietly replace a record it already laid out.
        QDir().mkpath(folderPath);
        QFile f(QDir(folderPath).filePath(QStringLiteral("kif%1.kbf").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        f.write(EncodeOwnRecord(recordWith(result)));
    }
    QString resultOf(const QString &path)
    {
        // An unreadable or missing file yields an empty string, so a comparison against an
        // expected result fails in that case too.
        const RecordRead r = ReadOwnRecordFile(path);
        return r.record ? r.record->result : QString();
    }
    QList<int> numbersShown() const
    {
        // Numbers come back in the list's current display order, after any search or sort.
        QList<int> out;
        for (const RecordLine &l : library->list().lines())
            out.append(l.number);
        return out;
    }
    // Selects the lines of these record numbers.
    void select(const QList<int> &numbers)
    {
        // Maps record numbers to rows by their place in the shown list. A number not shown gives
        // -1 from indexOf, and that value is passed on as it is.
        QList<int> rows;
        const QList<int> shown = numbersShown();
        for (int n : numbers)
            rows.append(int(shown.indexOf(n)));
        library->linesSelected(rows);
    }
};

// 2345 records: the list starts in "utikif2", newest first; "前千局" twice
// reaches "utikif" and the button hides.
TEST_F(LibraryTest, ThousandFoldersNewestFirst)
{
    // These numbers sit on thousand boundaries. Going by the checks below, 0, 1 and 999 land in
    // "utikif", 1000 and 1500 in "utikif1", and 2000, 2343 and 2344 in "utikif2".
    for (int n : {0, 1, 999, 1000, 1500, 2000, 2343, 2344})
        saveOwn(n);
    // The opening folder follows the last saved number, counter minus one. Here 2344/1000 = 2
    // picks "utikif2"; the DeleteAllCounterRule case with counter 2000 opens "utikif1" the same
    // way.
    files.writeInt(files::SavedRecordCount, 2345);
    open();
    library->sourceClicked(RecordSource::Own);
    EXPECT_EQ(library->list().folderPath(), files.path(QStringLiteral("utikif2")));
    EXPECT_EQ(numbersShown(), (QList<int>{2344, 2343, 2000}));
    EXPECT_TRUE(library->previousThousandVisible());
    // Each click steps one thousand down, keeping newest first within the folder.
    library->previousThousandClicked();
    EXPECT_EQ(numbersShown(), (QList<int>{1500, 1000}));
    EXPECT_TRUE(library->previousThousandVisible());
    library->previousThousandClicked();
    EXPECT_EQ(library->list().folderPath(), files.path(QStringLiteral("utikif")));
    EXPECT_EQ(numbersShown(), (QList<int>{999, 1, 0}));
    // "utikif" holds the lowest thousand, so there is nothing before it and the button hides.
    EXPECT_FALSE(library->previousThousandVisible());
    // The whole walk through three folders must pass without a single message.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'|').toStdString();
}

TEST_F(LibraryTest, MissingOrDamagedCountersAndIndexes)
{
    // Each case gets its own PortsOnFakes below, so files from one case never reach the next. The
    // counter may be missing, unreadable, or pointing at a thousand that has no index.
    const struct {
        const char *counter; // nullptr: no counter file
        bool index;
        int previous; // "前千局" clicks
        const char *message;
    } cases[] = {
        {nullptr, true, 0, "保存棋譜がありません。"},
        {"abc", true, 0, "保存棋譜の数が読めません。"},
        {"1500", false, 1, "0000番代の棋譜がありません。"},
    };
    for (const auto &c : cases) {
        // A fresh set of fakes is made per case; the fixture's own fakes stay unused here.
        PortsOnFakes fresh;
        if (c.index)
            ASSERT_TRUE(fresh.files.appendLine(QStringLiteral("utikif1/kiftl.txt"), ownLine(1200)));
        if (c.counter)
            fresh.files.writeText(files::SavedRecordCount, QString::fromUtf8(c.counter));
        const QString before = fresh.files.readAll(files::SavedRecordCount).value_or(QString());
        // The removable folder is empty because these cases never reach removable media.
        RecordLibrary lib({fresh.files, fresh.dialogs, fresh.timers, fresh.clock, fresh.desktop, fresh.link}, {});
        lib.sourceClicked(RecordSource::Own);
        for (int i = 0; i < c.previous; ++i)
            lib.previousThousandClicked();
        // Only the last message is compared. In the third case, that is the one shown after the
        // "前千局" click reaches the 0000 range.
        EXPECT_EQ(fresh.dialogs.shown.value(fresh.dialogs.shown.size() - 1), QString::fromUtf8(c.message)) << c.message;
        // The counter file must be left exactly as it was, even when it is missing or damaged.
        EXPECT_EQ(fresh.files.readAll(files::SavedRecordCount).value_or(QString()), before);
    }
}

TEST_F(LibraryTest, OwnDisplayForm)
{
    const struct {
        QString index;
        QString head;
        QString tail;
    } cases[] = {
        {ownLine(5), QStringLiteral("(    5) 2004年 3月 5日(金) 白：山田 三段"), QStringLiteral("互　先 ○中押し")},
        // An unpadded four-digit number is widened.
        {QStringLiteral("(1234) 2004年 3月 5日(金) 白：林 初段 ２子局 ×3目半 13路盤"),
            QStringLiteral("( 1234) 2004年 3月 5日(金) 白：林 初段"), QStringLiteral("２子局 ×3目半 13路盤")},
        // "位" is looked for before "段".
        {QStringLiteral("(    7) 2004年 3月 5日(金) 黒：本因坊 名人位 互先 ○1目半"),
            QStringLiteral("(    7) 2004年 3月 5日(金) 黒：本因坊 名人位"), QStringLiteral("互　先 ○1目半")},
    };
    for (const auto &c : cases) {
        // The expected head is built with PadToBytes, so the padding is counted in bytes, not
        // characters.
        const QString shown = OwnDisplayLine(c.index);
        EXPECT_EQ(shown, PadToBytes(c.head, 60) + c.tail) << c.index.toStdString();
        // The width is counted in CP932 bytes, where each kanji takes two bytes, so the head must
        // measure exactly 60 bytes whatever its mix of characters.
        EXPECT_EQ(cp932::byteLength(shown.left(shown.size() - c.tail.size())), 60);
    }
    // A head longer than 60 bytes loses what stands before its "(".
    const QString longHead = QStringLiteral(
        "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵ(    9) 2004年 3月 5日(金) 白：山田 三段 互先 ○中押し");
    EXPECT_TRUE(OwnDisplayLine(longHead).startsWith(QStringLiteral("(    9)")));
}

TEST_F(LibraryTest, WatchedAndCreatedDisplayForms)
{
    // A watched line is split before "対". The head is padded to 50 bytes, and the tail gets a
    // full-width space after "対".
    const QString watched = QStringLiteral("(   3) 2004年 3月 5日(金) 山田 三段 対 鈴木 二段 ９路盤");
    EXPECT_EQ(WatchedDisplayLine(watched),
        PadToBytes(QStringLiteral("(   3) 2004年 3月 5日(金) 山田 三段 "), 50)
            + QStringLiteral("対　鈴木 二段 ９路盤"));
    // A watched line with no "対" gives an empty display line.
    EXPECT_EQ(WatchedDisplayLine(QStringLiteral("(   4) 2004年 3月 5日(金) 山田 三段")), QString());
    // A created line whose two names are both empty is cut back to its number and title. Once
    // names are present, the whole line is kept.
    EXPECT_EQ(CreatedDisplayLine(QStringLiteral("(   2) 定石 黒：対白： 13路盤")), QStringLiteral("(   2) 定石 "));
    EXPECT_EQ(
        CreatedDisplayLine(QStringLiteral("(   2) 定石 黒：林対白：森")), QStringLiteral("(   2) 定石 黒：林対白：森"));
}

// "表示" opens the record on the board size its list line names.
TEST_F(LibraryTest, ReplaySizeComesFromTheListLine)
{
    // Each record's index line ends in a board-size suffix. A line with no suffix gives 19.
    const struct {
        QString suffix;
        int size;
    } cases[] = {{QStringLiteral(" ９路盤"), 9}, {QStringLiteral(" 13路盤"), 13}, {QStringLiteral(" 21路盤"), 21},
        {QString(), 19}};
    int n = 0;
    for (const auto &c : cases) {
        saveOwn(n, ownLine(n) + c.suffix);
        ++n;
    }
    // A counter of 4 keeps records 0 to 3 in "utikif", so all four are on the opening list.
    files.writeInt(files::SavedRecordCount, n);
    open();
    library->sourceClicked(RecordSource::Own);
    // The spy is made after the list opens, so it counts only the replays that showChosen
    // requests.
    QSignalSpy replays(library.get(), &RecordLibrary::replayRequested);
    for (int i = 0; i < n; ++i) {
        // select finds the row by record number, so the newest-first order does not affect which
        // record is shown; replay i belongs to record i.
        select({i});
        library->showChosen();
    }
    ASSERT_EQ(replays.size(), n);
    for (int i = 0; i < n; ++i) {
        // The signal's first argument carries the set-up. Its path must be the record's own file,
        // and it must hold the record's two entries.
        const auto setup = replays.at(i).at(0).value<RecordReplaySetup>();
        EXPECT_EQ(setup.boardSize, cases[i].size) << i;
        EXPECT_EQ(setup.path, files.path(GameRecordFileName(i)));
        EXPECT_EQ(setup.record.entries.size(), 2);
    }
}

TEST_F(LibraryTest, DeleteOnTheHardDiskRenumbers)
{
    // Ten hard-disk records carry the results "第1局" to "第10局", so their contents show where each
    // file went after the renumbering.
    const QString extkif = files.path(kHardDiskRecordsFolder);
    for (int n = 1; n <= 10; ++n)
        writeRecord(extkif, n, QStringLiteral("第%1局").arg(n));
    open();
    library->sourceClicked(RecordSource::HardDisk);
    EXPECT_EQ(numbersShown(), (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The hard-disk list offers "削除" when it is the first list opened.
    EXPECT_TRUE(library->menu().remove);
    select({3, 5});
    // One yes answers the confirmation question.
    dialogs.answers = {true};
    library->deleteChosen();
    // The gaps left by 3 and 5 are closed in order. Old 4 becomes 3, old 6 becomes 4, and so on up
    // to old 10, which becomes 8.
    EXPECT_EQ(RecordNumbersIn(extkif), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const int kept[] = {1, 2, 4, 6, 7, 8, 9, 10};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(resultOf(QDir(extkif).filePath(QStringLiteral("kif%1.kbf").arg(i + 1))),
            QStringLiteral("第%1局").arg(kept[i]));
    EXPECT_EQ(numbersShown(), (QList<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    // Exactly two messages are shown: the question, then the report.
    EXPECT_EQ(dialogs.shown,
        (QStringList{QStringLiteral("これらの棋譜を削除してよろしいですか？"), QStringLiteral("削除しました。")}));
}

TEST_F(LibraryTest, DeleteNeedsTheMembersYes)
{
    const QString extkif = files.path(kHardDiskRecordsFolder);
    for (int n = 1; n <= 3; ++n)
        writeRecord(extkif, n, QStringLiteral("第%1局").arg(n));
    open();
    library->sourceClicked(RecordSource::HardDisk);
    // No answer is queued in dialogs.answers, so the confirmation is not given.
    select({2});
    library->deleteChosen(); // answered no
    EXPECT_EQ(RecordNumbersIn(extkif), (QList<int>{1, 2, 3}));
}

TEST_F(LibraryTest, RenumberingNeverMeetsAFileStillToMove)
{
    // Each list holds numbers where moving a file onto its new number could land on one still
    // waiting to move. For {0,1,2}, kif0 must become kif1 while the old kif1 still has to become
    // kif2. The empty case checks that renumbering a folder with no records still succeeds.
    const struct {
        QList<int> before;
    } cases[] = {{{2, 3}}, {{0, 1, 2}}, {{5, 9}}, {{0, 4, 7}}, {{1, 2, 3}}, {{}}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        for (int n : c.before)
            writeRecord(dir.path(), n, QStringLiteral("第%1局").arg(n));
        ASSERT_TRUE(RenumberRecords(dir.path()));
        QList<int> expected;
        for (int i = 1; i <= c.before.size(); ++i)
            expected.append(i);
        // After renumbering, the numbers always run 1..n with no gaps.
        EXPECT_EQ(RecordNumbersIn(dir.path()), expected);
        // Each file keeps its rank: the i-th lowest old number ends as number i+1 and keeps its
        // content.
        for (int i = 0; i < c.before.size(); ++i)
            EXPECT_EQ(resultOf(QDir(dir.path()).filePath(QStringLiteral("kif%1.kbf").arg(i + 1))),
                QStringLiteral("第%1局").arg(c.before[i]));
    }
}

// Deleting a thousand-folder sets the counter back only when it is the
// counter's own thousand; "utikif" sets it to 0.
TEST_F(LibraryTest, DeleteAllCounterRule)
{
    // Each case gives the counter, how many folders to step back, the counter after "全削除", the
    // emptied folder and how the question names it. Deleting "utikif2" with counter 2345 sets it
    // to 2000, "utikif1" leaves it, and "utikif" sets it to 0. With counter 2000 the list opens on
    // "utikif1", which is not the counter's own thousand, so the counter stays.
    const struct {
        int count;
        int previous; // "前千局" clicks before "全削除"
        int countAfter;
        QString folder;
        QString question;
    } cases[] = {
        {2345, 0, 2000, QStringLiteral("utikif2"), QStringLiteral("2000番代")},
        {2345, 1, 2345, QStringLiteral("utikif1"), QStringLiteral("1000番代")},
        {2345, 2, 0, QStringLiteral("utikif"), QStringLiteral("1000番以下")},
        {2000, 0, 2000, QStringLiteral("utikif1"), QStringLiteral("1000番代")},
    };
    for (const auto &c : cases) {
        PortsOnFakes f;
        // Records 5, 1005, 1999 and 2005 put at least one record in each of the three folders, so
        // the loop at the end can see that only the chosen one was emptied.
        for (int n : {5, 1005, 1999, 2005}) {
            ASSERT_TRUE(f.files.writeNew(GameRecordFileName(n), FormatOwnRecord(recordWith(QStringLiteral("x")))));
            ASSERT_TRUE(f.files.appendLine(GameRecordFolder(n) + QStringLiteral("/kiftl.txt"), ownLine(n)));
        }
        f.files.writeInt(files::SavedRecordCount, c.count);
        RecordLibrary lib({f.files, f.dialogs, f.timers, f.clock, f.desktop, f.link}, {});
        lib.sourceClicked(RecordSource::Own);
        for (int i = 0; i < c.previous; ++i)
            lib.previousThousandClicked();
        // The one yes answers the delete-all question.
        f.dialogs.answers = {true};
        lib.deleteAllClicked();
        EXPECT_EQ(f.files.readInt(files::SavedRecordCount), c.countAfter) << c.folder.toStdString();
        EXPECT_EQ(f.dialogs.shown.value(0),
            c.question
                + QStringLiteral("の棋譜を全部削除してよろしいですか？。出来れば削除しないことをお勧めします。"));
        EXPECT_EQ(f.dialogs.shown.value(1), QStringLiteral("全棋譜削除しました。"));
        EXPECT_TRUE(RecordNumbersIn(f.files.path(c.folder)).isEmpty());
        // After the delete, the folder itself remains only for "utikif"; "utikif1" and "utikif2"
        // are removed outright.
        EXPECT_EQ(QFileInfo::exists(f.files.path(c.folder)), c.folder == QStringLiteral("utikif"))
            << c.folder.toStdString();
        // The list in the window is emptied along with the folder.
        EXPECT_TRUE(lib.lines().isEmpty());
        // The other folders keep their records.
        for (const QString &other : {QStringLiteral("utikif"), QStringLiteral("utikif1"), QStringLiteral("utikif2")})
            if (other != c.folder)
                EXPECT_FALSE(RecordNumbersIn(f.files.path(other)).isEmpty()) << other.toStdString();
    }
}

TEST_F(LibraryTest, DeleteAllOfWatchedRemovesTheFolder)
{
    // The watched folder holds an index line, record 1 and the "kaisu.txt" counter.
    ASSERT_TRUE(
        files.appendLine(QStringLiteral("kankif/kiftl.txt"), QStringLiteral("(   1) 2004年 3月 5日(金) 山田 対 鈴木")));
    writeRecord(files.path(QStringLiteral("kankif")), 1, QStringLiteral("x"));
    files.writeInt(QStringLiteral("kankif/kaisu.txt"), 2);
    open();
    library->sourceClicked(RecordSource::Watched);
    // A no leaves the record in place.
    dialogs.answers = {false};
    library->deleteAllClicked();
    EXPECT_TRUE(QFileInfo::exists(files.path(QStringLiteral("kankif/kif1.kbf"))));
    dialogs.answers = {true};
    library->deleteAllClicked();
    // A yes removes the whole "kankif" folder: index, records and counter alike.
    EXPECT_FALSE(QFileInfo::exists(files.path(QStringLiteral("kankif"))));
}

// The menu by source; "削除" hidden by the own, watched or created list
// stays hidden.
TEST_F(LibraryTest, MenuAvailabilityBySource)
{
    using S = RecordSource;
    // Each case opens a fresh library and visits the listed sources in order, going back after
    // each, then reads the menu. The copy flags follow the last source opened. Once an own,
    // watched or created list has hidden "削除", a later hard-disk or removable list does not bring
    // it back; "対戦棋譜" is offered only for own records.
    const struct {
        QList<S> opened;
        bool remove, mail, toRemovable, toHardDisk, opponent;
    } cases[] = {
        {{S::HardDisk}, true, true, true, false, false},
        {{S::Removable}, true, true, false, true, false},
        {{S::Own}, false, true, true, true, true},
        {{S::Watched}, false, true, true, true, false},
        {{S::Created}, false, true, true, true, false},
        {{S::Own, S::HardDisk}, false, true, true, false, false},
        {{S::Watched, S::Removable}, false, true, false, true, false},
        {{S::Tournament}, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        open();
        // backClicked after each source means the menu is read with no list open.
        for (S s : c.opened) {
            library->sourceClicked(s);
            library->backClicked();
        }
        const RecordLibrary::Menu &m = library->menu();
        EXPECT_EQ(m.remove, c.remove);
        EXPECT_EQ(m.mail, c.mail);
        EXPECT_EQ(m.toRemovable, c.toRemovable);
        EXPECT_EQ(m.toHardDisk, c.toHardDisk);
        EXPECT_EQ(m.opponent, c.opponent);
    }
}

TEST_F(LibraryTest, CopyNeverOverwrites)
{
    // Own record 5 says "新しい棋譜", and the hard disk already has a kif5 saying "前からある棋譜". A counter
    // of 6 puts record 5 in "utikif".
    saveOwn(5, {}, QStringLiteral("新しい棋譜"));
    files.writeInt(files::SavedRecordCount, 6);
    const QString extkif = files.path(kHardDiskRecordsFolder);
    writeRecord(extkif, 5, QStringLiteral("前からある棋譜"));
    open();
    library->sourceClicked(RecordSource::Own);
    select({5});
    library->copyToHardDiskChosen();
    // The existing kif5 keeps its content, and the copy goes in as kif6 instead.
    EXPECT_EQ(resultOf(QDir(extkif).filePath(QStringLiteral("kif5.kbf"))), QStringLiteral("前からある棋譜"));
    EXPECT_EQ(resultOf(QDir(extkif).filePath(QStringLiteral("kif6.kbf"))), QStringLiteral("新しい棋譜"));
    // The same record to removable media goes under its own name.
    select({5});
    library->copyToRemovableChosen();
    EXPECT_EQ(resultOf(QDir(removable.path()).filePath(QStringLiteral("kif5.kbf"))), QStringLiteral("新しい棋譜"));
    // Each of the two copies reports once.
    EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("コピーしました。"), QStringLiteral("コピーしました。")}));
}

// Media missing: OK asks again, Cancel gives up; nothing is copied.
TEST_F(LibraryTest, RemovableNotReady)
{
    saveOwn(1);
    files.writeInt(files::SavedRecordCount, 2);
    // The path under the temporary dir was never created, so the media counts as not ready.
    open(removable.path() + QStringLiteral("/not-mounted"));
    library->sourceClicked(RecordSource::Own);
    select({1});
    // Two OKs ask again, and the third answer cancels, so the same request is shown three times.
    dialogs.answers = {true, true, false};
    library->copyToRemovableChosen();
    EXPECT_EQ(dialogs.shown, QStringList(3, QStringLiteral("フロッピィをセットしてください。")));
    // The not-ready folder is never created, not even by the copy.
    EXPECT_FALSE(QFileInfo::exists(removable.path() + QStringLiteral("/not-mounted")));
    dialogs.shown.clear();
    library->backClicked();
    // Opening the removable list with no answers queued shows the request once and leaves the list
    // empty.
    library->sourceClicked(RecordSource::Removable);
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("フロッピィをセットしてください。")});
    EXPECT_TRUE(library->lines().isEmpty());
}

TEST_F(LibraryTest, DamagedIndexLineIsSkipped)
{
    // "utikif/kiftl.txt" gets, in order, the line for 0, a line whose number is not digits, a line
    // numbered 2005 that belongs to another thousand, and the line for 1.
    saveOwn(0);
    ASSERT_TRUE(files.appendLine(QStringLiteral("utikif/kiftl.txt"), QStringLiteral("(ab) こわれた行")));
    ASSERT_TRUE(files.appendLine(QStringLiteral("utikif/kiftl.txt"), ownLine(2005))); // another thousand's number
    saveOwn(1);
    // A counter of 2 puts the opening list in "utikif", where both bad lines sit.
    files.writeInt(files::SavedRecordCount, 2);
    const QString index = files.readAll(QStringLiteral("utikif/kiftl.txt")).value_or(QString());
    open();
    library->sourceClicked(RecordSource::Own);
    // Both bad lines are skipped in one pass and reported as a count in a single message.
    EXPECT_EQ(numbersShown(), (QList<int>{1, 0}));
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("棋譜一覧の読めない行を2行飛ばしました。")});
    // Skipping only reads: the index file stays byte for byte as it was.
    EXPECT_EQ(files.readAll(QStringLiteral("utikif/kiftl.txt")).value_or(QString()), index);
}

TEST_F(LibraryTest, RecordNumberOnlyFromDigits)
{
    // Only digits inside closed parentheses give a number, with leading spaces allowed as ownLine
    // writes them. A sign, letters or slashes, eight digits, empty parentheses or a missing ")"
    // all give none.
    const struct {
        const char *line;
        std::optional<int> number;
    } cases[] = {
        {"(    5) 2004年", 5},
        {"( 1234)", 1234},
        {"(../../gaswpw)", std::nullopt},
        {"(-1)", std::nullopt},
        {"(12345678)", std::nullopt},
        {"()", std::nullopt},
        {"no number", std::nullopt},
        {"(5", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecordNumberOfLine(QString::fromUtf8(c.line)), c.number) << c.line;
}

// A record file that is a link to a file elsewhere is neither shown,
// copied nor deleted; the file it points to stays as it was.
TEST_F(LibraryTest, RecordOutsideTheFolderIsRefused)
{
    // The outside file holds a valid record, so refusal cannot come from damaged content.
    QTemporaryDir outside;
    const QString secret = QDir(outside.path()).filePath(QStringLiteral("secret.txt"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeOwnRecord(recordWith(QStringLiteral("外"))));
    }
    ASSERT_TRUE(
        files.appendLine(QStringLiteral("kankif/kiftl.txt"), QStringLiteral("(   3) 2004年 3月 5日(金) 山田 対 鈴木")));
    // The watched "kif3.kbf" and the hard-disk "kif4.kbf" are both links to the same outside file.
    ASSERT_TRUE(QFile::link(secret, files.path(QStringLiteral("kankif/kif3.kbf"))));
    const QString extkif = files.path(kHardDiskRecordsFolder);
    QDir().mkpath(extkif);
    ASSERT_TRUE(QFile::link(secret, QDir(extkif).filePath(QStringLiteral("kif4.kbf"))));
    open();
    library->sourceClicked(RecordSource::Watched);
    QSignalSpy replays(library.get(), &RecordLibrary::replayRequested);
    select({3});
    library->showChosen();
    select({3});
    library->copyToHardDiskChosen();
    select({3});
    library->mailChosen();
    EXPECT_TRUE(replays.isEmpty());
    EXPECT_TRUE(desktop.mails.isEmpty());
    EXPECT_EQ(dialogs.shown.size(), 3);
    for (const QString &m : dialogs.shown)
        EXPECT_TRUE(m.contains(QStringLiteral("棋譜のフォルダの外"))) << m.toStdString();
    // The hard-disk list does not list the link, so it cannot be chosen.
    library->backClicked();
    library->sourceClicked(RecordSource::HardDisk);
    // The hard-disk list is empty even though its folder holds "kif4.kbf".
    EXPECT_TRUE(library->lines().isEmpty());
    // The linked file still exists with its content unchanged.
    EXPECT_TRUE(QFileInfo::exists(secret));
    EXPECT_EQ(resultOf(secret), QStringLiteral("外"));
    // The refused copy left no new "kif1.kbf" in the hard-disk folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(extkif).filePath(QStringLiteral("kif1.kbf"))));
}

// A record folder that is a link to a folder elsewhere: nothing in it is
// shown, copied or deleted.
TEST_F(LibraryTest, FolderLinkedElsewhereIsRefused)
{
    QTemporaryDir outside;
    writeRecord(outside.path(), 0, QStringLiteral("外"));
    {
        QFile index(QDir(outside.path()).filePath(QStringLiteral("kiftl.txt")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // The index is written in CP932 with a CRLF ending, the same form the library reads.
        index.write(cp932::encode(ownLine(0)) + "\r\n");
    }
    // "utikif" itself is a link to the outside folder.
    ASSERT_TRUE(QFile::link(outside.path(), files.path(QStringLiteral("utikif"))));
    QDir().mkpath(files.path(kHardDiskRecordsFolder));
    files.writeInt(files::SavedRecordCount, 1);
    open();
    library->sourceClicked(RecordSource::Own);
    // The list is still read and shows record 0 through the link; only the actions on it are
    // refused.
    ASSERT_EQ(numbersShown(), QList<int>{0});
    QSignalSpy replays(library.get(), &RecordLibrary::replayRequested);
    select({0});
    library->showChosen();
    select({0});
    library->copyToHardDiskChosen();
    dialogs.answers = {true};
    // One yes is queued for the delete-all confirmation.
    library->deleteAllClicked();
    EXPECT_TRUE(replays.isEmpty());
    EXPECT_TRUE(RecordNumbersIn(files.path(kHardDiskRecordsFolder)).isEmpty());
    EXPECT_EQ(RecordNumbersIn(outside.path()), QList<int>{0});
    EXPECT_TRUE(QFileInfo::exists(QDir(outside.path()).filePath(QStringLiteral("kiftl.txt"))));
    // The counter stays at 1, and the outside record and index remain.
    EXPECT_EQ(files.readInt(files::SavedRecordCount), 1);
    // Show, copy and delete-all give three messages in all.
    EXPECT_EQ(dialogs.shown.size(), 3) << dialogs.shown.join(u'|').toStdString();
}

TEST_F(LibraryTest, MailAttachesTheSelectedRecords)
{
    saveOwn(0);
    saveOwn(1);
    files.writeInt(files::SavedRecordCount, 2);
    open();
    library->sourceClicked(RecordSource::Own);
    // These are rows, not numbers. Newest first, row 0 is record 1, and the attachments follow row
    // order: record 1, then record 0.
    library->linesSelected({0, 1});
    library->mailChosen();
    ASSERT_EQ(desktop.mails.size(), 1);
    EXPECT_EQ(desktop.mails[0], (QStringList{files.path(GameRecordFileName(1)), files.path(GameRecordFileName(0))}));
    // With no mail program available, the same action shows a single message.
    desktop.mailAvailable = false;
    library->linesSelected({0});
    library->mailChosen();
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("メールソフトを起動出来ませんでした。")});
}

TEST_F(LibraryTest, SearchSortAndOpponent)
{
    // Three records in "utikif" differ in opponent, result and date; record 1000 in "utikif1"
    // shares record 0's opponent.
    saveOwn(0,
        ownLine(
            0, QStringLiteral("白：山田 三段"), QStringLiteral("互先 ○中押し"), QStringLiteral("2004年 3月 5日(金)")));
    saveOwn(1,
        ownLine(1, QStringLiteral("黒：林 初段"), QStringLiteral("互先 ×3目半"), QStringLiteral("2004年 4月 1日(木)")));
    saveOwn(2,
        ownLine(
            2, QStringLiteral("白：山田 三段"), QStringLiteral("互先 ×中押し"), QStringLiteral("2003年12月24日(水)")));
    saveOwn(1000,
        ownLine(1000, QStringLiteral("白：山田 三段"), QStringLiteral("互先 ○1目半"),
            QStringLiteral("2005年 1月 2日(日)")));
    // A counter of 1001 opens "utikif1" (1000/1000 = 1), and one click steps back to "utikif".
    files.writeInt(files::SavedRecordCount, 1001);
    open();
    library->sourceClicked(RecordSource::Own);
    library->previousThousandClicked();
    EXPECT_EQ(numbersShown(), (QList<int>{2, 1, 0}));

    const struct {
        RecordQuery query;
        QList<int> shown;
    } searches[] = {
        {{QStringLiteral("山田"), {}, {}}, {2, 0}},
        {{{}, QStringLiteral("2004年3月"), {}}, {0}},
        {{{}, {}, QStringLiteral("×")}, {2, 1}},
        {{QStringLiteral("山田"), {}, QStringLiteral("○")}, {0}},
        {{}, {2, 1, 0}},
    };
    // The query fields are opponent, date and result, and a record must match every field that is
    // not empty. The date "2004年3月" matches the padded "2004年 3月" of record 0 but not record 1's
    // April date. An empty query shows all three again.
    for (const auto &s : searches) {
        library->searchRequested(s.query);
        EXPECT_EQ(numbersShown(), s.shown) << s.query.opponent.toStdString() << s.query.date.toStdString();
    }
    // By date, newest first: 2004-4 (1), 2004-3 (0), 2003-12 (2).
    library->sortChosen(RecordSort::Date);
    EXPECT_EQ(numbersShown(), (QList<int>{1, 0, 2}));
    // Both "山田" records (2, then 0) come before "林" (1).
    library->sortChosen(RecordSort::Opponent);
    EXPECT_EQ(numbersShown(), (QList<int>{2, 0, 1}));
    // The win "○" (0) comes first, then "×中押し" (2), then "×3目半" (1).
    library->sortChosen(RecordSort::Result);
    EXPECT_EQ(numbersShown(), (QList<int>{0, 2, 1}));
    library->sortChosen(RecordSort::Newest);
    // A search that matches nothing empties the list and says so.
    library->searchRequested({QStringLiteral("誰もいない"), {}, {}});
    EXPECT_TRUE(numbersShown().isEmpty());
    EXPECT_EQ(dialogs.shown.value(dialogs.shown.size() - 1), QStringLiteral("該当する棋譜がありません。"));

    // "対戦棋譜": the same opponent in every thousand.
    library->searchRequested({});
    // Row 0 here is record 0, since the last sort was Newest.
    select({0});
    library->opponentChosen();
    // "対戦棋譜" finds this opponent in every thousand, including 1000 in a folder that is not shown,
    // and leaves out record 1's other opponent.
    EXPECT_EQ(numbersShown(), (QList<int>{1000, 2, 0}));
}

// "SGFファイル": a record of another program, chosen by the member, opens
// for replay with its set-up stones; a damaged file opens as far as it is
// sound and says so; a file that is no record of a board we play says why.
TEST_F(LibraryTest, AnSgfFileOfAnotherProgramOpensForReplay)
{
    // A case gives the SGF text, whether it opens, the expected size, moves and set-up counts, and
    // part of the expected message. The passes W[] and B[] count as moves, so the first case has
    // four. The cut-off file keeps its two complete moves and reports a byte position, while size
    // 7 is refused with a message naming "路".
    const struct {
        const char *name;
        QByteArray sgf;
        bool opens;
        int size, moves, setupBlack, setupWhite;
        const char *message; // a part of what is shown; empty: nothing
    } cases[] = {
        {"handicap and passes", "(;GM[1]FF[4]CA[UTF-8]SZ[19]HA[2]AB[dp][pd];W[qc];B[qd];W[];B[])", true, 19, 4, 2, 0, ""},
        {"set-up stones of both colours", "(;FF[4]SZ[9]AB[cc]AW[gg][gc];B[ee])", true, 9, 1, 1, 2, ""},
        {"cut off", "(;FF[4]SZ[13];B[cc];W[gg];B[gc", true, 13, 2, 0, 0, "バイト目"},
        {"a board we do not play", "(;FF[4]SZ[7];B[cc])", false, 0, 0, 0, 0, "路"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        // A fresh library and an empty message log per case mean the checks see only this file's
        // messages.
        open();
        dialogs.shown.clear();
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".sgf"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.sgf);
        f.close();
        QSignalSpy replays(library.get(), &RecordLibrary::replayRequested);
        // The fake file dialog returns this queued path.
        dialogs.fileNames.push_back(path);
        library->sgfClicked();
        // If the counts differ, the rest of the case is skipped with ASSERT.
        ASSERT_EQ(replays.size(), c.opens ? 1 : 0) << c.name;
        const QStringList messages = dialogs.shown.mid(1); // after the file dialog's title
        if (*c.message)
            EXPECT_TRUE(!messages.isEmpty() && messages.last().contains(QString::fromUtf8(c.message)))
                << c.name << " " << messages.join(u'|').toStdString();
        else
            EXPECT_TRUE(messages.isEmpty()) << c.name << " " << messages.join(u'|').toStdString();
        if (!c.opens)
            continue;
        const auto setup = replays.at(0).at(0).value<RecordReplaySetup>();
        EXPECT_EQ(setup.boardSize, c.size) << c.name;
        EXPECT_EQ(setup.record.entries.size(), c.moves) << c.name;
        EXPECT_EQ(setup.setupBlack.size(), c.setupBlack) << c.name;
        EXPECT_EQ(setup.setupWhite.size(), c.setupWhite) << c.name;
        // The review shows the set-up, then the moves as they came.
        ASSERT_TRUE(setup.sgf) << c.name;
        // The review is built from the same set-up the signal carries.
        RecordReview replay({files, timers}, {setup.record, setup.boardSize, setup.path, setup.setupBlack,
                                              setup.setupWhite, setup.sgf});
        // After going to the end, each black set-up stone must still be on the board, so the
        // set-up is placed along with the moves.
        replay.toEnd();
        for (const BoardPoint &p : setup.setupBlack)
            EXPECT_EQ(replay.board().stoneAt(p), StoneColour::Black) << c.name;
    }
    // Nothing chosen: nothing opens.
    QSignalSpy replays(library.get(), &RecordLibrary::replayRequested);
    // No file name is queued now, so the dialog gives nothing and no replay opens.
    library->sgfClicked();
    EXPECT_TRUE(replays.isEmpty());
}

// "大会棋譜": the club's list is shown in the window, and "表示" on a line
// fetches that record and hands it to the replay.
TEST_F(LibraryTest, TournamentRecordsFromTheClubAreListedAndShown)
{
    // The server address is stored scrambled, as the library reads it.
    files.writeText(files::GeneralAddress, *scramble::scramble(QStringLiteral("10.0.0.7")));
    files.writeInt(files::ServerPort, 7000);
    open();
    library->sourceClicked(RecordSource::Tournament);
    // "SelectCorner" and one tick of kTickMs make the library ask for the list with "/taikaikif".
    receive(QStringLiteral("SelectCorner"));
    ticks(1, TournamentRecords::kTickMs);
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/taikaikif")});
    // The reply lists lines after "/TAIKIF", each ending in "@".
    receive(QStringLiteral("/TAIKIF25/12/13 黒：山田 三段 対 白：佐藤 ２級@25/12/12 黒：a 1級 対 白：b 2級@"));
    ticks(1, TournamentRecords::kTickMs);
    EXPECT_EQ(library->lines().size(), 2);
    // Lines are numbered from 1 in a field three wide.
    EXPECT_TRUE(library->lines().at(0).startsWith(QStringLiteral("(  1) ")));

    QSignalSpy replays(library.get(), &RecordLibrary::replayRequested);
    // Choosing the second row offers no delete, mail or hard-disk copy.
    library->linesSelected({1});
    EXPECT_FALSE(library->menu().remove || library->menu().mail || library->menu().toHardDisk);
    library->showChosen();
    // The request number is the row plus one.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/RQEKIF2")});
    // The record comes after "/SNDKIF": the players, the game kind, then the komi code and entries
    // separated by ":$".
    receive(QStringLiteral("/SNDKIF黒：a 1級白：b 2級:互先K65:$K1604:$S0316:$K0000"));
    ticks(1, TournamentRecords::kTickMs);
    ASSERT_EQ(replays.size(), 1);
    const auto setup = replays.at(0).at(0).value<RecordReplaySetup>();
    EXPECT_EQ(setup.record.entries, (QStringList{u"K1604"_qs, u"S0316"_qs, u"K0000"_qs}));
    EXPECT_EQ(setup.record.komiCode, u"K65"_qs);
    // The record names no size, so the board is 19.
    EXPECT_EQ(setup.boardSize, 19);
    library->backClicked();
    // Going back closes the tournament connection.
    EXPECT_EQ(library->tournament().phase(), TournamentRecords::Phase::Closed);
}

} // namespace
} // namespace kobanza
