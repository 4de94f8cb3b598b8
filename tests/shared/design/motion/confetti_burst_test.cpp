/*
 * Checks a confetti burst from its random numbers to its painted pixels. The pure functions for
 * particles, opacity and position are compared with worked values, then fire() is run on a real
 * window, where it adds a layer to the content item, triggers a haptic and removes the layer once
 * its time is up. The fixture records the haptics and finds layers by walking the window's child
 * items. Accents being off, or an item outside a window, must leave no trace at all.
 */
#include "motion_fixture.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/confetti_burst.h"
#include "shared/design/motion/haptics.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvane {
namespace {

using std::numbers::pi;
using test::MotionTest;

class ConfettiBurstTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        // The handler is global and captures this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        Haptics::setHandler([this](Haptics::Kind kind) { haptics.push_back(kind); });
        window.resize(400, 800);
        window.show();
        QCoreApplication::processEvents();
        // The content item becomes the target's parent and owns it, so the raw pointer is never
        // deleted here.
        target = new QQuickItem(window.contentItem());
        target->setPosition({100, 200});
        target->setSize({60, 40});
    }
    void TearDown() override
    {
        Haptics::setHandler({});
        MotionTest::TearDown();
    }
    std::vector<ConfettiLayer *> layers() const
    {
        std::vector<ConfettiLayer *> out;
        for (auto *child : window.contentItem()->childItems())
            if (auto *layer = qobject_cast<ConfettiLayer *>(child))
                out.push_back(layer);
        return out;
    }

    std::vector<Haptics::Kind> haptics;
    // Declared in the derived fixture, the window and the items it owns are destroyed before the
    // clock in the base class.
    QQuickWindow window;
    QQuickItem *target = nullptr;
};

TEST_F(ConfettiBurstTest, ParticlesDrawTheirFieldsInOrderAndCycleTheColours)
{
    // Each particle takes six numbers, field by field.
    std::vector<double> script = {0.5, 0.0, 1.0 - 1e-12, 0.5, 0.2, 0.25, 0.0, 1.0 - 1e-12, 0.0, 1.0 - 1e-12, 0.9, 0.5};
    // The script holds two particles' worth of numbers and then wraps. The values 1.0 - 1e-12
    // stand for the top of a random range that excludes 1.
    std::size_t next = 0;
    auto random = [&] { return script[next++ % script.size()]; };
    const std::vector<QColor> colors = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    const auto particles = ConfettiBurst::makeParticles(11, colors, random);
    ASSERT_EQ(particles.size(), 11u);

    const auto &p0 = particles[0];
    EXPECT_DOUBLE_EQ(p0.angle, -pi / 2); // straight up
    EXPECT_DOUBLE_EQ(p0.speed, 420);
    EXPECT_NEAR(p0.spin, 7, 1e-9);
    // A draw of 0.5 gives 7.5 and a draw near 1 gives 10 below, so sizes run from 5 to 10.
    EXPECT_DOUBLE_EQ(p0.size, 7.5);
    EXPECT_TRUE(p0.isDot);
    // The phase is a share of a full turn: 0.25 · 2π = π/2.
    EXPECT_DOUBLE_EQ(p0.phase, pi / 2);

    const auto &p1 = particles[1];
    EXPECT_DOUBLE_EQ(p1.angle, -0.5 * pi * 0.95 - pi / 2); // 85.5° left of up
    EXPECT_NEAR(p1.speed, 840, 1e-9);
    EXPECT_DOUBLE_EQ(p1.spin, -7);
    EXPECT_NEAR(p1.size, 10, 1e-9);
    EXPECT_FALSE(p1.isDot);
    EXPECT_DOUBLE_EQ(p1.phase, pi);

    for (std::size_t i = 0; i < particles.size(); ++i)
        EXPECT_EQ(particles[i].color, colors[i % 5]) << i;
}

