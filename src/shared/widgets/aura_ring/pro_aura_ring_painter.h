#pragma once

#include "shared/widgets/aura_ring/pro_ring_preset.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRgb>
#include <QSizeF>
#include <array>
#include <span>

class QPainter;

namespace orvane {

// Draws one aura ring: a rippling outline stroked four times with a sweep
// gradient turned by the phase, and three twinkling sparkles on large rings.
struct ProAuraRingPainter {
    const ProRingPresetSpec *preset = nullptr;
    ProAuraMetrics metrics;
    qreal phase = 0;
    bool sparkles = false;

    static constexpr int liquidSegments = 64;

    // R: the radius of the ring's centre line; the ring is not drawn at 4 or less.
    static qreal ringRadius(QSizeF box, const ProAuraMetrics &m);
    // The ripple's radius at angle theta.
    static qreal rippleRadius(qreal R, qreal glow, qreal theta, qreal phase);
    static QPainterPath liquidPath(QPointF centre, qreal R, qreal glow, qreal phase);

    // The colour of a clockwise sweep (y down) over the full turn at turn
    // fraction t in [0, 1), premultiplied; empty stops space colours evenly.
    static QRgb sweepColor(std::span<const quint32> colors, std::span<const qreal> stops, qreal alpha, qreal t);

    struct Sparkle {
        QPointF centre;
        qreal size;
        QColor color;
    };
    static std::array<Sparkle, 3> sparklesFor(QPointF centre, qreal R, const ProAuraMetrics &m, qreal phase,
                                              quint32 sparkleColor);
    static QPainterPath sparklePath(QPointF at, qreal size);

    // Paints through a device-resolution image of the ring (see rasterize).
    void paint(QPainter &p, QSizeF box) const;
    // Renders the ring into image (premultiplied ARGB32, cleared by the
    // caller) for a box in logical pixels at `scale` pixels per logical pixel.
    // The four strokes are evaluated per pixel: the distance to the rippling
    // centre line gives each stroke's anti-aliased coverage and the angle
    // picks its sweep colour. Painting the same strokes with QPainter costs
    // several frames' worth of time for a screen of rings (wide gradient
    // strokes are filled span by span, each span handed to a thread pool).
    void rasterize(QImage &image, QSizeF box, qreal scale) const;
    void paintSparkles(QPainter &p, QSizeF box) const;
    bool shouldRepaint(const ProAuraRingPainter &old) const;
};

} // namespace orvane
