#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace orvane {

// Where a tooltip bubble sits next to the control it explains, all in window
// coordinates. The bubble keeps a gap from the control, so it never covers it
// nor the control's neighbours on the other sides: above or below it (above
// first, clear of the pointer, which hangs down from its tip), or beside it
// for a column of icons such as a navigation rail (right first). It takes the
// side with room and is clamped into the window along the other axis.
struct ToolTipPlacement {
    enum class Side { above, below, right, left };

    static constexpr double gap = 6;    // between the control and the bubble
    static constexpr double margin = 8; // from the window's edges

    QPointF topLeft;
    Side side = Side::above;

    static ToolTipPlacement compute(QSizeF window, QRectF target, QSizeF bubble, bool beside);
};

} // namespace orvane
