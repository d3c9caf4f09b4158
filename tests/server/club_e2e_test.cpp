// kobanza-club end to end: the real program on free loopback ports, clients
// speaking CP932 lines over TCP, and HTTP requests to its web server.
#include "club_harness.h"

#include "wire/cp932.h"
#include "wire/lobby_lines.h"
#include "wire/notice_file.h"
#include "wire/scramble.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace kobanza;
using namespace kobanza::club::testing;

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};
const TestMember kSuzuki{u"abc12347"_qs, u"鈴木一郎"_qs, u"鈴木"_qs, 1000, u"pw33"_qs};
const QList<TestMember> kMembers = {kYamada, kSato, kSuzuki};

// Signs the member on over HTTP, then enters the room; returns after /ENTRYNAME.
bool enter(ClubProcess &club, LineClient &client, const TestMember &m, const QString &loginLine,
           QString *entryName = nullptr)
{
    if (!memberCheck(club.webPort, m.id, m.password) || !client.login(club.gamePort, loginLine))
        return false;
    const auto list = client.waitFor(u"/ENTRYNAME"_qs);
    if (entryName && list)
        *entryName = *list;
    return list.has_value();
}

// Yamada, Sato and Suzuki enter the room with this code; returns once the
// first two have seen the third arrive.
bool enterThree(ClubProcess &club, const QString &room, LineClient &a, LineClient &b, LineClient &c)
{
    if (!enter(club, a, kYamada, room + u";abc12345;山田 初段"_qs) ||
        !enter(club, b, kSato, room + u";abc12346;佐藤 ２級"_qs) ||
        !enter(club, c, kSuzuki, room + u";abc12347;鈴木 10級"_qs))
        return false;
    return a.waitFor(u"abc12347"_qs).has_value() && b.waitFor(u"abc12347"_qs).has_value();
}

TEST(ClubWeb, NoticeFileParsesBackToTheConfiguredValues)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({}, {u"rankingStopped=true"_qs, u"generalSpareHost=localhost"_qs},
                           {u"urgentNotice=本日は点検日です"_qs, u"tournamentKind=L"_qs,
                            u"tournamentTimeCode=NHK"_qs, u"sameOpponentLimit=2"_qs}));
    const HttpAnswer a = httpGet(club.webPort, u"play/Information.dat"_qs);
    ASSERT_EQ(a.status, 200);
    const QString body = cp932::decode(a.body);
    ASSERT_TRUE(body.startsWith(u"version:"_qs)) << body.toStdString();
    // Read as the client reads it.
    const wire::ParsedNotice parsed = wire::ParseNotice(body);
    const wire::NoticeValues &n = parsed.values;
    EXPECT_EQ(n.newVersion, u"VER N2.52"_qs);
    EXPECT_EQ(n.versionMandatory, u"0"_qs);
    EXPECT_EQ(parsed.managementAddress, QStringLiteral("http://127.0.0.1:%1/").arg(club.webPort));
    EXPECT_EQ(n.serverStopped, 1); // the ranking server is stopped
    EXPECT_EQ(scramble::descramble(n.rankingAddress), u"127.0.0.1"_qs);
    EXPECT_EQ(scramble::descramble(n.generalAddress), u"127.0.0.1"_qs);
    EXPECT_EQ(scramble::descramble(n.rankingSpare), u"127.0.0.1"_qs);
    EXPECT_EQ(scramble::descramble(n.generalSpare), u"localhost"_qs);
    EXPECT_EQ(n.serverPort, club.gamePort);
    EXPECT_TRUE(n.clockManualFlag);
    EXPECT_EQ(n.clockManualDigit, 3);
    EXPECT_EQ(n.tournamentBoardSize, 19);
    EXPECT_EQ(n.tournamentEntryCode, u"xx"_qs);
    EXPECT_EQ(n.sameOpponentLimit, 2);
    EXPECT_EQ(n.tournamentKind, u"L"_qs);
    EXPECT_EQ(n.tournamentTimeCode, u"NHK"_qs);
    EXPECT_TRUE(n.hasUrgent);
    EXPECT_EQ(n.urgentText, u"本日は点検日です"_qs);
    EXPECT_TRUE(n.hasNoticeText);
    EXPECT_EQ(n.noticeText, u"お知らせです。"_qs);
}

