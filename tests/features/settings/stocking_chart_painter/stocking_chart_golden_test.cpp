/*
 * Paints whole charts into images and compares them with stored golden pictures. A test fills in a
 * ChartPicture, and its render() computes metrics and scale, bakes the leg textures, puts the rig
 * into the wanted state and paints the legs and then the axes over a card colour. The layers point
 * to metrics, atlas and rig, which are locals of render(), so painting has to finish before it
 * returns. A change in either painter shows up here as a golden mismatch.
 */
#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"
#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/render/render_harness.h"
#include "shared/design/sticker_fonts.h"
#include "stocking_fixture.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::settings {
namespace {

using namespace ::orvane::test::render;

// Two device pixels per logical pixel, used for both the bake and the painted image, so the baked
// textures match the resolution they are drawn at.
constexpr qreal kDpr = 2;
constexpr int kTolerance = 10;
constexpr double kFraction = 0.004;

// One whole chart on its card: the legs layer under the axes layer, both with
// the chart's rest frames.
struct ChartPicture {
    std::vector<CacheStockingDatum> data;
    QSizeF size{360, 284};
    bool dark = false;
    StockingChartStyle style = StockingChartStyle::porcelain;
    StockingColorPreset preset = StockingColorPreset::black;
    double plumpness = 0.2;
    std::optional<int> activeIndex;
    std::optional<int> pressedIndex;
    std::optional<int> calloutIndex;
    // When false, neither the bake nor the leg painting takes place, which leaves the axes alone
    // on the card.
    bool legs = true;
    // When this is empty the rig stays as constructed, at rest.
    std::function<void(LegRig &)> motion; // the rig's state at the frame drawn

    QImage render() const
    {
        const int count = static_cast<int>(data.size());
        const ChartMetrics metrics = ChartMetrics::compute(count, size, plumpness);
        const ChartScale scale = computeScale(data);
        LegBakeAtlas atlas;
        if (legs) {
            // The key is made from the same values that go to the bake. Keep the two argument
            // lists in step, or the atlas would carry a key that does not describe it.
            const BakeCacheKey key = BakeCacheKey::make(size, kDpr, dark, style, preset, plumpness, count);
            atlas = LegBakeAtlas::bake(preset, key, metrics, dark, style, kDpr, plumpness);
        }
        LegRig rig(count);
        if (motion)
            motion(rig);

        // Takes its levels from the same scale that gives the axes their ceiling, so stocking
        // heights and tick values belong together.
        LegsLayer legsLayer;
        legsLayer.count = count;
        legsLayer.levels = scale.levels;
        legsLayer.dark = dark;
        legsLayer.skinStyle = style;
        legsLayer.stockingColor = preset;
        legsLayer.plumpness = plumpness;
        legsLayer.metrics = &metrics;
        legsLayer.atlas = &atlas;
        legsLayer.rig = &rig;

        const AppV2Palette &palette = dark ? AppV2Palette::dark() : AppV2Palette::light();
        AxesLayer axes;
        axes.data = data;
        axes.ceilingBytes = scale.ceiling;
        // Summed from the data shown, so the callout's percentage is a share of this chart's own
        // total.
        for (const CacheStockingDatum &d : data)
            axes.totalBytes += d.bytes;
        axes.dark = dark;
        axes.textColor = palette.textPrimary;
        axes.activeIndex = activeIndex;
        axes.pressedIndex = pressedIndex;
        axes.calloutIndex = calloutIndex;
        // The callout gets the level of its own leg, so that the bubble sits over the top of that
        // stocking. The index is not range-checked and must be below the number of data.
        axes.calloutLevel = calloutIndex ? scale.levels[static_cast<std::size_t>(*calloutIndex)] : 0;
        axes.metrics = &metrics;

        const QColor card = dark ? QColor::fromRgba(0xFF1F232B) : QColor(Qt::white);
        const QImage image = paintImage(
            size, kDpr,
            [&](QPainter &p) {
                if (legs)
                    paintStockingLegs(p, size, legsLayer);
                paintStockingAxes(p, size, axes);
            },
            card);
        // The atlas may be released only now: the legs layer points to it, and paintImage has run
        // the drawing callback by the time it hands back the image.
        atlas.dispose();
        return image;
    }
};

class StockingChartGolden : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerStickerFonts(); }
};

