#pragma once

#include "board/board_appearance.h"

#include <QImage>
#include <QSize>

class QWidget;

namespace kobanza {

class LocalFiles;

// The member's window background: a plain colour or one of two pictures
// the program draws itself.
struct WindowBackground {
    Rgb colour{230, 210, 190};
    int pattern = 0; // 0 the colour, 1 paper, 2 fans
};

// From the background colour and pattern files; damaged values keep the defaults.
WindowBackground LoadWindowBackground(const LocalFiles &files);

// One tile of a background picture (1 or 2); it repeats without seams.
QImage BackgroundPicture(int pattern);

// Paints the window (and the children that do not paint themselves) with
// the background.
void ApplyWindowBackground(QWidget *window, const WindowBackground &background);

} // namespace kobanza
