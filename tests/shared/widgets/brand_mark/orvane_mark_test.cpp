/*
 * Checks the brand mark from its outlines up to its QML element. The path tests work on the two
 * shapes in design units. The painter and tile tests draw into a PaintRecorder and read back the
 * recorded fills and images; wherever they do, the QPainter lives in an inner scope, which ends
 * the painting before the recorder is read. The last two tests use the item itself, counting its
 * repaint requests and creating it through a QQmlEngine.
 */
#include "shared/design/ornaments/paint_recorder.h"
#include "shared/widgets/brand_mark/orvane_mark.h"
#include "shared/widgets/brand_mark/orvane_mark_painter.h"
#include "shared/widgets/widget_fixture.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>
#include <numbers>

namespace orvane {
namespace {

using test::PaintRecorder;

// Compares the four edges rather than position and size, so the tolerance holds for each side by
// itself and a failure names the side that moved.
void expectRectNear(const QRectF &actual, const QRectF &expected, double tolerance)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

// The largest turn (radians) between one segment's end and the next one's
// start anywhere along the outline, closing joint included.
double largestKink(const QPainterPath &path)
{
    struct Seg {
        QPointF startDir, endDir;
    };
    std::vector<Seg> segs;
    QPointF current;
    QPointF first;
    auto dir = [](QPointF a, QPointF b) { return b - a; };
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.isMoveTo()) {
            current = first = e;
        } else if (e.isLineTo()) {
            // arcTo joins its start with a hair-thin line; it carries no direction.
            if (QLineF(current, e).length() > 0.05)
                segs.push_back({dir(current, e), dir(current, e)});
            current = e;
        } else if (e.isCurveTo()) {
            // QPainterPath stores a cubic as three elements: the first control point here, then
            // the second control point and the end point. The index therefore moves on by two more
            // below.
            const QPointF c1 = e;
            const QPointF c2 = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            // A control point that lies on its end point gives a zero vector, whose angle atan2
            // reports as 0 and which would hide a kink. The direction then comes from the other
            // control point.
            const QPointF s = QLineF(current, c1).length() > 1e-9 ? dir(current, c1) : dir(current, c2);
            const QPointF f = QLineF(c2, end).length() > 1e-9 ? dir(c2, end) : dir(c1, end);
            segs.push_back({s, f});
            current = end;
            i += 2;
        }
    }
    if (QLineF(current, first).length() > 1e-9)
        segs.push_back({dir(current, first), dir(current, first)});
    double worst = 0;
    for (size_t i = 0; i < segs.size(); ++i) {
        const QPointF a = segs[i].endDir;
        // The modulo pairs the last segment with the first, which covers the closing joint. With
        // no segments the loop does not run and the result is 0.
        const QPointF b = segs[(i + 1) % segs.size()].startDir;
        // Cross and dot product together give the signed turn between -pi and pi, whatever the
        // lengths. From (1, 0) to (0, 1) it is atan2(1, 0), about 1.57; a full reversal gives pi.
        const double turn = std::abs(std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y()));
        worst = std::max(worst, turn);
    }
    return worst;
}

TEST(OrvaneMarkPaths, HookAndWingSitInTheirDesignRectangles)
{
    expectRectNear(OrvaneMarkPainter::hookPath().boundingRect(), QRectF(QPointF(435, 240), QPointF(862, 852)), 1e-6);
    expectRectNear(OrvaneMarkPainter::wingPath().boundingRect(), QRectF(QPointF(162, 240), QPointF(392, 394)), 1e-6);

    const QPainterPath &hook = OrvaneMarkPainter::hookPath();
    EXPECT_TRUE(hook.contains(QPointF(800, 317)));  // bar
    EXPECT_TRUE(hook.contains(QPointF(512, 800)));  // stem
    EXPECT_TRUE(hook.contains(QPointF(600, 400)));  // just inside the rounded inner corner
    EXPECT_FALSE(hook.contains(QPointF(700, 600))); // the open side of the hook
    EXPECT_FALSE(hook.contains(QPointF(440, 245))); // cut away by the 118 outer corner
    EXPECT_FALSE(hook.contains(QPointF(440, 850))); // beside the round end of the stem
    EXPECT_TRUE(OrvaneMarkPainter::wingPath().contains(OrvaneMarkPainter::wingPivot));
    EXPECT_FALSE(OrvaneMarkPainter::wingPath().contains(QPointF(165, 245)));
}

