/*
 * Checks the doodle wallpaper from layout to QML item. OrvaneDoodlePainter turns a size and a
 * scale into a list of Placed drawings, and paint strokes them in that order, so the tests can
 * compare the list from layout with the strokes a recording paint engine catches. Colour stays out
 * of the layout, and the same size and scale give the same list, which lets separately painted
 * pictures be compared pixel by pixel. The last tests cover the icon routines, then the item's
 * picture and its repaints.
 */
#include "shared/design/doodle_pattern/doodle_icons.h"
#include "shared/design/doodle_pattern/doodle_pattern.h"
#include "shared/design/doodle_pattern/orvane_doodle.h"
#include "shared/design/render/render_harness.h"
#include "support/software_window.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <numbers>

namespace orvane::doodle {
namespace {

using namespace test::render;

constexpr double pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

double degrees(double radians)
{
    return radians * 180 / pi;
}

// What a paint hands the paint engine: every path with the pen, brush,
// transform and hints it is drawn with.
struct Stroke {
    QPainterPath path;
    QPen pen;
    QBrush brush;
    QTransform transform;
    QPainter::RenderHints hints;
};

// Keeps what QPainter sends instead of drawing it. QPainter reports state changes through
// updateState before the draw they apply to, so the engine holds the latest pen, brush, transform
// and hints and copies them into each stroke.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating any itself, so paths arrive whole and
    // untransformed, with the transform as separate state.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyHints)
            m_hints = state.renderHints();
    }
    void drawPath(const QPainterPath &path) override
    {
        strokes.push_back({path, m_pen, m_brush, m_transform, m_hints});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++others; }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++others; }
    Type type() const override { return User; }

    std::vector<Stroke> strokes;
    int others = 0;

private:
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    QPainter::RenderHints m_hints;
};

// Lends QPainter the recording engine. The engine is mutable because paintEngine is const yet must
// return a pointer through which it can be changed.
class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 96;
        }
    }
};

std::vector<Stroke> record(const OrvaneDoodlePainter &doodle, QSizeF size)
{
    RecordingDevice device;
    QPainter painter(&device);
    doodle.paint(painter, size);
    painter.end();
    return device.engine.strokes;
}

// The drawing's path in its own 24 × 24 box, before any transform. The index counts within the
// table the filler flag selects, so icon 3 and filler 3 are different drawings.
QPainterPath unitPath(const Placed &p)
{
    QPainterPath path;
    (p.filler ? fillers()[std::size_t(p.index)] : icons()[std::size_t(p.index)])(path);
    return path;
}

// Sizes and scales the layout's invariants are checked over: the two users'
// scales, a phone, a desktop at both scales, a sliver and a single pixel.
struct LayoutCase {
    QSizeF size;
    double scale;
};
const LayoutCase layoutCases[] = {
    {{360, 640}, 1}, {{1440, 900}, 1}, {{1440, 900}, 0.55},    {{180, 180}, 0.55},
    {{2000, 30}, 1}, {{1, 1}, 1},      {{731.5, 415.25}, 1.7},
};

TEST(DoodleLayout, APhoneCanvasMakesItsKnownAttemptsAndPlacements)
{
    const OrvaneDoodlePainter doodle(Qt::black, 1);
    const DoodleLayout laid = doodle.layout({360, 640});
    // Attempts follow the area with a 12 pixel margin on each side: 384 × 664 = 254976, over
    // 22500, 3600 and 676, gives 11.3, 70.8 and 377.2, rounded up to 12, 71 and 378, then taken 3,
    // 3 and 2 times.
    EXPECT_EQ(laid.attempts, (std::array<std::int64_t, 3>{36, 213, 756}));
    EXPECT_EQ(laid.placedPerPass, (std::array<int, 3>{23, 18, 88}));
    // 23 + 18 + 88 = 129, so indices 0 to 22 are large icons, 23 to 40 medium ones and 41 to 128
    // fillers.
    ASSERT_EQ(laid.placed.size(), 129u);
    for (std::size_t i = 0; i < laid.placed.size(); ++i) {
        // Passes in order: large icons, medium icons, fillers.
        const Placed &p = laid.placed[i];
        EXPECT_EQ(p.filler, i >= 41) << i;
        if (i < 23)
            EXPECT_TRUE(p.size >= 34.5 && p.size <= 43.5) << i << " " << p.size;
        else if (i < 41)
            EXPECT_TRUE(p.size >= 21.6 && p.size <= 30) << i << " " << p.size;
        else
            EXPECT_TRUE(p.size >= 6.6 && p.size <= 10.8) << i << " " << p.size;
        // The keep-out radius is a share of the size plus a gap per pass: a large icon of size 40
        // keeps 40 · 0.6 + 12 = 36, a filler of size 8 keeps 8 · 0.5 + 6 = 10.
        EXPECT_DOUBLE_EQ(p.radius, p.size * (p.filler ? 0.5 : 0.6) + (i < 23 ? 12 : i < 41 ? 9 : 6));
    }
    EXPECT_EQ(doodle.layout({360, 640}).placed, laid.placed) << "the same size gives the same drawings";
}

