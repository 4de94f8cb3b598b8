#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A lily between two laurel branches, drawn in one colour as the background
// decoration of a card. Alignment runs from -1 to 1 on each axis and places
// the crest's anchor within the box.
struct CrestWatermarkPainter {
    QColor color;
    QPointF alignment;
    qreal scale = 1.0;

    struct Geometry {
        QPointF anchor;
        qreal unit = 0; // s
        QPointF lilyCentre;
        qreal lilySize = 0;
        qreal leafSize = 0;
        qreal stemWidth = 0;
        // Left branch, then the right one: start, control, end.
        QPointF laurel[2][3];
    };
    // Empty (unit 0) when the box has no area.
    Geometry geometry(QSizeF box) const;

    void paint(QPainter &p, QSizeF box) const;
    bool shouldRepaint(const CrestWatermarkPainter &old) const;
};

// The crest watermark as an item filling its box.
class CrestWatermark : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QPointF alignment READ alignment WRITE setAlignment NOTIFY lookChanged)
    // The crest's own scale; `scale` is the item transform.
    Q_PROPERTY(qreal crestScale READ crestScale WRITE setCrestScale NOTIFY lookChanged)

public:
    explicit CrestWatermark(QQuickItem *parent = nullptr);

    QColor color() const { return m_painter.color; }
    void setColor(const QColor &c);
    QPointF alignment() const { return m_painter.alignment; }
    void setAlignment(QPointF a);
    qreal crestScale() const { return m_painter.scale; }
    void setCrestScale(qreal s);

    void paint(QPainter *painter) override;

signals:
    // Its colour, alignment or scale: what it draws.
    void lookChanged();

private:
    void apply(const CrestWatermarkPainter &next);
    CrestWatermarkPainter m_painter;
};

} // namespace orvane
