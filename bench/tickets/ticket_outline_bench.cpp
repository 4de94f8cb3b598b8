// What a medieval ticket's outline costs a paint: the cached outline of its
// rounded height, as the clip, the shadow painter and the card take it,
// against building the deckle edge again (dozens of seeded draws) each time.
// The cached outline must cost a paint at least ten times less.
#include "features/tickets/presentation/outlines/ticket_outlines.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <cstdio>

namespace {

using orvane::tickets::TicketEra;

void BM_MedievalOutlineCached(benchmark::State &state)
{
    double height = 410;
    for (auto _ : state) {
        const QPainterPath &path = orvane::tickets::ticketPath(TicketEra::medieval, height);
        benchmark::DoNotOptimize(&path);
        // Heights a frame sees while a ticket settles: all round to 410.
        height = height > 410.3 ? 409.7 : height + 0.1;
    }
}
BENCHMARK(BM_MedievalOutlineCached)->Unit(benchmark::kMicrosecond);

void BM_MedievalOutlineBuilt(benchmark::State &state)
{
    for (auto _ : state) {
        const QPainterPath path = orvane::tickets::buildPath(TicketEra::medieval, 410);
        benchmark::DoNotOptimize(path.elementCount());
    }
}
BENCHMARK(BM_MedievalOutlineBuilt)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The cache must hand out the very outline the builder makes.
    if (orvane::tickets::ticketPath(TicketEra::medieval, 410) != orvane::tickets::buildPath(TicketEra::medieval, 410)) {
        std::fprintf(stderr, "the cached outline differs from the built one\n");
        return 1;
    }
    return orvane::bench::runBenchmarks(
        argc, argv, "ticket_outline_bench",
        {.summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
            const double cached = runs.timeOf("BM_MedievalOutlineCached");
            figures.higher("medieval_outline_built_over_cached",
                           cached > 0 ? runs.timeOf("BM_MedievalOutlineBuilt") / cached : 0.0, "x", 10);
            figures.lower("medieval_outline_cached_us", cached, "us");
            figures.lower("medieval_outline_built_us", runs.timeOf("BM_MedievalOutlineBuilt"), "us");
        }});
}
