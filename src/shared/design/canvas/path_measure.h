#pragma once

#include <QPainterPath>
#include <QPointF>
#include <span>
#include <vector>

namespace orvane::canvas {

// Lengths and positions along each contour of a path apart (QPainterPath
// measures only the whole path). Curves are flattened finely enough that a
// circle's length is right to well under 0.1 %.
class PathMeasure {
public:
    explicit PathMeasure(const QPainterPath &path);

    int contourCount() const { return int(m_contours.size()); }
    double length(int contour) const;
    bool isClosed(int contour) const;
    // The point and the tangent's angle (radians, y down) at distance along the
    // contour, distance clamped to 0..length.
    QPointF pointAt(int contour, double distance) const;
    double angleAt(int contour, double distance) const;
    // The stretch from..to of the contour as a path of its own, starting with a
    // move to its first point.
    QPainterPath segment(int contour, double from, double to) const;

private:
    struct Contour {
        std::vector<QPointF> points;   // flattened, first to last
        std::vector<double> distances; // distance of each point from the first
        bool closed = false;
    };
    std::vector<Contour> m_contours;
};

// The dashes of path: intervals alternate on and off (logical pixels, an even
// number of positive values), each contour starting with its first dash at its
// own start, shifted by phase.
QPainterPath dashPath(const QPainterPath &path, std::span<const double> intervals, double phase = 0);

} // namespace orvane::canvas
