// The record library window offscreen: its named controls, each source's
// list (screenshots go to the build folder), the replay of a record on the
// board size of its line, and the way in from the start window and back.

#include "app/window_switcher.h"
#include "board/board_widget.h"
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "gui_application.h"
#include "library/record_library.h"
#include "library/record_library_view.h"
#include "review/record_review_view.h"
#include "library/tournament_records.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "ports_on_fakes.h"
#include "records/game_records.h"
#include "records/record_file.h"
#include "session/credentials.h"
#include "widgets.h"
#include "wire/scramble.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kobanza {
namespace {

using testing::control;

// Three moves and a fixed result; only the first line differs, so the records of each source can
// be told apart.
OwnRecord sampleRecord(const QString &first)
{
    OwnRecord r;
    r.firstLine = first;
    r.secondLine = QStringLiteral("白：山田 三段");
    r.thirdLine = QStringLiteral("黒：鈴木 二段");
    r.entries = {QStringLiteral("K0404"), QStringLiteral("S1010"), QStringLiteral("K0310")};
    r.result = QStringLiteral("黒の中押し勝ち");
    return r;
}

struct LibraryGuiTest : ::testing::Test, testing::PortsOnFakes {
    QTemporaryDir removable;
    std::unique_ptr<RecordLibrary> library;
    std::unique_ptr<RecordLibraryView> view;

    void SetUp() override
    {
        testing::ensureApplication();
        // Own records with sizes, watched and created records, one on the
        // hard disk and one on the removable media.
        const QString lines[] = {
            QStringLiteral("(    0) 2004年 3月 5日(金) 白：山田 三段 互先 ○中押し"),
            QStringLiteral("(    1) 2004年 3月 6日(土) 黒：林 初段 ２子局 ×3目半 13路盤"),
            QStringLiteral("(    2) 2004年 3月 7日(日) 白：森 ５級 互先 ○時間切れ ９路盤"),
        };
        // Each own record gets its file under GameRecordFileName(n) and its line in the own index.
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(files.writeNew(
                GameRecordFileName(n), FormatOwnRecord(sampleRecord(QStringLiteral("2004年 3月 5日(金)")))));
            ASSERT_TRUE(files.appendLine(QStringLiteral("utikif/kiftl.txt"), lines[n]));
        }
        // The saved count matches the three own records.
        files.writeInt(files::SavedRecordCount, 3);
        ASSERT_TRUE(files.writeNew(
            QStringLiteral("kankif/kif1.kbf"), FormatOwnRecord(sampleRecord(QStringLiteral("2004年 3月 8日(月)")))));
        ASSERT_TRUE(files.appendLine(
            QStringLiteral("kankif/kiftl.txt"), QStringLiteral("(   1) 2004年 3月 8日(月) 山田 三段 対 鈴木 二段")));
        ASSERT_TRUE(
            files.writeNew(QStringLiteral("sakkif/kif1.kbf"), FormatOwnRecord(sampleRecord(QStringLiteral("定石")))));
        ASSERT_TRUE(files.appendLine(QStringLiteral("sakkif/kiftl.txt"), QStringLiteral("(   1) 定石 黒：対白：")));
        // The hard-disk folder gets a record file but no index file.
        ASSERT_TRUE(files.writeNew(
            QStringLiteral("extkif/kif1.kbf"), FormatOwnRecord(sampleRecord(QStringLiteral("2004年 3月 9日(火)")))));
        // The removable media folder lies outside the data folder and is passed to RecordLibrary
        // as a path; its file holds encoded bytes, while the others are written with
        // FormatOwnRecord.
        QFile fm(QDir(removable.path()).filePath(QStringLiteral("kif2.kbf")));
        ASSERT_TRUE(fm.open(QIODevice::WriteOnly));
        fm.write(EncodeOwnRecord(sampleRecord(QStringLiteral("2004年 3月10日(水)<"))));
        fm.close();

        library = std::make_unique<RecordLibrary>(
            RecordLibrary::Ports{files, dialogs, timers, clock, desktop, link}, removable.path());
        view = std::make_unique<RecordLibraryView>(*library);
        view->resize(1000, 700);
        view->show();
        QApplication::processEvents();
    }

