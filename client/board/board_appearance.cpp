/*
 * Reads the member's board display choices from the settings files into a BoardAppearance, keeping
 * the struct's defaults for anything missing or out of range. Also resets a BoardOverlay to its
 * empty state.
 */
#include "board/board_appearance.h"

#include "files/file_names.h"
#include "files/local_files.h"

namespace kobanza {

BoardAppearance LoadBoardAppearance(const LocalFiles &files)
{
    BoardAppearance a;
    const auto r = files.readInt(files::BoardColour, 0);
    const auto g = files.readInt(files::BoardColour, 1);
    const auto b = files.readInt(files::BoardColour, 2);
    auto inRange = [](const std::optional<int> &v) { return v && *v >= 0 && *v <= 255; };
    // The colour is taken only if all three parts read as numbers from 0 to 255; otherwise all
    // three keep their defaults.
    if (inRange(r) && inRange(g) && inRange(b))
        a.boardColour = {*r, *g, *b};
    switch (files.readInt(files::BoardPattern, 0, 0)) {
    case 1: a.pattern = BoardAppearance::Pattern::Wood1; break;
    case 2: a.pattern = BoardAppearance::Pattern::Wood2; break;
    default: break;
    }
    // The stone-colour marker file wins over the stone type file. Without either, the stones stay
    // Shaded.
    if (files.exists(files::StonesInColour))
        a.stones = BoardAppearance::StoneStyle::Flat;
    else if (files.readText(files::StoneType).trimmed() == QStringLiteral("rr"))
        a.stones = BoardAppearance::StoneStyle::Shell;
    a.large = files.readText(files::BoardSize).trimmed() == QStringLiteral("dai");
    return a;
}

void BoardOverlay::clear()
{
    m_territory.fill(Territory::None);
    m_dead.fill(false);
    m_marks.fill(QString());
    // An empty BoardPoint clears the selection.
    m_selected = {};
}

} // namespace kobanza
