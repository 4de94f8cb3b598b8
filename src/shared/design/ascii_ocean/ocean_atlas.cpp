/*
 * Prepares the sprite batch that both the GPU node and the CPU blitter draw. An atlas of white
 * shapes is painted at device resolution, its rectangles and scale are copied into the batch by
 * the hub, and each added sprite then pairs one of those rectangles with a position and a packed
 * colour. That copy must come before sprites are added, since adding reads the rectangles and the
 * scale from the batch itself.
 */
#include "shared/design/ascii_ocean/ocean_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace orvane::ocean {

namespace {

std::uint32_t channel(double v)
{
    // NaN becomes 0; everything else is clamped before it is rounded.
    if (!(v > 0))
        return 0;
    return std::uint32_t(std::round(std::min(v, 255.0)));
}

// The low 32 bits of the integer part of v, as an unsigned value (a
// non-finite v counts as 0).
std::uint32_t low32(double v)
{
    if (!std::isfinite(v))
        return 0;
    // fmod keeps the sign of its argument, so a negative result is shifted up: -1 gives
    // 4294967295.
    double m = std::fmod(std::trunc(v), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return std::uint32_t(m);
}

} // namespace

std::uint32_t Palette::color(double r, double g, double b, double a) const
{
    // std::clamp passes NaN through, and converting that to an integer would be undefined, so it
    // becomes 0 first.
    const double clampedA = std::isnan(a) ? 0.0 : std::clamp(a, 0.0, 1.0);
    const auto alphaByte = std::uint32_t(std::round(clampedA * alpha * 255));
    // The channels are not multiplied by alpha here; the CPU blitter does that for each sprite.
    return (std::min<std::uint32_t>(alphaByte, 255) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

std::uint32_t Palette::grid() const
{
    return dark ? color(255, 255, 255, 0.055) : color(0, 0, 0, 0.06);
}

double hash3(double a, double b, double c)
{
    // Fractions are dropped before mixing, so 1.2 and 1.9 hash alike. The unsigned products wrap
    // modulo 2^32 by definition.
    std::uint32_t h = (low32(a) * 374761393u) ^ (low32(b) * 668265263u) ^ (low32(c) * 1442695041u);
    h = (h ^ (h >> 13)) * 1274126177u;
    // Dividing by 2^32 gives a value from 0 up to, but not including, 1.
    return double(h ^ (h >> 16)) / 4294967296.0;
}

Sprites::Sprites()
    : transforms(std::size_t(4) * initialCapacity), rects(std::size_t(4) * initialCapacity), colors(initialCapacity)
{}

void Sprites::grow()
{
    // Doubling keeps the cost of many adds linear, and the floor of 1 lets a batch of capacity 0
    // grow.
    const std::size_t capacity = std::max<std::size_t>(colors.size() * 2, 1);
    transforms.resize(4 * capacity);
    rects.resize(4 * capacity);
    colors.resize(capacity);
}

void Sprites::add(int slot, std::uint32_t color, double x, double y)
{
    if (count == capacity())
        grow();
    const std::size_t i = std::size_t(count);
    // Laid out as scale, 0, x, y, with the position in logical pixels; the CPU blitter reads only
    // the position.
    float *t = transforms.data() + 4 * i;
    t[0] = scale;
    t[1] = 0;
    t[2] = float(x);
    t[3] = float(y);
    // The rectangle is copied, so sprites already added keep theirs when atlasRects changes.
    const float *from = atlasRects.data() + 4 * slot;
    std::copy(from, from + 4, rects.data() + 4 * i);
    colors[i] = color;
    ++count;
}

QFont Atlas::glyphFont(double cellH, double dpr)
{
    QFont font;
    font.setFamilies({QStringLiteral("Menlo"), QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    // Rounded at logical size first, then scaled: a cell height of 20 gives 14.8, so 15, and 30
    // pixels at ratio 2. The floor of 1 is there because Qt accepts only positive pixel sizes.
    font.setPixelSize(std::max(1, int(std::round(std::round(0.74 * cellH) * dpr))));
    font.setWeight(QFont::DemiBold);
    return font;
}

Atlas Atlas::build(const OceanRenderer &renderer, double dpr)
{
    if (!(dpr > 0) || !std::isfinite(dpr))
        dpr = 1; // a screen always has a ratio; an unusable one draws at 1
    const double cellW = renderer.cellW;
    const double cellH = renderer.cellH;
    // Slots are whole device pixels in size, so each begins on a pixel boundary.
    const int cw = int(std::ceil(cellW * dpr));
    const int ch = int(std::ceil(cellH * dpr));
    // A cell width of 20 gives 3.8, so 4; a width of 5 gives 0.95, which the floor raises to 2.
    const double dot = std::max(2.0, std::round(0.19 * cellW));

    Atlas atlas;
    atlas.scale = 1 / dpr;
    const auto setRect = [&](int slot, double l, double t, double r, double b) {
        atlas.rects[4 * slot] = float(l);
        atlas.rects[4 * slot + 1] = float(t);
        atlas.rects[4 * slot + 2] = float(r);
        atlas.rects[4 * slot + 3] = float(b);
    };

    const QFont font = glyphFont(cellH, dpr);
    const QFontMetricsF metrics(font);
    // Line height 1.0: the line box is one font size tall, split between
    // ascent and descent in the font's own proportion.
    const double lineHeight = font.pixelSize();
    const double ascentShare = metrics.ascent() / std::max(metrics.ascent() + metrics.descent(), 1.0);

    QPicture recording;
    {
        QPainter painter(&recording);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);

        // One logical pixel short of the cell on both axes, which leaves a gap at the right and
        // bottom.
        const QRectF block(0, 0, (cellW - 1) * dpr, (cellH - 1) * dpr);
        painter.drawRect(block);
        setRect(0, block.left(), block.top(), block.right(), block.bottom());

        const QRectF small(cw, 0, dot * dpr, dot * dpr);
        painter.drawRect(small);
        setRect(1, small.left(), small.top(), small.right(), small.bottom());

        const QRectF large(2.0 * cw, 0, (dot + 1) * dpr, (dot + 1) * dpr);
        painter.drawRect(large);
        setRect(2, large.left(), large.top(), large.right(), large.bottom());

        painter.setFont(font);
        painter.setPen(Qt::white);
        // Slots 0 to 2 hold the solid shapes, so glyph k - 3 goes into slot k.
        for (int k = 3; k < slotCount; ++k) {
            const QString glyph(QChar(glyphs[k - 3]));
            const double width = metrics.horizontalAdvance(glyph);
            const double x = k * cw + (cw - width) / 2;
            const double top = (ch - lineHeight) / 2 + dpr;
            // drawText takes the baseline, which lies the ascent's share of the line box below its
            // top.
            painter.drawText(QPointF(x, top + lineHeight * ascentShare), glyph);
            setRect(k, k * cw, 0, (k + 1) * cw, ch);
        }
    }

    atlas.image = QImage(slotCount * cw, ch, QImage::Format_ARGB32_Premultiplied);
    atlas.image.fill(Qt::transparent);
    {
        QPainter painter(&atlas.image);
        painter.drawPicture(0, 0, recording);
    }
    return atlas;
}

} // namespace orvane::ocean
