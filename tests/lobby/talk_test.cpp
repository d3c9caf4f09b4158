// Lobby talk: private and room talk both ways, the marks in the entrants
// list, the partner rules, refusal and the phrase list.
#include "lobby/lobby_talk.h"
#include "lobby/lobby_texts.h"
#include "lobby_fixture.h"

#include "files/file_names.h"

namespace kobanza::testing {
namespace {

// Drives the lobby's talk through the fixture: lines fed as if from the club pass through the one
// Lobby object into the talk panel, the conversation box and the entrants list, and sent() drains
// what the lobby wrote back so it can be compared. SetUp opens a room with four entrants, the
// member first, so entrant indices 0 to 3 name the member, then the second, third and fourth
// entries. Partner, panel, history and the entrants' marks all live in that one lobby, so within a
// test the order of feeds and calls decides each outcome.
class Talk : public LobbyFixture {
protected:
    void SetUp() override
    {
        open(QStringLiteral("gr"));
        // The member's id abc00001 comes first, so index 0 is the member himself; the backslash
        // before the fourth name makes that entrant refuse talk, which later shows as the (会話お断り)
        // mark and makes canTalkWith(3) false.
        feed({QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@abc00002佐藤 二段;@abc00003田中 初段;@abc00004\\林 ５級;")});
        // Drains what opening and the entrants line made the lobby send, so each test's first
        // sent() holds only its own output.
        sent();
    }
    // The entrants as display lines with their marks, used to check the in-talk and refusal marks.
    QStringList shown() const { return lobby->entrants().lines(); }
};

TEST_F(Talk, SendingPrivatelyAndResendingTheLastText)
{
    // Entrant 1 is the second entry, so its id abc00002 becomes the partner.
    lobby->talk().openPrivateTalk(1);
    EXPECT_TRUE(lobby->talk().panelShown());
    EXPECT_EQ(lobby->talk().partner(), QStringLiteral("abc00002"));
    lobby->talk().setInput(QStringLiteral("こんにちは"));
    lobby->talk().send();
    // A private line carries the partner's id, then the member's id, then the member's first name
    // only (山田, without the grade), a colon and the text.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYCHAT;@abc00002abc00001山田:こんにちは")});
    EXPECT_TRUE(lobby->talk().input().isEmpty());
    EXPECT_TRUE(lobby->talk().conversation().isEmpty()); // own lines come back from the server
    // The input is already empty, yet sending again writes the same line, so send falls back to
    // the last text sent.
    lobby->talk().send();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYCHAT;@abc00002abc00001山田:こんにちは")});
}

// What the conversation box keeps of room talk, and the lines the view is
// given: every line appended as it comes and announced alone, each cut as
// every talk box cuts a line, the oldest dropped once the box is full.
TEST_F(Talk, ConversationLinesAreAppendedCutAndBounded)
{
    struct Case {
        const char *name;
        QStringList said;     // room talk as the club relays it: name ":" text
        QStringList kept;     // the conversation box's history, oldest first
    };
    // About a million characters, far past any cut, so the kept length is checked not to depend on
    // the incoming length.
    const QString longText = QString(1 << 20, u'あ');
    QStringList many, manyKept;
    for (int i = 0; i < TalkHistory::kMaxLines + 50; ++i) {
        many.append(QStringLiteral("山田:%1").arg(i));
        if (i >= 50)
            manyKept.append(many.last());
    }
    // The prefix 佐藤: is three characters, so kMaxLineChars - 3 payload characters make a kept line
    // of exactly kMaxLineChars; in the control case ESC, DEL and the vertical tab go while the
    // printable [2J stays.
    const QList<Case> cases = {
        {"one line", {QStringLiteral("佐藤 二段:こんにちは")}, {QStringLiteral("佐藤 二段:こんにちは")}},
        {"lines in the order said", {QStringLiteral("佐藤:一"), QStringLiteral("山田:二")},
         {QStringLiteral("佐藤:一"), QStringLiteral("山田:二")}},
        {"an 8 KB line shows its first characters",
         {QStringLiteral("佐藤:") + QString(8192, u'x')},
         {QStringLiteral("佐藤:") + QString(TalkHistory::kMaxLineChars - 3, u'x')}},
        {"a 1 MB line likewise", {QStringLiteral("佐藤:") + longText},
         {QStringLiteral("佐藤:") + longText.left(TalkHistory::kMaxLineChars - 3)}},
        {"control characters are not shown", {QStringLiteral("山田:a\x1b[2Jb\x7f\x0b" "c")},
         {QStringLiteral("山田:a[2Jbc")}},
        {"the newest lines stay", many, manyKept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens the room, so its history and counts start empty; the connections are
        // made after open, on the lobby that open leaves in place.
        open(QStringLiteral("gr"));
        QStringList announced;
        QObject::connect(lobby.get(), &Lobby::conversationAdded, [&](const QString &line) { announced.append(line); });
        int redraws = 0;
        QObject::connect(lobby.get(), &Lobby::talkChanged, [&] { ++redraws; });
        QStringList lines;
        for (const QString &said : c.said)
            lines.append(QStringLiteral("/LOBYCHAT;") + said);
        // All of a case's lines go in one feed.
        feed(lines);
        EXPECT_EQ(lobby->talk().conversation().lines(), c.kept);
        // conversationAdded fires once for every incoming line, dropped ones included, and its
        // last kept.size() lines equal the history, so each line is announced already cut.
        EXPECT_EQ(announced.size(), c.said.size());
        EXPECT_EQ(announced.mid(announced.size() - c.kept.size()), c.kept);
        // Only the first line changes the panel (it opens it).
        EXPECT_EQ(redraws, 1);
        EXPECT_TRUE(lobby->talk().panelShown());
        // The box's text: newest on top, each line ended.
        EXPECT_TRUE(lobby->talk().conversationText().startsWith(c.kept.last() + u'\n'));
        // One newline per kept line: the box text holds nothing beyond the history.
        EXPECT_EQ(lobby->talk().conversationText().count(u'\n'), c.kept.size());
    }
}

TEST_F(Talk, ClosingAndReopeningEmptiesTheConversation)
{
    lobby->talk().openRoomTalk();
    int cleared = 0;
    QObject::connect(lobby.get(), &Lobby::conversationCleared, [&] { ++cleared; });
    // A room line fills the box, so close has something to empty.
    feed({QStringLiteral("/LOBYCHAT;佐藤:一")});
    lobby->talk().close();
    EXPECT_TRUE(lobby->talk().conversation().isEmpty());
    // Emptying a box that holds lines is announced once.
    EXPECT_EQ(cleared, 1);
    lobby->talk().openRoomTalk(); // already empty: nothing to tell
    EXPECT_EQ(cleared, 1);
}

TEST_F(Talk, RoomTalkBothWays)
{
    lobby->talk().openRoomTalk();
    // An @ in room talk is sent unchanged.
    lobby->talk().setInput(QStringLiteral("皆さん @ よろしく"));
    lobby->talk().send();
    // Room talk goes out as the member's first name, a colon and the text, with no ids.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYCHAT;山田:皆さん @ よろしく")});
    // Words such as deltid and newscr and text like 12@3 inside room talk are only shown: the
    // checks below expect no busy state, no dialog and no handle file.
    feed({QStringLiteral("/LOBYCHAT;佐藤 二段:会議は 12@3 です deltid newscr"), QStringLiteral("/LOBYCHAT;山田:二行目")});
    EXPECT_EQ(
        lobby->talk().conversationText(), QStringLiteral("山田:二行目\n佐藤 二段:会議は 12@3 です deltid newscr\n"));
    EXPECT_FALSE(lobby->busy());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(files.exists(files::HandleName));
}

TEST_F(Talk, RoomTalkOpensThePanelButNotDuringAPrivateTalk)
{
    feed({QStringLiteral("/LOBYCHAT;佐藤 二段:やあ")});
    EXPECT_TRUE(lobby->talk().panelShown());
    // With a private talk open, room talk is not added to the box.
    lobby->talk().openPrivateTalk(2);
    feed({QStringLiteral("/LOBYCHAT;佐藤 二段:聞こえない")});
    EXPECT_TRUE(lobby->talk().conversation().isEmpty());
}

TEST_F(Talk, TalkBetweenTwoOthersMarksBoth)
{
    // A private line between two ids, neither of them the member's, leaves the panel closed and
    // marks both entrants as in talk.
    feed({QStringLiteral("/LOBYCHAT;@abc00002abc00003田中 初段:こんにちは")});
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("山田 三段"), QStringLiteral("佐藤 二段（会話中）"),
                                    QStringLiteral("田中 初段（会話中）"), QStringLiteral("林 ５級(会話お断り)")}));
    EXPECT_FALSE(lobby->talk().panelShown());
    // An entrant marked as in talk cannot be chosen for a talk.
    EXPECT_FALSE(lobby->talk().canTalkWith(1));
    // CHATEND with the same pair of ids removes both marks.
    feed({QStringLiteral("/CHATEND;@abc00002abc00003")});
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("山田 三段"), QStringLiteral("佐藤 二段"), QStringLiteral("田中 初段"),
                                    QStringLiteral("林 ５級(会話お断り)")}));
    EXPECT_TRUE(lobby->talk().canTalkWith(1));
}

