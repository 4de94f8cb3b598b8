#include "features/chat/presentation/room/rows/chat_row_bubble.h"

#include "features/chat/presentation/visuals/chat_bubble_shape.h"
#include "shared/design/painted/fresh_picture.h"
#include "shared/design/scene_graph_backend.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace orvane::chat {

namespace {

bool hasShadow(const ChatBubbleLook &look)
{
    return look.shadowColor.alpha() > 0 && look.shadowBlur > 0;
}

bool hasBorder(const ChatBubbleLook &look)
{
    return look.borderWidth > 0 && look.borderColor.alpha() > 0;
}

void paintLook(QPainter &painter, const ChatBubbleLook &look, QSizeF size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double pad = look.shadowBlur;
    const QRectF body(pad, pad, size.width() - 2 * pad, size.height() - 2 * pad);
    if (body.width() <= 0 || body.height() <= 0)
        return;
    const double tl = look.topLeft, tr = look.topRight, br = look.bottomRight, bl = look.bottomLeft;
    if (hasShadow(look)) {
        const int rings = 5;
        painter.setPen(Qt::NoPen);
        for (int i = rings; i >= 1; --i) {
            const double grow = look.shadowBlur * i / rings * 0.5;
            QColor c = look.shadowColor;
            c.setAlphaF(float(look.shadowColor.alphaF() / rings));
            painter.setBrush(c);
            painter.drawPath(
                superellipseRect(body.adjusted(-grow, -grow + look.shadowOffset, grow, grow + look.shadowOffset),
                                 tl + grow, tr + grow, br + grow, bl + grow));
        }
    }
    painter.setBrush(look.color);
    if (hasBorder(look)) {
        painter.setPen(QPen(look.borderColor, look.borderWidth));
        const double h = look.borderWidth / 2;
        painter.drawPath(superellipseRect(body.adjusted(h, h, -h, -h), tl, tr, br, bl));
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawPath(superellipseRect(body, tl, tr, br, bl));
    }
}

// The pictures of the looks on screen, per window, counted by the nodes
// that draw them; a picture goes with the last node. Nodes are made and
// deleted on the window's render thread; windows may render on different
// threads, hence the lock.
class SharedBubblePictures {
public:
    struct Key {
        const QQuickWindow *window;
        QByteArray look;
        bool operator==(const Key &) const = default;
    };

    template <typename Make> QSGTexture *acquire(const Key &key, Make make)
    {
        std::lock_guard guard(m_lock);
        Entry &entry = m_entries[key];
        if (!entry.texture)
            entry.texture = make();
        ++entry.refs;
        return entry.texture;
    }
    void release(const Key &key)
    {
        QSGTexture *gone = nullptr;
        {
            std::lock_guard guard(m_lock);
            auto it = m_entries.find(key);
            if (it == m_entries.end())
                return;
            if (--it->refs > 0)
                return;
            gone = it->texture;
            m_entries.erase(it);
        }
        delete gone;
    }
    int count()
    {
        std::lock_guard guard(m_lock);
        return int(m_entries.size());
    }

private:
    struct Entry {
        QSGTexture *texture = nullptr;
        int refs = 0;
    };
    std::mutex m_lock;
    QHash<Key, Entry> m_entries;
};

size_t qHash(const SharedBubblePictures::Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.window, key.look);
}

// How the slices sample their picture. Drawn 1:1 (the picture is painted at
// the bubble's height and pixel ratio, the middle's columns are all alike),
// nearest sampling shows the same pixels. The software renderer would
// otherwise blend every bubble through its bilinear path on each frame of a
// scroll, where the list stands at fractional offsets; a GPU samples either
// way for free, and smoothly while a row scales in.
QSGTexture::Filtering sliceFiltering(const QQuickWindow *window)
{
    return drawsWithSoftwareRenderer(window) ? QSGTexture::Nearest : QSGTexture::Linear;
}

SharedBubblePictures &sharedPictures()
{
    static SharedBubblePictures pictures;
    return pictures;
}

QByteArray colorKey(const QColor &c)
{
    return QByteArray::number(c.rgba64(), 16);
}

// The look, the height and the pixel ratio the shared picture is painted for.
QByteArray pictureKey(const ChatBubbleLook &look, const ChatBubblePatches &patches, qreal dpr)
{
    QByteArray out;
    const auto num = [&out](double v) {
        out += QByteArray::number(v, 'g', 12);
        out += ';';
    };
    out += colorKey(look.color) + ';' + colorKey(look.borderColor) + ';' + colorKey(look.shadowColor) + ';';
    for (double v : {look.topLeft, look.topRight, look.bottomRight, look.bottomLeft, look.borderWidth,
                     look.shadowOffset, look.shadowBlur, patches.source.width(), patches.source.height(), dpr})
        num(v);
    return out;
}

