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

// Records, from start() on, when the window swaps a frame and how long each
// render takes (the render thread reports both).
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
                m_swaps.push_back(double(m_clock.nsecsElapsed()) / 1e6);
            },
            Qt::DirectConnection);
    }
    FrameRecorder(const FrameRecorder &) = delete;
    FrameRecorder &operator=(const FrameRecorder &) = delete;

    void start() { m_clock.start(); }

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
    }

private:
    QMutex m_mutex;
    QElapsedTimer m_clock;
    std::vector<double> m_swaps, m_renders;
    qint64 m_renderStart = 0;
};

} // namespace orvane::bench