TEST(DoodleLayout, TheAnchorComesFirstAtItsFixedDraws)
{
    // The first draws from the seed place the anchor, at any size and scale:
    // positions follow W + 24 and H + 24, the size follows the scale.
    for (const LayoutCase &c : layoutCases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " @" << c.scale);
        const std::vector<Placed> placed = OrvaneDoodlePainter(Qt::black, c.scale).layout(c.size).placed;
        ASSERT_FALSE(placed.empty());
        const Placed &a = placed.front();
        EXPECT_EQ(a.index, 27);
        EXPECT_FALSE(a.filler);
        EXPECT_NEAR(a.size / c.scale, 41.3597, 0.00005);
        EXPECT_NEAR(degrees(a.angle), -4.7119, 0.00005);
        // The draw is a fraction of the width with its margins: on a canvas 360 wide, 0.5137706 ·
        // 384 − 12 = 185.29. The fraction is given to seven digits, so the tolerance grows with
        // the width.
        EXPECT_NEAR(a.x, 0.5137706 * (c.size.width() + 24) - 12, 1e-7 * (c.size.width() + 24));
        EXPECT_NEAR(a.y, 0.5183716 * (c.size.height() + 24) - 12, 1e-7 * (c.size.height() + 24));
    }

    const DoodleLayout pixel = OrvaneDoodlePainter(Qt::black, 1).layout({1, 1});
    // 25 × 25 = 625 is less than any of the three divisors, and rounding up still gives each pass
    // one round of tries: 3, 3 and 2.
    EXPECT_EQ(pixel.attempts, (std::array<std::int64_t, 3>{3, 3, 2}));
    // The anchor's radius is 41.36 · 0.6 + 12 = 36.8, while centres fall in a 25 × 25 square with
    // no point further than about 18.3 from the anchor, so each later attempt collides with it.
    ASSERT_EQ(pixel.placed.size(), 1u) << "a single pixel holds the anchor alone";
    EXPECT_NEAR(pixel.placed[0].x, 0.84, 0.005);
    EXPECT_NEAR(pixel.placed[0].y, 0.96, 0.005);
}

TEST(DoodleLayout, DrawingsNeverTouchRepeatOrLeaveTheMargin)
{
    for (const LayoutCase &c : layoutCases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " @" << c.scale);
        const std::vector<Placed> placed = OrvaneDoodlePainter(Qt::black, c.scale).layout(c.size).placed;
        int lastIcon = -1;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Placed &p = placed[i];
            EXPECT_TRUE(p.x >= -12 && p.x <= c.size.width() + 12) << i;
            // Centres may lie up to 12 pixels outside the canvas, so drawings can run over its
            // edges; the margin stays 12 at every scale in the table.
            EXPECT_TRUE(p.y >= -12 && p.y <= c.size.height() + 12) << i;
            EXPECT_LE(std::abs(degrees(p.angle)), 35.0) << i;
            EXPECT_GE(p.index, 0);
            EXPECT_LT(p.index, p.filler ? fillerCount : iconCount);
            if (!p.filler) {
                EXPECT_NE(p.index, lastIcon) << "icon " << i << " repeats the one before it";
                lastIcon = p.index;
            }
            for (std::size_t j = 0; j < i; ++j) {
                const Placed &q = placed[j];
                // Circles may touch but not overlap; 1e-9 takes up rounding. Checking against the
                // earlier drawings covers each pair once.
                EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), p.radius + q.radius - 1e-9)
                    << "keep-out circles " << j << " and " << i << " overlap";
            }
        }
    }
    // A different size is a new layout, not a crop of a larger one.
    const OrvaneDoodlePainter doodle(Qt::black, 1);
    const std::vector<Placed> phone = doodle.layout({360, 640}).placed;
    const std::vector<Placed> wider = doodle.layout({361, 640}).placed;
    EXPECT_NE(phone[0].x, wider[0].x);
    EXPECT_EQ(phone[0].y, wider[0].y);
}

