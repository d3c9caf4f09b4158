/*
 * Reads the program's INI settings into a ClientSettings, falling back to the built-in default for
 * each key. It also works out the default removable-media folder from the USER environment
 * variable.
 */
#include "session/client_settings.h"

#include "wire/notice_file.h"

#include <QDir>
#include <QSettings>

namespace kobanza {

QString ClientSettings::DefaultRemovableFolder()
{
    const QString user = qEnvironmentVariable("USER");
    const QString runMedia = QStringLiteral("/run/media/") + user;
    // /run/media/$USER is chosen only when USER is set and that folder exists; otherwise the
    // result is /media/ followed by USER.
    if (!user.isEmpty() && QDir(runMedia).exists())
        return runMedia;
    return QStringLiteral("/media/") + user;
}

ClientSettings ClientSettings::load(const QString &iniPath)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    ClientSettings s;
    const QString home = ini.value(QStringLiteral("web/home"), kDefaultWebHome).toString();
    // A web home that fails the base-URL check is dropped, and the member initializer's default
    // stays.
    if (wire::IsWebBaseUrl(home))
        s.webHome = home;
    const QString nonMember = ini.value(QStringLiteral("signon/nonMemberPassword"), kDefaultNonMemberPassword).toString();
    // A non-member password shorter than four characters is ignored in favour of the default.
    if (nonMember.size() >= 4)
        s.nonMemberPassword = nonMember;
    s.upgradePublicKey = ini.value(QStringLiteral("upgrade/publicKey")).toString();
    s.webCredentials.user = ini.value(QStringLiteral("web/user"), WebCredentials::kDefaultUser).toString();
    s.webCredentials.password = ini.value(QStringLiteral("web/password"), WebCredentials::kDefaultPassword).toString();
    s.exemptStaffId = ini.value(QStringLiteral("lobby/exemptStaffId")).toString();
    const QString removable = ini.value(QStringLiteral("library/removableFolder")).toString().trimmed();
    // A blank or whitespace-only folder keeps the default.
    if (!removable.isEmpty())
        s.removableFolder = removable;
    return s;
}

} // namespace kobanza
