#pragma once

namespace kobanza {

// What the program learns of the screen at start.
struct ScreenMetrics {
    int width = 1024;
    int height = 768;
    int colourDepth = 24;
    // Logical dots per inch; 96 is the normal font size, 120 the large one.
    double logicalDpi = 96.0;
};

// The screen class (1 to 6) and the layout factors every window and the
// board drawing use.
struct ScreenLayout {
    int screenClass = 2;
    int cellWidth = 24;
    int cellHeight = 25;
    int leftMargin = 13;
    int topMargin = 13;
    double factor1 = 1.0;
    double factor2 = 1.0;
    double fontFactor = 1.0;
    int wideLevel = 0;        // 0 none, 1..4 wider layouts
    bool wideEnough = false;  // width >= 1024 in class 2
    int leftOffset = 0;       // class 6 centres the layout
    int topOffset = 0;
    int twipsPerPixel = 15;   // 15 normal fonts, 12 large fonts
};

// Twips per pixel of a logical DPI, counted as normal (15) or large (12)
// fonts, whichever is nearer: Qt lays windows out at any scale, so a
// scaled desktop never stops the program.
int TwipsPerPixel(double logicalDpi);

// The class by screen height (below 480 counts as class 1) and its factors.
ScreenLayout ComputeScreenLayout(const ScreenMetrics &metrics);

} // namespace kobanza
