#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"
#include "features/settings/presentation/stocking_chart/leg_baker_parts.h"
#include "features/settings/presentation/stocking_chart/leg_texture_baker.h"
#include "shared/design/canvas/top_fade.h"
#include "support/log_capture.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <cmath>

using namespace orvane::settings;

namespace {

// The pixel of the rest-pose point (u, t), by the texture contract.
QRgb texel(const QImage &image, const BakedLeg &leg, double u, double t)
{
    const int x = int(std::floor((leg.originX + u * leg.legWidth) * leg.pixelRatio));
    const int y = int(std::floor((leg.baseY - t * leg.legLength) * leg.pixelRatio));
    return image.pixel(x, y);
}

// The leg's mid-line at t, in leg widths.
double middle(const LegPose &pose, double t)
{
    const LegEdges e = pose.sample(t);
    return (e.left + e.right) / 2;
}

int luminance(QRgb c)
{
    return qGray(c);
}

} // namespace

TEST(LegTextureBaker, ImageSizeOriginAndBaseFollowTheLegsExtent)
{
    const LegTextureBaker baker(false, StockingChartStyle::sunlit, StockingColorPreset::black);
    const BakedLeg leg = baker.bakeLeg(false, LegPose::rest(0), 2, 200, 20);
    ASSERT_TRUE(leg.valid());
    EXPECT_EQ(leg.skinImage.size(), QSize(196, 440));
    EXPECT_EQ(leg.stockingImage.size(), QSize(196, 440));
    EXPECT_EQ(leg.skinImage.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_DOUBLE_EQ(leg.originX, 49);
    EXPECT_DOUBLE_EQ(leg.baseY, 210);
    EXPECT_DOUBLE_EQ(leg.pixelRatio, 2);
    EXPECT_DOUBLE_EQ(leg.legWidth, 20);
    EXPECT_DOUBLE_EQ(leg.legLength, 200);

    // A full pose wider than ±1.6 widens the image and moves the origin.
    const LegPose plump = LegPose::rest(0).withPlumpness(false, 1.0);
    double minLeft = -1.6, maxRight = 1.6;
    for (int i = 0; i <= 24; ++i) {
        minLeft = std::min(minLeft, plump.sampleRaw(i / 24.0).left);
        maxRight = std::max(maxRight, plump.sampleRaw(i / 24.0).right);
    }
    const BakedLeg wide = baker.bakeLeg(false, plump, 2, 200, 20);
    EXPECT_DOUBLE_EQ(wide.originX, (0.85 - minLeft) * 20);
    EXPECT_EQ(wide.skinImage.width(), int(std::ceil((maxRight - minLeft + 1.7) * 20 * 2)));
}

TEST(LegTextureBaker, AVanishingLegWidthStillGivesImagesOfFourPixels)
{
    const LegTextureBaker baker(true, StockingChartStyle::porcelain, StockingColorPreset::navy);
    const BakedLeg leg = baker.bakeLeg(true, LegPose::rest(3), 1.5, 112, 0.01);
    ASSERT_TRUE(leg.valid());
    EXPECT_EQ(leg.skinImage.width(), 4);
    EXPECT_EQ(leg.stockingImage.width(), 4);
    EXPECT_EQ(leg.skinImage.height(), int(std::ceil(132 * 1.5)));
}

TEST(LegTextureBaker, AnImageThatCannotBeAllocatedLeavesTheLegInvalid)
{
    const LegTextureBaker baker(false, StockingChartStyle::sunlit, StockingColorPreset::black);
    BakedLeg leg;
    EXPECT_NO_THROW(leg = baker.bakeLeg(false, LegPose::rest(0), 3, 1e6, 20));
    EXPECT_FALSE(leg.valid());
    EXPECT_TRUE(leg.skinImage.isNull());
    EXPECT_TRUE(leg.stockingImage.isNull());
}

TEST(LegTextureBaker, AnAtlasWithFailedLegsLogsOnce)
{
    ChartMetrics metrics = ChartMetrics::compute(4, QSizeF(360, 284), 0.2);
    metrics.legLength = 1e6; // far beyond any image
    const BakeCacheKey key =
        BakeCacheKey::make(metrics.size, 2, false, StockingChartStyle::sunlit, StockingColorPreset::black, 0.2, 4);
    orvane::test::LogCapture log;
    LegBakeAtlas atlas;
    EXPECT_NO_THROW(atlas = LegBakeAtlas::bake(StockingColorPreset::black, key, metrics, false,
                                               StockingChartStyle::sunlit, 2, 0.2));
    ASSERT_EQ(atlas.legs.size(), 4u);
    for (const BakedLeg &leg : atlas.legs)
        EXPECT_FALSE(leg.valid());
    const auto lines = log.of(QStringLiteral("orvane.settings.stocking"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, QtWarningMsg);
}

// The top fade clears the leg towards its top, from fully kept at 0.85 (light)
// or 0.8 (dark) to gone at 0.992 or 0.99, on the shared fade curve.
TEST(LegTextureBaker, TheTopFadeBandDependsOnTheTheme)
{
    const double legLength = 200, legWidth = 20, ratio = 2;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const LegTextureBaker baker(dark, StockingChartStyle::porcelain, StockingColorPreset::black);
        const LegPose pose = LegPose::rest(0);
        const BakedLeg leg = baker.bakeLeg(false, pose, ratio, legLength, legWidth);
        ASSERT_TRUE(leg.valid());
        const double mid = middle(pose, 0.9);
        const int x = int(std::floor((leg.originX + mid * legWidth) * ratio));
        for (double t : {0.5, 0.78, 0.8, 0.82, 0.85, 0.9, 0.95, 0.98, 0.991, 0.995}) {
            SCOPED_TRACE(t);
            const int y = int(std::floor((leg.baseY - t * legLength) * ratio));
            // The fade's value at the pixel's centre.
            const double centreT = (leg.baseY - (y + 0.5) / ratio) / legLength;
            const int expected = int(std::lround(255 * orvane::canvas::topFadeFactorAtT(dark, centreT)));
            EXPECT_NEAR(qAlpha(leg.skinImage.pixel(x, y)), expected, 3);
            EXPECT_NEAR(qAlpha(leg.stockingImage.pixel(x, y)), expected, 3);
        }
        // The band's ends by theme: dark already fades at 0.84, light not yet.
        const QRgb at84 = texel(leg.skinImage, leg, mid, 0.84);
        if (dark) {
            EXPECT_LT(qAlpha(at84), 240);
        } else {
            EXPECT_EQ(qAlpha(at84), 255);
        }
    }
}

// Sheer stockings let the skin show through; the opaque one hides it: inside
// the leg its picture is only the fabric's own dark tones.
TEST(LegTextureBaker, OnlyTheOpaqueStockingHidesTheSkin)
{
    const double legLength = 200, legWidth = 20, ratio = 2;
    const LegPose pose = LegPose::rest(1);
    for (StockingChartStyle style : allStockingChartStyles) {
        SCOPED_TRACE(int(style));
        const LegTextureBaker sheer(false, style, StockingColorPreset::black);
        const LegTextureBaker opaque(false, style, StockingColorPreset::opaqueBlack);
        const BakedLeg sheerLeg = sheer.bakeLeg(false, pose, ratio, legLength, legWidth);
        const BakedLeg opaqueLeg = opaque.bakeLeg(false, pose, ratio, legLength, legWidth);
        ASSERT_TRUE(sheerLeg.valid());
        ASSERT_TRUE(opaqueLeg.valid());
        const StockingColorSpec sheerSpec =
            StockingColorSpec::of(StockingColorPreset::black, false, style == StockingChartStyle::sunlit);
        const StockingColorSpec opaqueSpec =
            StockingColorSpec::of(StockingColorPreset::opaqueBlack, false, style == StockingChartStyle::sunlit);
        for (double t : {0.2, 0.45, 0.7}) {
            SCOPED_TRACE(t);
            const double u = middle(pose, t);
            const QRgb skin = texel(sheerLeg.skinImage, sheerLeg, u, t);
            const QRgb sheerPixel = texel(sheerLeg.stockingImage, sheerLeg, u, t);
            const QRgb opaquePixel = texel(opaqueLeg.stockingImage, opaqueLeg, u, t);
            EXPECT_EQ(qAlpha(opaquePixel), 255);
            // Through the sheer fabric the skin lightens it well above the
            // fabric's face colour, and the fabric darkens the skin.
            EXPECT_GT(luminance(sheerPixel), luminance(sheerSpec.faceColor) + 40);
            EXPECT_LT(luminance(sheerPixel), luminance(skin) - 20);
            // The opaque fabric stays within its own tones, far from the skin.
            EXPECT_LE(luminance(opaquePixel), luminance(opaqueSpec.highlight) + 6);
            EXPECT_GT(luminance(skin) - luminance(opaquePixel), 120);
        }
    }
}

// The mirrored flag reaches only the skin (its blush and outer thigh shadow
// change sides): a stocking picture that does not change with it has no skin.
TEST(LegTextureBaker, TheOpaqueStockingPictureHasNoSkinLayer)
{
    const LegPose pose = LegPose::rest(2);
    for (bool dark : {false, true}) {
        for (StockingChartStyle style : allStockingChartStyles) {
            SCOPED_TRACE(testing::Message() << dark << int(style));
            const LegTextureBaker opaque(dark, style, StockingColorPreset::opaqueBlack);
            EXPECT_EQ(opaque.bakeLeg(false, pose, 2, 200, 20).stockingImage,
                      opaque.bakeLeg(true, pose, 2, 200, 20).stockingImage);
            for (StockingColorPreset preset : {StockingColorPreset::black, StockingColorPreset::white}) {
                const LegTextureBaker sheer(dark, style, preset);
                EXPECT_NE(sheer.bakeLeg(false, pose, 2, 200, 20).stockingImage,
                          sheer.bakeLeg(true, pose, 2, 200, 20).stockingImage);
            }
        }
    }
}

// The knit courses fade in from 2.4 to 4.8 device pixels between them and are
// left out at a fade of 0.05 or less.
TEST(LegTextureBaker, KnitCoursesFadeWithTheirDevicePitch)
{
    struct Case {
        double legLength;
        double ratio;
        double fade;
    };
    for (const Case &c : {Case{200, 2, 0.6077}, Case{150, 1.5, 0.0112}, Case{290, 3, 1.0}, Case{112, 1.5, 0.0112}}) {
        SCOPED_TRACE(testing::Message() << c.legLength << " at " << c.ratio);
        EXPECT_NEAR(orvane::settings::bake::knitFade(c.legLength, c.ratio), c.fade, 0.001);
    }
}

TEST(LegTextureBaker, TheFlatLegColourIsTheSkinsMidTone)
{
    for (bool dark : {false, true}) {
        for (StockingChartStyle style : allStockingChartStyles) {
            const QRgb flat = flatLegColor(dark, style);
            // An opaque, light, warm skin tone.
            EXPECT_EQ(qAlpha(flat), 255);
            EXPECT_GT(qRed(flat), qBlue(flat));
            EXPECT_GT(qGray(flat), 190);
        }
    }
    EXPECT_NE(flatLegColor(false, StockingChartStyle::sunlit), flatLegColor(true, StockingChartStyle::sunlit));
    EXPECT_NE(flatLegColor(false, StockingChartStyle::sunlit), flatLegColor(false, StockingChartStyle::porcelain));
}
