// What the canvas layer's meshes and blurred fills cost. A leg-like textured
// mesh (7 columns × 22 rows over a 90 × 440 device-pixel texture, slightly
// warped, DPR 2) drawn by drawMesh, against the same triangles drawn by
// QPainter, each a polygon filled with a texture brush whose transform maps
// its texture triangle onto its screen triangle; both unclipped and through
// an antialiased clip path. A chart frame draws twelve such meshes.
// A blurred fill of a small highlight (sigma 1.5 logical at DPR 2) against
// the naive form: the shape drawn into a whole-canvas layer, the whole layer
// blurred, then drawn.
#include "shared/design/canvas/blur.h"
#include "shared/design/canvas/mesh.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <cmath>
#include <vector>

namespace {

using namespace orvane;

// Draws one fixed warped grid and one blurred ellipse, each through the canvas routine and through
// a plain reference form, onto targets of equal size and colour. The geometry is built once and
// shared, so both mesh forms see the same vertices, triangles and clip. Arg(0) and Arg(1) choose
// unclipped and clipped drawing and become the /0 and /1 in the run names. The summary in main
// looks runs up by those names, so functions, arguments and strings have to change together.
constexpr int kColumns = 7, kRows = 22;
constexpr int kTextureW = 90, kTextureH = 440;
constexpr qreal kDpr = 2;
constexpr int kMeshesPerFrame = 12; // two per leg, six legs

// Equal indexes in positions and texCoords describe one vertex, the first in logical pixels and
// the second in texture pixels. Each three indices form a triangle.
struct LegMesh {
    QImage texture;
    std::vector<QPointF> positions, texCoords;
    std::vector<std::uint16_t> indices;
    QPainterPath clip;
};

const LegMesh &legMesh()
{
    static const LegMesh mesh = [] {
        LegMesh m;
        m.texture = QImage(kTextureW, kTextureH, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < kTextureH; ++y)
            for (int x = 0; x < kTextureW; ++x) {
                const int a = x < 3 || x > kTextureW - 4 ? 128 : 255; // soft sides
                // The image format holds premultiplied colour and setPixel stores the value as
                // given, so the colour is scaled by alpha first: red 180 at alpha 128 is stored as
                // about 90.
                m.texture.setPixel(x, y, qPremultiply(qRgba(180 + x % 40, 120 + y % 60, 140 + (x ^ y) % 50, a)));
            }
        // The mesh in logical pixels (texture pixels / DPR), placed at
        // (20, 10) and warped like a bent leg.
        for (int j = 0; j <= kRows; ++j)
            for (int i = 0; i <= kColumns; ++i) {
                const double u = double(kTextureW) * i / kColumns, v = double(kTextureH) * j / kRows;
                const double t = double(j) / kRows;
                const QPointF p(20 + u / kDpr + 6 * std::sin(t * 3.1) + 1.5 * std::sin(i * 0.9 + t * 5),
                                10 + v / kDpr + 2 * std::sin(i * 0.7));
                m.positions.push_back(p);
                m.texCoords.emplace_back(u, v);
            }
        // Must match the order the vertices were pushed in, row by row with 8 to a row: the vertex
        // below number 0 is number 8.
        const auto at = [](int i, int j) { return std::uint16_t(j * (kColumns + 1) + i); };
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i) {
                // Each cell is split along the same diagonal into two triangles with the same
                // winding. The first cell gives 0, 1, 9 and 0, 9, 8.
                m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        // In logical pixels, from y 20 to 220, while the mesh runs from about 10 to 230, so the
        // clip really cuts both ends.
        m.clip.addRoundedRect(QRectF(18, 20, 52, 200), 20, 20);
        return m;
    }();
    return mesh;
}

QImage frameTarget()
{
    QImage image(int(100 * kDpr), int(250 * kDpr), QImage::Format_ARGB32_Premultiplied);
    // Lets painters work in logical units: the 200 × 500 pixel image is addressed as 100 × 250.
    image.setDevicePixelRatio(kDpr);
    image.fill(0xFF202830);
    return image;
}

// The affine map that takes texture triangle t onto screen triangle p.
QTransform triangleMap(const QPointF (&t)[3], const QPointF (&p)[3])
{
    // Sends the unit points (0,0), (1,0) and (0,1) to the three corners of t; the next transform
    // does the same for p.
    const QTransform fromUnitToTexture(t[1].x() - t[0].x(), t[1].y() - t[0].y(), t[2].x() - t[0].x(),
                                       t[2].y() - t[0].y(), t[0].x(), t[0].y());
    const QTransform fromUnitToScreen(p[1].x() - p[0].x(), p[1].y() - p[0].y(), p[2].x() - p[0].x(),
                                      p[2].y() - p[0].y(), p[0].x(), p[0].y());
    // Qt applies the left factor first, so a point goes from texture to unit triangle to screen.
    // The texture triangle must have an area, or there is no inverse; the grid's cells, about 12.9
    // × 20 pixels, do.
    return fromUnitToTexture.inverted() * fromUnitToScreen;
}

void drawNaive(QPainter &p, const LegMesh &m)
{
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QBrush brush(m.texture);
    // Written as i + 2 so that an empty index list ends the loop at once, where size() - 2 would
    // wrap around.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const QPointF t[3] = {m.texCoords[m.indices[i]], m.texCoords[m.indices[i + 1]], m.texCoords[m.indices[i + 2]]};
        const QPointF s[3] = {m.positions[m.indices[i]], m.positions[m.indices[i + 1]], m.positions[m.indices[i + 2]]};
        brush.setTransform(triangleMap(t, s));
        // The painter keeps its own copy of the brush, so it has to be set again after each change
        // of transform.
        p.setBrush(brush);
        p.drawPolygon(s, 3);
    }
}