TEST(ClubWeb, EveryRequestNeedsTheAuthenticationPair)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada}));
    const struct {
        const char *path;
        QString user, password;
    } cases[] = {
        {"play/Information.dat", {}, {}},
        {"play/Information.dat", u"kbz"_qs, u"wrong"_qs},
        {"cgibin/Manager.cgi?UserID=abc12345&Password=secret1", u"abc"_qs, u"gosrv"_qs},
        {"cgibin/MemberStatus.cgi?ID=abc12345&Handlename=x&Jouhou=y", {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(httpGet(club.webPort, QString::fromLatin1(c.path), c.user, c.password).status, 401) << c.path;
}

// The files under play/ come from the folder the config names, with the
// web credentials as every page; a missing file is a 404.
TEST(ClubWeb, ServesThePlayFilesFromItsFolder)
{
    ClubProcess club;
    ASSERT_TRUE(club.dir.isValid());
    QDir(club.dir.path()).mkpath(u"files"_qs);
    for (const auto &[name, bytes] : {std::pair{"verup.exe", QByteArray("#!/bin/sh\n")},
                                      std::pair{"SoftOperation.html", QByteArray("<html>notes</html>")}}) {
        QFile f(club.dir.filePath(u"files/"_qs + QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ASSERT_TRUE(club.start({kYamada}, {}, {u"[web]"_qs, u"filesFolder=files"_qs}));
    const struct {
        const char *path;
        bool credentials;
        int status;
        QByteArray body;
    } cases[] = {
        {"play/verup.exe", true, 200, "#!/bin/sh\n"},
        {"play/verup.exe", false, 401, {}},
        {"play/SoftOperation.html", true, 200, "<html>notes</html>"},
        {"play/manual.exe", true, 404, {}},
        {"play/verup.exe.sig", true, 404, {}},
        {"play/../club.ini", true, 404, {}},
    };
    for (const auto &c : cases) {
        const auto answer = c.credentials ? httpGet(club.webPort, QString::fromLatin1(c.path))
                                          : httpGet(club.webPort, QString::fromLatin1(c.path), {}, {});
        EXPECT_EQ(answer.status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(answer.body, c.body) << c.path;
        }
    }
}

TEST(ClubWeb, MemberCheckAnswersBothWays)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    const struct {
        const char *query;
        QString expected;
    } cases[] = {
        {"UserID=abc12345&Password=secret1", u"山田太郎,山田,2430,0,0,,,1"_qs},
        {"UserID=abc12346&Password=pw22", u"佐藤花子,佐藤,2150,0,0,,,2"_qs},
        {"UserID=abc12345&Password=secret2", u"not found"_qs},
        {"UserID=abc12345&Password=", u"not found"_qs},
        {"UserID=zzz99999&Password=secret1", u"not found"_qs},
        {"UserID=abc12345'--&Password=secret1", u"not found"_qs},
        // The hash pads its key with NULs: a NUL or a control character is refused first.
        {"UserID=abc12345&Password=secret1%00", u"not found"_qs},
        {"UserID=abc12345&Password=secret1%00%00", u"not found"_qs},
        {"UserID=abc12345%00&Password=secret1", u"not found"_qs},
        {"UserID=abc12345&Password=secret1%0A", u"not found"_qs},
        {"UserID=abc12345&Password=secret1%7F", u"not found"_qs},
    };
    for (const auto &c : cases) {
        const HttpAnswer a = httpGet(club.webPort, u"cgibin/Manager.cgi?"_qs + QString::fromLatin1(c.query));
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(cp932::decode(a.body), c.expected) << c.query;
    }
    // A blocked member is not found any more.
    ASSERT_EQ(club.admin({u"member"_qs, u"delete"_qs, kSato.id}, {}), 0);
    EXPECT_EQ(cp932::decode(httpGet(club.webPort, u"cgibin/Manager.cgi?UserID=abc12346&Password=pw22"_qs).body),
              u"not found"_qs);

    // Guessing from one address: after 20 failures even the right password is not checked.
    for (int i = 0; i < 20; ++i)
        httpGet(club.webPort, QStringLiteral("cgibin/Manager.cgi?UserID=abc12345&Password=guess%1").arg(i));
    EXPECT_FALSE(memberCheck(club.webPort, kYamada.id, kYamada.password));
}

TEST(ClubWeb, UnsafeAddressesAreRefusedAtStart)
{
    ClubProcess club;
    // "x" at the first place scrambles to "y" (a separator); "m" to "n" (the stop mark).
    for (const char *host : {"x.example", "mhost", "a-very-long-host-name.example"}) {
        ASSERT_TRUE(club.start({}, {QStringLiteral("generalHost=%1").arg(QLatin1String(host))}) == false)
            << host;
    }
    QProcess p;
    p.start(QStringLiteral(KOBANZA_CLUB_BINARY), {u"--config"_qs, club.configPath});
    ASSERT_TRUE(p.waitForFinished(kWaitMs));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("cannot be written into the notice file"));
}

TEST(ClubAdmin, MembersAreAddedListedAndBlocked)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada}));
    const struct {
        QStringList args;
        QString password;
        int exitCode;
        const char *says;
    } cases[] = {
        {{u"abc00001"_qs, u"田中一郎"_qs, u"田中"_qs, u"1500"_qs}, u"goodpass"_qs, 0, "added abc00001"},
        {{u"abc12345"_qs, u"別人"_qs, u"別人"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "exists already"},
        {{u"abc00002"_qs, u"別人"_qs, u"山田"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "in use"},
        // A handle holding a member's, or held in one, would pass for his.
        {{u"abc00011"_qs, u"別人"_qs, u"X山田"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "would read as the handle 山田"},
        {{u"abc00012"_qs, u"別人"_qs, u"山"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "would read as the handle 山田"},
        {{u"ABC00003"_qs, u"別人"_qs, u"別人"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "lower-case"},
        {{u"aaa00004"_qs, u"別人"_qs, u"別人"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "non-members"},
        {{u"end00005"_qs, u"別人"_qs, u"別人"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "finished game"},
        {{u"abc00006"_qs, u"別人"_qs, u"山田:x"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "must not contain"},
        {{u"abc00007"_qs, u"別人"_qs, u"とても長いハンドル名"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "12 bytes"},
        {{u"abc00008"_qs, u"別,人"_qs, u"別人"_qs, u"1500"_qs}, u"goodpass"_qs, 1, "comma"},
        {{u"abc00009"_qs, u"別人"_qs, u"別人"_qs, u"1500"_qs}, u"abc"_qs, 1, "at least 4"},
        {{u"abc00010"_qs, u"別人"_qs, u"別人"_qs, u"10000"_qs}, u"goodpass"_qs, 1, "between 0 and 9999"},
    };
    for (const auto &c : cases) {
        QString said;
        EXPECT_EQ(club.admin(QStringList{u"member"_qs, u"add"_qs} + c.args, c.password, &said), c.exitCode)
            << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    }
    QString list;
    ASSERT_EQ(club.admin({u"member"_qs, u"delete"_qs, u"abc00001"_qs}, {}), 0);
    ASSERT_EQ(club.admin({u"member"_qs, u"list"_qs}, {}, &list), 0);
    EXPECT_TRUE(list.contains(u"abc00001\t田中\t田中一郎\t1500\t７級\t0:0\tblocked"_qs)) << list.toStdString();
    EXPECT_FALSE(list.contains(u"goodpass"_qs));
    ASSERT_EQ(club.admin({u"member"_qs, u"passwd"_qs, u"abc12345"_qs}, u"newsecret"_qs), 0);
    EXPECT_FALSE(memberCheck(club.webPort, kYamada.id, kYamada.password));
    EXPECT_TRUE(memberCheck(club.webPort, kYamada.id, u"newsecret"_qs));
}

TEST(ClubGame, TwoMembersSeeEachOtherArriveAndLeave)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    LineClient a, b, c;
    QString list;
    ASSERT_TRUE(enter(club, a, kYamada, u"gr;abc12345;山田 初段"_qs, &list));
    EXPECT_EQ(list, u"/ENTRYNAME;@abc12345山田 初段;"_qs);

    ASSERT_TRUE(enter(club, b, kSato, u"gr;abc12346;佐藤\\ ２級"_qs, &list));
    EXPECT_EQ(list, u"/ENTRYNAME;@abc12345山田 初段;@abc12346\\佐藤 ２級;"_qs);
    EXPECT_EQ(a.next(), u"/LOBYIN@abc12346\\佐藤 ２級"_qs);

    ASSERT_TRUE(enter(club, c, kSuzuki, u"gr;abc12347;鈴木 10級"_qs));
    EXPECT_EQ(a.next(), u"/LOBYIN@abc12347鈴木 10級"_qs);
    EXPECT_EQ(b.next(), u"/LOBYIN@abc12347鈴木 10級"_qs);

    b.send(u"/LOBYOUT@abc12346"_qs);
    EXPECT_EQ(a.next(), u"/LOBYOUT@abc12346"_qs);
    EXPECT_EQ(c.next(), u"/LOBYOUT@abc12346"_qs);

    c.abort(); // vanishes without a word
    EXPECT_EQ(a.next(), u"/LOBYOUT@abc12347"_qs);
}

TEST(ClubGame, LoginsThatAreRefused)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers, {}, {u"exemptStaffId=abc12347"_qs}));

    // No member check from this address: refused, told to sign on again.
    LineClient unchecked;
    ASSERT_TRUE(unchecked.login(club.gamePort, u"gr;abc12345;山田 初段"_qs));
    EXPECT_EQ(unchecked.next(), wire::AccountNoticeLine({wire::AccountNotice::Kind::SignOnAgain, {}}));
    EXPECT_TRUE(unchecked.waitClosed());

    // A second login with the same ID: "idlogin"; the first stays in.
    LineClient first, second;
    ASSERT_TRUE(enter(club, first, kYamada, u"gr;abc12345;山田 初段"_qs));
    ASSERT_TRUE(memberCheck(club.webPort, kYamada.id, kYamada.password));
    ASSERT_TRUE(second.login(club.gamePort, u"ra;abc1234524300001;山田初段!secr;0:0:0:0;"_qs));
    EXPECT_EQ(second.next(), u"idlogin"_qs);
    EXPECT_TRUE(second.waitClosed());
    EXPECT_TRUE(first.isOpen());

    // The exempt staff ID may be in twice.
    LineClient staff1, staff2;
    ASSERT_TRUE(enter(club, staff1, kSuzuki, u"gr;abc12347;鈴木 10級"_qs));
    ASSERT_TRUE(enter(club, staff2, kSuzuki, u"sp;abc12347;鈴木 10級"_qs));

    // A blocked member: "noscr".
    ASSERT_EQ(club.admin({u"member"_qs, u"delete"_qs, kSato.id}, {}), 0);
    LineClient blocked;
    ASSERT_TRUE(blocked.login(club.gamePort, u"gr;abc12346;佐藤 ２級"_qs));
    EXPECT_EQ(blocked.next(), u"noscr"_qs);

    // Garbage instead of a login line: closed.
    LineClient garbage;
    ASSERT_TRUE(garbage.login(club.gamePort, u"GET / HTTP/1.0"_qs));
    EXPECT_TRUE(garbage.waitClosed());
}

TEST(ClubGame, NonMembersGetATemporaryIdAndMayOnlyWatch)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    LineClient guest, rankingGuest;
    ASSERT_TRUE(guest.login(club.gamePort, u"gr;aaa00000;お客 ５級"_qs));
    const auto id = guest.next();
    ASSERT_TRUE(id && id->startsWith(u"grtid@zzz"_qs)) << id.value_or(u"(none)"_qs).toStdString();
    const QString tempId = id->mid(6);
    EXPECT_EQ(guest.next(), u"/ENTRYNAME;@"_qs + tempId + u"お客 ５級;"_qs);

    ASSERT_TRUE(rankingGuest.login(club.gamePort, u"ra;aaa0000000000000;お客!kqzv;0:0:0:0;"_qs));
    const auto rid = rankingGuest.next();
    ASSERT_TRUE(rid && rid->startsWith(u"ratid@zzz"_qs));
    EXPECT_NE(rid->mid(6), tempId);

    // A guest never takes a member's name.
    LineClient impostor;
    ASSERT_TRUE(impostor.login(club.gamePort, u"gr;aaa00000;山田 初段"_qs));
    ASSERT_TRUE(impostor.next()->startsWith(u"grtid@zzz"_qs));
    const auto list = impostor.next();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->contains(u"ゲスト 初段;"_qs)) << list->toStdString();
    EXPECT_FALSE(list->contains(u"山田"_qs));
    guest.waitFor(u"/LOBYIN"_qs);
    // Nor a name holding one, nor one hiding it behind a control character.
    std::vector<std::unique_ptr<LineClient>> others; // they stay, so the room sees nobody leave
    for (const QString &name : {u"X山田"_qs, u"山田\x7f"_qs, u"山\x1b田"_qs}) {
        LineClient &other = *others.emplace_back(std::make_unique<LineClient>());
        ASSERT_TRUE(other.login(club.gamePort, u"gr;aaa00000;"_qs + name + u" 初段"_qs));
        ASSERT_TRUE(other.next()->startsWith(u"grtid@zzz"_qs));
        const auto otherList = other.next();
        ASSERT_TRUE(otherList);
        EXPECT_TRUE(otherList->contains(u"ゲスト 初段;"_qs)) << otherList->toStdString();
        guest.waitFor(u"/LOBYIN"_qs);
    }

    // Watching only: no seat at a vacant table, no talk.
    guest.send(u"/3;お客 ５級"_qs);
    EXPECT_EQ(guest.waitFor(u"/CHANNELIN"_qs), u"/CHANNELIN:003;003;お客 ５級"_qs);
    guest.send(u"/LOBYCHAT;お客:こんにちは"_qs);
    guest.send(u"/RQEPFLabc12345"_qs); // a marker: the answer comes next
    EXPECT_TRUE(guest.next()->startsWith(u"/SNDPFL"_qs));
}

TEST(ClubGame, WaitingApplyingAndLeavingATable)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    LineClient a, b;
    ASSERT_TRUE(enter(club, a, kYamada, u"gr;abc12345;山田 初段"_qs));
    ASSERT_TRUE(enter(club, b, kSato, u"gr;abc12346;佐藤 ２級"_qs));
    ASSERT_EQ(a.next(), u"/LOBYIN@abc12346佐藤 ２級"_qs);

    // Yamada waits at table 5 wishing for a player of the same level.
    a.send(u"/LOBYOUT@abc12345"_qs);
    a.send(u"/5;山田 初段;%22430"_qs);
    EXPECT_EQ(a.waitFor(u"/CHANNELIN"_qs), u"/CHANNELIN:001;005;山田 初段"_qs);
    EXPECT_EQ(b.next(), u"/LOBYOUT@abc12345"_qs);
    EXPECT_EQ(b.next(), u"005wait*abc123452430:%22430:山田 初段:1"_qs);

    // A newcomer is sent the table as it stands.
    LineClient c;
    QStringList skipped;
    ASSERT_TRUE(memberCheck(club.webPort, kSuzuki.id, kSuzuki.password));
    ASSERT_TRUE(c.login(club.gamePort, u"gr;abc12347;鈴木 10級"_qs));
    EXPECT_EQ(c.waitFor(u"005"_qs, &skipped), u"005wait*abc123452430:%22430:山田 初段:1"_qs);

    // Sato applies; a late applicant is told somebody came first.
    b.send(u"/LOBYOUT@abc12346"_qs);
    b.send(u"/5;佐藤 ２級"_qs);
    EXPECT_EQ(b.waitFor(u"/CHANNELIN"_qs), u"/CHANNELIN:002;005;佐藤 ２級"_qs);
    const QString nego = u"005nego*abc12345abc12346::山田 初段対佐藤 ２級:2"_qs;
    EXPECT_EQ(a.waitFor(u"005nego"_qs), nego);
    EXPECT_EQ(b.waitFor(u"005nego"_qs), nego);
    c.send(u"/5;鈴木 10級"_qs);
    EXPECT_EQ(c.waitFor(u"/CHANNELIN"_qs), u"/CHANNELIN:003;005;鈴木 10級"_qs);

    // Lines at the table go to the other side with the sender's name from the server.
    b.send(u"/CONDITION@abc12346;佐藤;２級;2150;00;30;BB"_qs);
    EXPECT_EQ(a.next(), u"佐藤 ２級:/CONDITION@abc12346;佐藤;２級;2150;00;30;BB"_qs);
    a.send(u"鈴木 10級:OK@abc12345佐藤２級;00K00"_qs); // a forged name stays text
    EXPECT_EQ(b.next(), u"山田 初段:鈴木 10級:OK@abc12345佐藤２級;00K00"_qs);

    // The club decides the handicap from the points it keeps, whatever the
    // member writes: 2430 against 2150 is two stones.
    a.send(u"/TEAIGIME99990000"_qs);
    EXPECT_EQ(a.waitFor(u"teai"_qs), u"teaiS2K2K00"_qs);

    // The applicant gives up: the table waits again and he is back in the entrants.
    b.send(u"/CHANNELOUT*"_qs);
    EXPECT_EQ(a.next(), u"佐藤 ２級:/CHANNELOUT*"_qs);
    EXPECT_EQ(a.next(), u"005wait*abc123452430:%22430:山田 初段:1"_qs);
    EXPECT_EQ(a.next(), u"/LOBYIN@abc12346佐藤 ２級"_qs);

    // The waiting member's connection drops: the table is free.
    a.abort();
    EXPECT_EQ(b.waitFor(u"005vacant"_qs), u"005vacant"_qs);
}

// The lines two members agree a game with reach the other member at the
// table and nobody else; a waiting member alone speaks to nobody. A member
// back in the lobby is sent the room as it stands; a table outside the
// room is refused by name.
TEST(ClubGame, NegotiationLinesReachTheOtherMemberOnly)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    LineClient a, b, c;
    ASSERT_TRUE(enterThree(club, u"gr"_qs, a, b, c));

    // Before anyone applies, the waiting member's negotiation lines go nowhere.
    a.send(u"/LOBYOUT@abc12345"_qs);
    a.send(u"/3;山田 初段"_qs);
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001;003"_qs));
    a.send(u"OKACK"_qs);
    b.send(u"/LOBYOUT@abc12346"_qs);
    b.send(u"/3;佐藤 ２級"_qs);
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002;003"_qs));
    EXPECT_EQ(c.waitFor(u"003nego"_qs), u"003nego*abc12345abc12346::山田 初段対佐藤 ２級:2"_qs);

    // Suzuki, at no table, cannot speak into the negotiation.
    c.send(u"NO"_qs);
    c.send(u"OK@abc12347佐藤２級;00K00"_qs);
    b.send(u"/CONDITION@abc12346;佐藤;２級;2150;S1;30;BB"_qs);
    QStringList skipped;
    EXPECT_EQ(a.waitFor(u"CONDITION"_qs, &skipped), u"佐藤 ２級:/CONDITION@abc12346;佐藤;２級;2150;S1;30;BB"_qs);
    for (const QString &line : skipped)
        EXPECT_FALSE(line.contains(u"OKACK") || line.contains(u"鈴木 10級:")) << line.toStdString();
    a.send(u"OK@abc12345佐藤２級;00K00"_qs);
    EXPECT_EQ(b.waitFor(u"OK@"_qs), u"山田 初段:OK@abc12345佐藤２級;00K00"_qs);
    b.send(u"OKACK"_qs);
    EXPECT_EQ(a.waitFor(u"OKACK"_qs), u"佐藤 ２級:OKACK"_qs);
    a.send(u"/FIGHT"_qs);
    EXPECT_EQ(c.waitFor(u"003fight"_qs), u"003fight*abc12345abc12346@000::山田 初段対佐藤 ２級:2"_qs);

    // The game's lines reach the watchers as before.
    c.send(u"/3;鈴木 10級"_qs); // watches the game now
    EXPECT_EQ(c.waitFor(u"/CHANNELIN"_qs), u"/CHANNELIN:004;003;鈴木 10級"_qs);
    a.send(u"/DATA:$K1604!"_qs);
    EXPECT_EQ(c.waitFor(u"/DATA"_qs), u"山田 初段:/DATA:$K1604!"_qs);

    // Back in the lobby, Suzuki is sent the room as at login.
    c.send(u"/CHANNELOUT*"_qs);
    EXPECT_TRUE(c.waitFor(u"/ENTRYNAME"_qs));
    EXPECT_TRUE(c.waitFor(u"003fight"_qs));

    // A table that is no table of the room.
    c.send(u"/150;鈴木 10級"_qs);
    EXPECT_EQ(c.waitFor(u"ChannelinError"_qs), u"ChannelinError:鈴木 10級"_qs);
}

