#pragma once

#include "shared/design/ascii_ocean/ocean_renderer.h"

#include <QImage>
#include <QPoint>

namespace orvane::ocean {

// The ocean's frame drawn on the CPU, the same batch the GPU node draws: for
// the software scene graph and as the reference of every other drawing.
//
// `target` is premultiplied ARGB32 and shows the logical rectangle from the
// origin at `dpr` device pixels per logical pixel. Each sprite's atlas
// rectangle is copied 1:1 to its position (rounded to a device pixel), its
// white pixels times the sprite's colour, blended source-over. Sprites
// outside the target are clipped.
void blitSprites(QImage &target, const QImage &atlas, const Sprites &sprites, double dpr);

// Clears the target, copies the grid image's top-left corner into it and
// blits the batch on top.
void blitFrame(QImage &target, const QImage &grid, const QImage &atlas, const Sprites &sprites, double dpr);

} // namespace orvane::ocean
