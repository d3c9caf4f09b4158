// The chat room's rules: entrants, room and private talk, profiles, leaving.
#include "ports_on_fakes.h"
#include "chat/chat_room.h"
#include "session/program_state.h"
#include "members/profile.h"
#include "members/talk_history.h"
#include "wire/cp932.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kobanza::testing {
namespace {

// Fixture that builds one ChatRoom over the fake ports from PortsOnFakes (transport, link, timers,
// dialogs, receive(), sent()). identity and room are declared before chat, so they are constructed
// before chat takes them.
class ChatRoomTest : public ::testing::Test, protected PortsOnFakes {
protected:
    // The body runs after chat is built, so the own ID, handle and grade set here reach the room
    // only if it reads identity when it needs it. NonMemberCannotTalk, which changes userId later,
    // relies on the same reading. The tests expect these values in outgoing lines such as
    // "/LOBYIN@abc00001山田 三段".
    ChatRoomTest()
    {
        transport.connectToHost(QStringLiteral("club"), 7000);
        identity.userId = QStringLiteral("abc00001");
        identity.handleName = QStringLiteral("山田");
        identity.gradeText = QStringLiteral("三段");
        room.roomCode = QStringLiteral("ch");
        // Activated last, once the transport is connected and identity and room are filled.
        chat.activate();
    }

    // Lines the server sends, read on the next tick.
    void serverSends(const QStringList &lines)
    {
        receive(lines);
        // Advancing the fake clock by one tick is what lets the room read the queued lines; a test
        // that only called receive() would see no change.
        timers.advance(ChatRoom::kTickMs);
    }

