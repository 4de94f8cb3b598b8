#pragma once

#include "shared/design/sprite/sprite_mood.h"

#include <QPointF>
#include <QtGlobal>
#include <optional>

namespace orvane {

// The body's deviation from rest at one moment of the mascot's action. All
// lengths are fractions of the mascot's width.
struct SpritePose {
    double lift = 0;     // upward displacement (negative sinks)
    double stretch = 1;  // x scale divided by it, y scale multiplied by it
    double tilt = 0;     // radians about the body's bottom point
    double shift = 0;    // sideways displacement, positive to the right
    double scale = 1;    // uniform scale of the body
    double eyeScale = 1; // factor on the eyes' openness
    double blush = 0;    // extra blush on top of the face's
    QPointF gaze;        // added to the face's gaze
    double reveal = 1;   // progress of the accessory's own animation
};

namespace sprite {

// The timing helpers of the pose timelines; each clamps its input to 0..1.
double seg(double x, double a, double b);
double bell(double u);
double easeOut(double u); // ease-out cubic, (0.215, 0.61) (0.355, 1.0)
double backOut(double u); // the pop spring

// The pose at action progress x (0..1); loop is the loop's value, if looping.
SpritePose poseAt(SpriteMood mood, SpriteAccessory accessory, std::optional<double> loop, double x);

// How long the action of a mood and accessory runs, in milliseconds.
qint64 durationOf(SpriteMood mood, SpriteAccessory accessory);

} // namespace sprite
} // namespace orvane
