// The notice file as the club writes it, read back as the client reads it.
#include "wire/notice_file.h"
#include "wire/scramble.h"

#include <gtest/gtest.h>

namespace kobanza::wire {
namespace {

// Builds content with a distinct value in each field it sets. Addresses go through
// scramble::scramble first, because the file carries them scrambled; the dereference assumes each
// sample address scrambles to a value.
NoticeContent sample()
{
    NoticeContent c;
    c.version = QStringLiteral("VER N2.52");
    c.versionMandatory = true;
    c.webBase = QStringLiteral("http://127.0.0.1:8080/");
    c.rankingAddress = *scramble::scramble(QStringLiteral("10.0.0.1"));
    c.generalAddress = *scramble::scramble(QStringLiteral("10.0.0.2"));
    c.rankingSpare = *scramble::scramble(QStringLiteral("10.0.0.3"));
    c.generalSpare = *scramble::scramble(QStringLiteral("localhost"));
    c.gamePort = 7000;
    c.clockManual = QStringLiteral("13");
    c.jidoMiss = QStringLiteral("手計算の誤り");
    c.jidoGood = QStringLiteral("訂正しました");
    c.tournamentBoardSize = 13;
    c.tournamentLimitPoints = 2500;
    c.clubRoomCaption = QStringLiteral("囲碁同好会");
    c.clubRoomKey = QStringLiteral("K7x");
    c.clubRoomRealName = true;
    c.clubRoomDescription = QStringLiteral("会員専用です。");
    c.tournamentEntryCode = QStringLiteral("uu");
    c.sameOpponentLimit = 2;
    c.tournamentKind = QStringLiteral("T");
    c.tournamentTimeCode = QStringLiteral("30B");
    c.tournamentName = QStringLiteral("春季大会");
    c.startMonth = 3;
    c.startDay = 25;
    c.endMonth = 4;
    c.endDay = 5;
    c.urgentText = QStringLiteral("本日は点検日です");
    c.noticeText = QStringLiteral("お知らせです。\r\n二行目。");
    return c;
}

TEST(NoticeFile, WrittenValuesReadBack)
{
    // Most values land in values, but the management address (filled from webBase) and the two
    // jido texts sit on ParsedNotice itself. The mandatory flag reads back as "1" and the game
    // port as serverPort. clockManual 13 reads as a set flag with digit 3, the tournament name
    // comes back wrapped in 「」, and the notice text keeps its CRLF.
    const ParsedNotice parsed = ParseNotice(NoticeFileText(sample()));
    const NoticeValues &v = parsed.values;
    EXPECT_EQ(v.newVersion, QStringLiteral("VER N2.52"));
    EXPECT_EQ(v.versionMandatory, QStringLiteral("1"));
    EXPECT_EQ(parsed.managementAddress, QStringLiteral("http://127.0.0.1:8080/"));
    // Addresses come back still scrambled, so they are compared after descrambling.
    EXPECT_EQ(scramble::descramble(v.rankingAddress), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(scramble::descramble(v.generalAddress), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(scramble::descramble(v.rankingSpare), QStringLiteral("10.0.0.3"));
    EXPECT_EQ(scramble::descramble(v.generalSpare), QStringLiteral("localhost"));
    EXPECT_EQ(v.serverStopped, 0);
    EXPECT_EQ(v.serverPort, 7000);
    EXPECT_TRUE(v.clockManualFlag);
    EXPECT_EQ(v.clockManualDigit, 3);
    EXPECT_EQ(parsed.jidoMiss, QStringLiteral("手計算の誤り"));
    EXPECT_EQ(parsed.jidoGood, QStringLiteral("訂正しました"));
    EXPECT_EQ(v.tournamentBoardSize, 13);
    EXPECT_EQ(v.tournamentLimitPoints, 2500);
    EXPECT_EQ(v.clubRoomCaption, QStringLiteral("囲碁同好会"));
    EXPECT_EQ(v.clubRoomKey, QStringLiteral("K7x"));
    EXPECT_TRUE(v.clubRoomRealName);
    EXPECT_EQ(v.clubRoomDescription, QStringLiteral("会員専用です。"));
    EXPECT_EQ(v.tournamentEntryCode, QStringLiteral("uu"));
    EXPECT_EQ(v.sameOpponentLimit, 2);
    EXPECT_EQ(v.tournamentKind, QStringLiteral("T"));
    EXPECT_EQ(v.tournamentTimeCode, QStringLiteral("30B"));
    EXPECT_EQ(v.tournamentName, QStringLiteral("「春季大会」"));
    EXPECT_EQ(v.startMonth, 3);
    EXPECT_EQ(v.startDay, 25);
    EXPECT_EQ(v.endMonth, 4);
    EXPECT_EQ(v.endDay, 5);
    EXPECT_TRUE(v.hasUrgent);
    EXPECT_EQ(v.urgentText, QStringLiteral("本日は点検日です"));
    EXPECT_TRUE(v.hasNoticeText);
    EXPECT_EQ(v.noticeText, QStringLiteral("お知らせです。\r\n二行目。"));
}

TEST(NoticeFile, StopMarksAndNoOptionalEntries)
{
    // A ranking stop alone reads as 1, a general stop with or without a ranking stop reads as 2,
    // and neither reads as 0. The addresses are still written while a server is stopped.
    for (const auto &[ranking, general, stopped] : {std::tuple{true, false, 1}, std::tuple{false, true, 2},
                                                    std::tuple{true, true, 2}, std::tuple{false, false, 0}}) {
        NoticeContent c = sample();
        c.rankingStopped = ranking;
        c.generalStopped = general;
        // With no tournament name, the start month reads 0 and the name stays empty. With no
        // urgent text, hasUrgent is false.
        c.tournamentName.clear();
        c.urgentText.clear();
        const NoticeValues v = ParseNotice(NoticeFileText(c)).values;
        EXPECT_EQ(v.serverStopped, stopped);
        EXPECT_EQ(scramble::descramble(v.rankingAddress), QStringLiteral("10.0.0.1"));
        EXPECT_EQ(scramble::descramble(v.generalAddress), QStringLiteral("10.0.0.2"));
        EXPECT_FALSE(v.hasUrgent);
        EXPECT_EQ(v.startMonth, 0);
        EXPECT_TRUE(v.tournamentName.isEmpty());
    }
}

} // namespace
} // namespace kobanza::wire