TEST(ClubGame, GamesAreWatchedAlsoByAMemberWhoWaits)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    LineClient a, b, c;
    ASSERT_TRUE(enter(club, a, kYamada, u"gr;abc12345;山田 初段"_qs));
    ASSERT_TRUE(enter(club, b, kSato, u"gr;abc12346;佐藤 ２級"_qs));
    ASSERT_TRUE(enter(club, c, kSuzuki, u"gr;abc12347;鈴木 10級"_qs));
    a.send(u"/5;山田 初段"_qs);
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001"_qs));
    b.send(u"/5;佐藤 ２級"_qs);
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002"_qs));
    ASSERT_TRUE(AgreeGame(a, b, u"/CONDITION@abc12346;佐藤;２級;2150;S1;30;BB"_qs));
    a.send(u"/FIGHT"_qs);
    b.send(u"/FIGHT"_qs);
    const QString playing = u"005fight*abc12345abc12346@000::山田 初段対佐藤 ２級:2"_qs;
    EXPECT_EQ(c.waitFor(u"005fight"_qs), playing);

    // Suzuki waits at table 7 and watches table 5 meanwhile.
    c.send(u"/LOBYOUT@abc12347"_qs);
    c.send(u"/7;鈴木 10級"_qs);
    ASSERT_TRUE(c.waitFor(u"/CHANNELIN:001;007"_qs));
    c.send(u"/LOBYOUT@abc12347"_qs);
    c.send(u"#5;鈴木 10級"_qs);
    EXPECT_EQ(c.waitFor(u"/CHANNELIN"_qs), u"/CHANNELIN:004;005;鈴木 10級"_qs);
    EXPECT_EQ(a.waitFor(u"/CHANNELIN"_qs), u"鈴木 10級:/CHANNELIN"_qs);
    EXPECT_EQ(b.waitFor(u"/CHANNELIN"_qs), u"鈴木 10級:/CHANNELIN"_qs);
    EXPECT_EQ(b.waitFor(u"005fight"_qs), u"005fight*abc12345abc12346@000::山田 初段対佐藤 ２級:3"_qs);

    // Moves go to the opponent and the watcher; the watcher's words to both players.
    a.send(u"/DATA:$K1604!"_qs);
    EXPECT_EQ(b.next(), u"山田 初段:/DATA:$K1604!"_qs);
    EXPECT_EQ(c.waitFor(u"/DATA"_qs), u"山田 初段:/DATA:$K1604!"_qs);
    // The room's table line counts the move.
    const QString playingOne = u"005fight*abc12345abc12346@001::山田 初段対佐藤 ２級:3"_qs;
    EXPECT_EQ(b.waitFor(u"005fight"_qs), playingOne);
    c.send(u"今のはいい手ですね。"_qs);
    EXPECT_EQ(a.waitFor(u"いい手"_qs), u"鈴木 10級:今のはいい手ですね。"_qs);

    // His own table is still his: a newcomer sees it waiting.
    LineClient d;
    ASSERT_TRUE(d.login(club.gamePort, u"gr;aaa00000;見物 ５級"_qs));
    EXPECT_TRUE(d.waitFor(u"007wait*abc12347"_qs));

    // The watcher leaves the game; a player who leaves keeps the table for the other.
    c.send(u"/CHANNELOUT*"_qs);
    EXPECT_EQ(a.waitFor(u"/CHANNELOUT"_qs), u"鈴木 10級:/CHANNELOUT"_qs);
    EXPECT_EQ(a.waitFor(u"005fight"_qs), u"005fight*abc12345abc12346@001::山田 初段対佐藤 ２級:2"_qs);
    // A broken connection is no leaving: the opponent is not told, the seat
    // waits for the player to connect again (the table still counts it).
    a.abort();
    QStringList beforeLeaving;
    ASSERT_TRUE(b.waitFor(u"/LOBYOUT@abc12345"_qs, &beforeLeaving)); // the club is done with his line
    EXPECT_TRUE(beforeLeaving.filter(u"山田 初段:/CHANNELOUT"_qs).isEmpty());
    const QStringList table = beforeLeaving.filter(u"005"_qs);
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(table.last(), u"005fight*abc12345abc12346@001::山田 初段対佐藤 ２級:2"_qs);
    b.send(u"/CHANNELOUT"_qs);
    EXPECT_EQ(d.waitFor(u"005vacant"_qs), u"005vacant"_qs);
}

