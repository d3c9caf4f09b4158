// kobanza-club under attack: the real program on loopback, driven the way an
// outsider on the network would drive it. Figures are printed, not asserted;
// the bounds below only prove that nobody is starved.
#include "club_harness.h"

#include "wire/cp932.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace kobanza;
using namespace kobanza::club::testing;

namespace {

// Yamada is the member every test here starts the club with. Only his id, fullName and password
// are read in this file.
const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};

// Builds the raw member check as a GET to Manager.cgi with the ID and password in the query.
// toLatin1 suits the ASCII IDs and passwords used here. Connection: close asks the club to end the
// connection after its answer. The final "\r\n" ends the head, so no body follows.
QByteArray checkRequest(const QString &id, const QString &password)
{
    return "GET /cgibin/Manager.cgi?UserID=" + id.toLatin1() + "&Password=" + password.toLatin1()
           + " HTTP/1.1\r\nHost: club\r\nConnection: close\r\n" + basicAuth() + "\r\n";
}

// Returns an empty answer when the connect from the address `from` or the send fails. Callers
// therefore never need to tell a refused connection from an unanswered one.
QByteArray askFrom(quint16 port, const char *from, const QByteArray &request, int boundMs = kWaitMs)
{
    RawSocket socket;
    if (!socket.connectTo(port, from) || !socket.send(request))
        return {};
    return socket.readAnswer(boundMs);
}

// Milliseconds one member check from 127.0.0.1 takes, and whether it passed.
std::pair<qint64, bool> timedCheck(quint16 port, const TestMember &m, const QString &password,
                                   int boundMs = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray answer = askFrom(port, "127.0.0.1", checkRequest(m.id, password), boundMs);
    // A check passes only with status 200 and a body that begins with the member's full name
    // encoded in CP932. The time covers the connect, the send and the wait for the answer.
    return {timer.elapsed(), httpStatus(answer) == 200 && httpBody(answer).startsWith(cp932::encode(m.fullName))};
}

void report(const std::string &what, double value, const char *unit)
{
    // The fixed "[ FIGURE   ]" tag sets these lines apart in gtest output. The values are only
    // printed, never compared.
    std::printf("[ FIGURE   ] %s: %.1f %s\n", what.c_str(), value, unit);
}

// Each head announces a body, or a request the club must refuse, without sending any body. A
// status that arrives therefore proves the decision was made on the header alone. 734003200 bytes
// is 700 × 1024 × 1024, the "700 MB" of the first two cases.
TEST(ClubWebAttack, BodiesAreRefusedBeforeTheyAreRead)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada}));
    const struct {
        const char *name;
        QByteArray head;
        int status;
    } cases[] = {
        {"700 MB without authentication",
         "POST /cgibin/Manager.cgi HTTP/1.1\r\nHost: club\r\nContent-Length: 734003200\r\n\r\n", 413},
        {"700 MB with authentication",
         "POST /play/Information.dat HTTP/1.1\r\nHost: club\r\nContent-Length: 734003200\r\n" + basicAuth() + "\r\n", 413},
        {"a body on GET", "GET /play/Information.dat HTTP/1.1\r\nHost: club\r\nContent-Length: 10\r\n" + basicAuth() + "\r\n", 413},
        {"a chunked body", "POST /x HTTP/1.1\r\nHost: club\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
        {"another method", "DELETE /play/Information.dat HTTP/1.1\r\nHost: club\r\n" + basicAuth() + "\r\n", 405},
        {"no authentication", "GET /play/Information.dat HTTP/1.1\r\nHost: club\r\n\r\n", 401},
        {"an unknown path", "GET /etc/passwd HTTP/1.1\r\nHost: club\r\n" + basicAuth() + "\r\n", 404},
    };
    // A fresh socket per case keeps one refusal from affecting the next.
    for (const auto &c : cases) {
        QElapsedTimer timer;
        timer.start();
        RawSocket socket;
        ASSERT_TRUE(socket.connectTo(club.webPort));
        ASSERT_TRUE(socket.send(c.head));
        // The answer comes at the header: nothing of the body was sent.
        EXPECT_EQ(httpStatus(socket.readAnswer()), c.status) << c.name;
        // The figure covers connect to answer, showing how soon each refusal comes.
        report(std::string("answer to ") + c.name, double(timer.elapsed()), "ms");
    }
    // The club goes on serving.
    EXPECT_EQ(httpGet(club.webPort, u"play/Information.dat"_qs).status, 200);
}

