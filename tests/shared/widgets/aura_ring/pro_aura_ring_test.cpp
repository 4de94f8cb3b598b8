/*
 * Tests the animated ring from its data up to the item: colour presets, measurements per size, the
 * painter, the clock that drives the phase, and the ProAuraRing item that joins them. The painter
 * is a plain value of preset, metrics, phase and a sparkle flag, so its tests need no scene; they
 * draw to an image or a recorder and compare with formulas restated here. The clock is one shared
 * instance that ticks only while it has a listener and the application is active. Its tests
 * advance the fixture's clock by hand and take their listeners out again.
 */
#include "shared/design/motion/frame_ticker.h"
#include "shared/design/ornaments/paint_recorder.h"
#include "shared/widgets/aura_ring/pro_aura_clock.h"
#include "shared/widgets/aura_ring/pro_aura_ring.h"
#include "shared/widgets/aura_ring/pro_aura_ring_painter.h"
#include "shared/widgets/aura_ring/pro_ring_preset.h"
#include "shared/widgets/widget_fixture.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace orvane {
namespace {

using test::PaintRecorder;
constexpr double kPi = std::numbers::pi;

TEST(ProRingPresets, SixClosedSweepsInOrder)
{
    struct Row {
        const char *id;
        const char *label;
        quint32 first;
        quint32 sparkle;
    };
    const Row rows[] = {
        {"prism", "棱镜流光", 0xFF00E5FF, 0xFFFFFFFF},   {"tide", "潮汐极光", 0xFF00F0D4, 0xFFE6FFFA},
        {"solar", "熔金日冕", 0xFFFFE14D, 0xFFFFF8DC},   {"berry", "霓虹莓果", 0xFFFF3B9A, 0xFFFFF0F7},
        {"emerald", "翡翠流萤", 0xFF5CE65C, 0xFFEBFFF6}, {"amethyst", "星云紫晶", 0xFF8B5CF6, 0xFFF5F0FF},
    };
    // Walks the presets by position, so their order is checked as well as their content.
    const auto &all = ProRingPresetSpec::all();
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, QLatin1String(rows[i].id));
        EXPECT_EQ(all[i].label, QString::fromUtf8(rows[i].label));
        EXPECT_EQ(all[i].colors.front(), rows[i].first);
        // The sweep goes right round the ring, so a last colour different from the first would
        // leave a hard seam where the turn closes.
        EXPECT_EQ(all[i].colors.back(), all[i].colors.front()) << rows[i].id;
        EXPECT_EQ(all[i].sparkle, rows[i].sparkle);
    }
    EXPECT_EQ(all[2].colors[2], 0xFFFF2E63u);
}

TEST(ProRingPresets, LookupIsExactAndFallsBackToPrism)
{
    // The match is exact: a capital letter or a leading blank makes an id unknown. Unknown, empty
    // and absent ids all give prism, so the caller gets a usable preset either way.
    const std::pair<std::optional<QString>, const char *> cases[] = {
        {std::nullopt, "prism"},           {QString(), "prism"},
        {QStringLiteral("tide"), "tide"},  {QStringLiteral("amethyst"), "amethyst"},
        {QStringLiteral("Tide"), "prism"}, {QStringLiteral(" tide"), "prism"},
        {QStringLiteral("gold"), "prism"},
    };
    for (const auto &[id, expected] : cases)
        EXPECT_EQ(proRingPresetSpecFor(id).id, QLatin1String(expected)) << id.value_or("<none>").toStdString();
}

