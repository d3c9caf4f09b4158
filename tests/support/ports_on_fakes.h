#pragma once

// Every port a controller takes, on fakes, with the one server link over
// the in-memory connection: what a controller test builds its window from.
// Derive a fixture from it (or hold one) and hand its members to the
// controller; the manual timers run a window's ticks in microseconds.

#include "fakes.h"
#include "files/local_files.h"
#include "link/link.h"
#include "wire/cp932.h"

#include <QStringList>
#include <QTemporaryDir>

namespace kobanza::testing {

struct PortsOnFakes {
    // The lines the club sends, each as it arrives (CP932, CR LF), read in
    // the controller's next tick.
    void receive(const QString &line) { transport.queueRead(cp932::encode(line) + "\r\n"); }
    void receive(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += cp932::encode(l) + "\r\n";
        transport.queueRead(bytes);
    }

    // The lines sent since the last call, decoded, without their CR.
    QStringList sent()
    {
        const QStringList all = transport.sentLines();
        const QStringList fresh = all.mid(m_seen);
        m_seen = int(all.size());
        return fresh;
    }

    // `n` ticks of `ms` milliseconds on the manual clock.
    void ticks(int n, int ms)
    {
        for (int i = 0; i < n; ++i)
            timers.advance(ms);
    }
    void seconds(int n) { timers.advance(qint64(n) * 1000); }

    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeClock clock;
    FakeSound sound;
    FakeHttp http;
    FakeDesktop desktop;
    Link link{transport, dialogs, files};

private:
    int m_seen = 0;
};

} // namespace kobanza::testing