void BM_MeshCanvas(benchmark::State &state)
{
    const bool clipped = state.range(0) != 0;
    const LegMesh &m = legMesh();
    QImage image = frameTarget();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (clipped)
        p.setClipPath(m.clip);
    for (auto _ : state) {
        canvas::drawMesh(p, canvas::TexturedMesh{m.positions, m.texCoords, m.indices}, m.texture);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MeshCanvas)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MeshNaive(benchmark::State &state)
{
    const bool clipped = state.range(0) != 0;
    const LegMesh &m = legMesh();
    QImage image = frameTarget();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (clipped) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(m.clip);
        // Antialiasing is on only while the clip is set, which smooths the clip's edge but leaves
        // the polygons aliased. Antialiased neighbours would each cover their shared edge in part
        // and show seams.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    for (auto _ : state) {
        drawNaive(p, m);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MeshNaive)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

QPainterPath highlight()
{
    QPainterPath path;
    path.addEllipse(QRectF(30, 60, 14, 40));
    return path;
}

void BM_BlurredFillCanvas(benchmark::State &state)
{
    QImage image = frameTarget();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = highlight();
    for (auto _ : state) {
        canvas::fillPathBlurred(p, path, QColor(255, 255, 255, 90), 1.5);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BlurredFillCanvas)->Unit(benchmark::kMicrosecond);

void BM_BlurredFillNaive(benchmark::State &state)
{
    QImage image = frameTarget();
    QPainter p(&image);
    const QPainterPath path = highlight();
    for (auto _ : state) {
        // Made anew in each iteration, since allocating and clearing a layer is part of this
        // form's cost. It spans 100,000 pixels for an ellipse of about 28 × 80.
        QImage layer(image.size(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(kDpr);
        // A new QImage has undefined contents, so it must be cleared before the shape is blended
        // in.
        layer.fill(0);
        {
            // The inner scope ends this painter before the blur changes the layer's pixels.
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.fillPath(path, QColor(255, 255, 255, 90));
        }
        // The blur is given device pixels here, so the logical sigma is scaled: 1.5 × 2 = 3.
        canvas::gaussianBlurPremultiplied(layer, 1.5 * kDpr);
        p.drawImage(QPointF(0, 0), layer);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BlurredFillNaive)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to run before the application object is built, because the platform plugin is chosen
    // there. A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "canvas_mesh_bench",
        {.summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
            const auto ratio = [&](const char *naive, const char *canvas) {
                const double c = runs.timeOf(canvas);
                // Gives 0 when the canvas run has no time, for example when it was filtered out,
                // instead of dividing by zero.
                return c > 0 ? runs.timeOf(naive) / c : 0.0;
            };
            figures.higher("mesh_unclipped_ratio", ratio("BM_MeshNaive/0", "BM_MeshCanvas/0"), "x", 2.0);
            figures.higher("mesh_clipped_ratio", ratio("BM_MeshNaive/1", "BM_MeshCanvas/1"), "x", 2.0);
            // One mesh's time multiplied by twelve, not a measured frame: 50 us a mesh would be
            // reported as 600 us.
            figures.lower("legs_frame_unclipped_us", runs.timeOf("BM_MeshCanvas/0") * kMeshesPerFrame, "us", 2000);
            figures.lower("legs_frame_clipped_us", runs.timeOf("BM_MeshCanvas/1") * kMeshesPerFrame, "us", 2000);
            figures.higher("blurred_fill_ratio", ratio("BM_BlurredFillNaive", "BM_BlurredFillCanvas"), "x");
        }});
}
