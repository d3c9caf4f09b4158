// Account notices and the member's own score.
#include "lobby/lobby_texts.h"
#include "lobby_fixture.h"

#include "files/file_names.h"
#include "members/own_score.h"

namespace kobanza::testing {
namespace {

// Opens the gr room in the free room and activates the lobby. The sent() call clears out the login
// traffic, so later sent() checks see only new lines.
class Notices : public LobbyFixture {
protected:
    void SetUp() override
    {
        room.inFreeRoom = true;
        open(QStringLiteral("gr"));
        lobby->activate();
        sent();
    }
};

TEST_F(Notices, RestrictionAndDeletionLeaveTheRoom)
{
    // Each keyword is paired with the dialog text it must raise.
    for (const auto &[line, text] : {std::pair{QStringLiteral("deltid"), lobbytext::kRestricted},
             std::pair{QStringLiteral("noscr"), lobbytext::kIdDeleted}}) {
        // The previous pass closed the transport, so each pass reconnects before opening.
        transport.connectToHost(QStringLiteral("club"), 7000);
        open(QStringLiteral("gr"));
        lobby->activate();
        sent();
        dialogs.shown.clear();
        room.inFreeRoom = true;
        bool left = false;
        QObject::connect(lobby.get(), &Lobby::leftRoom, [&] { left = true; });
        // closes adds up across passes, so only the increase of one is checked.
        const int closesBefore = transport.closes;
        // The notice arrives with a table line in the same read. The first second shows the
        // dialog, sends /LOBYOUT with the member's own ID, clears inFreeRoom, makes the lobby busy
        // and stops the tick.
        serverSends({line, QStringLiteral("001wait::a 初段:1")});
        timers.advance(1000);
        EXPECT_EQ(dialogs.shown, QStringList{text});
        EXPECT_EQ(sent(), QStringList{QStringLiteral("/LOBYOUT@abc00001")});
        EXPECT_FALSE(room.inFreeRoom);
        EXPECT_TRUE(lobby->busy());
        EXPECT_FALSE(lobby->tickRunning());
        // The second second emits leftRoom, closes the connection and sets returning.
        timers.advance(1000);
        EXPECT_TRUE(left);
        EXPECT_EQ(transport.closes, closesBefore + 1);
        EXPECT_TRUE(room.returning);
        EXPECT_FALSE(lobby->tickRunning());
    }
}

// The server refused the login and closed the connection: the member is
// told why and taken back to the room panel, without a "/LOBYOUT" into the
// closed connection.
TEST_F(Notices, RefusedLoginLeavesTheRoomWithoutLobbyOut)
{
    // idlogin and signonagain raise their dialog as soon as they are fed, before any timer step.
    // One second later the room is left with nothing sent, because the server has already closed
    // the connection.
    for (const auto &[line, text] : {std::pair{QStringLiteral("idlogin"), lobbytext::kDuplicateLogin},
             std::pair{QStringLiteral("signonagain"), lobbytext::kSignOnAgain}}) {
        open(QStringLiteral("gr"));
        lobby->activate();
        sent();
        dialogs.shown.clear();
        // The previous pass set returning, so it is reset for this pass to prove itself again.
        room.returning = false;
        bool left = false;
        QObject::connect(lobby.get(), &Lobby::leftRoom, [&] { left = true; });
        feed({line});
        EXPECT_EQ(dialogs.shown, QStringList{text});
        timers.advance(1000);
        EXPECT_TRUE(left) << line.toStdString();
        EXPECT_TRUE(sent().isEmpty()) << line.toStdString();
        EXPECT_TRUE(room.returning);
        EXPECT_FALSE(lobby->tickRunning());
    }
}

TEST_F(Notices, DuplicateLoginNotShownToTheExemptStaffId)
{
    LobbySettings s;
    // The exempt ID equals the member's own ID, abc00001, so idlogin shows no dialog.
    s.exemptStaffId = QStringLiteral("abc00001");
    open(QStringLiteral("gr"), s);
    feed({QStringLiteral("idlogin")});
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Notices, TemporaryIds)
{
    // ratid@ replaces the user ID and stores it in the RatingIdNotice file, and grtid@ does the
    // same with GradeIdNotice.
    feed({QStringLiteral("ratid@zzz00001")});
    EXPECT_EQ(identity.userId, QStringLiteral("zzz00001"));
    EXPECT_EQ(files.readText(files::RatingIdNotice), QStringLiteral("zzz00001"));
    feed({QStringLiteral("grtid@zzz00002")});
    EXPECT_EQ(identity.userId, QStringLiteral("zzz00002"));
    EXPECT_EQ(files.readText(files::GradeIdNotice), QStringLiteral("zzz00002"));
}

TEST_F(Notices, TemporaryIdsMustHaveTheIdShape)
{
    // Every case is refused: upper case, seven or nine digits, path text, no @, or a digit among
    // the three letters. The ID stays abc00001, and no notice file is created.
    for (const QString &line : {QStringLiteral("ratid@ZZZ00001"), QStringLiteral("ratid@zzz0001"),
                                QStringLiteral("grtid@zzz000012"), QStringLiteral("grtid@../../x"),
                                QStringLiteral("ratid"), QStringLiteral("grtid@zz100001")}) {
        feed({line});
        EXPECT_EQ(identity.userId, QStringLiteral("abc00001")) << line.toStdString();
    }
    EXPECT_FALSE(files.exists(files::RatingIdNotice));
    EXPECT_FALSE(files.exists(files::GradeIdNotice));
}

class OwnScore : public LobbyFixture {
protected:
    // The ranking room, ra, is where score lines are fed.
    void SetUp() override { open(QStringLiteral("ra")); }
};

TEST_F(OwnScore, ScoreLineWritesFilesAndShowsThePanel)
{
    // Trace: the leading backslash is dropped from the name, and the points are 2430. The four
    // characters "  12" give rank 12, and the rest, 10:5:0:0, is the record. The rate is 10/15 =
    // 0.6666…, cut to 0.666 rather than rounded. The identity gets the name and grade without the
    // blank, and its grade text becomes the rank text.
    feed({QStringLiteral("newscr@\\山田 三段@2430  1210:5:0:0")});
    EXPECT_EQ(files.readText(files::HandleName), QStringLiteral("山田"));
    EXPECT_EQ(files.readInt(files::Points, -1, 0), 2430);
    EXPECT_EQ(files.readText(files::GradeText), QStringLiteral("三段"));
    EXPECT_EQ(files.readInt(files::RankNo, -1, 0), 12);
    EXPECT_EQ(files.readText(files::RecordText), QStringLiteral("10:5:0:0"));
    const ScorePanel &p = lobby->scorePanel();
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.points, QStringLiteral("2430点"));
    EXPECT_EQ(p.rank, QStringLiteral("12位"));
    EXPECT_EQ(p.grade, QStringLiteral("三段"));
    EXPECT_EQ(p.record, QStringLiteral("10勝5敗"));
    EXPECT_EQ(p.rate, QStringLiteral("0.666"));
    EXPECT_EQ(identity.handleName, QStringLiteral("山田三段"));
    EXPECT_EQ(identity.gradeText, QStringLiteral("12位"));
    EXPECT_EQ(identity.points, 2430);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(OwnScore, KyuUpToFortyAndLongNames)
{
    files.writeText(files::HandleName, QStringLiteral("前の名前"));
    // Ten two-byte characters make 20 bytes, which is too long, so the stored name stays as it was
    // while the grade is still written.
    feed({QStringLiteral("newscr@あいうえおかきくけこ 25級@0300 2000:0:0:0")});
    EXPECT_EQ(files.readText(files::GradeText), QStringLiteral("25級"));
    EXPECT_EQ(files.readText(files::HandleName), QStringLiteral("前の名前")); // 20 bytes: not written
    // A one-digit kyu keeps the trailing blank in the stored name.
    feed({QStringLiteral("newscr@田中 ５級@1700 2000:0:0:0")});
    EXPECT_EQ(files.readText(files::GradeText), QStringLiteral("５級"));
    EXPECT_EQ(files.readText(files::HandleName), QStringLiteral("田中 ")); // a one-digit kyu keeps the blank
}

// The display name splits into name and grade; only a one-digit kyu leaves
// the name as it stands, blank included.
TEST(OwnDisplayName, SplitsNameAndGrade)
{
    struct Case {
        QString display, name, grade;
    };
    // A display with no blank keeps the whole text as the name and gives an empty grade. Two-digit
    // kyu up to 40 split like dan grades.
    for (const Case &c : {Case{QStringLiteral("山田 三段"), QStringLiteral("山田"), QStringLiteral("三段")},
                          Case{QStringLiteral("田中 ５級"), QStringLiteral("田中 "), QStringLiteral("５級")},
                          Case{QStringLiteral("鈴木 12級"), QStringLiteral("鈴木"), QStringLiteral("12級")},
                          Case{QStringLiteral("佐藤 40級"), QStringLiteral("佐藤"), QStringLiteral("40級")},
                          Case{QStringLiteral("名無し"), QStringLiteral("名無し"), QString()}}) {
        const OwnNameAndGrade split = SplitOwnDisplayName(c.display);
        EXPECT_EQ(split.name, c.name) << c.display.toStdString();
        EXPECT_EQ(split.grade, c.grade) << c.display.toStdString();
    }
}

TEST_F(OwnScore, OneDigitKyuNameIsNotTrimmed)
{
    feed({QStringLiteral("newscr@田中 ５級@1700 2000:0:0:0")});
    // Since the name keeps its blank, the identity's handle is the whole display text, blank
    // included.
    EXPECT_EQ(identity.handleName, QStringLiteral("田中 ５級"));
}

TEST_F(OwnScore, FieldsThatAreNotNumbersKeepThePreviousValues)
{
    identity.points = 1500;
    identity.rankNo = 7;
    // abcd and xyz! are not numbers, so the earlier 1500 points and rank 7 stay, and the panel
    // shows them.
    feed({QStringLiteral("newscr@山田 三段@abcdxyz!1:1:0:0")});
    EXPECT_EQ(identity.points, 1500);
    EXPECT_EQ(lobby->scorePanel().points, QStringLiteral("1500点"));
    EXPECT_EQ(lobby->scorePanel().rank, QStringLiteral("7位"));
}

TEST_F(OwnScore, WithoutScoreTheStoredRecordIsShown)
{
    identity.recordText = QStringLiteral("3:1:0:0");
    // With no second @ field, the panel uses identity.recordText: 3/(3+1) gives 0.750.
    feed({QStringLiteral("newscr@only one")});
    EXPECT_EQ(lobby->scorePanel().record, QStringLiteral("3勝1敗"));
    EXPECT_EQ(lobby->scorePanel().rate, QStringLiteral("0.750"));
}

TEST_F(OwnScore, TenManipulatedResultsMakeTheMemberAWatcher)
{
    // A fourth record field of 10 raises the manipulation dialog and makes the member watch only.
    feed({QStringLiteral("newscr@山田 三段@2430  1210:5:0:10")});
    EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kManipulation});
    EXPECT_TRUE(identity.watchOnly);
}

