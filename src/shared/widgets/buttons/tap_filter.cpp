#include "shared/widgets/buttons/tap_filter.h"

#include "core/time/clock.h"
#include "shared/widgets/route/orvane_navigator.h"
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
    // A pane's navigator lies on a route of the navigator around it: a dialog
    // on the window's root navigator covers the pane's current page too.
    for (const OrvaneRoute *route = routeOf(m_target); route;) {
        if (!route->isCurrent())
            return true;
        const OrvaneNavigator *navigator = route->navigator();
        route = navigator ? routeOf(navigator->parentItem()) : nullptr;
    }
    return false;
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
