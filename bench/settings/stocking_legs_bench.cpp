// One frame of the storage chart's legs layer: six legs at DPR 2 in a 360 × 284
// chart, a baked atlas, the rig mid-motion after a poke so that the live paths
// (press rows, blush, sheen) run:
//   mesh    the warped textures drawn by the canvas mesh rasteriser;
//   naive   the same meshes drawn as QPainter triangles, each a polygon filled
//           with a texture brush whose transform maps the texture triangle
//           onto the screen triangle.
// Everything but the mesh drawing is shared. One run; on a loaded machine
// compare the ratio, not the times.

#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"
#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"
#include "features/settings/presentation/stocking_chart/stocking_legs_parts.h"
#include "support/bench_figures.h"
#include "support/bench_stats.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cstdio>
#include <vector>

using namespace orvane;
using namespace orvane::settings;
using namespace orvane::bench;

namespace {

constexpr QSizeF kSize{360, 284};
constexpr double kDpr = 2;

// The affine map taking the texture triangle onto the screen triangle.
QTransform triangleMap(const QPointF (&from)[3], const QPointF (&to)[3])
{
    const double ux = from[1].x() - from[0].x();
    const double uy = from[1].y() - from[0].y();
    const double vx = from[2].x() - from[0].x();
    const double vy = from[2].y() - from[0].y();
    const double det = ux * vy - vx * uy;
    if (std::abs(det) < 1e-12)
        return {};
    // Screen = A · (tex − from0) + to0, with A · u = to1 − to0 and A · v = to2 − to0.
    const double px = to[1].x() - to[0].x();
    const double py = to[1].y() - to[0].y();
    const double qx = to[2].x() - to[0].x();
    const double qy = to[2].y() - to[0].y();
    const double m11 = (px * vy - qx * uy) / det;
    const double m21 = (qx * ux - px * vx) / det;
    const double m12 = (py * vy - qy * uy) / det;
    const double m22 = (qy * ux - py * vx) / det;
    const double dx = to[0].x() - m11 * from[0].x() - m21 * from[0].y();
    const double dy = to[0].y() - m12 * from[0].x() - m22 * from[0].y();
    return QTransform(m11, m12, m21, m22, dx, dy);
}

void drawWithTextureBrushes(QPainter &painter, const stocking_legs::WarpedMesh &mesh, const QImage &texture)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    QBrush brush(texture);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const QPointF tex[3] = {mesh.texCoords[mesh.indices[i]], mesh.texCoords[mesh.indices[i + 1]],
                                mesh.texCoords[mesh.indices[i + 2]]};
        const QPointF screen[3] = {mesh.positions[mesh.indices[i]], mesh.positions[mesh.indices[i + 1]],
                                   mesh.positions[mesh.indices[i + 2]]};
        brush.setTransform(triangleMap(tex, screen));
        painter.setBrush(brush);
        painter.drawPolygon(screen, 3);
    }
    painter.restore();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Figures figures("settings_stocking_legs_bench");

    const int count = 6;
    const double plumpness = 0.2;
    const ChartMetrics metrics = ChartMetrics::compute(count, kSize, plumpness);
    const BakeCacheKey key = BakeCacheKey::make(kSize, kDpr, false, StockingChartStyle::sunlit,
                                                StockingColorPreset::black, plumpness, count);
    LegBakeAtlas atlas = LegBakeAtlas::bake(StockingColorPreset::black, key, metrics, false, StockingChartStyle::sunlit,
                                            kDpr, plumpness);
    const std::vector<double> levels = {0.77, 0.12, 0.09, 0.41, 0.19, 0.0};

    LegRig rig(count);
    rig.poke(0, 1, 1, 1, 0.5);
    rig.poke(3, -1, 1, 0.8, 0.4);
    rig.startPan(3, 0.4, 0.35);
    rig.updateDirectionalRub(3, -0.8, 1, -2, 0.35);
    rig.updateStockingPull(4, 0.3, 0.12, 0, 0.3);
    for (int i = 0; i < 5; ++i)
        rig.tick(1.0 / 120);

    LegsLayer layer;
    layer.count = count;
    layer.levels = levels;
    layer.skinStyle = StockingChartStyle::sunlit;
    layer.stockingColor = StockingColorPreset::black;
    layer.plumpness = plumpness;
    layer.metrics = &metrics;
    layer.atlas = &atlas;
    layer.rig = &rig;

    QImage target(QSize(720, 568), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(kDpr);
    const auto frame = [&](stocking_legs::MeshDrawer draw) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        stocking_legs::paintLegs(painter, kSize, layer, draw);
    };

    // STOCKING_LEGS_DUMP=prefix saves the measured frame and the frame at rest
    // as prefix_frame.png and prefix_rest.png, to compare pixels across a change.
    if (const QByteArray dump = qgetenv("STOCKING_LEGS_DUMP"); !dump.isEmpty()) {
        frame(stocking_legs::drawMeshWithCanvas);
        target.save(QString::fromLocal8Bit(dump + "_frame.png"));
        LegRig still(count);
        layer.rig = &still;
        frame(stocking_legs::drawMeshWithCanvas);
        target.save(QString::fromLocal8Bit(dump + "_rest.png"));
        layer.rig = &rig;
        return 0;
    }
    // STOCKING_LEGS_PROFILE=frame paints only the measured frame, =bare only
    // bare-leg frames, =nomesh the measured frame without its meshes, for a
    // profiler.
    const QByteArray profile = qgetenv("STOCKING_LEGS_PROFILE");
    if (!profile.isEmpty()) {
        const std::vector<double> noLevels(count, 0.0);
        if (profile == "bare")
            layer.levels = noLevels;
        for (int round = 0; round < 2000; ++round) {
            if (profile == "nomesh")
                frame([](QPainter &, const stocking_legs::WarpedMesh &, const QImage &) {});
            else
                frame(stocking_legs::drawMeshWithCanvas);
        }
        return 0;
    }

    constexpr int kRounds = 60;
    std::vector<double> ours, theirs;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Steady::now();
        frame(stocking_legs::drawMeshWithCanvas);
        ours.push_back(us(Steady::now() - t0) / 1000.0);
        t0 = Steady::now();
        frame(drawWithTextureBrushes);
        theirs.push_back(us(Steady::now() - t0) / 1000.0);
    }
    // Where a frame's time goes: the same frame without its meshes.
    std::vector<double> withoutMeshes;
    for (int round = 0; round < kRounds; ++round) {
        const auto t0 = Steady::now();
        frame([](QPainter &, const stocking_legs::WarpedMesh &, const QImage &) {});
        withoutMeshes.push_back(us(Steady::now() - t0) / 1000.0);
    }

    // The same frame with bare legs (skin meshes only, no stocking or details)
    // and with the rig at rest (no press rows, blush or sheen).
    std::vector<double> bare, rest;
    const std::vector<double> noLevels(count, 0.0);
    LegRig still(count);
    for (int round = 0; round < kRounds; ++round) {
        layer.levels = noLevels;
        auto t0 = Steady::now();
        frame(stocking_legs::drawMeshWithCanvas);
        bare.push_back(us(Steady::now() - t0) / 1000.0);
        layer.levels = levels;
        layer.rig = &still;
        t0 = Steady::now();
        frame(stocking_legs::drawMeshWithCanvas);
        rest.push_back(us(Steady::now() - t0) / 1000.0);
        layer.rig = &rig;
    }
    std::printf("parts: bare legs %.3f ms, the legs at rest %.3f ms\n", p50(bare), p50(rest));

    const double oursMs = p50(ours);
    const double naiveMs = p50(theirs);
    const double restMs = p50(withoutMeshes);
    std::printf("six-leg frame at DPR 2: mesh rasteriser %.3f ms, texture-brush triangles %.3f ms (%.2fx); "
                "the frame without its meshes %.3f ms\n",
                oursMs, naiveMs, naiveMs / std::max(oursMs, 1e-6), restMs);
    figures.lower("stocking_legs_frame_ms", oursMs, "ms", 2.0);
    figures.lower("stocking_legs_frame_naive_ms", naiveMs, "ms");
    figures.lower("stocking_legs_frame_without_meshes_ms", restMs, "ms");
    figures.higher("stocking_legs_frame_speedup_ratio", naiveMs / std::max(oursMs, 1e-6), "x", 2.0);
    figures.print();
    atlas.dispose();
    return 0;
}
