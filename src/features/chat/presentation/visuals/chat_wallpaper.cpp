#include "features/chat/presentation/visuals/chat_wallpaper.h"

#include "features/chat/application/visuals/backdrop_tile_cache.h"
#include "features/chat/application/visuals/doodle_tile.h"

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

// The wallpaper's scene: fill, tiles and veil under one node that owns the
// textures (nodes die on the render thread, and so do the textures with them).
// An (identity) transform node: the software renderer places a node added
// later by the state of its parent, which it keeps for transform nodes but
// not for plain ones.
class WallpaperNode : public QSGTransformNode {
public:
    QSGNode *fill = nullptr;
    QList<QSGImageNode *> tileNodes;
    QSGRectangleNode *veil = nullptr;
    std::unique_ptr<QSGTexture> fillTexture;
    std::unique_ptr<QSGTexture> tileTexture;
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

ChatWallpaper::ChatWallpaper(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    relook();
}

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

double ChatWallpaper::tileRatio() const
{
    const double screen = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    return BackdropTileCache::effectiveRatio(std::min(screen, m_cap));
}

QString ChatWallpaper::tileKey() const
{
    if (!m_look.ink)
        return {};
    return BackdropTileCache::keyFor(QSizeF(DoodleTile::side, DoodleTile::side), tileRatio(), *m_look.ink);
}

void ChatWallpaper::relook()
{
    m_look = backdropLook(m_presetId, m_brightness, m_dark, m_pageBackground);
    m_fillDirty = true;
    fetchTile();
    update();
    emit lookChanged();
}

void ChatWallpaper::fetchTile()
{
    const bool wasReady = patternReady();
    const QString key = tileKey();
    if (key.isEmpty() || width() <= 0 || height() <= 0 || !std::isfinite(width()) || !std::isfinite(height())) {
        if (key.isEmpty() && !m_tile.isNull()) {
            m_tile = QImage();
            m_tileKey.clear();
            m_tileDirty = true;
        }
        if (wasReady != patternReady())
            emit patternReadyChanged();
        return;
    }
    if (key == m_tileKey)
        return;
    if (auto held = BackdropTileCache::instance().find(key)) {
        m_tile = *held;
        m_tileKey = key;
        m_tileDirty = true;
        update();
        if (wasReady != patternReady())
            emit patternReadyChanged();
        return;
    }
    if (key == m_pendingKey)
        return;
    // Rasterised on a worker; meanwhile the previous tile (or the fill alone) shows.
    m_pendingKey = key;
    const QColor ink = *m_look.ink;
    const double ratio = tileRatio();
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        if (key != m_pendingKey)
            return; // the look moved on meanwhile
        m_pendingKey.clear();
        auto &cache = BackdropTileCache::instance();
        // Another wallpaper may have made the same tile meanwhile.
        if (auto held = cache.find(key)) {
            m_tile = *held;
        } else {
            m_tile = watcher->result();
            cache.insert(key, m_tile);
        }
        m_tileKey = key;
        m_tileDirty = true;
        update();
        emit patternReadyChanged();
    });
    watcher->setFuture(QtConcurrent::run(
        [ink, ratio] { return DoodleTile::raster(QSizeF(DoodleTile::side, DoodleTile::side), ratio, ink); }));
}

void ChatWallpaper::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        fetchTile();
}

void ChatWallpaper::geometryChange(const QRectF &next, const QRectF &previous)
{
    QQuickItem::geometryChange(next, previous);
    if (next.size() != previous.size()) {
        fetchTile();
        update();
    }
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
        m_tileDirty = true;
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

    // Pattern: the one tile repeated; the last row and column cut to the
    // area. The tile nodes sit directly under the root (between the fill and
    // the veil) and are only moved, added or dropped as the area changes.
    if (m_tileDirty) {
        for (QSGImageNode *tile : root->tileNodes) {
            root->removeChildNode(tile);
            delete tile;
        }
        root->tileNodes.clear();
        root->tileTexture.reset(m_tile.isNull() ? nullptr : win->createTextureFromImage(m_tile));
        m_tileDirty = false;
    }
    qsizetype used = 0;
    if (root->tileTexture && m_look.ink) {
        const double side = DoodleTile::side;
        const QSizeF texturePixels = root->tileTexture->textureSize();
        for (double y = 0; y < area.height(); y += side) {
            for (double x = 0; x < area.width(); x += side) {
                const double w = std::min(side, area.width() - x);
                const double h = std::min(side, area.height() - y);
                QSGImageNode *tile = nullptr;
                if (used < root->tileNodes.size()) {
                    tile = root->tileNodes[used];
                } else {
                    tile = win->createImageNode();
                    tile->setTexture(root->tileTexture.get());
                    tile->setOwnsTexture(false);
                    tile->setFiltering(QSGTexture::Linear);
                    if (root->veil)
                        root->insertChildNodeBefore(tile, root->veil);
                    else
                        root->appendChildNode(tile);
                    root->tileNodes.append(tile);
                }
                tile->setRect(QRectF(x, y, w, h));
                tile->setSourceRect(QRectF(0, 0, texturePixels.width() * w / side, texturePixels.height() * h / side));
                ++used;
            }
        }
    }
    while (root->tileNodes.size() > used) {
        QSGImageNode *last = root->tileNodes.takeLast();
        root->removeChildNode(last);
        delete last;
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
