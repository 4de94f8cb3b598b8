/*
 * Paints five small scenes with the canvas toolkit, then joins them into one captioned sheet and
 * compares that with a stored golden image. A local helper paints each scene through a callback
 * and stores the picture together with its caption. The checker texture and the wave mesh are
 * built once and used by the first two scenes. The order of the calls to that helper is the order
 * of the pictures in the sheet, so reordering them changes the image that is compared.
 */
#include "shared/design/canvas/blur.h"
#include "shared/design/canvas/mesh.h"
#include "shared/design/canvas/path_measure.h"
#include "shared/design/canvas/top_fade.h"
#include "shared/design/render/render_harness.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace orvane::canvas {
namespace {

using namespace test::render;

constexpr qreal kDpr = 2;
const QSizeF kCell(120, 120);

// Squares of 8 px whose colour follows the parity of column plus row: (8, 0) gives 1 + 0, odd, the
// red tone, while (8, 8) gives 1 + 1, even, the cream one. Both colours are opaque, so their
// premultiplied values are the same as the plain ones.
QImage checkerTexture()
{
    QImage tex(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tex.setPixel(x, y, ((x / 8) + (y / 8)) % 2 ? 0xFFE85D75 : 0xFFF7E9D0);
    return tex;
}

// One picture of each layer, so that a fault in any of them shows: a warped
// textured mesh, a multiplied vertex-colour fan, a clipped mesh, blurred
// fills and strokes with an elevation shadow, a dashed pill, and the top fade.
TEST(CanvasRender, ToolkitLayersMatchTheirGolden)
{
    std::vector<QImage> cells;
    QStringList captions;
    // Image and caption are appended together, so the two lists stay equally long and entry i of
    // one belongs to entry i of the other.
    const auto add = [&](const QString &caption, const std::function<void(QPainter &)> &paint) {
        cells.push_back(paintImage(kCell, kDpr, paint, QColor(0xF4, 0xF1, 0xEA)));
        captions << caption;
    };
    const QImage texture = checkerTexture();

    // A 6 × 6 grid over the texture, bent into a wave.
    std::vector<QPointF> positions, texCoords;
    std::vector<std::uint16_t> indices;
    for (int j = 0; j <= 6; ++j)
        for (int i = 0; i <= 6; ++i) {
            // The sideways shift depends only on the row and the vertical one only on the column.
            // The shifts are at most 6 and 4, so the wave stays within 9 .. 111 of the 120 wide
            // cell.
            positions.emplace_back(15 + i * 15 + 6 * std::sin(j * 0.8), 15 + j * 15 + 4 * std::sin(i * 0.9));
            texCoords.emplace_back(i * 64.0 / 6, j * 64.0 / 6);
        }
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
            // Vertices lie row by row, seven to a row, so column 2 of row 1 is 1 · 7 + 2 = 9.
            const auto at = [](int a, int b) { return std::uint16_t(b * 7 + a); };
            indices.insert(indices.end(),
                           {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    const TexturedMesh wave{positions, texCoords, indices};
    add("textured mesh", [&](QPainter &p) { drawMesh(p, wave, texture); });
    add("clipped, half opacity", [&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addEllipse(QPointF(60, 60), 44, 34);
        p.setClipPath(clip);
        p.setOpacity(0.5);
        drawMesh(p, wave, texture);
    });

    // A fan of rainbow vertices multiplied over a blue-to-yellow ground.
    std::vector<QPointF> fan{{60, 60}};
    // Colours run parallel to the fan's points: entry 0 is the white centre, entry 1 + i the rim
    // vertex at i · 60 degrees, with that angle as its hue.
    std::vector<QRgb> colors{0xFFFFFFFF};
    std::vector<std::uint16_t> fanIndices;
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        fan.emplace_back(60 + 48 * std::cos(a), 60 + 48 * std::sin(a));
        colors.push_back(QColor::fromHsv(i * 60, 200, 255).rgba());
        // The modulo closes the fan: for i = 5 the triangle is 0, 6, 1.
        fanIndices.insert(fanIndices.end(), {0, std::uint16_t(1 + i), std::uint16_t(1 + (i + 1) % 6)});
    }
    add("multiply fan", [&](QPainter &p) {
        QLinearGradient ground(0, 0, 120, 0);
        ground.setColorAt(0, QColor(0x7F, 0xB2, 0xE5));
        ground.setColorAt(1, QColor(0xF2, 0xD0, 0x6B));
        p.fillRect(QRectF(0, 0, 120, 120), ground);
        drawMesh(p, ColoredMesh{fan, colors, fanIndices, 0xFFFFE0E0}, MeshComposite::multiply);
    });

    add("blur and shadow", [&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(20, 16, 80, 48), 10, 10);
        // The shadow comes before the white card, which then covers the part of it lying under the
        // shape.
        drawElevationShadow(p, card, QColor(0, 0, 0, 90), 6);
        p.fillPath(card, Qt::white);
        QLinearGradient glow(20, 0, 100, 0);
        glow.setColorAt(0, QColor(0xFF, 0x5A, 0x8A));
        glow.setColorAt(1, QColor(0x4A, 0x7A, 0xFF));
        QPainterPath blob;
        blob.addEllipse(QRectF(22, 78, 76, 26));
        fillPathBlurred(p, blob, glow, 3);
        QPainterPath line;
        line.moveTo(30, 40);
        line.cubicTo(50, 20, 70, 60, 90, 40);
        strokePathBlurred(p, line, QPen(QColor(0x30, 0x30, 0x60), 3, Qt::SolidLine, Qt::RoundCap), 1);
    });

    add("dashes and fade", [&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(17, 14, 86, 30), 15, 15);
        const double pattern[] = {4, 4};
        p.strokePath(dashPath(pill, pattern), QPen(QColor(0x8A, 0x4B, 0x2E), 2));
        const PathMeasure measure(pill);
        p.setBrush(QColor(0x2E, 0x8A, 0x4B));
        p.setPen(Qt::NoPen);
        p.drawEllipse(measure.pointAt(0, 0), 3, 3); // where the first dash begins
        p.fillRect(QRectF(17, 56, 86, 56), buildTopFadeGradient(QColor(0x40, 0x30, 0x90), false, 112, 56, 0.9));
    });

    const QImage sheet = contactSheet(cells, 5, captions);
    EXPECT_TRUE(matchesGolden(sheet, QStringLiteral("canvas_toolkit"), 8, 0.004));
}

} // namespace
} // namespace orvane::canvas
