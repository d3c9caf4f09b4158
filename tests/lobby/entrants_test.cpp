// The entrants list: the full list, arrivals and departures, matched by
// user ID.
#include "lobby_fixture.h"

#include "files/file_names.h"

#include <QElapsedTimer>
#include <cstdio>

namespace kobanza::testing {
namespace {

class Entrants : public LobbyFixture {
protected:
    void SetUp() override { open(QStringLiteral("gr")); }
    // shown() gives the display lines and ids() the user IDs, both in list order.
    QStringList shown() const { return lobby->entrants().lines(); }
    QStringList ids() const
    {
        QStringList out;
        for (const auto &i : lobby->entrants().items())
            out.append(i.entrant.userId);
        return out;
    }
};

TEST_F(Entrants, FullListWithMarksSkipsOtherPieces)
{
    // An entry is @, an eight-character ID, an optional C or backslash mark, then the name. The
    // mark becomes a suffix in brackets. The piece without @, the seven-character ID and the last
    // piece with no closing ; are skipped.
    feed({QStringLiteral("/ENTRYNAME;@aaa00001C山田 三段;x;@aaa00002\\佐藤 ２級;@abc0000;@abc00009after last")});
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("山田 三段(会話中)"), QStringLiteral("佐藤 ２級(会話お断り)")}));
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("aaa00001"), QStringLiteral("aaa00002")}));
}

TEST_F(Entrants, AHundredThousandEntrantsAreListed)
{
    QString line = QStringLiteral("/ENTRYNAME;");
    // Five-digit numbers after abc make 100,000 distinct eight-character IDs.
    for (int i = 0; i < 100000; ++i)
        line += QStringLiteral("@abc%1山田 三段;").arg(i, 5, 10, QLatin1Char('0'));
    QElapsedTimer timer;
    timer.start();
    feed({line});
    // The time is printed only as a figure, and no limit on it is checked.
    std::printf("[ FIGURE   ] /ENTRYNAME with 100,000 entrants: %lld ms\n", static_cast<long long>(timer.elapsed()));
    EXPECT_EQ(shown().size(), 100000);
}

TEST_F(Entrants, FullListReplacesAndKeepsEachIdOnce)
{
    // The second full list replaces the first, and the repeated abc00002 is kept once, at its
    // first place.
    feed({QStringLiteral("/ENTRYNAME;@abc00001山田 三段;"),
          QStringLiteral("/ENTRYNAME;@abc00002佐藤 二段;@abc00003田中 初段;@abc00002佐藤 二段;")});
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("abc00002"), QStringLiteral("abc00003")}));
}

TEST_F(Entrants, LeaveByIdTwice)
{
    feed({QStringLiteral("/ENTRYNAME;@aaa00001山田 三段;@aaa00002佐藤 二段;@aaa00003田中 初段;")});
    // Leaving works by ID. A second leave for the same ID, a bare /LOBYOUT and an empty ID all
    // leave the list unchanged.
    feed({QStringLiteral("/LOBYOUT@aaa00001")});
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("佐藤 二段"), QStringLiteral("田中 初段")}));
    feed({QStringLiteral("/LOBYOUT@aaa00001")});
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("佐藤 二段"), QStringLiteral("田中 初段")}));
    feed({QStringLiteral("/LOBYOUT"), QStringLiteral("/LOBYOUT@")});
    EXPECT_EQ(lobby->entrants().size(), 2);
}

TEST_F(Entrants, LeaveDoesNotMatchAnIdInsideAName)
{
    // abc00001 is also the start of the first entry's name, but only ID fields are matched, so
    // just the second entry goes.
    feed({QStringLiteral("/ENTRYNAME;@abc00002abc00001ファン 初段;@abc00001山田 三段;")});
    feed({QStringLiteral("/LOBYOUT@abc00001")});
    EXPECT_EQ(ids(), QStringList{QStringLiteral("abc00002")});
}

struct ArrivalCase {
    const char *name;
    QString line;
    QStringList shown; // after the list 山田太郎 三段 (abc00001)
};

