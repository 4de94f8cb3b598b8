// The two storage charts of the page in one window at DPR 2, under a clock
// the bench moves by hand (it counts every timer call):
//   rub   a scripted three-second rub, one finger on a bare leg of each
//         chart, 60 frames a second; per frame the interface thread's CPU
//         time for the pointer moves, the clock's 16 ms (the shared frame
//         ticker, the springs, the layers' repaints) and the frame itself.
//         The naive form is the same rub with both layers of both charts
//         repainted every frame, the axes and texts included;
//   still ten seconds after the legs came to rest with ambient motion off:
//         timer calls, frame-ticker calls, frames and layer repaints, all of
//         them counted, beside a frame ticker kept subscribed for the same
//         ten seconds (the naive chart that always ticks).
// One run, compare the ratio rather than the times on a loaded machine.

#include "core/time/clock.h"
#include "features/settings/presentation/stocking_chart/cache_stocking_chart.h"
#include "features/settings/presentation/stocking_chart/chart_parts.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/frame_ticker.h"
#include "support/bench_figures.h"
#include "support/frame_timing.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::settings;
using namespace orvane::bench;

namespace {

constexpr double kDpr = 2;
constexpr int kFrames = 180; // three seconds at 60 frames a second
constexpr qint64 kFrameMs = 16;

// A clock that moves only when the bench says so and counts every timer call.
class CountingClock final : public Clock {
public:
    class Timer final : public ClockTimer {
    public:
        explicit Timer(CountingClock *clock) : m_clock(clock) { m_clock->m_timers.push_back(this); }
        ~Timer() override { std::erase(m_clock->m_timers, this); }
        void setCallback(std::function<void()> fn) override { m_fn = std::move(fn); }
        void setSingleShot(bool s) override { m_singleShot = s; }
        void start(qint64 intervalMs) override
        {
            m_interval = std::max<qint64>(1, intervalMs);
            m_due = m_clock->m_now + m_interval;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        CountingClock *m_clock;
        std::function<void()> m_fn;
        bool m_singleShot = false;
        bool m_active = false;
        qint64 m_interval = 1;
        qint64 m_due = 0;
    };

    CountingClock() { Clock::setInstance(this); }
    ~CountingClock() override
    {
        Clock::setInstance(nullptr);
        for (Timer *t : m_timers)
            t->m_active = false;
    }
    TimePoint now() const override { return TimePoint(std::chrono::milliseconds(1'790'000'000'000 + m_now)); }
    qint64 monotonicMs() const override { return m_now; }
    std::unique_ptr<ClockTimer> createTimer() override { return std::make_unique<Timer>(this); }

    // Fires every timer due within ms, in order, then stands at the end.
    void advance(qint64 ms)
    {
        const qint64 end = m_now + ms;
        for (;;) {
            Timer *next = nullptr;
            for (Timer *t : m_timers)
                if (t->m_active && t->m_due <= end && (!next || t->m_due < next->m_due))
                    next = t;
            if (!next)
                break;
            m_now = next->m_due;
            if (next->m_singleShot)
                next->m_active = false;
            else
                next->m_due += next->m_interval;
            ++calls;
            if (auto fn = next->m_fn)
                fn();
        }
        m_now = end;
    }
    int activeTimers() const
    {
        return int(std::count_if(m_timers.begin(), m_timers.end(), [](const Timer *t) { return t->m_active; }));
    }

    long calls = 0;

private:
    qint64 m_now = 0;
    std::vector<Timer *> m_timers;
};

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

CacheStockingDatum datum(CachedAttachmentCategory category, const char *label, qint64 bytes, int files, QRgb color)
{
    CacheStockingDatum d;
    d.category = category;
    d.label = QString::fromUtf8(label);
    d.bytes = bytes;
    d.fileCount = files;
    d.color = color;
    d.tappable = true;
    return d;
}

// The local card's legs; the last one is bare (no files), which a drag rubs.
CacheStockingChartInput localLegs()
{
    constexpr qint64 MiB = 1024 * 1024;
    using C = CachedAttachmentCategory;
    CacheStockingChartInput in;
    in.data = {
        datum(C::image, "图片", 182 * MiB, 412, 0xFF4F8BFF), datum(C::thumbnail, "缩略图", 23 * MiB, 1630, 0xFF8B5CF6),
        datum(C::voice, "语音", 3 * MiB, 58, 0xFF22C55E),    datum(C::video, "视频", 96 * MiB, 7, 0xFFEF4444),
        datum(C::file, "文件", 41 * MiB, 19, 0xFFF59E0B),    datum(C::other, "其他", 0, 0, 0xFF9CA3AF)};
    in.totalBytes = 345 * MiB;
    in.tapTarget = StockingTapTarget::category;
    return in;
}

struct Window {
    QQmlEngine engine;
    QQuickWindow window;
    QPointingDevice *touch = nullptr;
    std::vector<CacheStockingChart *> charts;
    int frames = 0;

