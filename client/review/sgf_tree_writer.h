#pragma once

#include "records/sgf_reader.h"

#include <QByteArray>

namespace kobanza {

// An SGF game tree as a file again (FF[4], CA[UTF-8]): the root's game
// information as read, and every node reachable from the root with its
// move, set-up stones, comment, labels and marks, branches in order.
// Nodes no longer reached from the root (a branch taken off) are left out.
QByteArray WriteSgfTree(const SgfGame &game);

} // namespace kobanza
