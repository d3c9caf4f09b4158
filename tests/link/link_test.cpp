/*
 * Checks how Link turns bytes from the fake transport into messages and how it sends them. Reads
 * are queued on the transport, then one poll or receiveMessages call cuts them at CR LF into a
 * 1-based inbox and passes each message to a handler until the handler returns false. The Framing
 * cases cover splits across reads, what ends a batch and late decoding. The fixed tests cover the
 * inbox cut, an over-long line, error kinds, the CR-only CP932 send, send-failure dialogs by
 * window and which server host wins.
 */
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "wire/scramble.h"
#include "ports_on_fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

struct LinkFixture : ::testing::Test, PortsOnFakes {
    // One polling tick; returns the messages handled.
    QStringList tick()
    {
        QStringList handled;
        // The handler returns true so the whole batch is handled, and the list shows exactly what
        // one poll delivered.
        link.poll([&](const QString &m) { handled.append(m); return true; });
        return handled;
    }
};

// Before tick i, reads[i] is queued, and perTick[i] is the list that tick must handle. perTick is
// indexed by the reads index, so it needs at least as many entries as reads.
struct FramingCase {
    const char *name;
    std::vector<QByteArray> reads; // one read per tick
    std::vector<QStringList> perTick;
};

class Framing : public LinkFixture, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(Framing, CutsBatchesIntoMessages)
{
    const auto &c = GetParam();
    for (size_t i = 0; i < c.reads.size(); ++i) {
        // A null entry queues nothing, so that tick runs with no new bytes, as in nothing_read.
        if (!c.reads[i].isNull())
            transport.queueRead(c.reads[i]);
        // The tick index is streamed so a failing case names the read that went wrong.
        EXPECT_EQ(tick(), c.perTick[i]) << "tick " << i;
    }
}