TEST_F(ConfettiBurstTest, FramesRiseUnderDragFallUnderGravityAndFadeAtTheEnd)
{
    struct Case {
        double t, opacity;
    };
    // The fade fits a straight line over the last 30 % of the run: at 0.85 it gives (1 - 0.85) /
    // 0.3 = 0.5.
    for (const Case c : {Case{0, 1}, Case{0.69, 1}, Case{0.85, 0.5}, Case{1, 0}})
        EXPECT_NEAR(ConfettiBurst::opacityAt(c.t), c.opacity, 1e-12) << c.t;

    ConfettiParticle p;
    p.angle = -pi / 2;
    p.speed = 600;
    p.phase = 0;
    const QPointF origin(100, 300);
    EXPECT_EQ(ConfettiBurst::positionAt(p, origin, 0), origin);
    // Progress 1 stands for 1.5 seconds. Drag limits the rise to 600 · 0.568 ≈ 341 px while
    // gravity adds about 804 px, so the particle ends near y = 763, well below its start at 300.
    const double s = 1.5;
    const double d = (1 - std::exp(-1.6 * s)) / 1.6;
    const QPointF end = ConfettiBurst::positionAt(p, origin, 1);
    EXPECT_NEAR(end.x(), 100 + std::sin(6 * s) * 10, 1e-9);
    EXPECT_NEAR(end.y(), 300 - 600 * d + s * 650 * s * 0.55, 1e-9);
}

TEST_F(ConfettiBurstTest, ABurstPlaysOnceOverTheWindowAndLeavesNothingBehind)
{
    ConfettiBurst::fire(target);
    auto found = layers();
    ASSERT_EQ(found.size(), 1u);
    ConfettiLayer *layer = found.front();
    EXPECT_EQ(layer->particles().size(), std::size_t(ConfettiBurst::defaultCount));
    EXPECT_EQ(layer->origin(), QPointF(130, 220)); // the target's centre
    EXPECT_EQ(layer->size(), QSizeF(400, 800));
    EXPECT_EQ(layer->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_EQ(haptics, std::vector<Haptics::Kind>{Haptics::Kind::mediumImpact});
    const auto colors = ConfettiBurst::colorsOf(AppV2Palette::current().value());
    EXPECT_EQ(layer->particles()[5].color, colors[0]); // accent to 0, 5, 10, ...
    EXPECT_EQ(layer->particles()[6].color, colors[1]);

    ConfettiBurst::fire(target, 20); // bursts overlap, each with its own layer
    EXPECT_EQ(layers().size(), 2u);

    // The burst lasts 1500 ms, so this is just past its end. No event loop runs here, so deferred
    // deletions are delivered by hand before the layers are counted.
    clock.advance(1510);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(layers().empty());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ConfettiBurstTest, AnItemWithoutASizeBurstsFromTheUpperMiddleOfTheWindow)
{
    auto *bare = new QQuickItem(window.contentItem());
    // Half the width of 400 and 45 % of the height of 800.
    EXPECT_EQ(ConfettiBurst::originFor(bare), QPointF(200, 360));
    ConfettiBurst::fire(bare, 3);
    ASSERT_EQ(layers().size(), 1u);
    EXPECT_EQ(layers().front()->origin(), QPointF(200, 360));
}

TEST_F(ConfettiBurstTest, NothingHappensWithAccentsOffOrOutsideAWindow)
{
    AmbientMotion::setPlatformDisablesAnimations(true);
    ConfettiBurst::fire(target);
    EXPECT_TRUE(layers().empty());
    EXPECT_TRUE(haptics.empty());

    AmbientMotion::setPlatformDisablesAnimations(false);
    QQuickItem loose;
    loose.setSize({10, 10});
    ConfettiBurst::fire(&loose);
    ConfettiBurst::fire(nullptr);
    // The list is never cleared in this test, so it covers the closed gate, the loose item and the
    // null pointer together.
    EXPECT_TRUE(haptics.empty());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ConfettiBurstTest, PaintsDotsAndStripsInTheirColourAtTheFrameOpacity)
{
    ConfettiParticle dot;
    dot.angle = -pi / 2;
    dot.size = 10;
    dot.isDot = true;
    dot.color = Qt::red;
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        ConfettiBurst::paintFrame(painter, {20, 20}, {dot}, 0.0);
    }
    EXPECT_EQ(QColor::fromRgba(image.pixel(20, 20)), QColor(Qt::red)); // radius 4.5 around the origin
    // This pixel lies 6 px below the centre, outside the dot's radius.
    EXPECT_EQ(qAlpha(image.pixel(20, 26)), 0);

    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        ConfettiBurst::paintFrame(painter, {20, 20}, {dot}, 1.0); // fully faded
    }
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);
}

} // namespace
} // namespace orvane
