/*
 * Works out where the shell's body lies: bodyFrame chooses the width cap, margins and keyboard
 * rule, and bodyRect applies them to the area, always starting at y 0.
 */
#include "features/shell/home_shell/shell_layout.h"

#include "shared/widgets/form/form_rules.h"

#include <algorithm>
#include <cmath>

namespace orvane::shelllayout {

namespace {
constexpr double narrowMaxWidth = 1200;

// NaN and both infinities become 0, as negatives do, so none of them reaches the rectangle.
double finiteOrZero(double v)
{
    return std::isfinite(v) ? std::max(0.0, v) : 0.0;
}
} // namespace

BodyFrame bodyFrame(bool wide, bool hasDetail)
{
    if (wide)
        return {0, false, true};
    if (hasDetail)
        return {0, false, true};
    return {narrowMaxWidth, true, false};
}

QRectF bodyRect(double areaWidth, double areaHeight, bool wide, bool hasDetail, double keyboard)
{
    const double w = finiteOrZero(areaWidth);
    const double h = finiteOrZero(areaHeight);
    const BodyFrame frame = bodyFrame(wide, hasDetail);
    // Same placement as the kit's scaffold: centred within the side insets.
    const double side = formrules::scaffoldSideMargin(w, frame.sideMargin);
    const double room = std::max(0.0, w - 2 * side);
    const double width = frame.maxWidth > 0 ? std::min(frame.maxWidth, room) : room;
    // In a 1600 wide area with a side margin of 20, a capped body has room 1560, width 1200 and x
    // 200.
    const double x = std::max(side, (w - width) / 2);
    const double height = frame.resizeForKeyboard ? std::max(0.0, h - finiteOrZero(keyboard)) : h;
    return {x, 0, width, height};
}

} // namespace orvane::shelllayout
