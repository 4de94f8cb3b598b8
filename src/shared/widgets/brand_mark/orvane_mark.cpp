/*
 * Draws the brand mark, optionally on an app-icon tile, inside a QML item. Property setters and
 * theme changes copy the painter value, alter the copy and pass it to apply(), which requests a
 * repaint when something visible differs. Painting happens in a child layer larger than the item,
 * so that shadows are not cut off; the layer shifts its origin and calls back into paintAll(),
 * which draws the tile first and the mark over it. The layer's geometry follows the item through
 * layoutLayer().
 */
#include "shared/widgets/brand_mark/orvane_mark.h"

#include "shared/design/ornaments/soft_shadow.h"
#include "shared/design/painted/painted_picture_item.h"
#include "shared/design/vurire_radius.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace orvane {

namespace {
QColor alphaOf(QColor c, qreal alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}
} // namespace

OrvaneMarkTile OrvaneMarkTile::forSize(qreal size, bool dark)
{
    OrvaneMarkTile t;
    // Lengths scale with the tile: size 40 gives a radius of 9.6, a shadow offset of 2.4 and a
    // blur of 8.8. The border width and the presence of a shadow switch at fixed sizes instead.
    t.radius = size * 0.24;
    t.top = QColor::fromRgba(dark ? 0xFF1A1D29 : 0xFFF6F6F5);
    t.bottom = QColor::fromRgba(dark ? 0xFF0E1017 : 0xFFEAEAE8);
    t.borderColor = dark ? alphaOf(Qt::white, 0.09) : alphaOf(Qt::black, 0.06);
    t.borderWidth = size >= 40 ? 1.0 : 0.75;
    t.hasShadow = size >= 28;
    t.shadowColor = dark ? alphaOf(Qt::black, 0.42) : alphaOf(QColor::fromRgba(0xFF101828), 0.1);
    t.shadowOffset = QPointF(0, size * 0.06);
    t.shadowBlur = size * 0.22;
    return t;
}

QPainterPath OrvaneMarkTile::path(qreal size) const
{
    return VurireRadius::shape(radius).path(QRectF(0, 0, size, size));
}

void OrvaneMarkTile::paint(QPainter &p, qreal size) const
{
    if (size <= 0)
        return;
    const QPainterPath outline = path(size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (hasShadow)
        paintSoftShadow(p, outline.translated(shadowOffset), shadowColor, blurRadiusToSigma(shadowBlur));
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(outline, fill);
    // The border sits inside the edge, as a shape's border side does.
    const qreal inset = borderWidth / 2;
    // A stroke is centred on its path, so the path moves in by half the border. At size 48 the
    // border is 1 wide, the box runs from 0.5 to 47.5 and the radius drops from 11.52 to 11.02.
    // The max() keeps the radius from going negative on tiny tiles.
    const QPainterPath inner = VurireRadius::shape(std::max(0.0, radius - inset))
                                   .path(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    p.strokePath(inner, QPen(borderColor, borderWidth));
    p.restore();
}

// The inner layer that draws the tile, the shadows and the mark.
class OrvaneMarkLayer : public PaintedPictureItem {
public:
    explicit OrvaneMarkLayer(OrvaneMarkCanvas *owner) : PaintedPictureItem(owner), m_owner(owner)
    {
        setAntialiasing(true);
    }
    void paint(QPainter *p) override
    {
        // Undoes the layer's negative position from layoutLayer(), so that (0, 0) is the item's
        // own top-left corner again. Both must use the same overflow().
        const qreal m = m_owner->overflow();
        p->translate(m, m);
        m_owner->paintAll(*p);
    }

private:
    OrvaneMarkCanvas *m_owner;
};

OrvaneMarkCanvas::OrvaneMarkCanvas(QQuickItem *parent) : QQuickItem(parent)
{
    // The layer has to exist before readPalette(), because apply() calls update() on it.
    m_layer = new OrvaneMarkLayer(this);
    readPalette();
    m_palette = std::make_unique<ThemePalette>([this] { readPalette(); });
    layoutLayer();
}

void OrvaneMarkCanvas::readPalette()
{
    const AppV2Palette &palette = ThemePalette::current();
    auto next = m_painter;
    next.accent = palette.accent;
    next.dark = palette.isDark();
    apply(next);
}

void OrvaneMarkCanvas::apply(const OrvaneMarkPainter &next)
{
    if (!next.shouldRepaint(m_painter))
        return;
    m_painter = next;
    ++m_repaintRequests;
    m_layer->update();
    emit markChanged();
}

void OrvaneMarkCanvas::setMarkSize(qreal size)
{
    if (size == m_size)
        return;
    // The size is not part of the painter value, so apply() would not notice it. The explicit
    // layoutLayer() is needed because an item with a fixed width and height does not resize when
    // its implicit size changes.
    m_size = size;
    setImplicitSize(size, size);
    layoutLayer();
    emit markChanged();
}

void OrvaneMarkCanvas::setTile(bool tile)
{
    auto next = m_painter;
    next.tile = tile;
    apply(next);
    layoutLayer();
}

void OrvaneMarkCanvas::setWingOffset(QPointF offset)
{
    auto next = m_painter;
    next.wingOffset = offset;
    apply(next);
}

void OrvaneMarkCanvas::setWingScale(qreal scale)
{
    auto next = m_painter;
    next.wingScale = scale;
    apply(next);
}

qreal OrvaneMarkCanvas::overflow() const
{
    // Enough for the tile's drop shadow (offset plus three sigmas) and for the
    // mark's own blurred shadows, which spill a little below its box.
    const qreal side = std::min(width(), height());
    return std::ceil(side * 0.5) + 2;
}

void OrvaneMarkCanvas::paintAll(QPainter &p) const
{
    const QSizeF canvas(width(), height());
    if (canvas.isEmpty())
        return;
    if (m_painter.tile)
        OrvaneMarkTile::forSize(m_size > 0 ? m_size : std::min(width(), height()), m_painter.dark)
            .paint(p, std::min(width(), height()));
    m_painter.paint(p, canvas);
}

void OrvaneMarkCanvas::layoutLayer()
{
    const qreal m = overflow();
    // An item of 48 x 48 has an overflow of 26, so the layer sits at (-26, -26) and measures 100 x
    // 100.
    m_layer->setPosition(QPointF(-m, -m));
    m_layer->setSize(QSizeF(width() + 2 * m, height() + 2 * m));
    m_layer->update();
}

void OrvaneMarkCanvas::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A plain move needs nothing here, since the child layer travels with its parent.
    if (newGeometry.size() != oldGeometry.size())
        layoutLayer();
}

} // namespace orvane
