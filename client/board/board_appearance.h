#pragma once

#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <array>

namespace kobanza {

class LocalFiles;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// How the member wants boards drawn, from the display settings files.
struct BoardAppearance {
    enum class Pattern { Colour, Wood1, Wood2 };
    enum class StoneStyle { Shaded, Shell, Flat };

    Rgb boardColour{210, 156, 92};
    Pattern pattern = Pattern::Colour;
    StoneStyle stones = StoneStyle::Shaded;
    bool large = false;              // "dai" board size
    // Flat stones and the marks drawn on stones.
    Rgb blackStone{20, 20, 20};
    Rgb whiteStone{245, 245, 240};
    Rgb markOnBlack{240, 240, 240};  // the white stones' colour family
    Rgb markOnWhite{30, 30, 30};
    Rgb blackTerritory{20, 20, 20};
    Rgb whiteTerritory{250, 250, 250};
};

// Reads the board colour, pattern, stone type, stone-colour marker and
// board size files. Missing or damaged values keep the defaults.
BoardAppearance LoadBoardAppearance(const LocalFiles &files);

// What is drawn over the stones: counting marks, review marks and the
// provisional stone. Indexed by point; empty means nothing.
class BoardOverlay {
public:
    enum class Territory { None, Black, White };

    void clear();
    // Points off the largest board are ignored.
    void setTerritory(BoardPoint p, Territory t) { if (inside(p)) m_territory[index(p)] = t; }
    Territory territory(BoardPoint p) const { return inside(p) ? m_territory[index(p)] : Territory::None; }
    void setDead(BoardPoint p, bool dead) { if (inside(p)) m_dead[index(p)] = dead; }
    bool dead(BoardPoint p) const { return inside(p) && m_dead[index(p)]; }
    // A short label drawn on the point ("A", "3", "△").
    void setMark(BoardPoint p, const QString &text) { if (inside(p)) m_marks[index(p)] = text; }
    QString mark(BoardPoint p) const { return inside(p) ? m_marks[index(p)] : QString(); }
    // The stone selected in manual counting (red square); {0, 0} for none.
    void setSelected(BoardPoint p) { m_selected = p; }
    BoardPoint selected() const { return m_selected; }

private:
    static constexpr int kSide = kMaxBoardSize + 1;
    static bool inside(BoardPoint p) { return p.isOn(kMaxBoardSize); }
    static int index(BoardPoint p) { return p.y * kSide + p.x; }

    std::array<Territory, kSide * kSide> m_territory{};
    std::array<bool, kSide * kSide> m_dead{};
    std::array<QString, kSide * kSide> m_marks{};
    BoardPoint m_selected;
};

} // namespace kobanza
