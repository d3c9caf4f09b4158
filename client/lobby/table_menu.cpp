/*
 * Builds and runs a modal context menu for one table. It returns false when no menu applies, and
 * true once the menu has run. Only the apply or watch entry acts, by forwarding to
 * Lobby::clickTable.
 */
#include "lobby/table_menu.h"

#include "lobby/lobby.h"

#include <QMenu>

namespace kobanza {

namespace {
const QString kNotBuiltYet = QStringLiteral("この画面はまだ用意されていません。");

// The object name lets the entry be found by name. The tooltip says why the entry cannot be
// chosen.
void disabled(QMenu &menu, const QString &text, const char *name)
{
    QAction *a = menu.addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(false);
    a->setToolTip(kNotBuiltYet);
}
} // namespace

bool ShowTableMenu(QWidget *parent, Lobby &lobby, int t, bool onStatus, const QPoint &at)
{
    // An out-of-range table index is treated like a vacant one: no menu.
    if (t < 1 || t > lobby.tableCount())
        return false;
    const TableRow &row = lobby.table(t);
    if (row.state == TableState::Vacant)
        return false;
    const bool waiting = row.hasWaitingMember();
    const bool rankingRoom = lobby.layout().isRanking();
    // On the status button, only a game in the ranking room opens a menu. Otherwise false lets the
    // button's own click act.
    if (onStatus && (waiting || !rankingRoom))
        return false; // the status button itself acts
    QMenu menu(waiting ? QStringLiteral("対局待ち") : QStringLiteral("対局中"), parent);
    menu.setObjectName(waiting ? QStringLiteral("mnutaikyokumati") : QStringLiteral("mnutaikyokuchuu"));
    menu.setToolTipsVisible(true);
    QAction *act = nullptr;
    // At the member's own waiting table, act stays null, so the menu holds only disabled entries
    // and the close entry.
    if (waiting) {
        // Not on the member's own table.
        if (!lobby.isOwnTable(t))
            act = menu.addAction(QStringLiteral("対局申込み"));
    } else {
        act = menu.addAction(QStringLiteral("観戦"));
    }
    if (act)
        act->setObjectName(QStringLiteral("mnumousikomi"));
    if (onStatus) {
        disabled(menu, QStringLiteral("両者の対戦成績"), "mnuryousyaseiseki");
    } else {
        disabled(menu, QStringLiteral("自己紹介"), "mnujikosyoukai");
        if (rankingRoom) {
            disabled(menu, QStringLiteral("成績"), "mnuseiseki");
            disabled(menu, QStringLiteral("対戦成績"), "mnutaisenseiseki");
        }
    }
    menu.addAction(QStringLiteral("閉じる"))->setObjectName(QStringLiteral("mnutojiru"));
    // exec blocks until the user chooses or dismisses. A dismissed menu gives null, and the
    // function still returns true.
    QAction *chosen = menu.exec(at);
    if (act && chosen == act)
        lobby.clickTable(t);
    return true;
}

} // namespace kobanza
