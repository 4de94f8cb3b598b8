#pragma once

#include "shared/design/painted/painted_picture_item.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The one painter path of the app's line glyphs: a named drawing on a 24 × 24
// grid, scaled to the smaller side of the item and centred in it. The kit's
// icons and each feature's own glyph sets are this item with their own
// drawings; an unknown name draws nothing.
class GlyphItem : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)

public:
    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) final;

signals:
    void nameChanged();
    void colorChanged();

protected:
    GlyphItem(QQuickItem *parent, QColor color);

    // The width of the strokes of `name`, or a negative width for a name the
    // set does not have.
    virtual double strokeOf(const QString &name) const = 0;
    // Draws `name` on the grid. The painter comes antialiased, with a
    // round-capped, round-joined pen of the stroke's width in the glyph's
    // colour and no brush.
    virtual void draw(QPainter *painter, const QString &name, const QColor &color) const = 0;

private:
    QString m_name;
    QColor m_color;
};

} // namespace orvane
