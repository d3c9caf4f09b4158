#pragma once

#include "printers.h"
#include "ports/clock.h"
#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "ports/http.h"
#include "ports/sound.h"
#include "ports/timers.h"
#include "ports/transport.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace kobanza::testing {

// An in-memory connection: each queued read is what one readAll returns.
// An empty queued read stands for a tick in which nothing arrives: asking
// for the available bytes then answers 0 and uses it up.
class FakeTransport final : public Transport {
public:
    void connectToHost(const QString &host, quint16 port) override;
    void close() override { ++closes; connected = false; }
    bool write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override;
    bool readAll(QByteArray &out) override;
    int errorNumber() const override { return error; }

    void queueRead(const QByteArray &bytes) { reads.push_back(bytes); }
    // The next read fails with this error number.
    void failNextRead(int number) { readFailures.push_back(number); }
    // Every line written so far, decoded, without its CR.
    QStringList sentLines() const;

    mutable std::deque<QByteArray> reads;
    std::deque<int> readFailures;
    QByteArray written;
    QStringList connects; // "host:port"
    int closes = 0;
    bool connected = false;
    int error = 0;
};

// Scripted HTTP: each get() is recorded; the test answers it.
class FakeHttp final : public HttpClient {
public:
    void get(const Request &request) override { requests.push_back(request); m_body.clear(); m_pos = 0; }
    QByteArray read(qint64 maxBytes) override;

    // Runs the progress states of a successful answer with this body.
    void answer(const QByteArray &body);
    // Runs the progress states of a failed request.
    void fail();
    void state(int s) { if (onState) onState(s); }

    std::vector<Request> requests;
    qint64 largestRead = 0;

private:
    QByteArray m_body;
    qint64 m_pos = 0;
};

class FakeTimer;

// Timers on a manual clock: advance() fires every tick that falls due.
class FakeTimers final : public Timers {
public:
    std::unique_ptr<Timer> create(int intervalMs) override;
    void advance(qint64 ms);

private:
    friend class FakeTimer;
    std::vector<FakeTimer *> m_timers; // in creation order
    qint64 m_now = 0;
};

// Records what was shown; answers yes/no questions from a script.
class FakeDialogs final : public Dialogs {
public:
    void inform(const QString &text) override { shown.append(text); }
    bool askYesNo(const QString &text) override;
    QString askSaveFileName(const QString &title, const QString &suggested, const QString &filter) override;
    QString askOpenFileName(const QString &title, const QString &filter) override;

    QStringList shown;      // informs and questions, in order
    std::deque<bool> answers; // unscripted questions are answered no
    std::deque<QString> fileNames;
};

// Records the URLs opened and the programs started (nothing really runs).
class FakeDesktop final : public Desktop {
public:
    void openUrl(const QString &url) override { urls.append(url); }
    bool startProgram(const QString &path) override;
    bool composeMail(const QStringList &attachments) override
    {
        mails.append(attachments);
        return mailAvailable;
    }

    QStringList urls;
    QList<QStringList> mails; // the attachments of each message composed
    bool mailAvailable = true;
    QStringList programs;
    qint64 programBytes = -1; // size of the last program file when it was started
};

// Records the sounds played, in order; a beep is recorded as "beep".
class FakeSound final : public Sound {
public:
    void play(const QString &name) override { played.append(name); }
    void beep() override { played.append(QStringLiteral("beep")); }

    QStringList played;
};

class FakeClock final : public Clock {
public:
    QDateTime now() const override { return time; }
    QDateTime time = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
};

} // namespace kobanza::testing