TEST(OrvaneMarkPaths, OutlinesAreSmoothAllRound)
{
    // Caps and corners meet the straight sides and each other without a kink;
    // an arc swept the wrong way round would turn back on itself here.
    EXPECT_LT(largestKink(OrvaneMarkPainter::hookPath()), 0.01);
    EXPECT_LT(largestKink(OrvaneMarkPainter::wingPath()), 0.01);
}

TEST(OrvaneMarkPaths, CapReachesTheTipWithAHundredAndTwentyDegreeArc)
{
    QPainterPath cap;
    OrvaneMarkPainter::addG2Cap180(cap, {0, -1}, {1, 0}, {100, 0}, true);
    // boundingRect follows the curves themselves, not their control points, so it shows how far
    // the cap really reaches. With the tip at x = 100 and a half width of 77 the sides are 23 and
    // 177.
    const QRectF r = cap.boundingRect();
    // u points up: the tip is the top, the cap is 2 x 77 wide.
    EXPECT_NEAR(r.top(), 0, 1e-6);
    EXPECT_NEAR(r.left(), 23, 1e-6);
    EXPECT_NEAR(r.right(), 177, 1e-6);
    EXPECT_EQ(cap.elementAt(0).type, QPainterPath::MoveToElement);
    EXPECT_NEAR(cap.elementAt(0).x, 100 + 77, 1e-6);
    EXPECT_NEAR(cap.elementAt(0).y, 73.92 + 0.522831 * 77, 1e-4);
}

TEST(OrvaneMarkPainter, TransformsCentreTheShapesOrTheTile)
{
    // (512, 546) is the middle of the two shapes taken together: 162 to 862 across and 240 to 852
    // down. At 200 px one design unit is 200 / 780, about 0.256 px.
    const auto bare = OrvaneMarkPainter::designTransform({200, 200}, false);
    EXPECT_EQ(bare.map(QPointF(512, 546)), QPointF(100, 100));
    EXPECT_NEAR(bare.m11(), 200.0 / 780, 1e-12);
    // With the tile the centre is the middle of a 1024 unit square instead: 128 / 1024 = 0.125.
    const auto tile = OrvaneMarkPainter::designTransform({128, 128}, true);
    EXPECT_EQ(tile.map(QPointF(512, 512)), QPointF(64, 64));
    EXPECT_NEAR(tile.m11(), 0.125, 1e-12);
    EXPECT_EQ(OrvaneMarkPainter::scaleFor({0, 100}, false), 0);
}

TEST(OrvaneMarkPainter, SmallMarksSkipSheensAndShadows)
{
    struct Case {
        qreal size;
        bool tile;
        int gradientFills;
        int images;
    };
    // Sizes sit on both sides of each step: 23.9 and 24 for the two extra gradient fills, 31 and
    // 32 for the two images. Size 0 records nothing at all.
    const Case cases[] = {
        {0, false, 0, 0},  {20, false, 2, 0}, {23.9, false, 2, 0}, {24, false, 4, 0},
        {31, false, 4, 0}, {32, false, 4, 2}, {96, true, 4, 2},
    };
    for (const auto &c : cases) {
        OrvaneMarkPainter painter{QColor::fromRgba(0xFF5B3CF5), false, c.tile};
        PaintRecorder rec;
        {
            QPainter p(&rec);
            painter.paint(p, {c.size, c.size});
        }
        EXPECT_EQ(rec.fillsWith(Qt::LinearGradientPattern), c.gradientFills) << c.size;
        EXPECT_EQ(rec.count(PaintRecorder::Op::Image), c.images) << c.size;
        // The total leaves no room for any other operation, so even with the tile flag set the
        // painter adds no background of its own.
        EXPECT_EQ(int(rec.ops().size()), c.gradientFills + c.images) << c.size;
    }
}

