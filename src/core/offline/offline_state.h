#pragma once

#include "core/providers/observable.h"

#include <QDateTime>
#include <optional>

namespace orvane {

// The HTTP layer's process-wide offline flag and the time of the cached data
// on screen. Both observables notify only on an actual change.
class OfflineState {
public:
    static Observable<bool> &offline();
    static Observable<std::optional<QDateTime>> &cachedAt();
    static bool isOffline() { return offline().value(); }

    // Back online: offline false, cachedAt cleared.
    static void markOnline();
    // Offline; with a time, also the time of the cached data shown (else it is kept).
    static void markOffline(std::optional<QDateTime> cachedAt = std::nullopt);
};

} // namespace orvane