    // Clicks with a real mouse event through QTest and then runs events, so the panel switch the
    // click starts is finished before any check.
    void click(const char *name)
    {
        auto *b = control<QPushButton>(*view, QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(LibraryGuiTest, NamedControlsInJapanese)
{
    EXPECT_EQ(view->objectName(), QStringLiteral("Form7"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("棋譜検討"));
    const struct {
        const char *name;
        const char *text;
    } buttons[] = {
        {"cmdutikif", "対戦棋譜"},
        {"cmdkankif", "観戦棋譜"},
        {"cmdsakkif", "作成棋譜"},
        {"cmdtaikaikif", "大会棋譜"},
        {"cmdextkif", "HD保存棋譜"},
        {"cmdfmkif", "FM保存棋譜"},
        {"cmdend", "終了"},
        {"cmdzensenkyoku", "前千局"},
        {"cmdzensakujo", "全削除"},
        {"cmdkensaku", "検索"},
        {"cmdsort", "並べ替え"},
        {"cmdmodoru", "戻る"},
    };
    for (const auto &b : buttons) {
        auto *w = control<QPushButton>(*view, QString::fromLatin1(b.name));
        ASSERT_TRUE(w) << b.name;
        EXPECT_EQ(w->text(), QString::fromUtf8(b.text)) << b.name;
    }
    // At first the source picker shows and the record list is hidden.
    EXPECT_TRUE(control<QWidget>(*view, QStringLiteral("pickifsel"))->isVisible());
    EXPECT_FALSE(control<QListWidget>(*view, QStringLiteral("lstkif"))->isVisible());
    EXPECT_TRUE(control<QPushButton>(*view, QStringLiteral("cmdtaikaikif"))->isEnabled());
    EXPECT_EQ(control<QPushButton>(*view, QStringLiteral("cmdsgfkif"))->text(), QStringLiteral("SGFファイル"));
    for (const char *box : {"txtaite", "txthiduke", "cmbkekka"})
        EXPECT_FALSE(control<QWidget>(*view, QString::fromLatin1(box))->accessibleName().isEmpty()) << box;
    // The selection menu has seven actions in a fixed order; the list below checks the order as
    // well.
    QMenu *menu = view->selectionMenu();
    EXPECT_EQ(menu->objectName(), QStringLiteral("mnukifsel"));
    EXPECT_EQ(menu->title(), QStringLiteral("棋譜選択"));
    QStringList items;
    for (QAction *a : menu->actions())
        items.append(a->text());
    EXPECT_EQ(items,
        (QStringList{QStringLiteral("表示"), QStringLiteral("削除"), QStringLiteral("メール"),
            QStringLiteral("FMに保存"), QStringLiteral("HDに保存"), QStringLiteral("対戦棋譜"),
            QStringLiteral("閉じる")}));
    testing::screenshot(*view, QStringLiteral("library_sources"));
}

TEST_F(LibraryGuiTest, EachSourceListed)
{
    const struct {
        const char *button;
        int lines;
        const char *shot;
    } sources[] = {
        {"cmdutikif", 3, "library_own"},
        {"cmdkankif", 1, "library_watched"},
        {"cmdsakkif", 1, "library_created"},
        {"cmdextkif", 1, "library_harddisk"},
        {"cmdfmkif", 1, "library_removable"},
    };
    auto *list = control<QListWidget>(*view, QStringLiteral("lstkif"));
    // After each source the back button returns to the picker, so the next source button can be
    // clicked.
    for (const auto &s : sources) {
        click(s.button);
        EXPECT_TRUE(list->isVisible()) << s.button;
        EXPECT_FALSE(control<QWidget>(*view, QStringLiteral("pickifsel"))->isVisible());
        EXPECT_EQ(list->count(), s.lines) << s.button;
        testing::screenshot(*view, QString::fromLatin1(s.shot));
        click("cmdmodoru");
    }
    // No source may raise a dialog, not even the removable media folder.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'|').toStdString();
}

// "大会棋譜": the club's list in the window.
TEST_F(LibraryGuiTest, TheClubsTournamentRecordsListed)
{
    // The general address is stored scrambled, next to the server port, before the tournament
    // button is clicked.
    files.writeText(files::GeneralAddress, *scramble::scramble(QStringLiteral("10.0.0.7")));
    files.writeInt(files::ServerPort, 7000);
    click("cmdtaikaikif");
    // The fake link first hands over SelectCorner; each ticks call advances the tournament's timer
    // by one step of kTickMs.
    receive(QStringLiteral("SelectCorner"));
    ticks(1, TournamentRecords::kTickMs);
    // The records are separated by '@'; two records give two rows, numbered from 1 as "(  1)".
    receive(QStringLiteral("/TAIKIF25/12/13 Ａ級リーグ 黒：山田 三段 対 白：佐藤 ２級 互先 黒中押し勝ち@"
                           "25/12/12 Ａ級リーグ 黒：林 初段 対 白：森 二段 互先 白時間切れ勝ち@"));
    ticks(1, TournamentRecords::kTickMs);
    QApplication::processEvents();
    auto *list = control<QListWidget>(*view, QStringLiteral("lstkif"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("(  1) 25/12/13")));
    // Search and sort are hidden for the club's list.
    EXPECT_FALSE(control<QWidget>(*view, QStringLiteral("picsearch"))->isVisible());
    EXPECT_FALSE(control<QWidget>(*view, QStringLiteral("cmdsort"))->isVisible());
    testing::screenshot(*view, QStringLiteral("library_tournament"));
    click("cmdmodoru");
    // Going back closes the tournament list's phase.
    EXPECT_EQ(library->tournament().phase(), TournamentRecords::Phase::Closed);
}

// A click on a line opens "棋譜選択"; "表示" replays the record on the
// board size of its line.
TEST_F(LibraryGuiTest, ShowReplaysOnTheLinesSize)
{
    click("cmdutikif");
    auto *list = control<QListWidget>(*view, QStringLiteral("lstkif"));
    // Item 1 is own record 1, whose index line ends in a 13-line board.
    const QRect line = list->visualItemRect(list->item(1)); // record 1, 13 lines
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    QApplication::processEvents();
    EXPECT_TRUE(library->menuVisible());
    // The delete action is hidden in this menu.
    EXPECT_FALSE(view->findChild<QAction *>(QStringLiteral("mnusakujo"))->isVisible());
    view->findChild<QAction *>(QStringLiteral("mnuhyouji"))->trigger();
    QApplication::processEvents();
    auto *replay = view->findChild<RecordReviewView *>();
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->boardWidget()->boardGeometry().lines, 13);
    auto *position = replay->findChild<QLabel *>(QStringLiteral("lbltesuu"));
    // <0> is the position before any move; End goes to <3>, the record's three moves, and cmdback
    // steps back one.
    EXPECT_EQ(position->text(), QStringLiteral("<0>"));
    QTest::keyClick(replay, Qt::Key_End);
    EXPECT_EQ(position->text(), QStringLiteral("<3>"));
    QTest::mouseClick(replay->findChild<QPushButton *>(QStringLiteral("cmdback")), Qt::LeftButton);
    EXPECT_EQ(position->text(), QStringLiteral("<2>"));
    testing::screenshot(*replay, QStringLiteral("library_replay"));
}

// An SGF file of another program (handicap stones, passes), dropped into
// the replay as it is: the set-up stones stand from the start.
TEST_F(LibraryGuiTest, AnSgfFileFromElsewhereIsReplayed)
{
    // The file is read from the source tree; its board has 19 lines.
    ASSERT_TRUE(library->openSgfFile(QStringLiteral(KOBANZA_SOURCE_DIR "/tests/records/sgf_files/handicap.sgf")));
    QApplication::processEvents();
    auto *replay = view->findChild<RecordReviewView *>();
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->boardWidget()->boardGeometry().lines, 19);
    auto *position = replay->findChild<QLabel *>(QStringLiteral("lbltesuu"));
    EXPECT_EQ(position->text(), QStringLiteral("<0>"));
    QTest::keyClick(replay, Qt::Key_End);
    // Passes are not counted.
    EXPECT_EQ(position->text(), QStringLiteral("<7>"));
    testing::screenshot(*replay, QStringLiteral("library_sgf_from_elsewhere"));
}

// A file dropped on the window opens the same way.
TEST_F(LibraryGuiTest, AnSgfFileDroppedOnTheWindowIsReplayed)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral(KOBANZA_SOURCE_DIR "/tests/records/sgf_files/variations.sgf"))});
    // The drag enter must be accepted, or a real drop would never be delivered; here both events
    // are sent straight to the view.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &drop);
    QApplication::processEvents();
    EXPECT_TRUE(view->findChild<RecordReviewView *>());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'|').toStdString();
}

