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

void BM_CacheGridScroll(benchmark::State &state)
{
    bench::scrollGridAgainstReference(state, kPictureGrid, kGuiDecodeGrid, "gui_decode", kSetup, picturePaths(),
                                      kThumbnails, kRounds, g_pictures, g_guiDecode);
}
BENCHMARK(BM_CacheGridScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

void printSummary(const orvane::bench::FigureReporter &, orvane::bench::Figures &figures)
{
    bench::printGridPairSummary(figures,
                                {"cached pictures", "decoded on the interface thread, same grid",
                                 "off the thread / on the thread", "2,000-picture cache grid frame p99",
                                 "cache grid p99, off / on the interface thread", kThumbnails, kScrollSpeed, kRounds,
                                 kFrameBudgetMs},
                                g_pictures, g_guiDecode);
}

} // namespace

int main(int argc, char **argv)
{
    return orvane::bench::runOnOwnDisplay(argc, argv, "cache_grid_scroll_bench", {.summary = printSummary});
}