// The item's nodes: three slices of the shared picture (left corners, the
// stretched middle, right corners), or one picture of its own.
class BubbleNode : public QSGNode {
public:
    ~BubbleNode() override { dropPicture(); }

    void dropPicture()
    {
        if (m_shared)
            sharedPictures().release(m_key);
        m_shared = false;
        while (QSGNode *child = firstChild()) {
            removeChildNode(child);
            delete child;
        }
        m_slices.clear();
    }

    bool m_shared = false;
    SharedBubblePictures::Key m_key{nullptr, {}};
    QSizeF m_ownSize;
    QList<QSGImageNode *> m_slices;
};

} // namespace

QImage paintChatBubble(const ChatBubbleLook &look, QSizeF size, qreal dpr)
{
    const QSize pixels(std::max(1, int(std::ceil(size.width() * dpr))),
                       std::max(1, int(std::ceil(size.height() * dpr))));
    return paintFreshPicture(
        pixels, [&](QPainter &painter) { paintLook(painter, look, size); }, dpr);
}

ChatBubblePatches chatBubblePatches(const ChatBubbleLook &look, double height)
{
    // Left of `left` and right of the last `right` pixels every outline is
    // curved; between them every column of the picture is the same, so it
    // stretches. The corners of the shadow's rings end where the body's do
    // (a ring grows its radius with its rectangle), the border's stroke
    // reaches its own width inwards.
    const double pad = look.shadowBlur;
    const double bw = hasBorder(look) ? look.borderWidth : 0;
    const double leftR = std::max(look.topLeft, look.bottomLeft);
    const double rightR = std::max(look.topRight, look.bottomRight);
    ChatBubblePatches out;
    out.left = std::ceil(pad + leftR + bw) + 1;
    out.right = std::ceil(pad + rightR + bw) + 1;
    // The body is wide enough that no corner is cut down to half the width,
    // so that every wider bubble has the picture's corners.
    const double widest = std::max(leftR, rightR);
    out.source = QSizeF(std::max(out.left + out.right + 1, std::ceil(2 * pad + 2 * widest + bw) + 1), height);
    return out;
}

ChatRowBubble::ChatRowBubble(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void ChatRowBubble::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

int ChatRowBubble::sharedPictureCount()
{
    return sharedPictures().count();
}

bool ChatRowBubble::sharesPicture() const
{
    return width() >= chatBubblePatches(m_look, height()).source.width();
}

QSGNode *ChatRowBubble::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<BubbleNode *>(old);
    const QSizeF size = this->size();
    const double pad = m_look.shadowBlur;
    if (!window() || size.width() - 2 * pad <= 0 || size.height() - 2 * pad <= 0) {
        delete node;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    const ChatBubblePatches patches = chatBubblePatches(m_look, size.height());
    const bool share = size.width() >= patches.source.width();
    if (!node)
        node = new BubbleNode;

    if (share) {
        const SharedBubblePictures::Key key{window(), pictureKey(m_look, patches, dpr)};
        if (!node->m_shared || !(node->m_key == key)) {
            node->dropPicture();
            QQuickWindow *win = window();
            const ChatBubbleLook look = m_look;
            QSGTexture *texture = sharedPictures().acquire(key, [win, look, patches, dpr] {
                return win->createTextureFromImage(paintChatBubble(look, patches.source, dpr));
            });
            node->m_shared = true;
            node->m_key = key;
            const double w = patches.source.width();
            const double sourceX[] = {0, patches.left, w - patches.right, w};
            for (int i = 0; i < 3; ++i) {
                QSGImageNode *slice = window()->createImageNode();
                slice->setTexture(texture);
                slice->setOwnsTexture(false);
                slice->setFiltering(sliceFiltering(window()));
                slice->setSourceRect(
                    QRectF(sourceX[i] * dpr, 0, (sourceX[i + 1] - sourceX[i]) * dpr, std::ceil(size.height() * dpr)));
                node->appendChildNode(slice);
                node->m_slices.append(slice);
            }
        }
        const double h = size.height();
        const double targetX[] = {0, patches.left, size.width() - patches.right, size.width()};
        for (int i = 0; i < 3; ++i)
            node->m_slices[i]->setRect(QRectF(targetX[i], 0, targetX[i + 1] - targetX[i], h));
    } else if (node->m_shared || m_dirty || node->m_ownSize != size || node->m_slices.isEmpty()) {
        // Narrower than the shared picture: its corners would meet, so it paints its own.
        node->dropPicture();
        QSGImageNode *own = window()->createImageNode();
        own->setTexture(window()->createTextureFromImage(paintChatBubble(m_look, size, dpr)));
        own->setOwnsTexture(true);
        own->setFiltering(sliceFiltering(window()));
        own->setRect(QRectF(QPointF(0, 0), size));
        node->appendChildNode(own);
        node->m_slices.append(own);
        node->m_ownSize = size;
    }
    m_dirty = false;
    return node;
}

} // namespace orvane::chat
