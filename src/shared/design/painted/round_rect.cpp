/*
 * Draws rounded boxes from small pictures that boxes of the same look share. On each scene graph
 * sync the item works out a RoundCut from its size, colours and pixel ratio, and hands it to a
 * node for the software renderer or one for the GPU. Both nodes get their pixels from
 * paintRoundPicture through a cache and lay them out with spans(), which maps each axis of the box
 * to the picture. The caches hold weak pointers, so a picture or texture lives as long as some
 * node holds it.
 */
#include "shared/design/painted/round_rect.h"

#include "shared/design/painted/fresh_picture.h"
#include "shared/design/painted/shared_by_key.h"
#include "shared/design/scene_graph_backend.h"

#include <QHash>
#include <QMatrix4x4>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace orvane {

void RoundRectBorder::setColor(const QColor &color)
{
    // The first write goes through even with the default colour, because it sets m_set, and
    // shownWidth() gives 0 until then.
    if (m_set && color == m_color)
        return;
    m_color = color;
    m_set = true;
    emit colorChanged();
}

void RoundRectBorder::setWidth(qreal width)
{
    if (m_set && width == m_width)
        return;
    m_width = width;
    m_set = true;
    emit widthChanged();
}

qreal RoundRectBorder::shownWidth() const
{
    // The width comes back unrounded, rounding only decides whether it shows: 0.5 rounds to 1 and
    // shows as 0.5, while 0.4 gives 0.
    return m_set && m_color.alpha() > 0 && std::lround(m_width) >= 1 ? m_width : 0;
}

RoundCut roundCut(QSizeF size, const QColor &color, qreal radius, const QColor &borderColor, qreal borderWidth,
                  qreal dpr)
{
    // As the software renderer draws a Rectangle: on whole pixels, with a
    // whole radius of at most half the shorter side.
    RoundCut cut;
    cut.box = QSizeF(std::ceil(size.width()), std::ceil(size.height()));
    const qreal shorter = std::min(cut.box.width(), cut.box.height());
    // A box of 100 by 15 with radius 20 gets 7: clamped to 7.5, then floored. The inner std::max
    // keeps the upper bound from falling below 0, where std::clamp is undefined.
    const qreal r = std::floor(std::clamp(radius, 0.0, std::max(0.0, shorter / 2)));
    const qreal bw = std::clamp(borderWidth, 0.0, std::max(0.0, shorter / 2));
    // The corner must hold both the curve and the outline's thickness, so that what lies between
    // two corners is the same all along and can be stretched. Radius 8 with outline 1 at ratio 1.5
    // gives 12 device pixels.
    cut.corner = std::max(1, int(std::ceil(std::max(r, bw) * dpr)));
    // The straight edges' outline in whole pixels, rounded as a Rectangle's:
    // the first edge's ends where the fill's start rounds to, the last one's
    // starts where the fill's end does.
    if (bw > 0) {
        // The two ends round a half differently: an outline of 1 at ratio 1.5 is 1.5 device
        // pixels, which gives a first band of 2 and a last band of 1.
        cut.firstBand = int(std::floor(bw * dpr + 0.5));
        cut.lastBand = std::max(0, int(std::ceil(bw * dpr - 0.5)));
    }
    const int full = 2 * cut.corner + 1;
    const int w = std::max(1, int(std::ceil(cut.box.width() * dpr)));
    const int h = std::max(1, int(std::ceil(cut.box.height() * dpr)));
    // With a corner of 12, full is 25: a box 300 device pixels wide is cut and its picture is 25
    // wide, while one of exactly 25 is painted whole.
    cut.cutX = w > full;
    cut.cutY = h > full;
    cut.picture = QSize(cut.cutX ? full : w, cut.cutY ? full : h);
    // The look is the cache key, so whatever does not affect the pixels is zeroed: the colour of
    // an outline that is not drawn, and the length of a cut axis. Boxes 200 and 300 wide can then
    // share one picture.
    cut.look = RoundLook{color.rgba(),
                         bw > 0 ? borderColor.rgba() : 0,
                         bw,
                         r,
                         dpr,
                         cut.cutX ? 0 : cut.box.width(),
                         cut.cutY ? 0 : cut.box.height()};
    return cut;
}

