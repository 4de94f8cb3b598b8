/*
 * Checks the building blocks of the legs layer one at a time, from the mesh rows up to a painted
 * chart. Mesh rows are heights along a leg, and together with a pose and a mapping to pixels they
 * give both the outlines and the warped texture mesh. Most expected values are worked out from the
 * same pose samples and mapping that the code receives, so they hold for whatever shape the pose
 * has. Later tests use LegsChart, which ties metrics, atlas, rig and layer together for preparing,
 * comparing and painting legs.
 */
#include "features/settings/presentation/stocking_chart/leg_texture_baker.h"
#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"
#include "features/settings/presentation/stocking_chart/stocking_leg_effects.h"
#include "features/settings/presentation/stocking_chart/stocking_legs_parts.h"
#include "shared/design/render/render_harness.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace orvane::settings {
namespace {

using namespace stocking_legs;

// One call of buildMeshRows: n is the number of even steps from 0 to top, and cuff and press are
// optional heights that bring extra rows with them. The expected rows start with one below the
// foot, at -0.014.
struct MeshRowsCase {
    const char *name;
    int n;
    std::optional<double> cuff;
    std::optional<double> press;
    double top;
    std::vector<double> expected;
};

TEST(StockingMeshRows, EvenRowsWithTheCuffAndPressRowsThinnedAndEndingAtTop)
{
    // A cuff adds rows at -0.045, -0.02, 0, +0.02, +0.045 and +0.082 from its height, and a press
    // at 0, ±0.036 and ±0.085. For a cuff at 0.97 the offset +0.02 gives 0.99, which is kept,
    // while +0.045 would pass the top. For a press at 0.257 its own row lies just 0.007 above the
    // even row 0.25 and drops out.
    const std::vector<MeshRowsCase> cases = {
        {"plain", 4, std::nullopt, std::nullopt, 1.0, {-0.014, 0, 0.25, 0.5, 0.75, 1.0}},
        // The cuff's own row coincides with the even row 0.5 and is kept once.
        {"cuff at 0.5", 4, 0.5, std::nullopt, 1.0, {-0.014, 0, 0.25, 0.455, 0.48, 0.5, 0.52, 0.545, 0.582, 0.75, 1.0}},
        // Offsets at or beyond top − 0.008 are left out.
        {"cuff near the top", 4, 0.97, std::nullopt, 1.0, {-0.014, 0, 0.25, 0.5, 0.75, 0.925, 0.95, 0.97, 0.99, 1.0}},
        // Offsets at or below 0.008 are left out.
        {"press low", 4, std::nullopt, 0.04, 1.0, {-0.014, 0, 0.04, 0.076, 0.125, 0.25, 0.5, 0.75, 1.0}},
        // A row less than 0.009 above the last kept one is dropped.
        {"press by a row", 4, std::nullopt, 0.257, 1.0, {-0.014, 0, 0.172, 0.221, 0.25, 0.293, 0.342, 0.5, 0.75, 1.0}},
        {"short top", 2, std::nullopt, std::nullopt, 0.3, {-0.014, 0, 0.15, 0.3}},
    };
    for (const MeshRowsCase &c : cases) {
        const std::vector<double> rows = buildMeshRows(c.n, c.cuff, c.press, c.top);
        // Has to be an ASSERT, since the loop below indexes the expected rows by the position of
        // the actual ones.
        ASSERT_EQ(rows.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_NEAR(rows[i], c.expected[i], 1e-9) << c.name << " row " << i;
    }
}

TEST(StockingMeshRows, ThinningKeepsZeroAndTheLastRow)
{
    // 200 rows 0.0025 apart, a cuff and a press among them.
    const std::vector<double> rows = buildMeshRows(200, 0.3, 0.31, 0.5);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows.front(), -0.014);
    EXPECT_DOUBLE_EQ(rows[1], 0.0);
    EXPECT_DOUBLE_EQ(rows.back(), 0.5);
    // The last row is left out of this loop: it has to be kept at exactly top, so its distance to
    // the row before is not checked.
    for (std::size_t i = 1; i + 1 < rows.size(); ++i)
        EXPECT_GE(rows[i] - rows[i - 1], 0.009 - 1e-12) << "row " << i;
    // With gaps of at least 0.009, about 56 rows fit between 0 and 0.5. Together with the row
    // below the foot and the last one that stays under 60, far fewer than the 200 steps asked for.
    EXPECT_LT(rows.size(), 60u);
}

// Shared by the path, band, mesh and cuff tests. Heights run from 0 at the foot to 1 at the top,
// and yOf gives smaller values further up.
constexpr LegMapping kMap{100, 20, 240, 200};

TEST(StockingLegPaths, EmptyRowsGiveEmptyPathsAndTheInnerOutlineOvershootsBothEnds)
{
    const LegPose pose = LegPose::rest(0);
    // The second list holds just the row below the foot. Outlines skip negative rows, so it must
    // give empty paths just as an empty list does.
    for (const std::vector<double> &rows : {std::vector<double>{}, std::vector<double>{-0.014}}) {
        const LegPaths paths = buildLegPaths(pose, rows, kMap, 0);
        EXPECT_TRUE(paths.outline.isEmpty());
        EXPECT_TRUE(paths.innerOutline.isEmpty());
        EXPECT_TRUE(paths.edges.isEmpty());
    }

    const std::vector<double> rows = {-0.014, 0, 0.5, 1.0};
    const LegPaths paths = buildLegPaths(pose, rows, kMap, 0);
    const QRectF outer = paths.outline.boundingRect();
    EXPECT_NEAR(outer.bottom(), kMap.yOf(0), 1e-9); // the negative row is skipped
    EXPECT_NEAR(outer.top(), kMap.yOf(1), 1e-9);
    const QRectF inner = paths.innerOutline.boundingRect();
    // The inner outline runs 2.5 px past the foot and 3.5 px past the top, although it is narrower
    // than the outer one at the sides.
    EXPECT_NEAR(inner.bottom(), kMap.yOf(0) + 2.5, 1e-9);
    EXPECT_NEAR(inner.top(), kMap.yOf(1) - 3.5, 1e-9);

    // Inset by at most 0.18 px on either side.
    const LegEdges mid = pose.sample(0.5, 0);
    QPainterPath slice;
    // Cutting the path with a strip 0.02 px high makes the bounding box of the result the left and
    // right edge at mid height. The tolerance of 0.02 covers the slope of the sides within that
    // strip.
    slice.addRect(QRectF(0, kMap.yOf(0.5) - 0.01, 400, 0.02));
    const QRectF innerMid = paths.innerOutline.intersected(slice).boundingRect();
    EXPECT_NEAR(innerMid.left(), kMap.xOf(mid.left) + 0.18, 0.02);
    EXPECT_NEAR(innerMid.right(), kMap.xOf(mid.right) - 0.18, 0.02);

    // The edges: two open polylines from the foot upwards.
    ASSERT_EQ(paths.edges.elementCount(), 6);
    EXPECT_TRUE(paths.edges.elementAt(0).isMoveTo());
    EXPECT_TRUE(paths.edges.elementAt(3).isMoveTo());
    EXPECT_NEAR(paths.edges.elementAt(0).y, kMap.yOf(0), 1e-9);
    EXPECT_NEAR(paths.edges.elementAt(2).y, kMap.yOf(1), 1e-9);
    EXPECT_NEAR(paths.edges.elementAt(3).x, kMap.xOf(pose.sample(0, 0).right), 1e-9);
}

TEST(StockingOutlineBand, ClipsADrawingWithinItsHeightsLikeTheWholeOutline)
{
    const LegPose pose = poseFor(1, true, 0.2);
    const std::vector<double> rows = buildMeshRows(20, 0.45, 0.3, 1.0);
    const LegPaths paths = buildLegPaths(pose, rows, kMap, 0.45);
    const QRectF whole = paths.outline.boundingRect();
    // Draws a half-transparent, antialiased ellipse between two heights through the given clip.
    // Two clips that agree within those heights give the same image, even if they differ
    // elsewhere, where nothing is drawn.
    const auto paintClipped = [](const QPainterPath &clip, double top, double bottom) {
        return ::orvane::test::render::paintImage({240, 260}, 2, [&](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipPath(clip, Qt::IntersectClip);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 40, 90, 180));
            p.drawEllipse(QRectF(QPointF(20, top), QPointF(220, bottom)));
        });
    };
    struct Case {
        const char *name;
        double top;
        double bottom;
    };
    // Y grows downwards, so the larger leg height comes first as the top. The cases cover a band
    // inside the leg, bands past either end, one thinner than the gap between rows and one around
    // everything.
    const Case cases[] = {
        {"a few rows mid-leg", kMap.yOf(0.47), kMap.yOf(0.41)},
        {"down past the foot", kMap.yOf(0.2), kMap.yOf(0) + 6},
        {"up past the top", kMap.yOf(1) - 6, kMap.yOf(0.8)},
        {"between two rows", kMap.yOf(0.6) - 0.3, kMap.yOf(0.6) + 0.3},
        {"the whole leg", whole.top() - 4, whole.bottom() + 4},
    };
    for (const Case &c : cases) {
        const QPainterPath band = outlineBand(paths.leftPoints, paths.rightPoints, c.top, c.bottom);
        // The images must be equal to the pixel, partly covered edges included, because the band
        // stands in for the whole outline as a clip.
        EXPECT_EQ(paintClipped(band, c.top, c.bottom), paintClipped(paths.outline, c.top, c.bottom)) << c.name;
        const QRectF box = band.boundingRect();
        // The band has to reach at least outlineSlack beyond the drawing on both sides, or up to
        // the end of the leg where that is nearer. Without that margin, its own cut edges could
        // touch the drawing.
        EXPECT_LE(box.top(), std::max(c.top - outlineSlack, whole.top())) << c.name;
        EXPECT_GE(box.bottom(), std::min(c.bottom + outlineSlack, whole.bottom())) << c.name;
    }
    // A band of a few rows rasterises only those rows, not the whole leg.
    const QRectF few = outlineBand(paths.leftPoints, paths.rightPoints, cases[0].top, cases[0].bottom).boundingRect();
    // The first case covers 0.47 - 0.41 = 0.06 of the leg's height. The limit of 0.2 leaves room
    // for the slack and for whole rows, but fails if the band grows to the full outline.
    EXPECT_LT(few.height(), 0.2 * whole.height());
    // A range around the whole leg must give a path equal to the outline itself, not merely one
    // that looks the same.
    EXPECT_EQ(outlineBand(paths.leftPoints, paths.rightPoints, whole.top() - 4, whole.bottom() + 4), paths.outline);
    EXPECT_TRUE(outlineBand({}, {}, 0, 100).isEmpty());
}

