// The lines the client sends and the club server recognises, and the
// handle texts both sides refuse.
#include "wire/client_lines.h"
#include "wire/handles.h"

#include <gtest/gtest.h>

namespace kobanza::wire {
namespace {

// Keyword commands keep only what follows the keyword as their argument, while TableTalk and
// TableEntry keep the whole line. "/RQEPFL" drops an "@" before the ID but "/LOBYOUT" keeps it.
// "/taikaikifx" is TableTalk, so a keyword must match to the end. A line that begins with a
// speaker's name is talk even when it quotes a keyword.
TEST(ClientLines, EachLineIsRecognisedOnceByItsLeadingKeyword)
{
    const struct {
        const char16_t *line;
        Command command;
        // The argument RecogniseClientLine must leave; an empty text means the command carries
        // none.
        const char16_t *argument;
    } cases[] = {
        {u"nyuusitu", Command::KeepAlive, u""},
        {u"rank", Command::KeepAlive, u""},
        {u"ranking talk", Command::TableTalk, u"ranking talk"},
        {u"/LOBYCHAT;山田:deltid", Command::LobbyChat, u"山田:deltid"},
        {u"/CHATEND;@abc12346abc12345", Command::ChatEnd, u"@abc12346abc12345"},
        {u"/LOBYOUT@abc12345", Command::LobbyOut, u"@abc12345"},
        {u"/LOBYIN@abc12345山田 初段", Command::LobbyIn, u"@abc12345山田 初段"},
        {u"/PROFIL山田;;;;;", Command::Profile, u"山田;;;;;"},
        {u"/RQEPFL@abc12345", Command::ProfileRequest, u"abc12345"},
        {u"/RQEPFLabc12345", Command::ProfileRequest, u"abc12345"},
        {u"/GRFDATAabc12345", Command::History, u"abc12345"},
        {u"/SEISEKIabc12345", Command::Results, u"abc12345"},
        {u"/DELTIDzzz00001", Command::DeleteTempId, u"zzz00001"},
        {u"/CHANNELOUT*", Command::ChannelOut, u"*"},
        {u"/FIGHT#13", Command::Fight, u"#13"},
        {u"/taikaikif", Command::TournamentList, u""},
        {u"/taikaikifx", Command::TableTalk, u"/taikaikifx"},
        {u"/RQEKIF12", Command::TournamentRecord, u"12"},
        {u"/5;山田 初段;%22430", Command::TableEntry, u"/5;山田 初段;%22430"},
        {u"#105;山田 初段", Command::TableEntry, u"#105;山田 初段"},
        {u"/DATA:$K1604!", Command::TableTalk, u"/DATA:$K1604!"},
        {u"山田:/LOBYOUT@abc12345", Command::TableTalk, u"山田:/LOBYOUT@abc12345"},
    };
    for (const auto &c : cases) {
        // Each case prints its line on failure, so a broken row can be told apart from the others.
        const ClientLine r = RecogniseClientLine(QString::fromUtf16(c.line));
        EXPECT_EQ(r.command, c.command) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(r.argument, QString::fromUtf16(c.argument)) << QString::fromUtf16(c.line).toStdString();
    }
}

TEST(ClientLines, TableEntriesAndLoginLines)
{
    // One table entry read field by field: the channel number before the first ";", the two flags
    // as this spelling sets them, and the options after the last ";" kept as text.
    const auto e = ParseTableEntry(u"/12;#山田 初段;#13"_qs);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->channel, 12);
    EXPECT_TRUE(e->sameDirection);
    EXPECT_FALSE(e->watchWhileWaiting);
    EXPECT_EQ(e->options, u"#13"_qs);
    // A four-digit channel, and a line that is not a table entry at all, both read as no entry.
    EXPECT_FALSE(ParseTableEntry(u"/1234;x"_qs));
    EXPECT_FALSE(ParseTableEntry(u"/LOBYOUT@abc12345"_qs));

    // The second field packs the eight-character user ID ahead of sixteen more digits. The name
    // ends before the backslash and "!". Nothing follows the last ";", so the unreported result
    // reads as empty.
    const auto ranking = ParseLogin(u"ra;abc1234524300007;山田初段\\!secr;12:3:0:0;"_qs);
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->room, u"ra"_qs);
    EXPECT_EQ(ranking->userId, u"abc12345"_qs);
    EXPECT_EQ(ranking->name, u"山田初段"_qs);
    EXPECT_TRUE(ranking->refusesTalk);
    EXPECT_TRUE(ranking->unreportedResult.isEmpty());

    // A general-room login splits the name from the grade at the space.
    const auto general = ParseLogin(u"gr;aaa00000;お客 ５級"_qs);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->name, u"お客"_qs);
    EXPECT_EQ(general->grade, u"５級"_qs);
    EXPECT_FALSE(general->refusesTalk);

    // Refused: an unknown room code, a missing name field, a ranking line with too few fields, and
    // an empty line.
    for (const QString &bad : {u"xx;abc12345;山田 初段"_qs, u"gr;abc12345"_qs, u"ra;abc12345;山田!x;"_qs, u""_qs})
        EXPECT_FALSE(ParseLogin(bad)) << bad.toStdString();
}

TEST(ClientLines, LoginLinesAsTheServerReadsThem)
{
    // The fields are, in order: ID, points, a second number, name, password, record and unreported
    // result. Points 2430 and 7 are written as "2430" and "0007" right after the ID.
    EXPECT_TRUE(RankingLoginLine({u"abc12345"_qs, 2430, 7, u"たろう初段"_qs, u"secret"_qs, u"3:2:0:0"_qs, QString()})
                    .startsWith(u"ra;abc1234524300007;"_qs));
    // Points of -5 are written as "0000". The password "secret" goes out as its first four
    // characters, "secr". The unreported result "+10x" is appended after the last ";".
    EXPECT_EQ(RankingLoginLine({u"abc12345"_qs, -5, 0, u"n"_qs, u"secret"_qs, u"0:0:0:0"_qs, u"+10x"_qs}),
              u"ra;abc1234500000000;n!secr;0:0:0:0;+10x"_qs);
    // The result the client could not report at the table comes back whole.
    const QString unreported = u"+3026 1 12K1K6NO佐藤 ２級"_qs;
    // A built ranking line parses back. The unreported result keeps its spaces and kanji, and the
    // name is untouched by the packing around it.
    const auto login = ParseLogin(
        RankingLoginLine({u"abc12345"_qs, 2430, 7, u"山田初段"_qs, u"secret"_qs, u"3:2:0:0"_qs, unreported}));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->unreportedResult, unreported);
    EXPECT_EQ(login->name, u"山田初段"_qs);
    // A room login is the room, the ID, and the name and grade joined by one space.
    EXPECT_EQ(RoomLoginLine(u"gr"_qs, u"abc12345"_qs, u"たろう"_qs, u"初段"_qs), u"gr;abc12345;たろう 初段"_qs);
}

// The refused handles include texts with "/" or ":" and certain whole words. Parentheses, kana and
// plain Latin letters pass.
TEST(Handles, RefusedAtSignOn)
{
    for (const QString &bad : {u"五段の人"_qs, u"a/b"_qs, u"x:y"_qs, u"DATAman"_qs, u"我 対 彼"_qs, u"nagebito"_qs})
        EXPECT_TRUE(HandleRefusedAtSignOn(bad)) << bad.toStdString();
    for (const QString &good : {u"たろう"_qs, u"Taro"_qs, u"山田(東京)"_qs})
        EXPECT_FALSE(HandleRefusedAtSignOn(good)) << good.toStdString();
}

} // namespace
} // namespace kobanza::wire
