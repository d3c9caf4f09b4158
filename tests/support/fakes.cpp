/*
 * Test doubles that record what the code under test does and play back scripted input.
 * FakeTransport keeps the bytes written and hands out queued reads and read failures. FakeHttp
 * feeds a body through a series of progress states, FakeTimers fires timer ticks on a manual
 * clock, and FakeDialogs and FakeDesktop log what was shown or started.
 */
#include "fakes.h"

#include "wire/cp932.h"

#include <QFile>
#include <algorithm>

namespace kobanza::testing {

void FakeTransport::connectToHost(const QString &host, quint16 port)
{
    connects.append(host + u':' + QString::number(port));
    connected = true;
}

bool FakeTransport::write(const QByteArray &bytes)
{
    // Writing before connectToHost fails with kWrongStateError, as an unconnected socket would.
    if (!connected) {
        error = kWrongStateError;
        return false;
    }
    written.append(bytes);
    return true;
}

qint64 FakeTransport::bytesAvailable() const
{
    if (reads.empty())
        return 0;
    // A queued empty read is used up here, answering 0 once; a non-empty one stays until readAll
    // takes it.
    const qint64 n = reads.front().size();
    if (n == 0)
        reads.pop_front();
    return n;
}

bool FakeTransport::readAll(QByteArray &out)
{
    out.clear();
    // Scripted failures come before queued data; a success with nothing queued returns true with
    // an empty result.
    if (!readFailures.empty()) {
        error = readFailures.front();
        readFailures.pop_front();
        return false;
    }
    if (!reads.empty()) {
        out = reads.front();
        reads.pop_front();
    }
    return true;
}

QStringList FakeTransport::sentLines() const
{
    // Splits on CR and drops the empty piece after the last one, e.g. "A\rB\r" gives A and B.
    QStringList lines = cp932::decode(written).split(u'\r');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray FakeHttp::read(qint64 maxBytes)
{
    largestRead = std::max(largestRead, maxBytes);
    const QByteArray chunk = m_body.mid(m_pos, maxBytes);
    m_pos += chunk.size();
    return chunk;
}

void FakeHttp::answer(const QByteArray &body)
{
    // The body is set before any state is reported, so a handler may read it from the first state
    // on.
    m_body = body;
    m_pos = 0;
    for (int s : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
        state(s);
}

void FakeHttp::fail()
{
    for (int s : {1, 2, 3, 11})
        state(s);
}

// Registers with its owner on construction and leaves on destruction, so advance only sees live
// timers; start schedules a tick one interval after the manual now.
class FakeTimer final : public Timer {
public:
    FakeTimer(FakeTimers &owner, int interval)
        : m_owner(owner), m_interval(interval)
    {
        m_owner.m_timers.push_back(this);
    }
    ~FakeTimer() override
    {
        auto &v = m_owner.m_timers;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    void start() override { m_active = true; m_due = m_owner.m_now + m_interval; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setInterval(int ms) override { m_interval = ms; if (m_active) start(); }
    int interval() const override { return m_interval; }

    FakeTimers &m_owner;
    int m_interval;
    bool m_active = false;
    qint64 m_due = 0;
};

std::unique_ptr<Timer> FakeTimers::create(int intervalMs)
{
    return std::make_unique<FakeTimer>(*this, intervalMs);
}

// Fires due ticks one at a time in time order, rescanning after each because a tick may change the
// timers; on equal times the earlier-created timer wins. Timers of 100 and 250 started at 0,
// advanced by 300, fire at 100, 200, 250 and 300.
void FakeTimers::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        // The earliest due tick among active timers, first created first.
        FakeTimer *next = nullptr;
        for (FakeTimer *t : m_timers)
            if (t->m_active && t->m_due <= end && (!next || t->m_due < next->m_due))
                next = t;
        if (!next)
            break;
        m_now = next->m_due;
        // Intervals below 1 count as 1 ms, so a zero interval cannot fire forever at one time.
        next->m_due += std::max(next->m_interval, 1);
        if (next->onTick)
            next->onTick(); // may stop, restart or destroy timers
    }
    m_now = end;
}

bool FakeDesktop::startProgram(const QString &path)
{
    programs.append(path);
    // The size is taken when the program starts, so a test can check that file; -1 when no file
    // exists there.
    programBytes = QFile::exists(path) ? QFile(path).size() : -1;
    return true;
}

bool FakeDialogs::askYesNo(const QString &text)
{
    shown.append(text);
    if (answers.empty())
        return false; // an unscripted question is answered "いいえ"
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

QString FakeDialogs::askOpenFileName(const QString &title, const QString &filter)
{
    // Open and save share one script of names, and both record the title in shown.
    return askSaveFileName(title, QString(), filter); // the same scripted names
}

QString FakeDialogs::askSaveFileName(const QString &title, const QString &, const QString &)
{
    shown.append(title);
    if (fileNames.empty())
        return {};
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

} // namespace kobanza::testing
