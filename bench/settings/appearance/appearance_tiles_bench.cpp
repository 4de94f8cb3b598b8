// What the appearance page's twelve chat wallpaper tiles cost a paint at
// DPR 2: each tile's fill and its doodle pattern at scale 0.55 stroked from
// the layout the tiles share, stroked once per ink into a bitmap that each
// paint draws, against laying the pattern out and stroking it on every paint
// (the layout alone is cheap at this size: the strokes are what a paint
// saves). Two tile sizes: a phone window's (103 × 132) and a wide desktop
// window's (180 × 231, the widest a tile grows).
#include "core/providers/ui_providers.h"
#include "features/settings/presentation/appearance/wallpaper_swatch.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace orvane;
using namespace orvane::settings;

// The share of pixels where a colour channel of the two pictures differs by
// more than 24 of 255: strokes laid over the fill through a bitmap round a
// little differently from strokes on it, nothing more.
double pictureDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1;
    qint64 off = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = pa[x], v = pb[x];
            if (std::abs(qRed(u) - qRed(v)) > 24 || std::abs(qGreen(u) - qGreen(v)) > 24 ||
                std::abs(qBlue(u) - qBlue(v)) > 24 || std::abs(qAlpha(u) - qAlpha(v)) > 24)
                ++off;
        }
    }
    return double(off) / double(qint64(a.width()) * a.height());
}

QSizeF tileSize(int width)
{
    return QSizeF(width, std::round(width / 0.78));
}

std::vector<QImage> targets(QSizeF size)
{
    std::vector<QImage> images;
    for (std::size_t i = 0; i < ChatBackgroundPreset::all().size(); ++i) {
        QImage image(int(size.width() * 2), int(size.height() * 2), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        images.push_back(image);
    }
    return images;
}

// The twelve tiles, each on its own image, as the grid paints them.
void paintTwelve(std::vector<QImage> &images, QSizeF size, bool keptLayout)
{
    const auto &presets = ChatBackgroundPreset::all();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        QImage &image = images[i];
        image.fill(Qt::transparent);
        QPainter painter(&image);
        AppearanceWallpaperSwatch::paintTile(painter, size, presets[i].id, false, QColor(0xF4, 0xF5, 0xF8), 14,
                                             keptLayout);
    }
}

void BM_TwelveTilesKept(benchmark::State &state)
{
    const QSizeF size = tileSize(int(state.range(0)));
    std::vector<QImage> images = targets(size);
    paintTwelve(images, size, true); // the one layout and the bitmaps the grid makes
    for (auto _ : state) {
        paintTwelve(images, size, true);
        benchmark::DoNotOptimize(images.front().constBits());
    }
}
BENCHMARK(BM_TwelveTilesKept)->Arg(103)->Arg(180)->Unit(benchmark::kMillisecond);

void BM_TwelveTilesLaidOutEachPaint(benchmark::State &state)
{
    const QSizeF size = tileSize(int(state.range(0)));
    std::vector<QImage> images = targets(size);
    for (auto _ : state) {
        paintTwelve(images, size, false);
        benchmark::DoNotOptimize(images.front().constBits());
    }
}
BENCHMARK(BM_TwelveTilesLaidOutEachPaint)->Arg(103)->Arg(180)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Both forms must paint the same tiles, or their times mean nothing.
    for (int width : {103, 180}) {
        const QSizeF size = tileSize(width);
        std::vector<QImage> kept = targets(size), laid = targets(size);
        paintTwelve(kept, size, true);
        paintTwelve(laid, size, false);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const double off = pictureDifference(kept[i], laid[i]);
            if (off > 0.002) {
                std::fprintf(stderr, "tile %zu at %d wide differs between the two forms (%.4f)\n", i, width, off);
                return 1;
            }
        }
    }
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "settings_appearance_tiles_bench",
        {.targets = {{"BM_TwelveTilesKept/103", "", 8, Better::lower},
                     {"BM_TwelveTilesKept/180", "", 8, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const auto ratio = [&](const char *naive, const char *kept) {
                 const double k = runs.timeOf(kept);
                 return k > 0 ? runs.timeOf(naive) / k : 0.0;
             };
             figures.lower("twelve_tiles_phone_ms", runs.timeOf("BM_TwelveTilesKept/103"), "ms", 8);
             figures.lower("twelve_tiles_desktop_ms", runs.timeOf("BM_TwelveTilesKept/180"), "ms", 8);
             figures.higher("tiles_phone_laid_out_over_kept",
                            ratio("BM_TwelveTilesLaidOutEachPaint/103", "BM_TwelveTilesKept/103"), "x");
             figures.higher("tiles_desktop_laid_out_over_kept",
                            ratio("BM_TwelveTilesLaidOutEachPaint/180", "BM_TwelveTilesKept/180"), "x");
         }});
}