TEST(ProAuraMetrics, SizeBands)
{
    struct Case {
        qreal size, ring, inner, glow;
    };
    // The sizes 28 and 44 still belong to the lower band, while 28.5 and 44.1 are in the next. The
    // last amount subtracted is 1.4 times the glow, such as 1.4 * 1.45 = 2.03 at 96. At 20 the
    // formula would give 20 - 6.8 - 0.63 = 12.57, so the minimum of 16 applies.
    const Case cases[] = {
        {20, 2, 16, 0.45},              // clamped
        {28, 2, 28 - 6.8 - 0.63, 0.45}, // 20.57
        {28.5, 2.6, 28.5 - 8.8 - 1.008, 0.72},
        {44, 2.6, 44 - 8.8 - 1.008, 0.72},
        {44.1, 3.2, 44.1 - 10.8 - 1.47, 1.05},
        {68, 3.2, 68 - 10.8 - 1.47, 1.05},
        {96, 4, 96 - 13.6 - 2.03, 1.45},
    };
    for (const auto &c : cases) {
        const auto m = ProAuraMetrics::forSize(c.size);
        EXPECT_DOUBLE_EQ(m.ringWidth, c.ring) << c.size;
        EXPECT_NEAR(m.innerSize, c.inner, 1e-9) << c.size;
        EXPECT_DOUBLE_EQ(m.glow, c.glow) << c.size;
    }
    EXPECT_NEAR(ProAuraMetrics::forSize(28).innerSize, 20.57, 1e-9);
}

TEST(ProAuraRingPainter, LiquidOutlineCarriesBothRipples)
{
    const QPointF c(50, 50);
    const qreal R = 40, g = 1.45, phase = 1.1;
    const QPainterPath path = ProAuraRingPainter::liquidPath(c, R, g, phase);
    // Points 0 to 64, where the last one is at a full turn and falls on the first.
    ASSERT_EQ(path.elementCount(), 65);
    for (int k = 0; k <= 64; k += 8) {
        const double theta = 2 * kPi * k / 64;
        // Two ripples with three and five waves per turn. The weights add up to 1, so the radius
        // stays within g of R, and the whole wave counts make the outline meet itself. The phase
        // enters with opposite signs, so the ripples travel in opposite directions; its whole
        // multiples keep the shape continuous when the phase wraps.
        const double rho = R + g * (0.65 * std::sin(3 * theta - phase) + 0.35 * std::sin(5 * theta + 2 * phase));
        EXPECT_NEAR(path.elementAt(k).x, c.x() + rho * std::cos(theta), 1e-9) << k;
        EXPECT_NEAR(path.elementAt(k).y, c.y() + rho * std::sin(theta), 1e-9) << k;
    }
    // Half the size, less half the ring width, less 0.65 of the glow: 48 - 2 - 0.9425 = 45.0575.
    EXPECT_NEAR(ProAuraRingPainter::ringRadius({96, 96}, ProAuraMetrics::forSize(96)), 48 - 2 - 0.65 * 1.45, 1e-12);
}

