#pragma once

#include <functional>

namespace orvane {

// The platform's haptic feedback. The platform binding installs the handler;
// without one (or on hardware without haptics) playing does nothing.
class Haptics {
public:
    enum class Kind { selectionClick, lightImpact, mediumImpact, heavyImpact };

    static void play(Kind kind);
    static void setHandler(std::function<void(Kind)> handler);
};

} // namespace orvane
