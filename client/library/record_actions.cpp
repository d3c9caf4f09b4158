/*
 * Carries out the record list's file actions: copying chosen records to the hard disk folder or a
 * removable folder, handing them to a mail program, deleting some or all of them, and renumbering
 * a folder's records. Each action first turns record numbers into paths through resolve and asks
 * the user through the dialogs before removing anything. The outcome is reported in a dialog.
 */
#include "library/record_actions.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "records/game_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kobanza {

namespace {

const QString kNotReady = QStringLiteral("フロッピィをセットしてください。");

// Record files are named kif<n>.kbf; copy reads n back out of this shape.
QString recordName(int n)
{
    return QStringLiteral("kif%1.kbf").arg(n);
}

} // namespace

// Renames the folder's records to kif1.kbf through kifN.kbf, keeping their present order. It stops
// at the first failed rename, leaving the rest under their old numbers. For {0, 1, 5}, 1 becomes 2
// and then 0 becomes 1, going last to first so that no target is still taken, and then 5 becomes
// 3.
bool RenumberRecords(const QString &folderPath)
{
    const QList<int> old = RecordNumbersIn(folderPath);
    const QDir dir(folderPath);
    auto move = [&](int i) {
        const int target = i + 1;
        return old[i] == target || QFile::rename(dir.filePath(recordName(old[i])), dir.filePath(recordName(target)));
    };
    // old[i] - (i + 1) never decreases: the records that move up come
    // first and go last to first, then those that move down go first to last.
    int up = 0;
    while (up < old.size() && old[up] < up + 1)
        ++up;
    for (int i = up - 1; i >= 0; --i)
        if (!move(i))
            return false;
    for (int i = up; i < old.size(); ++i)
        if (!move(i))
            return false;
    return true;
}

RecordActions::RecordActions(Context context) : m_context(std::move(context)) { }

// All or nothing: the first number without a path is reported with its error and an empty list is
// returned, which callers read as nothing to do. An empty numbers list also gives an empty list.
QStringList RecordActions::resolve(const QList<int> &numbers)
{
    QStringList paths;
    for (int n : numbers) {
        QString error;
        const QString path = m_context.list.recordPath(n, &error);
        if (path.isEmpty()) {
            m_context.dialogs.inform(QStringLiteral("%1番の棋譜: %2").arg(n).arg(error));
            return {};
        }
        paths.append(path);
    }
    return paths;
}

bool RecordActions::removableReady() const
{
    const QFileInfo fi(m_context.removableFolder);
    return !m_context.removableFolder.isEmpty() && fi.isDir() && fi.isWritable();
}

QList<int> RecordActions::copy(const QList<int> &numbers, CopyTarget target)
{
    const QStringList sources = resolve(numbers);
    if (sources.isEmpty())
        return {};
    QString folder;
    if (target == CopyTarget::HardDisk) {
        m_context.files.makeFolder(kHardDiskRecordsFolder);
        folder = m_context.files.path(kHardDiskRecordsFolder);
        if (QFileInfo(folder).isSymLink()) {
            m_context.dialogs.inform(QStringLiteral("棋譜のフォルダが他の場所を指しているためコピーしません。"));
            return {};
        }
    } else {
        // Asks again until the folder is usable or the user cancels.
        while (!removableReady())
            if (!m_context.dialogs.askOkCancel(kNotReady))
                return {};
        folder = m_context.removableFolder;
    }
    const QDir dir(folder);
    QList<int> copied;
    for (int i = 0; i < sources.size(); ++i) {
        const QString name = QFileInfo(sources[i]).fileName();
        // Strips kif and .kbf: kif12.kbf has 9 characters, so mid(3, 2) gives 12. A name that does
        // not read gives 0, which is raised to 1 below.
        int n = name.mid(3, name.size() - 7).toInt();
        // The same file name when it is free, else the next free number.
        n = std::max(n, 1);
        // exists is false for a dangling link, so isSymLink is checked too, and a number whose
        // name is such a link is skipped.
        while (QFileInfo::exists(dir.filePath(recordName(n))) || QFileInfo(dir.filePath(recordName(n))).isSymLink())
            ++n;
        // On failure the numbers already copied are still returned.
        if (!QFile::copy(sources[i], dir.filePath(recordName(n)))) {
            m_context.dialogs.inform(QStringLiteral("コピー出来ませんでした。"));
            return copied;
        }
        copied.append(n);
    }
    m_context.dialogs.inform(QStringLiteral("コピーしました。"));
    return copied;
}

