// The post-game review through the club: the players' review lines go
// between them and the third parties who joined; a joining member is sent
// the club's copy of the moves, or is refused when the players review alone.
#include "club_harness.h"

#include "wire/game_lines.h"
#include "wire/review_lines.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club::testing;

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};
const TestMember kSuzuki{u"abc12347"_qs, u"鈴木一郎"_qs, u"鈴木"_qs, 1000, u"pw33"_qs};
const TestMember kTanaka{u"abc12348"_qs, u"田中次郎"_qs, u"田中"_qs, 1000, u"pw44"_qs};

bool enterRanking(ClubProcess &club, LineClient &c, const TestMember &m, const QString &loginLine)
{
    return memberCheck(club.webPort, m.id, m.password) && c.login(club.gamePort, loginLine)
           && c.waitFor(u"/ENTRYNAME"_qs).has_value();
}

QString blackCode(int i) { return u"%1"_qs.arg(i * 100 + 4, 4, 10, QChar(u'0')); }
QString whiteCode(int i) { return u"%1"_qs.arg(i * 100 + 16, 4, 10, QChar(u'0')); }

// Yamada (black) and Sato (white) at table 5 play twelve moves, Sato
// resigns, Yamada asks for a review and Sato accepts it with `answer`.
// Suzuki is in the room, at no table.
struct ReviewTable : ::testing::Test {
    ClubProcess club;
    LineClient a, b, c, d;

    void reviewAgreed(const QString &answer)
    {
        ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki, kTanaka}));
        ASSERT_TRUE(enterRanking(club, a, kYamada, u"ra;abc1234524300001;山田初段!secr;0:0:0:0;"_qs));
        ASSERT_TRUE(enterRanking(club, b, kSato, u"ra;abc1234621500002;佐藤２級!pw22;0:0:0:0;"_qs));
        ASSERT_TRUE(enterRanking(club, c, kSuzuki, u"ra;abc1234710000003;鈴木10級!pw33;0:0:0:0;"_qs));
        ASSERT_TRUE(enterRanking(club, d, kTanaka, u"ra;abc1234810000004;田中10級!pw44;0:0:0:0;"_qs));
        a.send(u"/5;山田初段"_qs);
        ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001"_qs));
        b.send(u"/5;佐藤２級"_qs);
        ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002"_qs));
        ASSERT_TRUE(AgreeGame(a, b));
        a.send(u"/FIGHT"_qs);
        b.send(u"/FIGHT"_qs);
        ASSERT_TRUE(a.waitFor(u"005fight"_qs));
        for (int i = 1; i <= 6; ++i) {
            a.send(wire::MoveLine(wire::GameCommand::Move, wire::kTagFirst, StoneColour::Black, blackCode(i)));
            ASSERT_TRUE(b.waitFor(u"/DATA:$"_qs));
            b.send(wire::MoveLine(wire::GameCommand::Move, wire::kTagSecond, StoneColour::White, whiteCode(i)));
            ASSERT_TRUE(a.waitFor(u"/DATA:\\"_qs));
        }
        b.send(wire::ResignLine(StoneColour::White, wire::kTagSecond, kSato.id));
        ASSERT_TRUE(a.waitFor(u"nage"_qs));
        a.send(wire::ResignConfirmedLine(kYamada.id));
        ASSERT_TRUE(b.waitFor(u"/END/CHUOSIKATI"_qs));
        a.send(wire::PostReviewLine());
        ASSERT_TRUE(b.waitFor(u":/HANSEI"_qs));
        b.send(answer);
        ASSERT_TRUE(a.waitFor(u":/HANSEIOK"_qs));
        // The room sees the table in review, open to others or not.
        const auto status = c.waitFor(u"005"_qs + (answer.endsWith(u'*') ? u"nkentou*"_qs : u"kentou*"_qs));
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->startsWith(u"005"_qs)) << status->toStdString();
    }
};

} // namespace

