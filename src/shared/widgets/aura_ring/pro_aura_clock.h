#pragma once

#include <QtGlobal>
#include <functional>
#include <map>

namespace orvane {

// The one clock every aura ring on screen turns by: a full turn every six
// seconds. It asks for frames only while some ring listens and the
// application is in the foreground; a restarted clock begins again at phase 0.
class ProAuraClock {
public:
    static constexpr qreal initialPhase = 0.72;
    static constexpr qint64 turnMicroseconds = 6'000'000;
    static constexpr qreal minimumStep = 0.002;

    static ProAuraClock &instance();

    int addListener(std::function<void()> fn);
    void removeListener(int token);

    qreal phase() const { return m_phase; }
    int listenerCount() const { return m_count; }
    bool isResumed() const { return m_resumed; }
    bool isTicking() const { return m_tickerToken != 0; }
    bool observesLifecycle() const { return m_lifecycleToken != 0; }

    // The phase after `elapsedMs` of turning: (E mod 6 s) / 6 s of a full turn.
    static qreal phaseAt(qint64 elapsedMs);

private:
    ProAuraClock() = default;
    void onLifecycle();
    void syncTicker();
    void stopTicker();
    void tick(qint64 nowMs);

    std::map<int, std::function<void()>> m_listeners;
    int m_count = 0;
    int m_nextToken = 0;
    bool m_resumed = true;
    qreal m_phase = initialPhase;
    int m_tickerToken = 0;
    qint64 m_startMs = -1;
    int m_lifecycleToken = 0;
};

} // namespace orvane
