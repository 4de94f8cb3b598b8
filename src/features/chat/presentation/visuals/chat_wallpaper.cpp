#include "features/chat/presentation/visuals/chat_wallpaper.h"

#include "core/time/clock.h"
#include "features/chat/application/visuals/backdrop_tile_cache.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>
#include <QSGTransformNode>
#include <QtConcurrent>
#include <cmath>
#include <memory>

namespace orvane::chat {

namespace {

// The wallpaper's scene: fill, pattern and veil under one node that owns the
// textures (nodes die on the render thread, and so do the textures with them).
// An (identity) transform node: the software renderer places a node added
// later by the state of its parent, which it keeps for transform nodes but
// not for plain ones.
class WallpaperNode : public QSGTransformNode {
public:
    QSGNode *fill = nullptr;
    QSGImageNode *pattern = nullptr;
    QSGRectangleNode *veil = nullptr;
    std::unique_ptr<QSGTexture> fillTexture;
    std::unique_ptr<QSGTexture> patternTexture;
};

// A diagonal gradient from the top-left to the bottom-right corner, as a small
// picture stretched over the area.
QImage gradientImage(const QList<QColor> &colors)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 64, 64);
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(colors.size() == 1 ? 0 : double(i) / double(colors.size() - 1), colors[i]);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return image;
}

} // namespace

ChatWallpaper::ChatWallpaper(QQuickItem *parent) : QQuickItem(parent), m_settle(Clock::instance().createTimer())
{
    setFlag(ItemHasContents, true);
    m_settle->setSingleShot(true);
    m_settle->setCallback([this] { fetchBitmap(); });
    relook();
}

ChatWallpaper::~ChatWallpaper() = default;

void ChatWallpaper::setPresetId(const QString &id)
{
    if (id == m_presetId)
        return;
    m_presetId = id;
    relook();
}

void ChatWallpaper::setBrightness(double brightness)
{
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    relook();
}

void ChatWallpaper::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    relook();
}

void ChatWallpaper::setPageBackground(const QColor &color)
{
    if (color == m_pageBackground)
        return;
    m_pageBackground = color;
    relook();
}

void ChatWallpaper::setPixelRatioCap(double cap)
{
    if (cap == m_cap || !(cap > 0))
        return;
    m_cap = cap;
    relook();
}

double ChatWallpaper::bitmapRatio() const
{
    const double screen = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    return BackdropTileCache::effectiveRatio(std::min(screen, m_cap));
}

QString ChatWallpaper::wantedKey() const
{
    if (!m_look.ink || BackdropTileCache::layoutSize(size()).isEmpty())
        return {};
    return BackdropTileCache::keyFor(size(), bitmapRatio(), *m_look.ink);
}

void ChatWallpaper::relook()
{
    m_look = backdropLook(m_presetId, m_brightness, m_dark, m_pageBackground);
    m_fillDirty = true;
    // A new ink or preset is not a resize: it lays out at once.
    fetchBitmap();
    update();
    emit lookChanged();
}

void ChatWallpaper::showBitmap(const QString &key, QImage image)
{
    const bool wasReady = patternReady();
    m_bitmap = std::move(image);
    m_bitmapKey = key;
    m_bitmapDirty = true;
    update();
    if (wasReady != patternReady())
        emit patternReadyChanged();
}

void ChatWallpaper::fetchBitmap()
{
    m_settle->stop();
    const QString key = wantedKey();
    if (!m_look.ink) {
        m_pendingKey.clear();
        if (!m_bitmap.isNull() || !m_bitmapKey.isEmpty())
            showBitmap({}, {});
        return;
    }
    if (key == m_pendingKey && !key.isEmpty())
        return; // on its way
    if (key.isEmpty() || key == m_bitmapKey) {
        // No area yet, or that bitmap is shown: one still on its way for
        // another look must not replace it when it lands.
        m_pendingKey.clear();
        return;
    }
    if (auto held = BackdropTileCache::instance().find(key)) {
        m_pendingKey.clear();
        showBitmap(key, *held);
        return;
    }
    // Rasterised on a worker; meanwhile the bitmap in hand (or the fill alone) shows.
    m_pendingKey = key;
    const QColor ink = *m_look.ink;
    const double ratio = bitmapRatio();
    const QSizeF laid = size();
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        auto &cache = BackdropTileCache::instance();
        // Another wallpaper may have made the same bitmap meanwhile. One no
        // longer wanted here is kept too: the size may come back.
        std::optional<QImage> image = cache.find(key);
        if (!image) {
            image = watcher->result();
            if (!image->isNull())
                cache.insert(key, *image);
        }
        if (key != m_pendingKey)
            return; // the look or the size moved on meanwhile
        m_pendingKey.clear();
        showBitmap(key, std::move(*image));
    });
    watcher->setFuture(QtConcurrent::run([laid, ratio, ink] { return BackdropTileCache::raster(laid, ratio, ink); }));
}