void RecordActions::mail(const QList<int> &numbers)
{
    const QStringList paths = resolve(numbers);
    if (paths.isEmpty())
        return;
    if (!m_context.desktop.composeMail(paths))
        m_context.dialogs.inform(QStringLiteral("メールソフトを起動出来ませんでした。"));
}

void RecordActions::deleteSelected(const QList<int> &numbers)
{
    const RecordSource source = m_context.list.source();
    if (source == RecordSource::Tournament) {
        m_context.dialogs.inform(QStringLiteral("大会棋譜は削除できません。"));
        return;
    }
    const QStringList paths = resolve(numbers);
    if (paths.isEmpty())
        return;
    if (!m_context.dialogs.askYesNo(QStringLiteral("これらの棋譜を削除してよろしいですか？")))
        return;
    if (source == RecordSource::Removable) {
        while (!removableReady())
            if (!m_context.dialogs.askOkCancel(kNotReady))
                return;
    }
    int failed = 0;
    for (const QString &path : paths)
        if (!QFile::remove(path))
            ++failed;
    // Only the hard disk folder is renumbered, so its records stay numbered from 1 without gaps
    // after the removal.
    if (source == RecordSource::HardDisk && !RenumberRecords(m_context.list.folderPath()))
        m_context.dialogs.inform(QStringLiteral("棋譜の番号を付け直せませんでした。"));
    m_context.list.reload();
    m_context.dialogs.inform(failed > 0 ? QStringLiteral("削除出来ない棋譜が%1局ありました。").arg(failed)
                                        : QStringLiteral("削除しました。"));
}

void RecordActions::deleteAll()
{
    RecordList &list = m_context.list;
    const RecordSource source = list.source();
    if (source != RecordSource::Own && source != RecordSource::Watched && source != RecordSource::Created)
        return;
    // k is the thousand block the list shows; for own records it chooses the question's wording
    // and what the saved counter becomes.
    const int k = list.thousand();
    std::optional<int> count;
    if (source == RecordSource::Own) {
        bool damaged = false;
        count = list.ownCount(&damaged);
        if (damaged) {
            m_context.dialogs.inform(QStringLiteral("保存棋譜の数が読めないため削除しません。"));
            return;
        }
        if (!count)
            return; // nothing saved, nothing listed
    }
    if (!list.folderIsSound(list.folderPath())) {
        m_context.dialogs.inform(QStringLiteral("棋譜のフォルダが他の場所を指しているため削除しません。"));
        return;
    }
    if (source == RecordSource::Own) {
        const QString question = k == 0 ? QStringLiteral("1000番以下") : QString::number(k) + QStringLiteral("000番代");
        if (!m_context.dialogs.askYesNo(question
                + QStringLiteral("の棋譜を全部削除してよろしいですか？。出来れば削除しないことをお勧めします。")))
            return;
    } else if (!m_context.dialogs.askYesNo(QStringLiteral("全部の棋譜を削除してよろしいですか？"))) {
        return;
    }
    // The folder's own files only: its records, index and counters.
    const QString folder = list.folderPath();
    const QDir dir(folder);
    for (int n : RecordNumbersIn(folder))
        QFile::remove(dir.filePath(recordName(n)));
    // Links and anything that is not a regular file are left in place.
    for (const QString &name : {files::RecordIndex, files::RecordCount, files::SavedRecordCount}) {
        const QFileInfo fi(dir.filePath(name));
        if (fi.isFile() && !fi.isSymLink())
            QFile::remove(fi.filePath());
    }
    if (source == RecordSource::Own) {
        // Block 0 keeps its folder and restarts the counter at 0. A higher block's folder is
        // removed if it is now empty, and when the saved count lies in that block the counter goes
        // back to the block's start: a count of 2345 with k 2 gives 2000.
        if (k == 0) {
            m_context.files.writeInt(files::SavedRecordCount, 0);
        } else {
            QDir().rmdir(folder);
            if (count && k == *count / 1000)
                m_context.files.writeInt(files::SavedRecordCount, 1000 * k);
        }
    } else {
        QDir().rmdir(folder);
    }
    list.clear();
    m_context.dialogs.inform(QStringLiteral("全棋譜削除しました。"));
}

} // namespace kobanza
