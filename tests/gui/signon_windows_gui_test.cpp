// The chat room's view offscreen: its named controls exist, the controller's
// state is drawn, and a screenshot is written for review.

#include "ports_on_fakes.h"
#include "files/local_files.h"
#include "gui_application.h"
#include "widgets.h"
#include "link/link.h"
#include "chat/chat_room.h"
#include "chat/chat_room_view.h"
#include "members/talk_box.h"
#include "members/talk_history.h"
#include "files/file_names.h"
#include "link/web_fetch.h"
#include "settings/phrase_registration.h"
#include "settings/phrase_registration_view.h"
#include "settings/profile_entry.h"
#include "settings/profile_entry_view.h"
#include "session/program_state.h"
#include "rankings/rankings.h"
#include "rankings/rankings_view.h"
#include "wire/grades.h"
#include "wire/rankings.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace kobanza::testing {
namespace {

// Test fixture that adds the PortsOnFakes members (link, timers, dialogs, clock, files and the
// like) to a gtest fixture; identity and room are the state each controller is handed by
// reference.
struct SignonWindows : ::testing::Test, PortsOnFakes {
    void SetUp() override
    {
        ensureApplication();
        // The fake transport is connected first, so the link is open when the controllers are
        // built on it.
        transport.connectToHost(QStringLiteral("club"), 7000);
        // This own user matches the first entry of the /ENTRYNAME line in the chat test and entry
        // 35 in the rankings test.
        identity.userId = QStringLiteral("abc00001");
        identity.handleName = QStringLiteral("山田");
        identity.gradeText = QStringLiteral("三段");
    }

