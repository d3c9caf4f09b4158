// The link and the HTTP fetch over real loopback sockets.
#include "app/qt_http_client.h"
#include "app/qt_transport.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "link/greeting.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "fakes.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

void app()
{
    // Static argc and argv outlive the application object, which Qt requires of the arguments
    // passed to QCoreApplication; the instance check creates only one per process.
    static int argc = 1;
    static char name[] = "link_e2e";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

constexpr int kWaitMs = 10000; // only a bound for a broken run; passing runs take milliseconds

TEST(LinkEndToEnd, GreetingLoginAndLinesCutAtRandomPlaces)
{
    app();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket *peer = nullptr;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        // The greeting is written as soon as a client connects, so the first tick after the bytes
        // arrive can report Greeted.
        peer->write("SelectCorner\r\n");
    });

    QTemporaryDir dir;
    LocalFiles files(dir.path());
    QtTransport transport;
    FakeDialogs dialogs;
    Link link(transport, dialogs, files);
    link.setServerHost(u"127.0.0.1"_qs);
    link.setServerPort(server.serverPort());
    GreetingWatch watch(link, files, dialogs);
    watch.begin(false);

    // The start window ticks every second; here the tick comes once the text is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return transport.bytesAvailable() > 0; }, kWaitMs));
    ASSERT_EQ(watch.tick(), GreetingWatch::Step::Greeted);
    link.sendMessage(u"gr;abc12345;山田 ５級"_qs);

    QByteArray received;
    // The login line may arrive in several pieces, so reads are collected until the closing '\r';
    // the expected bytes show that a sent line ends in '\r' alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { received += peer->readAll(); return received.endsWith('\r'); }, kWaitMs));
    EXPECT_EQ(received, cp932::encode(u"gr;abc12345;山田 ５級\r"));

    // 300 lines with two-byte characters, sent in pieces cut at random bytes.
    QStringList lines;
    QByteArray stream;
    for (int i = 0; i < 300; ++i) {
        // The field width of 5 with zero fill gives ids such as "abc00007" for i = 7.
        lines.append(u"/LOBYIN@abc%1;名前%2 九段"_qs.arg(i, 5, 10, QChar(u'0')).arg(i));
        stream += cp932::encode(lines.last()) + "\r\n";
    }
    // A fixed seed keeps the cut points, and so any failure, repeatable from run to run.
    QRandomGenerator rng(12345);
    QStringList got;
    qsizetype pos = 0;
    while (pos < stream.size()) {
        // Each piece is 1 to 200 bytes and is clipped to what remains, so pieces can split a
        // two-byte character or a CRLF.
        const qsizetype n = std::min<qsizetype>(stream.size() - pos, 1 + rng.bounded(200));
        peer->write(stream.mid(pos, n));
        peer->flush();
        pos += n;
        // qWait(0) lets the event loop move the written bytes to the client socket before the
        // poll.
        QTest::qWait(0);
        link.poll([&](const QString &m) { got.append(m); return true; });
    }
    // Lines still buffered after the last piece are drained here until all 300 are in.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        link.poll([&](const QString &m) { got.append(m); return true; });
        return got.size() >= lines.size();
    }, kWaitMs));
    EXPECT_EQ(got, lines);
    EXPECT_EQ(link.receiveError(), 0);

    // The server goes away: reading now reports the wrong connection state.
    peer->disconnectFromHost();
    // receiveMessages() is called again until the disconnect is seen, and it is then reported as
    // error 1 with the transport's wrong-state number.
    ASSERT_TRUE(QTest::qWaitFor([&] { link.receiveMessages(); return link.receiveError() != 0; }, kWaitMs));
    EXPECT_EQ(link.receiveError(), 1);
    EXPECT_EQ(link.receiveErrorNumber(), Transport::kWrongStateError);
}

// A one-shot HTTP server answering every request with a fixed reply.
struct TinyHttp {
    QTcpServer server;
    QByteArray reply;
    QByteArray lastRequest;

    TinyHttp()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                lastRequest += s->readAll();
                if (lastRequest.contains("\r\n\r\n")) {
                    s->write(reply);
                    s->disconnectFromHost();
                }
            });
        });
    }
    QString url(const QString &path) const
    {
        return u"http://127.0.0.1:%1/%2"_qs.arg(server.serverPort()).arg(path);
    }
    static QByteArray response(int status, const QByteArray &body)
    {
        // Content-Length is taken from the body size, and "Connection: close" matches the
        // disconnect after the write.
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
};

// A fresh FetchRun is built per case. The members depend on those declared before them, with fetch
// last.
struct FetchRun {
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    Link link{transport, dialogs, files};
    QtHttpClient http;
    WebFetch fetch{http, link};

    bool run(const QString &url, qint64 limit = WebFetch::kTextBodyLimit)
    {
        fetch.fetchUrl(url, limit);
        // Returns false only when neither completed() nor failed() turns true within kWaitMs.
        return QTest::qWaitFor([&] { return fetch.completed() || fetch.failed(); }, kWaitMs);
    }
};

TEST(HttpEndToEnd, CompleteOnlyWithStatus200)
{
    app();
    TinyHttp web;
    // Only 200 counts as a complete fetch. A redirect, a client error and a server error all end
    // as failed.
    const struct { int status; bool complete; } cases[] = {{200, true}, {404, false}, {500, false}, {302, false}};
    for (const auto &c : cases) {
        web.reply = TinyHttp::response(c.status, "\x8b\xe3\x92\x69 body");
        FetchRun r;
        ASSERT_TRUE(r.run(web.url(u"play/Information.dat"_qs))) << c.status;
        EXPECT_EQ(r.fetch.completion() == WebFetch::Completion::Once, c.complete) << c.status;
        EXPECT_EQ(r.fetch.failed(), !c.complete) << c.status;
        if (c.complete) {
            r.fetch.readFetchedBody();
            EXPECT_EQ(r.fetch.body(), u"九段 body"_qs);
        }
    }
}

TEST(HttpEndToEnd, SendsTheCredentialsAndRefusesOversizedBodies)
{
    app();
    TinyHttp web;
    web.reply = TinyHttp::response(200, QByteArray(5000, 'x'));
    FetchRun r;
    // The 5000-byte body is over the 4096 limit, so the fetch fails with completion None. The
    // request must still carry Basic authorization with the default user and password in base64.
    ASSERT_TRUE(r.run(web.url(u"cgibin/Manager.cgi?UserID=a&Password=b"_qs), 4096));
    EXPECT_TRUE(r.fetch.failed());
    EXPECT_EQ(r.fetch.completion(), WebFetch::Completion::None);
    const QByteArray expected = "Authorization: Basic " +
        (WebCredentials::kDefaultUser + u':' + WebCredentials::kDefaultPassword).toUtf8().toBase64();
    EXPECT_TRUE(web.lastRequest.contains(expected)) << web.lastRequest.toStdString();
}

TEST(HttpEndToEnd, UnreachableServerRaisesTheErrorFlag)
{
    app();
    quint16 port;
    {
        // The probe takes a free port from the system and releases it at the end of the scope, so
        // the later fetch finds nothing listening there.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    FetchRun r;
    ASSERT_TRUE(r.run(u"http://127.0.0.1:%1/x"_qs.arg(port)));
    EXPECT_TRUE(r.fetch.failed());
}

} // namespace
