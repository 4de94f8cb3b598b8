/*
 * Runs each confirm painter on an off-screen image and compares the parts record it returns with
 * what the inputs call for. The record tells which layers were drawn, so most checks need no
 * pixels; the alpha scan is for pictures that must be empty or must reach an edge. The last test
 * turns to the item classes: it counts repaint requests around setter calls, then renders two
 * items to see that they draw nothing at rest.
 */
#include "features/tasks/presentation/item_card/confirm_painter_items.h"
#include "shared/design/painters/task_confirm_painters.h"
#include "shared/design/render/render_harness.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Any alpha above zero counts as drawn, so even a faint antialiased trace fails; an image with no
// pixels counts as blank.
bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

const QSizeF card(600, 140);

TEST(TaskConfirmPaintersTest, WaveFillDrawsNothingAtZeroAndIsFlatWhenFullOrStill)
{
    TaskWaveFillInput in;
    in.palette = AppV2Palette::light();
    TaskWaveFillParts parts;
    in.progress = 0;
    const QImage empty = render::paintImage(card, 2, [&](QPainter &p) { parts = paintTaskWaveFill(p, card, in); });
    EXPECT_TRUE(blank(empty));
    EXPECT_FALSE(parts.body);

    struct Case {
        double progress;
        bool reduceMotion;
        double energy;
        bool waves;
    };
    // Waves need both motion and a front that has not arrived. At 0.5 with motion the energy is 1,
    // with nine bubbles, an edge and two background layers; at progress 1, or with reduceMotion,
    // those all fall to nothing while the body stays.
    for (const Case &c :
         {Case{1, false, 0, false}, Case{0.5, false, 1, true}, Case{0.5, true, 0, false}, Case{0.2, true, 0, false}}) {
        in.progress = c.progress;
        in.reduceMotion = c.reduceMotion;
        const QImage image = render::paintImage(card, 2, [&](QPainter &p) { parts = paintTaskWaveFill(p, card, in); });
        EXPECT_TRUE(parts.body) << c.progress;
        EXPECT_DOUBLE_EQ(parts.energy, c.energy) << c.progress;
        EXPECT_EQ(parts.bubbles, c.waves ? 9 : 0) << c.progress;
        EXPECT_EQ(parts.edge, c.waves) << c.progress;
        EXPECT_EQ(parts.backgroundLayers, c.waves ? 2 : 0) << c.progress;
        EXPECT_FALSE(blank(image));
    }
    // Full: the front is flat, so the left edge is covered top to bottom.
    in.progress = 1;
    in.reduceMotion = false;
    const QImage full = render::paintImage(card, 1, [&](QPainter &p) { paintTaskWaveFill(p, card, in); });
    // The card is 140 high, so rows 2 and 137 lie just inside its top and bottom.
    EXPECT_GT(qAlpha(full.pixel(1, 2)), 0);
    EXPECT_GT(qAlpha(full.pixel(1, 137)), 0);
}

TEST(TaskConfirmPaintersTest, SheenAndSealOnlyForApproveAboveTheGlowFloor)
{
    TaskWaveFillInput in;
    in.palette = AppV2Palette::dark();
    in.progress = 1;
    struct Case {
        TaskWaveTone tone;
        double seal;
        bool shown;
    };
    // Approve at 0.01 must still show nothing, so the floor lies above zero; reject at a full 1
    // shows that the tone alone rules out both parts.
    for (const Case &c : {Case{TaskWaveTone::approve, 0.5, true}, Case{TaskWaveTone::approve, 0.01, false},
                          Case{TaskWaveTone::reject, 1, false}}) {
        in.tone = c.tone;
        in.sealProgress = c.seal;
        TaskWaveFillParts parts;
        render::paintImage(card, 1, [&](QPainter &p) { parts = paintTaskWaveFill(p, card, in); });
        EXPECT_EQ(parts.sheen, c.shown) << c.seal;
        EXPECT_EQ(parts.seal, c.shown) << c.seal;
    }
}

