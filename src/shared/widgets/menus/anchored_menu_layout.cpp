#include "shared/widgets/menus/anchored_menu_layout.h"

#include <algorithm>
#include <cmath>

namespace orvane {

AnchoredMenuLayout AnchoredMenuLayout::compute(const AnchoredMenuInput &in)
{
    AnchoredMenuLayout l;
    const double W = in.window.width();
    const double H = in.window.height();
    l.topLimit = in.safeArea.top() + 12;
    l.bottomLimit = H - in.safeArea.bottom() - 12;
    l.available = std::max(180.0, l.bottomLimit - l.topLimit);
    l.alignRight = in.alignRight;

    if (in.anchor) {
        const double fromEdge = in.alignRight ? W - in.anchor->right() : in.anchor->left();
        l.sideInset = std::clamp(fromEdge, 14.0, std::max(14.0, W - 250));
    } else {
        l.sideInset = 14;
    }
    l.columnWidthLimit = std::max(236.0, W - l.sideInset - 14);
    l.listWidth = std::min(listWidthMax, l.columnWidthLimit);

    const int entries = in.ordinaryCount + in.destructiveCount;
    l.groupBand = in.ordinaryCount > 0 && in.destructiveCount > 0;
    const double naturalList =
        rowHeight * entries + bandHeight * ((l.groupBand ? 1 : 0) + std::max(0, in.sectionBreaks)) + 2;
    l.headerHeight = in.hasHeader ? headerHeightFixed : 0;
    l.headerGap = in.hasHeader ? 8 : 0;
    l.previewGap = (in.hasPreview || in.hasHeader) ? 8 : 0;

    // Every entry shows when the window has the room for them beside the
    // header and the preview; a list that must scroll anyway keeps to 44 %.
    const double naturalPreview = in.anchor ? in.anchor->height() : 64;
    const double room = l.available - l.headerHeight - l.headerGap - l.previewGap -
                        (in.hasPreview ? std::max(72.0, naturalPreview) : 0);
    l.listHeight = naturalList <= room ? naturalList : std::min(naturalList, 0.44 * l.available);
    l.listScrolls = naturalList > l.listHeight + 0.5;

    // A header of known width is as wide as it needs, within the window's
    // margins: it starts at the aligned side and moves inwards to stay in.
    if (in.hasHeader && in.headerNaturalWidth > 0)
        l.headerWidth = std::min(in.headerNaturalWidth, std::max(0.0, W - 28));
    else
        l.headerWidth = std::min(340.0, l.columnWidthLimit);
    if (in.alignRight)
        l.headerX = std::max(W - l.sideInset, 14 + l.headerWidth) - l.headerWidth;
    else
        l.headerX = std::min(l.sideInset, std::max(14.0, W - 14 - l.headerWidth));

    if (in.hasPreview) {
        l.previewLimit = std::max(72.0, l.available - l.headerHeight - l.headerGap - l.previewGap - l.listHeight);
        l.previewHeight = std::min(naturalPreview, l.previewLimit);
        l.previewScrolls = naturalPreview > l.previewLimit + 0.5;
    }

    l.total = l.headerHeight + l.headerGap + l.previewHeight + l.previewGap + l.listHeight;
    const double preferred =
        in.anchor ? in.anchor->top() - l.headerHeight - l.headerGap : l.topLimit + (l.available - l.total) / 2;
    if (l.total < l.available) {
        // The clamp range is empty when the window is shorter than the
        // minimum available height: then the top limit wins.
        const double hi = std::max(l.topLimit, l.bottomLimit - l.total);
        l.top = std::clamp(preferred, l.topLimit, hi);
    } else {
        l.top = l.topLimit;
    }

    if (in.anchor) {
        const double dx = in.alignRight ? in.anchor->right() - (W - l.sideInset) : in.anchor->left() - l.sideInset;
        const double dy = in.anchor->top() - (l.top + l.headerHeight + l.headerGap);
        l.previewOffset = {dx, dy};
    }
    return l;
}

PopconfirmPlacement PopconfirmPlacement::compute(QSizeF window, QRectF anchor, double bubbleHeight)
{
    PopconfirmPlacement p;
    const double W = window.width();
    // In a window narrower than the bubble plus both margins the left margin wins.
    const double x = std::clamp(anchor.center().x() - width / 2, 12.0, std::max(12.0, W - 260));
    p.below = anchor.center().y() < 0.6 * window.height();
    const double y = p.below ? anchor.bottom() + 8 : anchor.top() - 8 - bubbleHeight;
    p.topLeft = {x, std::max(0.0, y)};
    return p;
}

} // namespace orvane
