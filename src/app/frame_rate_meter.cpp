#include "app/frame_rate_meter.h"

#include "core/diagnostics/perf_overlay.h"
#include "core/time/clock.h"

namespace orvane {

FrameRateMeter::FrameRateMeter(QObject *parent) : QObject(parent), m_enabled(PerfOverlay::enabled().value())
{
    m_token = PerfOverlay::enabled().subscribe([this](const bool &on) {
        if (on == m_enabled)
            return;
        m_enabled = on;
        m_frames.clear();
        emit enabledChanged();
    });
}

FrameRateMeter::~FrameRateMeter()
{
    PerfOverlay::enabled().unsubscribe(m_token);
}

void FrameRateMeter::frame()
{
    frameAt(Clock::instance().monotonicMs());
}

void FrameRateMeter::frameAt(qint64 ms)
{
    if (!m_enabled)
        return;
    m_frames.push_back(ms);
    while (!m_frames.empty() && m_frames.front() <= ms - windowMs)
        m_frames.pop_front();
    const int fps = int(m_frames.size());
    if (fps != m_fps) {
        m_fps = fps;
        emit fpsChanged();
    }
}

} // namespace orvane