TEST(OrvaneMarkPainter, AccentGradientTintsAndDeepensPerBrightness)
{
    struct Case {
        quint32 accent;
        bool dark;
        quint32 light;
        quint32 deep;
        quint32 wingLight;
    };
    // Royal's light and dark accents.
    const Case cases[] = {
        {0xFF5B3CF5, false, 0xFF755BF7, 0xFF4930C4, 0xFFFFE9A8},
        {0xFF7257F6, true, 0xFF917CF8, 0xFF5742BB, 0xFFFFF0BE},
    };
    for (const auto &c : cases) {
        OrvaneMarkPainter painter{QColor::fromRgba(c.accent), c.dark};
        // The expected values fit a mix with white of 16% in light and 22% in dark, and with black
        // of 20% and 24%. For the red of the light accent, 91 + 0.16 x 164 rounds to 117 (0x75)
        // and 91 x 0.8 rounds to 73 (0x49).
        EXPECT_EQ(painter.lightTint().rgba(), c.light);
        EXPECT_EQ(painter.deepTone().rgba(), c.deep);

        PaintRecorder rec;
        {
            QPainter p(&rec);
            // At 20 px only the two base gradients are drawn, hook first and wing second, which
            // the indexes below rely on.
            painter.paint(p, {20, 20});
        }
        ASSERT_EQ(rec.ops().size(), 2u);
        const auto *hook = static_cast<const QLinearGradient *>(rec.ops()[0].brush.gradient());
        // The gradient runs corner to corner over the hook's bounding rectangle, and stays in
        // design units even though the mark is painted at 20 px.
        EXPECT_EQ(hook->start(), QPointF(435, 240));
        EXPECT_EQ(hook->finalStop(), QPointF(862, 852));
        const QGradientStops stops = hook->stops();
        ASSERT_EQ(stops.size(), 3);
        EXPECT_EQ(stops[0].second.rgba(), c.light);
        EXPECT_DOUBLE_EQ(stops[1].first, 0.48);
        EXPECT_EQ(stops[1].second.rgba(), c.accent);
        EXPECT_EQ(stops[2].second.rgba(), c.deep);
        const QGradientStops wing = rec.ops()[1].brush.gradient()->stops();
        ASSERT_EQ(wing.size(), 3);
        EXPECT_EQ(wing[0].second.rgba(), c.wingLight);
        EXPECT_DOUBLE_EQ(wing[1].first, 0.52);
        EXPECT_EQ(wing[1].second.rgba(), 0xFFF4C452u);
        EXPECT_EQ(wing[2].second.rgba(), 0xFFD4982Au);
    }
}

TEST(OrvaneMarkPainter, WingMovesInPixelsAndScalesAboutItsPivot)
{
    OrvaneMarkPainter still{Qt::red};
    EXPECT_TRUE(still.wingTransform(0.25).isIdentity());

    auto wingBounds = [](const OrvaneMarkPainter &painter) {
        PaintRecorder rec;
        {
            QPainter p(&rec);
            painter.paint(p, {20, 20}); // small: no shadows before the fills
        }
        return rec.ops()[1].path.boundingRect(); // the wing fill
    };
    const QRectF base = wingBounds(still);

    OrvaneMarkPainter moved = still;
    moved.wingOffset = QPointF(10, -4);
    EXPECT_EQ(moved.wingTransform(0.25).type(), QTransform::TxTranslate);
    // At 20 px a design unit is about 0.026 px. An offset taken as design units would move the
    // wing by 0.26 px here instead of 10.
    expectRectNear(wingBounds(moved), base.translated(10, -4), 1e-6);

    OrvaneMarkPainter grown = still;
    grown.wingScale = 1.5;
    const QRectF big = wingBounds(grown);
    EXPECT_NEAR(big.width(), base.width() * 1.5, 1e-6);
    // The pivot stays where it was.
    const QPointF pivot = OrvaneMarkPainter::designTransform({20, 20}, false).map(OrvaneMarkPainter::wingPivot);
    EXPECT_NEAR(big.center().y(), pivot.y(), 1e-6);
    // The distance from the pivot to the left edge grows by the same factor as the width, which
    // fixes the pivot across as the line above does for its height.
    EXPECT_NEAR((pivot.x() - big.left()) / (pivot.x() - base.left()), 1.5, 1e-6);
}