QImage rasterized(const ProAuraRingPainter &painter, qreal size, qreal scale = 1)
{
    QImage img(int(size * scale), int(size * scale), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Clearing it lets a test read alpha 0 as "nothing was
    // painted here".
    img.fill(Qt::transparent);
    painter.rasterize(img, {size, size}, scale);
    return img;
}

// The pixel on the ring's centre line at angle theta (clockwise from east).
QColor onRing(const QImage &img, qreal size, const ProAuraRingPainter &p, qreal theta, qreal scale = 1)
{
    // The centre line is not a circle, as its radius changes with angle and phase. Sampling on a
    // plain circle could miss the middle of the stroke, so the point comes from the painter's own
    // helpers.
    const qreal R = ProAuraRingPainter::ringRadius({size, size}, p.metrics);
    const qreal rho = ProAuraRingPainter::rippleRadius(R, p.metrics.glow, theta, p.phase);
    // Positions are worked out in logical units and scaled last; floor then picks the pixel that
    // contains the point.
    const int x = int(std::floor((size / 2 + rho * std::cos(theta)) * scale));
    const int y = int(std::floor((size / 2 + rho * std::sin(theta)) * scale));
    return img.pixelColor(x, y);
}

// The tolerance is per channel. It covers 8-bit rounding and the fact that the sampled pixel is
// not exactly at the requested angle, where the sweep has already moved on a little.
void expectColourNear(const QColor &actual, quint32 expected, int tolerance = 4)
{
    const QColor e = QColor::fromRgba(expected);
    EXPECT_NEAR(actual.red(), e.red(), tolerance);
    EXPECT_NEAR(actual.green(), e.green(), tolerance);
    EXPECT_NEAR(actual.blue(), e.blue(), tolerance);
    EXPECT_NEAR(actual.alpha(), e.alpha(), tolerance);
}

TEST(ProAuraRingPainter, SweepColoursRunClockwiseAndTurnWithThePhase)
{
    // prism: cyan, indigo, pink, amber round the turn.
    ProAuraRingPainter p{&proRingPresetSpecFor(std::nullopt), ProAuraMetrics::forSize(96), 0, false};
    QImage img = rasterized(p, 96);
    expectColourNear(onRing(img, 96, p, kPi / 2), 0xFF5B5CE6);     // south, a quarter turn on
    expectColourNear(onRing(img, 96, p, 3 * kPi / 2), 0xFFFFB800); // north, three quarters
    // The brighter glint sits just past the east, where the sweep starts
    // (cyan has no red of its own).
    EXPECT_GT(onRing(img, 96, p, 0.05).red(), 120);

    // A quarter turn of phase carries every colour a quarter turn further.
    p.phase = kPi / 2;
    // The earlier image is a snapshot, so a new phase shows only after rasterizing again.
    img = rasterized(p, 96);
    expectColourNear(onRing(img, 96, p, kPi), 0xFF5B5CE6); // west
    expectColourNear(onRing(img, 96, p, 0), 0xFFFFB800);   // east
    // And the glint with them: its second highlight now lies at the north.
    EXPECT_GT(onRing(img, 96, p, 3 * kPi / 2).green(), 0x3B + 60);

    // The same at twice the resolution.
    img = rasterized(p, 96, 2);
    // The same angle must give the same colour at scale 2, though the pixel's coordinates have
    // doubled.
    expectColourNear(onRing(img, 96, p, kPi, 2), 0xFF5B5CE6);
}

TEST(ProAuraRingPainter, StrokesLayerGlowHaloAndBodyAcrossTheRing)
{
    // tide's first colour, at the east; the glint is far from there at this phase.
    ProAuraRingPainter p{&proRingPresetSpecFor(QStringLiteral("tide")), ProAuraMetrics::forSize(96), 2.0, false};
    // Four pixels per unit, so that offsets of a fraction of the stroke land well inside a layer
    // and away from its smoothed edges.
    const QImage img = rasterized(p, 96, 4);
    const qreal R = ProAuraRingPainter::ringRadius({96, 96}, p.metrics);
    const qreal theta = 1.0;
    const qreal centre = ProAuraRingPainter::rippleRadius(R, p.metrics.glow, theta, p.phase);
    // Steps along the radius from the rippled centre line, with positive offsets pointing
    // outwards.
    auto alphaAt = [&](qreal offset) {
        const qreal rho = centre + offset;
        return img.pixelColor(int((48 + rho * std::cos(theta)) * 4), int((48 + rho * std::sin(theta)) * 4)).alpha();
    };
    const qreal r = 4;                                            // ring width at 96
    EXPECT_EQ(alphaAt(0), 255);                                   // body
    EXPECT_EQ(alphaAt(-0.4 * r), 255);                            // still inside the body
    // At 0.6 * 4 = 2.4 the point is past the body's half width of 2. The halo at 0.28 lies over
    // the glow at 0.16, and the glow shows through the remaining 0.72: 0.28 + 0.1152 = 0.3952,
    // about 101 of 255.
    EXPECT_NEAR(alphaAt(0.6 * r), 255 * (0.28 + 0.16 * 0.72), 3); // halo over glow
    // On the inner side at 3.8 the halo has ended too, which leaves 0.16 * 255, about 41.
    EXPECT_NEAR(alphaAt(-0.95 * r), 255 * 0.16, 3);               // glow alone
    EXPECT_EQ(alphaAt(1.5 * r), 0);                               // beyond the glow
    EXPECT_EQ(alphaAt(-1.5 * r), 0);
}

TEST(ProAuraRingPainter, SweepColourInterpolatesBetweenStops)
{
    // Without explicit stops the colours are spread evenly, so these three sit at 0, 0.5 and 1.
    const quint32 colors[] = {0xFF000000, 0xFFFF0000, 0xFF000000};
    EXPECT_EQ(ProAuraRingPainter::sweepColor(colors, {}, 1, 0), 0xFF000000u);
    EXPECT_EQ(ProAuraRingPainter::sweepColor(colors, {}, 1, 0.5), 0xFFFF0000u);
    // A quarter of the way round is halfway from black to red, 127.5, which rounds up to 128.
    EXPECT_EQ(qRed(ProAuraRingPainter::sweepColor(colors, {}, 1, 0.25)), 128);
    // Alpha scales the premultiplied colour.
    EXPECT_EQ(ProAuraRingPainter::sweepColor(colors, {}, 0.5, 0.5), qPremultiply(qRgba(255, 0, 0, 128)));
    // Explicit stops; past the last stop the last colour holds.
    const quint32 glint[] = {0x00FFFFFF, 0xCCFFFFFF, 0x00FFFFFF};
    const qreal at[] = {0, 0.1, 0.24};
    EXPECT_EQ(qAlpha(ProAuraRingPainter::sweepColor(glint, at, 1, 0.1)), 0xCC);
    EXPECT_EQ(qAlpha(ProAuraRingPainter::sweepColor(glint, at, 1, 0.6)), 0);
}

TEST(ProAuraRingPainter, SparklesRideTheRippleAndTwinkle)
{
    const auto m = ProAuraMetrics::forSize(96);
    const QPointF c(48, 48);
    // A radius passed in directly; ringRadius would give 45.0575 at this size, so the result must
    // depend on the argument.
    const qreal R = 45;
    const qreal phase = 0.3;
    const auto sparkles = ProAuraRingPainter::sparklesFor(c, R, m, phase, 0xFFFFF8DC);
    const double base[] = {0.35, 2.55, 4.45};
    for (int i = 0; i < 3; ++i) {
        const double e = base[i] + phase;
        // The twinkle runs between 0 and 1. The step of 2.1 per sparkle keeps the three from
        // pulsing together, and two whole pulses per turn avoid a jump when the phase wraps.
        const double t = 0.5 + 0.5 * std::sin(2 * phase + 2.1 * i);
        // A sparkle rides 0.15 ring widths, here 0.6, outside the rippled centre line, at an angle
        // that advances with the phase.
        const double rho = R + 0.15 * 4 + 1.45 * (0.65 * std::sin(3 * e - phase) + 0.35 * std::sin(5 * e + 2 * phase));
        EXPECT_NEAR(sparkles[i].centre.x(), 48 + rho * std::cos(e), 1e-9);
        EXPECT_NEAR(sparkles[i].centre.y(), 48 + rho * std::sin(e), 1e-9);
        // With t from 0 to 1 the size goes from 2.72 * 0.65 = 1.768 to 2.72 * 1.1 = 2.992, and the
        // alpha below from 0.22 to 0.94.
        EXPECT_NEAR(sparkles[i].size, 0.68 * 4 * (0.65 + 0.45 * t), 1e-9);
        EXPECT_NEAR(sparkles[i].color.alphaF(), 0.22 + 0.72 * t, 0.004);
        // rgb() reports the colour as opaque, so the base colour can be compared apart from the
        // twinkling alpha.
        EXPECT_EQ(sparkles[i].color.rgb(), 0xFFFFF8DCu);
    }
    // A four-pointed star: tips one size out, waist at 0.24 size.
    const QRectF star = ProAuraRingPainter::sparklePath({10, 10}, 4).boundingRect();
    // The tips lie 4 from the centre on both axes, which makes the box 8 by 8.
    EXPECT_NEAR(star.width(), 8, 1e-9);
    EXPECT_NEAR(star.height(), 8, 1e-9);
    // This point is 2 across and 2 down from the centre, about 2.83 away. A disc of radius 4 would
    // contain it; the star does not, because its sides are drawn in between the tips.
    EXPECT_FALSE(ProAuraRingPainter::sparklePath({10, 10}, 4).contains(QPointF(12, 12)));
}

TEST(ProAuraRingPainter, RingImageThenSparklesAndNothingWhenTooSmall)
{
    // The recorder lives on the heap and is declared before the painter, so the painter ends on a
    // device that still exists while the pointer goes to the caller.
    auto record = [](qreal size, bool sparkles) {
        ProAuraRingPainter painter{&proRingPresetSpecFor(QStringLiteral("solar")), ProAuraMetrics::forSize(size), 1.0,
                                   sparkles};
        auto rec = std::make_unique<PaintRecorder>();
        QPainter p(rec.get());
        painter.paint(p, {size, size});
        return rec;
    };
    EXPECT_TRUE(record(10, true)->ops().empty()); // R = 3.7: nothing at all
    // At 12 the radius is 6 - 1 - 0.65 * 0.45, about 4.7, which is enough to draw. Without
    // sparkles the ring is a single image operation.
    EXPECT_EQ(record(12, false)->ops().size(), 1u);
    const auto rec = record(96, true);
    // One image and three sparkles. This check must end the test on failure, since the lines below
    // index into the list.
    ASSERT_EQ(rec->ops().size(), 4u);
    EXPECT_EQ(rec->ops()[0].kind, PaintRecorder::Op::Image);
    EXPECT_NEAR(rec->ops()[0].imageRect.width(), 96, 1e-9);
    // The sparkles come after the image, so they lie on top of the ring.
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(rec->ops()[size_t(i)].isFill());

    // Too small a box leaves the image untouched.
    ProAuraRingPainter tiny{&proRingPresetSpecFor(std::nullopt), ProAuraMetrics::forSize(10), 0.72, false};
    const QImage img = rasterized(tiny, 10);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(qAlpha(img.pixel(x, y)), 0);
}

TEST(ProAuraRingPainter, RepaintsOnPhasePresetWidthOrSparkles)
{
    const ProAuraRingPainter a{&proRingPresetSpecFor(std::nullopt), ProAuraMetrics::forSize(40), 0.72, true};
    auto b = a;
    EXPECT_FALSE(b.shouldRepaint(a));
    b.phase = 0.73;
    EXPECT_TRUE(b.shouldRepaint(a));
    b = a;
    b.preset = &proRingPresetSpecFor(QStringLiteral("berry"));
    EXPECT_TRUE(b.shouldRepaint(a));
    b = a;
    // Size 60 has a ring width of 3.2 against 2.6 at 40. Size 42 below shares the 2.6, so changed
    // metrics alone do not ask for a repaint.
    b.metrics = ProAuraMetrics::forSize(60);
    EXPECT_TRUE(b.shouldRepaint(a));
    b = a;
    b.metrics = ProAuraMetrics::forSize(42); // same band: same width
    EXPECT_FALSE(b.shouldRepaint(a));
    b = a;
    b.sparkles = false;
    EXPECT_TRUE(b.shouldRepaint(a));
}

// The clock is shared by the whole process, so a listener left behind by one test would spoil the
// counts and ticking checks of the next.
class ProAuraClockTest : public test::WidgetTest {};

TEST_F(ProAuraClockTest, TurnsOnceEverySixSecondsFromTheFirstFrame)
{
    auto &auraClock = ProAuraClock::instance();
    int notified = 0;
    const int token = auraClock.addListener([&] { ++notified; });
    EXPECT_TRUE(auraClock.isTicking());
    EXPECT_TRUE(auraClock.observesLifecycle());

    // The first frame only fixes the starting time, so the phase is still 0 after it.
    clock.advance(FrameTicker::frameIntervalMs);
    EXPECT_DOUBLE_EQ(auraClock.phase(), 0);
    // Notifications up to here are set aside, so the later count covers only the frames in which
    // the phase moves.
    const int first = notified;

    // Every frame moves the phase by more than the 0.002 threshold.
    clock.advance(1504);
    // 1504 ms of a 6000 ms turn is 0.2507 of it, about 1.575 radians.
    EXPECT_NEAR(auraClock.phase(), 1.504 / 6 * 2 * kPi, 1e-12);
    EXPECT_EQ(notified, first + 1504 / FrameTicker::frameIntervalMs);

    // Past a full turn the phase wraps back towards zero.
    clock.advance(6000 - 1504);
    // 1504 + 4496 = 6000 ms is exactly one turn, which reads as 0 and not as 2 pi. Likewise 7500
    // ms leaves 1500, a quarter turn.
    EXPECT_NEAR(auraClock.phase(), 0, 1e-12);
    EXPECT_NEAR(ProAuraClock::phaseAt(6000 + 1500), kPi / 2, 1e-12);

    auraClock.removeListener(token);
    EXPECT_FALSE(auraClock.isTicking());
}

TEST_F(ProAuraClockTest, RunsWhileSomeRingListensAndTheAppIsInFront)
{
    auto &auraClock = ProAuraClock::instance();
    const int a = auraClock.addListener([] {});
    const int b = auraClock.addListener([] {});
    EXPECT_EQ(auraClock.listenerCount(), 2);

    // The clock counts its listeners: losing one of two must leave the single timer running.
    auraClock.removeListener(a);
    EXPECT_TRUE(auraClock.isTicking());
    EXPECT_EQ(clock.activeTimerCount(), 1);

    // The signal is emitted by hand, so the test does not depend on a window system really hiding
    // the application.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_FALSE(auraClock.isTicking());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(auraClock.isTicking());
    // A restarted clock counts from zero again.
    clock.advance(FrameTicker::frameIntervalMs);
    EXPECT_DOUBLE_EQ(auraClock.phase(), 0);
    clock.advance(FrameTicker::frameIntervalMs * 10);
    // Eleven frames have passed since the restart, but the first one set the zero, so the phase is
    // that of ten.
    EXPECT_NEAR(auraClock.phase(), ProAuraClock::phaseAt(FrameTicker::frameIntervalMs * 10), 1e-12);

    auraClock.removeListener(b);
    auraClock.removeListener(b); // twice does nothing
    EXPECT_EQ(auraClock.listenerCount(), 0);
    EXPECT_FALSE(auraClock.isTicking());
    // When the last listener goes, the clock also stops watching the application state, so a later
    // activation cannot start it with nobody listening.
    EXPECT_FALSE(auraClock.observesLifecycle());
    // Runs pending events first, so that a timer started through the event loop would show up in
    // the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ProAuraClockTest, AFirstRingAddedInTheBackgroundWaitsForTheForeground)
{
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    auto &auraClock = ProAuraClock::instance();
    const int token = auraClock.addListener([] {});
    // A listener alone is not enough: it is registered, but ticking waits until the application
    // becomes active.
    EXPECT_FALSE(auraClock.isTicking());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(auraClock.isTicking());
    auraClock.removeListener(token);
}

class ProAuraRingTest : public test::WidgetTest {};

TEST_F(ProAuraRingTest, ReducedMotionRestsAtTheFixedPhaseWithoutATimer)
{
    // Set before the ring exists, so the ring never subscribes and takes the rest phase of 0.72
    // from the start.
    AmbientMotion::setPlatformDisablesAnimations(true);
    auto ring = std::make_unique<ProAuraRing>();
    ring->setRingSize(48);
    inWindow(ring.get());
    EXPECT_FALSE(ring->isSubscribed());
    EXPECT_DOUBLE_EQ(ring->painter().phase, 0.72);
    EXPECT_EQ(ProAuraClock::instance().listenerCount(), 0);
    clock.advance(500);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_DOUBLE_EQ(ring->painter().phase, 0.72);

    // Allowing motion again starts it turning.
    AmbientMotion::setPlatformDisablesAnimations(false);
    EXPECT_TRUE(ring->isSubscribed());
    clock.advance(FrameTicker::frameIntervalMs * 3);
    // Three frames pass, but the first sets the clock's zero, so the phase is that of two.
    EXPECT_NEAR(ring->painter().phase, ProAuraClock::phaseAt(FrameTicker::frameIntervalMs * 2), 1e-12);

    // Turning motion off in mid-turn returns the ring to its rest phase; it does not freeze where
    // it was.
    AmbientMotion::setPlatformDisablesAnimations(true);
    EXPECT_FALSE(ring->isSubscribed());
    EXPECT_DOUBLE_EQ(ring->painter().phase, 0.72);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ProAuraRingTest, TurnsOnlyWhileVisibleInAWindow)
{
    auto ring = std::make_unique<ProAuraRing>();
    ring->setRingSize(40);
    EXPECT_FALSE(ring->isSubscribed()); // not in a scene yet
    inWindow(ring.get());
    EXPECT_TRUE(ring->isSubscribed());

    ring->setVisible(false);
    EXPECT_FALSE(ring->isSubscribed());
    ring->setVisible(true);
    EXPECT_TRUE(ring->isSubscribed());

    // Hiding an ancestor counts too.
    auto row = std::make_unique<QQuickItem>();
    inWindow(row.get());
    ring->setParentItem(row.get());
    EXPECT_TRUE(ring->isSubscribed());
    // The ring's own visible property is not touched. Qt Quick passes effective visibility down to
    // children, and the ring must react to that.
    row->setVisible(false);
    EXPECT_FALSE(ring->isSubscribed());

    // An item without a parent leaves its window, so the ring has to unsubscribe here as well.
    ring->setParentItem(nullptr);
    EXPECT_FALSE(ring->isSubscribed());
    EXPECT_EQ(ProAuraClock::instance().listenerCount(), 0);
}

TEST_F(ProAuraRingTest, TwoRingsShareOneClockAndTurnInStep)
{
    auto a = std::make_unique<ProAuraRing>();
    auto b = std::make_unique<ProAuraRing>();
    a->setRingSize(40);
    b->setRingSize(96);
    b->setPreset(QStringLiteral("emerald"));
    inWindow(a.get());
    inWindow(b.get());
    EXPECT_EQ(ProAuraClock::instance().listenerCount(), 2);
    // Two listeners but one timer, so adding rings does not add timers.
    EXPECT_EQ(clock.activeTimerCount(), 1);
    clock.advance(FrameTicker::frameIntervalMs * 20);
    // Compared exactly, since both rings take the phase from the same clock and do not compute
    // their own.
    EXPECT_EQ(a->painter().phase, b->painter().phase);
    // Without this, two rings that both stayed at rest would pass the line above.
    EXPECT_NE(a->painter().phase, 0.72);

    // Destroying a ring removes its listener. The clock keeps ticking for the other one and stops
    // when that goes too.
    a.reset();
    EXPECT_TRUE(ProAuraClock::instance().isTicking());
    b.reset();
    EXPECT_FALSE(ProAuraClock::instance().isTicking());
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ProAuraRingTest, PresetMetricsAndSparklesFollowTheProperties)
{
    ProAuraRing ring;
    // 33 and 34 are on either side of the size from which sparkles are drawn. The ring is in no
    // window here, so the painter must follow the properties without a scene.
    ring.setRingSize(33);
    EXPECT_FALSE(ring.painter().sparkles);
    ring.setRingSize(34);
    EXPECT_TRUE(ring.painter().sparkles);
    EXPECT_DOUBLE_EQ(ring.innerSize(), ProAuraMetrics::forSize(34).innerSize);
    EXPECT_EQ(ring.implicitWidth(), 34);
    EXPECT_EQ(ring.painter().preset->id, QStringLiteral("prism"));
    ring.setPreset(QStringLiteral("tide"));
    EXPECT_EQ(ring.painter().preset->id, QStringLiteral("tide"));
    // An unknown id goes back to prism; it does not keep the tide preset set before.
    ring.setPreset(QStringLiteral("no-such-ring"));
    EXPECT_EQ(ring.painter().preset->id, QStringLiteral("prism"));
}

} // namespace
} // namespace orvane
