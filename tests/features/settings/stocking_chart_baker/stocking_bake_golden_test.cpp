/*
 * Bakes the same leg in each combination of theme, style and stocking, lays the pictures on the
 * card colour of their theme and compares the resulting contact sheets with stored golden images.
 * legZero produces the leg and onCard flattens it; the tests then collect cells and captions side
 * by side. Both lists grow in the same loop step, so a caption stays with its picture, and a
 * change in the loop order changes the sheet.
 */
#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"
#include "shared/design/render/render_harness.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace orvane::settings;
namespace render = orvane::test::render;

namespace {

// Written as 0xAARRGGBB; both cards are fully opaque, so a flattened cell has no transparency
// left.
constexpr QRgb kLightCard = 0xFFFFFFFF;
constexpr QRgb kDarkCard = 0xFF1F232B;
constexpr double kRatio = 2;

// Leg 0 of a six-leg chart of 360 × 284.4, as the chart bakes it.
BakedLeg legZero(bool dark, StockingChartStyle style, StockingColorPreset preset)
{
    // Pose and leg size both come from these metrics, with the same plumpness of 0.2 passed to
    // compute and poseFor; changing one alone would bake a leg that does not fit its layout.
    const ChartMetrics metrics = ChartMetrics::compute(6, QSizeF(360, 284.4), 0.2);
    const LegTextureBaker baker(dark, style, preset);
    return baker.bakeLeg(false, poseFor(0, metrics.paired, 0.2), kRatio, metrics.legLength, metrics.legWidth);
}

// The image on the card colour of its theme.
QImage onCard(const QImage &image, bool dark)
{
    // The leg picture is partly transparent, for instance in its top fade. Filling the cell first
    // lets those pixels blend with the card instead of with undefined memory.
    QImage cell(image.size(), QImage::Format_ARGB32_Premultiplied);
    cell.fill(QColor::fromRgba(dark ? kDarkCard : kLightCard));
    QPainter painter(&cell);
    painter.drawImage(0, 0, image);
    return cell;
}

} // namespace

// Every stocking on both skins and themes: sheer colours show the skin through
// them, the opaque black hides it, the white is pale, the glossy nude shines.
TEST(StockingBakeGolden, EveryStockingOfEveryLook)
{
    std::vector<QImage> cells;
    QStringList captions;
    for (bool dark : {false, true}) {
        for (StockingChartStyle style : allStockingChartStyles) {
            for (StockingColorPreset preset : allStockingColorPresets) {
                const BakedLeg leg = legZero(dark, style, preset);
                // A failed bake ends the test here, before an empty picture can reach the sheet.
                ASSERT_TRUE(leg.valid());
                cells.push_back(onCard(leg.stockingImage, dark));
                captions << QStringLiteral("%1/%2/%3")
                                .arg(stockingChartStyleId(style), stockingColorPresetId(preset),
                                     dark ? QStringLiteral("dark") : QStringLiteral("light"));
            }
        }
    }
    const QImage sheet = render::contactSheet(cells, 9, captions);
    EXPECT_TRUE(render::matchesGolden(sheet, QStringLiteral("stocking_bake_stockings"), 8, 0.004));
}

TEST(StockingBakeGolden, BareSkinsOfBothStylesAndThemes)
{
    std::vector<QImage> cells;
    QStringList captions;
    for (bool dark : {false, true}) {
        for (StockingChartStyle style : allStockingChartStyles) {
            // The baker needs some preset, but only skinImage is used below, so there is no loop
            // over presets and the captions leave the preset out.
            const BakedLeg leg = legZero(dark, style, StockingColorPreset::black);
            ASSERT_TRUE(leg.valid());
            cells.push_back(onCard(leg.skinImage, dark));
            captions << QStringLiteral("%1/%2").arg(stockingChartStyleId(style),
                                                    dark ? QStringLiteral("dark") : QStringLiteral("light"));
        }
    }
    const QImage sheet = render::contactSheet(cells, 4, captions);
    EXPECT_TRUE(render::matchesGolden(sheet, QStringLiteral("stocking_bake_skins"), 8, 0.004));
}
