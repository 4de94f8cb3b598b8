#include "features/tickets/presentation/outlines/sticker_outlines.h"

#include "shared/design/canvas/path_measure.h"

#include <QHash>
#include <cmath>
#include <functional>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace orvane::tickets {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr QPointF kCentre(50, 50);

// A closed polygon of n points, point i at angle 2πi/n − π/2 (the first
// straight above the centre, clockwise on screen) and distance r(i).
QPainterPath sampled(int n, const std::function<double(int, double)> &radius)
{
    QPainterPath path;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n - kPi / 2;
        const double r = radius(i, a);
        const QPointF p(50 + r * std::cos(a), 50 + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (QPointF p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// The rounded square (6, 6)–(94, 94) of corner radius 8, starting at the
// middle of its top edge and running clockwise like the sampled shapes, so
// that the patterns start at the top on every outline.
QPainterPath roundedSquare()
{
    constexpr double l = 6, t = 6, r = 94, b = 94, d = 16;
    QPainterPath path;
    path.moveTo(50, t);
    path.lineTo(r - d / 2, t);
    path.arcTo(QRectF(r - d, t, d, d), 90, -90);
    path.lineTo(r, b - d / 2);
    path.arcTo(QRectF(r - d, b - d, d, d), 0, -90);
    path.lineTo(l + d / 2, b);
    path.arcTo(QRectF(l, b - d, d, d), 270, -90);
    path.lineTo(l, t + d / 2);
    path.arcTo(QRectF(l, t, d, d), 180, -90);
    path.closeSubpath();
    return path;
}

// The oval inscribed in (4, 18)–(96, 82), from its top, clockwise.
QPainterPath oval()
{
    const QRectF box(QPointF(4, 18), QPointF(96, 82));
    QPainterPath path;
    path.arcMoveTo(box, 90);
    path.arcTo(box, 90, -360);
    path.closeSubpath();
    return path;
}

// Where the patterns run: P(t), the point at (t mod 1) of the outline's first
// contour from its start, and Q(t, k), P(t) the fraction k of the way to the
// centre.
class Track {
public:
    explicit Track(const QPainterPath &outline) : m_measure(outline), m_length(m_measure.length(0)) {}

    QPointF p(double t) const
    {
        double f = t - std::floor(t);
        if (f >= 1) // t a hair below an integer rounds up to 1
            f = 0;
        return m_measure.pointAt(0, f * m_length);
    }
    QPointF q(double t, double k) const { return p(t) + (kCentre - p(t)) * k; }

private:
    canvas::PathMeasure m_measure;
    double m_length;
};

// The open polyline through f(i / 384), i = 0..384, as a sub-path of its own.
void curve(QPainterPath &out, const std::function<QPointF(double)> &f)
{
    constexpr int steps = 384;
    out.moveTo(f(0));
    for (int i = 1; i <= steps; ++i)
        out.lineTo(f(double(i) / steps));
}

} // namespace

QPainterPath buildStickerOutline(int shape)
{
    switch (shape) {
    case 0:
        return roundedSquare();
    case 1:
        return polygon({{27, 6}, {73, 6}, {94, 27}, {94, 73}, {73, 94}, {27, 94}, {6, 73}, {6, 27}});
    case 2:
        return sampled(8, [](int i, double) { return i % 2 == 0 ? 48.0 : 30.0; });
    case 3:
        return sampled(96, [](int, double) { return 46.0; });
    case 4:
        return oval();
    case 5:
        return sampled(4, [](int, double) { return 46.0; });
    case 6: {
        QPainterPath path;
        path.moveTo(4, 19);
        path.lineTo(96, 19);
        path.lineTo(96, 40);
        path.quadTo(77, 50, 96, 60);
        path.lineTo(96, 81);
        path.lineTo(4, 81);
        path.lineTo(4, 60);
        path.quadTo(23, 50, 4, 40);
        path.closeSubpath();
        return path;
    }
    case 7: {
        QPainterPath path;
        path.moveTo(2, 50);
        path.quadTo(50, -14, 98, 50);
        path.quadTo(50, 114, 2, 50);
        path.closeSubpath();
        return path;
    }
    case 8:
        return sampled(6, [](int, double) { return 46.0; });
    case 9:
        return sampled(192, [](int, double a) { return 41 + 5 * std::cos(6 * a); });
    case 10:
        return sampled(192, [](int, double a) { return 34 + 13 * std::cos(4 * a); });
    case 11:
        return sampled(48, [](int i, double) { return (i & 2) == 0 ? 47.0 : 39.0; });
    default:
        return sampled(48, [](int, double) { return 46.0; });
    }
}

QPainterPath buildStickerEngraving(int shape, int border)
{
    const Track track(stickerOutline(shape));
    const auto q = [&track](double t, double k) { return track.q(t, k); };
    QPainterPath out;

    for (double k : {0.04, 0.07, 0.29, 0.32})
        curve(out, [&](double t) { return q(t, k); });

    switch (border) {
    case 0:
    case 2:
        for (int c = 0; c < 10; ++c)
            curve(out, [&](double t) {
                const double m = border == 2 ? std::cos(12 * kPi * t) : 1.0;
                return q(t, 0.18 + 0.09 * std::sin(24 * kPi * t + c * kPi / 5) * m);
            });
        break;
    case 1:
    case 7:
        for (int j = 0; j < 16; ++j) {
            const QPointF centre = q(j / 16.0, 0.18);
            for (int e = 0; e < 4; ++e)
                curve(out, [&](double t) {
                    const double g = border == 1 ? std::cos(16 * kPi * t) : std::abs(std::cos(8 * kPi * t));
                    const double r = (3.4 - 0.5 * e) * (1 + 0.25 * g);
                    return centre + QPointF(std::cos(2 * kPi * t), std::sin(2 * kPi * t)) * r;
                });
        }
        break;
    case 3:
        for (int j = 0; j < 40; ++j) {
            for (bool inward : {true, false}) {
                out.moveTo(q(j / 40.0, 0.18));
                out.quadTo(q((j + 0.1) / 40, inward ? 0.34 : 0.02), q((j + 0.8) / 40, inward ? 0.28 : 0.08));
            }
        }
        break;
    case 4:
        for (int j = 0; j < 64; ++j) {
            for (int s : {-1, 1}) {
                out.moveTo(q(j / 64.0, 0.07));
                out.lineTo(q((j + 2.0 * s) / 64, 0.29));
            }
        }
        break;
    case 5:
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k <= 128; ++k) {
                const double d = (k & 2) != 0 ? 0.25 : 0.09;
                const QPointF p = q(k / 128.0, d + 0.014 * j);
                if (k == 0)
                    out.moveTo(p);
                else
                    out.lineTo(p);
            }
        }
        break;
    case 6:
        for (int e = 0; e < 24; ++e)
            for (int f = 0; f < 6; ++f)
                curve(out, [&](double t) { return q((e + t) / 24, 0.08 + 0.02 * f + 0.1 * std::sin(kPi * t)); });
        break;
    default:
        break;
    }
    return out;
}

// The caches hand out references, so their storage must never move a path:
// std::unordered_map keeps its nodes in place when it grows. They are filled
// where stickers are painted (the user-interface thread, or a render thread
// in a scene graph sync while that one waits); the locks keep each map whole
// should two syncs ever meet. An engraving's builder asks for its outline,
// so the two caches have locks of their own.
const QPainterPath &stickerOutline(int shape)
{
    static std::mutex lock;
    static std::unordered_map<int, QPainterPath> cache;
    const std::lock_guard guard(lock);
    auto it = cache.find(shape);
    if (it == cache.end())
        it = cache.emplace(shape, buildStickerOutline(shape)).first;
    return it->second;
}

const QPainterPath &stickerEngraving(int shape, int border)
{
    struct PairHash {
        size_t operator()(const std::pair<int, int> &p) const
        {
            return std::hash<long long>()((static_cast<long long>(p.first) << 32) ^ static_cast<unsigned>(p.second));
        }
    };
    static std::mutex lock;
    static std::unordered_map<std::pair<int, int>, QPainterPath, PairHash> cache;
    const std::lock_guard guard(lock);
    const std::pair key(shape, border);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, buildStickerEngraving(shape, border)).first;
    return it->second;
}

} // namespace orvane::tickets
