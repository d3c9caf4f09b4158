// The lobby's window, offscreen: it opens for every room code with its
// named controls, repaints only the row that changed, forwards talk, and a
// screenshot of a populated lobby is written to the build folder.
#include "lobby_fixture.h"

#include "lobby/lobby_talk.h"
#include "lobby/lobby_texts.h"
#include "lobby/lobby_view.h"
#include "lobby/table_list_model.h"
#include "members/talk_box.h"
#include "members/talk_history.h"

#include <tuple>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextBlock>

namespace kobanza::testing {
namespace {

// Offscreen tests of the lobby's window on the in-memory fixture. Each test builds a LobbyView
// owning a new Lobby on the fixture's link, files, timers, dialogs, identity and room, then drives
// it through the Lobby's own calls (handleLine, tick, activate) or through child controls found by
// object name. The checks read widgets, the table model and the lines the transport sent.
// application() makes one QApplication for the whole run, and several tests save a grab of the
// window as a PNG in the screenshot folder set at build time.
QApplication &application()
{
    // argc and argv are static because QApplication keeps them and they must stay valid for as
    // long as it lives.
    static int argc = 1;
    static char name[] = "lobby_view_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects of the test run (the test pointing
    // device) outlive every static.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

class LobbyViewTest : public LobbyFixture {
protected:
    // A widget cannot be built before the application exists; application() creates it only on the
    // first call.
    void SetUp() override { application(); }

    LobbyView &openWindow(const QString &roomCode)
    {
        // The previous window and its lobby are destroyed before the room code changes, so a loop
        // never has two lobbies on the same link.
        window.reset();
        room.roomCode = roomCode;
        LobbySettings settings;
        // The sp room's caption comes from this setting.
        settings.clubRoomCaption = QStringLiteral("囲碁同好会");
        window = std::make_unique<LobbyView>(
            std::make_unique<Lobby>(link, files, timers, dialogs, identity, room, settings));
        return *window;
    }

    template<typename W>
    W *control(const char *name)
    {
        // Returns null when no child of type W has that name, which is how the tests prove a
        // control is absent.
        return window->findChild<W *>(QString::fromLatin1(name));
    }

    std::unique_ptr<LobbyView> window;
};

TEST_F(LobbyViewTest, OpensForEveryRoomWithItsNamedControls)
{
    // All nine room codes, each with a new window.
    for (const char *code : {"ra", "gr", "le", "mm", "ua", "ub", "ka", "kb", "sp"}) {
        LobbyView &w = openWindow(QString::fromLatin1(code));
        w.show();
        EXPECT_EQ(w.windowTitle(), w.lobby().caption()) << code;
        auto *tables = control<QTableView>("lsttable");
        ASSERT_NE(tables, nullptr);
        // One model row per table.
        EXPECT_EQ(tables->model()->rowCount(), w.lobby().tableCount());
        QStringList columns;
        // Columns are identified by the ControlNameRole header data, which must give the six
        // control names in this order.
        for (int c = 0; c < tables->model()->columnCount(); ++c)
            columns.append(tables->model()->headerData(c, Qt::Horizontal, TableListModel::ControlNameRole).toString());
        EXPECT_EQ(columns, (QStringList{"lbltableno", "cmdch", "lblcha", "lblchb", "lblkansensuu", "lbltesuu"}));
        // Row 0 is table 1, and in a new lobby its status column is vacant.
        EXPECT_EQ(tables->model()->data(tables->model()->index(0, TableListModel::Status)).toString(),
                  QStringLiteral("空席"));
        for (const char *name : {"lblten", "lblrank", "lbldan", "lblvf", "lblritu", "lblinsuu", "lbloutsuu"})
            EXPECT_NE(control<QLabel>(name), nullptr) << name;
        for (const char *name : {"cmdend", "cmdzeninkaiwa", "cmdsousin", "cmdkaiwatojiru", "cmdtourokubun"})
            EXPECT_NE(control<QPushButton>(name), nullptr) << name;
        EXPECT_EQ(control<QPushButton>("cmdend")->text(), QStringLiteral("退 室"));
        EXPECT_EQ(control<QPushButton>("cmdsousin")->text(), QStringLiteral("送  信"));
        EXPECT_NE(control<QListWidget>("lstlobyinname"), nullptr);
        EXPECT_NE(control<QListWidget>("lstkaiwa"), nullptr);
        EXPECT_NE(control<QFrame>("picseisekidata"), nullptr);
        EXPECT_NE(control<QFrame>("pickaiwa"), nullptr);
        EXPECT_NE(control<QPlainTextEdit>("txtkaiwa"), nullptr);
        EXPECT_NE(control<QLineEdit>("txtsnddata"), nullptr);
        // The talk panel and pickaiwa's neighbour picseisekidata start hidden even though the
        // window is shown.
        EXPECT_FALSE(control<QFrame>("pickaiwa")->isVisible());
        EXPECT_FALSE(control<QFrame>("picseisekidata")->isVisible());
    }
}

// The general room alone shows the board-size buttons with their caption
// and the two pair-go tables; pair go's window is not built yet.
TEST_F(LobbyViewTest, GeneralRoomShowsBoardSizesAndPairGoTables)
{
    for (const char *code : {"gr", "ra", "sp"}) {
        // Only gr has the board-size caption and the pair-go buttons; for the other codes both are
        // absent and the loop moves on.
        const bool general = QLatin1String(code) == QLatin1String("gr");
        LobbyView &w = openWindow(QString::fromLatin1(code));
        w.show();
        auto *caption = control<QLabel>("lblbansentaku");
        ASSERT_EQ(caption != nullptr, general) << code;
        if (!general) {
            EXPECT_EQ(control<QPushButton>("cmdpch1"), nullptr) << code;
            continue;
        }
        EXPECT_EQ(caption->text(), QStringLiteral("碁盤選択："));
        // A new general lobby starts at size 19, and each button click sets its size and leaves
        // that button checked.
        EXPECT_EQ(w.lobby().boardSize(), 19);
        for (const auto &[name, text, size] : {std::tuple{"cmd9ro", "９路盤", 9}, std::tuple{"cmd13ro", "13路盤", 13},
                                               std::tuple{"cmd21ro", "21路盤", 21}}) {
            auto *b = control<QPushButton>(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->text(), QString::fromUtf8(text));
            b->click();
            EXPECT_EQ(w.lobby().boardSize(), size);
            EXPECT_TRUE(b->isChecked());
        }
        // After the later clicks, cmd9ro is no longer checked.
        EXPECT_FALSE(control<QPushButton>("cmd9ro")->isChecked());
        // Both pair-go tables start vacant, enabled and without a tooltip.
        for (const char *name : {"cmdpch1", "cmdpch2"}) {
            auto *b = control<QPushButton>(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->text(), QStringLiteral("空席"));
            EXPECT_TRUE(b->isEnabled());
            EXPECT_TRUE(b->toolTip().isEmpty());
        }
        for (const char *name : {"lblptableno1", "lblpcha1", "lblpchb1", "lblpchc2", "lblpchd2", "lblpkansensuu1",
                                 "lblptesuu2"})
            EXPECT_NE(control<QLabel>(name), nullptr) << name;
    }
}

TEST_F(LobbyViewTest, OnlyTheChangedRowIsRepainted)
{
    LobbyView &w = openWindow(QStringLiteral("ra"));
    QList<std::pair<int, int>> changed;
    QObject::connect(&w.tableModel(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &a, const QModelIndex &b) { changed.append({a.row(), b.row()}); });
    // The same wait line for table 150 comes twice, but the model reports one change for rows 149
    // to 149, so model rows start at 0 and a repeat that changes nothing repaints nothing.
    w.lobby().handleLine(QStringLiteral("150wait::山田三段 12位:1"));
    w.lobby().handleLine(QStringLiteral("150wait::山田三段 12位:1"));
    EXPECT_EQ(changed, (QList<std::pair<int, int>>{{149, 149}}));
    const QModelIndex first = w.tableModel().index(149, TableListModel::First);
    EXPECT_EQ(w.tableModel().data(first, Qt::DisplayRole).toString(), QStringLiteral("山田三段 12位"));
    // A waiting first player's label is drawn in red through the foreground role.
    EXPECT_EQ(w.tableModel().data(first, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
}

TEST_F(LobbyViewTest, TalkGoesThroughTheControls)
{
    LobbyView &w = openWindow(QStringLiteral("gr"));
    w.show();
    // Opening room talk shows the panel; sending puts the handle name after the room-chat keyword
    // and empties the input.
    QTest::mouseClick(control<QPushButton>("cmdzeninkaiwa"), Qt::LeftButton);
    EXPECT_TRUE(control<QFrame>("pickaiwa")->isVisible());
    QTest::keyClicks(control<QLineEdit>("txtsnddata"), QStringLiteral("hello"));
    QTest::mouseClick(control<QPushButton>("cmdsousin"), Qt::LeftButton);
    EXPECT_EQ(transport.sentLines().last(), QStringLiteral("/LOBYCHAT;山田:hello"));
    EXPECT_TRUE(control<QLineEdit>("txtsnddata")->text().isEmpty());
    w.lobby().handleLine(QStringLiteral("/LOBYCHAT;山田:hello"));
    // The box is checked only after the echoed line is handled and the event loop has run.
    QApplication::processEvents(); // the box adds what came once the event loop runs
    EXPECT_EQ(control<QPlainTextEdit>("txtkaiwa")->toPlainText(), QStringLiteral("山田:hello"));
    // Closing the panel sends the chat-end line and clears the box.
    QTest::mouseClick(control<QPushButton>("cmdkaiwatojiru"), Qt::LeftButton);
    EXPECT_FALSE(control<QFrame>("pickaiwa")->isVisible());
    EXPECT_EQ(transport.sentLines().last(), QStringLiteral("/CHATEND;"));
    EXPECT_TRUE(control<QPlainTextEdit>("txtkaiwa")->toPlainText().isEmpty());
}

// The conversation box, newest line on top, holds no more lines than the
// controller keeps, whether they come in one burst or one at a time.
TEST_F(LobbyViewTest, TheConversationBoxHoldsAtMostItsBound)
{
    LobbyView &w = openWindow(QStringLiteral("gr"));
    w.show();
    auto *box = control<TalkBox>("txtkaiwa");
    ASSERT_NE(box, nullptr);
    // said(a, b) feeds one room-chat line for each i from a up to b - 1.
    const auto said = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            w.lobby().handleLine(QStringLiteral("/LOBYCHAT;佐藤:%1行目").arg(i));
    };
    // block(n) is the box's nth line, counting from 0 at the top.
    const auto block = [&](int n) { return box->document()->findBlockByNumber(n).text(); };
    const int bound = TalkHistory::kMaxLines;
    said(0, bound + 20);
    QApplication::processEvents();
    EXPECT_EQ(box->document()->blockCount(), bound);
    EXPECT_EQ(block(0), QStringLiteral("佐藤:%1行目").arg(bound + 19));
    EXPECT_EQ(block(bound - 1), QStringLiteral("佐藤:20行目"));
    // Five more lines, each followed by an event loop run, keep the count at the bound and move
    // the bottom line to i = 25.
    for (int i = bound + 20; i < bound + 25; ++i) {
        said(i, i + 1);
        QApplication::processEvents();
        EXPECT_EQ(box->document()->blockCount(), bound);
    }
    EXPECT_EQ(block(0), QStringLiteral("佐藤:%1行目").arg(bound + 24));
    EXPECT_EQ(block(bound - 1), QStringLiteral("佐藤:25行目"));
    // The box's text plus a final newline equals the controller's conversation text, so the box
    // and the history drop the same lines.
    EXPECT_EQ(box->toPlainText() + u'\n', w.lobby().talk().conversationText());
}

TEST_F(LobbyViewTest, ScreenshotOfAPopulatedLobby)
{
    identity.handleName = QStringLiteral("山田");
    LobbyView &w = openWindow(QStringLiteral("ra"));
    Lobby &l = w.lobby();
    // Four entrants; the third has a backslash before its name, and row 2 shows the suffix checked
    // below.
    l.handleLine(QStringLiteral("/ENTRYNAME;@abc00001山田三段 12位;@abc00002C佐藤二段 15位;@abc00003\\田中初段 40位;"
                                "@abc00004林５級 88位;"));
    // This line's values for the member appear as the points and win-loss labels checked below,
    // and it makes the results panel visible.
    l.handleLine(QStringLiteral("newscr@山田 三段@2640  1225:12:0:0"));
    // Each table line ends with a count after its last colon: 1, 4, 2, 2, 1 and 3 over the six
    // tables sum to the 13 seated shown below.
    l.handleLine(QStringLiteral("001wait*abc000052500:%22500:鈴木二段 20位:1"));
    l.handleLine(QStringLiteral("002fight*abc00006abc00007@087::高橋四段 5位対伊藤三段 9位:4"));
    l.handleLine(QStringLiteral("003kentou::渡辺初段 50位対中村１級 61位:2"));
    l.handleLine(QStringLiteral("004nego::小林二段 30位対加藤二段 31位:2"));
    l.handleLine(QStringLiteral("005wait*abc000082300:%62300:吉田１級 70位:1"));
    l.handleLine(QStringLiteral("006end::山本三段 14位対松本三段 16位:3"));
    l.handleLine(QStringLiteral("/LOBYCHAT;佐藤二段:こんばんは。よろしくお願いします。"));
    l.tick(); // counters at the end of the batch
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(control<QFrame>("picseisekidata")->isVisible());
    EXPECT_EQ(control<QLabel>("lblten")->text(), QStringLiteral("2640点"));
    EXPECT_EQ(control<QLabel>("lblvf")->text(), QStringLiteral("25勝12敗"));
    // Outside is 4, the number of entrants in the list.
    EXPECT_EQ(control<QLabel>("lblinsuu")->text(), QStringLiteral("着席中：13人"));
    EXPECT_EQ(control<QLabel>("lbloutsuu")->text(), QStringLiteral("着席外：4人"));
    EXPECT_EQ(control<QListWidget>("lstlobyinname")->item(2)->text(), QStringLiteral("田中初段 40位(会話お断り)"));

    // KOBANZA_SCREENSHOT_DIR is defined at build time, and mkpath creates the folder when it does
    // not exist.
    const QString folder = QStringLiteral(KOBANZA_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/lobby_ranking_room.png");
    // grab renders the window offscreen, and the saved file must not be empty.
    ASSERT_TRUE(w.grab().save(file));
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// Waiting and answering an application through the controls: a click on a
// vacant table's status button posts the waiting, "条件対局" opens the
// wishes, the conditions panel answers with ＯＫ, 変更 and ＮＯ.
TEST_F(LobbyViewTest, WaitingAndAnsweringThroughTheControls)
{
    LobbyView &w = openWindow(QStringLiteral("gr"));
    w.resize(1280, 800);
    w.show();
    // Activation starts the tick that the timers drive below.
    w.lobby().activate();
    auto *conditional = control<QPushButton>("cmdjoukentaikyoku");
    auto *release = control<QPushButton>("cmdkaijo");
    ASSERT_NE(conditional, nullptr);
    ASSERT_NE(release, nullptr);
    EXPECT_TRUE(conditional->isVisible());
    EXPECT_FALSE(release->isVisible());

    QTest::mouseClick(conditional, Qt::LeftButton);
    EXPECT_TRUE(control<QFrame>("picnozomi")->isVisible());
    auto *resume = control<QRadioButton>("optutikake");
    EXPECT_FALSE(resume->isEnabled()); // no adjourned game stored
    EXPECT_EQ(resume->toolTip(), lobbytext::kNoAdjourned);
    EXPECT_FALSE(control<QListWidget>("lstutikake")->isVisible());
    QTest::mouseClick(control<QPushButton>("cmdnozomitojiru"), Qt::LeftButton);
    EXPECT_FALSE(control<QFrame>("picnozomi")->isVisible());

    // A click on table 1's status button.
    auto *tables = control<QTableView>("lsttable");
    const QModelIndex status = tables->model()->index(0, TableListModel::Status);
    // A click in the middle of table 1's status cell starts a wait: the state is ToSend, and the
    // release button takes the place of the conditional and leave buttons.
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, tables->visualRect(status).center());
    EXPECT_EQ(w.lobby().waitState(), Lobby::WaitState::ToSend);
    EXPECT_TRUE(release->isVisible());
    EXPECT_FALSE(conditional->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdend")->isVisible());

    // One tick moves the wait on; the tick after it reads the channel-in line and the applicant's
    // condition line.
    timers.advance(1000);
    transport.queueRead(cp932::encode(QStringLiteral("/CHANNELIN:001;001;山田 三段\r\n"
                                                     "佐藤 ２級:/CONDITION@abc00002;佐藤;２級;2150;S3;30;CC\r\n")));
    timers.advance(1000);
    // Once the application has been read the status cell turns pure red, before the conditions
    // panel appears.
    EXPECT_EQ(tables->model()->data(status, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // The conditions panel shows only after kApplicationTimerMs more, and it hides the table list.
    timers.advance(Lobby::kApplicationTimerMs);
    EXPECT_TRUE(control<QFrame>("picjouken")->isVisible());
    EXPECT_FALSE(tables->isVisible());
    EXPECT_EQ(control<QLabel>("lblaite")->text(), QStringLiteral("佐藤 ２級より対局の申し込みがあります。"));
    EXPECT_EQ(control<QLabel>("lblteai")->text(), QStringLiteral("手合い：相手が３子置きです。"));
    EXPECT_EQ(control<QLabel>("lbljikan")->text(), QStringLiteral("持時間：３０分"));
    EXPECT_EQ(control<QLabel>("lbljikangire")->text(), QStringLiteral("時間切れ処理：秒読み（３０秒）です。"));
    const QString folder = QStringLiteral(KOBANZA_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    ASSERT_TRUE(w.grab().save(folder + QStringLiteral("/lobby_application.png")));

    // NO opens the reasons panel with three preset reasons; closing that panel returns to the
    // conditions panel without sending an answer.
    QTest::mouseClick(control<QPushButton>("cmdno"), Qt::LeftButton);
    EXPECT_TRUE(control<QFrame>("picriyuu")->isVisible());
    EXPECT_EQ(control<QListWidget>("lstriyuu")->count(), 3);
    EXPECT_EQ(control<QLineEdit>("txtriyuu")->accessibleName(), QStringLiteral("理由"));
    QTest::mouseClick(control<QPushButton>("cmdriyuutojiru"), Qt::LeftButton);
    EXPECT_TRUE(control<QFrame>("picjouken")->isVisible());
    // OK sends the acceptance with the member's own id followed by the applicant's name and grade.
    QTest::mouseClick(control<QPushButton>("cmdok"), Qt::LeftButton);
    EXPECT_EQ(transport.sentLines().last(), QStringLiteral("OK@abc00001佐藤２級;00K00"));
}

// "自己紹介" on an entrant: the answer shows in the profile panel until "閉じる".
TEST_F(LobbyViewTest, ProfileOfAnEntrant)
{
    LobbyView &w = openWindow(QStringLiteral("gr"));
    Lobby &l = w.lobby();
    l.handleLine(QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@abc00002佐藤 二段;"));
    w.resize(1280, 800);
    w.show();
    EXPECT_FALSE(control<QFrame>("picprofile")->isVisible());
    // Row 1 is the second entrant; the window shows the wait cursor until the answer line arrives.
    l.requestProfile(1);
    EXPECT_EQ(transport.sentLines().last(), QStringLiteral("/RQEPFLabc00002"));
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    // Empty third and fourth items are allowed; the sixth item, the last, shows in txtpfl5.
    l.handleLine(QStringLiteral("/SNDPFL佐藤一郎;東京都;;;20年;よろしくお願いします"));
    EXPECT_TRUE(control<QFrame>("picprofile")->isVisible());
    // The panel's caption is the entrant's name and grade from the list, not the name in the
    // answer.
    EXPECT_EQ(control<QLabel>("lblpflname")->text(), QStringLiteral("佐藤 二段"));
    EXPECT_EQ(control<QPlainTextEdit>("txtpfl5")->toPlainText(), QStringLiteral("よろしくお願いします"));
    EXPECT_NE(w.cursor().shape(), Qt::WaitCursor);
    const QString folder = QStringLiteral(KOBANZA_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/lobby_profile.png")));
    QTest::mouseClick(control<QPushButton>("cmdpfltojiru"), Qt::LeftButton);
    EXPECT_FALSE(control<QFrame>("picprofile")->isVisible());
}

// The pair-go tables: status lines paint the seats red or blue, a click on
// a free seat takes it, and "解 除" replaces "退 室" while seated.
TEST_F(LobbyViewTest, PairTablesTakeSeats)
{
    LobbyView &w = openWindow(QStringLiteral("gr"));
    w.resize(1280, 900);
    w.show();
    w.lobby().activate();
    // Table 81 fills the first pair-go table and 82 the second; each seat code, such as a1 or d2,
    // names a seat label.
    w.lobby().handleLine(u"081@000:wait:a1abc00002佐藤 五段;c1abc00004伊藤 初段;:2"_qs);
    w.lobby().handleLine(
        u"082@031:fight:a2abc00005木村 三段;b2abc00006鈴木 ２級;c2abc00007高橋 初段;d2abc00008田中 二段;:6"_qs);
    EXPECT_EQ(control<QPushButton>("cmdpch1")->text(), QStringLiteral("募集中"));
    EXPECT_EQ(control<QPushButton>("cmdpch2")->text(), QStringLiteral("対局中"));
    EXPECT_EQ(control<QLabel>("lblpcha1")->text(), QStringLiteral("佐藤 五段"));
    EXPECT_TRUE(control<QLabel>("lblpcha1")->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(control<QLabel>("lblpchd2")->styleSheet().contains(QStringLiteral("blue")));
    EXPECT_EQ(control<QLabel>("lblpkansensuu2")->text(), QStringLiteral("2"));
    // The count after the @ in table 82's line shows as is, with its leading zero.
    EXPECT_EQ(control<QLabel>("lblptesuu2")->text(), QStringLiteral("031"));

    sent();
    // Clicking the free seat b1 sends two lines, entering table 81 with the own name and then
    // adding the seat with its code, id and name; the label fills at once in red.
    QTest::mouseClick(control<QLabel>("lblpchb1"), Qt::LeftButton);
    EXPECT_EQ(sent(), (QStringList{u"/81;山田 三段"_qs, u"/PAIRADD;b1abc00001山田 三段"_qs}));
    EXPECT_EQ(control<QLabel>("lblpchb1")->text(), QStringLiteral("山田 三段"));
    EXPECT_TRUE(control<QLabel>("lblpchb1")->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(control<QPushButton>("cmdkaijo")->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdend")->isVisible());

    const QString folder = QStringLiteral(KOBANZA_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/lobby_pair_tables.png")));

    // Release sends the seat delete with the seat code and id, empties the label and brings back
    // the leave button.
    QTest::mouseClick(control<QPushButton>("cmdkaijo"), Qt::LeftButton);
    EXPECT_EQ(sent(), QStringList{u"/PAIRDEL;b1abc00001"_qs});
    EXPECT_TRUE(control<QLabel>("lblpchb1")->text().isEmpty());
    EXPECT_TRUE(control<QPushButton>("cmdend")->isVisible());

    // A click on a playing table's button watches it.
    QTest::mouseClick(control<QPushButton>("cmdpch2"), Qt::LeftButton);
    EXPECT_EQ(control<QLabel>("lblpcha2")->text(), lobbytext::kWatcherLabel);
    EXPECT_FALSE(control<QLabel>("lblpchb2")->isVisible());
}

} // namespace
} // namespace kobanza::testing
