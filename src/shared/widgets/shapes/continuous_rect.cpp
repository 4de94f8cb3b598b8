#include "shared/widgets/shapes/continuous_rect.h"

#include "shared/design/painted/fresh_picture.h"
#include "shared/design/painted/shared_by_key.h"

#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace orvane {

namespace shapes {

namespace {

// One corner, from the end of the edge before it to the start of the edge
// after it. `at` maps the corner's own frame (u along the incoming edge
// towards the corner, v along the outgoing edge away from it, both in units
// of the radius, the corner at (0, 0)) to the rectangle's coordinates.
template <typename Map> void continuousCorner(QPainterPath &p, double r, const Map &at)
{
    // The control points of the corner's three cubics, in units of r.
    p.cubicTo(at(-1.08849323 * r, 0), at(-0.86840689 * r, 0), at(-0.63149111 * r, 0.07491139 * r));
    p.cubicTo(at(-0.37282383 * r, 0.16905384 * r), at(-0.16905384 * r, 0.37282383 * r),
              at(-0.07491139 * r, 0.63149111 * r));
    p.cubicTo(at(0, 0.86840689 * r), at(0, 1.08849323 * r), at(0, continuousReach * r));
}

} // namespace

QPainterPath continuousRect(const QRectF &rect, double radius, bool squareBottom)
{
    QPainterPath path;
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return path;
    radius = std::max(0.0, radius);
    const double half = std::min(r.width(), r.height()) / 2;
    if (radius <= 0) {
        path.addRect(r);
        return path;
    }
    if (continuousReach * radius > half) {
        // No room for the continuous corner: the circular one that fits.
        const double fit = std::min(radius, half);
        if (!squareBottom) {
            path.addRoundedRect(r, fit, fit);
            return path;
        }
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + fit);
        path.arcTo(QRectF(r.left(), r.top(), 2 * fit, 2 * fit), 180, -90);
        path.lineTo(r.right() - fit, r.top());
        path.arcTo(QRectF(r.right() - 2 * fit, r.top(), 2 * fit, 2 * fit), 90, -90);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        return path;
    }
    const double reach = continuousReach * radius;
    const double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    // Clockwise from the top edge.
    path.moveTo(l + reach, t);
    path.lineTo(rt - reach, t);
    continuousCorner(path, radius, [&](double u, double v) { return QPointF(rt + u, t + v); });
    if (squareBottom) {
        path.lineTo(rt, b);
        path.lineTo(l, b);
    } else {
        path.lineTo(rt, b - reach);
        continuousCorner(path, radius, [&](double u, double v) { return QPointF(rt - v, b + u); });
        path.lineTo(l + reach, b);
        continuousCorner(path, radius, [&](double u, double v) { return QPointF(l - u, b - v); });
    }
    path.lineTo(l, t + reach);
    continuousCorner(path, radius, [&](double u, double v) { return QPointF(l + v, t - u); });
    path.closeSubpath();
    return path;
}

} // namespace shapes

ContinuousRect::ContinuousRect(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

void ContinuousRect::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    emit colorChanged();
    update();
}

void ContinuousRect::setBorderColor(const QColor &c)
{
    if (c == m_borderColor)
        return;
    m_borderColor = c;
    emit borderColorChanged();
    update();
}

void ContinuousRect::setBorderWidth(double w)
{
    if (w == m_borderWidth)
        return;
    m_borderWidth = w;
    emit borderWidthChanged();
    update();
}

void ContinuousRect::setRadius(double r)
{
    if (r == m_radius)
        return;
    m_radius = r;
    emit radiusChanged();
    update();
}

void ContinuousRect::setOutsideColor(const QColor &c)
{
    if (c == m_outsideColor)
        return;
    m_outsideColor = c;
    emit outsideColorChanged();
    update();
}

void ContinuousRect::setSquareBottom(bool square)
{
    if (square == m_squareBottom)
        return;
    m_squareBottom = square;
    emit squareBottomChanged();
    update();
}

namespace {

// What a slice picture depends on: boxes that agree on all of it share one.
// A side too short for two corners is pictured whole: its length in pixels
// is then part of the look (0 for a sliced side).
struct SliceKey {
    const QQuickWindow *window;
    QRgb color, borderColor, outsideColor;
    double borderWidth, radius, dpr;
    bool squareBottom, antialiased;
    int wholeWidth, wholeHeight;
    bool operator==(const SliceKey &) const = default;
};

size_t qHash(const SliceKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.window, k.color, k.borderColor, k.outsideColor, k.borderWidth, k.radius, k.dpr,
                      k.squareBottom, k.antialiased, k.wholeWidth, k.wholeHeight);
}

// The slice pictures in use, by look and window. Entries go when the last
// node showing them goes (with its window's scene graph at the latest).
SharedByKey<SliceKey, QSGTexture> &sliceCache()
{
    static SharedByKey<SliceKey, QSGTexture> cache;
    return cache;
}

// The nine parts of a sliced box and the picture they show.
class SlicedNode final : public QSGNode {
public:
    SliceKey key{};
    int corner = 0;
    std::shared_ptr<QSGTexture> texture;
    std::array<QSGImageNode *, 9> parts{};
};

} // namespace