QImage paintRoundPicture(const RoundCut &cut)
{
    const RoundLook &look = cut.look;
    const qreal dpr = look.dpr;
    // An axis that is not cut uses the box's own length, because the picture's size was rounded up
    // to whole device pixels and may be slightly longer.
    const QSizeF logical(cut.cutX ? cut.picture.width() / dpr : look.wholeWidth,
                         cut.cutY ? cut.picture.height() / dpr : look.wholeHeight);
    const QColor fill = QColor::fromRgba(look.color);
    const QColor border = QColor::fromRgba(look.borderColor);
    const qreal bw = look.borderWidth;
    return paintFreshPicture(
        cut.picture,
        [&](QPainter &painter) {
            // The corners antialiased: the outline's colour over the whole
            // shape, the fill put in place of it within the outline.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            const QRectF box(QPointF(0, 0), logical);
            painter.setBrush(bw > 0 ? border : fill);
            painter.drawRoundedRect(box, look.radius, look.radius);
            const QRectF inner = box.adjusted(bw, bw, -bw, -bw);
            if (bw <= 0 || inner.isEmpty())
                return;
            // Source mode replaces the outline's colour under the fill. With the default mode a
            // translucent fill would show that colour through it.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setBrush(fill);
            // Taking the outline's width off the radius keeps both curves around one centre; an
            // outline thicker than the radius gets square inner corners.
            const qreal ir = std::max(0.0, look.radius - bw);
            painter.drawRoundedRect(inner, ir, ir);
            // The strips that stretch along the straight edges: whole pixels
            // of outline.
            painter.resetTransform();
            painter.setRenderHint(QPainter::Antialiasing, false);
            const int first = cut.firstBand;
            const int last = cut.lastBand;
            const int pw = cut.picture.width();
            const int ph = cut.picture.height();
            auto strip = [&](QRect line, bool vertical) {
                const int length = vertical ? line.height() : line.width();
                auto part = [&](int from, int to) {
                    return vertical ? QRect(line.x(), from, 1, to - from) : QRect(from, line.y(), to - from, 1);
                };
                // Source mode is still on, so this fill wipes the antialiased line drawn before,
                // and the bands then replace the fill at both ends. The min and max keep a band
                // inside a line shorter than itself.
                painter.fillRect(part(0, length), fill);
                painter.fillRect(part(0, std::min(first, length)), border);
                painter.fillRect(part(std::max(0, length - last), length), border);
            };
            // The strip sits right after the first corner, at the pixel spans() marks as
            // stretched. Neither band is longer than the corner, so where the two strips cross
            // both leave the fill.
            if (cut.cutX)
                strip(QRect(cut.corner, 0, 1, ph), true);
            if (cut.cutY)
                strip(QRect(0, cut.corner, pw, 1), false);
        },
        dpr);
}

// Equal looks must hash alike, so this may use only fields that the defaulted operator== compares.
// A field added to RoundLook is compared at once but hashed only when listed here.
size_t qHash(const RoundLook &k, size_t seed)
{
    return qHashMulti(seed, k.color, k.borderColor, k.borderWidth, k.radius, k.dpr, k.wholeWidth, k.wholeHeight);
}

namespace {

// The pictures in use, by look, and the textures made of them, by window and look.
SharedByKey<RoundLook, const QImage> &pictureCache()
{
    static SharedByKey<RoundLook, const QImage> cache;
    return cache;
}

std::shared_ptr<const QImage> sharedPicture(const RoundCut &cut)
{
    // The cache calls the lambda outside its lock, so two threads that miss together each paint a
    // picture, and the later one takes the entry.
    return pictureCache().get(cut.look, [&] { return std::make_shared<const QImage>(paintRoundPicture(cut)); });
}

struct TextureKey {
    // A texture belongs to the scene graph of one window, so the same look in two windows needs
    // two textures.
    const QQuickWindow *window;
    RoundLook look;
    bool operator==(const TextureKey &) const = default;
};

size_t qHash(const TextureKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.window, k.look);
}

