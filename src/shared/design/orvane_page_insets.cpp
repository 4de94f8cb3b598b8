/*
 * Computes page padding from window measures; with 10 of view padding, a width of 599 gives a top
 * of 18 and a width of 600 gives 30.
 */
#include "shared/design/orvane_page_insets.h"

namespace orvane {

double OrvanePageInsets::topOf(double windowWidth, double viewPaddingTop)
{
    return viewPaddingTop + (windowWidth < narrowWidth ? 8 : 20);
}

double OrvanePageInsets::bottomOf(double paddingBottom, double extra)
{
    return paddingBottom + extra;
}

QMarginsF OrvanePageInsets::page(double windowWidth, double viewPaddingTop, double paddingBottom, double bottomExtra)
{
    return QMarginsF(16, topOf(windowWidth, viewPaddingTop), 16, bottomOf(paddingBottom, bottomExtra));
}

} // namespace orvane
