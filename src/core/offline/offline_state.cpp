/*
 * Holds the process-wide offline flag and cache time as function-local statics, each built on
 * first use, so callers during static initialisation still find them constructed.
 */
#include "core/offline/offline_state.h"

namespace orvane {

Observable<bool> &OfflineState::offline()
{
    static Observable<bool> value(false);
    return value;
}

Observable<std::optional<QDateTime>> &OfflineState::cachedAt()
{
    static Observable<std::optional<QDateTime>> value;
    return value;
}

void OfflineState::markOnline()
{
    offline().set(false);
    cachedAt().set(std::nullopt);
}

void OfflineState::markOffline(std::optional<QDateTime> at)
{
    offline().set(true);
    if (at)
        cachedAt().set(std::move(at));
}

} // namespace orvane
