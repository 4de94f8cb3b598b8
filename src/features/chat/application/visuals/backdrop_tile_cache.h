#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

namespace orvane::chat {

// The rasterised chat wallpapers of the process, least recently used first,
// at most two: the doodle pattern laid out at a backdrop's own size, so a
// room and the appearance preview (or a room before and after a resize)
// share what they can. A bitmap depends on nothing but its key: the logical
// size rounded, the pixel ratio (capped at 3) and the ink. UI thread only:
// the wallpaper rasterises on a worker and hands the bitmap in with insert().
class BackdropTileCache {
public:
    static constexpr int capacity = 2;
    static constexpr double maxRatio = 3;

    static BackdropTileCache &instance();

    // "390x844@2.00|4294967295": the logical size rounded, the pixel ratio
    // (capped at 3) with two decimals, the ink as its 32-bit ARGB value.
    static QString keyFor(QSizeF size, double ratio, QColor ink);
    static double effectiveRatio(double ratio);
    // The logical size a bitmap is laid out at: the backdrop's, rounded.
    static QSize layoutSize(QSizeF size);
    // The pattern at scale 1 over the rounded logical size, on a canvas scaled
    // by the (capped) ratio: ceil(size · ratio) pixels, transparent between
    // the strokes. Safe on any thread.
    static QImage raster(QSizeF size, double ratio, QColor ink);

    // A held bitmap becomes the most recently used.
    std::optional<QImage> find(const QString &key);
    // Stores a bitmap (replacing one under the key) and drops the least
    // recently used beyond the capacity. A dropped image lives on in whatever
    // still draws it (images are shared), so dropping it is safe at any time.
    void insert(const QString &key, QImage image);
    // The bitmap under the key, rasterised here when it is not held
    // (benchmarks and tests; the wallpaper rasterises off the UI thread).
    QImage obtain(QSizeF size, double ratio, QColor ink);

    QStringList keys() const;
    // Bitmaps made by obtain() and handed in by insert() since the start.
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
