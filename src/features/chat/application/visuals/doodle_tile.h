#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

class QPainter;

namespace orvane::chat {

// The chat wallpaper's doodle pattern as one tile that repeats seamlessly in
// both directions: small line icons scattered by a fixed seed, each drawn
// again across the edges it crosses. Equal sizes give equal tiles.
struct DoodleTile {
    // The tile's logical size; the wallpaper repeats it over any area.
    static constexpr double side = 216;

    static void paint(QPainter &painter, QSizeF size, QColor ink);
    // The tile rasterised at a pixel ratio (capped at 3): ceil(size·ratio) pixels.
    static QImage raster(QSizeF size, double ratio, QColor ink);
};

} // namespace orvane::chat