TEST(StockingLevelRule, BareAtOrBelowTheThresholdElsePulledWithinItsBounds)
{
    struct Case {
        std::vector<double> levels;
        int index;
        double pull;
        double expected;
    };
    const std::vector<Case> cases = {
        {{0.008}, 0, 0.3, 0.0},     // bare: the pull does not matter
        {{0.0081}, 0, -0.5, 0.035}, // a strong downward pull still leaves a stocking
        {{0.84}, 0, 0.2, 0.895},    // never above 0.895
        {{0.5}, 0, 0.1, 0.6},       // pulled up
        {{0.5}, 1, 0.1, 0.0},       // levels shorter than the data: 0
        {{}, 0, 0, 0.0},            // no levels at all
        {{0.2, 0.4}, 1, -0.05, 0.35},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(drawnStockingLevel(c.levels, c.index, c.pull), c.expected, 1e-12)
            << "index " << c.index << " pull " << c.pull;
}

TEST(StockingLegTouch, BoxesWithinThreeAndAHalfPixelsTouch)
{
    const QRectF a(0, 0, 10, 100);
    struct Case {
        QRectF b;
        bool touch;
    };
    // Box a ends at x = 10, so a box starting at 13.5 leaves a gap of exactly 3.5 and does not
    // touch, while one at 13.4 does. The same limit applies on all four sides.
    const std::vector<Case> cases = {
        {QRectF(13.5, 0, 10, 100), false},                                     // exactly 3.5 to the right
        {QRectF(13.4, 0, 10, 100), true},  {QRectF(-13.5, 0, 10, 100), false}, // exactly 3.5 to the left
        {QRectF(-13.4, 0, 10, 100), true}, {QRectF(0, 103.5, 10, 10), false},  // below
        {QRectF(0, -13.4, 10, 10), true},                                      // above
        {QRectF(5, 20, 10, 10), true},                                         // overlapping
    };
    for (const Case &c : cases) {
        EXPECT_EQ(legsTouch(a, c.b), c.touch) << c.b.x() << "," << c.b.y();
        // Asked in both orders, since the answer must not depend on which leg is named first.
        EXPECT_EQ(legsTouch(c.b, a), c.touch) << c.b.x() << "," << c.b.y();
    }
}

// A chart of count legs with an atlas of the given baked legs (images null
// unless the test fills them).
struct LegsChart {
    // The layer receives the addresses of this object's own metrics, atlas and rig. A copied or
    // moved LegsChart would still point to the old one, and layers copied out of it must not
    // outlive it.
    explicit LegsChart(int count, int bakedLegs = 6, QSizeF size = {360, 284})
        : metrics(ChartMetrics::compute(count, size, 0.2)), rig(count)
    {
        atlas.legs.resize(static_cast<std::size_t>(bakedLegs));
        for (BakedLeg &leg : atlas.legs) {
            // Origin and base place the leg inside its texture: the origin leaves 2.45 leg widths
            // to its left, and the base lies 10 px further down than the leg is long.
            leg.originX = 2.45 * metrics.legWidth;
            leg.baseY = metrics.legLength + 10;
            leg.pixelRatio = 2;
            leg.legWidth = metrics.legWidth;
            leg.legLength = metrics.legLength;
        }
        layer.count = count;
        layer.metrics = &metrics;
        layer.atlas = &atlas;
        layer.rig = &rig;
        layer.dark = false;
        layer.skinStyle = StockingChartStyle::porcelain;
    }

    ChartMetrics metrics;
    LegBakeAtlas atlas;
    LegRig rig;
    // Storage for the levels. It is not connected to the layer until a test assigns it, which has
    // to happen after the values are filled in.
    std::vector<double> levels;
    LegsLayer layer;
};

TEST(StockingPreparedLeg, UsesBakedLegIndexModuloTheAtlasAndTheChartsGeometry)
{
    LegsChart chart(8, 3);
    // Two levels for eight legs: the legs from index 2 on have no entry and must come out bare.
    chart.levels = {0.3, 0.6};
    chart.layer.levels = chart.levels;
    for (int i = 0; i < 8; ++i) {
        const PreparedLeg leg = prepareLeg(chart.layer, i);
        // With three baked legs the atlas repeats, so leg 7 uses baked leg 7 % 3 = 1. The pointers
        // are compared because the leg refers to the atlas entry and does not copy it.
        EXPECT_EQ(leg.baked, &chart.atlas.legs[static_cast<std::size_t>(i % 3)]) << i;
        EXPECT_DOUBLE_EQ(leg.centerX, chart.metrics.legCenter(i)) << i;
        EXPECT_EQ(leg.mirrored, i % 2 == 1) << i; // eight legs stand in pairs
        EXPECT_EQ(leg.stockingLevel, i == 0 ? 0.3 : i == 1 ? 0.6 : 0.0) << i;
        EXPECT_EQ(leg.bounds, leg.outline.boundingRect());
    }
    // A level above 0.14 adds the cuff's rows to the skin mesh.
    EXPECT_GT(prepareLeg(chart.layer, 1).meshRows.size(), prepareLeg(chart.layer, 2).meshRows.size());
}

TEST(StockingWarpedMesh, SevenColumnsPerRowMappedThroughTheBakedLegsOwnSize)
{
    LegsChart chart(6);
    // A copy, so the sizes set next leave the atlas untouched.
    BakedLeg baked = chart.atlas.legs[0];
    // An older bake of another size: the texture is sampled in its own mapping.
    baked.legWidth = 10;
    baked.legLength = 100;
    baked.originX = 24.5;
    baked.baseY = 110;
    const LegPose pose = LegPose::rest(0);
    const std::vector<double> rows = {-0.014, 0, 0.5, 1};
    const WarpedMesh mesh = buildWarpedMesh(baked, pose, pose, rows, kMap, 0);
    ASSERT_EQ(mesh.positions.size(), 28u);
    ASSERT_EQ(mesh.texCoords.size(), 28u);
    // Four rows of seven columns make 28 vertices. Between them lie 3 * 6 = 18 cells of two
    // triangles, so 36 triangles with 108 indices.
    ASSERT_EQ(mesh.indices.size(), 6u * 6u * 3u);

    const LegEdges mid = pose.sample(0.5, 0);
    // The outer two columns lie 0.28 leg widths beyond the edges of the leg, and the other five
    // divide its width into quarters.
    const std::array<double, 7> us = {mid.left - 0.28,
                                      mid.left,
                                      mid.left + (mid.right - mid.left) * 0.25,
                                      mid.left + (mid.right - mid.left) * 0.5,
                                      mid.left + (mid.right - mid.left) * 0.75,
                                      mid.right,
                                      mid.right + 0.28};
    for (std::size_t j = 0; j < 7; ++j) {
        // Row 2 is the height 0.5, so its vertices are 14 to 20.
        const QPointF position = mesh.positions[2 * 7 + j];
        const QPointF tex = mesh.texCoords[2 * 7 + j];
        EXPECT_NEAR(position.x(), kMap.xOf(us[j]), 1e-9) << j;
        EXPECT_NEAR(position.y(), kMap.yOf(0.5), 1e-9) << j;
        // Positions use the chart's mapping, but texture coordinates use the size stored in the
        // baked leg, times its pixel ratio of 2. At height 0.5 that gives (110 - 50) * 2 = 120,
        // whatever the size of the chart.
        EXPECT_NEAR(tex.x(), (24.5 + us[j] * 10) * 2, 1e-9) << j;
        EXPECT_NEAR(tex.y(), (110 - 0.5 * 100) * 2, 1e-9) << j;
    }
    // The row below the foot keeps its raw height.
    EXPECT_NEAR(mesh.positions[0].y(), kMap.yOf(-0.014), 1e-9);
    EXPECT_NEAR(mesh.texCoords[0].y(), (110 + 0.014 * 100) * 2, 1e-9);
    // The first cell's triangles: (v, v + 7, v + 8) and (v, v + 8, v + 1).
    const std::vector<std::uint16_t> firstCell(mesh.indices.begin(), mesh.indices.begin() + 6);
    EXPECT_EQ(firstCell, (std::vector<std::uint16_t>{0, 7, 8, 0, 8, 1}));
    // The last cell (v = 19) ends on (v, v + 8, v + 1).
    EXPECT_EQ(std::vector<std::uint16_t>(mesh.indices.end() - 3, mesh.indices.end()),
              (std::vector<std::uint16_t>{19, 27, 20}));
    // A single row has no second one to form cells with, so no triangles come out.
    EXPECT_TRUE(buildWarpedMesh(baked, pose, pose, std::vector<double>{0.2}, kMap, 0).indices.empty());
}

TEST(StockingLegsRepaint, ComparesTheLooksLevelsVersionAtlasAndSizeButNotTheRig)
{
    LegsChart chart(6);
    LegsChart other(6);
    const LegsLayer base = chart.layer;
    EXPECT_FALSE(legsNeedRepaint(base, base));

    LegsLayer moved = base;
    // The two layers now have different rigs, one of them poked and ticked, and their levels have
    // been reassigned. None of this may ask for a repaint here, as the message below explains.
    moved.rig = &other.rig;
    chart.rig.poke(2, 1, 1, 1, 0.5);
    chart.rig.tick(0.016);
    chart.levels = {0.4};
    moved.levels = chart.levels;
    EXPECT_FALSE(legsNeedRepaint(base, moved)) << "rig and levels repaint through the rig's signal";

    // The base has a plumpness of 0.2. A difference of 0.0001 in either direction counts as equal,
    // and 0.0002 calls for a repaint.
    for (const double p : {0.2001, 0.1999}) {
        LegsLayer l = base;
        l.plumpness = p;
        EXPECT_FALSE(legsNeedRepaint(base, l)) << p;
    }
    for (const double p : {0.2002, 0.1998}) {
        LegsLayer l = base;
        l.plumpness = p;
        EXPECT_TRUE(legsNeedRepaint(base, l)) << p;
    }

    const ChartMetrics wider = ChartMetrics::compute(6, {400, 284}, 0.2);
    // A second object with the same values, so a comparison by address would wrongly report a
    // change in the "equal metrics" case.
    const ChartMetrics sameSize = ChartMetrics::compute(6, {360, 284}, 0.2);
    LegBakeAtlas otherAtlas;
    struct Change {
        const char *name;
        std::function<void(LegsLayer &)> apply;
        bool expected;
    };
    // Levels are compared through levelsVersion, so code that changes the levels has to raise it
    // if this comparison is to notice.
    const std::vector<Change> changes = {
        {"levelsVersion", [](LegsLayer &l) { l.levelsVersion++; }, true},
        {"count", [](LegsLayer &l) { l.count = 5; }, true},
        {"dark", [](LegsLayer &l) { l.dark = true; }, true},
        {"style", [](LegsLayer &l) { l.skinStyle = StockingChartStyle::sunlit; }, true},
        {"colour", [](LegsLayer &l) { l.stockingColor = StockingColorPreset::white; }, true},
        {"atlas", [&](LegsLayer &l) { l.atlas = &otherAtlas; }, true},
        {"size", [&](LegsLayer &l) { l.metrics = &wider; }, true},
        {"equal metrics", [&](LegsLayer &l) { l.metrics = &sameSize; }, false},
    };
    for (const Change &c : changes) {
        LegsLayer l = base;
        c.apply(l);
        EXPECT_EQ(legsNeedRepaint(base, l), c.expected) << c.name;
    }
}

TEST(StockingLegsPaint, WithoutAnAtlasNothingIsDrawn)
{
    LegsChart chart(6);
    chart.layer.atlas = nullptr;
    const QImage image = ::orvane::test::render::paintImage({360, 284}, 2, [&](QPainter &p) {
        paintStockingLegs(p, {360, 284}, chart.layer);
    });
    // Looks at every seventh pixel both ways, which is enough to hit a leg if one was drawn.
    // ASSERT stops at the first hit and avoids a flood of failures.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

TEST(StockingLegsPaint, ALegWithoutImagesIsFilledFlatInItsOutline)
{
    for (const bool dark : {false, true}) {
        LegsChart chart(6);
        chart.layer.dark = dark;
        chart.levels = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
        chart.layer.levels = chart.levels;
        // Makes sure the test really takes the path without images. With a valid baked leg the
        // colour checks below would say nothing about the flat fill.
        ASSERT_FALSE(chart.atlas.legs[0].valid());
        const QImage image = ::orvane::test::render::paintImage({360, 284}, 2, [&](QPainter &p) {
            paintStockingLegs(p, {360, 284}, chart.layer);
        });
        const QColor flat = QColor::fromRgba(flatLegColor(dark, StockingChartStyle::porcelain));
        for (int i = 0; i < 6; ++i) {
            const PreparedLeg leg = prepareLeg(chart.layer, i);
            // The edges are sampled from the live pose at 0.3 of the height, and their midpoint is
            // used because a leg may lean away from its centre line.
            const LegEdges at = leg.livePose.sample(0.3, leg.stockingLevel);
            const QPointF inside(leg.centerX + (at.left + at.right) / 2 * chart.metrics.legWidth,
                                 chart.metrics.baselineY - 0.3 * chart.metrics.legLength);
            // The image has two pixels per logical pixel, hence the factor 2. The colour must
            // match exactly, so the sampled point has to lie well inside the outline.
            EXPECT_EQ(image.pixelColor((inside * 2).toPoint()), flat) << "leg " << i << " dark " << dark;
        }
        // Outside the legs nothing is drawn.
        EXPECT_EQ(qAlpha(image.pixel(4, 4)), 0);
    }
}

TEST(StockingLegEffects, SheenSkindentationAndStrapMetalFollowTheirRules)
{
    // Without tilt the sheen has no strength and rests at 0.42. A tilt of 0.2 takes it right to
    // 0.65 and one of -0.5 takes it left to 0.2.
    const SheenPlacement still = sheenPlacement(0, false);
    EXPECT_DOUBLE_EQ(still.position, 0.42);
    EXPECT_DOUBLE_EQ(still.strength, 0);
    const SheenPlacement most = sheenPlacement(0.2, false);
    EXPECT_NEAR(most.strength, 0.76, 1e-12);
    EXPECT_NEAR(most.position, 0.65, 1e-12); // a positive tilt moves it right
    EXPECT_NEAR(sheenPlacement(-0.5, true).position, 0.2, 1e-12);

    EXPECT_EQ(skindentationStrength(0.36), 0);
    // The strength is 0 at 0.36, reaches one half at 0.52 and is full by 0.7.
    EXPECT_NEAR(skindentationStrength(0.52), 0.5, 1e-12);
    EXPECT_EQ(skindentationStrength(0.7), 1);

    for (const StockingColorPreset preset : allStockingColorPresets) {
        // The four presets named here get the silver metal and rivet, and the rest get the warm
        // pair. A preset added to the list of all presets is expected to be warm unless it is also
        // named here.
        const bool silver = preset == StockingColorPreset::white || preset == StockingColorPreset::navy ||
                            preset == StockingColorPreset::violet || preset == StockingColorPreset::opaqueBlack;
        EXPECT_EQ(strapMetalColor(preset), silver ? 0xFFDAD5E2u : 0xFFE0C2AEu);
        EXPECT_EQ(strapRivetColor(preset), silver ? 0xFF7B7587u : 0xFF8B6B58u);
    }

    // The cuff is a quadratic curve with its control point at (5, 4). At 0.28 the ends add nothing
    // to y, which leaves 2 * 0.72 * 0.28 * 4 = 1.61, and x runs evenly to 2.8.
    const CuffLine cuff{{0, 0}, {5, 4}, {10, 0}, 0.5, 0.5};
    EXPECT_EQ(cuffPointAt(cuff, 0), QPointF(0, 0));
    EXPECT_EQ(cuffPointAt(cuff, 1), QPointF(10, 0));
    EXPECT_NEAR(cuffPointAt(cuff, 0.28).x(), 2.8, 1e-12);
    EXPECT_NEAR(cuffPointAt(cuff, 0.28).y(), 2 * 0.72 * 0.28 * 4, 1e-12);
}

TEST(StockingCuffLine, SagsInTheMiddleAndTiltsWithThePosesScale)
{
    const LegPose pose = LegPose::rest(0);
    const CuffLine cuff = cuffLine(pose, kMap, 0.5);
    const LegEdges at = pose.sample(0.5, 0.5);
    const double w = (at.right - at.left) * kMap.legWidth;
    // The tilt grows with the width of the leg and the scale of the pose, is expressed as a share
    // of the leg's length, and stops at 0.028 either way. One end is raised by it and the other
    // lowered, so their mean stays at the level of 0.5.
    const double m = std::clamp(w * 0.072 * pose.scale() / kMap.legLength, -0.028, 0.028);
    EXPECT_NEAR(cuff.tLeft, 0.5 + m, 1e-12);
    EXPECT_NEAR(cuff.tRight, 0.5 - m, 1e-12);
    // The control point hangs below the middle of the line between the ends by 0.145 of the width,
    // but by no less than 3.4 px. The minimum applies to legs narrower than about 23.4 px.
    EXPECT_NEAR(cuff.control.y() - (cuff.left.y() + cuff.right.y()) / 2, std::max(3.4, 0.145 * w), 1e-9);
    // Pose 5 slants the other way.
    const CuffLine other = cuffLine(LegPose::rest(5), kMap, 0.5);
    EXPECT_LT(other.tLeft, other.tRight);
    EXPECT_GT(cuff.tLeft, cuff.tRight);
}

} // namespace
} // namespace orvane::settings
