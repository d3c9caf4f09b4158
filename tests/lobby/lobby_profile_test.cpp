// Member profiles from the lobby's entrants list.
#include "lobby_fixture.h"


namespace kobanza::testing {
namespace {

// Profile requests for the lobby's entrants, run on the in-memory fixture. SetUp opens the general
// room, feeds one entrants line with three members and drains the outbox, so each test starts with
// rows 0 to 2 and nothing sent. A request sends the club a line with that row's id, marks the
// lobby as waiting and captions the panel with the row's name and grade. The club's answer line
// then fills the panel's six items and clears the wait.
class LobbyProfile : public LobbyFixture {
protected:
    void SetUp() override
    {
        open(QStringLiteral("gr"));
        // The third entrant's name comes after a backslash; the caption expected for row 2 leaves
        // the backslash out.
        feed({QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@abc00002佐藤 二段;@abc00004\\林 ５級;")});
        // Drains what opening and feeding sent, so each case's first check sees only its request
        // line.
        sent();
    }
};

TEST_F(LobbyProfile, RequestAndAnswer)
{
    struct Case {
        const char *name;
        int row;
        QString request;
        QString caption;
        QString answer;
        std::array<QString, 6> items;
    };
    const QList<Case> cases = {
        {"all six items", 1, QStringLiteral("/RQEPFLabc00002"), QStringLiteral("佐藤 二段"),
         QStringLiteral("/SNDPFL佐藤一郎;東京都;03-1;s@example.jp;20年;よろしく;どうぞ"),
         {QStringLiteral("佐藤一郎"), QStringLiteral("東京都"), QStringLiteral("03-1"), QStringLiteral("s@example.jp"),
          QStringLiteral("20年"), QStringLiteral("よろしく;どうぞ")}},
        {"a marked full name loses its mark; a short answer fills what it reaches", 2,
         QStringLiteral("/RQEPFLabc00004"), QStringLiteral("林 ５級"), QStringLiteral("/SNDPFL$林;大阪"),
         {QStringLiteral("林"), QStringLiteral("大阪"), {}, {}, {}, {}}},
        {"an empty profile", 0, QStringLiteral("/RQEPFLabc00001"), QStringLiteral("山田 三段"),
         QStringLiteral("/SNDPFL;;;;;"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int changed = 0;
        // The connection is made per case and dropped at its end, so the expected count of two
        // emissions over request and answer is not carried into the next case.
        const auto connection = QObject::connect(lobby.get(), &Lobby::profileChanged, [&changed] { ++changed; });
        lobby->requestProfile(c.row);
        EXPECT_EQ(sent(), QStringList{c.request});
        EXPECT_TRUE(lobby->waitingProfile());
        EXPECT_EQ(lobby->profilePanel().caption, c.caption);
        feed({c.answer});
        EXPECT_FALSE(lobby->waitingProfile());
        EXPECT_TRUE(lobby->profilePanel().visible);
        EXPECT_EQ(lobby->profilePanel().profile.items, c.items);
        EXPECT_EQ(changed, 2);
        QObject::disconnect(connection);
        // Closing between cases hides the panel again, so the next case's visible check proves its
        // own answer.
        lobby->closeProfile();
        EXPECT_FALSE(lobby->profilePanel().visible);
    }
}

TEST_F(LobbyProfile, OnlyTheClubsOwnLineIsAnAnswer)
{
    // A member's talk holding the keyword is not a profile answer.
    feed({QStringLiteral("佐藤 二段:/SNDPFL偽;;;;;"), QStringLiteral("/LOBYCHAT;佐藤:/SNDPFLx;;;;;")});
    EXPECT_FALSE(lobby->profilePanel().visible);
    // A row outside the list sends nothing.
    lobby->requestProfile(7);
    lobby->requestProfile(-1);
    // Rows -1 and 7 lie outside rows 0 to 2 of the three-entrant list, and neither call may reach
    // the outbox.
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
} // namespace kobanza::testing
