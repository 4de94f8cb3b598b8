#pragma once

#include <QMarginsF>

namespace orvane {

// The standard padding of a page body. Views pass what they know of their
// window: its width and the top of the view padding (the area the window
// frame covers), and the bottom of the safe-area padding.
struct OrvanePageInsets {
    static constexpr double narrowWidth = 600;

    // View padding top + 8 below 600 logical pixels of width, + 20 from 600 on.
    static double topOf(double windowWidth, double viewPaddingTop = 0);
    // Safe-area bottom + extra.
    static double bottomOf(double paddingBottom = 0, double extra = 24);
    // 16 left and right, topOf above, bottomOf(bottomExtra) below.
    static QMarginsF page(double windowWidth, double viewPaddingTop = 0, double paddingBottom = 0,
                          double bottomExtra = 24);
};

} // namespace orvane
