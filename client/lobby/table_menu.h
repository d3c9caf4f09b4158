#pragma once

class QPoint;
class QWidget;

namespace kobanza {

class Lobby;

// The menu on a table's names ("対局待ち" for a waiting member, "対局中"
// for a game) and, in the ranking room, on the status button of a game.
// Its "対局申込み" and "観戦" act on the table as a click on its status
// does; the entries whose windows are not built yet stay disabled.
// False when the click opens no menu (a vacant table).
bool ShowTableMenu(QWidget *parent, Lobby &lobby, int table, bool onStatus, const QPoint &at);

} // namespace kobanza