TEST(OrvaneMarkTile, ShadowFromTwentyEightAndFullBorderFromForty)
{
    struct Case {
        qreal size;
        bool shadow;
        qreal border;
    };
    // Each threshold is tested one pixel below and right at it: the shadow starts at 28, the full
    // border at 40.
    const Case cases[] = {{27, false, 0.75}, {28, true, 0.75}, {39, true, 0.75}, {40, true, 1.0}, {96, true, 1.0}};
    for (const auto &c : cases) {
        const auto tile = OrvaneMarkTile::forSize(c.size, false);
        EXPECT_EQ(tile.hasShadow, c.shadow) << c.size;
        EXPECT_DOUBLE_EQ(tile.borderWidth, c.border) << c.size;
        EXPECT_DOUBLE_EQ(tile.radius, c.size * 0.24);

        PaintRecorder rec;
        {
            QPainter p(&rec);
            tile.paint(p, c.size);
        }
        EXPECT_EQ(rec.count(PaintRecorder::Op::Image), c.shadow ? 1 : 0) << c.size;
    }
    const auto light = OrvaneMarkTile::forSize(96, false);
    EXPECT_EQ(light.top.rgba(), 0xFFF6F6F5u);
    EXPECT_EQ(light.bottom.rgba(), 0xFFEAEAE8u);
    // 0.06 x 255 = 15.3, so the alpha is 15; for the dark border below, 0.09 x 255 = 22.95 gives
    // 23.
    EXPECT_EQ(light.borderColor.rgba(), qRgba(0, 0, 0, qRound(0.06 * 255)));
    // rgb() reports an opaque colour whatever the alpha, so the alpha needs its own check. Its
    // tolerance of 0.005 leaves room for a step of 1/255, about 0.004.
    EXPECT_EQ(light.shadowColor.rgb(), 0xFF101828u);
    EXPECT_NEAR(light.shadowColor.alphaF(), 0.1, 0.005);
    EXPECT_EQ(light.shadowOffset, QPointF(0, 96 * 0.06));
    EXPECT_DOUBLE_EQ(light.shadowBlur, 96 * 0.22);
    const auto dark = OrvaneMarkTile::forSize(96, true);
    EXPECT_EQ(dark.top.rgba(), 0xFF1A1D29u);
    EXPECT_EQ(dark.bottom.rgba(), 0xFF0E1017u);
    EXPECT_EQ(dark.borderColor.rgba(), qRgba(255, 255, 255, qRound(0.09 * 255)));
    EXPECT_NEAR(dark.shadowColor.alphaF(), 0.42, 0.005);
}

class OrvaneMarkItemTest : public test::WidgetTest {};

TEST_F(OrvaneMarkItemTest, RepaintsOnlyWhenWhatItDrawsChanges)
{
    OrvaneMarkCanvas mark;
    mark.setMarkSize(64);
    EXPECT_EQ(mark.implicitWidth(), 64);
    // Taken after the size is set, so requests made by the setup do not count.
    const int start = mark.repaintRequests();

    mark.setWingScale(1.2);
    EXPECT_EQ(mark.repaintRequests(), start + 1);
    mark.setWingScale(1.2);
    EXPECT_EQ(mark.repaintRequests(), start + 1);

    // A new accent repaints with the new gradient.
    usePalette(Brightness::light, AccentPreset::coral);
    EXPECT_EQ(mark.repaintRequests(), start + 2);
    EXPECT_EQ(mark.painter().accent.rgba(), 0xFFF03A2Eu);
    EXPECT_FALSE(mark.painter().dark);

    usePalette(Brightness::dark, AccentPreset::coral);
    EXPECT_TRUE(mark.painter().dark);
    EXPECT_EQ(mark.repaintRequests(), start + 3);
}

TEST_F(OrvaneMarkItemTest, QmlMarkIsOneLabelledImage)
{
    // Declared before the object and so destroyed after it; an object made by an engine must not
    // outlive it.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/")); // where the module's qmldir and files live
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvane.Widgets\nOrvaneMark { size: 48; tile: true }",
                      QUrl("qrc:/mark.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto *mark = qobject_cast<OrvaneMarkCanvas *>(object.get());
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->tile());
    EXPECT_EQ(mark->width(), 48);
    // The accessible name sits on the attached Accessible object.
    QObject *accessible = nullptr;
    // The attached object is recognised by having both a name and a role, since its class is not
    // part of Qt's public interface.
    for (QObject *child : object->children()) {
        if (child->property("name").isValid() && child->metaObject()->indexOfProperty("role") >= 0)
            accessible = child;
    }
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->property("name").toString(), QStringLiteral("岚驿"));
}

} // namespace
} // namespace orvane
