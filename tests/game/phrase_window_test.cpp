// The game window's phrase window: picking, sending and the list read afresh.
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "game/phrase_window.h"
#include "link/link.h"
#include "wire/cp932.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kobanza::testing {
namespace {

TEST(PhraseWindow, PickSendAndReload)
{
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    // Two phrases are on file before the window opens, so open() reads them and the list holds 2.
    files.writeValues(files::GamePhrases, {u"よろしくお願いします。"_qs, u"はい、承知しました。"_qs});
    QStringList sent;
    // Whatever the window sends reaches this callback, so `sent` records each line that went out.
    PhraseWindow w(files, [&sent](const QString &t) { sent.append(t); });
    w.open();
    EXPECT_TRUE(w.shown());
    EXPECT_EQ(w.phrases().size(), 2);

    struct Step {
        const char *name;
        int choose;       // -1: none
        QString typed;    // used when nothing is chosen
        QStringList sent; // what went out
    };
    const QList<Step> steps = {
        {"a chosen phrase", 1, {}, {u"はい、承知しました。"_qs}},
        {"a typed text", -1, u"ちょっと失礼"_qs, {u"ちょっと失礼"_qs}},
        {"an empty box sends nothing", -1, {}, {}},
        {"blanks alone send nothing", -1, u"  "_qs, {}},
        {"a row outside the list chooses nothing", 9, {}, {}},
    };
    // Each step starts from an empty record, and the phrase file is rewritten before every send.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        sent.clear();
        // The box text is set first, so a chosen row can be told apart from typed text.
        w.setText(s.typed);
        if (s.choose >= 0)
            w.choose(s.choose);
        // The list is edited meanwhile: it is read again after "送信".
        files.writeValues(files::GamePhrases, {u"一"_qs, QString::fromLatin1(s.name)});
        // For the chosen row the test expects the phrase as the list held it when chosen, not row
        // 1 of the rewritten list.
        w.send();
        EXPECT_EQ(sent, s.sent);
        // The box is cleared only when something went out; empty, blank or out-of-range input
        // leaves it as it was.
        if (!s.sent.isEmpty()) {
            EXPECT_TRUE(w.text().isEmpty());
        }
        // The list is read again after every send, even one that sent nothing.
        EXPECT_EQ(w.phrases(), (QStringList{u"一"_qs, QString::fromLatin1(s.name)}));
    }

    // There is no position until the first close; a later open clears closedByUser but keeps the
    // position.
    EXPECT_FALSE(w.position());
    w.close(QPoint(120, 80));
    EXPECT_FALSE(w.shown());
    EXPECT_TRUE(w.closedByUser());
    EXPECT_EQ(w.position(), QPoint(120, 80));
    w.open();
    EXPECT_FALSE(w.closedByUser());
    EXPECT_EQ(w.position(), QPoint(120, 80));
}

// Through the game window: to the opponent, or to the chosen watcher.
TEST(PhraseWindow, SendsAsTheGameWindowsTalk)
{
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeClock clock;
    Link link{transport, dialogs, files};
    transport.connectToHost(u"club"_qs, 7000);
    GameSetup s;
    s.ownId = u"abc00001"_qs;
    s.ownName = u"山田"_qs;
    s.ownGrade = u"三段"_qs;
    s.opponentId = u"abc00002"_qs;
    s.opponentName = u"佐藤"_qs;
    s.opponentGrade = u"２級"_qs;
    s.ownCode = u"KK"_qs;
    s.komi = u"K65"_qs;
    s.time = u"30"_qs;
    s.timeOver = u"CC"_qs;
    s.roomCode = u"gr"_qs;
    s.ownTag = u'$';
    s.opponentTag = u'\\';
    GameWindow game(GameWindow::Ports{link, timers, dialogs, files, clock}, s);
    game.start();
    // Running past the greeting ticks lets the greeting go out before `seen` is counted.
    timers.advance(qint64(GameWindow::kGreetingTicks) * GameWindow::kTickMs);
    qsizetype seen = transport.sentLines().size();
    // Returns only the lines sent since its last call.
    const auto fresh = [&transport, &seen] {
        const QStringList all = transport.sentLines();
        const QStringList f = all.mid(seen);
        seen = all.size();
        return f;
    };

    PhraseWindow &phrases = game.phraseWindow();
    EXPECT_EQ(&phrases, &game.phraseWindow()); // one for the game window
    phrases.open();
    phrases.setText(u"よろしく"_qs);
    phrases.send();
    // The line goes to the opponent, prefixed with "/MSG:" and the own tag '$'.
    EXPECT_EQ(fresh(), QStringList{u"/MSG:$よろしく"_qs});

    // A watcher who talked is the chosen one while talk with watchers is on.
    game.setChatWithWatchers(true);
    // This drops whatever switching on watcher talk sent.
    fresh();
    // One tick reads the queued CP932 line with its CR LF, and the watcher's name before the space
    // becomes the chosen watcher.
    transport.queueRead(cp932::encode(u"見物 初段:/KCHAT@山田：がんばって"_qs) + "\r\n");
    timers.advance(GameWindow::kTickMs);
    fresh();
    phrases.setText(u"ありがとう"_qs);
    phrases.send();
    // The reply goes to that watcher through "/KMSG@" instead of to the opponent.
    EXPECT_EQ(fresh(), QStringList{u"/KMSG@見物：ありがとう"_qs});
}

} // namespace
} // namespace kobanza::testing
