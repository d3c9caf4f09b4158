#include "settings/phrase_registration.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "members/phrases.h"
#include "ports/dialogs.h"

#include <QStringList>

namespace kobanza {

PhraseRegistration::PhraseRegistration(LocalFiles &files, Dialogs &dialogs, List list, QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_dialogs(dialogs)
    , m_list(list)
{
    // One phrase a line; no empty line in front.
    m_text = phrases::Load(m_files, fileOf(list)).join(u'\n');
}

QString PhraseRegistration::listCaption(List list)
{
    switch (list) {
    case List::Game:
        return QStringLiteral("対局時会話");
    case List::Lobby:
        return QStringLiteral("ロビー会話");
    case List::Watching:
        return QStringLiteral("観戦時会話");
    }
    return {};
}

const QString &PhraseRegistration::fileOf(List list)
{
    switch (list) {
    case List::Lobby:
        return files::LobbyPhrases;
    case List::Watching:
        return files::WatchingPhrases;
    default:
        return files::GamePhrases;
    }
}

bool PhraseRegistration::save()
{
    QStringList lines;
    for (QString line : m_text.split(u'\n')) {
        line.remove(u'\r');
        // The list file cannot carry a double quote inside a value: it is
        // kept as its full-width form rather than lost.
        line.replace(u'"', u'＂');
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    if (lines.size() > phrases::kMaxPhrases) {
        lines.resize(phrases::kMaxPhrases);
        m_dialogs.inform(kTooMany);
    }
    // Written whole and atomically; a phrase with a comma is quoted so that
    // it reads back whole.
    if (!m_files.writeValues(fileOf(m_list), lines)) {
        m_dialogs.inform(kNotWritten);
        return false;
    }
    m_text = lines.join(u'\n');
    return true;
}

void PhraseRegistration::back()
{
    emit closed();
}

} // namespace kobanza
