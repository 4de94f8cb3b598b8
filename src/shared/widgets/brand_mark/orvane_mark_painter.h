#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace orvane {

// The product's mark: a hook (bar and stem) in an accent gradient and a
// separate gold wing left of the stem. Both outlines are built from G2
// (curvature-continuous) caps and corners in a 1024-unit design square, y down.
struct OrvaneMarkPainter {
    QColor accent;
    bool dark = false;
    bool tile = false;
    QPointF wingOffset; // logical pixels
    qreal wingScale = 1.0;

    static constexpr qreal capHalfWidth = 77.0;
    static constexpr QPointF wingPivot{277, 317};
    static constexpr qreal shadowMinWidth = 32.0;
    static constexpr qreal sheenMinWidth = 24.0;

    // Appends a round-ended cap: from one side of the shape, round the tip,
    // to the other side. u points out through the tip, v across the shape.
    static void addG2Cap180(QPainterPath &path, QPointF u, QPointF v, QPointF tip, bool moveFirst = false);
    // Appends a rounded corner at the sharp corner point k: u points back
    // along the incoming edge, v along the outgoing one.
    static void addG2Corner90(QPainterPath &path, QPointF u, QPointF v, QPointF k, qreal radius);
    // A white sheen over the top of a shape.
    static void paintTopSheen(QPainter &p, const QPainterPath &path, const QRectF &rect, qreal strength);

    // Built once per process.
    static const QPainterPath &hookPath();
    static const QPainterPath &wingPath();

    // Design units per logical pixel's inverse: 0 draws nothing.
    static qreal scaleFor(QSizeF canvas, bool tile);
    // The mark's transform from design units to the canvas.
    static QTransform designTransform(QSizeF canvas, bool tile);
    // The wing's own transform inside the design space.
    QTransform wingTransform(qreal s) const;

    QColor lightTint() const;
    QColor deepTone() const;

    void paint(QPainter &p, QSizeF canvas) const;
    bool shouldRepaint(const OrvaneMarkPainter &old) const;
};

} // namespace orvane
