/*
 * Exercises GreetingWatch on fakes by driving tick() from a 1000 ms fake timer, as the start
 * window does, and recording every non-Waiting step by its tick count. The tests check the retry
 * schedule: a reconnect every 5 ticks, the spare host at ticks 20 and 40, and giving up at 60.
 * They also check that the greeting is found inside other text and that any other text stops the
 * reconnects. The ranking room reads its own spare address, promoteSpare() writes the spare
 * address back, and a missing spare file keeps the main host.
 */
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/greeting.h"
#include "link/link.h"
#include "wire/scramble.h"
#include "ports_on_fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace kobanza;
using namespace kobanza::testing;
using Step = GreetingWatch::Step;

namespace {

// The fixture is itself a PortsOnFakes, so link, files, dialogs, timers and transport are base
// members, built before watch.
struct GreetingFixture : ::testing::Test, PortsOnFakes {
    GreetingWatch watch{link, files, dialogs};
    std::map<int, Step> steps; // tick -> step, Waiting ticks left out

    void SetUp() override
    {
        link.setServerPort(7000);
        link.setServerHost(u"main.host"_qs);
        files.writeText(files::GeneralSpareAddress, *scramble::scramble(u"spare.host"_qs));
    }

    // Drives the watch from a 1000 ms timer, as the start window does.
    void run(int seconds, bool ranking = false)
    {
        auto timer = timers.create(1000);
        timer->onTick = [&] {
            // The timer stops on Greeted or GaveUp, so later seconds add no steps and
            // connects.last() is the final connect attempted.
            const Step s = watch.tick();
            if (s != Step::Waiting)
                steps[watch.ticks()] = s;
            if (s == Step::Greeted || s == Step::GaveUp)
                timer->stop();
        };
        watch.begin(ranking);
        timer->start();
        timers.advance(qint64(seconds) * 1000);
    }
};

TEST_F(GreetingFixture, SilentServerFollowsTheWholeRetrySchedule)
{
    run(120);
    const std::map<int, Step> expected = {
        {5, Step::Reconnected}, {10, Step::Reconnected}, {15, Step::Reconnected},
        {20, Step::SpareConnected}, {25, Step::Reconnected}, {30, Step::Reconnected},
        {35, Step::Reconnected}, {40, Step::SpareConnected}, {60, Step::GaveUp}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(dialogs.shown, QStringList{GreetingWatch::kGiveUpMessage});
    EXPECT_EQ(transport.connects.first(), u"main.host:7000"_qs);
    EXPECT_EQ(transport.connects[4], u"spare.host:7000"_qs); // the fifth connect is at tick 20
    EXPECT_EQ(transport.connects.last(), u"spare.host:7000"_qs);
    EXPECT_FALSE(transport.connected);
    EXPECT_TRUE(watch.spareInUse());
}

TEST_F(GreetingFixture, GreetingFoundAnywhereInTheText)
{
    // Two empty reads come first, then the greeting inside other text, so Greeted is recorded at
    // tick 3 and no reconnect at tick 5 occurs.
    transport.reads = {QByteArray(), QByteArray(), "hello SelectCorner ok\r\n"};
    run(10);
    EXPECT_EQ(steps, (std::map<int, Step>{{3, Step::Greeted}}));
    EXPECT_EQ(transport.connects.size(), 1);
}

TEST_F(GreetingFixture, OtherTextIsDiscardedAndStopsTheReconnects)
{
    // The queued noise is read and thrown away, which empties reads, and no step is recorded at
    // any tick.
    transport.queueRead("noise\r\n");
    run(12);
    EXPECT_TRUE(steps.empty()); // some answer came: no reconnect at 5 or 10
    EXPECT_TRUE(transport.reads.empty());
}

TEST_F(GreetingFixture, RankingRoomUsesItsOwnSpareAndThePromotionWritesIt)
{
    // With the ranking flag the watch uses RankingSpareAddress for its spare, and promoteSpare()
    // copies that spare host into RankingAddress.
    files.writeText(files::RankingSpareAddress, *scramble::scramble(u"rspare"_qs));
    files.writeText(files::RankingAddress, *scramble::scramble(u"rmain"_qs));
    run(20, true);
    EXPECT_EQ(transport.connects.last(), u"rspare:7000"_qs);
    watch.promoteSpare();
    EXPECT_EQ(scramble::descramble(files.readText(files::RankingAddress)), u"rspare"_qs);
}

TEST_F(GreetingFixture, MissingSpareFileKeepsTheHostAndNeverWritesAnEmptyAddress)
{
    // Without a spare file, the spare step reconnects to main.host, and promoteSpare() leaves the
    // existing GeneralAddress text as it was.
    files.remove(files::GeneralSpareAddress);
    files.writeText(files::GeneralAddress, u"kept"_qs);
    run(20);
    EXPECT_EQ(transport.connects.last(), u"main.host:7000"_qs);
    EXPECT_TRUE(watch.spareInUse());
    watch.promoteSpare();
    EXPECT_EQ(files.readText(files::GeneralAddress), u"kept"_qs);
}

} // namespace
