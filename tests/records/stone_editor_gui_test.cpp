// The editor window offscreen: its named controls, clicks on the board,
// a saved record, the way in from the start window and back; screenshots
// go to the build folder.

#include "app/window_switcher.h"
#include "board/board_widget.h"
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "gui_application.h"
#include "widgets.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "records/stone_editor.h"
#include "records/stone_editor_view.h"
#include "session/credentials.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kobanza {
namespace {

using testing::FakeDialogs;

// Each test builds a fresh editor on its own temporary folder and shows its view. Dialogs record
// their messages in shown.
struct EditorGuiTest : ::testing::Test {
    QTemporaryDir dir;
    // LocalFiles is rooted in the temporary folder, so the editor's sakkif files vanish with it.
    // dir is declared first because members are built in declaration order.
    LocalFiles files{dir.path()};
    FakeDialogs dialogs;
    // The view is declared after the editor it is built from, so it is destroyed before that
    // editor.
    std::unique_ptr<StoneEditor> editor;
    std::unique_ptr<StoneEditorView> view;

    void SetUp() override
    {
        // The QApplication must exist before any widget is made.
        testing::ensureApplication();
        // With 4 as the last argument the window is 900×760, as checked below. Other values are
        // tried in the non-GUI tests.
        editor = std::make_unique<StoneEditor>(StoneEditor::Ports{files, dialogs}, 4);
        // load() runs before the view is made; it also creates the sakkif folder under the files
        // root.
        editor->load();
        view = std::make_unique<StoneEditorView>(*editor);
        view->show();
        // Processing events once lets show() take effect, so visibility checks see the shown
        // window.
        QApplication::processEvents();
    }

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        // Controls are found by object name. A missing one gives nullptr, which the tests assert
        // on before use.
        return view->findChild<T *>(QString::fromLatin1(name));
    }

    void click(BoardPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        BoardWidget *board = view->boardWidget();
        // pixelOf turns a board point into widget pixels, so clicks go through the widget's own
        // mouse handling to the editor.
        QTest::mouseClick(board, button, Qt::NoModifier, board->pixelOf(p));
    }

    void screenshot(const QString &name) { kobanza::testing::screenshot(*view, name); }
};

TEST_F(EditorGuiTest, NamedControlsInJapanese)
{
    EXPECT_EQ(view->objectName(), QStringLiteral("Form8"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("棋譜入力"));
    // 900×760 is the editor's windowSize for the argument 4.
    EXPECT_EQ(view->size(), QSize(900, 760));
    const struct {
        const char *name;
        const char *text;
    } buttons[] = {
        {"cmdokigo", "置碁"},   {"cmdclear", "クリヤ"}, {"cmdkifuhozon", "棋譜保存"}, {"cmdbaninsatu", "盤面印刷"},
        {"cmdsetumei", "説明"}, {"cmdmodoru", "戻る"},  {"cmdhozon", "保存"},         {"cmdtojiru", "閉じる"},
        {"cmdsgfhozon", "SGF保存"},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        auto *w = control<QPushButton>(b.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->text(), QString::fromUtf8(b.text));
    }
    // Printing is not there yet: the button says so.
    EXPECT_FALSE(control<QPushButton>("cmdbaninsatu")->isEnabled());
    // A non-empty tooltip explains the disabled button.
    EXPECT_FALSE(control<QPushButton>("cmdbaninsatu")->toolTip().isEmpty());
    const struct {
        const char *name;
        const char *accessible;
    } boxes[] = {{"txttitle", "題名"}, {"txtkuro", "黒"}, {"txtsiro", "白"}, {"txtkekka", "結果"}};
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name);
        auto *w = control<QLineEdit>(b.name);
        ASSERT_TRUE(w);
        // Line edits have no label text of their own, so each one is identified by its accessible
        // name.
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(b.accessible));
    }
    ASSERT_TRUE(control<QComboBox>("cmbkomi"));
    // The komi box starts at なし, which a save writes as K00.
    EXPECT_EQ(control<QComboBox>("cmbkomi")->currentText(), QStringLiteral("なし"));
    ASSERT_TRUE(control<QListWidget>("lstokigo"));
    ASSERT_TRUE(control("picgoban"));
    QStringList menus;
    for (QAction *a : view->menuBar()->actions())
        menus.append(a->text());
    // Only the three top-level menus are compared; their items are reached by object name in other
    // tests.
    EXPECT_EQ(menus, (QStringList{QStringLiteral("路盤数"), QStringLiteral("手順番号表示"), QStringLiteral("記号打刻")}));
    // The save panel stays hidden until 棋譜保存 is clicked, and 説明 opens the explanation frame.
    EXPECT_FALSE(control("frmhozon")->isVisible());
    QTest::mouseClick(control<QPushButton>("cmdsetumei"), Qt::LeftButton);
    EXPECT_TRUE(control("frmsetumei")->isVisible());
    EXPECT_TRUE(control<QLabel>("lblsetumei")->text().startsWith(QStringLiteral("このコーナーは自由に石を打ったり")));
    screenshot(QStringLiteral("editor_explanation"));
}

