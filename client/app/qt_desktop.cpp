#include "app/qt_desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace kobanza {

void QtDesktop::openUrl(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}

bool QtDesktop::startProgram(const QString &path)
{
    return QProcess::startDetached(path, {});
}

// xdg-email hands the message to the member's mail program, which shows it
// for him to address and send.
bool QtDesktop::composeMail(const QStringList &attachments)
{
    QStringList args;
    for (const QString &file : attachments)
        args << QStringLiteral("--attach") << file;
    return QProcess::startDetached(QStringLiteral("xdg-email"), args);
}

} // namespace kobanza
