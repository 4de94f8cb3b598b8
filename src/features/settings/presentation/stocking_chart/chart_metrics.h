#pragma once

#include "features/settings/domain/cache_stocking_types.h"

#include <QSizeF>
#include <QString>
#include <span>
#include <vector>

namespace orvane::settings {

// The arithmetic under the storage chart: the value axis's ceiling and each
// leg's stocking level, the layout of the chart for a size and a leg count,
// the nearest-leg hit test and the compact byte text. Logical pixels, y down;
// a leg point at t lies at baselineY − t × legLength.

struct ChartScale {
    double ceiling = 0;         // bytes; 0 when no datum holds a byte
    std::vector<double> levels; // one stocking level (a t) per datum
};

// The first of 1, 1.2, 1.6, 2, 2.4, 3.2, 4, 4.8, 6, 8, 10 × decade × unit that
// leaves 2 % headroom; 0 below one byte.
double niceQuarterDivisibleCeiling(qint64 maxBytes);
ChartScale computeScale(std::span<const CacheStockingDatum> data);
// "0", "512B", "1.5K", "16K", "99.9M", "151M", "1.2G".
QString formatCompactBytes(double bytes);

struct ChartMetrics {
    QSizeF size;
    int count = 0;
    double axisX = 0;
    double baselineY = 0;
    double axisRight = 0;
    double plotLeft = 0;
    double plotRight = 0;
    double spanLeft = 0;
    double spanRight = 0;
    std::vector<double> legCenters;
    double slotWidth = 0;
    bool paired = false;
    double legLength = 0;
    double legWidth = 0;

    static ChartMetrics compute(int count, QSizeF size, double plumpness);
    // The centre x of leg i (from legCenters, or the slot rule beyond them).
    double legCenter(int index) const;
    // The leg whose mid-line at height t is nearest to x; the lower index on a
    // tie, 0 without legs.
    int hitIndex(double x, double plumpness, double t) const;
};

} // namespace orvane::settings
