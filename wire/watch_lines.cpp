/*
 * Writes and reads the watchers line, which is the prefix KSS followed by names each ended by ';',
 * and the line that marks leaving the watch.
 */
#include "wire/watch_lines.h"

namespace kobanza::wire {

namespace {
constexpr char16_t kWatchers[] = u"KSS";
constexpr char16_t kExit[] = u"/EXITKANSEN#:";
} // namespace

QString WatchersLine(const QStringList &names)
{
    QString line = QString::fromUtf16(kWatchers);
    for (const QString &name : names) {
        QString clean = name;
        // A separator inside a name would split it in two.
        clean.replace(u';', u'；');
        clean.replace(u'\r', u' ');
        clean.replace(u'\n', u' ');
        line += clean + u';';
    }
    return line;
}

std::optional<QStringList> ParseWatchersLine(QStringView line)
{
    if (!line.startsWith(QStringView(kWatchers)))
        return std::nullopt;
    QStringList names;
    // Empty and whitespace-only pieces are skipped, including the one after the final ';'.
    for (QStringView piece : line.sliced(QStringView(kWatchers).size()).split(u';')) {
        const QStringView name = piece.trimmed();
        if (!name.isEmpty())
            names.append(name.toString());
    }
    return names;
}

QString ExitWatchingLine() { return QString::fromUtf16(kExit); }

bool IsExitWatching(QStringView line)
{
    // The trailing ':' is not required, so any line starting with "/EXITKANSEN#" counts.
    return line.startsWith(QStringView(kExit).chopped(1));
}

} // namespace kobanza::wire
