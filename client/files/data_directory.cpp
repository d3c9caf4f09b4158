/*
 * Finds the data directory and checks, before the program goes on, that it exists and can be
 * written.
 */
#include "files/data_directory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kobanza {

QString dataDirectoryPath()
{
    const QString home = qEnvironmentVariable("KOBANZA_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString prepareDataDirectory(const QString &path)
{
    const QString cannotWrite =
        QStringLiteral("データフォルダ「%1」に書き込めません。フォルダの場所と権限を確かめてから、もう一度起動してください。");
    // An empty path gives the message with an empty folder name.
    if (path.isEmpty())
        return cannotWrite.arg(path);
    QDir dir(path);
    if (!dir.exists()) {
        if (!QDir().mkpath(path))
            return cannotWrite.arg(path);
        // Owner-only permissions are set only on a directory made here.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The probe file is removed again when it goes out of scope.
    QTemporaryFile probe(dir.filePath(QStringLiteral("probe-XXXXXX")));
    if (!probe.open())
        return cannotWrite.arg(path);
    return {};
}

} // namespace kobanza
