#pragma once

#include "library/record_list.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kobanza {

class Desktop;
class Dialogs;
class LocalFiles;

// What the library does to the records chosen in its list: copy them to
// the hard disk or removable media, mail them, delete them (one by one or
// the whole shown folder). Only files the list resolves inside its source's
// folder are touched; a copy never replaces a record already there.
class RecordActions {
public:
    struct Context {
        LocalFiles &files;
        Dialogs &dialogs;
        Desktop &desktop;
        RecordList &list;
        QString removableFolder;
    };
    explicit RecordActions(Context context);

    enum class CopyTarget { HardDisk, Removable };
    // Copies each selected record; the numbers copied to, in order.
    QList<int> copy(const QList<int> &numbers, CopyTarget target);
    void mail(const QList<int> &numbers);
    // Deletes the selected records after the member confirms; on the hard
    // disk the rest are then numbered 1, 2, ... in their order.
    void deleteSelected(const QList<int> &numbers);
    // Deletes the shown folder's records after the member confirms.
    void deleteAll();

private:
    bool removableReady() const;
    QStringList resolve(const QList<int> &numbers);

    Context m_context;
};

// Numbers the records of a folder 1, 2, ... in their order, renaming in an
// order that never meets a file still to be moved. False (files left
// under their names) when a rename fails.
bool RenumberRecords(const QString &folderPath);

} // namespace kobanza