TEST(WinRate, Formats)
{
    struct Case { int wins, losses; const char *rate; };
    // The rate is wins/(wins+losses), cut to three decimals: 1/39 = 0.0256… gives 0.025, and 2/1
    // gives 0.666. 0:0 gives 0.000 with no division.
    for (const Case &c : {Case{0, 0, "0.000"}, Case{1, 3, "0.250"}, Case{1, 39, "0.025"}, Case{5, 0, "1.000"},
                          Case{0, 7, "0.000"}, Case{2, 1, "0.666"}, Case{999, 1, "0.999"}})
        EXPECT_EQ(WinRateText(c.wins, c.losses), QString::fromUtf8(c.rate)) << c.wins << ":" << c.losses;
}

// notice is the third record field. body is the text expected after the fixed header, and empty
// means no dialog.
struct NoticeCase {
    const char *name;
    QString notice;
    QString body; // empty: nothing shown
};

class CorrectionNotices : public LobbyFixture, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(CorrectionNotices, Shown)
{
    // These texts end the code 1 and code 2 notices for a single name.
    files.writeText(files::JidoMiss, QStringLiteral("ミス"));
    files.writeText(files::JidoGood, QStringLiteral("グッド"));
    open(QStringLiteral("ra"));
    // The line has rank "  12", record 1:2, then the notice, then 0 manipulations.
    feed({QStringLiteral("newscr@山田 三段@2430  121:2:") + GetParam().notice + QStringLiteral(":0")});
    if (GetParam().body.isEmpty())
        EXPECT_TRUE(dialogs.shown.isEmpty());
    else
        EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral(" 【お知らせ】\r\n") + GetParam().body});
}