int ContinuousRect::sliceCorner(qreal dpr) const
{
    // The corner's reach along each edge and a pixel for the antialiased fringe.
    return int(std::ceil((shapes::continuousReach * std::max(0.0, m_radius) + 1.0) * dpr));
}

QSGNode *ContinuousRect::updatePaintNode(QSGNode *old, UpdatePaintNodeData *data)
{
    QQuickWindow *win = window();
    const QSizeF box(qRound(width()), qRound(height()));
    const qreal dpr = win ? win->effectiveDevicePixelRatio() : 1.0;
    const int corner = sliceCorner(dpr);
    const int tile = 2 * corner + 1;
    // Each side long enough for two corners is sliced: its corners and one
    // stretched pixel between them. A bar or a pill is sliced along its
    // length only; a box with neither side long enough is painted whole.
    const bool sliceX = box.width() * dpr >= tile + 1;
    const bool sliceY = box.height() * dpr >= tile + 1;
    if (!win || (!sliceX && !sliceY))
        return PaintedPictureItem::updatePaintNode(old, data);
    const QSize picture(sliceX ? tile : int(std::ceil(box.width() * dpr)),
                        sliceY ? tile : int(std::ceil(box.height() * dpr)));

    const SliceKey key{win,
                       m_color.rgba(),
                       m_borderColor.rgba(),
                       m_outsideColor.rgba(),
                       m_borderWidth,
                       m_radius,
                       dpr,
                       m_squareBottom,
                       antialiasing(),
                       sliceX ? 0 : picture.width(),
                       sliceY ? 0 : picture.height()};
    auto *node = dynamic_cast<SlicedNode *>(old);
    if (!node) {
        delete old;
        node = new SlicedNode;
        for (QSGImageNode *&part : node->parts) {
            part = win->createImageNode();
            part->setFiltering(QSGTexture::Nearest);
            node->appendChildNode(part);
        }
    }
    if (!node->texture || !(node->key == key)) {
        std::shared_ptr<QSGTexture> texture = sliceCache().get(key, [&] {
            const QImage pixels = paintFreshPicture(picture, [&](QPainter &painter) {
                if (antialiasing())
                    painter.setRenderHints(QPainter::Antialiasing);
                // A sliced side at the slice's length, a whole one at its own
                // (its pixels over its length, as a box painted whole).
                const QSizeF logical(sliceX ? tile / dpr : box.width(), sliceY ? tile / dpr : box.height());
                painter.scale(picture.width() / logical.width(), picture.height() / logical.height());
                const QRectF all(QPointF(0, 0), logical);
                // The whole box's shape at the slice's size: the corners fit, so they are the same.
                paintShape(&painter, all, box);
            });
            return std::shared_ptr<QSGTexture>(win->createTextureFromImage(pixels));
        });
        // The old picture stays until no part shows it: a part given the new
        // one is compared with the others, which still show the old.
        const std::shared_ptr<QSGTexture> previous = std::exchange(node->texture, std::move(texture));
        node->key = key;
        for (QSGImageNode *part : node->parts)
            part->setTexture(node->texture.get());
    }
    node->corner = corner;

    // Source columns and rows: a corner, the centre pixel, the other corner;
    // along a side pictured whole, the middle part is all of it.
    const double c = corner / dpr;
    const auto edges = [&](bool sliced, int pixels, double length, double(&src)[4], double(&at)[4]) {
        if (sliced) {
            src[0] = 0, src[1] = corner, src[2] = corner + 1, src[3] = tile;
            at[0] = 0, at[1] = c, at[2] = length - c, at[3] = length;
        } else {
            src[0] = src[1] = 0, src[2] = src[3] = pixels;
            at[0] = at[1] = 0, at[2] = at[3] = length;
        }
    };
    double srcX[4], srcY[4], xs[4], ys[4];
    edges(sliceX, picture.width(), box.width(), srcX, xs);
    edges(sliceY, picture.height(), box.height(), srcY, ys);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            QSGImageNode *part = node->parts[row * 3 + col];
            part->setSourceRect(QRectF(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]));
            part->setRect(QRectF(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]));
        }
    }
    setShownPictureSize(picture);
    return node;
}

void ContinuousRect::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    paintShape(painter, box, box.size());
}

void ContinuousRect::paintShape(QPainter *painter, const QRectF &rect, QSizeF box) const
{
    const QPainterPath shape = shapes::continuousRect(rect, m_radius, m_squareBottom);
    if (m_outsideColor.alpha() > 0) {
        QPainterPath outside;
        outside.addRect(rect);
        painter->fillPath(outside.subtracted(shape), m_outsideColor);
    }
    if (m_color.alpha() > 0)
        painter->fillPath(shape, m_color);
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        // Inside the bounds: the pen runs along the rectangle inset by half its
        // width (at most half the box's smaller side).
        const double w = std::min(m_borderWidth, std::min(box.width(), box.height()) / 2);
        const QRectF inner = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter->strokePath(shapes::continuousRect(inner, std::max(0.0, m_radius - w / 2), m_squareBottom),
                            QPen(m_borderColor, w));
    }
}

} // namespace orvane