SharedByKey<TextureKey, QSGTexture> &textureCache()
{
    static SharedByKey<TextureKey, QSGTexture> cache;
    return cache;
}

// The columns (or rows) of a box along one axis: from and to in the box's
// logical pixels, from and to in the picture's pixels.
struct Span {
    qreal from, to;
    qreal srcFrom, srcTo;
    // A stretched span reads one picture pixel, whatever length it covers in the box.
    bool stretched;
};

// Fills out with the spans of one axis and returns how many there are, one or three. For a length
// of 200, corner 12, picture 25 and ratio 1.5, c is 8: 0 to 8 reads pixels 0 to 12, 8 to 192 reads
// pixel 12, and 192 to 200 reads pixels 13 to 25. roundCut cuts only axes longer than two corners
// and a pixel, so the middle span has a positive length.
int spans(bool cut, qreal length, int corner, int picture, qreal dpr, Span out[3])
{
    if (!cut) {
        out[0] = {0, length, 0, qreal(picture), false};
        return 1;
    }
    const qreal c = corner / dpr;
    out[0] = {0, c, 0, qreal(corner), false};
    out[1] = {c, length - c, qreal(corner), qreal(corner + 1), true};
    out[2] = {length - c, length, qreal(corner + 1), qreal(picture), false};
    return 3;
}

// Under the software renderer: the box painted straight onto the window's
// picture, from the shared picture.
class PaintedRoundNode final : public QSGRenderNode {
public:
    explicit PaintedRoundNode(QQuickWindow *window) : m_window(window) {}

    void set(const RoundCut &cut, QSizeF size)
    {
        // The comparison needs the old m_cut, so it comes before the assignment. A resize along a
        // cut axis leaves the look equal and keeps the picture.
        if (!m_picture || !(m_cut.look == cut.look))
            m_picture = sharedPicture(cut);
        m_cut = cut;
        m_size = size;
        markDirty(QSGNode::DirtyMaterial);
    }