TEST_F(StockingChartGolden, SixLegsAtRestInEachStyleAndBrightness)
{
    for (const StockingChartStyle style : allStockingChartStyles) {
        for (const bool dark : {false, true}) {
            ChartPicture chart;
            chart.data = test::localCacheData();
            chart.style = style;
            chart.dark = dark;
            // Style and brightness both go into the name, so each combination is compared with a
            // golden of its own.
            const QString name =
                QStringLiteral("stocking_chart_%1_%2")
                    .arg(stockingChartStyleId(style), dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(matchesGolden(chart.render(), name, kTolerance, kFraction));
        }
    }
}

TEST_F(StockingChartGolden, CalloutsAtBothEndsWithTheHighlightedAndPressedLabels)
{
    std::vector<QImage> cells;
    for (const bool dark : {false, true}) {
        ChartPicture left;
        left.data = test::localCacheData();
        left.legs = false;
        left.dark = dark;
        left.activeIndex = 0;
        left.calloutIndex = 0;
        cells.push_back(left.render());

        // Starts as a copy of the left chart, so the highlight on leg 0 has to be cleared before
        // leg 5 is shown as pressed.
        ChartPicture right = left;
        right.activeIndex.reset();
        right.pressedIndex = 5;
        right.calloutIndex = 5;
        // This datum has no files, so its callout shows the no-cache wording where the left one
        // shows a size and a share.
        right.data[5].detailLabel = QStringLiteral("其他缓存");
        cells.push_back(right.render());
    }
    EXPECT_TRUE(matchesGolden(contactSheet(cells, 2), QStringLiteral("stocking_axes_callouts"), kTolerance, kFraction));
}

TEST_F(StockingChartGolden, EightLegsInTheSmallType)
{
    ChartPicture chart;
    chart.data = test::localCacheData();
    std::vector<CacheStockingDatum> more = test::localCacheData();
    // Entries 0 and 3 are turned into two further categories with keys and labels of their own,
    // which makes eight legs from the six of the fixture.
    more[0].key = QStringLiteral("cloud-images");
    more[0].label = QStringLiteral("云图");
    more[0].bytes = 12 * 1024 * 1024;
    more[3].key = QStringLiteral("cloud-videos");
    more[3].label = QStringLiteral("云视频");
    chart.data.push_back(more[0]);
    chart.data.push_back(more[3]);
    chart.size = {320, 284}; // 254.5 px of span for eight legs: slots under 36 px
    chart.style = StockingChartStyle::sunlit;
    chart.preset = StockingColorPreset::white;
    // Index 6 is the first of the two added entries, so the highlight is also seen on a label in
    // the small type.
    chart.activeIndex = 6;
    EXPECT_TRUE(matchesGolden(chart.render(), QStringLiteral("stocking_chart_eight_small"), kTolerance, kFraction));
}

TEST_F(StockingChartGolden, AllZerosShowBareLegsDashesAndNoTickLabels)
{
    ChartPicture chart;
    chart.data = test::localCacheData();
    for (CacheStockingDatum &d : chart.data) {
        // Bytes and file count are both cleared, because the callout decides on files while the
        // levels are computed from the data as a whole.
        d.bytes = 0;
        d.fileCount = 0;
    }
    EXPECT_TRUE(matchesGolden(chart.render(), QStringLiteral("stocking_chart_all_zero"), kTolerance, kFraction));
}

TEST_F(StockingChartGolden, LegsMidMotionPressBlushLeanAndShine)
{
    ChartPicture chart;
    chart.data = test::localCacheData();
    chart.style = StockingChartStyle::sunlit;
    chart.preset = StockingColorPreset::glossyNude;
    chart.motion = [](LegRig &rig) {
        rig.poke(0, 1, 1, 1, 0.5);
        rig.startPan(3, 0.6, 0.35);
        rig.updateDirectionalRub(3, -0.8, 1, -2, 0.35); // rubbed from the right: pressed, tilted
        rig.updateStockingPull(4, 0.3, 0.12, 0, 0.3);   // stocking dragged up
        // Nine steps of 1/60 s advance the rig by 0.15 s, which catches the motion before it
        // settles. The fixed step, in place of a clock, makes the picture repeatable.
        for (int i = 0; i < 9; ++i)
            rig.tick(1.0 / 60);
    };
    EXPECT_TRUE(matchesGolden(chart.render(), QStringLiteral("stocking_chart_mid_motion"), kTolerance, kFraction));
}

} // namespace
} // namespace orvane::settings
