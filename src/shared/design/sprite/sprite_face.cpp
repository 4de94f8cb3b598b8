/*
 * Maps each mood to fixed face numbers, held in one shared table that the painter combines with
 * the frame's pose and blink.
 */
#include "shared/design/sprite/sprite_face.h"

#include <array>

namespace orvane {

// Rows are matched to moods by position alone, so a new mood needs its row at the same place.
// Sleepy's eyeOpen of 0.1 is under 0.18, so its eyes draw closed.
const SpriteFace &SpriteFace::of(SpriteMood mood)
{
    // In mood declaration order.
    static const std::array<SpriteFace, spriteMoodCount> faces = {{
        {1.0, 0.15, 0.25, 1.0, 0.4, 0, 0, {0, 0}},        // idle
        {1.0, 1.0, 0.9, 1.0, 1.0, 0, 0, {0, 0}},          // happy
        {0.78, 0, 0.15, 0.95, 0, 0, 0, {0.45, -0.3}},     // thinking
        {0.72, -0.7, 0, 1.0, -0.8, 0, 0, {0, 0.3}},       // sad
        {0.1, 0.1, 0.35, 1.0, 0.2, 0, 0, {0, 0.3}},       // sleepy
        {1.3, 0, 0.2, 1.15, -0.1, 0, 0.45, {0, 0}},       // surprised
        {1.0, 1.0, 0.95, 1.0, 1.0, 0, 1.0, {0, 0}},       // laugh
        {0.8, -0.15, 0, 1.0, -0.7, 1.0, 0, {0, 0}},       // angry
        {1.0, 0.85, 1.2, 0.85, 0.5, 0, 0, {-0.35, 0.35}}, // shy
        {0.85, 0.1, 0.3, 1.0, 0, 0, 0, {0.4, 0}},         // smirk
        {0.38, 0, 0, 1.0, 0, 0, 0, {0, 0}},               // speechless
        {0.1, -0.2, 0.3, 1.0, -0.35, -0.8, 0, {0, 0.3}},  // sorry
    }};
    // The index is not checked; the reference stays valid until program exit.
    return faces[int(mood)];
}

} // namespace orvane
