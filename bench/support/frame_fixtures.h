#pragma once

// What the frame benchmarks share: the 120 Hz budget as a counter, the image
// a mascot is painted into, and ten mascots part-way through their actions,
// as a list of stickers would show them.
#include "shared/design/sprite/sprite_painter.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace orvane::bench {

inline constexpr double kFrameBudgetSeconds = 1.0 / 120.0;
inline constexpr double kMascotSize = 64;

// The share of one 120 Hz frame that an iteration takes (a fraction, however the counter prints it).
inline void setBudgetShare(benchmark::State &state)
{
    state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kFrameBudgetSeconds,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

inline QImage mascotTarget(qreal dpr)
{
    QImage image(QSize(int(std::ceil(kMascotSize * dpr)), int(std::ceil(1.12 * kMascotSize * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}

inline std::vector<SpriteFrameInput> tenActingMascots()
{
    const SpriteMood moods[] = {SpriteMood::happy, SpriteMood::laugh,  SpriteMood::thinking, SpriteMood::angry,
                                SpriteMood::sad,   SpriteMood::sleepy, SpriteMood::shy,      SpriteMood::surprised,
                                SpriteMood::smirk, SpriteMood::sorry};
    const SpriteAccessory accessories[] = {
        SpriteAccessory::partyHat,   SpriteAccessory::none, SpriteAccessory::none,   SpriteAccessory::anger,
        SpriteAccessory::tears,      SpriteAccessory::none, SpriteAccessory::hearts, SpriteAccessory::sparkles,
        SpriteAccessory::sunglasses, SpriteAccessory::sweat};
    std::vector<SpriteFrameInput> out;
    for (int i = 0; i < 10; ++i) {
        SpriteFrameInput in;
        in.mood = moods[i];
        in.accessory = accessories[i];
        in.action = 0.05 + 0.09 * i;
        if (in.mood == SpriteMood::thinking)
            in.loop = 0.4;
        out.push_back(in);
    }
    return out;
}

} // namespace orvane::bench