// Builds its own fakes and AppContext with no fixture, and walks from the start window into the
// library and back.
TEST(LibraryFromStart, OpensFromTheStartWindowAndReturns)
{
    testing::ensureApplication();
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    testing::FakeTransport transport;
    testing::FakeHttp http;
    testing::FakeTimers timers;
    testing::FakeDialogs dialogs;
    testing::FakeClock clock;
    testing::FakeDesktop desktop;
    FileCredentialStore credentials(files);
    Link link(transport, dialogs, files);
    WebFetch web(http, link);
    files.writeText(files::WebBase, QStringLiteral("http://club.example/"));
    files.writeText(files::StartGuideSeen, QStringLiteral("1"));
    // The record format is set before the start window opens.
    files.writeText(files::RecordFormat, QStringLiteral("kbf"));
    AppContext app{
        files, link, web, timers, dialogs, clock, desktop, credentials, nullptr, ClientSettings{}, {}, {}, {}};
    WindowSwitcher switcher(app);
    switcher.openStart();
    ASSERT_EQ(switcher.current()->objectName(), QStringLiteral("frmkaisi"));
    auto *button = switcher.current()->findChild<QPushButton *>(QStringLiteral("cmdkifkentou"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(switcher.current()->objectName(), QStringLiteral("Form7"));
    // While the library is open, the link records GameRecord as the current window.
    EXPECT_EQ(link.currentWindow(), Window::GameRecord);
    // cmdend of the library leads back to a start window named frmkaisi.
    QTest::mouseClick(switcher.current()->findChild<QPushButton *>(QStringLiteral("cmdend")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(switcher.current()->objectName(), QStringLiteral("frmkaisi"));
}

} // namespace
} // namespace kobanza
