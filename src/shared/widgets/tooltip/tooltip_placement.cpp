/*
 * Pure geometry with no state: one axis picks the side by comparing free room, the other is
 * centred and clamped. The coordinate on the chosen side is not clamped, so a bubble that fits on
 * neither side can run past the window's edge.
 */
#include "shared/widgets/tooltip/tooltip_placement.h"

#include <algorithm>

namespace orvane {

namespace {

// The bubble's start along one axis, centred on the control and kept inside
// the window (at the near margin when it is wider than the window).
double centredClamped(double targetStart, double targetLength, double bubble, double window)
{
    const double centred = targetStart + (targetLength - bubble) / 2;
    const double last = window - ToolTipPlacement::margin - bubble;
    // The outer max has the last word: a window of 100 and a bubble of 120 give last = -28, and
    // the result is 8.
    return std::max(ToolTipPlacement::margin, std::min(centred, last));
}

} // namespace

ToolTipPlacement ToolTipPlacement::compute(QSizeF window, QRectF target, QSizeF bubble, bool beside)
{
    ToolTipPlacement p;
    if (beside) {
        const double roomRight = window.width() - margin - (target.right() + gap);
        const double roomLeft = target.left() - gap - margin;
        const bool right = roomRight >= bubble.width() || (roomLeft < bubble.width() && roomRight >= roomLeft);
        p.side = right ? Side::right : Side::left;
        const double x = right ? target.right() + gap : target.left() - gap - bubble.width();
        p.topLeft = {x, centredClamped(target.top(), target.height(), bubble.height(), window.height())};
        return p;
    }
    const double roomAbove = target.top() - gap - margin;
    const double roomBelow = window.height() - margin - (target.bottom() + gap);
    // With the target's top at 30, roomAbove is 30 - 6 - 8 = 16, so a bubble 40 high goes below if
    // it fits there. If neither side fits, the roomier one is taken, and a tie goes above.
    const bool above = roomAbove >= bubble.height() || (roomBelow < bubble.height() && roomAbove >= roomBelow);
    p.side = above ? Side::above : Side::below;
    const double y = above ? target.top() - gap - bubble.height() : target.bottom() + gap;
    p.topLeft = {centredClamped(target.left(), target.width(), bubble.width(), window.width()), y};
    return p;
}

} // namespace orvane
