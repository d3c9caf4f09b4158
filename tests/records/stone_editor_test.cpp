/*
 * Drives StoneEditor directly, without widgets, over LocalFiles in a temporary folder and
 * FakeDialogs, which records each message in shown. Left and right clicks build the board and the
 * entries list together, and each click case checks the list against a fresh replay of it. Saving
 * writes the record kifN.kbf, appends a line to the index kiftl.txt and stores N in kaisu.txt, all
 * under sakkif. ParseOwnRecord and GoBoard::replayEntries read a record back so its stones can be
 * compared with the editor's board. Further tests cover handicap lists per board size, komi codes,
 * damaged records, failed saves and the SGF save through the file dialog.
 */
#include "fakes.h"
#include "files/local_files.h"
#include "records/record_file.h"
#include "records/created_records.h"
#include "records/stone_editor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace kobanza {
namespace {

using testing::FakeDialogs;

class StoneEditorTest : public ::testing::Test {
protected:
    // Members are built in declaration order with dir first, so files can take dir.path(), and the
    // editor is made after the files and dialogs it uses.
    StoneEditorTest()
        : files(dir.path())
        , editor({files, dialogs}, 4)
    {
        // load() makes the sakkif folder and the empty 19-line board, as the first test checks.
        editor.load();
    }

    // A missing file reads as <missing>, so it never equals an expected record or an empty string.
    QString readFile(const QString &name) const { return files.readAll(name).value_or(QStringLiteral("<missing>")); }
    // The board a saved record replays to.
    GoBoard replayOf(const QString &name, int size) const
    {
        // A refused record leaves the board empty, which then fails sameStones against any editor
        // board that has stones.
        const auto record = ParseOwnRecord(readFile(name));
        GoBoard board(size);
        if (record)
            board.replayEntries(record->entries, HandicapFromText(record->handicapText).value_or(Handicap{}));
        return board;
    }
    static bool sameStones(const GoBoard &a, const GoBoard &b)
    {
        // Every cell up to a's size is compared first, then the sizes; points are 1-based.
        for (int y = 1; y <= a.size(); ++y)
            for (int x = 1; x <= a.size(); ++x)
                if (a.cell({x, y}) != b.cell({x, y}))
                    return false;
        return a.size() == b.size();
    }

    QTemporaryDir dir;
    LocalFiles files;
    FakeDialogs dialogs;
    StoneEditor editor;
};

TEST_F(StoneEditorTest, OpeningMakesTheFolderAndAnEmptyBoard)
{
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("sakkif"))).exists());
    EXPECT_EQ(editor.boardSize(), 19);
    EXPECT_EQ(editor.handicapText(), QStringLiteral("互先"));
    EXPECT_EQ(editor.colourToPlace(), StoneColour::Black);
    EXPECT_EQ(editor.windowSize(), QSize(900, 760));
    StoneEditor small({files, dialogs}, 3);
    EXPECT_EQ(small.windowSize(), QSize(830, 720));
}

// Clicks in order and what the board and the move list show after them.
struct ClickCase {
    const char *name;
    std::vector<std::pair<BoardPoint, bool>> clicks; // point, right button
    QStringList entries;
    StoneColour next;
    // Only the listed points are checked, each against a cell code.
    std::vector<std::pair<BoardPoint, int>> cells;
};

