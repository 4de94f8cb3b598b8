/*
 * Rasterises the doodle wallpaper and holds the latest bitmaps under a key made of size, ratio and
 * ink. obtain() joins the steps: find(), then raster() and insert() when nothing is held. The
 * order of the entries is the order of use, oldest in front. raster() touches no entry, but the
 * others share the list without a lock.
 */
#include "features/chat/application/visuals/backdrop_tile_cache.h"

#include "shared/design/doodle_pattern/doodle_pattern.h"

#include <algorithm>
#include <cmath>

namespace orvane::chat {

BackdropTileCache &BackdropTileCache::instance()
{
    static BackdropTileCache cache;
    return cache;
}

double BackdropTileCache::effectiveRatio(double ratio)
{
    // Written as a negation so that NaN falls back to 1 too, like zero and negative ratios.
    if (!(ratio > 0))
        return 1;
    return std::min(ratio, maxRatio);
}

QSize BackdropTileCache::layoutSize(QSizeF size)
{
    // A side the pattern would not lay out gives no bitmap at all.
    const auto whole = [](double v) {
        // A side below half a unit also becomes 0, since 0.4 rounds down.
        return std::isfinite(v) && v > 0 && v <= doodle::OrvaneDoodlePainter::maxSide ? int(std::lround(v)) : 0;
    };
    return QSize(whole(size.width()), whole(size.height()));
}

QString BackdropTileCache::keyFor(QSizeF size, double ratio, QColor ink)
{
    const QSize laid = layoutSize(size);
    return QString::number(laid.width()) + u'x' + QString::number(laid.height()) + u'@' +
           QString::number(effectiveRatio(ratio), 'f', 2) + u'|' + QString::number(quint32(ink.rgba()));
}

QImage BackdropTileCache::raster(QSizeF size, double ratio, QColor ink)
{
    const QSize laid = layoutSize(size);
    const double r = effectiveRatio(ratio);
    // Rounded up so that a partial last pixel is kept: 101 units at 1.25 make 126.25, so 127
    // pixels.
    const QSize pixels(int(std::ceil(laid.width() * r)), int(std::ceil(laid.height() * r)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(r);
    // A new QImage holds uninitialised pixels, so it must be cleared before the strokes are drawn.
    image.fill(Qt::transparent);
    doodle::OrvaneDoodlePainter(ink, 1).rasterize(image, QSizeF(laid));
    return image;
}

std::optional<QImage> BackdropTileCache::find(const QString &key)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key == key) {
            // Taking the entry out and appending it moves it to the end, farthest from the front
            // where insert() drops.
            Entry entry = m_entries.takeAt(i);
            QImage image = entry.image;
            m_entries.append(std::move(entry));
            return image;
        }
    }
    return std::nullopt;
}

void BackdropTileCache::insert(const QString &key, QImage image)
{
    // Removed first so that one key never fills two places.
    m_entries.removeIf([&](const Entry &e) { return e.key == key; });
    m_entries.append({key, std::move(image)});
    ++m_rasters;
    // With A and B held, inserting C drops A.
    while (m_entries.size() > capacity)
        m_entries.removeFirst();
}

QImage BackdropTileCache::obtain(QSizeF size, double ratio, QColor ink)
{
    const QString key = keyFor(size, ratio, ink);
    if (auto held = find(key))
        return *held;
    QImage image = raster(size, ratio, ink);
    // An empty image is stored as well, so the same unusable size is answered by find() next time.
    insert(key, image);
    return image;
}

QStringList BackdropTileCache::keys() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out.append(e.key);
    return out;
}

void BackdropTileCache::clearForTests()
{
    m_entries.clear();
    m_rasters = 0;
}

} // namespace orvane::chat
