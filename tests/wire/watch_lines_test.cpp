// The watchers' line and the watcher's way back to the lobby.
#include "printers.h"
#include "wire/watch_lines.h"

#include <gtest/gtest.h>

using namespace kobanza::wire;

// Each name is followed by ';' after "KSS", and an empty list is just "KSS"; a ';' inside a name
// is written full-width and CR and LF each become a space, so every case reads back with as many
// names as it was written with.
TEST(WatchLines, WatchersRoundTrip)
{
    const struct {
        QStringList names;
        const char16_t *line;
    } cases[] = {
        {{}, u"KSS"},
        {{u"見物 初段"_qs}, u"KSS見物 初段;"},
        {{u"見物 初段"_qs, u"伊藤 五段"_qs}, u"KSS見物 初段;伊藤 五段;"},
        // A separator or a line break inside a name cannot split it.
        {{u"a;b 初段"_qs}, u"KSSa；b 初段;"},
        {{u"a\r\nb"_qs}, u"KSSa  b;"},
    };
    for (const auto &c : cases) {
        const QString line = WatchersLine(c.names);
        EXPECT_EQ(line, QString::fromUtf16(c.line));
        const auto back = ParseWatchersLine(line);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size(), c.names.size());
    }
    // Empty and blank pieces between separators are skipped rather than read as names.
    EXPECT_EQ(ParseWatchersLine(u"KSS;; ;x;"), QStringList{u"x"_qs});
    EXPECT_FALSE(ParseWatchersLine(u"GSS:x"));
    EXPECT_FALSE(ParseWatchersLine(u"見物 初段:KSS"));
}

// The reader needs the prefix at the line's start and the '#', but takes the line with or without
// the trailing ':'.
TEST(WatchLines, ExitWatching)
{
    EXPECT_EQ(ExitWatchingLine(), u"/EXITKANSEN#:"_qs);
    EXPECT_TRUE(IsExitWatching(ExitWatchingLine()));
    EXPECT_TRUE(IsExitWatching(u"/EXITKANSEN#"));
    EXPECT_FALSE(IsExitWatching(u"/EXITKANSEN"));
    EXPECT_FALSE(IsExitWatching(u"x/EXITKANSEN#:"));
}
