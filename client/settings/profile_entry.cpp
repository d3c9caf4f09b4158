/*
 * Keeps the member's profile and registers it with the club's web server. load() reads the
 * profile, setItem() edits it item by item, and registerProfile() writes the file, starts a web
 * fetch and starts a timer. tick() then polls the fetch every kTickMs until it completes or fails,
 * and finish() stops the timer, clears the fetch marks, reports the outcome and closes only on
 * success. m_busy and busyChanged span one fetch, so a view can lock its button for that time.
 */
#include "settings/profile_entry.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "session/program_state.h"

#include <QUrl>

namespace kobanza {

ProfileEntry::ProfileEntry(Ports ports, const Identity &identity, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_identity(identity)
{
    // The timer is created once here but not started; only registerProfile() starts it, and
    // finish() or back() stop it.
    m_tick = m_ports.timers.create(kTickMs);
    m_tick->onTick = [this] { tick(); };
}

ProfileEntry::~ProfileEntry() = default;

void ProfileEntry::load()
{
    m_ports.link.setCurrentWindow(Window::ProfileEntry);
    // The profile is one line of the file; commas are part of it.
    if (const auto text = m_ports.files.readAll(files::Profile))
        m_profile = Profile::fromText(text->section(u'\n', 0, 0).remove(u'\r'));
}

void ProfileEntry::setItem(int item, const QString &text)
{
    // An index outside 0 to kItems-1 is ignored without notice, so a caller cannot grow the item
    // array.
    if (item >= 0 && item < Profile::kItems)
        m_profile.items[size_t(item)] = text;
}

QString ProfileEntry::registrationUrl() const
{
    // Percent-encoding keeps each value inside its own query parameter: a '&' in the handle name
    // becomes %26 and a space becomes %20, so neither can split or end the query.
    const auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    return m_identity.webBase + QStringLiteral("cgibin/MemberStatus.cgi?ID=") + enc(m_identity.userId)
           + QStringLiteral("&Handlename=") + enc(m_identity.handleName) + QStringLiteral("&Jouhou=")
           + enc(m_profile.text());
}

void ProfileEntry::registerProfile()
{
    // While a fetch is running a second click does nothing, so at most one fetch and one polling
    // timer are ever active.
    if (m_busy)
        return;
    // The file is written before the fetch, so a failed registration still leaves the edited
    // profile stored locally, as kNotRegistered tells the member.
    m_ports.files.writeAll(files::Profile, m_profile.text() + QStringLiteral("\r\n"));
    m_ports.files.remove(files::ProfileSent); // the lobby sends it again
    // Marks are cleared before the fetch and again in finish(), so tick() sees only the outcome of
    // this fetch.
    m_ports.web.clearMarks();
    m_ports.web.fetchUrl(registrationUrl());
    m_busy = true;
    emit busyChanged(true);
    m_tick->start();
}

void ProfileEntry::tick()
{
    // Only an answer with status 200 completes; anything else is an error.
    if (m_ports.web.completed())
        finish(true);
    else if (m_ports.web.failed())
        finish(false);
}

void ProfileEntry::finish(bool registered)
{
    // The timer is stopped first so that no later tick() can call finish() a second time for the
    // same fetch.
    m_tick->stop();
    m_ports.web.clearMarks();
    m_busy = false;
    emit busyChanged(false);
    m_ports.dialogs.inform(registered ? kRegistered : kNotRegistered);
    // On failure the window stays open, so the member can click again.
    if (registered)
        emit closed();
}

void ProfileEntry::back()
{
    // Leaves without waiting for a running fetch; stopping the timer ends the polling.
    m_tick->stop();
    emit closed();
}

} // namespace kobanza
