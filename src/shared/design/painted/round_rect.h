#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The outline of a RoundRect, as Rectangle's `border`: drawn inside the
// bounds, shown once its colour is not transparent and its width rounds to
// a pixel or more (black and 1 until set).
class RoundRectBorder : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)

public:
    using QObject::QObject;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    // The width drawn: 0 while the outline does not show.
    qreal shownWidth() const;

signals:
    void colorChanged();
    void widthChanged();

private:
    QColor m_color = Qt::black;
    qreal m_width = 1;
    bool m_set = false;
};

// What one rounded box looks like, and how its picture is cut: an axis long
// enough for two corners and a pixel is cut into a corner, a one-pixel strip
// that stretches, and the other corner; a shorter axis is painted at its
// whole length. Boxes that agree on all of it share one picture.
struct RoundLook {
    QRgb color = 0;
    QRgb borderColor = 0;
    qreal borderWidth = 0;
    qreal radius = 0;
    qreal dpr = 1;
    // The whole lengths of the axes that are not cut, in logical pixels (0 when cut).
    qreal wholeWidth = 0;
    qreal wholeHeight = 0;
    bool operator==(const RoundLook &) const = default;
};

size_t qHash(const RoundLook &look, size_t seed = 0);

struct RoundCut {
    RoundLook look;
    // The box drawn: the item's size up to whole pixels.
    QSizeF box;
    // The corner's side in device pixels; the picture's size.
    int corner = 0;
    QSize picture;
    bool cutX = false;
    bool cutY = false;
    // The device pixels of outline on the straight edges: at the start of an
    // axis and at its end.
    int firstBand = 0;
    int lastBand = 0;
};

// How a box of `size` with this radius and outline is cut. As the software
// renderer draws a Rectangle, the box is drawn on whole pixels, the radius
// is whole and at most half the shorter side, and the straight edges have
// whole pixels of outline.
RoundCut roundCut(QSizeF size, const QColor &color, qreal radius, const QColor &borderColor, qreal borderWidth,
                  qreal dpr);
// The picture of a cut: the box's shape at the picture's size.
QImage paintRoundPicture(const RoundCut &cut);

// A filled rectangle with round corners and an optional outline, in place of
// Rectangle with a `radius`.
//
// Under the software renderer each Rectangle with round corners keeps a
// corner picture of its own, and the raster paint engine that painted it
// (some KiB a rectangle). A RoundRect draws from one picture shared by every
// box of its look: its corners as painted, its edges stretched from the
// picture's middle strip, its middle filled.
class RoundRect : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(orvane::RoundRectBorder *border READ border CONSTANT)

public:
    explicit RoundRect(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    RoundRectBorder *border() { return &m_border; }

signals:
    void colorChanged();
    void radiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QColor m_color = Qt::white;
    qreal m_radius = 0;
    RoundRectBorder m_border;
};

} // namespace orvane