TEST_F(Talk, OwnLineComesBack)
{
    lobby->talk().openPrivateTalk(1);
    // The member's own private line, echoed back by the club, is where his text first reaches the
    // box.
    feed({QStringLiteral("/LOBYCHAT;@abc00002abc00001山田:こんにちは")});
    EXPECT_EQ(lobby->talk().conversationText(), QStringLiteral("山田:こんにちは\n"));
}

TEST_F(Talk, ALineAddressedToTheMemberOpensTheTalk)
{
    // A line addressed to the member from a known entrant opens the talk with that sender as
    // partner; the dialog names the sender's full entrant label, not the short name the line
    // carries.
    feed({QStringLiteral("/LOBYCHAT;@abc00001abc00002佐藤:こんにちは")});
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("佐藤 二段さんから会話の申し込みがあります。")});
    EXPECT_TRUE(lobby->talk().panelShown());
    EXPECT_EQ(lobby->talk().partner(), QStringLiteral("abc00002"));
    EXPECT_EQ(lobby->talk().conversationText(), QStringLiteral("佐藤:こんにちは\n"));
}

TEST_F(Talk, AStrangerStillOpensThePanelWithoutTheRequestMessage)
{
    // An id that is not in the entrants list still becomes the partner; only the request dialog is
    // left out.
    feed({QStringLiteral("/LOBYCHAT;@abc00001xyz99999誰か:こんにちは")});
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(lobby->talk().panelShown());
    EXPECT_EQ(lobby->talk().partner(), QStringLiteral("xyz99999"));
}

