// The hub's drag-selection over 5,000 tiles, beside the list walk in the same
// run:
// - one range of a running drag (1,000 photos selected before, the drag
//   from tile 0 to tile 2,500 or 4,999), adding and removing, with the
//   selection's index against walking the ordered list for each photo;
// - one pointer move of a drag in the hub controller itself, the tiles'
//   rows patched included: the drag's far end moving away from its anchor
//   (tile 1 to tiles 2,500 and 4,999; target < 1 ms), and towards the
//   start (tile 4,999 to tiles 2,500 and 0), where every photo after the
//   new ones moves up and the range is built afresh.
#include "core/providers/provider_container.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/application/photo_annotate_hub_controller.h"
#include "features/photo_annotate/application/photo_hub_rules.h"
#include "support/bench_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::photoannotate;

namespace {

constexpr int kTiles = 5000;
constexpr int kEarlier = 1000;

QList<PhotoAnnotateItem> tiles()
{
    QList<PhotoAnnotateItem> out;
    out.reserve(kTiles);
    for (int i = 0; i < kTiles; ++i)
        out << PhotoAnnotateItem::forFile(QStringLiteral("/home/me/Pictures/trip/IMG_%1.jpg").arg(10000 + i),
                                          QStringLiteral("IMG_%1.jpg").arg(10000 + i));
    return out;
}

// Every fifth photo, selected before the drag began.
QStringList earlierIds(const QList<PhotoAnnotateItem> &shown)
{
    QStringList ids;
    for (int i = 0; i < kEarlier; ++i)
        ids << shown.at((i * 5) % kTiles).id;
    return ids;
}

// The drag's range as a walk over the ordered list: every photo looked up in
// it, appended or its first occurrence removed.
QStringList listWalk(const QStringList &base, bool adds, int from, int to, const QList<PhotoAnnotateItem> &shown)
{
    QStringList next = base;
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
        const QString &id = shown.at(i).id;
        if (adds) {
            if (!next.contains(id))
                next.append(id);
        } else {
            next.removeOne(id);
        }
    }
    return next;
}

void BM_DragRange(benchmark::State &state)
{
    const QList<PhotoAnnotateItem> shown = tiles();
    PhotoSelection base;
    for (const QString &id : earlierIds(shown))
        base.append(id);
    const bool adds = state.range(0) == 1;
    int n = 0;
    for (auto _ : state) {
        PhotoSelection next = applyPhotoDragRange(base, adds, 0, (++n & 1) ? 2500 : kTiles - 1, shown);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_DragRange)->Arg(1)->Arg(0)->ArgName("adds")->Unit(benchmark::kMillisecond);

void BM_DragRangeListWalk(benchmark::State &state)
{
    const QList<PhotoAnnotateItem> shown = tiles();
    const QStringList base = earlierIds(shown);
    const bool adds = state.range(0) == 1;
    int n = 0;
    for (auto _ : state) {
        QStringList next = listWalk(base, adds, 0, (++n & 1) ? 2500 : kTiles - 1, shown);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_DragRangeListWalk)->Arg(1)->Arg(0)->ArgName("adds")->Unit(benchmark::kMillisecond);

// A pointer move of a running drag in the controller: the range applied and
// the 5,000 tiles' rows patched.
void BM_HubDragUpdate(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    const QString folder = home.path() + QStringLiteral("/photos");
    QDir().mkpath(folder);
    for (int i = 0; i < kTiles; ++i) {
        QFile f(folder + QStringLiteral("/IMG_%1.jpg").arg(10000 + i));
        if (!f.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the folder");
    }
    ProviderContainer container;
    registerPhotoAnnotateProviders(container.registry());
    auto watching = container.watch(photoAnnotateHubProvider);
    PhotoAnnotateHubController *hub = container.notifier(photoAnnotateHubProvider);
    hub->setGridLayout(312, 3); // 100 px tiles, 6 apart
    hub->setEdgeZones(100000, 0, 0);
    hub->start();
    hub->loadFolder(folder);
    QElapsedTimer waited;
    waited.start();
    while (hub->shownCount() < kTiles && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (hub->shownCount() < kTiles) {
        state.SkipWithError("the folder did not list");
        return;
    }
    hub->toggleMultiSelect();
    for (int i = 0; i < kEarlier; ++i)
        hub->tapTile((i * 5 + 3) % kTiles);
    const auto centre = [](int index) {
        return std::pair<double, double>((index % 3) * 106 + 50, (index / 3) * 106 + 50);
    };
    const bool up = state.range(0) == 1;
    const auto [ax, ay] = centre(up ? 1 : kTiles - 1); // neither selected before: the drag adds
    hub->beginDragSelect(ax, ay, 50);
    int n = 0;
    for (auto _ : state) {
        const auto [x, y] = centre((++n & 1) ? 2500 : (up ? kTiles - 1 : 0));
        hub->updateDragSelect(x, y, 50);
    }
    hub->endDragSelect();
    state.counters["selected"] = hub->selectedCount();
}
BENCHMARK(BM_HubDragUpdate)->Arg(1)->Arg(0)->ArgName("away")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "photo_hub_selection_bench",
        {.targets = {{"BM_DragRange/", "", 1, Better::lower}, {"BM_HubDragUpdate/away:1", "", 1, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const auto ratio = [&](const char *name, const char *ours, const char *naive) {
                 const double a = runs.timeOf(ours), b = runs.timeOf(naive);
                 if (a > 0 && b > 0)
                     figures.higher(name, b / a, "x", 1.0);
             };
             ratio("drag range, adding: list walk / index", "BM_DragRange/adds:1", "BM_DragRangeListWalk/adds:1");
             ratio("drag range, removing: list walk / index", "BM_DragRange/adds:0", "BM_DragRangeListWalk/adds:0");
         }});
}