    Window()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(860, 340);
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames; });
        touch = QTest::createTouchDevice();
    }

    bool addChart(double x, CacheStockingChartInput input)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Orvane.Settings\nCacheStockingChart {}", QUrl());
        auto *chart = qobject_cast<CacheStockingChart *>(component.create());
        if (!chart) {
            std::fprintf(stderr, "the chart did not load: %s\n", qPrintable(component.errorString()));
            return false;
        }
        chart->setParent(&window);
        chart->setInput(input);
        chart->setWidth(400);
        chart->setX(x);
        chart->setY(10);
        chart->setParentItem(window.contentItem());
        charts.push_back(chart);
        return true;
    }

    // Runs the event loop until the window swapped a frame (or a second passed).
    void frame()
    {
        const int before = frames;
        window.update();
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        guard.start(1000);
        if (frames == before)
            loop.exec();
    }

    // Both fingers: pressed on each chart's bare leg, moved along a sine, lifted.
    QPointF fingerAt(int chart, int step) const
    {
        const CacheStockingChart *c = charts[std::size_t(chart)];
        const ChartMetrics &m = c->metrics();
        const int bare = m.count - 1;
        const double sway = 0.35 * std::sin(step * 0.21 + chart) * std::max(14.0, m.legWidth);
        const double rise = 0.5 + 0.12 * std::sin(step * 0.09 + chart * 0.5);
        return c->mapToScene(QPointF(m.legCenter(bare) + sway, m.baselineY - rise * m.legLength));
    }
};

// The interface thread's CPU time of each frame of a rub, in ms: all of it,
// and the part before the frame is built (the pointer moves, the clock's
// 16 ms with the ticker, the springs and the repaint requests).
struct RubTimes {
    std::vector<double> frame;
    std::vector<double> beforeSync;
};

// The three-second rub; empty when the fingers did not rub both bare legs.
RubTimes rub(Window &w, CountingClock &clock, bool repaintEverything)
{
    RubTimes times;
    enum class Touch { press, move, release };
    const auto send = [&](Touch what, int step) {
        QTest::QTouchEventSequence sequence = QTest::touchEvent(&w.window, w.touch);
        for (int i = 0; i < 2; ++i) {
            const QPoint at = w.fingerAt(i, step).toPoint();
            if (what == Touch::press)
                sequence.press(i, at, &w.window);
            else if (what == Touch::move)
                sequence.move(i, at, &w.window);
            else
                sequence.release(i, at, &w.window);
        }
        sequence.commit();
    };
    send(Touch::press, 0);
    w.frame();
    for (int step = 1; step <= kFrames; ++step) {
        const double t0 = threadCpuMs();
        send(Touch::move, step);
        clock.advance(kFrameMs);
        if (repaintEverything)
            for (CacheStockingChart *c : w.charts) {
                c->legsLayer()->repaint();
                c->axesLayer()->repaint();
            }
        const double t1 = threadCpuMs();
        w.frame();
        times.frame.push_back(threadCpuMs() - t0);
        times.beforeSync.push_back(t1 - t0);
        if (step == 10)
            for (const CacheStockingChart *c : w.charts)
                if (c->panIntent() != CacheStockingChart::PanIntent::rubLeg || !c->interacting())
                    return {};
    }
    send(Touch::release, kFrames);
    w.frame();
    return times;
}

// Lets every spring come to rest (at most 20 s of the bench's clock).
bool settle(Window &w, CountingClock &clock)
{
    for (int i = 0; i < 1250; ++i) {
        bool moving = false;
        for (const CacheStockingChart *c : w.charts)
            moving = moving || c->tickerRunning() || c->idleTimerRunning() || c->levelsAnimating();
        if (!moving)
            return true;
        clock.advance(kFrameMs);
        QCoreApplication::processEvents();
    }
    return false;
}

struct StillCost {
    long timerCalls = 0;
    long tickerCalls = 0;
    int frames = 0;
    int repaints = 0;
};

int repaintsOf(const Window &w)
{
    int n = 0;
    for (const CacheStockingChart *c : w.charts)
        n += c->legsLayer()->repaintRequests() + c->axesLayer()->repaintRequests();
    return n;
}

long tickerCallsOf(const Window &w)
{
    long n = 0;
    for (const CacheStockingChart *c : w.charts)
        n += c->physicsTicks() + c->idleTicks();
    return n;
}