TEST(DoodleLayout, TheInkNeverMovesAnything)
{
    const QSizeF size(360, 640);
    const OrvaneDoodlePainter dark(QColor::fromRgba(0xFF1B2330u), 1);
    const OrvaneDoodlePainter faint(QColor::fromRgba(0x33FFFFFFu), 1);
    EXPECT_EQ(dark.layout(size).placed, faint.layout(size).placed);
    // The pixels' coverage is the same too: two opaque inks of other colours
    // give the very same alpha everywhere.
    const OrvaneDoodlePainter light(QColor::fromRgba(0xFFF2E8D0u), 1);
    // Reads the alpha channel only. Both inks compared through it are opaque, since an ink's own
    // alpha would scale the coverage and the numbers could not match.
    const auto coverage = [&](const OrvaneDoodlePainter &doodle) {
        const QImage image = paintImage(size, 1, [&](QPainter &p) { doodle.paint(p, size); });
        std::vector<int> alpha;
        alpha.reserve(std::size_t(image.width()) * std::size_t(image.height()));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                alpha.push_back(qAlpha(image.pixel(x, y)));
        return alpha;
    };
    const std::vector<int> darkCoverage = coverage(dark);
    // Two blank pictures would compare equal too, so there must be ink first.
    EXPECT_GT(std::count_if(darkCoverage.begin(), darkCoverage.end(), [](int a) { return a > 0; }), 1000);
    EXPECT_EQ(darkCoverage, coverage(light));
}

TEST(DoodleLayout, AScaleAtOrBelowZeroOrNotANumberIsTakenAsTheMinimum)
{
    const DoodleLayout least = OrvaneDoodlePainter(Qt::black, OrvaneDoodlePainter::minScale).layout({200, 120});
    // NaN compares false with everything under <, > and ==, so it needs a case beside the plain
    // small scales. 0.01 is above zero but still under the minimum.
    for (const double scale : {0.0, -1.0, -0.0001, nan, 0.01, -inf}) {
        SCOPED_TRACE(scale);
        const OrvaneDoodlePainter doodle(Qt::black, scale);
        EXPECT_EQ(doodle.scale(), OrvaneDoodlePainter::minScale);
        const DoodleLayout laid = doodle.layout({200, 120});
        EXPECT_EQ(laid.attempts, least.attempts);
        EXPECT_EQ(laid.placed, least.placed);
    }
    // The minimum scale shows up squared: 0.0625 is 0.25². 224 × 144 = 32256 gives 22.9, 143.4 and
    // 763.5, rounded up and multiplied to 69, 432 and 1528 attempts.
    EXPECT_EQ(least.attempts, (std::array<std::int64_t, 3>{std::int64_t(std::ceil(224.0 * 144 / (0.0625 * 22500))) * 3,
                                                           std::int64_t(std::ceil(224.0 * 144 / (0.0625 * 3600))) * 3,
                                                           std::int64_t(std::ceil(224.0 * 144 / (0.0625 * 676))) * 2}));
}