// In cr_without_lf_waits_for_lf, the lone CR waits for the next byte, and that byte, 'd', is taken
// as the line end and lost, giving abc and ef. In stray_lf_text_is_dropped, text ended by a bare
// LF never becomes a message. In the split-character case, bytes are kept until the line ends and
// only then decoded.
INSTANTIATE_TEST_SUITE_P(Cases, Framing, ::testing::Values(
    FramingCase{"two_whole_lines", {"abc\r\ndef\r\n"}, {{"abc", "def"}}},
    FramingCase{"line_split_over_two_reads", {"abc\r\nde", "f\r\n"}, {{}, {"abc", "def"}}},
    FramingCase{"cr_without_lf_waits_for_lf", {"abc\r", "def\r\n"}, {{}, {"abc", "ef"}}},
    FramingCase{"stray_lf_text_is_dropped", {"abc\r\nxyz\n"}, {{"abc"}}},
    FramingCase{"empty_line_stops_the_batch", {"a\r\n\r\nb\r\n"}, {{"a"}}},
    FramingCase{"nothing_read", {QByteArray()}, {{}}},
    FramingCase{"three_reads_one_line", {"ab", "cd", "ef\r\n"}, {{}, {}, {"abcdef"}}},
    FramingCase{"two_byte_character_split_between_reads",
                {QByteArray("\x8b\xe3"), QByteArray("\x92"), QByteArray("\x69\r\n")}, {{}, {}, {u"九段"_qs}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinkFixture, IncompleteReadSetsTheMarkAndLeavesTheInbox)
{
    // The first whole line fills inbox slot 1, so there is a known value to check after the
    // partial read.
    transport.queueRead("abc\r\n");
    link.receiveMessages();
    ASSERT_EQ(link.inboxCount(), 1);
    // With no line end in "de", the bytes stay buffered and both marks are raised while the inbox
    // is left as it was.
    transport.queueRead("de");
    link.receiveMessages();
    EXPECT_TRUE(link.recvIncomplete());
    EXPECT_TRUE(link.recvPending());
    EXPECT_EQ(link.inbox(1), u"abc"_qs); // untouched
}

TEST_F(LinkFixture, EntriesAboveTheCutAreNotClearedByACut)
{
    // Three lines fill slots 1 to 3. The next batch of one line rewrites slot 1 and sets the count
    // to 1, but the higher slots keep their old text.
    transport.queueRead("a\r\nb\r\nc\r\n");
    link.receiveMessages();
    transport.queueRead("x\r\n");
    link.receiveMessages();
    EXPECT_EQ(link.inboxCount(), 1);
    EXPECT_EQ(link.inbox(1), u"x"_qs);
    EXPECT_EQ(link.inbox(2), u"b"_qs);
}

TEST_F(LinkFixture, EmptyLineLeavesLaterEntriesUnhandledThatTick)
{
    // The empty line takes slot 2 and stops handling, so b is stored in slot 3 but not handled
    // this tick.
    transport.queueRead("a\r\n\r\nb\r\n");
    EXPECT_EQ(tick(), QStringList{"a"});
    EXPECT_EQ(link.inbox(3), u"b"_qs);
}

TEST_F(LinkFixture, HandlerThatStopsKeepsTheRestOfTheBatchInOrder)
{
    transport.queueRead("a\r\nb\r\nc\r\n");
    QStringList handled;
    // Returning false after a ends the poll. b and c stay queued and come out ahead of d on the
    // next tick.
    link.poll([&](const QString &m) { handled.append(m); return m != u"a"; });
    EXPECT_EQ(handled, QStringList{"a"});
    transport.queueRead("d\r\n");
    EXPECT_EQ(tick(), (QStringList{"b", "c", "d"}));
}

TEST_F(LinkFixture, LineThatNeverEndsIsDroppedPastTheLimit)
{
    // Five reads of 262,144 bytes each, 1,310,720 in all, with no line end: the buffer limit is
    // passed within these ticks.
    const QByteArray chunk(256 * 1024, 'x');
    for (int i = 0; i < 5; ++i)
        transport.queueRead(chunk);
    for (int i = 0; i < 5; ++i)
        tick();
    // After the drop, the error kind is 2 with the out-of-memory number, and nothing is pending,
    // so the next line starts clean.
    EXPECT_EQ(link.receiveError(), 2);
    EXPECT_EQ(link.receiveErrorNumber(), Link::kOutOfMemoryError);
    EXPECT_FALSE(link.recvPending());
    // The link goes on with the next line.
    transport.queueRead("ok\r\n");
    EXPECT_EQ(tick(), QStringList{"ok"});
}

TEST_F(LinkFixture, ReceiveErrorNumbers)
{
    // Each failing read number must come back unchanged, together with its kind: 40006 gives kind
    // 1, while 10053 and 7 give kind 2.
    struct { int number; int kind; } cases[] = {{40006, 1}, {10053, 2}, {7, 2}};
    for (const auto &c : cases) {
        transport.failNextRead(c.number);
        link.receiveMessages();
        EXPECT_EQ(link.receiveError(), c.kind) << c.number;
        EXPECT_EQ(link.receiveErrorNumber(), c.number);
    }
}

TEST_F(LinkFixture, ReceiveErrorsAreIgnoredDuringAPairGame)
{
    // While a pair game is set, a failed read leaves the receive error at 0.
    link.setPairGame(true);
    transport.failNextRead(40006);
    link.receiveMessages();
    EXPECT_EQ(link.receiveError(), 0);
}

TEST_F(LinkFixture, SendAddsACarriageReturnOnly)
{
    link.connectServer();
    link.sendMessage(u"/LOBYOUT@abc12345"_qs);
    // A single CR ends the sent line, not the CR LF that ends received lines.
    EXPECT_EQ(transport.written, QByteArray("/LOBYOUT@abc12345\r"));
}

TEST_F(LinkFixture, SendReplacesLineBreaksSoOneMessageStaysOneLine)
{
    link.connectServer();
    link.sendMessage(u"hello\r/LOBYOUT@xyz00001\nx"_qs);
    // CR and LF inside the text become blanks, so the embedded /LOBYOUT cannot reach the server as
    // a line of its own.
    EXPECT_EQ(transport.written, QByteArray("hello /LOBYOUT@xyz00001 x\r"));
}

TEST_F(LinkFixture, SendIsInCp932)
{
    link.connectServer();
    link.sendMessage(u"九段"_qs);
    // The expected bytes are the same ones the split-character framing case decodes.
    EXPECT_EQ(transport.written, QByteArray("\x8b\xe3\x92\x69\r"));
}

TEST_F(LinkFixture, SendFailureOutsideTheGameWindowWarnsOncePerFailure)
{
    // Nothing called connectServer here, so the send fails. Outside the game window, that sets
    // sendBroken and shows one dialog.
    link.setCurrentWindow(Window::Lobby);
    link.sendMessage(u"x"_qs); // not connected
    EXPECT_TRUE(link.sendBroken());
    EXPECT_EQ(dialogs.shown, QStringList{u"何らかのトラブルが発生しており送信出来ません。終了してください。"_qs});
}

TEST_F(LinkFixture, SendFailureInTheGameWindowIsSilent)
{
    // In the game window, the same failure leaves the flag down and shows nothing.
    link.setCurrentWindow(Window::Game);
    link.sendMessage(u"x"_qs);
    EXPECT_FALSE(link.sendBroken());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LinkFixture, SendFailureWithAStoneAwaitingConfirmationShowsNothing)
{
    link.setCurrentWindow(Window::MatchConditions);
    // A placement awaiting confirmation keeps the dialog away but still raises the flag.
    link.setPlacementPending(true);
    link.sendMessage(u"x"_qs);
    EXPECT_TRUE(link.sendBroken());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LinkFixture, HostOverrideWinsOverEveryRoomAddress)
{
    link.setServerPort(6000);
    link.setScrambledAddress(*scramble::scramble(u"127.0.0.1"_qs));
    link.descrambleServerAddress();
    link.connectServer();
    files.writeText(files::HostOverride, u"go.test"_qs);
    link.connectServer();
    link.setServerHost(u"other"_qs);
    link.connectServer();
    // Once the HostOverride file exists, it beats both the room address and setServerHost, while
    // port 6000 is kept each time.
    EXPECT_EQ(transport.connects, (QStringList{"127.0.0.1:6000", "go.test:6000", "go.test:6000"}));
}

} // namespace