// Worked case: a second left click on the latest stone turns it white in place (K2404 becomes
// S2404), and black moves next. A stone with no liberty that takes nothing, such as white at (1,1)
// between black (2,1) and (1,2), is not placed, and white still moves next.
const ClickCase kClickCases[] = {
    {"alternating colours", {{{4, 4}, false}, {{16, 16}, false}, {{3, 3}, false}},
     {"K2404", "S1616", "K2303"}, StoneColour::White, {{{4, 4}, cell::Black}, {{16, 16}, cell::White}}},
    {"two clicks on one point leave one white entry", {{{4, 4}, false}, {{4, 4}, false}},
     {"S2404"}, StoneColour::Black, {{{4, 4}, cell::White}}},
    {"an earlier stone is not recoloured", {{{4, 4}, false}, {{5, 5}, false}, {{4, 4}, false}},
     {"K2404", "S2505"}, StoneColour::Black, {{{4, 4}, cell::Black}}},
    {"right click takes back the latest stone", {{{4, 4}, false}, {{5, 5}, false}, {{5, 5}, true}},
     {"K2404"}, StoneColour::White, {{{5, 5}, cell::Empty}}},
    {"right click on an earlier stone changes nothing", {{{4, 4}, false}, {{5, 5}, false}, {{4, 4}, true}},
     {"K2404", "S2505"}, StoneColour::Black, {{{4, 4}, cell::Black}}},
    {"right click on an empty board: the counter stays at 0", {{{4, 4}, true}, {{4, 4}, true}},
     {}, StoneColour::Black, {}},
    {"taking back a capture brings the stone back",
     {{{1, 2}, false}, {{1, 1}, false}, {{2, 1}, false}, {{2, 1}, true}},
     {"K2102", "S2101"}, StoneColour::Black, {{{1, 1}, cell::White}}},
    {"a stone without a liberty that takes nothing is not placed",
     {{{2, 1}, false}, {{5, 5}, false}, {{1, 2}, false}, {{1, 1}, false}},
     {"K2201", "S2505", "K2102"}, StoneColour::White, {{{1, 1}, cell::Empty}}},
    {"a recolouring that would leave no liberty keeps the stone",
     {{{2, 1}, false}, {{9, 9}, false}, {{1, 2}, false}, {{8, 8}, false}, {{1, 1}, false}, {{1, 1}, false}},
     {"K2201", "S2909", "K2102", "S2808", "K2101"}, StoneColour::White, {{{1, 1}, cell::Black}}},
    {"recolouring the latest stone redoes its captures",
     {{{1, 2}, false}, {{1, 1}, false}, {{2, 1}, false}, {{2, 1}, false}},
     {"K2102", "S2101", "S2201"}, StoneColour::Black, {{{1, 1}, cell::White}, {{2, 1}, cell::White}}},
};

TEST_F(StoneEditorTest, ClicksKeepTheBoardAndTheListTogether)
{
    for (const auto &c : kClickCases) {
        SCOPED_TRACE(c.name);
        // clearClicked empties the board and the list, so each case starts from nothing.
        editor.clearClicked();
        for (const auto &[p, right] : c.clicks)
            right ? editor.rightClick(p) : editor.leftClick(p);
        EXPECT_EQ(editor.recordEntries(), c.entries);
        // The move counter always equals the number of entries, so a right click on an empty board
        // keeps it at 0.
        EXPECT_EQ(editor.board().moveNumber(), c.entries.size());
        EXPECT_GE(editor.board().moveNumber(), 0);
        EXPECT_EQ(editor.colourToPlace(), c.next);
        for (const auto &[p, code] : c.cells)
            EXPECT_EQ(editor.board().cell(p), code) << p.x << "," << p.y;
        GoBoard replayed(19);
        // Replaying the entries on an empty board must give the editor's stones. In the last case
        // K2102, S2101, S2201 replay to white on both (1,1) and (2,1), as the editor shows after
        // the recolouring.
        replayed.replayEntries(c.entries, {});
        EXPECT_TRUE(sameStones(replayed, editor.board()));
    }
}

