// kobanza-club pieces without the network: password hashes, the member
// check window, table-status lines, the port code.
#include "wire/portcode.h"
#include "checkqueue.h"
#include "membercheck.h"
#include "passwordhash.h"
#include "room.h"
#include "session.h"
#include "webserver.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club;

// Lets googletest print a failing QString as quoted UTF-8 text in its messages instead of as raw
// bytes.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

TEST(ClubPasswordHash, VerifiesOnlyTheRightPassword)
{
    // The stored string starts with the scheme name and then the iteration count, each ended by
    // '$', and the password itself never appears in it.
    const QString stored = passwordhash::make(u"secret1"_qs, 1000);
    ASSERT_TRUE(stored.startsWith(u"pbkdf2-sha256$1000$"_qs));
    EXPECT_FALSE(stored.contains(u"secret1"_qs));
    EXPECT_TRUE(passwordhash::verify(u"secret1"_qs, stored));
    EXPECT_FALSE(passwordhash::verify(u"secret2"_qs, stored));
    EXPECT_FALSE(passwordhash::verify(u""_qs, stored));
    // Two hashes of one password differ by their salt.
    EXPECT_NE(passwordhash::make(u"secret1"_qs, 1000), stored);
    // An empty string, plain text, a count that is not a number, a zero count and another scheme
    // name must all be rejected, even for the right password.
    for (const QString &bad : {u""_qs, u"secret1"_qs, u"pbkdf2-sha256$x$AAAA$AAAA"_qs,
                               u"pbkdf2-sha256$0$AAAA$AAAA"_qs, u"md5$1000$AAAA$AAAA"_qs})
        EXPECT_FALSE(passwordhash::verify(u"secret1"_qs, bad)) << bad.toStdString();
}

