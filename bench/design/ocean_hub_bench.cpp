// What the ASCII ocean costs the GUI thread. A whole tick of the shared hub
// (an accepted advance: the world's steps and the render into the batch) at
// 1440 × 900; the CPU blit of the batch into a 1440 × 900 frame against the
// naive form, a QPainter drawImage of each sprite's slot colourised; how many
// ticks of the real 41 ms precise timer per 100 the hub accepts with its
// 40 ms rule against a 41 ms rule over the same ticks; and the GUI thread's
// time per frame of a software-rendered window with an ocean against the same
// window without one.
#include "shared/design/ascii_ocean/ascii_ocean.h"
#include "shared/design/ascii_ocean/ocean_blit.h"
#include "shared/design/ascii_ocean/ocean_hub.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <memory>
#include <vector>

namespace {

using namespace orvane;
using namespace orvane::ocean;

constexpr QSizeF kSize(1440, 900);

// A seeded hub at 1440 × 900 that has run for a few seconds.
std::unique_ptr<OceanHub> warmHub(double dpr, qint64 *now)
{
    auto hub = std::make_unique<OceanHub>(seededDraw(2026), [now] { return *now; });
    hub->configure(kSize, true, dpr);
    hub->still();
    for (int i = 0; i < 60; ++i) {
        *now += 41'000;
        hub->advance(*now);
    }
    return hub;
}

void BM_Tick(benchmark::State &state)
{
    qint64 now = 1'000'000;
    auto hub = warmHub(2, &now);
    for (auto _ : state) {
        now += 41'000;
        hub->advance(now);
        benchmark::DoNotOptimize(hub->sprites.count);
    }
    state.counters["sprites"] = hub->sprites.count;
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

void BM_BlitCpu(benchmark::State &state)
{
    const double dpr = double(state.range(0));
    qint64 now = 1'000'000;
    auto hub = warmHub(dpr, &now);
    QImage frame(QSize(int(kSize.width() * dpr), int(kSize.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    const QImage &grid = hub->gridImage();
    for (auto _ : state) {
        blitFrame(frame, grid, hub->atlas->image, hub->sprites, dpr);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["sprites"] = hub->sprites.count;
}
BENCHMARK(BM_BlitCpu)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_BlitPainter(benchmark::State &state)
{
    const double dpr = double(state.range(0));
    qint64 now = 1'000'000;
    auto hub = warmHub(dpr, &now);
    QImage frame(QSize(int(kSize.width() * dpr), int(kSize.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    const QImage &grid = hub->gridImage();
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.drawImage(0, 0, grid);
        p.scale(dpr, dpr);
        hub->paintSprites(p); // each sprite's slot copied, colourised and drawn
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_BlitPainter)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// 100 ticks of a real 41 ms precise timer: how many each rule accepts.
void BM_TimerAcceptance(benchmark::State &state)
{
    double accepted40 = 0, accepted41 = 0;
    for (auto _ : state) {
        std::vector<qint64> ticks;
        QElapsedTimer clock;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QEventLoop loop;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ticks.push_back(clock.nsecsElapsed() / 1000);
            if (ticks.size() == 101)
                loop.quit();
        });
        clock.start();
        timer.start(41);
        loop.exec();
        const auto count = [&](qint64 rule) {
            int n = 0;
            qint64 last = ticks.front();
            for (std::size_t i = 1; i < ticks.size(); ++i)
                if (ticks[i] - last >= rule) {
                    ++n;
                    last = ticks[i];
                }
            return n;
        };
        accepted40 = count(OceanHub::minTickMicros);
        accepted41 = count(41'000);
    }
    state.counters["accepted_40ms_rule"] = accepted40;
    state.counters["accepted_41ms_rule"] = accepted41;
}
BENCHMARK(BM_TimerAcceptance)->Iterations(1)->Unit(benchmark::kMillisecond);

// One software-rendered frame of a 1440 × 900 window, with an ocean (each
// frame an accepted advance) or without one (each frame asked for by hand).
void BM_WindowFrame(benchmark::State &state)
{
    const bool withOcean = state.range(0) != 0;
    qint64 now = 1'000'000;
    auto hub = warmHub(1, &now);
    OceanHub::Override use(hub.get());
    QQuickWindow window;
    window.setColor(QColor(0xFF14171D));
    window.resize(kSize.toSize());
    std::unique_ptr<AsciiOcean> ocean;
    if (withOcean) {
        ocean = std::make_unique<AsciiOcean>();
        ocean->setDark(true);
        ocean->setSize(kSize);
        ocean->setParentItem(window.contentItem());
    }
    window.show();
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    const auto frame = [&] {
        swapped = false;
        if (withOcean) {
            now += 41'000;
            hub->advance(now);
        } else {
            window.update();
        }
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    for (int i = 0; i < 10; ++i)
        frame();
    for (auto _ : state)
        frame();
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "ocean_hub_bench",
        {.summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
            const auto ratio = [&](const char *naive, const char *fast) {
                const double f = runs.timeOf(fast);
                return f > 0 ? runs.timeOf(naive) / f : 0.0;
            };
            figures.lower("tick_1440x900_us", runs.timeOf("BM_Tick"), "us", 2000);
            figures.lower("blit_1440x900_us", runs.timeOf("BM_BlitCpu/1"), "us", 3000);
            figures.higher("blit_1440x900_ratio", ratio("BM_BlitPainter/1", "BM_BlitCpu/1"), "x");
            figures.lower("blit_2880x1800_us", runs.timeOf("BM_BlitCpu/2"), "us");
            figures.higher("blit_2880x1800_ratio", ratio("BM_BlitPainter/2", "BM_BlitCpu/2"), "x");
            figures.higher("accepted_ticks_per_100", runs.counter("BM_TimerAcceptance", "accepted_40ms_rule"), "", 95);
            figures.higher("accepted_ticks_per_100_41ms_rule", runs.counter("BM_TimerAcceptance", "accepted_41ms_rule"),
                           "");
            figures.lower("frame_ocean_off_us", runs.timeOf("BM_WindowFrame/0"), "us");
            figures.lower("frame_ocean_on_us", runs.timeOf("BM_WindowFrame/1"), "us");
            figures.lower("frame_ocean_cost_us", runs.timeOf("BM_WindowFrame/1") - runs.timeOf("BM_WindowFrame/0"),
                          "us");
        }});
}
