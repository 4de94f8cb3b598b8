#pragma once

#include <QColor>
#include <QSizeF>
#include <array>
#include <cstdint>
#include <vector>

class QImage;
class QPainter;

namespace orvane::doodle {

// One drawing placed by the layout.
struct Placed {
    double x = 0; // centre, logical pixels
    double y = 0;
    double size = 0;   // side onto which the 24 × 24 unit box is scaled
    double radius = 0; // keep-out circle, for the collision test only
    double angle = 0;  // radians, clockwise on the y-down canvas, within ±35°
    int index = 0;     // into icons() or fillers()
    bool filler = false;

    bool operator==(const Placed &) const = default;
};

// A layout with what each of its three passes did: large icons, medium
// icons, fillers.
struct DoodleLayout {
    std::vector<Placed> placed;
    std::array<std::int64_t, 3> attempts{};
    std::array<int, 3> placedPerPass{};
};

// The chat wallpaper's doodle pattern: line drawings scattered without
// touching at irregular sizes and slight tilts, with small fillers in the
// gaps. A fixed seed drives the layout, so equal sizes and scales give the
// same picture on every machine and run; the colour only inks it. Immutable;
// paint(painter, size) lays out anew and keeps nothing, so a view that paints
// the same size often keeps the layout and strokes that.
class OrvaneDoodlePainter {
public:
    // A scale below this (or not a number) is taken as this. The attempt
    // counts grow with 1 / scale² and so does the crowding of the 24-pixel
    // buckets, so a layout costs about 1 / scale⁴: at 0 it would never end,
    // and at this minimum a desktop-sized canvas still lays out in a blink.
    static constexpr double minScale = 0.25;
    // A side beyond this (logical pixels) lays out nothing: its bucket grid
    // and attempt counts would not fit in memory or time.
    static constexpr double maxSide = 65536;

    explicit OrvaneDoodlePainter(QColor color = Qt::black, double scale = 1);

    QColor color() const { return m_color; }
    double scale() const { return m_scale; }

    // The drawings for a canvas of `size`, in placement order. Empty for a
    // size that is not finite, has no area or exceeds maxSide.
    DoodleLayout layout(QSizeF size) const;
    // Strokes the pattern over (0, 0)–size in logical pixels; nothing for an
    // empty or non-finite size. The painter clips nothing itself.
    void paint(QPainter &painter, QSizeF size) const;
    // Strokes a layout made earlier (by a painter of the same scale, for the
    // same size) in this painter's colour: the picture paint() would give,
    // without laying out again.
    void paint(QPainter &painter, const DoodleLayout &layout) const;
    // The pattern over `size` logical pixels stroked into `image` (ARGB32
    // premultiplied, its device pixel ratio the canvas scale), as paint()
    // strokes it on a painter of the image, split into strips stroked side by
    // side on as many threads as `threads` allows (0: one per core, at most
    // 16). For a bitmap made once off the UI thread.
    void rasterize(QImage &image, QSizeF size, int threads = 0) const;
    // Whether replacing `old` with this painter changes the picture.
    bool shouldRepaint(const OrvaneDoodlePainter &old) const;

    // The on-screen width of every stroke, in logical pixels.
    static constexpr double strokeWidth = 1.6;

private:
    QColor m_color;
    double m_scale;
};

} // namespace orvane::doodle