class Arrivals : public Entrants, public ::testing::WithParamInterface<ArrivalCase> {};

// Each case starts from a one-entry list and then feeds one arrival line.
TEST_P(Arrivals, Shown)
{
    feed({QStringLiteral("/ENTRYNAME;@abc00001山田太郎 三段;")});
    feed({GetParam().line});
    EXPECT_EQ(shown(), GetParam().shown);
}

const QString kListed = QStringLiteral("山田太郎 三段");

// A backslash before or after the name means refusal. The C mark is dropped on arrival. An ID
// already listed is replaced in its place. A name of one character or none, and a line without @,
// are ignored.
INSTANTIATE_TEST_SUITE_P(
    Lobby, Arrivals,
    ::testing::Values(
        ArrivalCase{"plain", QStringLiteral("/LOBYIN@abc00003田中 初段"), {kListed, QStringLiteral("田中 初段")}},
        ArrivalCase{"refuses", QStringLiteral("/LOBYIN@abc00003\\田中 初段"), {kListed, QStringLiteral("田中 初段(会話お断り)")}},
        ArrivalCase{"refusal_mark_after_name", QStringLiteral("/LOBYIN@abc00003田中\\ 初段"), {kListed, QStringLiteral("田中 初段(会話お断り)")}},
        ArrivalCase{"talking_mark_dropped", QStringLiteral("/LOBYIN@abc00003C田中 初段"), {kListed, QStringLiteral("田中 初段")}},
        ArrivalCase{"rank_instead_of_grade", QStringLiteral("/LOBYIN@abc00003田中二段 12位"), {kListed, QStringLiteral("田中二段 12位")}},
        // A name contained in a listed name is another member.
        ArrivalCase{"name_inside_a_listed_name", QStringLiteral("/LOBYIN@abc00003山田 三段"), {kListed, QStringLiteral("山田 三段")}},
        // The same ID again is the same member, shown as announced now.
        ArrivalCase{"same_id_again", QStringLiteral("/LOBYIN@abc00001\\山田太郎 三段"), {kListed + QStringLiteral("(会話お断り)")}},
        ArrivalCase{"one_character_ignored", QStringLiteral("/LOBYIN@abc00003x"), {kListed}},
        ArrivalCase{"empty_ignored", QStringLiteral("/LOBYIN@abc00003"), {kListed}},
        ArrivalCase{"no_at_ignored", QStringLiteral("/LOBYIN"), {kListed}}),
    [](const auto &info) { return std::string(info.param.name); });

// Names are members' own text: they never make a line mean something else.
TEST_F(Entrants, NamesThatHoldKeywordsAreOnlyNames)
{
    files.writeInt(files::Points, 1234);
    // These lines are list traffic, so newscr@, deltid, noscr, idlogin and ratid@ inside names
    // stay names. They raise no dialog and no busy state, change neither the ID nor the Points
    // file, and leave the score panel hidden.
    feed({QStringLiteral("/ENTRYNAME;@abc00002newscr@x@99999999 二段;@abc00003deltid 初段;"),
          QStringLiteral("/LOBYIN@abc00004noscr idlogin 初段"), QStringLiteral("/LOBYIN@abc00005ratid@zzz00001")});
    EXPECT_EQ(lobby->entrants().size(), 4);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(lobby->busy());
    EXPECT_EQ(identity.userId, QStringLiteral("abc00001"));
    EXPECT_EQ(files.readInt(files::Points, 0, 0), 1234);
    EXPECT_FALSE(lobby->scorePanel().visible);
}

TEST_F(Entrants, TheListGrowsBeyondTwoHundred)
{
    // The 250 arrivals have distinct IDs, and the list takes all of them, with no cap at 200.
    for (int i = 1; i <= 250; ++i)
        feed({QStringLiteral("/LOBYIN@abc%1名人 初段").arg(i, 5, 10, QLatin1Char('0'))});
    EXPECT_EQ(lobby->entrants().size(), 250);
}

} // namespace
} // namespace kobanza::testing
