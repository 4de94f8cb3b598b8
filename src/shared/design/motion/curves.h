#pragma once

namespace orvane {

// A cubic Bézier timing curve from (0, 0) to (1, 1) with two control points,
// as CSS and most toolkits define their standard easings.
class CubicCurve {
public:
    constexpr CubicCurve(double a, double b, double c, double d) : m_a(a), m_b(b), m_c(c), m_d(d) {}
    // The curve's y for x = t (t clamped to 0..1; exactly 0 and 1 at the ends).
    double transform(double t) const;

private:
    double m_a, m_b, m_c, m_d;
};

namespace curves {

// t limited to 0..1.
inline double unit(double t)
{
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

// Control points (0, 0) and (0.58, 1).
inline constexpr CubicCurve easeOut{0.0, 0.0, 0.58, 1.0};
// Control points (0.215, 0.61) and (0.355, 1.0).
inline constexpr CubicCurve easeOutCubic{0.215, 0.61, 0.355, 1.0};

// The standard bounce-out easing (four parabolic arcs).
double bounceOut(double t);

// The curve applied on [begin, end] of the progress: 0 before, 1 after.
template <typename Curve> double interval(double t, double begin, double end, const Curve &curve)
{
    if (t <= begin)
        return 0.0;
    if (t >= end)
        return 1.0;
    return curve.transform((t - begin) / (end - begin));
}

} // namespace curves
} // namespace orvane