TEST(ClubGame, TalkReachesTheRightMembersOnly)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    LineClient a, b, c;
    ASSERT_TRUE(enterThree(club, u"gr"_qs, a, b, c));

    // Private: the two talkers get the line, the third learns only who talks.
    a.send(u"/LOBYCHAT;@abc12346abc12345山田:こんにちは"_qs);
    const QString line = u"/LOBYCHAT;@abc12346abc12345山田:こんにちは"_qs;
    EXPECT_EQ(b.next(), line);
    EXPECT_EQ(a.next(), line);
    EXPECT_EQ(c.next(), u"/LOBYCHAT;@abc12346abc12345"_qs);

    // Room talk reaches everybody, under the sender's own name.
    c.send(u"/LOBYCHAT;山田:偽物です"_qs);
    for (LineClient *x : {&a, &b, &c})
        EXPECT_EQ(x->next(), u"/LOBYCHAT;鈴木:偽物です"_qs);
    // Control characters (NUL, VT, ESC, DEL) are not relayed.
    c.sendRaw(QByteArray("/LOBYCHAT;x:a\0b\x0b\x1b[2Jc\x7f", 22) + "\r");
    for (LineClient *x : {&a, &b, &c})
        EXPECT_EQ(x->next(), u"/LOBYCHAT;鈴木:ab[2Jc"_qs);

    // A private line claiming another sender carries the real one.
    c.send(u"/LOBYCHAT;@abc12346abc12345山田:偽"_qs);
    EXPECT_EQ(b.next(), u"/LOBYCHAT;@abc12346abc12347鈴木:偽"_qs);
    EXPECT_EQ(c.next(), u"/LOBYCHAT;@abc12346abc12347鈴木:偽"_qs);
    EXPECT_EQ(a.next(), u"/LOBYCHAT;@abc12346abc12347"_qs);

    // The end of a private talk reaches the room.
    a.send(u"/CHATEND;@abc12346abc12345"_qs);
    EXPECT_EQ(b.next(), u"/CHATEND;@abc12346abc12345"_qs);
    EXPECT_EQ(c.next(), u"/CHATEND;@abc12346abc12345"_qs);
}