void ChatWallpaper::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        fetchBitmap();
}

void ChatWallpaper::geometryChange(const QRectF &next, const QRectF &previous)
{
    QQuickItem::geometryChange(next, previous);
    if (next.size() == previous.size())
        return;
    // The first bitmap is laid out at once; later sizes wait until the
    // resize has been still for a while, the bitmap in hand stretched
    // meanwhile. A resize that ends where it began lays out nothing.
    if (m_bitmap.isNull() && m_pendingKey.isEmpty()) {
        fetchBitmap();
    } else if (wantedKey() == m_bitmapKey) {
        m_settle->stop();
        m_pendingKey.clear();
    } else {
        m_settle->start(settleMs);
    }
    update();
}

QSGNode *ChatWallpaper::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QRectF area = boundingRect();
    if (m_look.empty || area.isEmpty() || !window()) {
        delete old;
        return nullptr;
    }
    auto *root = static_cast<WallpaperNode *>(old);
    if (!root) {
        root = new WallpaperNode;
        m_fillDirty = true;
        m_bitmapDirty = true;
    }
    QQuickWindow *win = window();

    // Fill: a colour, or the gradient stretched over the area.
    if (m_fillDirty) {
        if (root->fill) {
            root->removeChildNode(root->fill);
            delete root->fill;
            root->fill = nullptr;
        }
        root->fillTexture.reset();
        if (m_look.fill.size() == 1) {
            QSGRectangleNode *rect = win->createRectangleNode();
            rect->setColor(m_look.fill.first());
            root->fill = rect;
        } else if (m_look.fill.size() > 1) {
            root->fillTexture.reset(win->createTextureFromImage(gradientImage(m_look.fill)));
            QSGImageNode *image = win->createImageNode();
            image->setTexture(root->fillTexture.get());
            image->setOwnsTexture(false);
            image->setFiltering(QSGTexture::Linear);
            root->fill = image;
        }
        if (root->fill)
            root->prependChildNode(root->fill);
        m_fillDirty = false;
    }
    if (auto *rect = dynamic_cast<QSGRectangleNode *>(root->fill))
        rect->setRect(area);
    else if (auto *image = dynamic_cast<QSGImageNode *>(root->fill))
        image->setRect(area);

    // Pattern: the bitmap over the whole area, stretched while a resize
    // settles. It sits between the fill and the veil.
    if (m_bitmapDirty) {
        if (root->pattern) {
            root->removeChildNode(root->pattern);
            delete root->pattern;
            root->pattern = nullptr;
        }
        root->patternTexture.reset(m_bitmap.isNull() ? nullptr : win->createTextureFromImage(m_bitmap));
        m_bitmapDirty = false;
    }
    if (root->patternTexture && m_look.ink) {
        if (!root->pattern) {
            root->pattern = win->createImageNode();
            root->pattern->setTexture(root->patternTexture.get());
            root->pattern->setOwnsTexture(false);
            root->pattern->setFiltering(QSGTexture::Linear);
            if (root->veil)
                root->insertChildNodeBefore(root->pattern, root->veil);
            else
                root->appendChildNode(root->pattern);
        }
        root->pattern->setRect(area);
        root->pattern->setSourceRect(QRectF(QPointF(0, 0), root->patternTexture->textureSize()));
    } else if (root->pattern) {
        root->removeChildNode(root->pattern);
        delete root->pattern;
        root->pattern = nullptr;
    }

    // Veil for the brightness.
    if (m_look.veil.alpha() > 0) {
        if (!root->veil) {
            root->veil = win->createRectangleNode();
            root->appendChildNode(root->veil);
        }
        root->veil->setColor(m_look.veil);
        root->veil->setRect(area);
    } else if (root->veil) {
        root->removeChildNode(root->veil);
        delete root->veil;
        root->veil = nullptr;
    }
    return root;
}

} // namespace orvane::chat
