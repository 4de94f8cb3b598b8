#pragma once

#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

namespace orvane {

class ClockTimer;

// One frame callback shared by every running animation of the process. Its
// clock timer exists only while something is subscribed, so a screen whose
// animations are all at rest keeps no timer at all.
class FrameTicker {
public:
    // 120 Hz; the scene graph coalesces repaints to the display's rate.
    static constexpr qint64 frameIntervalMs = 8;

    static FrameTicker &instance();

    // fn runs on every frame with the clock's monotonic milliseconds.
    int subscribe(std::function<void(qint64 nowMs)> fn);
    void unsubscribe(int token);

    int subscriberCount() const { return int(m_subscribers.size()); }
    bool isRunning() const;

private:
    FrameTicker() = default;
    void tick();
    void releaseTimer();

    std::map<int, std::function<void(qint64)>> m_subscribers;
    std::unique_ptr<ClockTimer> m_timer;
    int m_nextToken = 0;
    bool m_inTick = false;
};

} // namespace orvane