// Codes 1 and 2 with one name end in their file text. With several names separated by 、, code 1
// gains the game count, while code 2 switches to a fixed text. Code 3 with several names, and code
// 9, show nothing.
INSTANTIATE_TEST_SUITE_P(
    Lobby, CorrectionNotices,
    ::testing::Values(
        NoticeCase{"none", QStringLiteral("0"), {}},
        NoticeCase{"code1_one", QStringLiteral("1 佐藤"), QStringLiteral("佐藤との対局でミス")},
        NoticeCase{"code1_several", QStringLiteral("1 佐藤、田中"), QStringLiteral("佐藤、田中との対局2局でミス")},
        NoticeCase{"code2_one", QStringLiteral("2 佐藤"), QStringLiteral("佐藤との対局でグッド")},
        NoticeCase{"code2_several", QStringLiteral("2 佐藤、田中、林"),
                   QStringLiteral("佐藤、田中、林との対局3局で正しい自動計算結果を手計算で勝ちとされた対局があったため、結果を修正し減点しました。＜結果判定係＞")},
        NoticeCase{"code3", QStringLiteral("3 佐藤"),
                   QStringLiteral("佐藤との対局は両方勝ちとなっていたため棋譜を確認の結果、勝敗判定不能と判断され無勝負としました。＜結果判定係＞")},
        NoticeCase{"code3_several", QStringLiteral("3 佐藤、田中"), {}},
        NoticeCase{"code4", QStringLiteral("4 佐藤"),
                   QStringLiteral("佐藤との対局で中断両者勝ちになっておりましたが、棋譜を判定した結果貴殿の方を負けとして結果を修正し減点しました。＜結果判定係＞")},
        NoticeCase{"code5", QStringLiteral("5 佐藤"),
                   QStringLiteral("佐藤との対局で中断両者勝ちになっておりましたが、棋譜を判定した結果勝敗判定不能と判断され無勝負としました。＜結果判定係＞")},
        NoticeCase{"unknown_code", QStringLiteral("9 佐藤"), {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OwnScore, MissingNoticeTextFilesGiveEmptyEnds)
{
    // With no JidoMiss file, the code 1 notice ends straight after its fixed prefix.
    feed({QStringLiteral("newscr@山田 三段@2430  121:2:1 佐藤:0")});
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral(" 【お知らせ】\r\n佐藤との対局で")});
}

} // namespace
} // namespace kobanza::testing
