#include "library/record_library.h"

#include "files/local_files.h"
#include "ports/dialogs.h"
#include "records/game_records.h"

namespace kobanza {

RecordLibrary::RecordLibrary(Ports ports, QString removableFolder, QObject *parent)
    : QObject(parent), m_ports(ports), m_list({ports.files, ports.dialogs, removableFolder}),
      m_actions({ports.files, ports.dialogs, ports.desktop, m_list, removableFolder}),
      m_appearance(LoadBoardAppearance(ports.files))
{ }

bool RecordLibrary::deleteAllAvailable() const
{
    const RecordSource s = m_list.source();
    return s == RecordSource::Own || s == RecordSource::Watched || s == RecordSource::Created;
}

void RecordLibrary::sourceClicked(RecordSource source)
{
    if (source == RecordSource::Tournament && !tournamentAvailable())
        return;
    // What each source offers in the menu. "削除" once hidden by the own,
    // watched or created list stays hidden while the window is open.
    switch (source) {
    case RecordSource::Own:
        m_menu.remove = false;
        m_menu.mail = m_menu.toRemovable = m_menu.toHardDisk = m_menu.opponent = true;
        break;
    case RecordSource::Watched:
    case RecordSource::Created:
        m_menu.remove = false;
        m_menu.mail = m_menu.toRemovable = m_menu.toHardDisk = true;
        m_menu.opponent = false;
        break;
    case RecordSource::HardDisk:
        m_menu.mail = m_menu.toRemovable = true;
        m_menu.toHardDisk = m_menu.opponent = false;
        break;
    case RecordSource::Removable:
        m_menu.mail = m_menu.toHardDisk = true;
        m_menu.toRemovable = m_menu.opponent = false;
        break;
    case RecordSource::Tournament:
        m_menu.remove = m_menu.mail = m_menu.toRemovable = m_menu.toHardDisk = m_menu.opponent = false;
        break;
    case RecordSource::None:
        return;
    }
    m_selected.clear();
    m_menuVisible = false;
    m_list.show(source);
    emit changed();
}

void RecordLibrary::previousThousandClicked()
{
    m_selected.clear();
    m_list.previousThousand();
    emit changed();
}

void RecordLibrary::backClicked()
{
    m_selected.clear();
    m_menuVisible = false;
    m_list.show(RecordSource::None);
    emit changed();
}

void RecordLibrary::endClicked()
{
    emit closeRequested();
}

void RecordLibrary::linesSelected(const QList<int> &rows)
{
    m_selected.clear();
    for (int r : rows)
        if (r >= 0 && r < m_list.lines().size() && !m_selected.contains(r) && m_selected.size() < 1000)
            m_selected.append(r);
    m_menuVisible = !m_selected.isEmpty();
    emit changed();
}

QList<int> RecordLibrary::selectedNumbers()
{
    QList<int> out;
    for (int r : m_selected)
        if (r < m_list.lines().size())
            out.append(m_list.lines().at(r).number);
    return out;
}

void RecordLibrary::afterAction()
{
    m_menuVisible = false;
    m_selected.clear();
    emit changed();
}

void RecordLibrary::showChosen()
{
    if (m_selected.isEmpty())
        return;
    const RecordLine line = m_list.lines().at(m_selected.first());
    QString error;
    const QString path = m_list.recordPath(line.number, &error);
    if (path.isEmpty()) {
        m_ports.dialogs.inform(error);
        afterAction();
        return;
    }
    const RecordRead read = ReadOwnRecordFile(path);
    if (!read.record) {
        m_ports.dialogs.inform(read.error.isEmpty() ? QStringLiteral("棋譜ファイルが読めません。") : read.error);
        afterAction();
        return;
    }
    afterAction();
    emit replayRequested({*read.record, line.boardSize, path});
}

void RecordLibrary::deleteChosen()
{
    if (!m_menu.remove && m_list.source() != RecordSource::Tournament)
        return;
    m_actions.deleteSelected(selectedNumbers());
    afterAction();
}

void RecordLibrary::mailChosen()
{
    if (m_menu.mail)
        m_actions.mail(selectedNumbers());
    afterAction();
}

void RecordLibrary::copyToRemovableChosen()
{
    if (m_menu.toRemovable) {
        m_actions.copy(selectedNumbers(), RecordActions::CopyTarget::Removable);
        if (m_list.source() == RecordSource::Removable)
            m_list.reload();
    }
    afterAction();
}

void RecordLibrary::copyToHardDiskChosen()
{
    if (m_menu.toHardDisk)
        m_actions.copy(selectedNumbers(), RecordActions::CopyTarget::HardDisk);
    afterAction();
}

void RecordLibrary::opponentChosen()
{
    if (m_menu.opponent && !m_selected.isEmpty())
        m_list.showOpponent(m_list.lines().at(m_selected.first()).opponent);
    afterAction();
}

void RecordLibrary::menuClosed()
{
    afterAction();
}

void RecordLibrary::deleteAllClicked()
{
    if (!deleteAllAvailable())
        return;
    m_actions.deleteAll();
    afterAction();
}

void RecordLibrary::searchRequested(const RecordQuery &query)
{
    m_list.search(query);
    afterAction();
}

void RecordLibrary::sortChosen(RecordSort sort)
{
    m_list.sort(sort);
    afterAction();
}

} // namespace kobanza