TEST_F(ReviewTable, AJoiningMemberGetsTheMovesAndThePlayersHearOfHim)
{
    reviewAgreed(wire::PostReviewOkLine(true));
    // Suzuki is in no review: his line goes nowhere.
    c.send(wire::review::BackLine());

    const QString replay = wire::review::ReplayLine(wire::kTagSecond, StoneColour::Black, blackCode(1));
    b.send(replay);
    const auto replayed = a.waitFor(u"/KDAT:"_qs);
    ASSERT_TRUE(replayed);
    EXPECT_TRUE(replayed->endsWith(u':' + replay)) << replayed->toStdString();
    a.send(wire::AckLine());
    ASSERT_TRUE(b.waitFor(u":/DOK"_qs));

    // Tanaka joins first; he will not hear of Suzuki's arrival, which is
    // news for the players' lists only.
    d.send(u"/5;田中10級"_qs);
    ASSERT_TRUE(d.waitFor(u"KEN:"_qs));
    c.send(u"/5;鈴木10級"_qs);
    ASSERT_TRUE(c.waitFor(u"/CHANNELIN:004"_qs));
    const auto record = c.waitFor(u"KEN:"_qs);
    ASSERT_TRUE(record);
    const auto moves = wire::review::ParseRecordLine(*record);
    ASSERT_TRUE(moves) << record->toStdString();
    ASSERT_EQ(moves->size(), 12);
    EXPECT_EQ(moves->front(), (wire::review::RecordEntry{StoneColour::Black, blackCode(1)}));
    EXPECT_EQ(moves->back(), (wire::review::RecordEntry{StoneColour::White, whiteCode(6)}));

    c.send(wire::review::JoinedLine(u"3"_qs));
    for (LineClient *player : {&a, &b}) {
        QStringList skipped;
        const auto joined = player->waitFor(u"/KENTOUSANKA3"_qs, &skipped);
        ASSERT_TRUE(joined);
        EXPECT_TRUE(joined->startsWith(u"鈴木"_qs)) << joined->toStdString();
        for (const QString &line : skipped)
            EXPECT_FALSE(line.contains(u"/BACK"_qs)) << line.toStdString();
    }
    // Both joined members now hear the review.
    b.send(wire::review::VariationMoveLine(1, StoneColour::White, u"0303"_qs));
    EXPECT_TRUE(c.waitFor(u"/H1S0303"_qs));
    QStringList before;
    EXPECT_TRUE(d.waitFor(u"/H1S0303"_qs, &before));
    for (const QString &line : before)
        EXPECT_FALSE(line.contains(u"/KENTOUSANKA"_qs)) << line.toStdString();
    EXPECT_TRUE(a.waitFor(u"/H1S0303"_qs));
}

TEST_F(ReviewTable, NobodyJoinsAReviewThePlayersKeepToThemselves)
{
    reviewAgreed(wire::PostReviewOkLine(false));
    c.send(u"/5;鈴木10級"_qs);
    const auto answer = c.waitFor(u"/CHANNELIN:"_qs);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->startsWith(u"/CHANNELIN:003"_qs)) << answer->toStdString();
    // The players go on alone, and Suzuki hears none of it.
    c.send(wire::review::JoinedLine(u"3"_qs));
    b.send(wire::review::RecordEndLine());
    QStringList skipped;
    ASSERT_TRUE(a.waitFor(u":/owa"_qs, &skipped));
    for (const QString &line : skipped)
        EXPECT_FALSE(line.contains(u"/KENTOUSANKA"_qs)) << line.toStdString();
    c.send(u"/SEISEKIabc12347"_qs);
    QStringList heard;
    ASSERT_TRUE(c.waitFor(u"/seiseki"_qs, &heard));
    for (const QString &line : heard)
        EXPECT_FALSE(line.contains(u"/owa"_qs) || line.startsWith(u"KEN:"_qs)) << line.toStdString();
}
