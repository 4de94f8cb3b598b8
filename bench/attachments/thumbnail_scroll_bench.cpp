// 500 attachment thumbnails scrolled in a real window (target: frame p99
// under 16.7 ms).
//
// A grid of 500 thumbnails (60 px, the item card's size, corners of radius
// 12), each an AttachmentPicture over its own file in a temporary cache
// folder: real JPEG photos (1600 × 1200) and PNG screenshots (800 × 600)
// written at start, so every thumbnail decodes off the interface thread at
// its shown size as the client does. The grid is scrolled at a steady
// 1,200 px/s to the end and back (the way down decodes every picture, the
// way back finds them shared). Reference in the same run: the same grid with
// a plain rectangle in place of each picture. The two grids take turns,
// three passes each, and their frames are pooled.
//
// The window is shown on an Xvfb display the benchmark starts itself (or on
// $DISPLAY when QT_QPA_PLATFORM=xcb is set), rendered by the basic render
// loop without vsync so that each frame's own cost is measured: from the
// scroll step (or the update request) that starts it to the swap that ends
// it. Reported as p50, p99 and the worst frame, with the intervals between
// swaps beside them.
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

constexpr int kThumbnails = 500;
constexpr int kDistinctPictures = 50;
constexpr double kScrollSpeed = 1200; // px per second
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 800;
constexpr int kRounds = 3; // passes of each grid, taking turns
const orvane::bench::GridScrollSetup kSetup{kWindowWidth, kWindowHeight, kScrollSpeed,
                                            QUrl(QStringLiteral("qrc:/thumbnail-scroll-bench/Grid.qml"))};

// ---- the files -------------------------------------------------------------

const QStringList &picturePaths()
{
    static QTemporaryDir dir;
    static const QStringList paths =
        dir.isValid() ? bench::writePictures(dir.path(), kThumbnails, kDistinctPictures) : QStringList{};
    return paths;
}

// ---- the grid --------------------------------------------------------------

// One thumbnail as AttachmentThumbnail draws an image: the frame, and the
// picture over it once decoded.
constexpr auto kPictureGrid = R"(
import QtQuick
import Orvane.Attachments
GridView {
    id: grid
    required property var paths
    width: 480; height: 800
    cellWidth: 68; cellHeight: 68
    interactive: false
    model: paths
    delegate: Item {
        id: cell
        required property string modelData
        width: 68; height: 68
        Rectangle {
            x: 4; y: 4; width: 60; height: 60; radius: 12
            color: "#eef0f3"; border.color: "#d9dce1"; border.width: 0.5
        }
        AttachmentPicture {
            x: 4; y: 4; width: 60; height: 60
            radius: 12
            source: cell.modelData
            cacheKey: cell.modelData
            visible: status === AttachmentPicture.Status.ready
        }
    }
}
)";

// The same grid with a plain rectangle where the picture would be.
constexpr auto kRectangleGrid = R"(
import QtQuick
GridView {
    id: grid
    required property var paths
    width: 480; height: 800
    cellWidth: 68; cellHeight: 68
    interactive: false
    model: paths
    delegate: Item {
        id: cell
        required property int index
        width: 68; height: 68
        Rectangle {
            x: 4; y: 4; width: 60; height: 60; radius: 12
            color: "#eef0f3"; border.color: "#d9dce1"; border.width: 0.5
        }
        Rectangle {
            x: 4; y: 4; width: 60; height: 60; radius: 12
            color: Qt.hsla((cell.index * 37 % 360) / 360, 0.5, 0.6, 1)
        }
    }
}
)";

bench::GridScrollSamples g_pictures, g_rectangles;

void BM_ThumbnailScroll(benchmark::State &state)
{
    bench::scrollGridAgainstReference(state, kPictureGrid, kRectangleGrid, "rectangles", kSetup, picturePaths(),
                                      kThumbnails, kRounds, g_pictures, g_rectangles);
}
BENCHMARK(BM_ThumbnailScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

void printSummary(const orvane::bench::FigureReporter &, orvane::bench::Figures &figures)
{
    bench::printGridPairSummary(figures,
                                {"thumbnails", "plain rectangles, same grid", "pictures / rectangles",
                                 "thumbnails frame p99", "thumbnails / rectangles frame p99", kThumbnails, kScrollSpeed,
                                 kRounds, kFrameBudgetMs},
                                g_pictures, g_rectangles);
}

} // namespace

int main(int argc, char **argv)
{
    return orvane::bench::runOnOwnDisplay(argc, argv, "thumbnail_scroll_bench", {.summary = printSummary});
}
