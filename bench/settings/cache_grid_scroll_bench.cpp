// A cache category's grid of 2,000 pictures scrolled in a real window
// (target: frame p99 under 16 ms).
//
// 2,000 tiles 128 px square and 6 px apart, each the local file as its cover
// decoded at 256 px wide off the interface thread by AttachmentPicture, as
// the cache page shows them: real JPEG photos (1600 x 1200) and PNG
// screenshots (800 x 600) written at start. The grid is scrolled at a steady
// 4,000 px/s to the end and back. Reference in the same run: the same grid
// whose pictures are decoded on the interface thread (an Image at 256 px,
// not asynchronous, not cached), the naive way. The two grids take turns,
// one pass each.
//
// The window is shown on an Xvfb display the benchmark starts itself (or on
// $DISPLAY when QT_QPA_PLATFORM=xcb is set), rendered by the basic render
// loop without vsync so that each frame's own cost is measured.
#include "support/picture_grid_scroll.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orvane;
using orvane::bench::percentile;

constexpr int kThumbnails = 2000;
constexpr int kDistinctPictures = 50;
constexpr double kScrollSpeed = 4000; // px per second: a brisk fling, the whole grid in 22 s
constexpr double kFrameBudgetMs = 16.0;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 800;
constexpr int kRounds = 1; // passes of each grid, taking turns
const orvane::bench::GridScrollSetup kSetup{kWindowWidth, kWindowHeight, kScrollSpeed,
                                            QUrl(QStringLiteral("qrc:/cache-grid-scroll-bench/Grid.qml"))};

// ---- the files -------------------------------------------------------------

const QStringList &picturePaths()
{
    static QTemporaryDir dir;
    static const QStringList paths =
        dir.isValid() ? bench::writePictures(dir.path(), kThumbnails, kDistinctPictures) : QStringList{};
    return paths;
}

// ---- the grid --------------------------------------------------------------

// One tile as the cache page draws it: the frame, and the
// picture over it once decoded.
constexpr auto kPictureGrid = R"(
import QtQuick
import Orvane.Attachments
GridView {
    id: grid
    required property var paths
    width: 480; height: 800
    cellWidth: 134; cellHeight: 134
    interactive: false
    model: paths
    delegate: Item {
        id: cell
        required property string modelData
        width: 134; height: 134
        Rectangle {
            width: 128; height: 128; radius: 10
            color: "#eef0f3"
        }
        AttachmentPicture {
            width: 128; height: 128
            radius: 10
            source: cell.modelData
            cacheKey: cell.modelData
            decodeWidth: 256
            visible: status === AttachmentPicture.Status.ready
        }
    }
}
)";

// The same grid decoding each picture on the interface thread as it appears.
constexpr auto kGuiDecodeGrid = R"(
import QtQuick
GridView {
    id: grid
    required property var paths
    width: 480; height: 800
    cellWidth: 134; cellHeight: 134
    interactive: false
    model: paths
    delegate: Item {
        id: cell
        required property string modelData
        width: 134; height: 134
        Rectangle {
            width: 128; height: 128; radius: 10
            color: "#eef0f3"
        }
        Image {
            width: 128; height: 128
            source: "file://" + cell.modelData
            sourceSize.width: 256
            fillMode: Image.PreserveAspectCrop
            asynchronous: false
            cache: false
        }
    }
}
)";

bench::GridScrollSamples g_pictures, g_guiDecode;

// The two grids take turns, so that whatever else
// the machine does weighs on both alike.
void BM_CacheGridScroll(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs a window system (Xvfb was not found)");
        return;
    }
    if (picturePaths().size() != kThumbnails) {
        state.SkipWithError("could not write the pictures");
        return;
    }
    static std::string error;
    for (auto _ : state) {
        for (int round = 0; round < kRounds && error.empty(); ++round) {
            error = scrollGridOnce(kPictureGrid, kSetup, picturePaths(), g_pictures);
            if (error.empty())
                error = scrollGridOnce(kGuiDecodeGrid, kSetup, picturePaths(), g_guiDecode);
        }
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::setScrollCounters(state, "pictures", g_pictures);
    state.counters["pictures_way_down_p99_ms"] = percentile(g_pictures.wayDown, 0.99);
    if (g_pictures.cells > 0)
        state.counters["pictures_decoded"] = double(g_pictures.ready) / g_pictures.cells;
    bench::setScrollCounters(state, "gui_decode", g_guiDecode);
    const double onThread = percentile(g_guiDecode.frames, 0.99);
    state.counters["p99_ratio"] = onThread > 0 ? percentile(g_pictures.frames, 0.99) / onThread : 0;
    state.SetLabel(g_pictures.api);
}
BENCHMARK(BM_CacheGridScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

void printSummary(const orvane::bench::FigureReporter &, orvane::bench::Figures &figures)
{
    if (g_pictures.frames.empty() || g_guiDecode.frames.empty())
        return;
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const auto worst = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
    const double p50 = percentile(g_pictures.frames, 0.5), p99 = percentile(g_pictures.frames, 0.99);
    const double r50 = percentile(g_guiDecode.frames, 0.5), r99 = percentile(g_guiDecode.frames, 0.99);
    std::printf("%d cached pictures scrolled at %.0f px/s (%d passes, %s): frame p50 %.2f ms, p99 %.2f ms (way "
                "down %.2f ms), worst %.2f ms (target: p99 < %.1f ms)\n",
                kThumbnails, kScrollSpeed, kRounds, g_pictures.api, p50, p99, percentile(g_pictures.wayDown, 0.99),
                worst(g_pictures.frames), kFrameBudgetMs);
    std::printf("decoded on the interface thread, same grid: frame p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", r50, r99,
                worst(g_guiDecode.frames));
    std::printf("off the thread / on the thread: p50 %.2fx, p99 %.2fx\n", ratio(p50, r50), ratio(p99, r99));
    figures.lower("2,000-picture cache grid frame p99", p99, "ms", kFrameBudgetMs);
    figures.lower("cache grid p99, off / on the interface thread", ratio(p99, r99), "x");
}

} // namespace

int main(int argc, char **argv)
{
    return orvane::bench::runOnOwnDisplay(argc, argv, "cache_grid_scroll_bench", {.summary = printSummary});
}
