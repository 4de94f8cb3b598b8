#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A torn-ticket edge: a row of small dots every 9 pixels along the middle.
struct PerforationPainter {
    QColor color;

    static constexpr qreal dotRadius = 1.3;
    static constexpr qreal pitch = 9.0;
    static QList<QPointF> dotCentres(QSizeF box);

    void paint(QPainter &p, QSizeF box) const;
    bool shouldRepaint(const PerforationPainter &old) const { return old.color != color; }
};

// A small lily for labelled dividers: size 0.45 of the box height, centred a
// little below the middle.
struct MiniFleurPainter {
    QColor color;

    void paint(QPainter &p, QSizeF box) const;
    bool shouldRepaint(const MiniFleurPainter &old) const { return old.color != color; }
};

class Perforation : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit Perforation(QQuickItem *parent = nullptr);

    QColor color() const { return m_painter.color; }
    void setColor(const QColor &c);
    void paint(QPainter *painter) override { m_painter.paint(*painter, size()); }

signals:
    void colorChanged();

private:
    PerforationPainter m_painter;
};

} // namespace orvane