TEST(ClubGame, ChatRoomPrivateLinesGoToTheAddresseeAlone)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    LineClient a, b, c;
    ASSERT_TRUE(enterThree(club, u"ch"_qs, a, b, c));

    a.send(u"/LOBYCHAT;@abc12346山田:内緒です"_qs);
    EXPECT_EQ(b.next(), u"/LOBYCHAT;@abc12346山田:内緒です"_qs);
    a.send(u"/CHATEND;@abc12346"_qs);
    EXPECT_EQ(b.next(), u"/CHATEND;@abc12346abc12345"_qs);
    a.send(u"/LOBYCHAT;山田:皆さん"_qs);
    // Suzuki's next line is the room line: the private ones never reached him.
    EXPECT_EQ(c.next(), u"/LOBYCHAT;山田:皆さん"_qs);
    EXPECT_EQ(b.next(), u"/LOBYCHAT;山田:皆さん"_qs);
}

TEST(ClubGame, RankingRoomScoreHistoryAndProfiles)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers));
    LineClient a, b;
    ASSERT_TRUE(memberCheck(club.webPort, kYamada.id, kYamada.password));
    ASSERT_TRUE(a.login(club.gamePort, u"ra;abc1234524300001;山田初段!secr;0:0:0:0;"_qs));
    EXPECT_EQ(a.next(), u"newscr@山田 初段@243000010:0:0:0"_qs);
    EXPECT_EQ(a.next(), u"/ENTRYNAME;@abc12345山田初段 1位;"_qs);
    a.send(u"/GRFDATAabc12345"_qs);
    EXPECT_EQ(a.next(), u"/grfdata"_qs);

    // The profile sent in the lobby is what others are answered.
    a.send(u"/PROFIL山田太郎;東京都;;;10;よろしく"_qs);
    ASSERT_TRUE(enter(club, b, kSato, u"ra;abc1234621500002;佐藤２級!pw22;0:0:0:0;"_qs));
    b.send(u"/RQEPFLabc12345"_qs);
    EXPECT_EQ(b.waitFor(u"/SNDPFL"_qs), u"/SNDPFL山田太郎;東京都;;;10;よろしく"_qs);

    // The web script stores a profile only for an ID checked from this address.
    EXPECT_EQ(httpGet(club.webPort, u"cgibin/MemberStatus.cgi?ID=abc12347&Handlename=x&Jouhou=x"_qs).status, 403);
    const QByteArray jouhou = QByteArray("佐藤花子;大阪府;;;5;") .toPercentEncoding();
    EXPECT_EQ(httpGet(club.webPort, u"cgibin/MemberStatus.cgi?ID=abc12346&Handlename=x&Jouhou="_qs
                                        + QString::fromLatin1(jouhou))
                  .status,
              200);
    EXPECT_EQ(cp932::decode(httpGet(club.webPort, u"cgibin/Manager.cgi?UserID=abc12346&Password=pw22"_qs).body),
              u"佐藤花子,佐藤,2150,0,0,,大阪府,2"_qs);
}