// 65536 bytes in a single header value or in the path, or 2000 copies of the 6-byte "X: y\r\n"
// (12000 bytes), must trip the club's header limits.
TEST(ClubWebAttack, HeadersOverTheCapAreRefused)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada}));
    const struct {
        const char *name;
        QByteArray request;
    } cases[] = {
        {"a 64 KB header", "GET /play/Information.dat HTTP/1.1\r\nHost: club\r\nX-Pad: " + QByteArray(65536, 'a')
                               + "\r\n" + basicAuth() + "\r\n"},
        {"a 64 KB address", "GET /play/" + QByteArray(65536, 'a') + " HTTP/1.1\r\nHost: club\r\n" + basicAuth() + "\r\n"},
        {"2,000 headers", "GET /play/Information.dat HTTP/1.1\r\nHost: club\r\n" + QByteArray("X: y\r\n").repeated(2000)
                              + basicAuth() + "\r\n"},
    };
    for (const auto &c : cases) {
        RawSocket socket;
        ASSERT_TRUE(socket.connectTo(club.webPort));
        // The send result is ignored on purpose, because a club that stops reading early may reset
        // the connection partway.
        socket.send(c.request); // the club may close before it is all sent
        const int status = httpStatus(socket.readAnswer());
        // Status 431 (header too large), 414 (URI too long) and 0 (no readable answer, e.g. the
        // connection was closed) all count as a refusal.
        EXPECT_TRUE(status == 431 || status == 414 || status == 0) << c.name << " " << status;
    }
    // A request of normal size after the oversized ones shows the club still serves.
    EXPECT_EQ(httpGet(club.webPort, u"play/Information.dat"_qs).status, 200);
}

TEST(ClubWebAttack, IdleConnectionsLeaveTheMemberCheckFast)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada}));
    // 2,000 connections that never send a byte: 16 from each of 125 hosts.
    std::vector<std::unique_ptr<RawSocket>> idle;
    for (int i = 0; i < 2000; ++i) {
        const QByteArray from = "127.0.1." + QByteArray::number(2 + i / 16);
        auto socket = std::make_unique<RawSocket>();
        // Connections the club or the system refuses are dropped, so the reported count may be
        // lower than 2000.
        if (socket->connectTo(club.webPort, from.constData()))
            idle.push_back(std::move(socket));
    }
    report("idle connections opened", double(idle.size()), "");
    const auto [ms, passed] = timedCheck(club.webPort, kYamada, kYamada.password);
    report("member check beside 2,000 idle connections", double(ms), "ms");
    EXPECT_TRUE(passed);
    // The game server still greets.
    LineClient game;
    // The game port is a separate listener and must still send its first "SelectCorner" line while
    // the idle sockets stay open.
    ASSERT_TRUE(game.connectTo(club.gamePort));
    EXPECT_TRUE(game.waitFor(u"SelectCorner"_qs));
}

TEST(ClubWebAttack, SlowRequestsAreCutByTheirTimeouts)
{
    ClubProcess club;
    // The fourth start argument sets an idle time-out of 1 s and a whole-request time-out of 2 s,
    // so both cuts happen well within kWaitMs.
    ASSERT_TRUE(club.start({kYamada}, {}, {}, {u"idleTimeoutSeconds=1"_qs, u"requestTimeoutSeconds=2"_qs}));
    // `silent` tests the idle time-out and `dribble` tests the request time-out.
    RawSocket silent, dribble;
    ASSERT_TRUE(silent.connectTo(club.webPort));
    ASSERT_TRUE(dribble.connectTo(club.webPort));
    ASSERT_TRUE(dribble.send("GET /play/Information.dat HTTP/1.1\r\nHost: club\r\n"));
    QElapsedTimer timer;
    timer.start();
    bool cut = false;
    // One header byte every 300 ms keeps it within the idle time-out; the
    // whole request may not take longer than two seconds.
    while (!cut && timer.elapsed() < kWaitMs) {
        // A failed send also means the club has already closed the connection.
        if (!dribble.send("X"))
            cut = true;
        else
            cut = dribble.closedWithin(300);
    }
    EXPECT_TRUE(cut);
    report("slow request cut after", double(timer.elapsed()), "ms");
    // `silent` sent nothing at all, so the 1 s idle time-out should have closed it by now.
    EXPECT_TRUE(silent.closedWithin(kWaitMs));
}