TEST(DoodleLayout, AnEmptyOrUnboundedCanvasDrawsNothing)
{
    const OrvaneDoodlePainter doodle(Qt::black, 1);
    // 1e12 × 1e12 is finite, but the area over 22500 is already about 4e19, more than a 64-bit
    // attempt count can hold.
    const QSizeF sizes[] = {{0, 640},   {360, 0},   {0, 0},     {-30, 200},   {200, -1},   {inf, 300},
                            {300, inf}, {nan, 300}, {300, nan}, {1e12, 1e12}, {-inf, -inf}};
    for (const QSizeF size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        EXPECT_TRUE(doodle.layout(size).placed.empty());
        EXPECT_EQ(doodle.layout(size).attempts, (std::array<std::int64_t, 3>{}));
        EXPECT_TRUE(record(doodle, size).empty());
    }
    // Painted into a real canvas, a zero width leaves every pixel untouched.
    const QImage blank = paintImage({120, 120}, 1, [&](QPainter &p) { doodle.paint(p, {0, 120}); });
    const QImage none = paintImage({120, 120}, 1, [](QPainter &) {});
    EXPECT_EQ(blank, none);
}

TEST(DoodlePaint, EveryDrawingStrokesItsRoutineAtOnePointSixPixels)
{
    for (const double scale : {1.0, 0.55, 2.4}) {
        SCOPED_TRACE(scale);
        const QColor ink(0x80, 0x40, 0xC0, 0x90);
        const OrvaneDoodlePainter doodle(ink, scale);
        const QSizeF size(480, 320);
        const std::vector<Placed> placed = doodle.layout(size).placed;
        const std::vector<Stroke> strokes = record(doodle, size);
        ASSERT_EQ(strokes.size(), placed.size()) << "one stroke per drawing, in placement order";
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Placed &p = placed[i];
            const Stroke &s = strokes[i];
            EXPECT_EQ(s.path, unitPath(p)) << i;
            EXPECT_EQ(s.pen.color(), ink) << "the ink as it is, alpha included";
            EXPECT_EQ(s.pen.capStyle(), Qt::RoundCap);
            EXPECT_EQ(s.pen.joinStyle(), Qt::RoundJoin);
            // A pen that is not cosmetic widens with the transform, so its own width must be 1.6
            // over the scale: a drawing of size 36 has scale 36 / 24 = 1.5 and a pen of about
            // 1.067.
            EXPECT_FALSE(s.pen.isCosmetic());
            EXPECT_EQ(s.brush.style(), Qt::NoBrush) << "nothing is filled";
            EXPECT_TRUE(s.hints.testFlag(QPainter::Antialiasing));
            // On screen: the width times the transform's scale.
            EXPECT_NEAR(s.pen.widthF() * std::sqrt(std::abs(s.transform.determinant())), 1.6, 1e-9) << i;
            // The box centre lands on the drawing's centre, and its top turns
            // clockwise by the angle.
            const double k = p.size / 24;
            // y grows downwards, so turning the upward arm of 12k clockwise by the angle gives
            // (12k · sin, −12k · cos). At size 36 and 30° the top sits 9 right of the centre and
            // 15.59 above it.
            const QPointF centre = s.transform.map(QPointF(12, 12));
            const QPointF top = s.transform.map(QPointF(12, 0));
            EXPECT_NEAR(centre.x(), p.x, 1e-9);
            EXPECT_NEAR(centre.y(), p.y, 1e-9);
            EXPECT_NEAR(top.x(), p.x + 12 * k * std::sin(p.angle), 1e-9);
            EXPECT_NEAR(top.y(), p.y - 12 * k * std::cos(p.angle), 1e-9);
        }
    }
}

