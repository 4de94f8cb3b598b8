#include "shared/design/motion/curves.h"

#include <algorithm>

namespace orvane {
namespace {

double bezier(double p1, double p2, double m)
{
    // One coordinate of the cubic with end points 0 and 1.
    const double u = 1.0 - m;
    return 3.0 * p1 * u * u * m + 3.0 * p2 * u * m * m + m * m * m;
}

} // namespace

double CubicCurve::transform(double t) const
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    // x(m) is monotonic for control x in 0..1, so bisection finds m for x = t.
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 48; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (bezier(m_a, m_c, mid) < t)
            lo = mid;
        else
            hi = mid;
    }
    return bezier(m_b, m_d, 0.5 * (lo + hi));
}

double curves::bounceOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t < 1.0 / 2.75)
        return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

} // namespace orvane
