#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace shapes {

// How far along each edge a continuous corner of radius r reaches: the
// straight edge gives way to the curve 1.528665·r from the corner, and the
// curvature rises smoothly from 0 instead of jumping to 1/r as a circular
// arc's does.
inline constexpr double continuousReach = 1.52866483;

// A rectangle with continuous (superellipse-like) corners of `radius`: each
// corner is three cubic segments, an easing-in curve, a near-circular arc
// and an easing-out curve, tangent to the edges where they meet them. Where
// the rectangle is too small for the corner's reach, the corner is the
// circular one of the largest radius that fits (at most `radius`). With
// `squareBottom` the two bottom corners are square.
QPainterPath continuousRect(const QRectF &rect, double radius, bool squareBottom = false);

} // namespace shapes

// A filled and outlined rectangle with continuous corners, for QML. The
// outline is drawn inside the item's bounds, like Rectangle's border.
//
// A box large enough for its corners is drawn in nine slices of one small
// picture: the four corners as painted, the edges and the middle stretched
// from its centre row and column. Boxes of one look in one window share that
// picture, so a list of bubbles or cards holds a few small textures instead
// of a full-size picture per row. A smaller box is painted whole.
class ContinuousRect : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool squareBottom READ squareBottom WRITE setSquareBottom NOTIFY squareBottomChanged)
    // Fills the item's box outside the shape: laid over a picture in the
    // colour around it, it rounds the picture's corners.
    Q_PROPERTY(QColor outsideColor READ outsideColor WRITE setOutsideColor NOTIFY outsideColorChanged)

public:
    explicit ContinuousRect(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w);
    double radius() const { return m_radius; }
    void setRadius(double r);
    bool squareBottom() const { return m_squareBottom; }
    void setSquareBottom(bool square);
    QColor outsideColor() const { return m_outsideColor; }
    void setOutsideColor(const QColor &c);

    void paint(QPainter *painter) override;

    // The side in device pixels of one corner slice at `dpr`; a box narrower
    // or lower than two corners and a pixel is painted whole.
    int sliceCorner(qreal dpr) const;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

signals:
    void colorChanged();
    void borderColorChanged();
    void borderWidthChanged();
    void radiusChanged();
    void squareBottomChanged();
    void outsideColorChanged();

private:
    // The outside, the fill and the outline of the shape in `rect`; `box` is
    // the whole item's size, which bounds the outline's width.
    void paintShape(QPainter *painter, const QRectF &rect, QSizeF box) const;

    QColor m_color = Qt::white;
    QColor m_borderColor = Qt::transparent;
    QColor m_outsideColor = Qt::transparent;
    double m_borderWidth = 0;
    double m_radius = 0;
    bool m_squareBottom = false;
};

} // namespace orvane
