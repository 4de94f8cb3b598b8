/*
 * Composes the ocean's frame on the CPU by laying down the grid and blending the sprites over it.
 * Images are brought to premultiplied ARGB32 before pixel pointers are taken, because the loops
 * work directly on 32-bit words in that layout.
 */
#include "shared/design/ascii_ocean/ocean_blit.h"

#include "shared/design/canvas/pixel_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane::ocean {

namespace {

using canvas::byteMul;

inline std::uint32_t premultiply(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    // Alpha is forced to 255 for the multiply and the real one is put back, so only the colour
    // channels are scaled by it.
    return (byteMul(argb | 0xFF000000u, a) & 0x00FFFFFFu) | (a << 24);
}

// One axis of a copy of `length` pixels from `from` in the source to `to`
// in the target: clipped against the source's extent, then the target's.
void clipSpan(int &from, int &to, int &length, int sourceSize, int targetSize)
{
    // Both ends move together, and from is reset last because the other two need it: from -2, to
    // 10, length 8 becomes 0, 12, 6.
    if (from < 0) {
        length += from;
        to -= from;
        from = 0;
    }
    length = std::min(length, sourceSize - from);
    // The same for the target's edge: to -3, from 5, length 8 becomes 0, 8, 5.
    if (to < 0) {
        length += to;
        from -= to;
        to = 0;
    }
    // The length can end at zero or below when nothing overlaps; the caller skips such a sprite.
    length = std::min(length, targetSize - to);
}

} // namespace

void blitSprites(QImage &target, const QImage &atlasImage, const Sprites &sprites, double dpr)
{
    if (target.isNull() || atlasImage.isNull() || sprites.count <= 0)
        return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QImage atlas = atlasImage.format() == QImage::Format_ARGB32_Premultiplied
                             ? atlasImage
                             : atlasImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int tw = target.width();
    const int th = target.height();
    const int aw = atlas.width();
    const int ah = atlas.height();
    const auto *src = reinterpret_cast<const std::uint32_t *>(atlas.constBits());
    const qsizetype srcStride = atlas.bytesPerLine() / 4;
    // bits() detaches a shared image, so the pointer is taken after the conversion above.
    auto *dst = reinterpret_cast<std::uint32_t *>(target.bits());
    const qsizetype dstStride = target.bytesPerLine() / 4;

    for (int i = 0; i < sprites.count; ++i) {
        const float *r = &sprites.rects[std::size_t(4 * i)];
        const float *t = &sprites.transforms[std::size_t(4 * i)];
        int sx = int(std::lround(r[0]));
        int sy = int(std::lround(r[1]));
        // The difference of two rounded edges, so rectangles that share an edge in the atlas
        // neither overlap nor leave a gap.
        int w = int(std::lround(r[2])) - sx;
        int h = int(std::lround(r[3])) - sy;
        // Logical to device pixels: 10.3 at ratio 2 gives 20.6 and lands on pixel 21.
        int dx = int(std::lround(double(t[2]) * dpr));
        int dy = int(std::lround(double(t[3]) * dpr));
        clipSpan(sx, dx, w, aw, tw);
        clipSpan(sy, dy, h, ah, th);
        if (w <= 0 || h <= 0)
            continue;
        const std::uint32_t colour = premultiply(sprites.colors[std::size_t(i)]);
        if ((colour >> 24) == 0)
            continue;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t *s = src + (sy + y) * srcStride + sx;
            std::uint32_t *d = dst + (dy + y) * dstStride + dx;
            for (int x = 0; x < w; ++x) {
                // The atlas is white: its alpha is the coverage.
                const std::uint32_t m = s[x] >> 24;
                if (m == 0)
                    continue;
                const std::uint32_t px = m == 255 ? colour : byteMul(colour, m);
                const std::uint32_t inv = 255 - (px >> 24);
                // Source-over on premultiplied pixels: a source alpha of 128 leaves 127/255 of the
                // old pixel, and an opaque source replaces it.
                d[x] = inv == 0 ? px : px + byteMul(d[x], inv);
            }
        }
    }
}

void blitFrame(QImage &target, const QImage &grid, const QImage &atlas, const Sprites &sprites, double dpr)
{
    if (target.isNull())
        return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The grid's rows replace the target's; only what the grid does not
    // reach is cleared.
    QImage g;
    if (!grid.isNull())
        g = grid.format() == QImage::Format_ARGB32_Premultiplied
                ? grid
                : grid.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null grid has width and height 0, so every row is then cleared.
    const int w = std::min(g.width(), target.width());
    const int h = std::min(g.height(), target.height());
    const std::size_t rowBytes = std::size_t(target.width()) * 4;
    for (int y = 0; y < target.height(); ++y) {
        uchar *row = target.scanLine(y);
        if (y < h) {
            // A grid 100 pixels wide in a target of 120 copies 400 bytes of the row and clears the
            // other 80.
            std::memcpy(row, g.constScanLine(y), std::size_t(w) * 4);
            std::memset(row + std::size_t(w) * 4, 0, rowBytes - std::size_t(w) * 4);
        } else {
            std::memset(row, 0, rowBytes);
        }
    }
    // Comes last because the sprites blend with the grid pixels already in place.
    blitSprites(target, atlas, sprites, dpr);
}

} // namespace orvane::ocean
