#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace orvane {

// The geometry of an anchored menu in a window, all in logical pixels.
struct AnchoredMenuInput {
    QSizeF window;
    QMarginsF safeArea;
    std::optional<QRectF> anchor; // the anchored item in window coordinates
    bool alignRight = false;      // the alignment's horizontal component is positive
    int ordinaryCount = 0;
    int destructiveCount = 0;
    int sectionBreaks = 0; // bands between sections of entries, besides the destructive group's
    bool hasHeader = false;
    bool hasPreview = false;
    double headerNaturalWidth = 0; // the header's own width; 0: not known
};

struct AnchoredMenuLayout {
    static constexpr double rowHeight = 44;
    static constexpr double bandHeight = 7;
    static constexpr double headerHeightFixed = 54;
    static constexpr double listWidthMax = 236;

    double topLimit = 0, bottomLimit = 0, available = 0;
    bool alignRight = false;
    double sideInset = 14;
    double columnWidthLimit = 0;
    double listWidth = 0;
    bool groupBand = false;
    double listHeight = 0;
    bool listScrolls = false;
    double headerHeight = 0, headerGap = 0, previewGap = 0;
    double headerWidth = 0;
    double headerX = 0; // the header's left edge in window coordinates
    double previewLimit = 0, previewHeight = 0;
    bool previewScrolls = false;
    double total = 0;
    double top = 0;
    QPointF previewOffset; // where the preview starts relative to its place in the menu

    // The column's left edge in window coordinates for a column `width` wide.
    double columnX(double width, double windowWidth) const
    {
        return alignRight ? windowWidth - sideInset - width : sideInset;
    }

    static AnchoredMenuLayout compute(const AnchoredMenuInput &in);
};

// The pop-confirm bubble's top-left corner for an anchor rectangle; it opens
// below the anchor when the anchor's centre is in the upper 60 % of the
// window, otherwise above it (`bubbleHeight` tall).
struct PopconfirmPlacement {
    static constexpr double width = 248;
    QPointF topLeft;
    bool below = true;

    static PopconfirmPlacement compute(QSizeF window, QRectF anchor, double bubbleHeight);
};

} // namespace orvane