    void render(const RenderState *state) override
    {
        auto *painter = static_cast<QPainter *>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        if (!painter || !m_picture)
            return;
        const QRegion *clip = state->clipRegion();
        // The clip goes in before the node's transform, since setClipRegion reads a region in the
        // painter's current coordinates.
        if (clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        // A render node does its own painting, so it has to apply the item's matrix and the
        // opacity inherited from its parents itself.
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        const qreal dpr = m_cut.look.dpr;
        Span xs[3], ys[3];
        const int nx = spans(m_cut.cutX, m_size.width(), m_cut.corner, m_cut.picture.width(), dpr, xs);
        const int ny = spans(m_cut.cutY, m_size.height(), m_cut.corner, m_cut.picture.height(), dpr, ys);
        const QColor fill = QColor::fromRgba(m_cut.look.color);
        const QColor border = QColor::fromRgba(m_cut.look.borderColor);
        for (int row = 0; row < ny; ++row) {
            for (int col = 0; col < nx; ++col) {
                const Span &x = xs[col];
                const Span &y = ys[row];
                const QRectF target(x.from, y.from, x.to - x.from, y.to - y.from);
                if (target.isEmpty())
                    continue;
                if (x.stretched && y.stretched) {
                    // Inside the outline: the fill alone.
                    if (fill.alpha() > 0)
                        painter->fillRect(target, fill);
                } else if (x.stretched || y.stretched) {
                    // An edge: bands of outline and fill across it, as its strip of the picture has.
                    const Span &across = x.stretched ? y : x;
                    const int length = x.stretched ? m_cut.picture.height() : m_cut.picture.width();
                    // Band edges in picture pixels across the edge: outline, fill, outline. With
                    // bands of 2 and 1 in a picture 25 long they are 0, 2, 24 and 25; without an
                    // outline the outer two are empty and are skipped below.
                    const int bands[4] = {0, m_cut.firstBand, length - m_cut.lastBand, length};
                    for (int b = 0; b < 3; ++b) {
                        // Each band is cut to the part of the picture this cell covers. The first
                        // corner, pixels 0 to 12, gets outline from 0 to 2 and fill from 2 to 12;
                        // an axis that is not cut has all three bands in its one cell.
                        const qreal from = std::max<qreal>(bands[b], across.srcFrom);
                        const qreal to = std::min<qreal>(bands[b + 1], across.srcTo);
                        const QColor &colour = b == 1 ? fill : border;
                        if (to <= from || colour.alpha() == 0)
                            continue;
                        // Back to logical pixels, counted from the cell's start: at ratio 1.5,
                        // picture pixel 2 of the first cell lands at 1.33.
                        const qreal a = across.from + (from - across.srcFrom) / dpr;
                        const qreal e = across.from + (to - across.srcFrom) / dpr;
                        painter->fillRect(x.stretched ? QRectF(x.from, a, x.to - x.from, e - a)
                                                      : QRectF(a, y.from, e - a, y.to - y.from),
                                          colour);
                    }
                } else {
                    // Corners come here, and so does the whole box when neither axis is cut, as
                    // its single cell is not stretched.
                    painter->drawImage(target, *m_picture,
                                       QRectF(x.srcFrom, y.srcFrom, x.srcTo - x.srcFrom, y.srcTo - y.srcFrom));
                }
            }
        }
    }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return QRectF(QPointF(0, 0), m_size); }

private:
    QQuickWindow *m_window;
    RoundCut m_cut;
    QSizeF m_size;
    std::shared_ptr<const QImage> m_picture;
};

