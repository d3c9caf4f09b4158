// The post-game review's exchange between the replaying white and the
// watching black, over the real server link on the in-memory connection.

#include "ports_on_fakes.h"
#include "review/post_game_review.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kobanza {
namespace {

using Role = PostGameReview::Role;

const QString kPartner = QStringLiteral("Ken 3段");

// The replay as the window would step it: a record of three moves.
class FakeReplay final : public PostGameReviewContext {
public:
    // Holds the link by reference, so the link must outlive the fake. The fixture declares `ports`
    // before `replay`, so the link is built first and destroyed last.
    explicit FakeReplay(Link &link) : m_link(link) {}

    // Every line the review sends goes straight out on the server link. `ports.sent()` later
    // returns those lines and empties them, which is how each test sees only what came after its
    // last check.
    void send(const QString &line) override { m_link.sendMessage(line); }
    int position() const override { return at; }
    int moveCount() const override { return int(entries.size()); }
    // Positions count from 1, so entry n is the list's item n-1. Position 0 is the start with no
    // move on the board, and asking for 0 or anything past moveCount() would be out of range for
    // QList::at.
    wire::review::RecordEntry entryAt(int n) const override { return entries.at(n - 1); }
    void stepForward() override { ++at; }
    void stepBack() override { --at; }
    // prepend puts the newest partner text first in the box.
    void showPartnerText(const QString &text) override { partnerBox.prepend(text); }
    void keepComment(const QString &sender, const QString &comment) override
    {
        kept.append(sender + u'|' + comment);
    }
    // Notices collect in order, so a test can count how often the review warned.
    void inform(const QString &text) override { notices.append(text); }

    // Three entries make position 3 the end of the record. The white entry's code is kept as
    // stored, and forward sends it unchanged.
    QList<wire::review::RecordEntry> entries{
        {StoneColour::Black, QStringLiteral("1604")},
        {StoneColour::White, QStringLiteral("2404")}, // column 4 with the record's offset
        {StoneColour::Black, QStringLiteral("1616")},
    };
    // The shown position: 0 before the first move and moveCount() at the end. stepForward and
    // stepBack change it with no bounds check, so the tests rely on the review refusing steps past
    // either end.
    int at = 0;
    QStringList partnerBox, kept, notices;

private:
    Link &m_link;
};

class PostGameReviewTest : public ::testing::Test {
protected:
    // Connecting in SetUp gives every test a live in-memory transport before any review is opened.
    void SetUp() override { ports.transport.connectToHost(QStringLiteral("club"), 7000); }

    // Each call resets the shared replay to the given position and builds a fresh review over the
    // fixture's ports. Loops that reopen must clear the replay's boxes themselves. Setup takes the
    // role, '$' as the tag expected before a move code, and the partner's name.
    std::unique_ptr<PostGameReview> open(Role role, int position = 0)
    {
        replay.at = position;
        return std::make_unique<PostGameReview>(ports.timers, replay,
                                                PostGameReview::Setup{role, u'$', kPartner});
    }
    // The window's dispatcher: the lines that arrived, each handed over.
    QList<bool> deliver(PostGameReview &review, const QStringList &lines)
    {
        // Queues the lines as if the server had sent them; poll then hands each one to the
        // callback in order.
        ports.receive(lines);
        QList<bool> used;
        ports.link.poll([&](const QString &line) {
            used.append(review.handleLine(line));
            return true;
        });
        // One flag per arrived line, so a caller can tell the lines the review took from those it
        // refused.
        return used;
    }
    bool deliver(PostGameReview &review, const QString &line)
    {
        // True only when exactly one line arrived and the review took it.
        const QList<bool> used = deliver(review, QStringList{line});
        return used.size() == 1 && used.front();
    }

