#include "shared/widgets/buttons/tap_filter.h"

#include "core/time/clock.h"
#include "shared/widgets/route/orvane_route.h"

namespace orvane {

bool tapDebounceAccepts(std::optional<qint64> lastAcceptedUs, qint64 nowUs)
{
    return !lastAcceptedUs || nowUs - *lastAcceptedUs >= tapDebounceUs;
}

void TapFilter::setTarget(QQuickItem *item)
{
    if (m_target == item)
        return;
    m_target = item;
    emit targetChanged();
}

bool TapFilter::onCoveredRoute() const
{
    const OrvaneRoute *route = routeOf(m_target);
    return route && !route->isCurrent();
}

bool TapFilter::accept()
{
    if (onCoveredRoute())
        return false;
    // Monotonic time: a change of the system clock never blocks taps.
    const qint64 nowUs = Clock::instance().monotonicMs() * 1000;
    if (!tapDebounceAccepts(m_lastUs, nowUs))
        return false;
    m_lastUs = nowUs;
    return true;
}

} // namespace orvane