TEST_F(Talk, AThirdMemberDoesNotTakeOverThePartner)
{
    lobby->talk().openPrivateTalk(1);
    // A third entrant's line to the member is shown but leaves the partner as it was.
    feed({QStringLiteral("/LOBYCHAT;@abc00001abc00003田中:割り込み")});
    EXPECT_EQ(lobby->talk().partner(), QStringLiteral("abc00002"));
    EXPECT_EQ(lobby->talk().conversationText(), QStringLiteral("田中:割り込み\n"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    feed({QStringLiteral("/CHATEND;@abc00001abc00003")}); // not the partner: the talk goes on
    EXPECT_FALSE(lobby->talk().partnerClosed());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Talk, ThePartnerClosing)
{
    lobby->talk().openPrivateTalk(1);
    // The partner's CHATEND keeps the panel open, shows kPartnerClosed and sets partnerClosed.
    feed({QStringLiteral("/CHATEND;@abc00001abc00002")});
    EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kPartnerClosed});
    EXPECT_TRUE(lobby->talk().partnerClosed());
    EXPECT_TRUE(lobby->talk().panelShown());
    // Closing after the partner has left sends CHATEND with no ids.
    lobby->talk().close();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/CHATEND;")});
    EXPECT_FALSE(lobby->talk().panelShown());
}

