/*
 * Saves an SGF record where the user picks in the save dialog. A name without a suffix gets
 * ".sgf". QSaveFile writes the text and replaces the target only on commit, so a failed write
 * leaves the old file as it was.
 */
#include "records/sgf_save.h"

#include "records/sgf_writer.h"
#include "ports/dialogs.h"

#include <QFileInfo>
#include <QSaveFile>

namespace kobanza {

SgfSave SaveSgfAs(Dialogs &dialogs, const SgfRecord &record)
{
    SgfSave result;
    QString path = dialogs.askSaveFileName(QStringLiteral("SGF保存"), QStringLiteral("*.sgf"),
                                           QStringLiteral("SGFﾌｧｲﾙ (*.sgf);;全て (*.*)"));
    // A path that still holds "*" is treated like an empty one, as a cancel.
    if (path.isEmpty() || path.contains(u'*')) {
        result.cancelled = true;
        return result;
    }
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sgf");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SgfBytes(record)) < 0 || !file.commit()) {
        result.error = QStringLiteral("SGFファイルを保存できませんでした。(") + path + QStringLiteral(": ")
                       + file.errorString() + u')';
        return result;
    }
    result.saved = true;
    result.path = path;
    return result;
}

} // namespace kobanza
