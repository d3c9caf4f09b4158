// A profile registered on the real club's web server arrives in another
// member's profile panel (the chat room's), over loopback.
#include "club_harness.h"

#include "app/qt_http_client.h"
#include "app/qt_transport.h"
#include "fakes.h"
#include "files/local_files.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "chat/chat_room.h"
#include "settings/profile_entry.h"
#include "session/program_state.h"
#include "wire/grades.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace kobanza::testing {
namespace {

using club::testing::ClubProcess;
using club::testing::TestMember;

// Members handed to the club process on start. The fourth value is the points figure, which
// GradeOfPoints later turns into the second member's grade text.
const TestMember kSato{QStringLiteral("abc12346"), QStringLiteral("佐藤花子"), QStringLiteral("佐藤"), 2150,
                       QStringLiteral("pw22")};
const TestMember kSuzuki{QStringLiteral("abc12347"), QStringLiteral("鈴木一郎"), QStringLiteral("鈴木"), 1000,
                         QStringLiteral("pw33")};

// Pumps events until done() holds, advancing the fake timers by 1000 each round so that
// tick-driven code keeps moving while real sockets deliver.
bool until(const std::function<bool()> &done, FakeTimers &timers)
{
    return PumpUntil(done, [&] { timers.advance(1000); });
}

TEST(ProfileEndToEnd, ARegisteredProfileArrivesInAnotherMembersPanel)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kSato, kSuzuki}));

    // Sato signs on (the member check opens the script to his address) and registers.
    ASSERT_TRUE(club::testing::memberCheck(club.webPort, kSato.id, kSato.password));
    QTemporaryDir satoDir;
    LocalFiles satoFiles{satoDir.path()};
    FakeTransport satoTransport;
    FakeDialogs satoDialogs;
    FakeTimers satoTimers;
    // Only the registration has to reach the club's web server, so the HTTP client is real while
    // the game transport on this side stays fake.
    QtHttpClient http;
    Link satoLink{satoTransport, satoDialogs, satoFiles};
    WebFetch web{http, satoLink};
    Identity sato;
    sato.userId = kSato.id;
    sato.handleName = kSato.handle;
    // The web base points at the club's web port on loopback, so the registration request goes to
    // the running process.
    sato.webBase = QStringLiteral("http://127.0.0.1:%1/").arg(club.webPort);
    ProfileEntry entry({web, satoLink, satoFiles, satoTimers, satoDialogs}, sato);
    entry.load();
    // The third item is empty and the last holds a semicolon, an ampersand and a newline. The
    // profile must therefore survive both the file's separators and the query string on its way to
    // the server.
    const QStringList items = {QStringLiteral("佐藤花子"), QStringLiteral("東京都 港区"), QString(),
                               QStringLiteral("hana+go@example.jp"), QStringLiteral("10"),
                               QStringLiteral("よろしく; お願いします&\n二行目")};
    for (int i = 0; i < items.size(); ++i)
        entry.setItem(i, items[i]);
    bool closed = false;
    QObject::connect(&entry, &ProfileEntry::closed, [&] { closed = true; });
    entry.registerProfile();
    // The wait ends when the entry window emits closed. On failure, the dialogs shown so far are
    // printed to say why.
    ASSERT_TRUE(until([&] { return closed; }, satoTimers)) << satoDialogs.shown.join(u'/').toStdString();
    EXPECT_EQ(satoDialogs.shown, QStringList{ProfileEntry::kRegistered});

    // Suzuki in the chat room asks for Sato's profile.
    ASSERT_TRUE(club::testing::memberCheck(club.webPort, kSuzuki.id, kSuzuki.password));
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    // The viewing side uses a real QtTransport to the club's game port, because the profile
    // request and its answer travel over the game connection.
    QtTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    Link link{transport, dialogs, files};
    Identity suzuki;
    suzuki.userId = kSuzuki.id;
    suzuki.handleName = kSuzuki.handle;
    suzuki.gradeText = GradeOfPoints(kSuzuki.points);
    RoomState room;
    room.roomCode = QStringLiteral("ch");
    link.setServerHost(QStringLiteral("127.0.0.1"));
    link.setServerPort(club.gamePort);
    link.connectServer();
    QByteArray greeting;
    // Raw bytes are drained straight from the transport until the greeting containing
    // "SelectCorner" has arrived, and only then is the first line sent.
    ASSERT_TRUE(until([&] {
        QByteArray chunk;
        transport.readAll(chunk);
        greeting += chunk;
        return greeting.contains("SelectCorner");
    }, timers));
    // The sign-on line is the room code, the ID and the handle followed by a blank and the grade
    // text, with semicolons between the first three.
    link.sendMessage(QStringLiteral("ch;") + kSuzuki.id + u';' + kSuzuki.handle + u' ' + suzuki.gradeText);
    ChatRoom chat(link, timers, dialogs, suzuki, room);
    chat.activate();
    ASSERT_TRUE(until([&] { return !chat.entrants().isEmpty(); }, timers));
    // Sato is not in the room: his ID is asked for directly, as a list row would.
    chat.handleLine(QStringLiteral("/LOBYIN@") + kSato.id + QStringLiteral("佐藤 ２級"));
    // The lobby-entry line adds the absent member as the last entrant, so index size() - 1 picks
    // him and menuProfile asks for his profile.
    chat.chooseEntrant(int(chat.entrants().size()) - 1);
    chat.menuProfile();
    ASSERT_TRUE(until([&] { return chat.profilePanel().visible; }, timers));
    // Every item, the empty one and the two-line comment included, must arrive unchanged in the
    // other member's panel.
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(chat.profilePanel().profile.items[size_t(i)], items[i]) << i;
}

} // namespace
} // namespace kobanza::testing
