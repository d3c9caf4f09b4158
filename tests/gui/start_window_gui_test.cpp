// The start window's view, offscreen: every panel opens with its named
// controls, and a screenshot of each is written for review.

#include "app/keychain_store.h"
#include "app/single_instance.h"
#include "app/window_switcher.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "ports/desktop.h"
#include "session/credentials.h"
#include "signon/start_window.h"
#include "signon/start_window_view.h"
#include "ports_on_fakes.h"
#include "gui_application.h"
#include "widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// Test fixture that builds a StartWindow controller over the fakes and a view over it; load must
// succeed before the view is made, since the view is built from the loaded controller.
struct GuiFixture : ::testing::Test, PortsOnFakes {
    FileCredentialStore credentials{files};
    WebFetch web{http, link};
    Identity identity;
    RoomState room;
    NoticeValues notice;
    std::unique_ptr<StartWindow> controller;
    std::unique_ptr<StartWindowView> view;

    void SetUp() override
    {
        ensureApplication();
        // The web base is written before the controller is built, so its web requests have an
        // address to go to.
        files.writeText(files::WebBase, u"http://club.example/"_qs);
        StartWindow::Ports ports{link, web, files, timers, dialogs, clock, desktop, credentials, nullptr};
        controller = std::make_unique<StartWindow>(ports, StartWindow::State{identity, room, notice}, ClientSettings{},
                                                   ScreenMetrics{1280, 1024, 24, 96});
        ASSERT_TRUE(controller->load());
        view = std::make_unique<StartWindowView>(*controller);
        view->resize(1100, 800);
        view->show();
        // Events are run once so layouts and shown panels settle before any isVisible check.
        QApplication::processEvents();
    }

    // Finds a named child of the view of type T, or returns null when there is none or it has
    // another type.
    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        return view->findChild<T *>(name);
    }

    void screenshot(const QString &name) { kobanza::testing::screenshot(*view, name); }

    // The fake HTTP answers with the body encoded to CP932, then the fake timers move 100 ms and
    // events run, so a timer that waits on the answer fires and the view redraws.
    void reply(const QString &body)
    {
        http.answer(cp932::encode(body));
        timers.advance(100);
        QApplication::processEvents();
    }
};

