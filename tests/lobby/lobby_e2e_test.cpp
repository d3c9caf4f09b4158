// Lobbies of three members in one room of the real kobanza-club, over
// loopback TCP: they see each other, talk privately, and one leaves.
#include "club_program.h"

#include "lobby/lobby.h"
#include "lobby/lobby_talk.h"
#include "lobby/lobby_texts.h"
#include "wire/cp932.h"

#include <QCoreApplication>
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

// One member's program with its lobby.
struct Member : ClubProgram {
    std::unique_ptr<Lobby> lobby;
    bool left = false;

    int indexOf(const QString &id) const { return lobby->entrants().indexOf(id); }
};

// Lets the sockets work and every lobby tick until `done`.
bool until(const std::function<bool()> &done, const QList<Member *> &members)
{
    return PumpUntil(done, [&] {
        for (Member *m : members)
            m->timers.advance(1000);
    });
}

class LobbyEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki})); }

    // Member check, connect, greeting, login line, then the lobby.
    void enter(Member &m, const TestMember &who)
    {
        ASSERT_NO_FATAL_FAILURE(login(m, who, true));
        ASSERT_TRUE(until([&] { return m.indexOf(who.id) >= 0; }, {&m}));
    }

    // Connects, sends the login line after the greeting and opens the lobby.
    void login(Member &m, const TestMember &who, bool memberCheck)
    {
        if (memberCheck) {
            ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
        }
        ASSERT_TRUE(m.signOn(club.gamePort, who, QStringLiteral("gr")));
        m.lobby = std::make_unique<Lobby>(m.link, m.files, m.timers, m.dialogs, m.identity, m.room);
        QObject::connect(m.lobby.get(), &Lobby::leftRoom, [&m] { m.left = true; });
        m.lobby->activate();
    }

    ClubProcess club;
};