TEST_F(StoneEditorTest, HandicapListFollowsTheBoardSize)
{
    const struct {
        int lines;
        QStringList items;
    } cases[] = {
        {19, {"２子", "３子：黒", "３子：白", "４子", "５子", "６子", "７子", "８子", "９子"}},
        {13, {"２子", "３子：黒", "３子：白", "４子"}},
        {9, {"２子", "３子：黒", "３子：白", "４子"}},
        {21, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        // Changing size resets the handicap list: 19 lines offer up to ９子, 13 and 9 lines up to
        // ４子, and 21 lines none.
        editor.sizeChosen(c.lines);
        EXPECT_EQ(editor.boardSize(), c.lines);
        EXPECT_EQ(editor.handicapItems(), c.items);
        // ５子 exists only on 19 lines. On other sizes the choice is ignored and the text stays 互先.
        editor.handicapChosen(QStringLiteral("５子"));
        EXPECT_EQ(editor.handicapText(), c.lines == 19 ? QStringLiteral("５子局") : QStringLiteral("互先"));
    }
    editor.sizeChosen(9);
    // ３子：白 on 9 lines gives the text ３子局(S), puts a black stone on (3,3) and makes white the
    // colour to place.
    editor.handicapChosen(QStringLiteral("３子：白"));
    EXPECT_EQ(editor.handicapText(), QStringLiteral("３子局(S)"));
    EXPECT_EQ(editor.board().cell({3, 3}), cell::Black);
    EXPECT_EQ(editor.colourToPlace(), StoneColour::White);
}

TEST_F(StoneEditorTest, TwentyOneLinesNeedALargerScreen)
{
    // With 2 as the last constructor argument, the 21-line choice is refused with a message and
    // the board stays at 19 lines. With 3, the window is the smaller 830×720 seen earlier.
    StoneEditor small({files, dialogs}, 2);
    small.load();
    small.sizeChosen(21);
    EXPECT_EQ(small.boardSize(), 19);
    EXPECT_EQ(dialogs.shown.value(0), QStringLiteral("画面解像度が１０２４×７６８以上になっていないと２１路盤は表示できません。"));
}

TEST_F(StoneEditorTest, SavesRecordIndexAndCounter)
{
    editor.leftClick({4, 4});
    editor.leftClick({16, 16});
    editor.leftClick({10, 3});
    // saveClicked opens the panel. saveConfirmed takes the title, black, white, result and komi
    // choice in that order.
    editor.saveClicked();
    EXPECT_TRUE(editor.savePanelVisible());
    editor.saveConfirmed({QStringLiteral("定石研究"), QStringLiteral("山田"), QStringLiteral("川上"),
                          QStringLiteral("黒中押し勝ち"), QStringLiteral("白５目半")});
    EXPECT_EQ(dialogs.shown.value(0), QStringLiteral("保存終了しました。"));
    EXPECT_FALSE(editor.savePanelVisible());
    // 白５目半 becomes S55, and the result follows owa as the last line.
    EXPECT_EQ(readFile(QStringLiteral("sakkif/kif1.kbf")),
              QStringLiteral("定石研究\r\n黒：山田\r\n白：川上\r\n互先\r\nS55\r\nK2404\r\nS1616\r\nK1003\r\nowa\r\n黒中押し勝ち\r\n"));
    // An index line is the record number right-aligned in four places inside brackets, then the
    // title, then 黒：name対白：name.
    EXPECT_EQ(readFile(QStringLiteral("sakkif/kiftl.txt")), QStringLiteral("(   1) 定石研究 黒：山田対白：川上\r\n"));
    // kaisu.txt holds the number of the last record saved.
    EXPECT_EQ(files.readInt(QStringLiteral("sakkif/kaisu.txt"), 0, 0), 1);
    EXPECT_TRUE(sameStones(replayOf(QStringLiteral("sakkif/kif1.kbf"), 19), editor.board()));

    // The second record follows with its own number; empty names stay empty.
    editor.saveConfirmed({QStringLiteral("二局目"), {}, {}, {}, QStringLiteral("なし")});
    // With both names empty the index line keeps only 対, and the counter moves on to 2.
    EXPECT_EQ(readFile(QStringLiteral("sakkif/kiftl.txt")),
              QStringLiteral("(   1) 定石研究 黒：山田対白：川上\r\n(   2) 二局目 対\r\n"));
    EXPECT_EQ(files.readInt(QStringLiteral("sakkif/kaisu.txt"), 0, 0), 2);
}

TEST_F(StoneEditorTest, EverySizeSavesItsMarks)
{
    const struct {
        int lines;
        const char *firstLine;
        const char *indexEnd;
        const char *entry;
    } cases[] = {
        {9, "題 ９路盤<", " ９路盤", "K2309"},
        {13, "題 13路盤>", " 13路盤", "K2309"},
        {19, "題", "対白：白", "K2309"},
        {21, "題 21路盤", " 21路盤", "K0309"}, // no offset on 21 lines
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        // Each case saves another record after changing size, so the latest record number is read
        // back from kaisu.txt.
        editor.sizeChosen(c.lines);
        // (3,9) is written K2309 on 9, 13 and 19 lines: column 3 appears as 23 and row 9 as 09.
        editor.leftClick({3, 9});
        if (c.lines == 21)
            editor.leftClick({21, 5});
        editor.saveConfirmed({QStringLiteral("題"), {}, QStringLiteral("白"), {}, QStringLiteral("なし")});
        const int n = files.readInt(QStringLiteral("sakkif/kaisu.txt"), 0, 0);
        const QString name = QStringLiteral("sakkif/kif%1.kbf").arg(n);
        const auto record = ParseOwnRecord(readFile(name));
        ASSERT_TRUE(record);
        // The first line carries the title plus a size mark: ９路盤< on 9 lines, 13路盤> on 13, 21路盤 on
        // 21, and nothing on 19.
        EXPECT_EQ(record->firstLine, QString::fromUtf8(c.firstLine));
        EXPECT_EQ(record->entries.value(0), QString::fromLatin1(c.entry));
        const QStringList index = readFile(QStringLiteral("sakkif/kiftl.txt")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The index line ends with the size mark, or with the names when the board has 19 lines.
        EXPECT_TRUE(index.last().endsWith(QString::fromUtf8(c.indexEnd))) << index.last().toStdString();
        EXPECT_TRUE(sameStones(replayOf(name, c.lines), editor.board()));
    }
}

// The counter says 0 but kif1 and kif2 exist, so the save goes to kif3 and the index line and
// counter take the number 3.
TEST_F(StoneEditorTest, AnExistingRecordIsNeverReplaced)
{
    // The counter says 0, but records 1 and 2 are already there.
    ASSERT_TRUE(files.writeAll(QStringLiteral("sakkif/kif1.kbf"), QStringLiteral("first")));
    ASSERT_TRUE(files.writeAll(QStringLiteral("sakkif/kif2.kbf"), QStringLiteral("second")));
    ASSERT_TRUE(files.writeInt(QStringLiteral("sakkif/kaisu.txt"), 0));
    editor.leftClick({4, 4});
    editor.saveConfirmed({QStringLiteral("三"), {}, {}, {}, QStringLiteral("なし")});
    EXPECT_EQ(readFile(QStringLiteral("sakkif/kif1.kbf")), QStringLiteral("first"));
    EXPECT_EQ(readFile(QStringLiteral("sakkif/kif2.kbf")), QStringLiteral("second"));
    EXPECT_TRUE(readFile(QStringLiteral("sakkif/kif3.kbf")).startsWith(QStringLiteral("三\r\n")));
    EXPECT_TRUE(readFile(QStringLiteral("sakkif/kiftl.txt")).startsWith(QStringLiteral("(   3) 三")));
    EXPECT_EQ(files.readInt(QStringLiteral("sakkif/kaisu.txt"), 0, 0), 3);
}

TEST_F(StoneEditorTest, AMissingFolderIsMade)
{
    // The folder is removed after load(), so the save has to make it again.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("sakkif"))).removeRecursively());
    editor.leftClick({4, 4});
    editor.saveConfirmed({QStringLiteral("題"), {}, {}, {}, QStringLiteral("なし")});
    EXPECT_TRUE(files.exists(QStringLiteral("sakkif/kif1.kbf")));
    EXPECT_EQ(files.readInt(QStringLiteral("sakkif/kaisu.txt"), 0, 0), 1);
}

// Each case spoils the folder after load() and checks that a failed save leaves no record and no
// counter, and leaves the folder as it was.
TEST(StoneEditorSaveTest, AFailedSaveIsReportedAndLosesNothing)
{
    const struct {
        const char *name;
        std::function<void(const QDir &)> spoil;
    } cases[] = {
        {"the folder is a file", [](const QDir &d) {
             // sakkif is made and removed, then a plain file of that name is created in its place.
             d.mkpath(QStringLiteral("sakkif"));
             QDir(d.filePath(QStringLiteral("sakkif"))).removeRecursively();
             QFile f(d.filePath(QStringLiteral("sakkif")));
             f.open(QIODevice::WriteOnly);
         }},
        {"the index cannot be written", [](const QDir &d) {
             // A folder at the index's path makes the index unwritable while sakkif itself stays a
             // folder.
             d.mkpath(QStringLiteral("sakkif/kiftl.txt"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LocalFiles files(dir.path());
        FakeDialogs dialogs;
        StoneEditor editor({files, dialogs}, 4);
        editor.load();
        // The whole temporary folder is emptied and made again, so each spoil starts from nothing.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        c.spoil(QDir(dir.path()));
        // Whether sakkif is a folder is noted, to show the failed save neither makes nor removes
        // it.
        const bool folderIsDir = QFileInfo(dir.filePath(QStringLiteral("sakkif"))).isDir();
        editor.leftClick({4, 4});
        editor.saveClicked();
        editor.saveConfirmed({QStringLiteral("題"), {}, {}, {}, QStringLiteral("なし")});
        EXPECT_EQ(dialogs.shown.value(0), QStringLiteral("棋譜を保存できませんでした。保存先のフォルダーを確認してください。"));
        // After the failure the panel stays open and the entries list is unchanged.
        EXPECT_TRUE(editor.savePanelVisible());
        EXPECT_EQ(editor.recordEntries(), QStringList{QStringLiteral("K2404")});
        // Even when only the index is blocked, neither kif1.kbf nor kaisu.txt is left behind.
        EXPECT_FALSE(files.exists(QStringLiteral("sakkif/kif1.kbf")));
        EXPECT_FALSE(files.exists(QStringLiteral("sakkif/kaisu.txt")));
        EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("sakkif"))).isDir(), folderIsDir);
    }
}

// The old index bytes stay as written, with the new line after a CRLF. The counter's 1 makes this
// record number 2.
TEST_F(StoneEditorTest, TheIndexKeepsItsBytes)
{
    // An index line in a foreign encoding is kept byte for byte.
    const QByteArray oldIndex = QByteArray("(   1) old \xff\xfe line");
    {
        QFile f(dir.filePath(QStringLiteral("sakkif/kiftl.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(oldIndex);
    }
    ASSERT_TRUE(files.writeInt(QStringLiteral("sakkif/kaisu.txt"), 1));
    editor.leftClick({4, 4});
    editor.saveConfirmed({QStringLiteral("題"), {}, {}, {}, QStringLiteral("なし")});
    QFile f(dir.filePath(QStringLiteral("sakkif/kiftl.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray now = f.readAll();
    EXPECT_TRUE(now.startsWith(oldIndex + "\r\n(   2) "));
    EXPECT_TRUE(files.exists(QStringLiteral("sakkif/kif2.kbf")));
}

// Choices map to K for black komi and S for white, with two digits for the points and the half:
// 黒６目半 is K65, 白半目 is S05 and なし is K00.
TEST(KomiChoiceTest, CodesInTheirTestOrder)
{
    const struct {
        const char *choice;
        const char *code;
    } cases[] = {
        {"なし", "K00"},     {"黒６目半", "K65"}, {"黒５目半", "K55"}, {"黒４目半", "K45"}, {"黒3目半", "K35"},
        {"黒２目半", "K25"}, {"黒１目半", "K15"}, {"黒半目", "K05"},   {"白半目", "S05"},   {"白１目半", "S15"},
        {"白２目半", "S25"}, {"白3目半", "S35"},  {"白４目半", "S45"}, {"白５目半", "S55"}, {"白６目半", "S65"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(KomiCodeFromChoice(QString::fromUtf8(c.choice)), QString::fromLatin1(c.code));
    }
    // Every entry of the editor's own kKomiChoices must map to a non-empty code, so the list and
    // the mapping agree.
    for (const QString &choice : StoneEditor::kKomiChoices)
        EXPECT_NE(KomiCodeFromChoice(choice), QString()) << choice.toStdString();
}

TEST(OwnRecordTest, DamagedRecordsAreRefused)
{
    // Refused: an empty text, a record cut before owa, and one with too few header lines before
    // owa.
    EXPECT_FALSE(ParseOwnRecord(QString()));
    EXPECT_FALSE(ParseOwnRecord(QStringLiteral("題\r\n\r\n\r\n互先\r\nK00\r\nK2404\r\n"))); // cut before "owa"
    EXPECT_FALSE(ParseOwnRecord(QStringLiteral("題\r\nowa\r\n")));
    // A full header with entries and owa is accepted with nothing after owa, which leaves the
    // result empty.
    const auto r = ParseOwnRecord(QStringLiteral("題\r\n黒：a\r\n白：b\r\n２子局\r\nK00\r\nS1616\r\nS9999\r\nowa\r\n"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->entries, (QStringList{QStringLiteral("S1616"), QStringLiteral("S9999")}));
    EXPECT_EQ(r->result, QString());
    GoBoard board(19);
    int skipped = 0;
    // replayEntries counts in skipped the entries it cannot place; S9999 lies off a 19-line board.
    board.replayEntries(r->entries, *HandicapFromText(r->handicapText), &skipped);
    EXPECT_EQ(skipped, 1); // the out-of-range code is skipped, the rest replays
    EXPECT_EQ(board.cell({16, 16}), cell::White);
    // The ２子局 handicap puts a black stone on (4,16).
    EXPECT_EQ(board.cell({4, 16}), cell::Black);
}

// "SGF保存": the arrangement through the save dialog, with its handicap
// stones, the names of the panel and the stones as placed; cancelling
// writes nothing.
TEST_F(StoneEditorTest, ArrangementAsSgfThroughTheDialog)
{
    // On a 9-line board with a ２子 handicap white moves first, so (5,5) is white and (5,3) black.
    editor.sizeChosen(9);
    editor.handicapChosen(QStringLiteral("２子"));
    editor.leftClick({5, 5}); // white first after the handicap
    editor.leftClick({5, 3});
    editor.saveClicked();
    const QString path = dir.filePath(QStringLiteral("arranged.sgf"));
    dialogs.fileNames = {path};
    // The fake dialog answers with path. Names with a space are split into name and grade, so 山田
    // 三段 gives PB[山田] and BR[3d].
    editor.sgfConfirmed({QStringLiteral("研究"), QStringLiteral("山田 三段"), QStringLiteral("佐藤 ２級"),
                         QString(), QStringLiteral("なし")});
    EXPECT_EQ(dialogs.shown.last(), QStringLiteral("保存終了しました。"));
    EXPECT_FALSE(editor.savePanelVisible());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sgf = QString::fromUtf8(f.readAll());
    // With a=1 in SGF coordinates, (5,5) becomes ee and (5,3) becomes ec.
    for (const char *part : {"SZ[9]", "HA[2]", "AB[", "PB[山田]", "BR[3d]", "PW[佐藤]", ";W[ee]", ";B[ec]"})
        EXPECT_TRUE(sgf.contains(QString::fromUtf8(part))) << part << "\n" << sgf.toStdString();

    dialogs.shown.clear();
    // An empty file name from the dialog cancels the save.
    dialogs.fileNames = {QString()};
    editor.sgfConfirmed({});
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("SGF保存")}); // the dialog alone, no message
}

} // namespace
} // namespace kobanza