    testing::PortsOnFakes ports;
    FakeReplay replay{ports.link};
};

// ---------------------------------------------------------------- white

TEST_F(PostGameReviewTest, WhitesForwardSendsEachMoveAndTheEnd)
{
    // Where white starts, the one line forward must send, where the replay stands afterwards, and
    // whether white then waits for an answer.
    struct Case {
        int position;
        QString sent;
        int after;
        bool waits;
    };
    // At position 3 the record is spent: forward sends the end line, does not move the replay, and
    // does not wait, because no acknowledgement follows the end.
    const Case cases[] = {
        {0, "/KDAT:$K1604", 1, true},
        {1, "/KDAT:$S2404", 2, true}, // the code as the record holds it
        {2, "/KDAT:$K1616", 3, true},
        {3, "/owa", 3, false},        // the end is not acknowledged
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        // A fresh review per case. Each case's sent() check also drains the link, so the next case
        // starts empty.
        auto review = open(Role::White, c.position);
        EXPECT_TRUE(review->forward());
        EXPECT_EQ(ports.sent(), QStringList{c.sent});
        EXPECT_EQ(replay.at, c.after);
        EXPECT_EQ(review->waiting(), c.waits);
    }
}

TEST_F(PostGameReviewTest, WhiteStepsOnlyAfterThePartnersAcknowledgement)
{
    auto review = open(Role::White);
    ASSERT_TRUE(review->forward());
    // Drains the first move's line, so the check below sees only what the refused steps would have
    // sent.
    ports.sent();
    // While an acknowledgement is awaited, both steps refuse and leave the replay at position 1.
    EXPECT_FALSE(review->forward());
    EXPECT_FALSE(review->back());
    EXPECT_TRUE(ports.sent().isEmpty());

    // The partner's acknowledgement is taken and frees white for the next step, which sends entry
    // 2.
    EXPECT_TRUE(deliver(*review, kPartner + ":/DOK"));
    EXPECT_FALSE(review->waiting());
    EXPECT_TRUE(review->forward());
    EXPECT_EQ(ports.sent(), QStringList{"/KDAT:$S2404"});
    EXPECT_EQ(replay.at, 2);
}

// Back works like a move: it sends "/BACK", steps the replay back and then waits for the partner's
// answer.
TEST_F(PostGameReviewTest, WhitesBackSendsBackAndWaits)
{
    auto review = open(Role::White, 2);
    EXPECT_TRUE(review->back());
    EXPECT_EQ(ports.sent(), QStringList{"/BACK"});
    EXPECT_EQ(replay.at, 1);
    EXPECT_TRUE(review->waiting());
    deliver(*review, kPartner + ":/DOK");
    EXPECT_TRUE(review->back());
    deliver(*review, kPartner + ":/DOK");
    EXPECT_EQ(replay.at, 0);
    // At position 0 back refuses. The lines since the check at 125 are therefore only the second
    // step's "/BACK".
    EXPECT_FALSE(review->back()); // nothing before the start position
    EXPECT_EQ(ports.sent(), QStringList{"/BACK"});
}

// Black only follows: its replay steps refuse, sending nothing and leaving the position where it
// was.
TEST_F(PostGameReviewTest, BlackHasNoReplayButtons)
{
    auto review = open(Role::Black, 1);
    EXPECT_FALSE(review->forward());
    EXPECT_FALSE(review->back());
    EXPECT_TRUE(ports.sent().isEmpty());
    EXPECT_EQ(replay.at, 1);
}

// ---------------------------------------------------------------- comments

TEST_F(PostGameReviewTest, BothSidesSendAndShowComments)
{
    // Comments behave the same for both roles. The replay's boxes are cleared because the
    // fixture's replay outlives each review.
    for (Role role : {Role::White, Role::Black}) {
        SCOPED_TRACE(int(role));
        replay.partnerBox.clear();
        replay.kept.clear();
        auto review = open(role, 1);
        // An empty comment is refused and nothing is sent.
        EXPECT_FALSE(review->sendComment(QString()));
        EXPECT_TRUE(review->sendComment(QStringLiteral("ここは手抜きでした")));
        // The comment goes out as "/COMMENT" followed directly by its text, with no separator.
        EXPECT_EQ(ports.sent(), QStringList{"/COMMENT" + QStringLiteral("ここは手抜きでした")});

        // A comment is talk: the keywords in it mean nothing.
        EXPECT_TRUE(deliver(*review, kPartner + ":/COMMENT/BACK/DOK"));
        // Neither role answers or steps for a partner comment, even though its text holds both
        // "/BACK" and "/DOK".
        EXPECT_TRUE(ports.sent().isEmpty());
        EXPECT_EQ(replay.at, 1);
        // The box shows the sender and the text joined by a full-width colon. keepComment receives
        // them apart, and the fake joins them with '|'.
        EXPECT_EQ(replay.partnerBox, QStringList{kPartner + QStringLiteral("：/BACK/DOK")});
        EXPECT_EQ(replay.kept, QStringList{kPartner + "|/BACK/DOK"});
    }
}

// ---------------------------------------------------------------- black

TEST_F(PostGameReviewTest, BlackFollowsWhatWhiteSends)
{
    // Black's starting position, the partner's command, what black must answer, where its replay
    // ends and what its partner box shows.
    struct Case {
        int position;
        QString text;
        QStringList answer;
        int after;
        QStringList partnerBox;
    };
    // Black answers each move and each back with "/DOK" and steps its replay. The end line gets no
    // answer and shows kLastMove instead. In no case is black left waiting.
    const Case cases[] = {
        {0, "/KDAT:$K1604", {"/DOK"}, 1, {}},
        {2, "/KDAT:$K1616", {"/DOK"}, 3, {}},
        {2, "/BACK", {"/DOK"}, 1, {}},
        {3, "/owa", {}, 3, {PostGameReview::kLastMove}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        replay.partnerBox.clear();
        auto review = open(Role::Black, c.position);
        EXPECT_TRUE(deliver(*review, kPartner + ":" + c.text));
        EXPECT_EQ(ports.sent(), c.answer);
        EXPECT_EQ(replay.at, c.after);
        EXPECT_EQ(replay.partnerBox, c.partnerBox);
        EXPECT_FALSE(review->waiting());
    }
}

// Two reviews on separate fake ports; the test relays each side's lines by hand with the other
// side's name in front, as the club would.
TEST_F(PostGameReviewTest, AWholeReplayBetweenTwoSides)
{
    // White's lines handed to black as the club relays them, and back.
    testing::PortsOnFakes blackPorts;
    blackPorts.transport.connectToHost(QStringLiteral("club"), 7000);
    FakeReplay blackReplay{blackPorts.link};
    // Black's partner name is the one the relay puts before white's lines; white's partner is
    // kPartner, which the relay puts before black's answers.
    PostGameReview black(blackPorts.timers, blackReplay, {Role::Black, u'$', QStringLiteral("Yuki 2段")});
    auto white = open(Role::White);

    // Four forwards: three moves, each answered with "/DOK", and then the end line, which black
    // does not answer. Relaying the answer inside the loop is what lets the next forward succeed.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(white->forward());
        for (const QString &line : ports.sent())
            black.handleLine("Yuki 2段:" + line);
        for (const QString &line : blackPorts.sent())
            white->handleLine(kPartner + ":" + line);
    }
    EXPECT_EQ(replay.at, 3);
    EXPECT_EQ(blackReplay.at, 3);
    EXPECT_EQ(blackReplay.partnerBox, QStringList{PostGameReview::kLastMove});
    EXPECT_FALSE(white->waiting());
}

// ---------------------------------------------------------------- the reply watch

TEST_F(PostGameReviewTest, ThirtyTicksWithoutAReplyTellWhiteOnce)
{
    auto review = open(Role::White);
    review->forward();
    // kReplyTicks - 1 ticks of kTickMs each bring no notice; the tick that reaches kReplyTicks
    // posts kNoReply.
    ports.ticks(PostGameReview::kReplyTicks - 1, PostGameReview::kTickMs);
    EXPECT_TRUE(replay.notices.isEmpty());
    ports.ticks(1, PostGameReview::kTickMs);
    EXPECT_EQ(replay.notices, QStringList{PostGameReview::kNoReply});
    // Sixty more ticks add nothing: each wait is reported once.
    ports.ticks(60, PostGameReview::kTickMs);
    EXPECT_EQ(replay.notices.size(), 1);

    // A late acknowledgement still frees the replay.
    EXPECT_TRUE(deliver(*review, kPartner + ":/DOK"));
    EXPECT_TRUE(review->forward());
}

TEST_F(PostGameReviewTest, EachStepStartsTheWatchAfresh)
{
    auto review = open(Role::White);
    review->forward();
    // These 20 ticks are not carried over: the acknowledgement stops the count, and the following
    // 40 ticks fall while nothing is awaited.
    ports.ticks(20, PostGameReview::kTickMs);
    deliver(*review, kPartner + ":/DOK");
    ports.ticks(40, PostGameReview::kTickMs); // nothing awaited: nothing counts
    EXPECT_TRUE(replay.notices.isEmpty());

    review->forward();
    // The count restarts from zero at this forward, so a full kReplyTicks is needed again before
    // the notice.
    ports.ticks(PostGameReview::kReplyTicks - 1, PostGameReview::kTickMs);
    EXPECT_TRUE(replay.notices.isEmpty());
    ports.ticks(1, PostGameReview::kTickMs);
    EXPECT_EQ(replay.notices, QStringList{PostGameReview::kNoReply});
}

TEST_F(PostGameReviewTest, BlackAndTheRecordsEndAreNotWatched)
{
    // Both reviews share the fixture's replay, and opening black resets it to 0. Neither the end
    // line nor black's answer starts the watch, so a hundred ticks bring no notice.
    auto white = open(Role::White, 3);
    white->forward(); // "/owa"
    auto black = open(Role::Black);
    deliver(*black, kPartner + ":/KDAT:$K1604");
    ports.ticks(100, PostGameReview::kTickMs);
    EXPECT_TRUE(replay.notices.isEmpty());
}

// ---------------------------------------------------------------- lines that do not fit

TEST_F(PostGameReviewTest, LinesThatDoNotFitAreIgnored)
{
    // `waiting` marks white cases in which white first steps forward, so that it awaits an answer.
    // `position` is where the replay must still stand after the refused line.
    struct Case {
        const char *what;
        Role role;
        int position;
        bool waiting;
        QString line;
    };
    const Case cases[] = {
        {"a third member's move", Role::Black, 0, false, "Aken 3段:/KDAT:$K1604"},
        {"the partner's name without its grade", Role::Black, 0, false, "Ken:/KDAT:$K1604"},
        {"a move beyond the record", Role::Black, 3, false, kPartner + ":/KDAT:$S0404"},
        {"another tag", Role::Black, 0, false, kPartner + ":/KDAT:\\K1604"},
        {"a move without its code", Role::Black, 0, false, kPartner + ":/KDAT:$K16"},
        {"a step back before the first move", Role::Black, 0, false, kPartner + ":/BACK"},
        {"an acknowledgement to black", Role::Black, 1, false, kPartner + ":/DOK"},
        {"a move sent to white", Role::White, 1, true, kPartner + ":/KDAT:$K1616"},
        {"a step back sent to white", Role::White, 1, true, kPartner + ":/BACK"},
        {"the end sent to white", Role::White, 1, true, kPartner + ":/owa"},
        {"an acknowledgement from a third member", Role::White, 1, true, "Aken 3段:/DOK"},
        {"a clock acknowledgement", Role::White, 1, true, kPartner + ":/DOKT600!"},
        {"an acknowledgement nobody awaits", Role::White, 1, false, kPartner + ":/DOK"},
        {"a line from the club itself", Role::White, 1, true, "/CHANNELOUT"},
        {"talk", Role::Black, 1, false, kPartner + ":/MSG:よろしく"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        replay.partnerBox.clear();
        // Waiting cases open one position earlier, and the forward below brings them to
        // c.position, so every case checks the same position.
        auto review = open(c.role, c.waiting ? c.position - 1 : c.position);
        if (c.waiting) {
            ASSERT_TRUE(review->forward());
            // Drains the forward's own line before the refused line is delivered.
            ports.sent();
        }
        // Each line must be refused: nothing is sent, no step is taken, nothing is shown, and the
        // wait state is unchanged. This covers a clock acknowledgement that only begins with
        // "/DOK", and a lone "/DOK" when nothing is awaited.
        EXPECT_FALSE(deliver(*review, c.line));
        EXPECT_TRUE(ports.sent().isEmpty());
        EXPECT_EQ(replay.at, c.position);
        EXPECT_TRUE(replay.partnerBox.isEmpty());
        EXPECT_EQ(review->waiting(), c.waiting);
    }
}

} // namespace
} // namespace kobanza
