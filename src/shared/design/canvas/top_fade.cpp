/*
 * Computes the easing for fades near an edge: a curve from 0 to 1, its use over a fixed band of t,
 * and a gradient that samples it.
 */
#include "shared/design/canvas/top_fade.h"

#include <algorithm>
#include <cmath>

namespace orvane::canvas {

double smoothstep(double edge0, double edge1, double x)
{
    // The edges must differ; with edge1 below edge0 the curve falls instead of rising.
    const double u = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

double topFadeAlpha(bool isDark, double x)
{
    const double u = std::clamp(x, 0.0, 1.0);
    const double s = u * u * u * (u * (6 * u - 15) + 10);
    // A power above 1 keeps both ends and lowers the middle: x = 0.5 gives 0.5 in light and about
    // 0.37 in dark.
    return isDark ? std::pow(s, 1.45) : s;
}

double topFadeFactorAtT(bool isDark, double t)
{
    const double end = isDark ? 0.99 : 0.992;
    const double start = isDark ? 0.8 : 0.85;
    if (t >= end)
        return 0;
    if (t <= start)
        return 1;
    // Measured back from the end, so the factor falls as t grows: light at t = 0.921 gives 0.5.
    return topFadeAlpha(isDark, (end - t) / (end - start));
}

QLinearGradient buildTopFadeGradient(const QColor &color, bool isDark, double yOpaque, double yClear, double maxAlpha)
{
    QLinearGradient gradient(QPointF(0, yClear), QPointF(0, yOpaque));
    gradient.setSpread(QGradient::PadSpread);
    QGradientStops stops;
    stops.reserve(17);
    for (int i = 0; i <= 16; ++i) {
        const double at = i / 16.0;
        QColor stop = color;
        stop.setAlphaF(float(std::clamp(topFadeAlpha(isDark, at) * maxAlpha, 0.0, 1.0)));
        stops.append({at, stop});
    }
    gradient.setStops(stops);
    return gradient;
}

} // namespace orvane::canvas
