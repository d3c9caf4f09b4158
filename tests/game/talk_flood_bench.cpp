// How long the game window and the watching window, each with its view
// shown offscreen, keep the event loop from running while the table's talk
// arrives at the club's limits: 45 lines a second, each as long as the club
// lets a line be (8 KB with its line end), for 60 simulated seconds; how
// long a burst of 20,000 lines read in one tick holds it; and how long one
// talk line of 10 MB does.
//
// Not a test: build/tests/game/talk_flood_bench. Each flood runs once; its
// counters are the worst tick (receiving a tick's lines, the controller's
// changes, the view's drawing and the events that follow), the worst tick
// of the first and of the last ten seconds (a stall that grows with the
// history shows there), the mean tick, the worst tick per line it read, and
// the worst tick in this thread's processor time (the same stall without
// what other programs took of the machine meanwhile).
#include "fakes.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "game/game_window_view.h"
#include "game/watching.h"
#include "game/watching_view.h"
#include "gui_application.h"
#include "link/link.h"
#include "members/talk_box.h"
#include "members/talk_history.h"
#include "wire/cp932.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

constexpr int kLinesPerSecond = 45;  // the club's own limit is 50
constexpr int kLineBytes = 8192;      // the club's longest line, CR LF included
constexpr qsizetype kHugeChars = 10 * 1024 * 1024;

const QString kOpponent = QStringLiteral("佐藤 ２級:");

// A talk line of `prefix` and text that is kLineBytes long in CP932 with its
// CR LF: Japanese and Latin words, as members write.
QByteArray clubLine(const QString &prefix, int serial)
{
    const QString words = QStringLiteral("そこは打ち過ぎでしょう move %1 なるほど、 ");
    QString line = prefix + QString::number(serial) + u' ';
    QByteArray bytes = cp932::encode(line);
    while (true) {
        const QString more = words.arg(serial);
        const QByteArray next = cp932::encode(more);
        if (bytes.size() + next.size() + 2 > kLineBytes)
            break;
        line += more;
        bytes += next;
    }
    while (bytes.size() + 2 < kLineBytes)
        bytes += 'x';
    return bytes + "\r\n";
}

struct Ports {
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeClock clock;
    Link link{transport, dialogs, files};

    Ports() { transport.connectToHost(QStringLiteral("club"), 7000); }
};

struct GameWindowOnScreen : Ports {
    static constexpr int kTickMs = GameWindow::kTickMs;
    static inline const QString kTalk = kOpponent + QStringLiteral("/MSG:\\");
    std::unique_ptr<GameWindowView> view;

    GameWindowOnScreen()
    {
        GameSetup s;
        s.ownId = QStringLiteral("abc00001");
        s.ownName = QStringLiteral("山田");
        s.ownGrade = QStringLiteral("三段");
        s.opponentId = QStringLiteral("abc00002");
        s.opponentName = QStringLiteral("佐藤");
        s.opponentGrade = QStringLiteral("２級");
        s.ownCode = QStringLiteral("KK");
        s.time = QStringLiteral("30");
        s.timeOver = QStringLiteral("CC");
        s.roomCode = QStringLiteral("gr");
        s.ownTag = u'$';
        s.opponentTag = u'\\';
        view = std::make_unique<GameWindowView>(
            std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, s));
        view->controller().start();
        view->resize(1100, 760);
        view->show();
    }
    void handleLine(const QString &line) { view->controller().handleLine(line); }
    const TalkHistory &history() { return view->controller().talkHistory(); }
    TalkBox *box() { return view->findChild<TalkBox *>(QStringLiteral("txtkaiwa")); }
};

struct WatchingOnScreen : Ports {
    static constexpr int kTickMs = Watching::kTickMs;
    static inline const QString kTalk = kOpponent + QStringLiteral("/KMSG@鈴木：");
    std::unique_ptr<WatchingView> view;

    WatchingOnScreen()
    {
        WatchSetup s;
        s.ownId = QStringLiteral("abc00009");
        s.ownName = QStringLiteral("鈴木");
        s.ownGrade = QStringLiteral("初段");
        s.roomCode = QStringLiteral("gr");
        s.firstName = QStringLiteral("山田");
        s.secondName = QStringLiteral("佐藤");
        s.gameText = QStringLiteral("GSS黒：山田 三段白：佐藤 ２級:互先K6530CC:$K1616!:\\S0316!");
        view = std::make_unique<WatchingView>(
            std::make_unique<Watching>(Watching::Ports{link, timers, dialogs, files, clock}, s));
        view->controller().start();
        view->controller().openTalk();
        view->resize(1100, 760);
        view->show();
    }
    void handleLine(const QString &line) { view->controller().handleLine(line); }
    const TalkHistory &history() { return view->controller().talkHistory(); }
    TalkBox *box() { return view->findChild<TalkBox *>(QStringLiteral("txtchat")); }
};

// The lines arrived and the box holds no more than its bound; the last line
// said is in both.
template <typename Window>
bool shown(benchmark::State &state, Window &w, const QString &last)
{
    TalkBox *box = w.box();
    if (!box || w.history().isEmpty() || !w.history().lines().constLast().contains(last)) {
        state.SkipWithError("the talk did not arrive");
        return false;
    }
    const int blocks = box->document()->blockCount();
    if (blocks > TalkHistory::kMaxLines || !box->toPlainText().contains(last)) {
        state.SkipWithError("the talk box does not show the talk within its bound");
        return false;
    }
    state.counters["box_lines"] = blocks;
    return true;
}

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The processor time of this thread: what a stall costs the window itself,
// whatever else the machine runs meanwhile.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Stall {
    double wall = 0; // ms the event loop did not run
    double cpu = 0;  // ms of this thread's processor time in it
};

