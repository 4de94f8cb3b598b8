#include "shared/design/vurire_radius.h"

#include <algorithm>

namespace orvane {
namespace {

// A continuous corner reaches this many radii along each side before it
// meets the straight edge (three cubic segments per corner).
constexpr double kReach = 1.52866483;

} // namespace

QPainterPath RoundedSuperellipse::path(const QRectF &rect) const
{
    QPainterPath p;
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return p;
    // Shrink the radius until two corners fit on the shorter side; at the
    // limit the straight parts vanish and the shape becomes a capsule.
    const double limit = std::min(r.width(), r.height()) / 2.0 / kReach;
    const double k = std::clamp(radius, 0.0, limit);
    if (k <= 0) {
        p.addRect(r);
        return p;
    }
    const double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();

    // Each corner: a point on the edge kReach*k from the corner, three cubics
    // through two intermediate points, ending kReach*k along the next edge.
    // Offsets below are in units of k, measured from the corner inwards.
    auto corner = [&](QPointF c, QPointF along, QPointF across) {
        // `along` points from the corner back along the incoming edge,
        // `across` along the outgoing edge (both unit vectors).
        auto at = [&](double a, double x) { return c + along * (a * k) + across * (x * k); };
        p.cubicTo(at(1.08849323, 0), at(0.86840701, 0), at(0.63149399, 0.07491100));
        p.cubicTo(at(0.37282401, 0.16905899), at(0.16905899, 0.37282401), at(0.07491100, 0.63149399));
        p.cubicTo(at(0, 0.86840701), at(0, 1.08849323), at(0, kReach));
    };

    p.moveTo(l + kReach * k, t);
    p.lineTo(rt - kReach * k, t);
    corner({rt, t}, {-1, 0}, {0, 1});
    p.lineTo(rt, b - kReach * k);
    corner({rt, b}, {0, -1}, {-1, 0});
    p.lineTo(l + kReach * k, b);
    corner({l, b}, {1, 0}, {0, -1});
    p.lineTo(l, t + kReach * k);
    corner({l, t}, {0, 1}, {1, 0});
    p.closeSubpath();
    return p;
}

} // namespace orvane