TEST(DoodlePaint, TheRepaintTestComparesColourAndScale)
{
    const OrvaneDoodlePainter base(QColor::fromRgba(0x40112233u), 0.55);
    const struct {
        OrvaneDoodlePainter next;
        bool repaint;
    } cases[] = {
        {OrvaneDoodlePainter(QColor::fromRgba(0x40112233u), 0.55), false},
        {OrvaneDoodlePainter(QColor::fromRgba(0x41112233u), 0.55), true}, // alpha alone
        {OrvaneDoodlePainter(QColor::fromRgba(0x40112234u), 0.55), true},
        {OrvaneDoodlePainter(QColor::fromRgba(0x40112233u), 0.56), true},
        {OrvaneDoodlePainter(QColor::fromRgba(0x40112233u), 1), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.next.shouldRepaint(base), c.repaint) << c.next.color().rgba() << " " << c.next.scale();
    // A stored NaN would differ even from itself and ask for a repaint each time; the
    // constructor's minimum has replaced it by then.
    EXPECT_FALSE(OrvaneDoodlePainter(Qt::black, nan).shouldRepaint(OrvaneDoodlePainter(Qt::black, 0)))
        << "both are the minimum scale";
}

TEST(DoodlePaint, APhoneWallpaperMatchesItsGolden)
{
    const QSizeF size(360, 640);
    const OrvaneDoodlePainter doodle(QColor::fromRgba(0xFF3A4A66u), 1);
    const QImage image = paintImage(
        size, 2, [&](QPainter &p) { doodle.paint(p, size); }, QColor::fromRgba(0xFFEEF2F7u));
    EXPECT_TRUE(matchesGolden(image, "doodle_360x640", 16, 0.002));
}

TEST(DoodlePaint, ABandedRasterIsTheSamePictureAsOnePainter)
{
    const struct {
        QSizeF size;
        qreal ratio;
        int threads;
    } cases[] = {
        {{360, 640}, 2, 0}, {{1440, 900}, 2, 8},    {{1440, 900}, 2, 16},
        {{390, 844}, 3, 3}, {{333.5, 200}, 1.5, 5}, {{200, 90}, 1, 4},
    };
    const OrvaneDoodlePainter doodle(QColor::fromRgba(0xE02A3F5Cu), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " @" << c.ratio << " on "
                                        << c.threads);
        const QImage one = paintImage(c.size, c.ratio, [&](QPainter &p) { doodle.paint(p, c.size); });
        QImage banded(one.size(), QImage::Format_ARGB32_Premultiplied);
        // The ratio tells a painter how many pixels a logical unit takes, so it must equal the
        // reference's. A new QImage holds uninitialised pixels, and without the fill below they
        // would show between the strokes.
        banded.setDevicePixelRatio(c.ratio);
        banded.fill(Qt::transparent);
        doodle.rasterize(banded, c.size, c.threads);
        // Zero tolerance: a stroke that crosses from one band into the next must come out exactly
        // as in one piece, antialiased edges included.
        const ImageDiff diff = compare(banded, one, 0);
        EXPECT_TRUE(diff.sameSize);
        EXPECT_EQ(diff.differing, 0) << "largest difference " << diff.maxDelta;
    }
}

// ---- the drawings ----

QRectF bounds(DoodleRoutine routine)
{
    QPainterPath path;
    routine(path);
    // boundingRect follows the curve itself, where controlPointRect would reach out to the control
    // points. The pen's width is not part of it.
    return path.boundingRect();
}

TEST(DoodleIcons, TheArcsBulgeOnTheirSideAndTheEllipsesAreWidthByHeight)
{
    // The lantern's handle and the pin's head bulge up, the bell's clapper
    // hangs down: nothing else of theirs reaches that far.
    EXPECT_NEAR(bounds(lantern).top(), 1, 1e-6);
    EXPECT_NEAR(bounds(pin).top(), 2.5, 1e-6);
    EXPECT_NEAR(bounds(bell).bottom(), 22, 1e-6);
    // The note heads are 6 wide and 4.4 tall.
    EXPECT_NEAR(bounds(note).left(), 4.5, 1e-6);
    EXPECT_NEAR(bounds(note).bottom(), 19.7, 1e-6);

    // Every drawing stays inside its 24 × 24 box.
    const QRectF box(0, 0, 24, 24);
    for (int i = 0; i < iconCount; ++i)
        EXPECT_TRUE(box.contains(bounds(icons()[std::size_t(i)]))) << "icon " << i;
    for (int i = 0; i < fillerCount; ++i)
        EXPECT_TRUE(box.contains(bounds(fillers()[std::size_t(i)]))) << "filler " << i;
    // Placed::index points into these tables, so their order is part of each layout: 27 is the
    // index the first drawing gets in the layout test.
    EXPECT_EQ(icons()[27], anchor);
    EXPECT_EQ(icons()[3], star);
    EXPECT_EQ(fillers()[3], wave);
}

