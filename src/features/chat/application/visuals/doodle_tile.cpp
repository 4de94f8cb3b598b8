/*
 * Draws a repeating tile of small line icons. A table of sixteen placements, made once from a
 * fixed seed, gives each icon a position, kind, turn and scale; paint strokes them at a logical
 * size, and raster wraps paint to produce an image at a pixel ratio. Positions are shares of the
 * tile, so a larger tile spreads the icons out without enlarging them.
 */
#include "features/chat/application/visuals/doodle_tile.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace orvane::chat {

namespace {

// Bounds the memory of a raster: a tile of side 216 is at most 648 × 648 pixels, about 1.7 MB at
// four bytes each.
constexpr double kMaxRatio = 3;

// Icons drawn in a 24 × 24 box around the origin.
QPainterPath iconPath(int kind)
{
    QPainterPath p;
    switch (kind) {
    case 0: // heart
        p.moveTo(0, 8);
        p.cubicTo(-12, 0, -8, -10, 0, -4);
        p.cubicTo(8, -10, 12, 0, 0, 8);
        break;
    case 1: { // star
        // Ten points, 36° apart, alternate between the outer radius 9.5 and the inner 4.2. The
        // first lies at -90°, which points up because y grows downwards.
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 4.2 : 9.5;
            const double a = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(r * std::cos(a), r * std::sin(a));
            i == 0 ? p.moveTo(pt) : p.lineTo(pt);
        }
        p.closeSubpath();
        break;
    }
    case 2: // cloud
        p.moveTo(-9, 5);
        p.cubicTo(-14, 5, -13, -3, -7, -2);
        p.cubicTo(-6, -9, 4, -9, 5, -3);
        p.cubicTo(11, -4, 12, 5, 7, 5);
        p.closeSubpath();
        break;
    case 3: // note
        p.addEllipse(QPointF(-4, 6), 3.2, 2.6);
        p.moveTo(-1, 6);
        p.lineTo(-1, -8);
        p.quadTo(4, -6, 6, -2);
        break;
    case 4: // lightning
        p.moveTo(2, -10);
        p.lineTo(-5, 1);
        p.lineTo(0, 1);
        p.lineTo(-2, 10);
        p.lineTo(6, -2);
        p.lineTo(1, -2);
        p.closeSubpath();
        break;
    case 5: // check in a circle
        p.addEllipse(QPointF(0, 0), 9, 9);
        p.moveTo(-4.5, 0);
        p.lineTo(-1, 3.5);
        p.lineTo(5, -3.5);
        break;
    case 6: // paper plane
        p.moveTo(-10, -1);
        p.lineTo(10, -8);
        p.lineTo(3, 9);
        p.lineTo(0, 2);
        p.closeSubpath();
        p.moveTo(0, 2);
        p.lineTo(10, -8);
        break;
    case 7: // smile
        p.addEllipse(QPointF(0, 0), 9, 9);
        p.addEllipse(QPointF(-3.2, -2.5), 0.9, 0.9);
        p.addEllipse(QPointF(3.2, -2.5), 0.9, 0.9);
        p.moveTo(-4.5, 2.5);
        p.quadTo(0, 6.5, 4.5, 2.5);
        break;
    default: // sparkle
        p.moveTo(0, -9);
        p.quadTo(1, -1, 9, 0);
        p.quadTo(1, 1, 0, 9);
        p.quadTo(-1, 1, -9, 0);
        p.quadTo(-1, -1, 0, -9);
        break;
    }
    return p;
}

struct Placement {
    QPointF at; // as a share of the tile
    int kind;
    double angle;
    double scale;
};

// A 4 × 4 jittered grid: evenly spread, never in rows.
const std::array<Placement, 16> &placements()
{
    static const std::array<Placement, 16> table = [] {
        std::array<Placement, 16> out{};
        // The fixed seed makes the table repeat. The draws run x, y, angle, scale for each icon,
        // so adding or reordering one changes the icons after it.
        std::mt19937 random(20240611u);
        // The jitter stays within 0.18 to 0.82 of a cell, so icons in neighbouring columns are at
        // least 0.36 of a cell apart: 19.4 units on a tile of side 216.
        std::uniform_real_distribution<double> jitter(0.18, 0.82), angle(-28, 28), scale(0.78, 1.08);
        for (int i = 0; i < 16; ++i) {
            const int row = i / 4, col = i % 4;
            const double x = (col + jitter(random)) / 4.0;
            const double y = (row + jitter(random)) / 4.0;
            // Steps through the nine kinds so that neighbours differ: the first row gets 0, 5, 1,
            // 6 and the second 3, 8, 4, 0. Kind 8 is the default case of iconPath.
            out[size_t(i)] = {QPointF(x, y), int((i * 5 + row) % 9), angle(random), scale(random)};
        }
        return out;
    }();
    return table;
}

} // namespace

void DoodleTile::paint(QPainter &painter, QSizeF size, QColor ink)
{
    // Written as a negated test so that a NaN side returns here too.
    if (!(size.width() > 0 && size.height() > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is scaled along with each icon, so lines come out between about 1.25 and 1.73 wide.
    QPen pen(ink, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double w = size.width(), h = size.height();
    const double reach = 14; // an icon's half extent, scaled and turned
    for (const Placement &place : placements()) {
        const QPainterPath path = iconPath(place.kind);
        const QPointF centre(place.at.x() * w, place.at.y() * h);
        // Drawn again on the far side of every edge it crosses, so that tiles join.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QPointF c = centre + QPointF(dx * w, dy * h);
                // On a tile 216 wide, an icon centred at x = 10 is also drawn at 226, since 226 -
                // 14 still lies inside the right edge; its copy at -206 is skipped.
                if (c.x() + reach < 0 || c.x() - reach > w || c.y() + reach < 0 || c.y() - reach > h)
                    continue;
                painter.save();
                // The transform added last applies to the path first, so the icon is scaled and
                // turned about its own centre before it is moved into place.
                painter.translate(c);
                painter.rotate(place.angle);
                painter.scale(place.scale, place.scale);
                painter.drawPath(path);
                painter.restore();
            }
        }
    }
    painter.restore();
}

QImage DoodleTile::raster(QSizeF size, double ratio, QColor ink)
{
    const double s = std::clamp(ratio, 0.1, kMaxRatio);
    const int pw = std::max(1, int(std::ceil(size.width() * s)));
    const int ph = std::max(1, int(std::ceil(size.height() * s)));
    QImage image(pw, ph, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Scales by the rounded pixel size, not by s. At ratio 1.1 a side of 216 needs 237.6 pixels
    // and gets 238; scaling by 1.1 would leave a thin uncovered strip that shows as a seam.
    painter.scale(double(pw) / size.width(), double(ph) / size.height());
    paint(painter, size, ink);
    // The painter has to let go of the image before the image is returned.
    painter.end();
    return image;
}

} // namespace orvane::chat
