#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The tour's dimmed window: everything but a pill-shaped hole filled with
// `dim`, the hole outlined `ringWidth` wide in `ringColor`. A hole that
// reaches past the item's edge is drawn clamped inside it, so that its ring
// stays whole on screen; an empty hole leaves the whole item dimmed.
class TourSpotlight : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF hole READ hole WRITE setHole NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor dim READ dim WRITE setDim NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor ringColor READ ringColor WRITE setRingColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(double ringWidth READ ringWidth WRITE setRingWidth NOTIFY lookChanged FINAL)

public:
    explicit TourSpotlight(QQuickItem *parent = nullptr);

    QRectF hole() const { return m_hole; }
    void setHole(const QRectF &r);
    QColor dim() const { return m_dim; }
    void setDim(const QColor &c);
    QColor ringColor() const { return m_ringColor; }
    void setRingColor(const QColor &c);
    double ringWidth() const { return m_ringWidth; }
    void setRingWidth(double w);

    // The hole as drawn in an item of `size`: inside it by half the ring.
    static QRectF drawnHole(const QRectF &hole, const QSizeF &size, double ringWidth);

    void paint(QPainter *painter) override;

signals:
    void lookChanged();

private:
    void changed();

    QRectF m_hole;
    QColor m_dim = QColor::fromRgbF(0, 0, 0, 0.55f);
    QColor m_ringColor = Qt::white;
    double m_ringWidth = 2;
};

} // namespace orvane