    Identity identity;
    RoomState room;
    // Tests that need a room with an empty history build their own from the same five arguments.
    ChatRoom chat{link, timers, dialogs, identity, room};
};

// Eight entries, each "@" plus an eight-character ID plus the shown text. The test below expects
// three of them dropped: the one without "@" (abc00005), the one whose ID ends in a letter
// (abc0000x), and aaa00000. The upper-case Xbc00003 and the zzz00004 entry stay.
const QString kEntryList = QStringLiteral(
    "/ENTRYNAME;@abc00001山田 三段;@xyz00002佐藤 初段;@aaa00000ゲスト ;@Xbc00003大文字 初段;@zzz00004お客さん ;"
    "abc00005印なし;@abc0000x数字なし 初段;@def00006鈴木 ２級;");

TEST_F(ChatRoomTest, EntrantListKeepsOnlyMembersWithListableIds)
{
    serverSends({kEntryList});
    // Order follows the list as sent, and the trailing space of "お客さん " is kept, so the shown line
    // is everything after the ID, unchanged.
    EXPECT_EQ(chat.entrantLines(), (QStringList{QStringLiteral("山田 三段"), QStringLiteral("佐藤 初段"),
                                                QStringLiteral("大文字 初段"), QStringLiteral("お客さん "),
                                                QStringLiteral("鈴木 ２級")}));
    // The ID is kept apart from the shown line: entrant 1 is 佐藤, with the ID cut off his line.
    EXPECT_EQ(chat.entrants()[1].userId, QStringLiteral("xyz00002"));
}

// Arrivals and departures go by the whole user ID.
TEST_F(ChatRoomTest, ArrivalsAndDeparturesByWholeId)
{
    struct Case {
        const char *name;
        QString line;
        QStringList expected;
    };
    // A "/LOBYCHAT" line that contains "/LOBYOUT@abc00001" in its text must leave the list alone,
    // so commands are matched at the start of a line, not anywhere in it.
    const QList<Case> cases = {
        {"new member is added", QStringLiteral("/LOBYIN@def00006鈴木 ２級"),
         {QStringLiteral("山田 三段"), QStringLiteral("佐藤 初段"), QStringLiteral("鈴木 ２級")}},
        {"a listed ID is not added twice", QStringLiteral("/LOBYIN@xyz00002佐藤 初段"),
         {QStringLiteral("山田 三段"), QStringLiteral("佐藤 初段")}},
        {"a name inside another's is still a new member", QStringLiteral("/LOBYIN@def00007佐藤 初"),
         {QStringLiteral("山田 三段"), QStringLiteral("佐藤 初段"), QStringLiteral("佐藤 初")}},
        {"leaving removes the member", QStringLiteral("/LOBYOUT@xyz00002"), {QStringLiteral("山田 三段")}},
        {"without @ nothing changes", QStringLiteral("/LOBYOUT"),
         {QStringLiteral("山田 三段"), QStringLiteral("佐藤 初段")}},
        {"a part of an ID removes nobody", QStringLiteral("/LOBYOUT@xyz0000"),
         {QStringLiteral("山田 三段"), QStringLiteral("佐藤 初段")}},
        {"an unknown ID removes nobody", QStringLiteral("/LOBYOUT@qqq00009"),
         {QStringLiteral("山田 三段"), QStringLiteral("佐藤 初段")}},
        {"a member's talk never passes for a departure", QStringLiteral("/LOBYCHAT;佐藤:/LOBYOUT@abc00001"),
         {QStringLiteral("山田 三段"), QStringLiteral("佐藤 初段")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "/ENTRYNAME" replaces the whole list, since no expected list carries an entrant added by
        // an earlier case; that is what keeps the cases independent on one shared room.
        chat.handleLine(QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@xyz00002佐藤 初段;"));
        // Fed straight to handleLine, so no tick is needed here.
        chat.handleLine(c.line);
        EXPECT_EQ(chat.entrantLines(), c.expected);
    }
}

TEST_F(ChatRoomTest, RoomTalkIsShownNewestFirst)
{
    serverSends({QStringLiteral("/LOBYCHAT;佐藤:こんにちは"), QStringLiteral("/LOBYCHAT;山田:どうも")});
    // Two lines read in one tick come out newest first, each ended by "\n".
    EXPECT_EQ(chat.conversationText(), QStringLiteral("山田:どうも\n佐藤:こんにちは\n"));
}

// What the conversation box keeps, and the lines the view is given: every
// line appended as it comes and announced alone, each cut as every talk
// box cuts a line, the oldest dropped once the box is full.
TEST_F(ChatRoomTest, ConversationLinesAreAppendedCutAndBounded)
{
    struct Case {
        const char *name;
        QStringList said; // room talk as the club relays it: name ":" text
        QStringList kept; // the conversation box's history, oldest first
    };
    // With kMaxLines + 50 lines said, the first 50 are expected to fall out, so manyKept holds
    // just the last kMaxLines.
    QStringList many, manyKept;
    for (int i = 0; i < TalkHistory::kMaxLines + 50; ++i) {
        many.append(QStringLiteral("佐藤:%1").arg(i));
        if (i >= 50)
            manyKept.append(many.last());
    }
    // The 8 KB case keeps "佐藤:" (three characters) plus kMaxLineChars - 3 x's, so the cut counts
    // the whole line, prefix included. The control-character literal is split before "c" so it is
    // not read into the \x0b escape. ESC, DEL and VT go, and the printable "[2J" stays.
    const QList<Case> cases = {
        {"one line", {QStringLiteral("佐藤:こんにちは")}, {QStringLiteral("佐藤:こんにちは")}},
        {"lines in the order said", {QStringLiteral("佐藤:一"), QStringLiteral("山田:二")},
         {QStringLiteral("佐藤:一"), QStringLiteral("山田:二")}},
        {"an 8 KB line shows its first characters", {QStringLiteral("佐藤:") + QString(8192, u'x')},
         {QStringLiteral("佐藤:") + QString(TalkHistory::kMaxLineChars - 3, u'x')}},
        {"control characters are not shown", {QStringLiteral("佐藤:a\x1b[2Jb\x7f\x0b" "c")},
         {QStringLiteral("佐藤:a[2Jbc")}},
        {"the newest lines stay", many, manyKept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new room per case, so each history starts empty and the fixture's chat is untouched.
        ChatRoom fresh(link, timers, dialogs, identity, room);
        QStringList announced;
        QObject::connect(&fresh, &ChatRoom::conversationAdded, [&](const QString &line) { announced.append(line); });
        for (const QString &said : c.said)
            fresh.handleLine(QStringLiteral("/LOBYCHAT;") + said);
        EXPECT_EQ(fresh.conversation().lines(), c.kept);
        // One announcement per line said, including the lines later pushed out of the box.
        EXPECT_EQ(announced.size(), c.said.size());
        // The newest announcements equal the kept lines, so what is announced is already the cut,
        // cleaned form.
        EXPECT_EQ(announced.mid(announced.size() - c.kept.size()), c.kept);
        // The box's text: newest on top, each line ended.
        EXPECT_TRUE(fresh.conversationText().startsWith(c.kept.last() + u'\n'));
        EXPECT_EQ(fresh.conversationText().count(u'\n'), c.kept.size());
    }
}

TEST_F(ChatRoomTest, SendingLines)
{
    struct Case {
        const char *name;
        QString input;
        QString expected;
    };
    // Worked case: in "a\rb\nc" the first break is "\r", the text after it is "b\nc", and the
    // remaining "\n" is removed, giving "bc".
    const QList<Case> cases = {
        {"room line", QStringLiteral("こんにちは"), QStringLiteral("/LOBYCHAT;山田:こんにちは")},
        {"empty input still sends the name", QString(), QStringLiteral("/LOBYCHAT;山田:")},
        {"only the text after the first line break", QStringLiteral("前\r\n後"), QStringLiteral("/LOBYCHAT;山田:後")},
        {"no break survives to split the line", QStringLiteral("a\rb\nc"), QStringLiteral("/LOBYCHAT;山田:bc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chat.setInput(c.input);
        chat.sendLine();
        // Each round expects exactly one line, so sent() gives only what went out since its last
        // call.
        EXPECT_EQ(sent(), QStringList{c.expected});
        EXPECT_TRUE(chat.input().isEmpty());
    }
}

TEST_F(ChatRoomTest, NonMemberCannotTalk)
{
    // Changed after construction: the room must check the current ID when sending, and it refuses
    // to send without showing more than the one dialog.
    identity.userId = QStringLiteral("zzz00003");
    chat.setInput(QStringLiteral("やあ"));
    chat.sendLine();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(dialogs.shown, QStringList{ChatRoom::kNoTalkWithoutId});
}

TEST_F(ChatRoomTest, OpeningAndEndingAPrivateTalk)
{
    serverSends({QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@xyz00002佐藤 初段;")});
    // Drains whatever the list and activation sent, so the checks below see only the talk's own
    // lines.
    sent();
    chat.chooseEntrant(0);
    EXPECT_FALSE(chat.menuOffersTalk()); // not with oneself
    chat.chooseEntrant(1);
    EXPECT_TRUE(chat.menuOffersTalk());
    chat.setInput(QStringLiteral("消える"));
    // Opening a talk drops the unsent input and takes the own ID off the room list with
    // "/LOBYOUT".
    chat.menuTalk();
    EXPECT_TRUE(chat.talkEndShown());
    EXPECT_EQ(chat.talkPartner(), QStringLiteral("xyz00002"));
    EXPECT_TRUE(chat.input().isEmpty());
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYOUT@abc00001")});

    chat.setInput(QStringLiteral("内緒です"));
    chat.sendLine();
    // A private line puts "@" and the partner's ID between "/LOBYCHAT;" and the speaker's name.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYCHAT;@xyz00002山田:内緒です")});
    EXPECT_EQ(chat.conversationText(), QStringLiteral("山田:内緒です\n")); // shown at once
    EXPECT_EQ(chat.conversation().lines(), QStringList{QStringLiteral("山田:内緒です")});

    // Ending sends "/CHATEND;@" and the partner's ID first, then rejoins the room list with the
    // own ID, handle and grade.
    chat.endTalk();
    EXPECT_FALSE(chat.talkEndShown());
    EXPECT_TRUE(chat.talkPartner().isEmpty());
    EXPECT_EQ(sent(), (QStringList{QStringLiteral("/CHATEND;@xyz00002"), QStringLiteral("/LOBYIN@abc00001山田 三段")}));
}

TEST_F(ChatRoomTest, IncomingPrivateTalk)
{
    serverSends({QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@xyz00002佐藤 初段;@def00006鈴木 ２級;")});
    sent();
    // The requester left the list before his first line.
    serverSends({QStringLiteral("/LOBYOUT@xyz00002"), QStringLiteral("/LOBYCHAT;@abc00001佐藤:お話しませんか")});
    // The line is addressed to the own ID, so it is a request. The dialog takes the name before
    // ":" and adds さん. The partner's ID is still found by that name even though "/LOBYOUT" had
    // already removed him from the list.
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("佐藤さんから会話の申し込みがあります。")});
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYOUT@abc00001")});
    EXPECT_TRUE(chat.talkEndShown());
    EXPECT_EQ(chat.talkPartner(), QStringLiteral("xyz00002"));
    EXPECT_EQ(chat.conversationText(), QStringLiteral("佐藤:お話しませんか\n"));

    // A line to someone else is not shown; a second request brings no box.
    serverSends({QStringLiteral("/LOBYCHAT;@def00006佐藤:ひみつ"), QStringLiteral("/LOBYCHAT;@abc00001鈴木:私も")});
    // The line addressed to def00006 is not shown, and 鈴木's later request adds his text but no
    // second dialog and no change of partner.
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(chat.talkPartner(), QStringLiteral("xyz00002"));
    EXPECT_EQ(chat.conversationText(), QStringLiteral("鈴木:私も\n佐藤:お話しませんか\n"));

    chat.setInput(QStringLiteral("いいですよ"));
    chat.sendLine();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYCHAT;@xyz00002山田:いいですよ")});

    // Only the partner's end closes the talk.
    serverSends({QStringLiteral("/CHATEND;@abc00001def00006"), QStringLiteral("/CHATEND;@def00006xyz00002")});
    EXPECT_TRUE(chat.talkEndShown());
    serverSends({QStringLiteral("/CHATEND;@abc00001xyz00002")});
    EXPECT_FALSE(chat.talkEndShown());
    EXPECT_TRUE(chat.talkPartner().isEmpty());
    EXPECT_EQ(dialogs.shown.last(), ChatRoom::kPartnerClosed);
    // After the partner ends, the room list is rejoined and later input goes to the room again.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYIN@abc00001山田 三段")});
    chat.setInput(QStringLiteral("みなさん"));
    chat.sendLine();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYCHAT;山田:みなさん")});
}

TEST_F(ChatRoomTest, PrivateTalkWithAnUnknownRequesterIsNotSentToTheRoom)
{
    // The requester's name matches no entrant, yet the talk box still opens.
    serverSends({QStringLiteral("/LOBYCHAT;@abc00001謎の人:やあ")});
    EXPECT_TRUE(chat.talkEndShown());
    sent();
    chat.setInput(QStringLiteral("どなた"));
    chat.sendLine();
    // With no partner ID, the line is held back rather than sent as room talk.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(dialogs.shown.last(), ChatRoom::kPartnerUnknown);
}

TEST_F(ChatRoomTest, ProfileRequestAndAnswer)
{
    serverSends({QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@xyz00002佐藤 初段;")});
    sent();
    chat.chooseEntrant(1);
    chat.menuProfile();
    // The profile request is "/RQEPFL" followed directly by the chosen entrant's ID.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/RQEPFL") + QStringLiteral("xyz00002")});
    EXPECT_TRUE(chat.waitingProfile());
    // The answer after "/SNDPFL$" is six items split by ";", with "%3B" and "%0A" decoded back to
    // ";" and a line break; the empty third item is the telephone.
    serverSends({QStringLiteral("/SNDPFL$佐藤花子;東京都;;hana@example.jp;10;よろしく%3Bね%0A二行目")});
    const ProfilePanel &p = chat.profilePanel();
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(chat.waitingProfile());
    // The caption is the entrant's shown line, not a field of the answer.
    EXPECT_EQ(p.caption, QStringLiteral("佐藤 初段"));
    EXPECT_EQ(p.profile.items[Profile::FullName], QStringLiteral("佐藤花子"));
    EXPECT_EQ(p.profile.items[Profile::Residence], QStringLiteral("東京都"));
    EXPECT_EQ(p.profile.items[Profile::Telephone], QString());
    EXPECT_EQ(p.profile.items[Profile::Comment], QStringLiteral("よろしく;ね\n二行目"));
    chat.closeProfile();
    EXPECT_FALSE(chat.profilePanel().visible);
}

TEST_F(ChatRoomTest, LeavingAndTheCloseBox)
{
    bool left = false;
    QObject::connect(&chat, &ChatRoom::leftRoom, [&] { left = true; });
    // Closing the window while still in the room is refused with a hint to press leave.
    EXPECT_FALSE(chat.requestClose());
    EXPECT_EQ(dialogs.shown, QStringList{ChatRoom::kPressLeave});
    chat.leave();
    chat.leave(); // a second press while leaving is ignored
    EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYOUT@abc00001")});
    // While leaving the room is busy and its tick is stopped, so no further server lines are read.
    EXPECT_TRUE(chat.busy());
    EXPECT_FALSE(chat.tickRunning());
    EXPECT_FALSE(left);
    // leftRoom comes only after a delay; 1000 ms of fake time is enough here. By then the room is
    // marked returning and the transport is closed, and only then may the window close.
    timers.advance(1000);
    EXPECT_TRUE(left);
    EXPECT_TRUE(room.returning);
    EXPECT_FALSE(transport.connected);
    EXPECT_TRUE(chat.requestClose());
}

// Profile text joins six items with ";" and escapes "%" as "%25", ";" as "%3B", CR as "%0D" and LF
// as "%0A", so fromText gives back the same Profile for every case.
TEST(ProfileText, ItemsSurviveSeparatorsAndLineBreaks)
{
    struct Case {
        const char *name;
        std::array<QString, 6> items;
        QString text;
    };
    const QList<Case> cases = {
        {"name only", {{QStringLiteral("山田太郎")}}, QStringLiteral("山田太郎;;;;;")},
        {"all empty", {{}}, QStringLiteral(";;;;;")},
        {"separator inside", {{QStringLiteral("a;b"), {}, {}, {}, {}, QStringLiteral("c;d")}},
         QStringLiteral("a%3Bb;;;;;c%3Bd")},
        {"line breaks and percent", {{{}, {}, {}, {}, QStringLiteral("10%"), QStringLiteral("一\r\n二")}},
         QStringLiteral(";;;;10%25;一%0D%0A二")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Profile p;
        p.items = c.items;
        EXPECT_EQ(p.text(), c.text);
        EXPECT_EQ(Profile::fromText(c.text), p);
    }
    // An older text with more separators keeps them in the comment.
    EXPECT_EQ(Profile::fromText(QStringLiteral("a;b;c;d;e;f;g")).items[Profile::Comment], QStringLiteral("f;g"));
    // In the C++ literal "\\名前" is one backslash; fromAnswer drops it and reads only up to the
    // first ";".
    EXPECT_EQ(Profile::fromAnswer(QStringLiteral("\\名前;x")).items[Profile::FullName], QStringLiteral("名前"));
}

} // namespace
} // namespace kobanza::testing
