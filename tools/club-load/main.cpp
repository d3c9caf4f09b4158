// club-load: a load benchmark of kobanza-club.
//
//   club-load [--members N] [--changes K] [--interval MS] [--actors A]
//
// Starts the real kobanza-club on loopback with a temporary database of N
// members, signs every member on over HTTP, logs all N in to the general
// room over TCP, then lets A of them post and cancel waits at tables, one
// change every MS milliseconds, K changes in all. Every change is broadcast
// by the server to all N members; the time from sending a change to each
// member receiving its table line is recorded. Prints the percentiles of
// that delivery time and the server's resident memory (current and peak).

#include "clubconfig.h"
#include "wire/client_lines.h"
#include "wire/cp932.h"
#include "memberstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace kobanza;
using namespace kobanza::club;

namespace {

// Zero-padded ids keep one format per index: i = 42 gives "ldm00042" and handle "m0042"; the
// password "pass" plus i is used both when adding members and in the HTTP check, so both must stay
// in step.
QString memberId(int i) { return QStringLiteral("ldm%1").arg(i, 5, 10, QLatin1Char('0')); }
QString handle(int i) { return QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0')); }

// Returns the first number after the field name on its line of /proc/PID/status, in the kB that
// file reports; -1 when the file cannot be opened or the field is absent.
qint64 procStatusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Processor time (user + system) of a process in milliseconds.
qint64 cpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The command name in parentheses may hold spaces, so splitting starts after the last ')' and
    // its following space; index 0 is then the state field, making indices 11 and 12 the user and
    // system ticks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const long tick = sysconf(_SC_CLK_TCK);
    // Ticks become milliseconds: 250 ticks at 100 ticks per second give 2500 ms.
    return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1000 / tick;
}

int argValue(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    // A flag without a following value falls back; a value that is not a number gives 0 from
    // toInt.
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int members = argValue(args, QStringLiteral("--members"), 1000);
    const int changes = argValue(args, QStringLiteral("--changes"), 400);
    const int intervalMs = argValue(args, QStringLiteral("--interval"), 25);
    // Actor a sends from client a and waits at table a + 1, so there cannot be more actors than
    // members.
    const int actors = std::min(argValue(args, QStringLiteral("--actors"), 10), members);

    QTemporaryDir dir;
    const QString configPath = dir.filePath(QStringLiteral("club.ini"));
    {
        QFile ini(configPath);
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        // Port 0 lets the system pick both ports, which are then read from the server's output;
        // the connection limits are members + 100 because every client comes from the one loopback
        // address.
        ini.write(QStringLiteral("[game]\naddress=127.0.0.1\nport=0\nmaxConnections=%1\n"
                                 "maxConnectionsPerAddress=%1\n[web]\naddress=127.0.0.1\nport=0\n"
                                 "[database]\npath=club.sqlite\n[security]\npbkdf2Iterations=1000\n")
                      .arg(members + 100)
                      .toUtf8());
    }
    ClubConfig config;
    QString error;
    if (!ClubConfig::load(configPath, config, error)) {
        std::fprintf(stderr, "club-load: %s\n", qPrintable(error));
        return 1;
    }
    {
        // The store lives in its own block, so it is closed before the server process opens the
        // same database.
        MemberStore store(config.databasePath);
        if (!store.open(error))
            return 1;
        for (int i = 0; i < members; ++i) {
            Member m;
            m.userId = memberId(i);
            m.fullName = QStringLiteral("Load Member %1").arg(i);
            m.handle = handle(i);
            m.points = 1500 + i % 1000;
            // An empty string from add means the member was stored; anything else is the reason it
            // was not.
            const QString why = store.add(m, QStringLiteral("pass%1").arg(i), 1000);
            if (!why.isEmpty()) {
                std::fprintf(stderr, "club-load: %s\n", qPrintable(why));
                return 1;
            }
        }
    }

    QProcess server;
    server.start(QStringLiteral(KOBANZA_CLUB_BINARY), {QStringLiteral("--config"), configPath});
    if (!server.waitForStarted(10000))
        return 1;
    int gamePort = 0, webPort = 0;
    QByteArray out;
    // Output may arrive in pieces, so it is gathered in out and searched again after each read
    // until both the game and the web port have been found.
    while (gamePort == 0 || webPort == 0) {
        if (!server.waitForReadyRead(10000)) {
            std::fprintf(stderr, "club-load: the server did not start: %s\n", server.readAllStandardError().constData());
            return 1;
        }
        out += server.readAllStandardOutput();
        const QString text = QString::fromUtf8(out);
        if (auto m = QRegularExpression(QStringLiteral("port (\\d+)\n")).match(text); m.hasMatch())
            gamePort = m.captured(1).toInt();
        if (auto m = QRegularExpression(QStringLiteral("http://[^:]+:(\\d+)/")).match(text); m.hasMatch())
            webPort = m.captured(1).toInt();
    }
    const qint64 serverPid = server.processId();
    std::printf("club-load: kobanza-club pid %lld, game port %d, %d members, %d changes every %d ms by %d actors\n",
                serverPid, gamePort, members, changes, intervalMs, actors);
    std::fflush(stdout);
    const qint64 rssIdleKb = procStatusKb(serverPid, "VmRSS:");

    // 1. Member checks over HTTP (opens the game server to this address).
    QElapsedTimer clock;
    clock.start();
    {
        QNetworkAccessManager http;
        int pending = 0, next = 0, failed = 0;
        // The lambda takes itself as a parameter so a finished reply can start the next request;
        // at most six requests are pending at once, and the event loop is left once the last reply
        // is in.
        const auto issue = [&](auto &&self) -> void {
            while (pending < 6 && next < members) {
                QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/cgibin/Manager.cgi?UserID=%2&Password=pass%3")
                                                 .arg(webPort)
                                                 .arg(memberId(next))
                                                 .arg(next)));
                request.setRawHeader("Authorization", "Basic " + QByteArray("kbz:gosrv").toBase64());
                QNetworkReply *reply = http.get(request);
                ++pending;
                ++next;
                QObject::connect(reply, &QNetworkReply::finished, [&, reply, self] {
                    // A reply counts as failed on a network error or when its body contains "not
                    // found".
                    if (reply->readAll().contains("not found") || reply->error() != QNetworkReply::NoError)
                        ++failed;
                    reply->deleteLater();
                    --pending;
                    self(self);
                    if (pending == 0 && next == members)
                        QCoreApplication::exit(0);
                });
            }
        };
        issue(issue);
        app.exec();
        if (failed) {
            std::fprintf(stderr, "club-load: %d member checks failed\n", failed);
            return 1;
        }
    }
    std::printf("club-load: %d member checks in %lld ms\n", members, clock.elapsed());
    std::fflush(stdout);

    // 2. Everybody enters the general room. The members are plain
    // non-blocking sockets on one epoll set, so that the measuring side
    // costs little next to the server.
    struct RawClient {
        int fd = -1;
        std::string buffer;
        bool loggedIn = false;
        // The k-th table line a client receives for table t is paired with the k-th send time
        // recorded for t.
        std::vector<int> seen; // table lines received per table
    };
    std::vector<RawClient> clients(static_cast<size_t>(members));
    std::vector<std::vector<qint64>> sentAt(static_cast<size_t>(actors)); // per table: send time of each change
    std::vector<qint64> delays;
    delays.reserve(size_t(members) * size_t(changes));
    const auto nowUs = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const int ep = epoll_create1(0);
    for (int i = 0; i < members; ++i) {
        RawClient &c = clients[size_t(i)];
        c.seen.assign(size_t(actors), 0);
        c.fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(quint16(gamePort));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (connect(c.fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            std::perror("club-load: connect");
            return 1;
        }
        // The connect above runs while the socket is still blocking; only reading is non-blocking,
        // so one epoll loop serves every client.
        fcntl(c.fd, F_SETFL, fcntl(c.fd, F_GETFL) | O_NONBLOCK);
        epoll_event ev{};
        ev.events = EPOLLIN;
        // The event carries the client's index, which pollOnce passes to readClient.
        ev.data.u32 = uint32_t(i);
        epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
    }
    // The line is encoded to CP932 and ended with CR; the result is true only when the whole line
    // went out in one send.
    const auto sendLine = [](int fd, const QString &line) {
        const QByteArray bytes = cp932::encode(line) + "\r";
        return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    };

    int loggedIn = 0;
    qint64 expectedDeliveries = 0, deliveries = 0;
    bool measuring = false;
    // Reads what arrived on client i and handles its complete lines.
    const auto readClient = [&](int i) {
        RawClient &me = clients[size_t(i)];
        char chunk[65536];
        for (;;) {
            // Reading stops when recv returns 0 or fails, which on a non-blocking socket includes
            // there being nothing left to read.
            const ssize_t n = ::recv(me.fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            me.buffer.append(chunk, size_t(n));
        }
        size_t end;
        // Only complete CR LF lines are handled; an unfinished tail stays in the buffer for the
        // next read.
        while ((end = me.buffer.find("\r\n")) != std::string::npos) {
            const std::string line = me.buffer.substr(0, end);
            me.buffer.erase(0, end + 2);
            if (!me.loggedIn) {
                // Before login, the prompt containing "SelectCorner" is answered with a login to
                // room "gr", and a line starting "/ENTRYNAME" marks the member as in the room.
                if (line.find("SelectCorner") != std::string::npos)
                    sendLine(me.fd, wire::RoomLoginLine(QStringLiteral("gr"), memberId(i), handle(i), QStringLiteral("5級")));
                else if (line.rfind("/ENTRYNAME", 0) == 0) {
                    me.loggedIn = true;
                    ++loggedIn;
                }
                continue;
            }
            // Only lines with "wait" or "vacant", read while measuring, are timed; their first
            // three characters are the table number, so "003…" is table index 2.
            if (!measuring || line.size() < 4
                || (line.find("wait") == std::string::npos && line.find("vacant") == std::string::npos))
                continue;
            const int table = std::atoi(line.substr(0, 3).c_str()) - 1;
            if (table < 0 || table >= actors)
                continue;
            // Lines beyond the changes sent for that table are counted in seen but not timed.
            const int seen = me.seen[size_t(table)]++;
            if (seen < int(sentAt[size_t(table)].size())) {
                delays.push_back(nowUs() - sentAt[size_t(table)][size_t(seen)]);
                ++deliveries;
            }
        }
    };
    std::vector<epoll_event> events(1024);
    const auto pollOnce = [&](int timeoutMs) {
        const int n = epoll_wait(ep, events.data(), int(events.size()), timeoutMs);
        for (int k = 0; k < n; ++k)
            readClient(int(events[size_t(k)].data.u32));
    };

    clock.restart();
    while (loggedIn < members && clock.elapsed() < 300000)
        pollOnce(100);
    if (loggedIn < members) {
        std::fprintf(stderr, "club-load: only %d of %d members logged in\n", loggedIn, members);
        return 1;
    }
    std::printf("club-load: %d members in the room after %lld ms\n", members, clock.elapsed());
    std::fflush(stdout);
    // Let the arrival announcements drain before measuring.
    for (qint64 quiet = nowUs(); nowUs() - quiet < 500000;)
        pollOnce(50);
    const qint64 rssRoomKb = procStatusKb(serverPid, "VmRSS:");

    // 3. Table changes: actor a posts and cancels a wait at table a + 1.
    measuring = true;
    // Every change goes to every member, the actor included: 400 changes to 1000 members expect
    // 400000 deliveries.
    expectedDeliveries = qint64(changes) * members;
    std::vector<bool> waiting(static_cast<size_t>(actors), false);
    const qint64 serverCpuBefore = cpuMs(serverPid);
    const qint64 ownCpuBefore = cpuMs(QCoreApplication::applicationPid());
    clock.restart();
    const qint64 startUs = nowUs();
    int sent = 0;
    while (deliveries < expectedDeliveries && clock.elapsed() < 300000) {
        // Send times follow a fixed schedule from the start, so one late send does not delay the
        // rest: with 25 ms, change 4 is due 100 ms after the start.
        const qint64 due = startUs + qint64(sent) * intervalMs * 1000;
        if (sent < changes && nowUs() >= due) {
            // Actors take turns; each one alternately posts a wait at its table and leaves it with
            // ChannelOutLine("*"), and the send time is recorded just before sending.
            const int a = sent % actors;
            sentAt[size_t(a)].push_back(nowUs());
            const QString line = waiting[size_t(a)]
                                     ? wire::ChannelOutLine(QStringLiteral("*"))
                                     : wire::TableEntryLine({false, a + 1, false, handle(a) + QStringLiteral(" 5級"), {}});
            waiting[size_t(a)] = !waiting[size_t(a)];
            sendLine(clients[size_t(a)].fd, line);
            ++sent;
            continue;
        }
        // While changes remain, the poll waits only until the next one is due; after the last it
        // waits 100 ms at a time for the remaining deliveries.
        const qint64 waitMs = sent < changes ? std::max<qint64>(0, (due - nowUs()) / 1000) : 100;
        pollOnce(int(waitMs));
    }
    // The run fails when fewer than the expected deliveries arrived before the 300-second limit.
    const int rc = deliveries == expectedDeliveries ? 0 : 1;
    const qint64 elapsedMs = clock.elapsed();
    const qint64 serverCpu = cpuMs(serverPid) - serverCpuBefore;
    const qint64 ownCpu = cpuMs(QCoreApplication::applicationPid()) - ownCpuBefore;
    // VmHWM is the server's peak resident memory over its whole life, not only during the changes.
    const qint64 rssPeakKb = procStatusKb(serverPid, "VmHWM:");
    const qint64 rssEndKb = procStatusKb(serverPid, "VmRSS:");
    if (rc != 0)
        std::fprintf(stderr, "club-load: only %lld of %lld deliveries arrived\n", deliveries, expectedDeliveries);

    std::sort(delays.begin(), delays.end());
    // Percentiles take the sorted delay at index p/100·n, capped at n − 1, in milliseconds: with
    // 400000 delays, p99 is element 396000.
    const auto pct = [&](double p) {
        if (delays.empty())
            return 0.0;
        const size_t at = std::min(delays.size() - 1, size_t(p / 100.0 * double(delays.size())));
        return double(delays[at]) / 1000.0;
    };
    std::printf("club-load: %zu deliveries of %d table changes to %d members\n", delays.size(), changes, members);
    std::printf("club-load: delivery ms  p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", pct(50), pct(90), pct(99),
                delays.empty() ? 0.0 : double(delays.back()) / 1000.0);
    std::printf("club-load: %lld ms of changes; processor time: server %lld ms, the %d clients %lld ms\n",
                elapsedMs, serverCpu, members, ownCpu);
    std::printf("club-load: server memory  idle %.1f MB  with the room %.1f MB  after the changes %.1f MB  peak %.1f MB\n",
                double(rssIdleKb) / 1024, double(rssRoomKb) / 1024, double(rssEndKb) / 1024, double(rssPeakKb) / 1024);
    // The clients' sockets are closed before the server is killed and waited for.
    for (RawClient &c : clients)
        ::close(c.fd);
    server.kill();
    server.waitForFinished(10000);
    return rc == 0 ? 0 : 1;
}
