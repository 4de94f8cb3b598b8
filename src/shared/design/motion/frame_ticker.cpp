#include "shared/design/motion/frame_ticker.h"

#include "core/time/clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <vector>

namespace orvane {

FrameTicker &FrameTicker::instance()
{
    // Never destroyed: a timer still held at exit must not outlive the event loop's teardown.
    static FrameTicker *ticker = new FrameTicker;
    return *ticker;
}

int FrameTicker::subscribe(std::function<void(qint64)> fn)
{
    const int token = ++m_nextToken;
    m_subscribers.emplace(token, std::move(fn));
    if (!m_timer) {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(false);
        m_timer->setCallback([this] { tick(); });
    }
    if (!m_timer->isActive())
        m_timer->start(frameIntervalMs);
    return token;
}

void FrameTicker::unsubscribe(int token)
{
    if (!m_subscribers.erase(token) || !m_subscribers.empty())
        return;
    if (m_inTick) {
        // The timer is running its own callback: stop it now, let it go after.
        m_timer->stop();
        return;
    }
    releaseTimer();
}

bool FrameTicker::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void FrameTicker::releaseTimer()
{
    m_timer.reset();
}

void FrameTicker::tick()
{
    const qint64 now = Clock::instance().monotonicMs();
    std::vector<int> tokens;
    tokens.reserve(m_subscribers.size());
    for (const auto &entry : m_subscribers)
        tokens.push_back(entry.first);
    m_inTick = true;
    for (int token : tokens) {
        auto it = m_subscribers.find(token);
        if (it == m_subscribers.end())
            continue;
        auto fn = it->second; // the subscriber may unsubscribe itself
        fn(now);
    }
    m_inTick = false;
    if (m_subscribers.empty() && m_timer) {
        m_timer->stop();
        // Destroy the timer once its callback has returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                auto &ticker = FrameTicker::instance();
                if (ticker.m_subscribers.empty())
                    ticker.releaseTimer();
            },
            Qt::QueuedConnection);
    }
}

} // namespace orvane
