// The frame-rate overlay's meter: on and off with the overlay switch, and the
// frames of the last second.
#include "app/frame_rate_meter.h"
#include "core/diagnostics/perf_overlay.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(FrameRateMeter, CountsTheLastSecondOfFramesWhileTheSwitchIsOn)
{
    PerfOverlay::enabled().set(false);
    FrameRateMeter meter;
    meter.frameAt(0);
    EXPECT_EQ(meter.fps(), 0) << "off: nothing counted";

    PerfOverlay::enabled().set(true);
    EXPECT_TRUE(meter.enabled());
    for (qint64 t = 0; t < 1000; t += 16)
        meter.frameAt(t); // 63 frames
    EXPECT_EQ(meter.fps(), 63);
    // A stall: only frames within the last second count.
    meter.frameAt(1500);
    EXPECT_EQ(meter.fps(), 32);
    meter.frameAt(3000);
    EXPECT_EQ(meter.fps(), 1);
    PerfOverlay::enabled().set(false);
    EXPECT_FALSE(meter.enabled());
}

} // namespace
} // namespace orvane
