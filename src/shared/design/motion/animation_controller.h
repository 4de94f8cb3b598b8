#pragma once

#include <QtGlobal>
#include <functional>

namespace orvane {

// A value that runs from 0 to 1 over a duration on the shared frame ticker
// (and so on the injectable clock). It ticks only while it runs: a controller
// at rest holds no subscription and no timer.
class AnimationController {
public:
    explicit AnimationController(qint64 durationMs, double initialValue = 0.0);
    ~AnimationController();
    AnimationController(const AnimationController &) = delete;
    AnimationController &operator=(const AnimationController &) = delete;

    double value() const { return m_value; }
    qint64 duration() const { return m_durationMs; }
    // Takes effect from the next run.
    void setDuration(qint64 ms) { m_durationMs = ms; }

    // Runs from `from` to 1 (a run already going is replaced without
    // reporting its end).
    void forward(double from);
    // Runs from 0 to 1 over and over until stopped.
    void repeat();
    // Stops where it is; a run that was going reports its end as cancelled.
    void stop();
    // Stops and jumps to v (0..1).
    void setValue(double v);

    bool isAnimating() const { return m_token != 0; }
    bool isRepeating() const { return m_repeating && isAnimating(); }

    // Called after every change of the value.
    void setOnValue(std::function<void()> fn) { m_onValue = std::move(fn); }
    // Called when a forward run ends: true when it reached 1, false when stopped.
    void setOnFinished(std::function<void(bool completed)> fn) { m_onFinished = std::move(fn); }

private:
    void start();
    void onFrame(qint64 nowMs);
    void detach();

    qint64 m_durationMs;
    double m_value;
    double m_from = 0.0;
    qint64 m_startMs = 0;
    bool m_repeating = false;
    int m_token = 0;
    std::function<void()> m_onValue;
    std::function<void(bool)> m_onFinished;
};

} // namespace orvane
