/*
 * Derives an animation value from clock time instead of counting frames, so late or dropped ticks
 * do not stretch a run. forward() and repeat() record a start time and subscribe to the ticker,
 * onFrame() computes the value from the time elapsed, and a token of 0 means at rest.
 */
#include "shared/design/motion/animation_controller.h"

#include "core/time/clock.h"
#include "shared/design/motion/frame_ticker.h"

#include <algorithm>
#include <cmath>

namespace orvane {

AnimationController::AnimationController(qint64 durationMs, double initialValue)
    : m_durationMs(durationMs), m_value(std::clamp(initialValue, 0.0, 1.0))
{}

AnimationController::~AnimationController()
{
    detach();
}

void AnimationController::detach()
{
    if (m_token) {
        FrameTicker::instance().unsubscribe(m_token);
        m_token = 0;
    }
}

void AnimationController::start()
{
    m_startMs = Clock::instance().monotonicMs();
    // A run replaced midway keeps its subscription; only the start time is renewed.
    if (!m_token)
        m_token = FrameTicker::instance().subscribe([this](qint64 now) { onFrame(now); });
}

void AnimationController::forward(double from)
{
    m_repeating = false;
    m_from = std::clamp(from, 0.0, 1.0);
    m_value = m_from;
    if (m_from >= 1.0 || m_durationMs <= 0) {
        detach();
        m_value = 1.0;
        if (m_onValue)
            m_onValue();
        if (m_onFinished)
            m_onFinished(true);
        return;
    }
    start();
    if (m_onValue)
        m_onValue();
}

void AnimationController::repeat()
{
    m_repeating = true;
    m_from = 0.0;
    m_value = 0.0;
    if (m_durationMs <= 0) {
        m_repeating = false;
        detach();
        return;
    }
    start();
    if (m_onValue)
        m_onValue();
}

void AnimationController::stop()
{
    if (!isAnimating())
        return;
    // Read before m_repeating is cleared: a stopped repeat reports no end.
    const bool wasForward = !m_repeating;
    detach();
    m_repeating = false;
    if (wasForward && m_onFinished)
        m_onFinished(false);
}

void AnimationController::setValue(double v)
{
    stop();
    v = std::clamp(v, 0.0, 1.0);
    if (v == m_value)
        return;
    m_value = v;
    if (m_onValue)
        m_onValue();
}

void AnimationController::onFrame(qint64 nowMs)
{
    const double elapsed = double(nowMs - m_startMs);
    if (m_repeating) {
        // With a duration of 1000 ms, 2300 ms gives 0.3; the value wraps before reaching 1.
        m_value = std::fmod(elapsed, double(m_durationMs)) / double(m_durationMs);
        if (m_onValue)
            m_onValue();
        return;
    }
    // The remaining part gets its share of the duration: from 0.25 with 400 ms the span is 300 ms,
    // and after 150 ms the value is 0.625.
    const double span = double(m_durationMs) * (1.0 - m_from);
    const double progress = span > 0 ? elapsed / span : 1.0;
    if (progress >= 1.0) {
        // Unsubscribing first lets a finish handler call forward() and get a fresh subscription.
        detach();
        m_value = 1.0;
        if (m_onValue)
            m_onValue();
        if (m_onFinished)
            m_onFinished(true);
        return;
    }
    m_value = m_from + (1.0 - m_from) * progress;
    if (m_onValue)
        m_onValue();
}

} // namespace orvane