TEST(DoodleIcons, TheStarAlternatesOuterAndInnerCorners)
{
    QPainterPath path;
    star(path);
    // One move and ten lines; the tenth line returns to the first corner, so elements 0 and 10
    // coincide.
    ASSERT_GE(path.elementCount(), 11);
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    const QPointF centre(12, 12.5);
    for (int k = 0; k <= 10; ++k) {
        const QPointF corner = path.elementAt(k);
        EXPECT_NEAR(QLineF(centre, corner).length(), k % 2 == 0 ? 9 : 4, 1e-9) << k;
        // Straight up first, then 36° clockwise per corner.
        const double angle = std::atan2(corner.y() - centre.y(), corner.x() - centre.x());
        // atan2 stays within ±π while the expected angle runs on to 3π/2, so the difference is
        // taken modulo a full turn: at corner 10 it is −π/2 − 3π/2 = −2π, which counts as 0.
        EXPECT_NEAR(std::remainder(angle - (k * pi / 5 - pi / 2), 2 * pi), 0, 1e-9) << k;
    }
    EXPECT_NEAR(path.elementAt(0).x, 12, 1e-12);
    EXPECT_NEAR(path.elementAt(0).y, 3.5, 1e-12);
    EXPECT_EQ(path.currentPosition(), QPointF(path.elementAt(0))) << "closed on its first corner";
}

// ---- the item ----

TEST(OrvaneDoodleItem, ATilePaintsThePatternAtItsScale)
{
    // As the appearance page's tile declares it.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvane.Design\n"
                      "OrvaneDoodle { width: 140; height: 180; color: \"#cc2e5e4e\"; patternScale: 0.55 }",
                      QUrl("qrc:/tile.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto *item = qobject_cast<OrvaneDoodle *>(object.get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->color(), QColor::fromRgba(0xCC2E5E4Eu));
    EXPECT_EQ(item->patternScale(), 0.55);

    const QImage painted = paintItem(*item, 2);
    const OrvaneDoodlePainter doodle(QColor::fromRgba(0xCC2E5E4Eu), 0.55);
    const QImage expected = paintImage({140, 180}, 2, [&](QPainter &p) { doodle.paint(p, {140, 180}); });
    const ImageDiff diff = compare(painted, expected, 2);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_EQ(diff.differing, 0);
    // Attempts grow as the scale shrinks: for fillers the area 164 × 204 = 33456 gives 50 · 2 =
    // 100 tries at scale 1 and 164 · 2 = 328 at 0.55.
    EXPECT_GT(doodle.layout({140, 180}).placed.size(),
              OrvaneDoodlePainter(Qt::black, 1).layout({140, 180}).placed.size())
        << "a smaller scale packs more drawings into the tile";
}

TEST(OrvaneDoodleItem, ItRepaintsOnlyForANewLookOrSize)
{
    auto window = test::showSoftwareWindow({200, 200});
    // The item is on the stack with the content item as its parent, so it has to go first: a
    // parent destroyed earlier would delete it. Locals die in reverse order, so it must stay
    // declared after the window.
    OrvaneDoodle item(window->contentItem());
    item.setSize({160, 160});
    item.setColor(QColor::fromRgba(0xFF446688u));
    item.setPatternScale(0.55);
    // grabWindow renders a frame there and then, so a pending update is carried out before the
    // running count is read.
    const auto frame = [&] {
        window->grabWindow();
        return item.paintCount();
    };
    const int first = frame();
    EXPECT_GE(first, 1);
    EXPECT_EQ(frame(), first) << "nothing changed";

    item.setColor(QColor::fromRgba(0xFF446688u));
    item.setPatternScale(0.55);
    EXPECT_EQ(frame(), first) << "an equal colour and scale repaint nothing";
    item.setColor(QColor::fromRgba(0xFF446689u));
    EXPECT_EQ(frame(), first + 1);
    item.setPatternScale(1);
    EXPECT_EQ(frame(), first + 2);
    item.setPatternScale(0);
    item.setPatternScale(-3); // both the minimum scale
    // Both calls fall before the same frame, and the second leaves the scale at the minimum, so
    // the count rises by one.
    EXPECT_EQ(frame(), first + 3);
    item.setSize({120, 160});
    EXPECT_EQ(frame(), first + 4);
}

} // namespace
} // namespace orvane::doodle
