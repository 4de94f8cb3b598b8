/*
 * Turns byte counts and a chart size into the numbers the chart is drawn and hit-tested with. The
 * scale picks a rounded axis ceiling from the largest datum and expresses each datum as a stocking
 * level against it. The layout fixes the vertical extent first, since the leg width is capped by
 * the leg length, and then spreads the legs singly or in pairs. Hit testing reuses the resulting
 * centres and width together with the leg poses, so it has to run on the metrics that are on
 * screen.
 */
#include "features/settings/presentation/stocking_chart/chart_metrics.h"

#include "features/settings/presentation/stocking_chart/leg_poses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orvane::settings {

namespace {

constexpr double kKiB = 1024.0;
constexpr double kMiB = 1048576.0;
constexpr double kGiB = 1073741824.0;

// Must stay in ascending order, since the search takes the first one that fits.
constexpr std::array<double, 11> kCandidates{1, 1.2, 1.6, 2, 2.4, 3.2, 4, 4.8, 6, 8, 10};

// Halves away from zero, as std::round does.
QString wholeOrOneDecimal(double v, double decimalBelow, const char *unit)
{
    const double whole = std::round(v);
    // A decimal that would round to .0 is dropped: 9.96 lies 0.04 from 10 and prints as 10, while
    // 1.5 keeps its decimal.
    if (v < decimalBelow && std::abs(v - whole) >= 0.05)
        return QString::number(std::round(v * 10) / 10, 'f', 1) + QLatin1String(unit);
    return QString::number(static_cast<qint64>(whole)) + QLatin1String(unit);
}

} // namespace

// Works in the largest unit the amount fills, so the ceiling is round in that unit. For 300 MiB, r
// is 300, the decade 100 and the ratio 3; 2.4 is too small, 3.2 × 0.98 = 3.136 fits, and the
// result is 320 MiB.
double niceQuarterDivisibleCeiling(qint64 maxBytes)
{
    if (maxBytes < 1)
        return 0;
    double unit = 1;
    if (maxBytes >= (qint64(1) << 30))
        unit = kGiB;
    else if (maxBytes >= (qint64(1) << 20))
        unit = kMiB;
    else if (maxBytes >= 1024)
        unit = kKiB;
    const double r = static_cast<double>(maxBytes) / unit;
    // The small epsilon keeps exact powers of ten in their own decade.
    const int d = static_cast<int>(std::floor(std::log(r) / 2.302585092994046 + 1e-9));
    double decade = 1;
    for (int i = 0; i < d; ++i)
        decade *= 10;
    for (int i = 0; i > d; --i)
        decade /= 10;
    // Covers ratios above 9.8, which no candidate accepts: 990 bytes is 9.9 in decade 100 and gets
    // a ceiling of 1000.
    double c = 10;
    for (double candidate : kCandidates) {
        if (r / decade <= candidate * 0.98) {
            c = candidate;
            break;
        }
    }
    return c * decade * unit;
}

ChartScale computeScale(std::span<const CacheStockingDatum> data)
{
    ChartScale scale;
    qint64 m = 0;
    for (const CacheStockingDatum &datum : data)
        m = std::max(m, datum.bytes);
    scale.levels.reserve(data.size());
    if (m > 0) {
        scale.ceiling = niceQuarterDivisibleCeiling(m);
        for (const CacheStockingDatum &datum : data) {
            // An empty datum stays at 0 and so is exempt from the minimum level below.
            if (datum.bytes < 1) {
                scale.levels.push_back(0.0);
                continue;
            }
            const double share = std::clamp(static_cast<double>(datum.bytes) / scale.ceiling, 0.0, 1.0);
            // Even a tiny amount shows at 0.085, and a full share stops at 0.84. Against a ceiling
            // of 320 MiB, 300 MiB gives 0.7875, while 10 MiB would give 0.026 and is raised to
            // 0.085.
            scale.levels.push_back(std::clamp(std::max(0.085, 0.84 * share), 0.085, 0.84));
        }
    } else {
        scale.levels.assign(data.size(), 0.0);
    }
    return scale;
}

