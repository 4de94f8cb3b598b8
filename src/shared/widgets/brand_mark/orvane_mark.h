#pragma once

#include "shared/design/ornaments/theme_palette.h"
#include "shared/widgets/brand_mark/orvane_mark_painter.h"

#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QPainter;

namespace orvane {

// How the app-icon tile under the mark looks at one size.
struct OrvaneMarkTile {
    qreal radius = 0;
    QColor top;
    QColor bottom;
    QColor borderColor;
    qreal borderWidth = 0;
    bool hasShadow = false;
    QColor shadowColor;
    QPointF shadowOffset;
    qreal shadowBlur = 0;

    static OrvaneMarkTile forSize(qreal size, bool dark);
    // The tile's outline for a size x size box at the origin.
    QPainterPath path(qreal size) const;
    void paint(QPainter &p, qreal size) const;
};

class OrvaneMarkLayer;

// The brand mark in the user's accent, bare or on its app-icon tile. It takes
// the accent and brightness from the theme's palette. QML uses it through
// OrvaneMark, which adds the accessible label.
//
// Shadows reach beyond the mark's box, so the drawing lives in an inner layer
// a little larger than the item.
class OrvaneMarkCanvas : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ markSize WRITE setMarkSize NOTIFY markChanged)
    Q_PROPERTY(bool tile READ tile WRITE setTile NOTIFY markChanged)
    Q_PROPERTY(QPointF wingOffset READ wingOffset WRITE setWingOffset NOTIFY markChanged)
    Q_PROPERTY(qreal wingScale READ wingScale WRITE setWingScale NOTIFY markChanged)

public:
    explicit OrvaneMarkCanvas(QQuickItem *parent = nullptr);

    qreal markSize() const { return m_size; }
    void setMarkSize(qreal size);
    bool tile() const { return m_painter.tile; }
    void setTile(bool tile);
    QPointF wingOffset() const { return m_painter.wingOffset; }
    void setWingOffset(QPointF offset);
    qreal wingScale() const { return m_painter.wingScale; }
    void setWingScale(qreal scale);

    const OrvaneMarkPainter &painter() const { return m_painter; }
    // How far the inner layer reaches beyond the item on every side.
    qreal overflow() const;
    // Everything the mark draws, for a canvas of the item's size at the origin.
    void paintAll(QPainter &p) const;
    // Repaints asked of the inner layer so far.
    int repaintRequests() const { return m_repaintRequests; }

signals:
    void markChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void apply(const OrvaneMarkPainter &next);
    void readPalette();
    void layoutLayer();

    OrvaneMarkPainter m_painter;
    qreal m_size = 0;
    OrvaneMarkLayer *m_layer = nullptr;
    std::unique_ptr<ThemePalette> m_palette;
    int m_repaintRequests = 0;
};

} // namespace orvane
