/*
 * Lets sprite tests compose a frame with a few arguments and then pick out or count the shapes of
 * one part.
 */
#pragma once

#include "shared/design/app_v2_palette.h"
#include "shared/design/sprite/sprite_painter.h"

#include <algorithm>
#include <vector>

namespace orvane::test {

inline SpriteColors testColors()
{
    return SpriteColors::fromPalette(AppV2Palette::light());
}

// Returns copies in their original order, and an empty vector when no shape has that part.
inline std::vector<SpriteShape> shapesOf(const std::vector<SpriteShape> &all, SpritePart part)
{
    std::vector<SpriteShape> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [part](const SpriteShape &s) { return s.part == part; });
    return out;
}

inline int countOf(const std::vector<SpriteShape> &all, SpritePart part)
{
    return int(shapesOf(all, part).size());
}

// The defaults give a finished action with no loop running, so a test names only the inputs it
// varies.
inline std::vector<SpriteShape> frame(double w, SpriteMood mood, SpriteAccessory accessory = SpriteAccessory::none,
                                      double action = 1.0, double blink = 1.0, std::optional<double> loop = {})
{
    SpriteFrameInput in;
    in.mood = mood;
    in.accessory = accessory;
    in.action = action;
    in.blink = blink;
    in.loop = loop;
    return SpritePainter::compose(w, in, testColors());
}

} // namespace orvane::test
