#pragma once

#include <QPainterPath>

namespace orvane::tickets {

// A sticker's outline of one "shape" value and the engraving of one
// ("shape", "border") pair, in a 100 × 100 unit box, built on first use and
// kept for the life of the process (the same object on every call). The
// engraving is open sub-paths, to be stroked, never filled.
const QPainterPath &stickerOutline(int shape);
const QPainterPath &stickerEngraving(int shape, int border);
// Built afresh (the benches' naive form and the caches' builders).
QPainterPath buildStickerOutline(int shape);
QPainterPath buildStickerEngraving(int shape, int border);

} // namespace orvane::tickets