TEST(ClubGame, MisbehavingClientsAreDroppedAndOthersServed)
{
    ClubProcess club;
    ASSERT_TRUE(club.start(kMembers, {u"maxLinesPerSecond=50"_qs}));
    LineClient a, longLine, flood;
    ASSERT_TRUE(enter(club, a, kYamada, u"gr;abc12345;山田 初段"_qs));

    ASSERT_TRUE(enter(club, longLine, kSato, u"gr;abc12346;佐藤 ２級"_qs));
    longLine.sendRaw(QByteArray(9000, 'x'));
    EXPECT_TRUE(longLine.waitClosed());
    EXPECT_EQ(a.waitFor(u"/LOBYOUT"_qs), u"/LOBYOUT@abc12346"_qs);

    ASSERT_TRUE(enter(club, flood, kSuzuki, u"gr;abc12347;鈴木 10級"_qs));
    QByteArray lines;
    for (int i = 0; i < 500; ++i)
        lines += "nyuusitu\r";
    flood.sendRaw(lines);
    EXPECT_TRUE(flood.waitClosed());
    EXPECT_EQ(a.waitFor(u"/LOBYOUT"_qs), u"/LOBYOUT@abc12347"_qs);

    // Bytes that are not CP932 do no harm.
    a.sendRaw(QByteArray("/LOBYCHAT;\x81\xff\x80:\xfd\r"));
    EXPECT_TRUE(a.next()->startsWith(u"/LOBYCHAT;山田:"_qs));
}

TEST(ClubGame, ConnectionsPerAddressAreBounded)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({}, {u"maxConnectionsPerAddress=3"_qs}));
    LineClient clients[4];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(clients[i].login(club.gamePort, u"gr;aaa00000;客 ５級"_qs));
    ASSERT_TRUE(clients[3].connectTo(club.gamePort));
    EXPECT_FALSE(clients[3].next().has_value());
    EXPECT_TRUE(clients[3].waitClosed());
}

} // namespace