TEST_F(Talk, ClosingAPrivateTalk)
{
    // Entrant 2 is the third entry, id abc00003.
    lobby->talk().openPrivateTalk(2);
    feed({QStringLiteral("/LOBYCHAT;@abc00002abc00004林:x")}); // marks two others
    lobby->talk().showPhraseList();
    lobby->talk().close(); // first only the phrase list
    EXPECT_TRUE(lobby->talk().panelShown());
    EXPECT_TRUE(sent().isEmpty());
    lobby->talk().close();
    // The closing line names the partner's id first, then the member's.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/CHATEND;@abc00003abc00001")});
    EXPECT_TRUE(lobby->talk().partner().isEmpty());
    EXPECT_TRUE(lobby->talk().conversation().isEmpty());
    // Closing also clears the in-talk marks that the fed line set on entrants 1 and 3, while the
    // fourth entrant keeps the refusal mark.
    EXPECT_EQ(shown()[1], QStringLiteral("佐藤 二段"));
    EXPECT_EQ(shown()[3], QStringLiteral("林 ５級(会話お断り)"));
}

TEST_F(Talk, RefusalOnIgnoresAllTalk)
{
    // Set before reopening, so the new room starts with talk refused.
    room.chatRefusal = true;
    open(QStringLiteral("gr"));
    feed({QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@abc00002佐藤 二段;@abc00003田中 初段;")});
    const QStringList before = shown();
    // One line of each kind: room talk, private to the member, between two others, and CHATEND;
    // none of them changes anything.
    feed({QStringLiteral("/LOBYCHAT;佐藤:deltid"), QStringLiteral("/LOBYCHAT;@abc00001abc00002佐藤:x"),
          QStringLiteral("/LOBYCHAT;@abc00002abc00003田中:y"), QStringLiteral("/CHATEND;@abc00001abc00002")});
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(lobby->talk().panelShown());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(lobby->busy());
    EXPECT_FALSE(lobby->talk().roomTalkAvailable());
    EXPECT_FALSE(lobby->talk().canTalkWith(1));
}

TEST_F(Talk, WhoCanBeTalkedTo)
{
    EXPECT_FALSE(lobby->talk().canTalkWith(0)); // the member himself
    EXPECT_TRUE(lobby->talk().canTalkWith(1));
    EXPECT_FALSE(lobby->talk().canTalkWith(3)); // refuses talk
    // Index 9 is beyond the four entrants.
    EXPECT_FALSE(lobby->talk().canTalkWith(9));
}

TEST_F(Talk, MembersWithoutAnOwnIdCannotTalk)
{
    // Ids of both these forms count as no own id: both the room and the private open show
    // kNoTalkWithoutId, so two dialogs per id.
    for (const QString &id : {QStringLiteral("aaa00000"), QStringLiteral("zzz00012")}) {
        identity.userId = id;
        dialogs.shown.clear();
        lobby->talk().openRoomTalk();
        lobby->talk().openPrivateTalk(1);
        EXPECT_EQ(dialogs.shown, (QStringList{lobbytext::kNoTalkWithoutId, lobbytext::kNoTalkWithoutId}));
        EXPECT_FALSE(lobby->talk().panelShown());
    }
}

TEST_F(Talk, ThePhraseList)
{
    // The phrase list comes from the LobbyPhrases file, in file order.
    files.writeValues(files::LobbyPhrases, {QStringLiteral("よろしく"), QStringLiteral("またね")});
    lobby->talk().openRoomTalk();
    EXPECT_EQ(lobby->talk().phrases(), (QStringList{QStringLiteral("よろしく"), QStringLiteral("またね")}));
    lobby->talk().showPhraseList();
    EXPECT_TRUE(lobby->talk().phraseListShown());
    // Choosing index 1 closes the list and puts that phrase both in the input and in lastSent,
    // though nothing is sent.
    lobby->talk().choosePhrase(1);
    EXPECT_FALSE(lobby->talk().phraseListShown());
    EXPECT_EQ(lobby->talk().input(), QStringLiteral("またね"));
    EXPECT_EQ(lobby->talk().lastSent(), QStringLiteral("またね"));
}

} // namespace
} // namespace kobanza::testing
