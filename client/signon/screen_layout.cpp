/*
 * Maps the screen's size and DPI to a screen class and layout factors. The height picks the class
 * and its base values, the width can raise factor2 and wideLevel, and the twips per pixel pick the
 * font factor.
 */
#include "signon/screen_layout.h"

#include <cmath>

namespace kobanza {

int TwipsPerPixel(double logicalDpi)
{
    // An unknown DPI counts as normal fonts.
    if (logicalDpi <= 0)
        return 15;
    const double twips = 1440.0 / logicalDpi;
    // The nearer of 15 and 12 wins, with a tie going to 15. 96 DPI gives 15; 108 DPI gives 13.3,
    // which is nearer 12.
    return std::abs(twips - 15.0) <= std::abs(twips - 12.0) ? 15 : 12;
}

namespace {
// Font factor at 15 / 13-14 / 12 or fewer twips per pixel.
double fontFactorOf(int twips, double at15, double at13, double at12)
{
    if (twips >= 15)
        return at15;
    if (twips >= 13)
        return at13;
    return at12;
}
} // namespace

ScreenLayout ComputeScreenLayout(const ScreenMetrics &m)
{
    ScreenLayout l;
    const int h = m.height;
    const int w = m.width;
    const int tpp = TwipsPerPixel(m.logicalDpi);
    l.twipsPerPixel = tpp;
    if (h >= 1200) {
        // The braced values fill screenClass through fontFactor in order. The assignment resets
        // every later member to its default.
        l = {6, 45, 46, 25, 25, 1.8, 1.8, fontFactorOf(tpp, 1.8, 1.6, 1.45)};
        if (w > 1900) {
            l.factor2 = 2.1;
            l.wideLevel = 4;
        }
        // Class 6 centres the layout: 1920×1200 gives offsets 210 and 25.
        l.leftOffset = (w - 1500) / 2;
        l.topOffset = (h - 1150) / 2;
    } else if (h >= 1024) {
        l = {5, 40, 41, 22, 22, 1.6, 1.6, fontFactorOf(tpp, 1.5, 1.35, 1.2)};
        if (w > 1600) {
            l.factor2 = 1.9;
            l.wideLevel = 3;
        }
    } else if (h >= 864) {
        l = {4, 35, 36, 18, 18, 1.4, 1.4, fontFactorOf(tpp, 1.3, 1.2, 1.1)};
        if (w > 1300) {
            l.factor2 = 1.7;
            l.wideLevel = 2;
        }
    } else if (h >= 768) {
        l = {3, 30, 31, 16, 16, 1.2, 1.2, fontFactorOf(tpp, 1.2, 1.0, 0.95)};
        if (w > 1280) {
            l.factor2 = 1.6;
            l.wideLevel = 2;
        } else if (w > 1024) {
            l.factor2 = 1.4;
            l.wideLevel = 1;
        }
    } else if (h >= 600) {
        l = {2, 24, 25, 13, 13, 1.0, 1.0, 1.0};
        l.wideEnough = w >= 1024;
    } else {
        l = {1, 22, 23, 12, 12, 0.8, 0.8, 0.8};
        if (w > 700)
            l.factor2 = 1.0;
    }
    // This is set again because each aggregate assignment above put it back to 15.
    l.twipsPerPixel = tpp;
    return l;
}

} // namespace kobanza