// Ten seconds of the clock, the events of each 16 ms processed.
StillCost stillSeconds(Window &w, CountingClock &clock)
{
    StillCost cost;
    const long calls = clock.calls;
    const long ticks = tickerCallsOf(w);
    const int frames = w.frames;
    const int repaints = repaintsOf(w);
    for (int i = 0; i < 625; ++i) {
        clock.advance(kFrameMs);
        QCoreApplication::processEvents();
    }
    cost.timerCalls = clock.calls - calls;
    cost.tickerCalls = tickerCallsOf(w) - ticks;
    cost.frames = w.frames - frames;
    cost.repaints = repaintsOf(w) - repaints;
    return cost;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kDpr));
    startRequestedFramesAtOnce();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    Figures figures("settings_stocking_chart_rub_bench");
    CountingClock clock;
    AmbientMotion::setPlatformDisablesAnimations(false);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);

    Window w;
    if (!w.addChart(20, localLegs()) || !w.addChart(440, localLegs()))
        return 1;
    w.window.show();
    // The legs' textures are baked on a worker: wait for them in real time.
    for (int i = 0; i < 2000; ++i) {
        bool landed = true;
        for (const CacheStockingChart *c : w.charts)
            landed = landed && c->atlasCache().bakesLanded() == c->atlasCache().bakesStarted();
        if (landed && w.frames > 0)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    if (w.window.effectiveDevicePixelRatio() != kDpr) {
        std::fprintf(stderr, "the window's pixel ratio is %.2f, not %.0f\n", w.window.effectiveDevicePixelRatio(),
                     kDpr);
        return 1;
    }
    // Risen to the levels.
    clock.advance(1200);
    w.frame();

    // Alternating rounds of both forms, so that a busy moment hurts neither alone.
    std::vector<double> ours, naive, oursBefore;
    int axesRepaints = 0;
    for (int round = 0; round < 3; ++round) {
        const int axesBefore = w.charts[0]->axesLayer()->repaintRequests();
        const RubTimes a = rub(w, clock, false);
        axesRepaints += w.charts[0]->axesLayer()->repaintRequests() - axesBefore;
        settle(w, clock);
        const RubTimes b = rub(w, clock, true);
        if (a.frame.empty() || b.frame.empty()) {
            std::fprintf(stderr, "the fingers did not rub the bare legs\n");
            return 1;
        }
        ours.insert(ours.end(), a.frame.begin(), a.frame.end());
        oursBefore.insert(oursBefore.end(), a.beforeSync.begin(), a.beforeSync.end());
        naive.insert(naive.end(), b.frame.begin(), b.frame.end());
        settle(w, clock);
    }

    // Ten still seconds with ambient motion off, and the naive ticker's.
    AmbientMotion::setPlatformDisablesAnimations(true);
    if (!settle(w, clock)) {
        std::fprintf(stderr, "the legs never came to rest\n");
        return 1;
    }
    const StillCost still = stillSeconds(w, clock);
    long naiveTicks = 0;
    const int token = FrameTicker::instance().subscribe([&naiveTicks](qint64) { ++naiveTicks; });
    const long callsBefore = clock.calls;
    for (int i = 0; i < 625; ++i)
        clock.advance(kFrameMs);
    const long naiveTimerCalls = clock.calls - callsBefore;
    FrameTicker::instance().unsubscribe(token);

    const double p95 = percentile(ours, 0.95);
    const double p95Naive = percentile(naive, 0.95);
    const double p50Ours = percentile(ours, 0.5);
    const double p50Naive = percentile(naive, 0.5);
    const double p95Before = percentile(oursBefore, 0.95);
    std::printf("rub, two charts at DPR %.0f, %d frames x 3 rounds: p50 %.3f ms, p95 %.3f ms per frame "
                "(both layers repainted every frame: p50 %.3f ms, p95 %.3f ms; %.1fx at p95); "
                "axes repainted %d times in our rubs; before the frame is built (input, ticker, springs) p95 "
                "%.3f ms\n",
                kDpr, kFrames, p50Ours, p95, p50Naive, p95Naive, p95Naive / std::max(p95, 1e-9), axesRepaints,
                p95Before);
    std::printf("ten still seconds, ambient motion off: %ld timer calls, %ld ticker calls, %d frames, %d repaints, "
                "%d active timers (a ticker kept subscribed: %ld timer calls, %ld ticks)\n",
                still.timerCalls, still.tickerCalls, still.frames, still.repaints, clock.activeTimers(),
                naiveTimerCalls, naiveTicks);
    figures.lower("stocking_chart_rub_frame_p95_ms", p95, "ms", 4.0);
    figures.lower("stocking_chart_rub_frame_p50_ms", p50Ours, "ms");
    figures.lower("stocking_chart_rub_before_frame_p95_ms", p95Before, "ms");
    figures.lower("stocking_chart_rub_frame_repaint_all_p95_ms", p95Naive, "ms");
    figures.higher("stocking_chart_rub_repaint_all_over_ours_p95_ratio", p95Naive / std::max(p95, 1e-9), "x", 1.0);
    figures.lower("stocking_chart_still_10s_timer_calls", double(still.timerCalls), "calls", 0);
    figures.lower("stocking_chart_still_10s_frames", double(still.frames), "frames", 0);
    figures.lower("stocking_chart_still_10s_ticker_calls", double(still.tickerCalls), "calls", 0);
    figures.lower("stocking_chart_still_10s_ticking_naive_timer_calls", double(naiveTimerCalls), "calls");
    figures.print();
    return 0;
}
