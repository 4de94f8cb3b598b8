#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

namespace orvane {

// The outline drawn along a shape's edge; width 0 means none.
struct BorderSide {
    QColor color = Qt::black;
    double width = 0;

    bool isNone() const { return width <= 0; }
    friend bool operator==(const BorderSide &, const BorderSide &) = default;
};

// A rounded superellipse: a rounded rectangle whose corners blend into the
// sides with continuous curvature. Every corner has the same radius; a radius
// larger than the box allows (999) gives a capsule.
struct RoundedSuperellipse {
    double radius = 0;
    BorderSide side;

    QPainterPath path(const QRectF &rect) const;
    friend bool operator==(const RoundedSuperellipse &, const RoundedSuperellipse &) = default;
};

struct VurireRadius {
    // The standard shape of cards, buttons, inputs and dialogs.
    static RoundedSuperellipse shape(double radius, BorderSide side = {}) { return {radius, side}; }
};

} // namespace orvane
