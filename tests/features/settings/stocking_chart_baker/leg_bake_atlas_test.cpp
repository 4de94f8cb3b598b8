/*
 * Covers the bake cache key and the atlas of baked leg pictures it identifies. The key tests
 * compare pairs of keys around rounding limits, then check which fields sameLook takes into
 * account. The atlas tests follow the chart's own order of work: ChartMetrics::compute gives the
 * sizes, BakeCacheKey::make takes metrics.size, and LegBakeAtlas::bake gets both along with the
 * same look, ratio and plumpness that went into the key. Legs baked directly with LegTextureBaker
 * serve as the reference for what the atlas should hold, and the last test covers releasing the
 * images.
 */
#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"

#include <gtest/gtest.h>

using namespace orvane::settings;

namespace {

// Theme, style and preset are fixed here, so two keys can differ only through the size, ratio,
// plumpness or leg count passed in.
BakeCacheKey keyOf(double width, double ratio, double plumpness, int legCount = 6, double height = 284)
{
    return BakeCacheKey::make(QSizeF(width, height), ratio, false, StockingChartStyle::sunlit,
                              StockingColorPreset::black, plumpness, legCount);
}

} // namespace

TEST(BakeCacheKey, QuantisesSizeRatioAndPlumpness)
{
    struct Case {
        const char *what;
        BakeCacheKey a;
        BakeCacheKey b;
        bool equal;
    };
    // Each pair sits on one side or both sides of a rounding limit. Sizes and ratios count in
    // halves: 320.2 doubles to 640.4 and stays at 640, while 320.3 doubles to 640.6 and becomes
    // 641. Ratios are first held between 1.5 and 3, which is why 1.0 equals 1.5 and 3.5 equals
    // 3.0.
    const Case cases[] = {
        {"320.0 vs 320.2 px wide", keyOf(320.0, 2, 0.2), keyOf(320.2, 2, 0.2), true},
        {"320.0 vs 320.3 px wide", keyOf(320.0, 2, 0.2), keyOf(320.3, 2, 0.2), false},
        {"ratio 1.0 vs 1.5", keyOf(320, 1.0, 0.2), keyOf(320, 1.5, 0.2), true},
        {"ratio 3.5 vs 3.0", keyOf(320, 3.5, 0.2), keyOf(320, 3.0, 0.2), true},
        {"ratio 2.0 vs 2.2", keyOf(320, 2.0, 0.2), keyOf(320, 2.2, 0.2), true},
        {"ratio 2.0 vs 2.3", keyOf(320, 2.0, 0.2), keyOf(320, 2.3, 0.2), false},
        {"plumpness 0.196 vs 0.204", keyOf(320, 2, 0.196), keyOf(320, 2, 0.204), true},
        {"plumpness 0.204 vs 0.206", keyOf(320, 2, 0.204), keyOf(320, 2, 0.206), false},
        {"height 284.2 vs 284.3", keyOf(320, 2, 0.2, 6, 284.2), keyOf(320, 2, 0.2, 6, 284.3), false},
        {"5 vs 6 legs", keyOf(320, 2, 0.2, 5), keyOf(320, 2, 0.2, 6), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Equal keys must hash alike or a hash lookup would miss them. Unequal keys may collide,
        // so nothing is asked of their hashes here.
        if (c.equal) {
            EXPECT_EQ(qHash(c.a), qHash(c.b));
        }
    }

    const BakeCacheKey k = keyOf(320.3, 1.0, 0.206);
    EXPECT_EQ(k.widthHalves, 641);
    EXPECT_EQ(k.heightHalves, 568);
    EXPECT_EQ(k.pixelRatioHalves, 3);
    EXPECT_EQ(keyOf(320, 3.5, 0.2).pixelRatioHalves, 6);
    EXPECT_EQ(k.plumpnessPercent, 21);
    EXPECT_EQ(keyOf(320, 2, 0.196).plumpnessPercent, 20);
    EXPECT_EQ(keyOf(320, 2, 0.204).plumpnessPercent, 20);
    // Halves round away from zero.
    EXPECT_EQ(keyOf(320.25, 2, 0.2).widthHalves, 641);
    // 0.205 is 20.5 percent, which goes up to 21.
    EXPECT_EQ(keyOf(320, 2, 0.205).plumpnessPercent, 21);
}

TEST(BakeCacheKey, SameLookIgnoresOnlyTheSize)
{
    const BakeCacheKey base = keyOf(320, 2, 0.2);
    // Width and height both change here, and the look still counts as the same.
    EXPECT_TRUE(base.sameLook(keyOf(400, 2, 0.2, 6, 300)));
    EXPECT_FALSE(base.sameLook(keyOf(320, 3, 0.2)));
    EXPECT_FALSE(base.sameLook(keyOf(320, 2, 0.5)));
    EXPECT_FALSE(base.sameLook(keyOf(320, 2, 0.2, 4)));
    // keyOf cannot vary theme, style or preset, so these are set on a copy. The copy is taken
    // afresh from base before the next field, so one difference is tested at a time.
    BakeCacheKey other = base;
    other.isDark = true;
    EXPECT_FALSE(base.sameLook(other));
    other = base;
    other.style = StockingChartStyle::porcelain;
    EXPECT_FALSE(base.sameLook(other));
    other = base;
    other.preset = StockingColorPreset::white;
    EXPECT_FALSE(base.sameLook(other));
    // At this point other differs from base by the preset alone, so the preset has to reach the
    // hash.
    EXPECT_NE(qHash(base), qHash(other));
}

TEST(LegBakeAtlas, BakesOneLegPerDatumAndAtLeastOne)
{
    // A count of 0 still expects one leg, since max(0, 1) is 1.
    for (int count : {0, 1, 6}) {
        SCOPED_TRACE(count);
        const ChartMetrics metrics = ChartMetrics::compute(count, QSizeF(360, 284.4), 0.2);
        const BakeCacheKey key = BakeCacheKey::make(metrics.size, 2, false, StockingChartStyle::sunlit,
                                                    StockingColorPreset::black, 0.2, count);
        const LegBakeAtlas atlas =
            LegBakeAtlas::bake(StockingColorPreset::black, key, metrics, false, StockingChartStyle::sunlit, 2, 0.2);
        EXPECT_EQ(atlas.key, key);
        // Stops here on a wrong count, because the loop below would pass without checking anything
        // on an empty list.
        ASSERT_EQ(int(atlas.legs.size()), std::max(count, 1));
        for (const BakedLeg &leg : atlas.legs) {
            EXPECT_TRUE(leg.valid());
            EXPECT_DOUBLE_EQ(leg.legWidth, metrics.legWidth);
            EXPECT_DOUBLE_EQ(leg.legLength, metrics.legLength);
        }
    }
}

// Leg i wears pose i mod 6, mirrored when it is the odd leg of a pair: the
// baked pictures of a paired chart differ from those of the same legs alone.
TEST(LegBakeAtlas, PairedOddLegsAreBakedMirrored)
{
    const ChartMetrics metrics = ChartMetrics::compute(6, QSizeF(360, 284.4), 0.6);
    // Without pairing no leg would be mirrored and the comparison below would prove nothing.
    ASSERT_TRUE(metrics.paired);
    const BakeCacheKey key =
        BakeCacheKey::make(metrics.size, 2, false, StockingChartStyle::porcelain, StockingColorPreset::black, 0.6, 6);
    const LegBakeAtlas atlas =
        LegBakeAtlas::bake(StockingColorPreset::black, key, metrics, false, StockingChartStyle::porcelain, 2, 0.6);
    const LegTextureBaker baker(false, StockingChartStyle::porcelain, StockingColorPreset::black);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const BakedLeg expected =
            baker.bakeLeg(i % 2 == 1, poseFor(i, true, 0.6), 2, metrics.legLength, metrics.legWidth);
        // The same leg as a chart without pairs would bake it: never mirrored, and with the
        // unpaired pose.
        const BakedLeg unpaired = baker.bakeLeg(false, poseFor(i, false, 0.6), 2, metrics.legLength, metrics.legWidth);
        EXPECT_EQ(atlas.legs[std::size_t(i)].skinImage, expected.skinImage);
        EXPECT_EQ(atlas.legs[std::size_t(i)].stockingImage, expected.stockingImage);
        // Leg 0 is the even one of its pair and looks the same either way; leg 1 is mirrored, so
        // its skin must differ from the unpaired one.
        EXPECT_EQ(atlas.legs[std::size_t(i)].skinImage == unpaired.skinImage, i == 0);
    }
}

TEST(LegBakeAtlas, DisposeReleasesEveryImageAndASecondDisposeDoesNothing)
{
    const ChartMetrics metrics = ChartMetrics::compute(2, QSizeF(300, 200), 0.2);
    const BakeCacheKey key =
        BakeCacheKey::make(metrics.size, 1.5, true, StockingChartStyle::porcelain, StockingColorPreset::white, 0.2, 2);
    LegBakeAtlas atlas =
        LegBakeAtlas::bake(StockingColorPreset::white, key, metrics, true, StockingChartStyle::porcelain, 1.5, 0.2);
    const QImage kept = atlas.legs[0].skinImage; // a second owner keeps its pixels
    EXPECT_FALSE(atlas.disposed());
    atlas.dispose();
    EXPECT_TRUE(atlas.disposed());
    for (const BakedLeg &leg : atlas.legs) {
        EXPECT_TRUE(leg.skinImage.isNull());
        EXPECT_TRUE(leg.stockingImage.isNull());
    }
    atlas.dispose();
    EXPECT_TRUE(atlas.disposed());
    // QImage shares its pixels between copies, so dispose may drop the atlas's reference but must
    // not touch pixels another copy still holds.
    EXPECT_FALSE(kept.isNull());
}