    Identity identity;
    RoomState room;
};

TEST_F(SignonWindows, ChatRoomShowsItsControlsAndState)
{
    ChatRoom chat(link, timers, dialogs, identity, room);
    ChatRoomView view(chat);
    view.resize(960, 660);
    view.show();
    // These controls are only checked to exist; their contents are checked through the
    // controller's lines below.
    for (const char *name : {"lstlobyinname", "txtkaiwa", "txtsnddata", "cmdkaiwasousin", "cmdkaiwaend", "cmdtaisitu",
                             "cmdhelp", "picprofile", "cmdpfltojiru", "cmdpflprint"})
        EXPECT_NE(view.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("チャットルーム"));
    auto *talkEnd = view.findChild<QPushButton *>(QStringLiteral("cmdkaiwaend"));
    // The end-talk button stays hidden until a talk is opened with menuTalk further down.
    EXPECT_FALSE(talkEnd->isVisible());

    // Entries are separated by ';' and each starts with '@', then the id, name and grade, so the
    // entrant list gets 3 rows.
    chat.handleLine(QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@xyz00002佐藤 初段;@def00006鈴木 ２級;"));
    chat.handleLine(QStringLiteral("/LOBYCHAT;佐藤:こんにちは"));
    chat.handleLine(QStringLiteral("/LOBYCHAT;鈴木:よろしくお願いします"));
    EXPECT_EQ(view.findChild<QListWidget *>(QStringLiteral("lstlobyinname"))->count(), 3);
    QApplication::processEvents(); // the box adds what came once the event loop runs
    // The box shows the newest line first: 鈴木's line arrived last, so it stands above 佐藤's.
    EXPECT_EQ(view.findChild<QPlainTextEdit *>(QStringLiteral("txtkaiwa"))->toPlainText(),
              QStringLiteral("鈴木:よろしくお願いします\n佐藤:こんにちは"));
    screenshot(view, QStringLiteral("chat_room"));

    // Index 1 is 佐藤, the second entry of the list; opening a talk with him shows the end-talk
    // button.
    chat.chooseEntrant(1);
    chat.menuTalk();
    EXPECT_TRUE(talkEnd->isVisible());
    // Index 0 is the own entry; the /SNDPFL line that follows answers the profile request, with
    // fields split by ';' and %0A inside the text.
    chat.chooseEntrant(0);
    chat.menuProfile();
    chat.handleLine(QStringLiteral("/SNDPFL山田太郎;東京都;;;10;囲碁が好きです%0Aよろしく"));
    chat.showHelp();
    EXPECT_TRUE(view.findChild<QWidget *>(QStringLiteral("picprofile"))->isVisible());
    screenshot(view, QStringLiteral("chat_room_profile"));
}

// The conversation box, newest line on top, holds no more lines than the
// controller keeps; a view that opens late shows the controller's history.
TEST_F(SignonWindows, ChatRoomConversationBoxHoldsAtMostItsBound)
{
    ChatRoom chat(link, timers, dialogs, identity, room);
    const int bound = TalkHistory::kMaxLines;
    // All bound + 20 lines come before the view exists, so the view has to be filled from the
    // controller's history.
    for (int i = 0; i < bound + 20; ++i)
        chat.handleLine(QStringLiteral("/LOBYCHAT;佐藤:%1行目").arg(i));
    ChatRoomView view(chat);
    view.resize(960, 660);
    view.show();
    auto *box = view.findChild<TalkBox *>(QStringLiteral("txtkaiwa"));
    ASSERT_NE(box, nullptr);
    const auto block = [&](int n) { return box->document()->findBlockByNumber(n).text(); };
    EXPECT_EQ(box->document()->blockCount(), bound);
    EXPECT_EQ(block(0), QStringLiteral("佐藤:%1行目").arg(bound + 19));
    EXPECT_EQ(block(bound - 1), QStringLiteral("佐藤:20行目"));
    for (int i = bound + 20; i < bound + 600; ++i)
        chat.handleLine(QStringLiteral("/LOBYCHAT;佐藤:%1行目").arg(i));
    QApplication::processEvents();
    EXPECT_EQ(box->document()->blockCount(), bound);
    EXPECT_EQ(block(0), QStringLiteral("佐藤:%1行目").arg(bound + 599));
    EXPECT_EQ(block(bound - 1), QStringLiteral("佐藤:600行目"));
    // toPlainText has no newline after the last line while conversationText ends with one, hence
    // the '\n' added before comparing.
    EXPECT_EQ(box->toPlainText() + u'\n', chat.conversationText());
    screenshot(view, QStringLiteral("chat_room_talk_flood"));
}

TEST_F(SignonWindows, RankingsShowNinetyRowsAndTheOwnRow)
{
    room.roomCode = QStringLiteral("ra");
    Rankings rankings({link, timers, dialogs, clock, files}, identity, room, RankingMode::WinRate);
    RankingsView view(rankings);
    view.resize(1280, 900);
    view.show();
    // The window is opened before the answer line arrives, as it would be when waiting for the
    // server.
    rankings.open();
    QList<wire::RankingEntry> entries;
    // 120 entries, more than the 90 rows the view has (rows 0 to 89); entry 35 carries the own
    // user id.
    for (int n = 1; n <= 120; ++n) {
        wire::RankingEntry e;
        // The other ids are mem plus the number padded to five digits with '0', e.g. n = 7 gives
        // mem00007.
        e.userId = n == 35 ? identity.userId : QStringLiteral("mem%1").arg(n, 5, 10, QLatin1Char('0'));
        // The points fall by 5 per place; entry 35 gets 2800 - 175 = 2625.
        e.display = QStringLiteral("会員%1 ").arg(n) + GradeOfPoints(2800 - n * 5);
        e.wins = 200 - n;
        e.losses = n;
        // The win rate is in thousandths of 200 games, e.g. n = 35 gives wins 165 and 165 * 1000 /
        // 200 = 825.
        e.thousandths = e.wins * 1000 / 200;
        entries.append(e);
    }
    rankings.handleLine(wire::RankingAnswerLine(wire::RankingKind::WinRate, entries));
    for (const char *name : {"lbljuni0", "lbltensuu89", "lblname89", "cmdnext", "cmdback", "cmdkensaku", "cmdhonnen",
                             "cmdzennen", "cmdmodoru", "picprofile", "pictaisenseiseki"})
        EXPECT_NE(view.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // Row labels count from 0, so lblname34 holds entry 35, the own row, with the name and grade
    // built as above.
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("lblname34"))->text(), QStringLiteral("会員35 ") + GradeOfPoints(2625));
    rankings.showSearch();
    screenshot(view, QStringLiteral("rankings"));
}

TEST_F(SignonWindows, ProfileEntryAndPhraseRegistration)
{
    // One profile line with fields split by ';', an empty third field, %0A inside the last field
    // and a CRLF at the end; load reads it before the view is made.
    files.writeAll(files::Profile, QStringLiteral("山田太郎;東京都港区;;taro@example.jp;20;週末に打っています。%0Aよろしく\r\n"));
    FakeHttp http;
    WebFetch web{http, link};
    ProfileEntry entry({web, link, files, timers, dialogs}, identity);
    entry.load();
    ProfileEntryView view(entry);
    view.resize(640, 480);
    view.show();
    for (const char *name : {"txtprofil0", "txtprofil4", "txtprofil5", "cmdtouroku", "cmdmodoru"})
        EXPECT_NE(view.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // The second field (index 1) fills txtprofil1 and carries an accessible name for screen
    // readers.
    EXPECT_EQ(view.findChild<QLineEdit *>(QStringLiteral("txtprofil1"))->text(), QStringLiteral("東京都港区"));
    EXPECT_EQ(view.findChild<QLineEdit *>(QStringLiteral("txtprofil1"))->accessibleName(), QStringLiteral("居住地"));
    screenshot(view, QStringLiteral("profile_entry"));

    // The lobby phrase list is written first; the view shows the phrases one per line in the same
    // order.
    files.writeValues(files::LobbyPhrases, {QStringLiteral("こんにちは、山田です。"), QStringLiteral("よろしく")});
    PhraseRegistration phrases(files, dialogs, PhraseRegistration::List::Lobby);
    PhraseRegistrationView phraseView(phrases);
    phraseView.show();
    EXPECT_EQ(phraseView.findChild<QPlainTextEdit *>(QStringLiteral("txtkaiwa"))->toPlainText(),
              QStringLiteral("こんにちは、山田です。\nよろしく"));
    screenshot(phraseView, QStringLiteral("phrase_registration"));
}

} // namespace
} // namespace kobanza::testing