// One tick of the window on the manual clock and the events it leaves.
template <typename Window>
Stall timedTick(Window &w)
{
    QElapsedTimer t;
    const double cpu = threadMs();
    t.start();
    w.timers.advance(Window::kTickMs);
    QCoreApplication::processEvents();
    return {msSince(t), threadMs() - cpu};
}

template <typename Window>
void TalkFlood(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    for (auto _ : state) {
        Window w;
        QCoreApplication::processEvents();
        const int ticksPerSecond = 1000 / Window::kTickMs;
        const int ticks = seconds * ticksPerSecond;
        double worst = 0, worstFirst = 0, worstLast = 0, worstPerLine = 0, total = 0, worstCpu = 0;
        int serial = 0;
        for (int tick = 0; tick < ticks; ++tick) {
            // 45 lines a second, spread over the second's ticks.
            const int due = (tick + 1) * kLinesPerSecond / ticksPerSecond - tick * kLinesPerSecond / ticksPerSecond;
            QByteArray bytes;
            for (int i = 0; i < due; ++i)
                bytes += clubLine(Window::kTalk, serial++);
            w.transport.queueRead(bytes);
            const Stall stall = timedTick(w);
            const double ms = stall.wall;
            worstCpu = std::max(worstCpu, stall.cpu);
            total += ms;
            worst = std::max(worst, ms);
            worstPerLine = std::max(worstPerLine, ms / std::max(due, 1));
            if (tick < 10 * ticksPerSecond)
                worstFirst = std::max(worstFirst, ms);
            if (tick >= ticks - 10 * ticksPerSecond)
                worstLast = std::max(worstLast, ms);
        }
        if (!shown(state, w, QString::number(serial - 1) + u' '))
            return;
        state.counters["lines"] = serial;
        state.counters["worst_tick_ms"] = worst;
        state.counters["worst_first10s_ms"] = worstFirst;
        state.counters["worst_last10s_ms"] = worstLast;
        state.counters["mean_tick_ms"] = total / ticks;
        state.counters["worst_per_line_ms"] = worstPerLine;
        state.counters["worst_tick_cpu_ms"] = worstCpu;
    }
}

// A burst of short talk lines read in one tick (a link that stalled, then
// delivered all at once): the tick that reads them and shows them.
template <typename Window>
void Burst(benchmark::State &state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        Window w;
        QCoreApplication::processEvents();
        QByteArray bytes;
        for (int i = 0; i < lines; ++i)
            bytes += cp932::encode(Window::kTalk + QStringLiteral("%1 そこは打ち過ぎでしょう、なるほど。").arg(i)) + "\r\n";
        w.transport.queueRead(bytes);
        const Stall stall = timedTick(w);
        state.counters["tick_ms"] = stall.wall;
        state.counters["tick_cpu_ms"] = stall.cpu;
        if (!shown(state, w, QString::number(lines - 1) + u' '))
            return;
    }
}

// One talk line of 10 MB handed to the controller (the link holds no more
// than 1 MB of an unfinished line), then the tick that shows it.
template <typename Window>
void HugeLine(benchmark::State &state)
{
    const QString text(kHugeChars, u'碁');
    for (auto _ : state) {
        Window w;
        QCoreApplication::processEvents();
        QElapsedTimer t;
        const double cpu = threadMs();
        t.start();
        w.handleLine(Window::kTalk + text);
        const double handled = msSince(t);
        const double handledCpu = threadMs() - cpu;
        const Stall ticked = timedTick(w);
        if (!shown(state, w, text.left(TalkHistory::kMaxLineChars - 10)))
            return;
        state.counters["line_ms"] = handled;
        state.counters["tick_ms"] = ticked.wall;
        state.counters["worst_ms"] = handled + ticked.wall;
        state.counters["worst_cpu_ms"] = handledCpu + ticked.cpu;
    }
}

void BM_GameWindowTalkFlood(benchmark::State &state) { TalkFlood<GameWindowOnScreen>(state); }
void BM_WatchingTalkFlood(benchmark::State &state) { TalkFlood<WatchingOnScreen>(state); }
void BM_GameWindowTalkBurst(benchmark::State &state) { Burst<GameWindowOnScreen>(state); }
void BM_WatchingTalkBurst(benchmark::State &state) { Burst<WatchingOnScreen>(state); }
void BM_GameWindowTalkLine10MB(benchmark::State &state) { HugeLine<GameWindowOnScreen>(state); }
void BM_WatchingTalkLine10MB(benchmark::State &state) { HugeLine<WatchingOnScreen>(state); }

// Seconds of flood: 10 as well, to compare with a build that cannot last 60.
BENCHMARK(BM_GameWindowTalkFlood)->Arg(10)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchingTalkFlood)->Arg(10)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameWindowTalkBurst)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchingTalkBurst)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameWindowTalkLine10MB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchingTalkLine10MB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ensureApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
