// The settings window offscreen: its named controls, the colour editor and
// the pattern chooser at work, screenshots for review, and the way there
// and back from the start window. Also the game window's phrase window.

#include "app/window_switcher.h"
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/phrase_window.h"
#include "game/phrase_window_view.h"
#include "gui_application.h"
#include "widgets.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "session/credentials.h"
#include "settings/settings_window_view.h"
#include "settings/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kobanza::testing {
namespace {

// Each test starts from a fresh temporary folder holding a user ID, a handle name, a grade and a
// saved password, so the windows load known values.
struct SettingsGui : ::testing::Test {
    void SetUp() override
    {
        ensureApplication();
        files.writeText(files::UserId, u"abc12345"_qs);
        files.writeText(files::HandleName, u"山田"_qs);
        files.setGradeText(u"三段"_qs);
        credentials.savePassword(u"pass1234"_qs);
    }
    template <typename T>
    T *control(QWidget &w, const char *name)
    {
        return w.findChild<T *>(QString::fromLatin1(name));
    }

    // Declaration order matters: members are built in this order, and files needs dir's path while
    // credentials needs files.
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeDialogs dialogs;
    FileCredentialStore credentials{files};
};

TEST_F(SettingsGui, ControlsColourEditorAndPatterns)
{
    // Marked before load() so the loaded settings see it; the check on the grade list further down
    // depends on it.
    files.mark(files::AskGrade);
    SettingsWindow settings({files, dialogs, credentials});
    settings.load();
    // The view is built after load(), so its controls start from the stored values, as the handle
    // name check shows.
    SettingsWindowView view(settings);
    view.resize(1024, 768);
    view.show();
    EXPECT_EQ(view.windowTitle(), u"設定画面"_qs);
    for (const char *name :
         {"txtid", "txtpw", "txtname", "txtdan", "cmbdanentry", "txtfdd", "chkchatkyohi", "chksetumei", "chkchghonsoft",
          "chkroom", "chkkurl", "chkturl", "chkgmoyou", "chkgiro", "chkhmoyou", "chkhiro", "chksizen", "chksizel",
          "optgoisinn", "optgoisirr", "optgoisicolor", "chkdokuji", "chksgf", "optosijidou", "optosishudou",
          "optgyakhoukou", "optdouhoukou", "cmdutikakesakujo", "cmdkaiwatouroku", "cmdjikoshoukai", "cmdmodoru"})
        EXPECT_NE(view.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // These three fields must carry an accessible name, the password box included, even though it
    // echoes no text.
    for (const char *name : {"txtid", "txtpw", "txtfdd"})
        EXPECT_FALSE(control<QLineEdit>(view, name)->accessibleName().isEmpty()) << name;
    EXPECT_EQ(control<QLineEdit>(view, "txtpw")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(control<QLineEdit>(view, "txtname")->text(), u"山田"_qs);
    // The grade was asked for: the list stands in its place.
    EXPECT_TRUE(control<QComboBox>(view, "cmbdanentry")->isVisible());
    EXPECT_FALSE(control<QLineEdit>(view, "txtdan")->isVisible());
    EXPECT_FALSE(control<QWidget>(view, "fracolor")->isVisible());
    EXPECT_FALSE(control<QWidget>(view, "framoyou")->isVisible());
    screenshot(view, u"settings"_qs);

    // The background's colour editor: the bars move the number and the patch.
    control<QCheckBox>(view, "chkhiro")->click();
    ASSERT_TRUE(control<QWidget>(view, "fracolor")->isVisible());
    // Moving each bar updates its number box, the controller's edited colour and the patch,
    // without any save yet.
    control<QScrollBar>(view, "hsbred")->setValue(120);
    control<QScrollBar>(view, "hsbgreen")->setValue(170);
    control<QScrollBar>(view, "hsbblue")->setValue(200);
    EXPECT_EQ(control<QLineEdit>(view, "txtgreen")->text(), u"170"_qs);
    EXPECT_EQ(settings.view().editedColour, (Rgb{120, 170, 200}));
    // (5, 5) is a pixel inside the patch's picture, which must be filled with the edited colour.
    EXPECT_EQ(control<QLabel>(view, "piccolor")->pixmap().toImage().pixelColor(5, 5), QColor(120, 170, 200));
    screenshot(view, u"settings-colour-editor"_qs);
    // Saving hides the editor, writes the three numbers as text to the background colour file and
    // repaints this window's background with them.
    control<QPushButton>(view, "cmdcolorhozon")->click();
    EXPECT_FALSE(control<QWidget>(view, "fracolor")->isVisible());
    EXPECT_EQ(files.readValues(files::BackgroundColour), (QStringList{u"120"_qs, u"170"_qs, u"200"_qs}));
    EXPECT_EQ(view.palette().color(QPalette::Window), QColor(120, 170, 200));
    // The picture at pichaikei must also show the new colour at its middle point (75, 75).
    EXPECT_EQ(control<QLabel>(view, "pichaikei")->grab().toImage().pixelColor(75, 75), QColor(120, 170, 200));

    // The board's pattern chooser: the second picture.
    control<QCheckBox>(view, "chkgmoyou")->click();
    ASSERT_TRUE(control<QWidget>(view, "framoyou")->isVisible());
    // The second pattern button is checked, and saving writes its number 2 to the board pattern
    // file.
    control<QPushButton>(view, "picmoyou2")->click();
    EXPECT_TRUE(control<QPushButton>(view, "picmoyou2")->isChecked());
    screenshot(view, u"settings-board-patterns"_qs);
    control<QPushButton>(view, "cmdmoyouhozon")->click();
    EXPECT_EQ(files.readValues(files::BoardPattern), QStringList{u"2"_qs});
    // And the background's fans.
    control<QCheckBox>(view, "chkhmoyou")->click();
    control<QPushButton>(view, "picmoyou2")->click();
    control<QPushButton>(view, "cmdmoyouhozon")->click();
    EXPECT_EQ(files.readValues(files::BackgroundPattern), QStringList{u"2"_qs});
    EXPECT_EQ(view.palette().brush(QPalette::Window).style(), Qt::TexturePattern);
    // Choosing coloured stones is stored as the presence of a marker file, not as a value.
    control<QRadioButton>(view, "optgoisicolor")->click();
    EXPECT_TRUE(files.exists(files::StonesInColour));
    screenshot(view, u"settings-changed-board-and-background"_qs);

    // The address box with its warning, and the adjourned list.
    control<QCheckBox>(view, "chkturl")->click();
    EXPECT_EQ(dialogs.shown.last(), SettingsWindow::kAddressWarning);
    EXPECT_TRUE(control<QWidget>(view, "fraurl")->isVisible());
    EXPECT_TRUE(control<QLineEdit>(view, "txtport")->isVisible());
    // Deleting with no adjourned games leaves the list holding only the kNoAdjourned line.
    control<QPushButton>(view, "cmdutikakesakujo")->click();
    EXPECT_EQ(control<QListWidget>(view, "lstutikake")->item(0)->text(), SettingsWindow::kNoAdjourned);
    control<QPushButton>(view, "cmdkaiwatouroku")->click();
    EXPECT_TRUE(control<QWidget>(view, "frakaiwa")->isVisible());
    screenshot(view, u"settings-panels"_qs);

    // A badly shaped ID keeps the window open.
    control<QLineEdit>(view, "txtid")->setText(u"abc"_qs);
    emit control<QLineEdit>(view, "txtid")->textEdited(u"abc"_qs);
    EXPECT_FALSE(view.close());
    EXPECT_EQ(dialogs.shown.last(), SettingsWindow::kBadUserId);
    // Restoring a well-shaped ID is enough for the next close() to succeed.
    emit control<QLineEdit>(view, "txtid")->textEdited(u"abc12345"_qs);
    EXPECT_TRUE(view.close());
}

TEST_F(SettingsGui, OpenedFromTheStartWindowAndBack)
{
    // The stored background pattern 1 is what makes every window below draw a textured background.
    files.writeText(files::StartGuideSeen, u"1"_qs);
    files.writeInt(files::BackgroundPattern, 1);
    FakeTransport transport;
    FakeHttp http;
    FakeTimers timers;
    FakeClock clock;
    FakeDesktop desktop;
    Link link{transport, dialogs, files};
    WebFetch web{http, link};
    // The trailing braces leave the remaining context fields at their defaults.
    AppContext app{files, link, web, timers, dialogs, clock, desktop, credentials, nullptr, ClientSettings{}, {}, {}, {}};
    WindowSwitcher switcher(app);
    switcher.openStart();
    // A QPointer turns null if the switcher deletes the start window, so the checks never touch a
    // destroyed widget.
    QPointer<QWidget> start = switcher.current();
    ASSERT_TRUE(start);
    // Every window follows the background setting.
    EXPECT_EQ(start->palette().brush(QPalette::Window).style(), Qt::TexturePattern);
    auto *button = start->findChild<QPushButton *>(u"cmdsettei"_qs);
    ASSERT_TRUE(button && button->isEnabled());
    button->click();
    // The switch to the settings window completes only after pending events have run.
    QApplication::processEvents();
    ASSERT_EQ(switcher.current()->objectName(), u"frmsettei"_qs);
    EXPECT_EQ(link.currentWindow(), Window::Settings);
    QWidget *settings = switcher.current();
    EXPECT_EQ(settings->palette().brush(QPalette::Window).style(), Qt::TexturePattern);

    // "自己紹介" and each list of "会話登録" open their windows in front.
    settings->findChild<QPushButton *>(u"cmdjikoshoukai"_qs)->click();
    QPointer<QWidget> profile = settings->findChild<QWidget *>(u"frmprofil"_qs);
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->isVisible());
    screenshot(*profile, u"settings-profile-entry"_qs);
    // The profile window goes away through a deferred delete, so posted DeferredDelete events are
    // sent before the QPointer is expected to be null, and the link must still report the settings
    // window.
    profile->findChild<QPushButton *>(u"cmdmodoru"_qs)->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(profile);
    EXPECT_EQ(link.currentWindow(), Window::Settings);
    settings->findChild<QPushButton *>(u"cmdkaiwatouroku"_qs)->click();
    // Opening the phrase panel first makes its lobby button available; the window it opens names
    // the lobby list in its title.
    settings->findChild<QPushButton *>(u"cmdlobykaiwa"_qs)->click();
    QPointer<QWidget> phrases = settings->findChild<QWidget *>(u"frmkaiwatouroku"_qs);
    ASSERT_TRUE(phrases);
    EXPECT_TRUE(phrases->windowTitle().contains(u"ロビー会話"_qs));
    phrases->findChild<QPushButton *>(u"cmdmodoru"_qs)->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(phrases);

    // "戻  る" writes the drive and shows the start window again.
    settings->findChild<QLineEdit *>(u"txtfdd"_qs)->setText(u"G"_qs);
    emit settings->findChild<QLineEdit *>(u"txtfdd"_qs)->textEdited(u"G"_qs);
    settings->findChild<QPushButton *>(u"cmdmodoru"_qs)->click();
    QApplication::processEvents();
    EXPECT_EQ(switcher.current()->objectName(), u"frmkaisi"_qs);
    EXPECT_EQ(files.readValues(files::RemovableDrive), QStringList{u"G"_qs});
    // Quitting through the switcher closes the start window it now shows.
    switcher.quit();
}

TEST_F(SettingsGui, GamePhraseWindow)
{
    files.writeValues(files::GamePhrases, {u"よろしくお願いします。"_qs, u"あなたの番ですよ。"_qs});
    QStringList sent;
    // The callback stands in for sending, collecting every phrase the window hands over.
    PhraseWindow phrases(files, [&sent](const QString &t) { sent.append(t); });
    PhraseWindowView view(phrases);
    view.open();
    EXPECT_EQ(view.windowTitle(), u"会話ウィンドウ"_qs);
    auto *list = control<QListWidget>(view, "lstkaiwa");
    ASSERT_EQ(list->count(), 2);
    // Selecting a row copies its phrase into the input box, ready to send.
    list->setCurrentRow(1);
    EXPECT_EQ(control<QLineEdit>(view, "txtkaiwa")->text(), u"あなたの番ですよ。"_qs);
    screenshot(view, u"game-phrase-window"_qs);
    // Sending passes the box's text to the callback once and empties the box.
    control<QPushButton>(view, "cmdsousin")->click();
    EXPECT_EQ(sent, QStringList{u"あなたの番ですよ。"_qs});
    EXPECT_TRUE(control<QLineEdit>(view, "txtkaiwa")->text().isEmpty());
    // The window is moved before closing so its remembered position can be told apart from the
    // later move.
    view.move(40, 30);
    const QPoint at = view.pos();
    // Closing only hides the window and marks it closed by the user; opening it again brings it
    // back where it stood when closed, not at 300, 300.
    control<QPushButton>(view, "cmdtojiru")->click();
    EXPECT_FALSE(view.isVisible());
    EXPECT_TRUE(phrases.closedByUser());
    view.move(300, 300);
    view.open();
    EXPECT_EQ(view.pos(), at);
}

} // namespace
} // namespace kobanza::testing
