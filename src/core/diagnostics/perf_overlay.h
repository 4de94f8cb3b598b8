#pragma once

#include "core/providers/observable.h"

namespace orvane {

// The switch for the frame-rate overlay; its state survives restarts as a
// marker file whose existence means on.
class PerfOverlay {
public:
    static Observable<bool> &enabled();
    // Sets enabled to whether the marker file exists (false on any failure).
    static void load();
    // Sets enabled first, then stores it; storage failures only affect the next run.
    static void set(bool value);
};

} // namespace orvane
