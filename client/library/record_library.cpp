/*
 * Runs the record library window's logic: which source is shown, which lines are selected and
 * which "棋譜選択" items each source offers. Clicks from the view arrive as the *Clicked and *Chosen
 * calls. Each call updates the shared selection and menu state, hands the work to the list, the
 * actions or the club's tournament records, and then emits changed so the view redraws. A record
 * opened from a file, an SGF file or the club's records leaves through replayRequested.
 */
#include "library/record_library.h"

#include "files/local_files.h"
#include "ports/dialogs.h"
#include "records/game_records.h"
#include "records/sgf_reader.h"

namespace kobanza {

// m_actions keeps a reference to m_list, which the header declares before it, so the list is
// already built when the actions receive it.
RecordLibrary::RecordLibrary(Ports ports, QString removableFolder, QObject *parent)
    : QObject(parent), m_ports(ports), m_list({ports.files, ports.dialogs, removableFolder}),
      m_actions({ports.files, ports.dialogs, ports.desktop, m_list, removableFolder}),
      m_appearance(LoadBoardAppearance(ports.files))
{ }

// Only the own, watched and created lists offer 全削除; the hard disk, removable, club and empty
// sources never do.
bool RecordLibrary::deleteAllAvailable() const
{
    const RecordSource s = m_list.source();
    return s == RecordSource::Own || s == RecordSource::Watched || s == RecordSource::Created;
}

void RecordLibrary::sourceClicked(RecordSource source)
{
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
    // None changes nothing: the selection, the menu flags and the shown list stay as they are, and
    // no changed is emitted.
    case RecordSource::None:
        return;
    }
    // Switching source drops the old selection, because its rows index the previous list.
    m_selected.clear();
    m_menuVisible = false;
    m_list.show(source);
    if (source == RecordSource::Tournament)
        m_tournament.open();
    emit changed();
}

// The club's list comes from the tournament records, every other source from the record list, so
// row numbers always refer to whichever of the two is shown.
QStringList RecordLibrary::lines() const
{
    return m_list.source() == RecordSource::Tournament ? m_tournament.lines() : m_list.shownLines();
}

void RecordLibrary::previousThousandClicked()
{
    m_selected.clear();
    m_list.previousThousand();
    emit changed();
}

// Showing None makes selectionPanelVisible true, so the view returns to the source buttons.
void RecordLibrary::backClicked()
{
    m_tournament.close(); // the club's records are no longer shown
    m_selected.clear();
    m_menuVisible = false;
    m_list.show(RecordSource::None);
    emit changed();
}

void RecordLibrary::endClicked()
{
    m_tournament.close();
    emit closeRequested();
}

// Keeps only rows inside the shown lines, drops duplicates and stops at 1000; for example rows {0,
// 0, 5} with 3 lines shown leave {0}. The menu opens only when a row is left.
void RecordLibrary::linesSelected(const QList<int> &rows)
{
    m_selected.clear();
    const int shown = int(lines().size());
    for (int r : rows)
        if (r >= 0 && r < shown && !m_selected.contains(r) && m_selected.size() < 1000)
            m_selected.append(r);
    m_menuVisible = !m_selected.isEmpty();
    emit changed();
}

// Turns selected rows into the record numbers of m_list's lines and skips rows past their end.
// These are the numbers the actions resolve to files.
QList<int> RecordLibrary::selectedNumbers()
{
    QList<int> out;
    for (int r : m_selected)
        if (r < m_list.lines().size())
            out.append(m_list.lines().at(r).number);
    return out;
}

// Closes the menu and clears the selection. Every menu choice ends here, and so does a search or a
// sort, whose rows no longer match.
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
    // In the club's list the first selected row plus one is the number asked for: row 0 requests
    // record 1.
    if (m_list.source() == RecordSource::Tournament) {
        // The club sends the record; it is shown when it arrives.
        const int number = m_selected.first() + 1;
        afterAction();
        m_tournament.request(number);
        return;
    }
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
    // The window is reset before the replay is requested, so the menu is hidden and the selection
    // cleared by the time the review opens.
    afterAction();
    emit replayRequested({*read.record, line.boardSize, path, {}, {}, {}});
}

void RecordLibrary::deleteChosen()
{
    // Runs when 削除 is still offered or when the club's list is shown, the same test the view uses
    // to show the item.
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
    // After a copy to removable media, the removable list is reloaded if it is the one shown, so
    // the new copies appear.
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
    // Searches by the opponent of the first selected line only.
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

void RecordLibrary::tournamentListChanged()
{
    m_selected.clear();
    emit changed();
}

// A club record carries no file path and is replayed on a 19-line board. An empty handicap is
// shown as 互先.
void RecordLibrary::tournamentRecordArrived()
{
    const wire::TournamentRecord &t = m_tournament.record();
    OwnRecord r;
    r.firstLine = QStringLiteral("大会棋譜");
    r.secondLine = t.black;
    r.thirdLine = t.white;
    r.handicapText = t.handicap.isEmpty() ? QStringLiteral("互先") : t.handicap;
    r.komiCode = t.komi;
    for (const Move &m : t.moves)
        r.entries.append(MoveEntry(m));
    emit replayRequested({r, 19, QString(), {}, {}, {}});
    emit changed();
}

void RecordLibrary::sgfClicked()
{
    const QString path = m_ports.dialogs.askOpenFileName(kOpenSgfTitle, QStringLiteral("SGF (*.sgf *.SGF);;* (*)"));
    if (!path.isEmpty())
        openSgfFile(path);
}

bool RecordLibrary::openSgfFile(const QString &path)
{
    QString error;
    const auto game = ReadSgfFile(path, &error);
    if (!game) {
        m_ports.dialogs.inform(error.isEmpty() ? QStringLiteral("SGFファイルが読めません。") : error);
        return false;
    }
    // A damaged file is still replayed up to its sound part after the message.
    if (!game->damage.isEmpty())
        m_ports.dialogs.inform(game->damage); // opened as far as it is sound
    const SgfMainLine line = MainLineOf(*game);
    // For example the name "A" with rank "3d" gives "黒：A 3d"; an empty rank adds no space.
    const auto player = [](const QString &mark, const QString &name, const QString &rank) {
        return mark + name + (rank.isEmpty() ? QString() : u' ' + rank);
    };
    OwnRecord r;
    r.firstLine = game->date.isEmpty() ? game->gameName : game->date;
    r.secondLine = player(QStringLiteral("黒："), game->blackName, game->blackRank);
    r.thirdLine = player(QStringLiteral("白："), game->whiteName, game->whiteRank);
    r.handicapText = QString(); // its stones are among the set-up stones
    r.result = game->result;
    for (const Move &m : line.moves)
        r.entries.append(MoveEntry(m));
    // The whole game is copied into a shared pointer, so the review keeps it after this call
    // returns.
    emit replayRequested({r, game->boardSize, path, line.black, line.white, std::make_shared<const SgfGame>(*game)});
    return true;
}

} // namespace kobanza