TEST(ClubMemberCheck, OpensTheGameServerToTheCheckedAddressForAWhile)
{
    MemberCheckLog log;
    const QHostAddress here(u"127.0.0.1"_qs);
    // One passed check at 1'000'000 ms is all the log holds; each case below asks about it with a
    // one-hour window.
    log.record(u"abc12345"_qs, here, 1'000'000);
    const qint64 hour = 3'600'000;
    const struct {
        const char *id;
        QHostAddress address;
        qint64 now;
        bool passes;
    } cases[] = {
        {"abc12345", here, 1'000'000, true},
        {"abc12345", here, 1'000'000 + hour, true},
        {"abc12345", here, 1'000'001 + hour, false},           // too late
        {"abc12345", QHostAddress(u"127.0.0.2"_qs), 1'000'000, false}, // another address
        {"abc12345", QHostAddress(u"::ffff:127.0.0.1"_qs), 1'000'000, true}, // the same host as IPv6
        {"abc12346", here, 1'000'000, false},                  // another ID
        {"abc12345", here, 999'999, false},                    // a clock that went back
    };
    // The window is closed at its far end: 1'000'000 + hour passes and one millisecond more does
    // not. An IPv4-mapped IPv6 address counts as the same host, and a time before the check never
    // passes.
    for (const auto &c : cases)
        EXPECT_EQ(log.passedRecently(QString::fromLatin1(c.id), c.address, c.now, hour), c.passes)
            << c.id << " " << c.address.toString().toStdString() << " " << c.now;
}

TEST(ClubMemberCheck, TooManyFailedChecksCloseAnAddressForAWhile)
{
    MemberCheckLog log;
    const QHostAddress here(u"127.0.0.1"_qs), there(u"127.0.0.2"_qs);
    qint64 now = 5'000'000;
    // kMaxFailures - 1 failures are one short, so the address stays open until the failure at now
    // + 100.
    for (int i = 0; i < MemberCheckLog::kMaxFailures - 1; ++i)
        log.recordFailure(here, now + i);
    EXPECT_FALSE(log.tooManyFailures(here, now + 100));
    log.recordFailure(here, now + 100);
    EXPECT_TRUE(log.tooManyFailures(here, now + 100));
    EXPECT_FALSE(log.tooManyFailures(there, now + 100));
    // At now + kFailureWindowMs the failures still close the address. At now + 101 +
    // kFailureWindowMs even the last failure, at now + 100, is more than a window old, so it opens
    // again.
    EXPECT_TRUE(log.tooManyFailures(here, now + MemberCheckLog::kFailureWindowMs));
    EXPECT_FALSE(log.tooManyFailures(here, now + 101 + MemberCheckLog::kFailureWindowMs));
}

TEST(ClubMemberCheck, ChecksStillRunningCountAsFailures)
{
    MemberCheckLog log;
    const QHostAddress here(u"127.0.0.1"_qs);
    // These 15 failures are added to the count of still-running checks passed as the third
    // argument. 15 + 4 = 19 stays open and 15 + 5 = 20 closes the address. Running checks alone
    // close an address with no failures.
    for (int i = 0; i < 15; ++i)
        log.recordFailure(here, 1000 + i);
    EXPECT_FALSE(log.tooManyFailures(here, 2000, 4));
    EXPECT_TRUE(log.tooManyFailures(here, 2000, 5));
    EXPECT_TRUE(log.tooManyFailures(QHostAddress(u"127.0.0.2"_qs), 2000, MemberCheckLog::kMaxFailures));
}

TEST(ClubMemberCheck, AnAdmissionIsUsedOnceAndMovesWithTheLatestCheck)
{
    MemberCheckLog log;
    const QHostAddress here(u"127.0.0.1"_qs), there(u"127.0.0.2"_qs);
    const qint64 hour = 3'600'000;
    log.record(u"abc12345"_qs, here, 1000);
    // admit consumes the admission, but passedRecently does not. A new record renews it, and a
    // record from another address moves it there.
    EXPECT_TRUE(log.admit(u"abc12345"_qs, here, 2000, hour));
    EXPECT_FALSE(log.admit(u"abc12345"_qs, here, 3000, hour)); // used up
    EXPECT_TRUE(log.passedRecently(u"abc12345"_qs, here, 3000, hour)); // the profile script still may
    log.record(u"abc12345"_qs, here, 4000);                  // he left the room: renewed
    log.record(u"abc12345"_qs, there, 5000);                 // a check from elsewhere moves it
    EXPECT_FALSE(log.admit(u"abc12345"_qs, here, 6000, hour));
    EXPECT_TRUE(log.admit(u"abc12345"_qs, there, 6000, hour));
}

TEST(ClubCheckQueue, IsBoundedAndServesAddressesInTurn)
{
    // The queue holds 4 checks in all and 3 per address: a4 is refused with AddressFull because a
    // already waits with a1 to a3.
    CheckQueue queue(4, 3);
    QStringList ran, refused;
    const auto push = [&](const QString &address, const QString &name) {
        return queue.push(
            address, [&ran, name] { ran.append(name); }, [&refused, name] { refused.append(name); });
    };
    using A = CheckQueue::Admission;
    EXPECT_EQ(push(u"a"_qs, u"a1"_qs), A::Queued);
    EXPECT_EQ(push(u"a"_qs, u"a2"_qs), A::Queued);
    EXPECT_EQ(push(u"a"_qs, u"a3"_qs), A::Queued);
    EXPECT_EQ(push(u"a"_qs, u"a4"_qs), A::AddressFull);   // its share
    EXPECT_EQ(push(u"b"_qs, u"b1"_qs), A::Queued);
    EXPECT_EQ(queue.pending(u"a"_qs), 3);
    // Full: a newcomer takes the place of the newest check of the address holding most.
    EXPECT_EQ(push(u"c"_qs, u"c1"_qs), A::Queued);
    EXPECT_EQ(refused, QStringList{u"a3"_qs});
    EXPECT_EQ(push(u"d"_qs, u"d1"_qs), A::Queued);
    EXPECT_EQ(refused, (QStringList{u"a3"_qs, u"a2"_qs}));
    // Full, and nobody holds more than b would: refused at once.
    EXPECT_EQ(push(u"b"_qs, u"b2"_qs), A::Full);
    // Served in turn.
    for (;;) {
        // take hands out one check per address in turn, and an empty run means nothing is left.
        // done releases the address so its pending count reaches 0.
        const CheckQueue::Taken taken = queue.take();
        if (!taken.run)
            break;
        taken.run();
        queue.done(taken.address);
    }
    EXPECT_EQ(ran, (QStringList{u"a1"_qs, u"b1"_qs, u"c1"_qs, u"d1"_qs}));
    EXPECT_EQ(queue.waiting(), 0);
    EXPECT_EQ(queue.pending(u"a"_qs), 0);
}

TEST(ClubTables, StatusLinesAsTheLobbyReadsThem)
{
    Session a, b, w;
    Table t;
    t.channel = 7;
    // The channel is always padded to three digits, e.g. 7 → "007".
    EXPECT_EQ(t.statusLine(), u"007vacant"_qs);

    t.state = Table::State::Waiting;
    t.first = &a;
    t.firstId = u"abc12345"_qs;
    t.firstDisplay = u"山田 初段"_qs;
    t.firstPoints = 85;
    t.options = u"%2  85"_qs;
    // A waiting table reads "wait*", then the first ID, the points padded to four digits, the
    // options, the display and the count of people seated or watching, all separated by ':'.
    EXPECT_EQ(t.statusLine(), u"007wait*abc123450085:%2  85:山田 初段:1"_qs);
    t.sameDirection = true;
    t.options = u"#13"_qs;
    // sameDirection puts '#' before the display name.
    EXPECT_EQ(t.statusLine(), u"007wait*abc123450085:#13:#山田 初段:1"_qs);
    t.options.clear();
    t.sameDirection = false;
    t.resumeOpponent = u"佐藤２級"_qs;
    // A resume opponent turns "wait" into "utikake" and adds the opponent in "(対…)".
    EXPECT_EQ(t.statusLine(), u"007utikake*abc123450085::山田 初段(対佐藤２級):1"_qs);

    t.resumeOpponent.clear();
    t.state = Table::State::Negotiating;
    t.second = &b;
    t.secondId = u"abc12346"_qs;
    t.secondDisplay = u"佐藤 ２級"_qs;
    // Once two sit, the points field gives way to the second ID, and the two displays are joined
    // by "対".
    EXPECT_EQ(t.statusLine(), u"007nego*abc12345abc12346::山田 初段対佐藤 ２級:2"_qs);
    t.state = Table::State::Playing;
    t.spectators = {&w};
    t.moves = 42;
    // Playing adds '@' and the move count padded to three digits. The watcher raises the count to
    // 3.
    EXPECT_EQ(t.statusLine(), u"007fight*abc12345abc12346@042::山田 初段対佐藤 ２級:3"_qs);
}

TEST(ClubRooms, ChannelRangesOfEachRoom)
{
    const struct {
        const char *code;
        int first, last;
    } cases[] = {{"ra", 1, 200}, {"gr", 1, 80}, {"le", 101, 200}, {"mm", 101, 120}, {"ua", 121, 140},
                 {"ub", 141, 160}, {"ka", 161, 180}, {"kb", 181, 200}, {"sp", 201, 220}};
    // Both ends of each channel range are accepted, and the channels just outside them are
    // refused.
    for (const auto &c : cases) {
        const Room r = Room::make(QString::fromLatin1(c.code));
        EXPECT_FALSE(r.acceptsChannel(c.first - 1)) << c.code;
        EXPECT_TRUE(r.acceptsChannel(c.first)) << c.code;
        EXPECT_TRUE(r.acceptsChannel(c.last)) << c.code;
        EXPECT_FALSE(r.acceptsChannel(c.last + 1)) << c.code;
    }
    // The chat room accepts no channel; at least channel 1 is refused.
    EXPECT_FALSE(Room::make(u"ch"_qs).acceptsChannel(1));
}

TEST(ClubPortCode, EveryCarriedPortReadsBack)
{
    int carried = 0;
    // Two characters drawn from 0x21–0x7E give 94 × 94 = 8836 codes at most. So only part of
    // 1–65535 can be carried, which is why 50000 fails while more than 8000 ports must succeed.
    for (int port = 1; port <= 65535; ++port) {
        const auto code = portcode::encodePort(port);
        if (!code)
            continue;
        ++carried;
        ASSERT_EQ(code->size(), 2);
        for (const QChar c : *code)
            ASSERT_TRUE(c.unicode() >= 0x21 && c.unicode() <= 0x7E) << port;
        ASSERT_EQ(portcode::decodePort((*code)[0], (*code)[1]), port);
    }
    EXPECT_TRUE(portcode::encodePort(7000));
    EXPECT_TRUE(portcode::encodePort(8080));
    EXPECT_FALSE(portcode::encodePort(0));
    EXPECT_FALSE(portcode::encodePort(50000)); // beyond what two characters carry
    EXPECT_GT(carried, 8000);
}

TEST(ClubWebServer, MemberLineKeepsItsFields)
{
    // Of the profile text, only its second ';'-separated field appears. Its ASCII comma becomes a
    // full-width one, so the line keeps eight comma-separated fields, as the empty-profile case
    // shows.
    EXPECT_EQ(WebServer::memberLine(u"山田太郎"_qs, u"山田"_qs, 2430, 12, 3, u"山田太郎;東京都,港区;;;;"_qs, 7),
              u"山田太郎,山田,2430,12,3,,東京都，港区,7"_qs);
    EXPECT_EQ(WebServer::memberLine(u"A"_qs, u"B"_qs, 0, 0, 0, u""_qs, 1), u"A,B,0,0,0,,,1"_qs);
}

} // namespace
