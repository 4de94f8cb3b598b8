#pragma once

namespace orvane {

// Haptic feedback of the host. Desktop Linux has no haptic device, so playing
// does nothing there; the interface calls it all the same, as on a trackpad
// that can answer.
class PlatformHaptics {
public:
    enum class Kind { selectionClick, lightImpact, mediumImpact, heavyImpact };

    static bool isAvailable();
    static void play(Kind kind);
};

} // namespace orvane
