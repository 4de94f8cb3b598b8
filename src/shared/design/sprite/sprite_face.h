#pragma once

#include "shared/design/sprite/sprite_mood.h"

#include <QPointF>

namespace orvane {

// The face that goes with a mood.
struct SpriteFace {
    double eyeOpen;   // 1 normal; drawn closed below 0.18 after blink and scale
    double eyeCurve;  // above 0.6: happy arcs; below 0: tilted open eyes
    double blush;     // strength of the cheeks
    double eyeSize;   // size factor of the eyes
    double smile;     // closed mouth curvature; drawn beyond ±0.08
    double brow;      // brow slant, positive angry, negative worried; beyond ±0.05
    double mouthOpen; // drawn open above 0.08
    QPointF gaze;     // x in units of 0.14·r, y in units of 0.12·r

    static const SpriteFace &of(SpriteMood mood);
};

} // namespace orvane