// Under a GPU scene graph: one textured geometry of up to nine quads over the
// shared texture; the stretched parts sample the middle strip's centre.
class TexturedRoundNode final : public QSGGeometryNode {
public:
    // Room for nine quads, each with 4 vertices and 6 indices.
    TexturedRoundNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 36, 54)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        m_material.setFiltering(QSGTexture::Linear);
        setMaterial(&m_material);
        // Geometry and material are members, so the node must not own them: with these flags set
        // it would delete them itself.
        setFlag(OwnsGeometry, false);
        setFlag(OwnsMaterial, false);
    }

    void set(QQuickWindow *window, const RoundCut &cut, QSizeF size)
    {
        if (!m_texture || !(m_cut.look == cut.look)) {
            std::shared_ptr<QSGTexture> texture = textureCache().get(TextureKey{window, cut.look}, [&] {
                return std::shared_ptr<QSGTexture>(window->createTextureFromImage(paintRoundPicture(cut)));
            });
            // The old texture stays until the renderer has seen the new one.
            const std::shared_ptr<QSGTexture> previous = std::exchange(m_texture, std::move(texture));
            // previous lives to the end of this block, so the old texture is let go only after the
            // material points at the new one.
            m_material.setTexture(m_texture.get());
            markDirty(QSGNode::DirtyMaterial);
        }
        m_cut = cut;
        const qreal dpr = cut.look.dpr;
        Span xs[3], ys[3];
        const int nx = spans(cut.cutX, size.width(), cut.corner, cut.picture.width(), dpr, xs);
        const int ny = spans(cut.cutY, size.height(), cut.corner, cut.picture.height(), dpr, ys);
        // This is the picture's place within its texture, the whole of it unless the texture sits
        // in an atlas; u and v map picture pixels into it.
        const QRectF sub = m_texture->normalizedTextureSubRect();
        const qreal pw = cut.picture.width();
        const qreal ph = cut.picture.height();
        auto u = [&](qreal px) { return float(sub.x() + px / pw * sub.width()); };
        auto v = [&](qreal px) { return float(sub.y() + px / ph * sub.height()); };
        QSGGeometry::TexturedPoint2D *vx = m_geometry.vertexDataAsTexturedPoint2D();
        quint16 *ix = m_geometry.indexDataAsUShort();
        int quads = 0;
        for (int row = 0; row < ny; ++row) {
            for (int col = 0; col < nx; ++col) {
                const Span &x = xs[col];
                const Span &y = ys[row];
                // Both ends of a stretched quad sample the centre of the strip's pixel, so linear
                // filtering never mixes in the corner pixels beside it. With corner 12 and a
                // picture of 25, both are 12.5 / 25 = 0.5.
                const qreal u0 = x.stretched ? (x.srcFrom + 0.5) : x.srcFrom;
                const qreal u1 = x.stretched ? (x.srcFrom + 0.5) : x.srcTo;
                const qreal v0 = y.stretched ? (y.srcFrom + 0.5) : y.srcFrom;
                const qreal v1 = y.stretched ? (y.srcFrom + 0.5) : y.srcTo;
                QSGGeometry::TexturedPoint2D *q = vx + quads * 4;
                q[0].set(float(x.from), float(y.from), u(u0), v(v0));
                q[1].set(float(x.to), float(y.from), u(u1), v(v0));
                q[2].set(float(x.from), float(y.to), u(u0), v(v1));
                q[3].set(float(x.to), float(y.to), u(u1), v(v1));
                const quint16 base = quint16(quads * 4);
                // Two triangles share the diagonal between corners 1 and 2. The indices count from
                // the quad's first vertex and reach 35 at most.
                const quint16 tri[6] = {base,
                                        quint16(base + 1),
                                        quint16(base + 2),
                                        quint16(base + 1),
                                        quint16(base + 3),
                                        quint16(base + 2)};
                std::copy(tri, tri + 6, ix + quads * 6);
                ++quads;
            }
        }
        // Unused quads collapse to nothing.
        for (int i = quads * 6; i < 54; ++i)
            ix[i] = 0;
        markDirty(QSGNode::DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    RoundCut m_cut;
    std::shared_ptr<QSGTexture> m_texture;
};

} // namespace

RoundRect::RoundRect(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    // The outline is an object of its own, so its changes reach the item only through these
    // signals.
    connect(&m_border, &RoundRectBorder::colorChanged, this, &QQuickItem::update);
    connect(&m_border, &RoundRectBorder::widthChanged, this, &QQuickItem::update);
}

void RoundRect::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void RoundRect::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

QSGNode *RoundRect::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    const QSizeF size(width(), height());
    const qreal bw = m_border.shownWidth();
    // The item owns the old node here: returning nullptr does not delete it. An item without a
    // window also stops here, before the window is used below.
    if (!win || size.isEmpty() || (m_color.alpha() == 0 && bw <= 0)) {
        delete old;
        return nullptr;
    }
    // The scene graph calls this while the GUI thread is blocked, so the item's and the outline's
    // fields can be read without a lock.
    const RoundCut cut = roundCut(size, m_color, m_radius, m_border.color(), bw, win->effectiveDevicePixelRatio());
    if (drawsWithSoftwareRenderer(win)) {
        // The cast gives nullptr for a missing node as well as for one of the other kind; deleting
        // a null old does nothing.
        auto *node = dynamic_cast<PaintedRoundNode *>(old);
        if (!node) {
            delete old;
            node = new PaintedRoundNode(win);
        }
        // The node gets the box rounded up to whole pixels, not the item's size: an item 99.2 wide
        // is drawn 100 wide.
        node->set(cut, cut.box);
        return node;
    }
    auto *node = dynamic_cast<TexturedRoundNode *>(old);
    if (!node) {
        delete old;
        node = new TexturedRoundNode;
    }
    node->set(win, cut, cut.box);
    return node;
}

} // namespace orvane
