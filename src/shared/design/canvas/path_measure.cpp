/*
 * Flattens a path into polylines, one per contour, and keeps the running length at each point, so
 * that a distance can be turned into a point, an angle or a stretch by binary search. The
 * constructor does all the flattening; the queries only read its tables, and dashPath builds a
 * temporary PathMeasure and collects the stretches it cuts out. A stored contour has at least two
 * points and as many distances as points, which the queries rely on when they read back() or step
 * i − 1. Neighbouring distances may be equal where points coincide.
 */
#include "shared/design/canvas/path_measure.h"

#include <algorithm>
#include <cmath>

namespace orvane::canvas {
namespace {

// How far a flattened curve may stray from the true one, in path units.
constexpr double kTolerance = 0.002;
// Bounds the points one curve can add. Past a second difference of about 44,700 units the cap wins
// and kTolerance no longer holds.
constexpr int kMaxCurveSegments = 4096;

double distance(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// A cubic's points at n uniform steps: the chord error of a step is at most
// |B''| / 8 · (1/n)², and |B''| ≤ 6 · the largest second difference of the
// control points.
void flattenCubic(std::vector<QPointF> &out, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
    const double dd = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    // The error bound solved for n: dd = 10 gives sqrt(60 / 0.016) ≈ 61.2, so 62 steps. Evenly
    // spaced control points on a line give dd = 0, and the lower limit keeps one step.
    const int n = std::clamp(int(std::ceil(std::sqrt(6 * dd / (8 * kTolerance)))), 1, kMaxCurveSegments);
    // Starts at 1 because the caller's list already ends with p0.
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        // The last point is p3 itself, so rounding cannot shift the curve's end away from where
        // the next element starts.
        out.push_back(i == n ? p3 : a * p0 + b * p1 + c * p2 + d * p3);
    }
}

} // namespace

PathMeasure::PathMeasure(const QPainterPath &path)
{
    Contour current;
    // Stores the contour gathered so far and starts an empty one. Fewer than two points, as after
    // a lone move, store nothing and take up no contour index.
    const auto finish = [&] {
        if (current.points.size() >= 2) {
            const QPointF first = current.points.front(), last = current.points.back();
            // Closed is judged by position alone, so an open curve that ends on its start counts
            // too. The third point keeps a single line of no length from counting.
            current.closed = current.points.size() > 2 && distance(first, last) < 1e-9;
            current.distances.resize(current.points.size());
            current.distances[0] = 0;
            for (size_t i = 1; i < current.points.size(); ++i)
                current.distances[i] = current.distances[i - 1] + distance(current.points[i - 1], current.points[i]);
            m_contours.push_back(std::move(current));
        }
        current = Contour{};
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            finish();
            current.points.push_back(e);
            break;
        case QPainterPath::LineToElement:
            // A path that does not begin with a move starts at the origin.
            if (current.points.empty())
                current.points.push_back(QPointF(0, 0));
            current.points.push_back(e);
            break;
        case QPainterPath::CurveToElement: {
            if (current.points.empty())
                current.points.push_back(QPointF(0, 0));
            if (i + 2 >= path.elementCount())
                break;
            // Qt stores a cubic as three elements: the first control point, then two data elements
            // with the second control point and the end. The start is passed by value, so it
            // survives the vector growing during flattening.
            const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            flattenCubic(current.points, current.points.back(), c1, c2, end);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    finish();
}

double PathMeasure::length(int contour) const
{
    if (contour < 0 || contour >= contourCount())
        return 0;
    return m_contours[size_t(contour)].distances.back();
}

bool PathMeasure::isClosed(int contour) const
{
    return contour >= 0 && contour < contourCount() && m_contours[size_t(contour)].closed;
}

namespace {

// The step of the contour that holds distance d: the index of its end point
// (1 .. size − 1), skipping steps of no length.
size_t stepAt(const std::vector<double> &distances, double d)
{
    // The search skips entry 0 so that i − 1 is always valid. With distances 0, 0, 5 and d = 0 it
    // finds index 1, a step of no length, and the loop below moves on to 2.
    const auto it = std::lower_bound(distances.begin() + 1, distances.end(), d);
    size_t i = it == distances.end() ? distances.size() - 1 : size_t(it - distances.begin());
    while (i + 1 < distances.size() && distances[i] - distances[i - 1] <= 0)
        ++i;
    // Matters when no step has any length: the loop above then ends on the last step and this one
    // returns to 1. The caller must still expect a zero span.
    while (i > 1 && distances[i] - distances[i - 1] <= 0)
        --i;
    return i;
}

} // namespace

QPointF PathMeasure::pointAt(int contour, double d) const
{
    if (contour < 0 || contour >= contourCount())
        return {};
    const Contour &c = m_contours[size_t(contour)];
    d = std::clamp(d, 0.0, c.distances.back());
    const size_t i = stepAt(c.distances, d);
    const double span = c.distances[i] - c.distances[i - 1];
    const double t = span > 0 ? std::clamp((d - c.distances[i - 1]) / span, 0.0, 1.0) : 0.0;
    return c.points[i - 1] + (c.points[i] - c.points[i - 1]) * t;
}

double PathMeasure::angleAt(int contour, double d) const
{
    if (contour < 0 || contour >= contourCount())
        return 0;
    const Contour &c = m_contours[size_t(contour)];
    d = std::clamp(d, 0.0, c.distances.back());
    // At a corner the angle is the outgoing step's.
    auto it = std::upper_bound(c.distances.begin() + 1, c.distances.end(), d);
    // With distances 0, 3, 7 and d = 3 this is 2, the step leaving the corner, where stepAt would
    // give 1. At the full length nothing lies beyond d and the last step is taken; the loop below
    // passes over trailing steps of no length.
    size_t i = it == c.distances.end() ? c.distances.size() - 1 : size_t(it - c.distances.begin());
    while (i > 1 && c.distances[i] - c.distances[i - 1] <= 0)
        --i;
    const QPointF step = c.points[i] - c.points[i - 1];
    return std::atan2(step.y(), step.x());
}

QPainterPath PathMeasure::segment(int contour, double from, double to) const
{
    QPainterPath out;
    if (contour < 0 || contour >= contourCount())
        return out;
    const Contour &c = m_contours[size_t(contour)];
    from = std::clamp(from, 0.0, c.distances.back());
    to = std::clamp(to, 0.0, c.distances.back());
    // Written as a negation so that NaN also yields the empty path, like an empty or reversed
    // range.
    if (!(from < to))
        return out;
    out.moveTo(pointAt(contour, from));
    // Only points strictly between from and to are copied, since pointAt supplies both ends. With
    // distances 0, 3, 7, 10, the stretch 3 to 8 starts at 3, passes 7 and ends at 8.
    const auto first = std::upper_bound(c.distances.begin(), c.distances.end(), from);
    for (auto it = first; it != c.distances.end() && *it < to; ++it)
        out.lineTo(c.points[size_t(it - c.distances.begin())]);
    out.lineTo(pointAt(contour, to));
    return out;
}

QPainterPath dashPath(const QPainterPath &path, std::span<const double> intervals, double phase)
{
    double pattern = 0;
    bool valid = !intervals.empty() && intervals.size() % 2 == 0;
    for (const double v : intervals) {
        valid = valid && std::isfinite(v) && v >= 0;
        pattern += v;
    }
    // An unusable pattern gives the path back undashed. A sum of zero must stop here, because the
    // walk below would never advance.
    if (!valid || !(pattern > 0) || !std::isfinite(phase))
        return path;

    const PathMeasure measure(path);
    QPainterPath out;
    for (int contour = 0; contour < measure.contourCount(); ++contour) {
        const double length = measure.length(contour);
        // Where in the pattern the contour's start falls.
        double offset = std::fmod(phase, pattern);
        // fmod keeps the sign of phase: −3 in a pattern of 10 becomes 7.
        if (offset < 0)
            offset += pattern;
        size_t index = 0;
        // Intervals 6, 4 with phase 7 leave offset 1 in interval 1, so the contour opens with the
        // remaining 3 units of a gap.
        while (offset >= intervals[index]) {
            offset -= intervals[index];
            index = (index + 1) % intervals.size();
        }
        double at = 0;
        double left = intervals[index] - offset;
        while (at < length) {
            const double end = std::min(length, at + left);
            // Even intervals are dashes, and those of zero length draw nothing. Intervals 6, 4 on
            // a length of 15 give 0 to 6 and 10 to 15, the last cut at the contour's end.
            if (index % 2 == 0 && end > at)
                out.addPath(measure.segment(contour, at, end));
            at = end;
            index = (index + 1) % intervals.size();
            left = intervals[index];
        }
    }
    return out;
}

} // namespace orvane::canvas
