// Two members in the chat room of the real kobanza-club, over loopback TCP:
// they see each other, talk to everyone, talk privately, look at a
// profile and leave.
#include "club_harness.h"

#include "app/qt_transport.h"
#include "fakes.h"
#include "files/local_files.h"
#include "link/link.h"
#include "chat/chat_room.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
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

const TestMember kYamada{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("山田"), 2430,
                         QStringLiteral("secret1")};
const TestMember kSato{QStringLiteral("abc12346"), QStringLiteral("佐藤花子"), QStringLiteral("佐藤"), 2150,
                       QStringLiteral("pw22")};
const TestMember kSuzuki{QStringLiteral("abc12347"), QStringLiteral("鈴木一郎"), QStringLiteral("鈴木"), 1000,
                         QStringLiteral("pw33")};

struct Member {
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    QtTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    Link link{transport, dialogs, files};
    Identity identity;
    RoomState room;
    std::unique_ptr<ChatRoom> chat;
    bool left = false;

    bool lists(const QString &id) const
    {
        for (const ChatRoom::Entrant &e : chat->entrants())
            if (e.userId == id)
                return true;
        return false;
    }
    int rowOf(const QString &id) const
    {
        for (int i = 0; i < chat->entrants().size(); ++i)
            if (chat->entrants()[i].userId == id)
                return i;
        return -1;
    }
    bool heard(const QString &text) const { return chat->conversationText().contains(text); }
    void say(const QString &text)
    {
        chat->setInput(text);
        chat->sendLine();
    }
};

bool until(const std::function<bool()> &done, const QList<Member *> &members)
{
    return PumpUntil(done, [&] {
        for (Member *m : members)
            m->timers.advance(1000);
    });
}

class ChatRoomEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki})); }

    void enter(Member &m, const TestMember &who)
    {
        ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
        m.identity.userId = who.id;
        m.identity.handleName = who.handle;
        m.identity.gradeText = GradeOfPoints(who.points);
        m.room.roomCode = QStringLiteral("ch");
        m.link.setServerHost(QStringLiteral("127.0.0.1"));
        m.link.setServerPort(club.gamePort);
        m.link.connectServer();
        QByteArray greeting;
        ASSERT_TRUE(until([&] {
            QByteArray chunk;
            m.transport.readAll(chunk);
            greeting += chunk;
            return greeting.contains("SelectCorner");
        }, {}));
        m.link.sendMessage(QStringLiteral("ch;") + who.id + u';' + who.handle + u' ' + m.identity.gradeText);
        m.chat = std::make_unique<ChatRoom>(m.link, m.timers, m.dialogs, m.identity, m.room);
        QObject::connect(m.chat.get(), &ChatRoom::leftRoom, [&m] { m.left = true; });
        m.chat->activate();
        ASSERT_TRUE(until([&] { return m.lists(who.id); }, {&m}));
    }

    ClubProcess club;
};

TEST_F(ChatRoomEndToEnd, MembersTalkToEveryoneAndPrivately)
{
    Member yamada, sato, suzuki;
    enter(yamada, kYamada);
    enter(sato, kSato);
    enter(suzuki, kSuzuki);
    const QList<Member *> all{&yamada, &sato, &suzuki};
    ASSERT_TRUE(until([&] { return yamada.lists(kSato.id) && yamada.lists(kSuzuki.id) && sato.lists(kSuzuki.id); }, all));

    // To everyone: all three hear it, the speaker too.
    yamada.say(QStringLiteral("皆さんこんにちは"));
    ASSERT_TRUE(until([&] {
        return yamada.heard(QStringLiteral("山田:皆さんこんにちは")) && sato.heard(QStringLiteral("山田:皆さんこんにちは"))
               && suzuki.heard(QStringLiteral("山田:皆さんこんにちは"));
    }, all));

    // Yamada opens a private talk with Sato: both leave the list.
    yamada.chat->chooseEntrant(yamada.rowOf(kSato.id));
    yamada.chat->menuTalk();
    yamada.say(QStringLiteral("内緒の話です"));
    ASSERT_TRUE(until([&] { return sato.heard(QStringLiteral("山田:内緒の話です")); }, all));
    EXPECT_TRUE(sato.chat->talkEndShown());
    EXPECT_EQ(sato.dialogs.shown, QStringList{QStringLiteral("山田さんから会話の申し込みがあります。")});
    EXPECT_EQ(sato.chat->talkPartner(), kYamada.id);
    ASSERT_TRUE(until([&] { return !suzuki.lists(kYamada.id) && !suzuki.lists(kSato.id); }, all));

    // (the lobby sends the own profile when it opens; here Sato sends it
    // himself, before a line the others wait for, so it is stored by then)
    sato.link.sendMessage(wire::ProfileLine(QStringLiteral("佐藤花子;東京都;;;5;よろしく")));
    sato.say(QStringLiteral("了解です"));
    ASSERT_TRUE(until([&] { return yamada.heard(QStringLiteral("佐藤:了解です")); }, all));
    EXPECT_TRUE(sato.heard(QStringLiteral("佐藤:了解です")));

    // Suzuki hears nothing of it, and can still talk to the room.
    suzuki.say(QStringLiteral("誰かいますか"));
    ASSERT_TRUE(until([&] { return yamada.heard(QStringLiteral("鈴木:誰かいますか")); }, all));
    EXPECT_FALSE(suzuki.heard(QStringLiteral("内緒")));
    EXPECT_FALSE(suzuki.heard(QStringLiteral("了解")));

    // Yamada ends the talk: Sato is told, both come back to the list.
    yamada.chat->endTalk();
    ASSERT_TRUE(until([&] { return !sato.chat->talkEndShown(); }, all));
    EXPECT_EQ(sato.dialogs.shown.last(), ChatRoom::kPartnerClosed);
    ASSERT_TRUE(until([&] { return suzuki.lists(kYamada.id) && suzuki.lists(kSato.id); }, all));

    // Suzuki looks at Sato's profile.
    suzuki.chat->chooseEntrant(suzuki.rowOf(kSato.id));
    suzuki.chat->menuProfile();
    ASSERT_TRUE(until([&] { return suzuki.chat->profilePanel().visible; }, all));
    EXPECT_EQ(suzuki.chat->profilePanel().profile.items[Profile::Residence], QStringLiteral("東京都"));

    // Sato leaves; the others see him go.
    sato.chat->leave();
    ASSERT_TRUE(until([&] { return sato.left && !yamada.lists(kSato.id); }, all));
    EXPECT_TRUE(sato.room.returning);
}

} // namespace
} // namespace kobanza::testing