TEST_F(LobbyEndToEnd, MembersSeeEachOtherTalkAndLeave)
{
    Member yamada, sato, suzuki;
    enter(yamada, kYamada);
    enter(sato, kSato);
    enter(suzuki, kSuzuki);
    const QList<Member *> all{&yamada, &sato, &suzuki};

    // Everyone sees everyone, by the names the server gives.
    ASSERT_TRUE(until([&] {
        for (Member *m : all)
            if (m->lobby->entrants().size() != 3)
                return false;
        return true;
    }, all));
    EXPECT_EQ(sato.lobby->entrants().lines(),
              (QStringList{QStringLiteral("山田 初段"), QStringLiteral("佐藤 ２級"), QStringLiteral("鈴木 10級")}));
    EXPECT_EQ(yamada.lobby->outsideText(), QStringLiteral("着席外：3人"));

    // 山田 talks to 佐藤 privately.
    yamada.lobby->talk().openPrivateTalk(yamada.indexOf(kSato.id));
    yamada.lobby->talk().setInput(QStringLiteral("こんにちは、一局いかがですか"));
    yamada.lobby->talk().send();
    ASSERT_TRUE(until(
        [&] { return !sato.lobby->talk().conversation().isEmpty() && !yamada.lobby->talk().conversation().isEmpty(); },
        all));
    EXPECT_EQ(sato.dialogs.shown, QStringList{QStringLiteral("山田 初段さんから会話の申し込みがあります。")});
    EXPECT_EQ(sato.lobby->talk().partner(), kYamada.id);
    EXPECT_EQ(sato.lobby->talk().conversationText(), QStringLiteral("山田:こんにちは、一局いかがですか\n"));
    EXPECT_EQ(yamada.lobby->talk().conversationText(), QStringLiteral("山田:こんにちは、一局いかがですか\n"));

    // 鈴木 sees that the two talk, not what they say.
    ASSERT_TRUE(until([&] { return suzuki.lobby->entrants().lines()[0].contains(QStringLiteral("（会話中）")); }, all))
        << suzuki.lobby->entrants().lines().join(u'|').toStdString()
        << suzuki.lobby->talk().conversationText().toStdString();
    EXPECT_EQ(suzuki.lobby->entrants().lines(), (QStringList{QStringLiteral("山田 初段（会話中）"),
                                                             QStringLiteral("佐藤 ２級（会話中）"), QStringLiteral("鈴木 10級")}));
    EXPECT_FALSE(suzuki.lobby->talk().panelShown());

    // 佐藤 answers and closes the talk: 山田 is told, 鈴木's marks go.
    sato.lobby->talk().setInput(QStringLiteral("いいですよ"));
    sato.lobby->talk().send();
    ASSERT_TRUE(until([&] { return yamada.lobby->talk().conversation().size() == 2; }, all));
    EXPECT_EQ(yamada.lobby->talk().conversation().lines().constLast(), QStringLiteral("佐藤:いいですよ"));
    sato.lobby->talk().close();
    ASSERT_TRUE(until([&] { return yamada.lobby->talk().partnerClosed(); }, all));
    EXPECT_EQ(yamada.dialogs.shown, QStringList{lobbytext::kPartnerClosed});
    ASSERT_TRUE(until([&] { return !suzuki.lobby->entrants().lines()[0].contains(QStringLiteral("会話中")); }, all));

    // 佐藤 sits down to wait at table 5 (the table-entry line of waiting):
    // every lobby paints the server's waiting line.
    sato.link.sendMessage(QStringLiteral("/005;;%20000"));
    ASSERT_TRUE(until([&] { return yamada.lobby->table(5).status == QStringLiteral("対局待"); }, all));
    const TableRow &waiting = yamada.lobby->table(5);
    EXPECT_EQ(waiting.firstLabel, QStringLiteral("佐藤 ２級 同じくらいの人と"));
    EXPECT_EQ(waiting.firstColour, LabelColour::Red);
    EXPECT_EQ(waiting.firstId, kSato.id);
    EXPECT_EQ(waiting.wish, 2);
    EXPECT_EQ(waiting.waitingPoints, 2150);
    ASSERT_TRUE(until([&] { return suzuki.lobby->seatedText() == QStringLiteral("着席中：1人"); }, all));

    // 山田 leaves the room: the others' lists lose him.
    yamada.lobby->leaveRoom();
    ASSERT_TRUE(until([&] {
        return yamada.left && sato.lobby->entrants().size() == 2 && suzuki.lobby->entrants().size() == 2;
    }, all));
    EXPECT_EQ(sato.indexOf(kYamada.id), -1);
    EXPECT_EQ(suzuki.lobby->entrants().lines(), (QStringList{QStringLiteral("佐藤 ２級"), QStringLiteral("鈴木 10級")}));
    EXPECT_TRUE(yamada.room.returning);
}

// A login the server refuses: the member is told why, and the lobby leaves
// the room cleanly instead of sending keep-alives into a closed connection.
struct Refusal {
    const char *name;
    bool sameIdInTheRoom;
    bool memberCheck;
    QString message;
};

class RefusedLogin : public LobbyEndToEnd, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedLogin, LeavesTheRoomWithItsMessage)
{
    Member first, second;
    if (GetParam().sameIdInTheRoom)
        enter(first, kYamada);
    ASSERT_NO_FATAL_FAILURE(login(second, kYamada, GetParam().memberCheck));
    ASSERT_TRUE(until([&] { return second.left; }, {&first, &second})) << second.dialogs.shown.join(u'|').toStdString();
    EXPECT_EQ(second.dialogs.shown, QStringList{GetParam().message});
    EXPECT_TRUE(second.room.returning);
    EXPECT_FALSE(second.lobby->tickRunning());
    if (GetParam().sameIdInTheRoom) { // the member already in the room stays
        EXPECT_FALSE(first.left);
        EXPECT_TRUE(first.lobby->tickRunning());
        EXPECT_GE(first.indexOf(kYamada.id), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedLogin,
    ::testing::Values(Refusal{"already_in_the_room", true, true, lobbytext::kDuplicateLogin},
        Refusal{"no_recent_member_check", false, false, lobbytext::kSignOnAgain}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kobanza::testing
