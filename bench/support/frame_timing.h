#pragma once

// What the window benchmarks share: the frames a window swaps and the time
// each render takes, and their spread as counters.
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orvane::bench {

// The value at quantile q (0..1) of v, nearest rank; 0 for no values.
inline double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
}

// The item that `qml` describes (`url` names it for its imports); null, and
// the benchmark skipped with the reason, when it does not load.
inline std::unique_ptr<QQuickItem> createItem(QQmlEngine &engine, const char *qml, const QString &url,
                                              benchmark::State &state)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(url));
    if (!component.isReady()) {
        static std::string error;
        error = component.errorString().toStdString();
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    std::unique_ptr<QObject> root(component.create());
    if (!qobject_cast<QQuickItem *>(root.get())) {
        state.SkipWithError("the list did not load");
        return nullptr;
    }
    return std::unique_ptr<QQuickItem>(static_cast<QQuickItem *>(root.release()));
}

// Under Xvfb nothing paces frames to a display. Qt's stand-in waits 5 ms
// between a window asking for a frame and starting it, and that wait would
// count in every interval, for the plain peers too. A display starts a due
// frame at its next refresh. The window benches call this before their
// QGuiApplication: a frame that is asked for starts at once, so back-to-back
// frames measure their own work. Setting QT_QPA_UPDATE_IDLE_TIME keeps the
// wait.
inline void startRequestedFramesAtOnce()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

// Records, from start() on, when the window swaps a frame and how long each
// render takes (the render thread reports both). A bench that changes what
// the window shows at its own pace marks each change; a frame's time then
// runs from the first change it shows to its swap.
class FrameRecorder {
public:
    explicit FrameRecorder(QQuickWindow &window)
    {
        QObject::connect(
            &window, &QQuickWindow::beforeRendering, &window, [this] { m_renderStart = m_clock.nsecsElapsed(); },
            Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::afterRendering, &window,
            [this] {
                QMutexLocker lock(&m_mutex);
                m_renders.push_back(double(m_clock.nsecsElapsed() - m_renderStart) / 1e6);
            },
            Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [this] {
                QMutexLocker lock(&m_mutex);
                const double now = double(m_clock.nsecsElapsed()) / 1e6;
                m_swaps.push_back(now);
                if (m_changeAt >= 0)
                    m_frameTimes.push_back(now - m_changeAt);
                m_changeAt = -1;
            },
            Qt::DirectConnection);
    }
    FrameRecorder(const FrameRecorder &) = delete;
    FrameRecorder &operator=(const FrameRecorder &) = delete;

    void start() { m_clock.start(); }

    // A change of what the window shows, made now.
    void markChange()
    {
        QMutexLocker lock(&m_mutex);
        if (m_changeAt < 0)
            m_changeAt = double(m_clock.nsecsElapsed()) / 1e6;
    }

    // Leaves out the first `warm` frames, then sets frames, interval_p50_ms,
    // interval_p99_ms, render_p50_ms and render_p99_ms.
    void report(benchmark::State &state, std::size_t warm)
    {
        QMutexLocker lock(&m_mutex);
        warm = std::min(m_swaps.size(), warm);
        std::vector<double> intervals;
        for (std::size_t i = warm + 1; i < m_swaps.size(); ++i)
            intervals.push_back(m_swaps[i] - m_swaps[i - 1]);
        std::vector<double> renderTimes(m_renders.begin() + std::ptrdiff_t(std::min(warm, m_renders.size())),
                                        m_renders.end());
        state.counters["frames"] = double(intervals.size());
        state.counters["interval_p50_ms"] = percentile(intervals, 0.5);
        state.counters["interval_p99_ms"] = percentile(intervals, 0.99);
        state.counters["render_p50_ms"] = percentile(renderTimes, 0.5);
        state.counters["render_p99_ms"] = percentile(renderTimes, 0.99);
        if (!m_frameTimes.empty()) {
            const std::vector<double> frameTimes(
                m_frameTimes.begin() + std::ptrdiff_t(std::min(warm, m_frameTimes.size())), m_frameTimes.end());
            state.counters["frame_p50_ms"] = percentile(frameTimes, 0.5);
            state.counters["frame_p99_ms"] = percentile(frameTimes, 0.99);
        }
    }

private:
    QMutex m_mutex;
    QElapsedTimer m_clock;
    std::vector<double> m_swaps, m_renders, m_frameTimes;
    qint64 m_renderStart = 0;
    double m_changeAt = -1;
};

} // namespace orvane::bench