TEST_F(EditorGuiTest, ClicksPlaceAndSaveARecord)
{
    // Trace: (4,4) black gives K2404 and (16,16) white gives S1616. (16,4) is black, then clicked
    // again into white S1604. (4,16) is black and removed by the right click. (10,10) is black,
    // K1010, because white moved last.
    click({4, 4});
    click({16, 16});
    click({16, 4});
    click({16, 4});   // the latest stone turns white
    click({4, 16});
    click({4, 16}, Qt::RightButton); // taken back
    click({10, 10});
    EXPECT_EQ(editor->recordEntries(),
              (QStringList{QStringLiteral("K2404"), QStringLiteral("S1616"), QStringLiteral("S1604"), QStringLiteral("K1010")}));
    // Handicap list, then the move numbers.
    view->findChild<QAction *>(QStringLiteral("mnutejunsuru"))->trigger();
    EXPECT_TRUE(view->boardWidget()->showsNumbers());

    QTest::mouseClick(control<QPushButton>("cmdkifuhozon"), Qt::LeftButton);
    EXPECT_TRUE(control("frmhozon")->isVisible());
    control<QLineEdit>("txttitle")->setText(QStringLiteral("星の研究"));
    control<QLineEdit>("txtkuro")->setText(QStringLiteral("山田"));
    control<QLineEdit>("txtsiro")->setText(QStringLiteral("川上"));
    control<QComboBox>("cmbkomi")->setCurrentText(QStringLiteral("黒６目半"));
    screenshot(QStringLiteral("editor_save_panel"));
    // On 保存 the record is written, a message is shown and the panel closes.
    QTest::mouseClick(control<QPushButton>("cmdhozon"), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.value(0), QStringLiteral("保存終了しました。"));
    EXPECT_FALSE(control("frmhozon")->isVisible());
    // The record holds the title, 黒：name, 白：name, the handicap text, the komi code K65 from 黒６目半,
    // the entries, owa and then the result (empty here), each ending in CRLF. It is the first
    // record, kif1.
    EXPECT_EQ(files.readAll(QStringLiteral("sakkif/kif1.kbf")).value_or(QString()),
              QStringLiteral("星の研究\r\n黒：山田\r\n白：川上\r\n互先\r\nK65\r\nK2404\r\nS1616\r\nS1604\r\nK1010\r\nowa\r\n\r\n"));
    // The status label names the file just written.
    EXPECT_TRUE(control<QLabel>("lblteban")->text().contains(QStringLiteral("sakkif/kif1.kbf")));
    screenshot(QStringLiteral("editor_saved_record"));
}

TEST_F(EditorGuiTest, SizesAndHandicapsFromTheMenus)
{
    // Choosing 13 lines through the menu action resizes the widget's board.
    view->findChild<QAction *>(QStringLiteral("mnu13ro"))->trigger();
    EXPECT_EQ(view->boardWidget()->boardGeometry().lines, 13);
    QTest::mouseClick(control<QPushButton>("cmdokigo"), Qt::LeftButton);
    auto *list = control<QListWidget>("lstokigo");
    ASSERT_TRUE(list->isVisible());
    // A 13-line board offers four handicaps, the fourth being ４子.
    ASSERT_EQ(list->count(), 4);
    // itemClicked is emitted directly, as a click on the item would emit it.
    list->itemClicked(list->item(3)); // "４子"
    EXPECT_EQ(editor->handicapText(), QStringLiteral("４子局"));
    click({7, 7});
    screenshot(QStringLiteral("editor_13_handicap"));
    view->findChild<QAction *>(QStringLiteral("mnu21ro"))->trigger();
    EXPECT_EQ(view->boardWidget()->boardGeometry().lines, 21);
    // 21 lines have no handicap list, so the handicap button is disabled.
    EXPECT_FALSE(control<QPushButton>("cmdokigo")->isEnabled());
}

// The editor is reached through the start window's button, and 戻る brings the start window back.
TEST(EditorSwitcherTest, OpensFromTheStartWindowAndGoesBack)
{
    testing::ensureApplication();
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    testing::FakeTransport transport;
    testing::FakeHttp http;
    testing::FakeTimers timers;
    FakeDialogs dialogs;
    testing::FakeClock clock;
    testing::FakeDesktop desktop;
    FileCredentialStore credentials(files);
    Link link(transport, dialogs, files);
    WebFetch web(http, link);
    // The settings are written before the switcher opens the start window, so it starts from them.
    files.writeText(files::WebBase, QStringLiteral("http://club.example/"));
    files.writeText(files::StartGuideSeen, QStringLiteral("1"));
    files.writeText(files::RecordFormat, QStringLiteral("kbf"));
    AppContext app{files, link, web, timers, dialogs, clock, desktop, credentials, nullptr, ClientSettings{}, {}, {}, {}};
    WindowSwitcher switcher(app);
    switcher.openStart();
    // frmkaisi is the start window's object name.
    ASSERT_EQ(switcher.current()->objectName(), QStringLiteral("frmkaisi"));
    auto *button = switcher.current()->findChild<QPushButton *>(QStringLiteral("cmdkifsak"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Processing events lets any window change queued by the click take effect before current() is
    // read.
    QApplication::processEvents();
    ASSERT_EQ(switcher.current()->objectName(), QStringLiteral("Form8"));
    // Opening the editor makes the sakkif folder under the files root.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("sakkif"))).exists());
    QTest::mouseClick(switcher.current()->findChild<QPushButton *>(QStringLiteral("cmdmodoru")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(switcher.current()->objectName(), QStringLiteral("frmkaisi"));
}

} // namespace
} // namespace kobanza
