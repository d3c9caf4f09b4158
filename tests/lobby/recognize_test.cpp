// Recognition of received lines into typed messages: one row per line,
// named after the fault it guards against.
#include "lobby/lobby_messages.h"
#include "wire/rooms.h"

#include <gtest/gtest.h>

namespace kobanza::lobbymsg {
namespace {

// The enumerators must keep the order of the Message variant's alternatives: kindOf casts the
// variant's index straight to Kind, so adding or reordering an alternative on either side shifts
// every expectation below.
enum class Kind { Ignored, Table, List, Arrived, Left, Talk, TalkEnd, Notice, Score };

Kind kindOf(const Message &m)
{
    return Kind(m.index());
}

// One row per received line; refusal becomes the Context's last field, and the rows that set it
// expect talk and talk-end lines to come back Ignored.
struct Case {
    const char *name;
    QString line;
    Kind kind;
    bool refusal = false;
};

class Recognition : public ::testing::TestWithParam<Case> {};

TEST_P(Recognition, Kind)
{
    const wire::RoomLayout room = wire::LayoutOfRoom(QStringLiteral("gr"));
    // Every row is recognized against the general room's layout with abc00001 as the member's own
    // id and stf00001 as the exempt id, so a table line on channel 081 lies outside the room's
    // tables and is Ignored.
    const Context context{&room, QStringLiteral("abc00001"), QStringLiteral("stf00001"), GetParam().refusal};
    EXPECT_EQ(kindOf(Recognize(GetParam().line, context)), GetParam().kind);
}

// Each instance is named after its row; the rows with keywords inside talk or table names check
// that recognition goes by the line's shape, not by a word found anywhere in it.
INSTANTIATE_TEST_SUITE_P(
    Lobby, Recognition,
    ::testing::Values(
        Case{"talk_saying_deltid_is_talk", QStringLiteral("/LOBYCHAT;佐藤:deltid noscr newscr"), Kind::Talk},
        Case{"talk_end_is_talk_end", QStringLiteral("/CHATEND;@abc00001abc00002"), Kind::TalkEnd},
        Case{"arrival_named_newscr_is_an_arrival", QStringLiteral("/LOBYIN@abc00002newscr@1@2 初段"), Kind::Arrived},
        Case{"list_with_ratid_is_a_list", QStringLiteral("/ENTRYNAME;@abc00002ratid@zzz00001;"), Kind::List},
        Case{"leave_is_a_leave", QStringLiteral("/LOBYOUT@abc00002"), Kind::Left},
        Case{"leave_without_id_is_ignored", QStringLiteral("/LOBYOUT@"), Kind::Ignored},
        Case{"talk_while_refusing_is_dropped", QStringLiteral("/LOBYCHAT;佐藤:deltid"), Kind::Ignored, true},
        Case{"talk_end_while_refusing_is_dropped", QStringLiteral("/CHATEND;@abc00001abc00002"), Kind::Ignored, true},
        Case{"restriction", QStringLiteral("deltid"), Kind::Notice},
        Case{"deletion", QStringLiteral("noscr"), Kind::Notice},
        Case{"duplicate_login", QStringLiteral("idlogin"), Kind::Notice},
        Case{"temporary_id", QStringLiteral("grtid@zzz00003"), Kind::Notice},
        Case{"temporary_id_of_wrong_shape", QStringLiteral("grtid@zzz0000x"), Kind::Ignored},
        Case{"own_score", QStringLiteral("newscr@山田 三段@2430  1210:5:0:0"), Kind::Score},
        Case{"table_line", QStringLiteral("001wait*abc000022430:%22430:山田 三段:1"), Kind::Table},
        Case{"table_line_without_colons", QStringLiteral("001vacant"), Kind::Table},
        Case{"table_names_holding_keywords", QStringLiteral("002fight@001::deltid 初段対idlogin 二段:2"), Kind::Table},
        Case{"table_outside_the_room", QStringLiteral("081wait::山田 三段:1"), Kind::Ignored},
        Case{"unknown_line", QStringLiteral("hello"), Kind::Ignored}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Recognition, DuplicateLoginOfTheExemptStaffIdFallsThrough)
{
    const wire::RoomLayout room = wire::LayoutOfRoom(QStringLiteral("gr"));
    // Here the member's own id equals the exempt id, so an idlogin line is not a Notice and falls
    // through to Ignored.
    const Context context{&room, QStringLiteral("stf00001"), QStringLiteral("stf00001"), false};
    EXPECT_EQ(kindOf(Recognize(QStringLiteral("idlogin"), context)), Kind::Ignored);
}

TEST(Recognition, PrivateAndRoomTalk)
{
    const wire::RoomLayout room = wire::LayoutOfRoom(QStringLiteral("gr"));
    const Context context{&room, QStringLiteral("abc00001"), {}, false};
    // std::get throws when the message is not a Talk, failing the test rather than reading another
    // alternative; an @ right after the semicolon starts two eight-character ids, the receiver
    // then the sender, and the rest is the text.
    const auto privateTalk = std::get<Talk>(Recognize(QStringLiteral("/LOBYCHAT;@abc00001abc00002佐藤:やあ"), context));
    EXPECT_TRUE(privateTalk.privateTalk);
    EXPECT_EQ(privateTalk.receiver, QStringLiteral("abc00001"));
    EXPECT_EQ(privateTalk.sender, QStringLiteral("abc00002"));
    EXPECT_EQ(privateTalk.text, QStringLiteral("佐藤:やあ"));
    // An "@" in the talk itself does not make room talk private.
    const auto roomTalk = std::get<Talk>(Recognize(QStringLiteral("/LOBYCHAT;佐藤:mail@abc00001abc00002"), context));
    EXPECT_FALSE(roomTalk.privateTalk);
    EXPECT_EQ(roomTalk.text, QStringLiteral("佐藤:mail@abc00001abc00002"));
    // The server's mark of two others talking carries no text.
    const auto mark = std::get<Talk>(Recognize(QStringLiteral("/LOBYCHAT;@abc00002abc00003"), context));
    EXPECT_TRUE(mark.privateTalk);
    EXPECT_EQ(mark.sender, QStringLiteral("abc00003"));
}

} // namespace
} // namespace kobanza::lobbymsg
