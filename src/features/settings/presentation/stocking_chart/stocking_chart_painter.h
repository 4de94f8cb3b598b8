#pragma once

#include "features/settings/domain/cache_stocking_types.h"
#include "features/settings/presentation/stocking_chart/chart_metrics.h"
#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"
#include "features/settings/presentation/stocking_chart/leg_physics.h"

#include <QColor>
#include <QSizeF>
#include <QStringList>
#include <optional>
#include <span>

class QPainter;

namespace orvane::settings {

// The chart's two layers, as pure functions onto a painter in logical pixels.
// The live item hosts them; a repaint test tells it when a layer's inputs
// changed (motion repaints through the rig's changed() instead).

// The legs: each datum's baked skin warped onto its live silhouette, the
// stocking up to its animated level, cuff band, garter strap and bow; legs that
// touch are layered in index order with a contact shadow.
struct LegsLayer {
    int count = 0;
    std::span<const double> levels; // animated stocking levels; missing ones are 0
    int levelsVersion = 0;
    bool dark = false;
    StockingChartStyle skinStyle = StockingChartStyle::sunlit;
    StockingColorPreset stockingColor = StockingColorPreset::black;
    double plumpness = 0.2;
    const ChartMetrics *metrics = nullptr;
    const LegBakeAtlas *atlas = nullptr; // none: nothing is drawn yet
    const LegRig *rig = nullptr;
};
void paintStockingLegs(QPainter &painter, QSizeF size, const LegsLayer &layer);
bool legsNeedRepaint(const LegsLayer &before, const LegsLayer &after);

// The foreground: hand-drawn axes with byte ticks, a label under each leg and
// the callout above the highlighted one.
struct AxesLayer {
    std::span<const CacheStockingDatum> data;
    double ceilingBytes = 0;
    qint64 totalBytes = 0;
    bool dark = false;
    QColor textColor; // the palette's primary text colour
    std::optional<int> activeIndex;
    std::optional<int> pressedIndex;
    std::optional<int> calloutIndex;
    double calloutLevel = 0;
    const ChartMetrics *metrics = nullptr;
};
void paintStockingAxes(QPainter &painter, QSizeF size, const AxesLayer &layer);
bool axesNeedRepaint(const AxesLayer &before, const AxesLayer &after);

// The family every chart text asks for, with its fallbacks.
QStringList stockingChartFontFamilies();

} // namespace orvane::settings
