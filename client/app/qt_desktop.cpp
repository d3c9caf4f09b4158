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

} // namespace kobanza