TEST_F(GuiFixture, EveryControlCarriesItsName)
{
    // Object names paired with captions; the captions are compared exactly, full-width spaces and
    // half-width katakana included.
    const std::vector<std::pair<const char *, const char *>> buttons = {
        {"cmdkaisi", "開  始"}, {"cmdend", "終  了"}, {"cmdsettei", "設　　定"}, {"cmdkifsak", "石ならべ"},
        {"cmdkifkentou", "棋譜検討"}, {"cmdsousin", "送信"}, {"cmdidentrymodoru", "戻る"},
        {"cmdtaikyoku", "次  へ"}, {"cmdsetudan", "終  了"}, {"cmdsetumeitojiru", "閉じる"},
        {"cmdkyuukokuok", "ＯＫ"}, {"cmdranking", "ﾗﾝｷﾝｸﾞ対局室"}, {"cmdippan", "一般対局室"},
        {"cmdtaikai", "大会対局室"}, {"cmddoukoukai", "同好会対局室"}, {"cmdchatroom", "談話室"},
        {"cmdrsetudan", "終  了"}};
    for (const auto &[name, caption] : buttons) {
        auto *b = control<QPushButton>(QString::fromUtf8(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
    }
    ASSERT_NE(control<QCheckBox>(u"chkhyouji"_qs), nullptr);
    EXPECT_EQ(control<QCheckBox>(u"chkhyouji"_qs)->text(), u"次回以降この表示は出さない"_qs);
    ASSERT_NE(control<QCheckBox>(u"chkkyuukoku"_qs), nullptr);
    EXPECT_EQ(control<QCheckBox>(u"chkkyuukoku"_qs)->text(), u"次回以降この表示を出さない。"_qs);
    for (const char *name : {"lbltensak", "lblsoftoperation", "lblkyuukoku", "lblversion", "lbltitle"})
        EXPECT_NE(control<QLabel>(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(control<QLabel>(u"lblversion"_qs)->text(), u"VER N2.52"_qs);
    EXPECT_EQ(control<QLabel>(u"lbltitle"_qs)->text(), u"Kobanza通信対局"_qs);
    EXPECT_EQ(view->windowTitle(), u"開始画面"_qs);
}

// Every window behind the start window's buttons is built: none is disabled.
TEST_F(GuiFixture, ButtonsOfBuiltWindowsAreEnabled)
{
    // Each of these buttons must be enabled and have no tooltip.
    for (const char *name : {"cmdkaisi", "cmdsettei", "cmdkifkentou", "cmdranking", "cmdippan", "cmdtaikai",
                             "cmddoukoukai", "cmdchatroom"}) {
        auto *b = control<QPushButton>(QString::fromUtf8(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isEnabled()) << name;
        EXPECT_TRUE(b->toolTip().isEmpty()) << name;
    }
}

TEST_F(GuiFixture, PanelsOpenAndAreCaptured)
{
    // First run: the start controls and the beginner's guide.
    controller->activate();
    QApplication::processEvents();
    EXPECT_TRUE(control(u"frmstart"_qs)->isVisible());
    EXPECT_TRUE(control(u"frmsetumei"_qs)->isVisible());
    screenshot(u"1-start-and-guide"_qs);

    // The guide is closed before the start button is clicked; after that the guide stays hidden
    // and the id entry panel opens.
    control<QPushButton>(u"cmdsetumeitojiru"_qs)->click();
    control<QPushButton>(u"cmdkaisi"_qs)->click();
    QApplication::processEvents();
    EXPECT_FALSE(control(u"frmsetumei"_qs)->isVisible());
    EXPECT_TRUE(control(u"frmidentry"_qs)->isVisible());
    control<QLineEdit>(u"txtuserid"_qs)->setText(u"abc12345"_qs);
    control<QLineEdit>(u"txtpassword"_qs)->setText(u"secret1"_qs);
    screenshot(u"2-id-and-password"_qs);

    control<QPushButton>(u"cmdsousin"_qs)->click();
    // The password box is emptied as soon as send is clicked, before any answer comes.
    EXPECT_TRUE(control<QLineEdit>(u"txtpassword"_qs)->text().isEmpty()) << "the password box is cleared";
    // The first answer is the member line, comma-separated; the second holds the notices, with a
    // version line, an urgent line and the lines shown in the notices panel. The urgent notice
    // panel comes up ahead of the notices panel.
    reply(u"山田太郎,たろう,2430,10,5,0,東京,7"_qs);
    reply(u"version:VER N2.52:0\r\n急告：今夜２２時から保守のため停止します！\r\n"
          "taikai;xx3L30B\r\n表示：\r\n今月の例会は２０日です。\r\n新しい会員の皆さん、ようこそ。"_qs);
    EXPECT_TRUE(control(u"frmkyuukoku"_qs)->isVisible());
    screenshot(u"3-urgent-notice"_qs);

    control<QPushButton>(u"cmdkyuukokuok"_qs)->click();
    QApplication::processEvents();
    EXPECT_TRUE(control(u"frmosirase"_qs)->isVisible());
    screenshot(u"4-notices"_qs);

    // Points are written before the room choice; after the member answer the room choice shows
    // cmdtaikai with another caption than the one in the captions test.
    files.writeInt(files::Points, 2430);
    control<QPushButton>(u"cmdtaikyoku"_qs)->click();
    reply(u"山田太郎,たろう,2430,10,5,0,東京,7"_qs);
    EXPECT_TRUE(control(u"frmroom"_qs)->isVisible());
    EXPECT_EQ(control<QPushButton>(u"cmdtaikai"_qs)->text(), u"ﾘｰｸﾞ戦対局室"_qs);
    screenshot(u"5-room-choice"_qs);
}

TEST_F(GuiFixture, SecondInstanceOfADataDirectoryIsRefused)
{
    // Two locks on the same data folder: the first one is granted, and the second is refused while
    // the first is held.
    SingleInstance first(dir.path());
    SingleInstance second(dir.path());
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
}

} // namespace

namespace {

TEST_F(GuiFixture, PasswordGoesToTheCredentialStoreOrAnOwnerOnlyFile)
{
    // With a running credential store the password leaves no file; without
    // one it lands in the password file, readable by the owner alone.
    KeychainCredentialStore store(files, dir.path(), true);
    ASSERT_TRUE(store.savePassword(u"s3cret-pass"_qs));
    EXPECT_EQ(store.loadPassword(), std::optional<QString>(u"s3cret-pass"_qs));
    // The permission check runs only when the store fell back to the password file.
    if (files.exists(files::UserPassword)) {
        EXPECT_FALSE(store.keychainAvailable());
        // 0x0077 masks the group and other read, write and execute bits of QFile::Permissions, so
        // any of them being set fails the check.
        EXPECT_EQ(QFile::permissions(files.path(files::UserPassword)) & 0x0077, 0);
    }
    // Forgetting the password clears both places: nothing loads any more and no password file is
    // left.
    store.forgetPassword();
    EXPECT_FALSE(store.loadPassword());
    EXPECT_FALSE(files.exists(files::UserPassword));
}

} // namespace

namespace {

TEST_F(GuiFixture, SwitcherOpensTheLobbyThroughItsFactoryAndComesBack)
{
    files.writeText(files::UserId, u"abc12345"_qs);
    files.writeText(files::HandleName, u"たろう"_qs);
    files.writeText(files::StartGuideSeen, u"1"_qs);
    AppContext app{files, link, web, timers, dialogs, clock, desktop, credentials, nullptr, ClientSettings{}, {}, {}, {}};
    WindowSwitcher switcher(app);
    int quits = 0;
    QObject::connect(&switcher, &WindowSwitcher::quitRequested, [&] { ++quits; });

    switcher.openStart();
    // The QPointer turns null once the start window is deleted, which the check after the lobby
    // opens relies on.
    QPointer<QWidget> start = switcher.current();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->objectName(), u"frmkaisi"_qs);

    // Without a lobby the start window stays.
    switcher.openLobby();
    EXPECT_EQ(switcher.current(), start.data());

    int made = 0;
    switcher.setLobbyFactory([&](AppContext &context, WindowSwitcher &) {
        ++made;
        EXPECT_EQ(&context, &app);
        auto lobby = std::make_unique<QWidget>();
        lobby->setObjectName(u"frmlobby"_qs);
        return lobby;
    });
    switcher.openLobby();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(switcher.current()->objectName(), u"frmlobby"_qs);
    // The start window is deleted through a deferred delete, so those events are flushed before
    // the QPointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(start) << "the start window is gone once the lobby shows";

    // Coming back builds a new start window that opens on the room choice panel, and the link's
    // transport has been closed at least once.
    switcher.returnToStart();
    ASSERT_EQ(switcher.current()->objectName(), u"frmkaisi"_qs);
    QApplication::processEvents();
    EXPECT_TRUE(switcher.current()->findChild<QWidget *>(u"frmroom"_qs)->isVisible());
    EXPECT_GE(transport.closes, 1);

    switcher.quit();
    EXPECT_EQ(quits, 1);
}

} // namespace
