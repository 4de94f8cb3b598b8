/*
 * Checks the text frames of the ocean and the item that animates them. The frame tests call the
 * static renderer with a size in characters and a time in seconds. The item tests use the
 * fixture's window and hand-moved clock, and count the clock's active timers to show that a still
 * ocean leaves none running.
 */
#include "shared/widgets/ocean/ascii_ocean.h"
#include "shared/widgets/widget_fixture.h"

#include <QPainter>

namespace orvane {
namespace {

// The share of characters that are not blanks, from 0 to 1: two marks in a row of four give 0.5.
// An empty row gives 0 instead of dividing by zero.
double density(const QString &row)
{
    int busy = 0;
    for (QChar c : row)
        busy += c != QLatin1Char(' ');
    return row.isEmpty() ? 0 : double(busy) / row.size();
}

TEST(AsciiOceanFrame, RowsOfRampCharactersBusierWithDepth)
{
    const QStringList frame = AsciiOceanFrame::render(120, 40, 0);
    ASSERT_EQ(frame.size(), 40);
    for (const QString &row : frame) {
        ASSERT_EQ(row.size(), 120);
        for (QChar c : row)
            ASSERT_TRUE(AsciiOceanFrame::ramp.contains(c)) << int(c.unicode());
    }
    // Eight rows from each end are summed, so a single sparse row near the bottom does not fail
    // the test.
    double top = 0, bottom = 0;
    for (int y = 0; y < 8; ++y) {
        top += density(frame[y]);
        bottom += density(frame[39 - y]);
    }
    EXPECT_LT(top, bottom);

    EXPECT_EQ(AsciiOceanFrame::render(120, 40, 0), frame); // the still frame is fixed
    EXPECT_NE(AsciiOceanFrame::render(120, 40, 0.5), frame);
    EXPECT_TRUE(AsciiOceanFrame::render(0, 10, 0).isEmpty());
    EXPECT_TRUE(AsciiOceanFrame::render(10, -1, 0).isEmpty());
}

class AsciiOceanTest : public test::WidgetTest {};

TEST_F(AsciiOceanTest, MovesOnlyWhileAllowedVisibleAndInFront)
{
    auto ocean = std::make_unique<AsciiOcean>();
    EXPECT_FALSE(ocean->isAnimating()); // not in a window
    EXPECT_EQ(clock.activeTimerCount(), 0);
    inWindow(ocean.get());
    EXPECT_TRUE(ocean->isAnimating());
    EXPECT_EQ(clock.activeTimerCount(), 1);
    clock.advance(1000);
    // Time moves in whole frames, so the division drops the unfinished one: an interval of 30 ms,
    // for example, would give 33 frames, or 0.99 s.
    EXPECT_NEAR(ocean->seconds(), 1000 / AsciiOcean::frameIntervalMs * AsciiOcean::frameIntervalMs / 1000.0, 1e-9);

    struct Gate {
        const char *what;
        std::function<void()> close;
        std::function<void()> open;
    };
    // Each gate is closed while the others are open, so each has to stop the motion by itself.
    // Every open must undo its close, or the next gate would start from a still ocean.
    const Gate gates[] = {
        {"reduced motion", [] { AmbientMotion::setPlatformDisablesAnimations(true); },
         [] { AmbientMotion::setPlatformDisablesAnimations(false); }},
        {"background", [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden); },
         [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }},
        {"hidden", [&] { ocean->setVisible(false); }, [&] { ocean->setVisible(true); }},
        {"out of the window", [&] { ocean->setParentItem(nullptr); },
         [&] { ocean->setParentItem(window->contentItem()); }},
    };
    for (const auto &g : gates) {
        g.close();
        EXPECT_FALSE(ocean->isAnimating()) << g.what;
        EXPECT_EQ(clock.activeTimerCount(), 0) << g.what;
        const double still = ocean->seconds();
        clock.advance(500);
        EXPECT_EQ(ocean->seconds(), still) << g.what;
        g.open();
        EXPECT_TRUE(ocean->isAnimating()) << g.what;
        // One interval adds exactly one frame, so the 500 ms spent behind the closed gate are not
        // made up for.
        clock.advance(AsciiOcean::frameIntervalMs);
        // Time resumes from the still frame, without a jump.
        EXPECT_NEAR(ocean->seconds(), still + AsciiOcean::frameIntervalMs / 1000.0, 1e-9) << g.what;
    }
}

TEST_F(AsciiOceanTest, ReducedMotionFromTheStartShowsTheFirstFrame)
{
    // Set before the item exists, so that no frame can run first and seconds() stays 0.
    AmbientMotion::setPlatformDisablesAnimations(true);
    auto ocean = std::make_unique<AsciiOcean>();
    inWindow(ocean.get());
    ocean->setSize({200, 100});
    EXPECT_FALSE(ocean->isAnimating());
    EXPECT_EQ(ocean->seconds(), 0);
    QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the count below relies on untouched ones being
    // transparent.
    img.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&img);
        ocean->paint(&p);
    }
    // Faint ink, some of it on screen.
    int inked = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            inked += qAlpha(img.pixel(x, y)) > 0;
    // That is one per cent of the 20,000 pixels.
    EXPECT_GT(inked, 200);
    EXPECT_LT(ocean->inkColor().alphaF(), 0.3);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
} // namespace orvane
