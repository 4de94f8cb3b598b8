#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

namespace orvane::chat {

// The rasterised wallpaper tiles of the process, least recently used first,
// at most three. A wallpaper of any size draws one tile repeated, so a window
// resized back and forth rasterises nothing new; the tiles differ only by
// pixel ratio and ink (and, for tests, size). UI thread only: the raster
// itself is made on a worker and handed in with insert().
class BackdropTileCache {
public:
    static constexpr int capacity = 3;
    static constexpr double maxRatio = 3;

    static BackdropTileCache &instance();

    // "216x216@2.00|4294967295": the tile's logical size rounded, the pixel
    // ratio (capped at 3) with two decimals, the ink as its 32-bit ARGB value.
    static QString keyFor(QSizeF tile, double ratio, QColor ink);
    static double effectiveRatio(double ratio);

    // A held tile becomes the most recently used.
    std::optional<QImage> find(const QString &key);
    // Stores a tile (replacing one under the key) and drops the least recently
    // used beyond the capacity. A dropped image lives on in whatever still
    // draws it (images are shared), so dropping it is safe at any time.
    void insert(const QString &key, QImage image);
    // The tile under the key, rasterised here when it is not held (benchmarks
    // and tests; the wallpaper rasterises off the UI thread).
    QImage obtain(QSizeF tile, double ratio, QColor ink);

    QStringList keys() const;
    // Tiles made by obtain() and handed in by insert() since the start.
    int rasterCount() const { return m_rasters; }
    void clearForTests();

private:
    struct Entry {
        QString key;
        QImage image;
    };
    QList<Entry> m_entries;
    int m_rasters = 0;
};

} // namespace orvane::chat