TEST(TaskConfirmPaintersTest, RingShowsGlowRaysAndArcByItsInputs)
{
    const QSizeF box(48, 48);
    TaskRadiantRingInput in;
    in.color = QColor(80, 90, 200);
    TaskRadiantRingParts parts;
    // Paints with whatever the input holds at the call, so each block below inherits the fields it
    // does not set.
    const auto paint = [&] {
        render::paintImage(box, 2, [&](QPainter &p) { parts = paintTaskRadiantRing(p, box, in); });
    };

    in.intensity = 0;
    in.progress = 0.4;
    paint();
    EXPECT_FALSE(parts.glow);
    EXPECT_EQ(parts.rays, 0);
    EXPECT_DOUBLE_EQ(parts.baseRingOpacity, 0.45);
    EXPECT_NEAR(parts.arcSweep, 0.4 * 2 * M_PI, 1e-9);

    in.intensity = 1;
    in.reverse = true;
    in.progress = 1;
    paint();
    EXPECT_TRUE(parts.glow);
    EXPECT_EQ(parts.rays, 12);
    EXPECT_DOUBLE_EQ(parts.baseRingOpacity, 0.55);
    // Reversed, the arc shows what remains: nothing at progress 1, the whole turn at progress 0.
    EXPECT_DOUBLE_EQ(parts.arcSweep, 0);
    in.progress = 0;
    paint();
    EXPECT_NEAR(parts.arcSweep, 2 * M_PI, 1e-9);

    // Busy: a 0.9π arc that turns twice per clock cycle.
    in.busy = true;
    in.clock = 0.25;
    paint();
    // Progress is still 0 and reverse still set, which would give a full turn; 0.9π shows that
    // busy overrides both.
    EXPECT_NEAR(parts.arcSweep, 0.9 * M_PI, 1e-9);
    // At clock 0.25 two turns per cycle make π; less the π/2 offset, the arc starts at π/2.
    EXPECT_NEAR(parts.arcStart, 2 * (0.25 * 2 * M_PI) - M_PI / 2, 1e-9);
}

TEST(TaskConfirmPaintersTest, BurstRunsStrictlyBetweenItsEndsWithSparksUntilSeventyPercent)
{
    TaskSealBurstInput in;
    in.palette = AppV2Palette::light();
    in.originX = 550;
    struct Case {
        double progress;
        bool sheen;
        int rings;
        int sparks;
    };
    // The values sit on both sides of each limit: sparks end between 0.69 and 0.7, the sheen
    // between 0.74 and 0.75, and the second ring joins somewhere after 0.1.
    const Case cases[] = {
        {0, false, 0, 0},  {1, false, 0, 0},   {0.1, true, 1, 16},  {0.69, true, 2, 16},
        {0.7, true, 2, 0}, {0.74, true, 2, 0}, {0.75, false, 2, 0}, {0.9, false, 2, 0},
    };
    for (const Case &c : cases) {
        in.progress = c.progress;
        TaskSealBurstParts parts;
        const QImage image = render::paintImage(card, 1, [&](QPainter &p) { parts = paintTaskSealBurst(p, card, in); });
        EXPECT_EQ(parts.sheen, c.sheen) << c.progress;
        EXPECT_EQ(parts.rings, c.rings) << c.progress;
        EXPECT_EQ(parts.sparks, c.sparks) << c.progress;
        EXPECT_EQ(parts.flash, c.sparks > 0) << c.progress;
        if (c.progress <= 0 || c.progress >= 1) {
            EXPECT_TRUE(blank(image)) << c.progress;
        }
    }
}

TEST(TaskConfirmPaintersTest, ItemsAskForAFrameOnlyWhenAnInputChanges)
{
    TaskWaveFillItem wave;
    wave.setSize(card);
    // Read after setSize, so a frame asked for by the resize stays out of the count. Of the four
    // calls below, just the first changes a value.
    const int before = wave.repaintRequests();
    wave.setProgress(0.4);
    wave.setProgress(0.4);
    wave.setSealProgress(0);
    wave.setPalette(wave.palette());
    EXPECT_EQ(wave.repaintRequests(), before + 1);

    TaskRadiantRingItem ring;
    ring.setColor(QColor(1, 2, 3));
    const int ringBefore = ring.repaintRequests();
    ring.setColor(QColor(1, 2, 3)); // compared by value
    ring.setActive(false);
    EXPECT_EQ(ring.repaintRequests(), ringBefore);
    ring.setClock(0.3);
    EXPECT_EQ(ring.repaintRequests(), ringBefore + 1);

    // The item paints through the same painter: at progress 0 nothing.
    wave.setProgress(0);
    EXPECT_TRUE(blank(render::paintItem(wave)));
    TaskSealBurstItem burst;
    // No progress is set, so the starting value must be one that draws nothing.
    burst.setSize(card);
    EXPECT_TRUE(blank(render::paintItem(burst)));
}

} // namespace
