#pragma once

namespace kobanza {

// Who said a table text, as the game window sees it: the opponent (in pair
// go any of the other three players), this member (the club's echo), or
// anyone else at the table (a watcher).
enum class TableSender { Opponent, Own, Other };

} // namespace kobanza
