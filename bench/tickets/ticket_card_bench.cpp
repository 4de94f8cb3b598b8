// What a ticket's paper costs a paint at DPR 2: the face layer (texts, marks
// and QR code, clipped to the era's outline where it reaches it) of a
// 410-high scene ticket and a 654-high wallet ticket, with the cached outline
// against building the outline again on every paint; the whole card with its
// shadow, paper and stamp; and the shadow layer alone. The face layer is what
// a new ticket repaints, and must paint in under 1 ms.
#include "features/tickets/presentation/outlines/ticket_outlines.h"
#include "features/tickets/presentation/paper/ticket_paper.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <cstdio>

namespace {

using namespace orvane::tickets;

TicketData receipt(int lines)
{
    TicketData t;
    t.id = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");
    t.kind = TicketKind::receipt;
    t.title = QStringLiteral("修理厨房水龙头并检查所有管道接口");
    t.dateLabel = QStringLiteral("12/31");
    for (int i = 0; i < lines; ++i)
        t.lines.append({QStringLiteral("第 %1 项：更换阀芯和密封圈").arg(i + 1), QStringLiteral("林小满"), i % 2 == 0});
    t.meta = {{QStringLiteral("发布"), QStringLiteral("林小满")},
              {QStringLiteral("执行"), QStringLiteral("周一鸣、陈默")},
              {QStringLiteral("完成于"), QStringLiteral("12月31日 10:05")},
              {QStringLiteral("用时"), QStringLiteral("2 天 2 小时")}};
    return t;
}

TicketCardSpec spec(double height)
{
    TicketCardSpec s;
    s.data = receipt(height > 500 ? 8 : 3);
    s.skin = &TicketSkin::of(TicketEra::medieval, false);
    s.height = height;
    return s;
}

QImage target(double height)
{
    QImage image(int(ticketWidth * 2), int(height * 2) + 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    return image;
}

template <typename Paint> void paintRuns(benchmark::State &state, Paint paint)
{
    const TicketCardSpec card = spec(double(state.range(0)) / 10);
    QImage image = target(card.height);
    paint(image, card); // warm: the QR symbol, the outline, the fonts
    for (auto _ : state) {
        state.PauseTiming();
        image.fill(Qt::transparent);
        state.ResumeTiming();
        paint(image, card);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FaceCachedOutline(benchmark::State &state)
{
    paintRuns(state, [](QImage &image, const TicketCardSpec &card) {
        QPainter painter(&image);
        paintTicketFace(painter, card);
    });
}
BENCHMARK(BM_FaceCachedOutline)->Arg(4100)->Arg(6544)->Unit(benchmark::kMillisecond);

void BM_FaceBuiltOutline(benchmark::State &state)
{
    paintRuns(state, [](QImage &image, const TicketCardSpec &card) {
        QPainter painter(&image);
        paintTicketFace(painter, card, buildPath(card.skin->era, int(std::lround(card.height))));
    });
}
BENCHMARK(BM_FaceBuiltOutline)->Arg(4100)->Arg(6544)->Unit(benchmark::kMillisecond);

void BM_WholeCard(benchmark::State &state)
{
    paintRuns(state, [](QImage &image, const TicketCardSpec &card) {
        QPainter painter(&image);
        paintTicketCard(painter, card);
    });
}
BENCHMARK(BM_WholeCard)->Arg(4100)->Arg(6544)->Unit(benchmark::kMillisecond);

// The drop shadow and edge behind the card, a layer painted once per skin
// and height (shown for scale; it has no target here).
void BM_CardShadow(benchmark::State &state)
{
    paintRuns(state, [](QImage &image, const TicketCardSpec &card) {
        QPainter painter(&image);
        paintTicketShadow(painter, *card.skin, card.height);
    });
}
BENCHMARK(BM_CardShadow)->Arg(4100)->Arg(6544)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The naive form must draw the very same picture, or its times mean nothing.
    for (double height : {410.0, 654.4}) {
        const TicketCardSpec card = spec(height);
        QImage cached = target(height), built = target(height);
        cached.fill(Qt::transparent);
        built.fill(Qt::transparent);
        {
            QPainter p(&cached);
            paintTicketFace(p, card);
        }
        {
            QPainter p(&built);
            paintTicketFace(p, card, buildPath(card.skin->era, int(std::lround(height))));
        }
        if (cached != built) {
            std::fprintf(stderr, "the face with a built outline differs from the cached one\n");
            return 1;
        }
    }
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "ticket_card_bench",
        {.targets = {{"BM_FaceCachedOutline/4100", "", 1, Better::lower},
                     {"BM_FaceCachedOutline/6544", "", 1, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const auto ratio = [&](const char *naive, const char *cached) {
                 const double c = runs.timeOf(cached);
                 return c > 0 ? runs.timeOf(naive) / c : 0.0;
             };
             figures.lower("face_410_cached_ms", runs.timeOf("BM_FaceCachedOutline/4100"), "ms", 1);
             figures.lower("face_654_cached_ms", runs.timeOf("BM_FaceCachedOutline/6544"), "ms", 1);
             figures.higher("face_410_built_over_cached",
                            ratio("BM_FaceBuiltOutline/4100", "BM_FaceCachedOutline/4100"), "x");
             figures.higher("face_654_built_over_cached",
                            ratio("BM_FaceBuiltOutline/6544", "BM_FaceCachedOutline/6544"), "x");
             figures.lower("whole_card_410_ms", runs.timeOf("BM_WholeCard/4100"), "ms");
             figures.lower("whole_card_654_ms", runs.timeOf("BM_WholeCard/6544"), "ms");
             figures.lower("shadow_layer_410_ms", runs.timeOf("BM_CardShadow/4100"), "ms");
             figures.lower("shadow_layer_654_ms", runs.timeOf("BM_CardShadow/6544"), "ms");
         }});
}