QString formatCompactBytes(double bytes)
{
    // Nothing, or no usable amount at all.
    if (!(bytes > 0) || !std::isfinite(bytes))
        return QStringLiteral("0");
    if (bytes < kKiB)
        return QString::number(static_cast<qint64>(std::round(bytes))) + QLatin1Char('B');
    // Kilobytes keep a decimal only below 10, the larger units below 100: 15.3 K prints as 15K,
    // 15.3 M as 15.3M.
    if (bytes < kMiB)
        return wholeOrOneDecimal(bytes / kKiB, 10, "K");
    if (bytes < kGiB)
        return wholeOrOneDecimal(bytes / kMiB, 100, "M");
    return wholeOrOneDecimal(bytes / kGiB, 100, "G");
}

ChartMetrics ChartMetrics::compute(int count, QSizeF size, double plumpness)
{
    ChartMetrics m;
    const double w = size.width();
    const double h = size.height();
    m.size = size;
    m.count = count;
    m.axisX = w < 320 ? 31 : 36;
    m.baselineY = h - 44;
    // On a low chart the minimum of 112 wins, and the legs may then reach above the top edge.
    m.legLength = std::clamp(m.baselineY - 26, 112.0, 290.0);
    m.axisRight = w - 7;
    m.plotRight = m.axisRight - 15;
    m.plotLeft = m.axisX + 7.5;

    const double g = std::max(120.0, m.plotRight - m.plotLeft);
    // At least one slot, so that a count of 0 does not divide by zero.
    const int n = std::max(count, 1);
    m.slotWidth = g / n;
    // Two legs do not count as a pair here; they are spaced by slots like an odd count.
    m.paired = count >= 4 && count % 2 == 0;

    if (m.paired) {
        const int pairs = count / 2;
        // Rises from 0 at a plumpness of 0.2 to 1 at 0.65, widening the gaps for fuller legs.
        const double p = std::max(0.0, (plumpness - 0.2) / 0.45);
        // In leg widths: within a pair, between pairs, and the outer margins.
        const double a = 2.08 + 0.12 * p;
        const double b = 2.84 + 0.22 * p;
        const double s = 1.12 + 0.14 * p;
        const double total = 2 * s + pairs * a + (pairs - 1) * b;
        // Four legs at p = 0 need 2 × 1.12 + 2 × 2.08 + 2.84 = 9.24 leg widths. In 300 px that
        // allows 32.5 px each, but a leg length of 230 caps the width at 23.9; the 79 px left over
        // are split between both sides.
        m.legWidth = std::min(0.104 * m.legLength, g / total);
        m.spanLeft = m.plotLeft + (g - total * m.legWidth) / 2;
        m.spanRight = m.spanLeft + total * m.legWidth;
        m.legCenters.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < pairs; ++k) {
            const double left = m.spanLeft + s * m.legWidth + k * (a + b) * m.legWidth;
            m.legCenters.push_back(left);
            m.legCenters.push_back(left + a * m.legWidth);
        }
    } else {
        m.legWidth = std::min(0.108 * m.legLength, 0.42 * m.slotWidth);
        m.legCenters.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            m.legCenters.push_back(m.plotLeft + (i + 0.5) * m.slotWidth);
        m.spanLeft = m.plotLeft;
        m.spanRight = m.plotRight;
    }
    return m;
}

double ChartMetrics::legCenter(int index) const
{
    if (index >= 0 && index < static_cast<int>(legCenters.size()))
        return legCenters[static_cast<std::size_t>(index)];
    return plotLeft + (index + 0.5) * slotWidth;
}

int ChartMetrics::hitIndex(double x, double plumpness, double t) const
{
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        // Legs are not straight, so each mid-line is sampled at the pointer's height instead of
        // using the centre alone.
        const LegEdges e = poseFor(i, paired, plumpness).sample(t);
        const double mid = legCenter(i) + (e.left + e.right) / 2 * legWidth;
        const double distance = std::abs(x - mid);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace orvane::settings