TEST(ClubWebAttack, ABurstOfWrongPasswordsIsCutAtTheLimit)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada}, {}, {}, {u"maxConnectionsPerAddress=100"_qs}));
    // 59 wrong passwords at once from one address; those refused as busy
    // are sent again at once, until every one was answered; then the right one.
    QList<int> guesses;
    for (int i = 0; i < 59; ++i)
        guesses.append(i);
    int rounds = 0, busy = 0;
    // The cap of 100 rounds keeps a club that always answers busy from looping forever.
    while (!guesses.isEmpty() && rounds < 100) {
        ++rounds;
        std::vector<std::pair<int, std::unique_ptr<RawSocket>>> burst;
        for (const int i : std::as_const(guesses)) {
            auto socket = std::make_unique<RawSocket>();
            ASSERT_TRUE(socket->connectTo(club.webPort));
            ASSERT_TRUE(socket->send(checkRequest(kYamada.id, QStringLiteral("guess%1").arg(i))));
            burst.emplace_back(i, std::move(socket));
        }
        guesses.clear();
        for (auto &[i, socket] : burst) {
            const QByteArray answer = socket->readAnswer();
            // A busy answer is not a verdict on the password, so that guess is sent again in the
            // next round.
            if (httpStatus(answer) == 503) {
                guesses.append(i);
                ++busy;
            } else {
                // Every answered wrong password must get the plain "not found" body.
                EXPECT_EQ(httpBody(answer), "not found");
            }
        }
    }
    EXPECT_TRUE(guesses.isEmpty());
    report("bursts needed to have 59 wrong passwords answered", rounds, "");
    report("answers busy on the way", busy, "");
    // After 59 wrong passwords, even the correct one must fail for this ID.
    EXPECT_FALSE(timedCheck(club.webPort, kYamada, kYamada.password).second);
}

TEST(ClubWebAttack, AFloodOfChecksFromManyAddressesLeavesAMemberAShare)
{
    ClubProcess club;
    // With 20 per address, each of 30 addresses sends 19 checks, 570 in all. That stays under both
    // caps. 100000 PBKDF2 iterations make every check expensive to hash.
    ASSERT_TRUE(club.start({kYamada}, {}, {}, {u"maxConnectionsPerAddress=20"_qs, u"maxConnections=1000"_qs},
                           {u"pbkdf2Iterations=100000"_qs}));
    const qint64 alone = timedCheck(club.webPort, kYamada, kYamada.password).first;
    // 30 addresses send 19 wrong checks each, all at once.
    std::vector<std::unique_ptr<RawSocket>> flood;
    for (int a = 0; a < 30; ++a)
        for (int i = 0; i < 19; ++i) {
            auto socket = std::make_unique<RawSocket>();
            const QByteArray from = "127.0.2." + QByteArray::number(2 + a);
            if (socket->connectTo(club.webPort, from.constData())
                && socket->send(checkRequest(kYamada.id, QStringLiteral("guess%1").arg(i))))
                flood.push_back(std::move(socket));
        }
    // The short wait lets the flood reach the club before the member's check.
    QTest::qWait(100);
    // The client waits 60 s for the answer.
    const auto [ms, passed] = timedCheck(club.webPort, kYamada, kYamada.password, 60000);
    EXPECT_TRUE(passed);
    report("one member check alone", double(alone), "ms");
    report("member check during 30 x 19 checks", double(ms), "ms");
    int busy = 0;
    for (auto &socket : flood)
        busy += httpStatus(socket->readAnswer(60000)) == 503;
    report("flood checks refused at once as busy", busy, "");
}

TEST(ClubWebAttack, AnUnknownIdCostsAsMuchAsAWrongPassword)
{
    ClubProcess club;
    // 200000 iterations make the hash dominate the time of each check.
    ASSERT_TRUE(club.start({kYamada}, {}, {}, {}, {u"pbkdf2Iterations=200000"_qs}));
    // Five timings are sorted and the middle one is taken, so a single slow or fast run does not
    // set the figure.
    const auto median = [&](const QString &id) {
        std::vector<qint64> times;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer timer;
            timer.start();
            EXPECT_EQ(httpBody(askFrom(club.webPort, "127.0.0.1", checkRequest(id, u"wrong"_qs))), "not found");
            times.push_back(timer.elapsed());
        }
        std::sort(times.begin(), times.end());
        return times[2];
    };
    const qint64 known = median(kYamada.id);
    const qint64 unknown = median(u"zzz99999"_qs);
    report("wrong password, known ID (median of 5)", double(known), "ms");
    // The bound below passes as long as the unknown ID takes at least a quarter of the known one.
    // For example, a known time of 400 ms needs an unknown time of at least 100 ms.
    report("unknown ID (median of 5)", double(unknown), "ms");
    // Both run the same hash: an unknown ID is no shortcut.
    EXPECT_GE(unknown * 4, known);
}

