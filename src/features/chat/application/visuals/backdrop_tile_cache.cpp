#include "features/chat/application/visuals/backdrop_tile_cache.h"

#include "features/chat/application/visuals/doodle_tile.h"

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
    if (!(ratio > 0))
        return 1;
    return std::min(ratio, maxRatio);
}

QString BackdropTileCache::keyFor(QSizeF tile, double ratio, QColor ink)
{
    return QString::number(std::lround(tile.width())) + u'x' + QString::number(std::lround(tile.height())) + u'@' +
           QString::number(effectiveRatio(ratio), 'f', 2) + u'|' + QString::number(quint32(ink.rgba()));
}

std::optional<QImage> BackdropTileCache::find(const QString &key)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key == key) {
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
    m_entries.removeIf([&](const Entry &e) { return e.key == key; });
    m_entries.append({key, std::move(image)});
    ++m_rasters;
    while (m_entries.size() > capacity)
        m_entries.removeFirst();
}

QImage BackdropTileCache::obtain(QSizeF tile, double ratio, QColor ink)
{
    const QString key = keyFor(tile, ratio, ink);
    if (auto held = find(key))
        return *held;
    QImage image = DoodleTile::raster(tile, effectiveRatio(ratio), ink);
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
