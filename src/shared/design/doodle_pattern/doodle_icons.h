#pragma once

#include <array>

class QPainterPath;

namespace orvane::doodle {

// The line drawings of the doodle pattern. Each routine appends its subpaths
// to a path in a 24 × 24 unit box (origin top-left, y downward); the painter
// scales the box, rotates it about (12, 12) and strokes it. Nothing is filled.
//
// The order of both tables is part of the picture: the layout stores
// positions in them and its no-repeat rule steps seven places along the
// icons, so reordering them changes the pattern drawn from the same seed.
using DoodleRoutine = void (*)(QPainterPath &);

void mug(QPainterPath &path);
void key(QPainterPath &path);
void scroll(QPainterPath &path);
void star(QPainterPath &path);
void sword(QPainterPath &path);
void coin(QPainterPath &path);
void shield(QPainterPath &path);
void chest(QPainterPath &path);
void potion(QPainterPath &path);
void pin(QPainterPath &path);
void quill(QPainterPath &path);
void crown(QPainterPath &path);
void dice(QPainterPath &path);
void compass(QPainterPath &path);
void lantern(QPainterPath &path);
void horseshoe(QPainterPath &path);
void candle(QPainterPath &path);
void bell(QPainterPath &path);
void gem(QPainterPath &path);
void flag(QPainterPath &path);
void hourglass(QPainterPath &path);
void envelope(QPainterPath &path);
void note(QPainterPath &path);
void leaf(QPainterPath &path);
void moon(QPainterPath &path);
void heart(QPainterPath &path);
void barrel(QPainterPath &path);
void anchor(QPainterPath &path);

void dot(QPainterPath &path);
void sparkle(QPainterPath &path);
void ring(QPainterPath &path);
void wave(QPainterPath &path);

inline constexpr int iconCount = 28;
inline constexpr int fillerCount = 4;

// The 28 icons and the 4 fillers, in their fixed order.
const std::array<DoodleRoutine, iconCount> &icons();
const std::array<DoodleRoutine, fillerCount> &fillers();

} // namespace orvane::doodle
