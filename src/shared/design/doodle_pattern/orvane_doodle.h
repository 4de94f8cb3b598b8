#pragma once

#include "shared/design/doodle_pattern/doodle_pattern.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::doodle {

// The doodle pattern painted live, for the appearance page's wallpaper tiles
// (which use a patternScale of 0.55). It repaints when its size changes or
// when the painter's repaint test says a new colour or scale differs.
class OrvaneDoodle : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(double patternScale READ patternScale WRITE setPatternScale NOTIFY lookChanged FINAL)

public:
    explicit OrvaneDoodle(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double patternScale() const { return m_scale; }
    void setPatternScale(double scale);

    void paint(QPainter *painter) override;
    // How many times paint() ran (tests).
    int paintCount() const { return m_paints; }

signals:
    void lookChanged();

protected:
    void geometryChange(const QRectF &next, const QRectF &previous) override;

private:
    void apply(QColor color, double scale);

    QColor m_color = Qt::black;
    double m_scale = 1;
    OrvaneDoodlePainter m_painter;
    int m_paints = 0;
};

} // namespace orvane::doodle
