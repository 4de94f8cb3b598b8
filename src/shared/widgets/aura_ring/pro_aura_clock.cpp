/*
 * Serves its listeners from one frame subscription and publishes an angle in radians that they
 * read back through phase(). The first listener starts the watch on the application's foreground
 * state and the last one to leave ends it; in between, syncTicker starts or stops the frames as
 * that state changes. Listener tokens start at 1, so a holder can use 0 for none.
 */
#include "shared/widgets/aura_ring/pro_aura_clock.h"

#include "shared/design/motion/app_foreground.h"
#include "shared/design/motion/frame_ticker.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace orvane {

ProAuraClock &ProAuraClock::instance()
{
    static ProAuraClock clock;
    return clock;
}

qreal ProAuraClock::phaseAt(qint64 elapsedMs)
{
    // Whole microseconds keep the modulo exact: 7500 ms leaves 1,500,000 of 6,000,000, a quarter
    // turn, about 1.571.
    const qint64 us = elapsedMs * 1000;
    return qreal(us % turnMicroseconds) / qreal(turnMicroseconds) * 2 * std::numbers::pi;
}

int ProAuraClock::addListener(std::function<void()> fn)
{
    const int token = ++m_nextToken;
    m_listeners.emplace(token, std::move(fn));
    if (m_count++ == 0) {
        // Take the state as it is now: the application may have gone to the
        // background while no ring was listening.
        m_resumed = AppForeground::isForeground();
        m_lifecycleToken = AppForeground::subscribe([this] { onLifecycle(); });
        syncTicker();
    }
    return token;
}

void ProAuraClock::removeListener(int token)
{
    if (!m_listeners.erase(token))
        return;
    if (m_count > 0)
        --m_count;
    if (m_count == 0) {
        AppForeground::unsubscribe(m_lifecycleToken);
        m_lifecycleToken = 0;
        stopTicker();
    }
}

void ProAuraClock::onLifecycle()
{
    const bool resumed = AppForeground::isForeground();
    if (resumed == m_resumed)
        return;
    m_resumed = resumed;
    syncTicker();
}

void ProAuraClock::syncTicker()
{
    if (m_count > 0 && m_resumed) {
        if (m_tickerToken == 0) {
            m_startMs = -1;
            m_tickerToken = FrameTicker::instance().subscribe([this](qint64 now) { tick(now); });
        }
    } else {
        stopTicker();
    }
}

void ProAuraClock::stopTicker()
{
    if (m_tickerToken == 0)
        return;
    FrameTicker::instance().unsubscribe(m_tickerToken);
    m_tickerToken = 0;
}

void ProAuraClock::tick(qint64 nowMs)
{
    // Elapsed time counts from the first frame after a (re)start.
    if (m_startMs < 0)
        m_startMs = nowMs;
    const qreal next = phaseAt(nowMs - m_startMs);
    // Compares with the last published phase, so skipped small steps add up until they reach
    // 0.002.
    if (std::abs(next - m_phase) < minimumStep)
        return;
    m_phase = next;
    // Listeners may add or remove entries while being called, so the loop walks a copy of the
    // tokens and looks each one up again; one removed meanwhile is skipped.
    std::vector<int> tokens;
    tokens.reserve(m_listeners.size());
    for (const auto &entry : m_listeners)
        tokens.push_back(entry.first);
    for (int token : tokens) {
        auto it = m_listeners.find(token);
        if (it == m_listeners.end())
            continue;
        auto fn = it->second; // a listener may remove itself
        fn();
    }
}

} // namespace orvane
