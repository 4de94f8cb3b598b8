/*
 * Bounds the master pane's width: dragMaster adds the movement to the shown width, and clampMaster
 * holds the sum between the minimum and masterUpper.
 */
#include "features/shell/widgets/split_pane/split_pane_rules.h"

#include <algorithm>
#include <cmath>

namespace orvane::splitpane {

double masterUpper(double available, const Limits &limits)
{
    if (!std::isfinite(available))
        return limits.maxMaster;
    // With the defaults, 800 available gives 380; 600 would give 180 and is raised to 320, which
    // keeps std::clamp's bounds in order.
    return std::max(limits.minMaster, std::min(limits.maxMaster, available - limits.minDetail));
}

double clampMaster(double requested, double available, const Limits &limits)
{
    if (!std::isfinite(requested))
        requested = limits.minMaster;
    return std::clamp(requested, limits.minMaster, masterUpper(available, limits));
}

double dragMaster(double shown, double dx, double available, const Limits &limits)
{
    if (!std::isfinite(dx))
        dx = 0;
    return clampMaster(shown + dx, available, limits);
}

} // namespace orvane::splitpane