TEST(ClubWebAttack, TheWebServerSpeaksTlsWithTheConfiguredCertificate)
{
    ClubProcess club;
    const QString cert = club.dir.filePath(u"club.crt"_qs), key = club.dir.filePath(u"club.key"_qs);
    QProcess openssl;
    openssl.start(u"openssl"_qs, {u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-days"_qs,
                                  u"2"_qs, u"-subj"_qs, u"/CN=127.0.0.1"_qs, u"-addext"_qs,
                                  u"subjectAltName=IP:127.0.0.1"_qs, u"-keyout"_qs, key, u"-out"_qs, cert});
    // Without a working openssl binary the test is skipped, not failed.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl cannot make a test certificate";
    // The key is limited to its owner before the club is started with it.
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    // The certificate and key are given as plain file names inside the club's directory.
    ASSERT_TRUE(club.start({kYamada}, {}, {}, {u"certificate=club.crt"_qs, u"key=club.key"_qs}));

    QFile pem(cert);
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Only the freshly made certificate is trusted, so the reply succeeds only if the club
    // presents exactly that certificate.
    tls.setCaCertificates(QSslCertificate::fromData(pem.readAll()));
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/play/Information.dat").arg(club.webPort)));
    request.setSslConfiguration(tls);
    // The credentials are set by hand here, because this request goes through Qt's network stack
    // rather than a raw socket.
    request.setRawHeader("Authorization", "Basic " + QByteArray("kbz:gosrv").toBase64());
    QNetworkReply *reply = manager.get(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(reply->readAll().contains("kanri;https://127.0.0.1:"));
    // The reply returned by manager.get() is owned by the caller.
    delete reply;
    // Plain HTTP gets no page.
    EXPECT_EQ(httpStatus(askFrom(club.webPort, "127.0.0.1",
                                 "GET /play/Information.dat HTTP/1.1\r\nHost: club\r\n" + basicAuth() + "\r\n", 3000)),
              0);
}

TEST(ClubAttack, AMemberBlockedFromTheCommandLineLeavesWithinSeconds)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    LineClient yamada, sato;
    // Each member passes the web check before logging in to the game port.
    ASSERT_TRUE(memberCheck(club.webPort, kYamada.id, kYamada.password));
    ASSERT_TRUE(yamada.login(club.gamePort, u"gr;abc12345;山田 初段"_qs));
    ASSERT_TRUE(yamada.waitFor(u"/ENTRYNAME"_qs));
    ASSERT_TRUE(memberCheck(club.webPort, kSato.id, kSato.password));
    ASSERT_TRUE(sato.login(club.gamePort, u"gr;abc12346;佐藤 ２級"_qs));
    ASSERT_TRUE(sato.waitFor(u"/ENTRYNAME"_qs));
    // Yamada must see Sato enter before the deletion, so the later LOBYOUT can only come from the
    // block.
    ASSERT_TRUE(yamada.waitFor(u"/LOBYIN@abc12346"_qs));

    QElapsedTimer timer;
    timer.start();
    // The timer starts just before the command-line deletion, which must exit with code 0.
    ASSERT_EQ(club.admin({u"member"_qs, u"delete"_qs, kSato.id}, {}), 0);
    // He is told his ID is gone and leaves; the room sees him go.
    EXPECT_EQ(sato.waitFor(u"noscr"_qs), u"noscr"_qs);
    EXPECT_TRUE(sato.waitClosed());
    report("blocked member's session ended after", double(timer.elapsed()), "ms");
    EXPECT_TRUE(yamada.waitFor(u"/LOBYOUT@abc12346"_qs));
}

TEST(ClubAttack, SecretsAreReadableByTheirOwnerOnly)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada}));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The database the club created must carry no group or other read/write bits.
    EXPECT_EQ(QFile::permissions(club.dir.filePath(u"club.sqlite"_qs)) & others, QFileDevice::Permissions());

    const struct {
        const char *name;
        QFileDevice::Permissions mode;
    } cases[] = {
        {"readable by all", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther},
        {"writable by all", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther},
        {"readable by the group", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup},
    };
    // For each weak mode of the configuration, the admin tool must exit with code 2 and name the
    // command `chmod 600` in its output.
    for (const auto &c : cases) {
        ASSERT_TRUE(QFile::setPermissions(club.configPath, c.mode));
        QString out;
        EXPECT_EQ(club.admin({u"member"_qs, u"list"_qs}, {}, &out), 2) << c.name;
        EXPECT_TRUE(out.contains(u"chmod 600"_qs)) << out.toStdString();
    }
    // Restoring owner-only access lets the same command succeed again.
    ASSERT_TRUE(QFile::setPermissions(club.configPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(club.admin({u"member"_qs, u"list"_qs}, {}), 0);
}

} // namespace
