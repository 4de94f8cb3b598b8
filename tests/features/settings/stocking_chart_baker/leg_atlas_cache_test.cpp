/*
 * Checks when LegAtlasCache starts a bake, which result it shows and when it gives an atlas back.
 * A call to ensure() returns the atlas to draw now, possibly an older one or null, and may start a
 * bake on a worker thread; the result lands later through the event loop. Atlases that are
 * replaced wait for frameDrawn(), while results no longer wanted are released as they land. The
 * bakes take real time and are waited for, but the resize delay runs on a manual clock, so tests
 * step it to the millisecond.
 */
#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace orvane::settings;
using orvane::test::waitUntil;

namespace {

constexpr int kWaitMs = 60000; // a sanitised bake on a busy machine

class LegAtlasCacheTest : public ::testing::Test {
protected:
    // Runs after all members exist, so the manual clock is in place before the cache is made.
    LegAtlasCacheTest() { makeCache(); }

    void makeCache()
    {
        cache = std::make_unique<LegAtlasCache>();
        // Counts releases by address, which shows an atlas released twice, and copies the key,
        // which can still be read once the atlas is gone.
        cache->setReleaseObserver([this](const LegBakeAtlas *atlas) {
            ++releases[atlas];
            releasedKeys.push_back(atlas->key);
        });
    }

    // Height and the 0.2 are fixed, so between tests only width and leg count alter the size part
    // of the bake key.
    static ChartMetrics metricsOf(double width, int count = 2)
    {
        return ChartMetrics::compute(count, {width, 180}, 0.2);
    }

    const LegBakeAtlas *ensure(double width, LegAtlasCache::Look look = {}, double ratio = 1.5)
    {
        return cache->ensure(metricsOf(width), look, ratio);
    }

    // Waits until `landed` bakes have landed.
    bool landed(int count)
    {
        // The count runs from the cache's creation, so tests pass totals: landed(2) means one more
        // after landed(1). Dropped bakes are not counted.
        return waitUntil([&] { return cache->bakesLanded() >= count; }, kWaitMs);
    }

    int releaseCount() const
    {
        int n = 0;
        for (const auto &[atlas, times] : releases)
            n += times;
        return n;
    }

    orvane::test::ManualClock clock;
    std::map<const LegBakeAtlas *, int> releases;
    std::vector<BakeCacheKey> releasedKeys;
    // Declared last and so destroyed first: its destructor still calls the observer, which writes
    // to the containers above.
    std::unique_ptr<LegAtlasCache> cache;
};

LegAtlasCache::Look porcelain()
{
    LegAtlasCache::Look look;
    look.style = StockingChartStyle::porcelain;
    return look;
}

} // namespace

TEST_F(LegAtlasCacheTest, TheFirstEnsureBakesOnAWorkerAndAnEqualKeyReusesTheAtlas)
{
    QSignalSpy changed(cache.get(), &LegAtlasCache::atlasChanged);
    EXPECT_EQ(ensure(200), nullptr);
    EXPECT_EQ(cache->bakesStarted(), 1);
    EXPECT_EQ(ensure(200), nullptr); // still baking: nothing new starts
    EXPECT_EQ(cache->bakesStarted(), 1);
    ASSERT_TRUE(landed(1));
    EXPECT_EQ(changed.count(), 1);

    const LegBakeAtlas *atlas = cache->current();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->legs.size(), 2u);
    EXPECT_TRUE(atlas->legs[0].valid());
    EXPECT_EQ(atlas->key, BakeCacheKey::make({200, 180}, 1.5, false, StockingChartStyle::sunlit,
                                             StockingColorPreset::black, 0.2, 2));
    // Sizes are compared in rounded half pixels: 200.2 × 2 = 400.4 gives 400, the same as for 200.
    EXPECT_EQ(ensure(200.2), atlas); // the same half pixel
    EXPECT_EQ(cache->bakesStarted(), 1);
    cache->frameDrawn();
    EXPECT_EQ(releaseCount(), 0);
}

TEST_F(LegAtlasCacheTest, AChartWithoutDataBakesNothing)
{
    EXPECT_EQ(cache->ensure(metricsOf(200, 0), {}, 2), nullptr);
    EXPECT_EQ(cache->bakesStarted(), 0);
}

TEST_F(LegAtlasCacheTest, AnUnreportedRatioIsTakenAsTwo)
{
    cache->ensure(metricsOf(200), {}, 0);
    ASSERT_TRUE(landed(1));
    // A ratio of 0 is replaced by 2, kept as 4 halves. 2.1 × 2 = 4.2 rounds to 4 as well, so the
    // later call finds the same key and starts nothing.
    EXPECT_EQ(cache->current()->key.pixelRatioHalves, 4);
    EXPECT_DOUBLE_EQ(cache->current()->legs[0].pixelRatio, 2);
    EXPECT_EQ(cache->ensure(metricsOf(200), {}, 2.1), cache->current());
    EXPECT_EQ(cache->bakesStarted(), 1);
}

TEST_F(LegAtlasCacheTest, ANewLookBakesAtOnceAndTheOldAtlasLastsUntilTheNextFrame)
{
    ensure(200);
    ASSERT_TRUE(landed(1));
    // This pointer stays usable after the swap only until frameDrawn(); afterwards it serves just
    // as a map key.
    const LegBakeAtlas *old = cache->current();

    EXPECT_EQ(ensure(200, porcelain()), old); // drawn meanwhile
    EXPECT_EQ(cache->bakesStarted(), 2);      // no settling wait for a look
    ASSERT_TRUE(landed(2));
    ASSERT_NE(cache->current(), old);
    EXPECT_EQ(cache->current()->key.style, StockingChartStyle::porcelain);

    // Retired, still whole until a frame has been drawn with the new one.
    EXPECT_EQ(releaseCount(), 0);
    EXPECT_FALSE(old->disposed());
    EXPECT_TRUE(old->legs[0].valid());
    cache->frameDrawn();
    EXPECT_EQ(releases[old], 1);
    EXPECT_EQ(releaseCount(), 1);
    cache->frameDrawn();
    EXPECT_EQ(releaseCount(), 1);
}

TEST_F(LegAtlasCacheTest, AnOvertakenBakeIsDroppedWhenItLands)
{
    ensure(200);
    ASSERT_TRUE(landed(1));
    LegAtlasCache::Look white;
    white.preset = StockingColorPreset::white;
    LegAtlasCache::Look navy;
    navy.preset = StockingColorPreset::navy;

    ensure(200, white);
    ensure(200, navy);
    // The second request does not wait for the first: both bakes run at once, and the key asked
    // for last decides which one is shown.
    EXPECT_EQ(cache->bakesStarted(), 3);
    ASSERT_TRUE(landed(2));
    // The white bake lands too (before or after): it is released, never shown.
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::any_of(releasedKeys.begin(), releasedKeys.end(),
                               [](const BakeCacheKey &k) { return k.preset == StockingColorPreset::white; });
        },
        kWaitMs));
    EXPECT_EQ(cache->current()->key.preset, StockingColorPreset::navy);
    EXPECT_EQ(cache->bakesLanded(), 2);
    // Only the white one. The first atlas has been replaced but is not released, since no frame is
    // drawn in this test.
    EXPECT_EQ(releaseCount(), 1);

    // Asking for the drawn look again while another bake runs drops that one too.
    ensure(200, {});
    EXPECT_EQ(cache->bakesStarted(), 4);
    const LegBakeAtlas *navyAtlas = cache->current();
    // The drawn atlas already matches, so it is returned at once without a new bake, and the black
    // bake under way loses its claim.
    EXPECT_EQ(ensure(200, navy), navyAtlas);
    ASSERT_TRUE(waitUntil([&] { return releaseCount() == 2; }, kWaitMs));
    EXPECT_EQ(releasedKeys.back().preset, StockingColorPreset::black);
    EXPECT_EQ(cache->current(), navyAtlas);
    EXPECT_EQ(cache->bakesLanded(), 2);
}

TEST_F(LegAtlasCacheTest, AResizeBakesOnceTheSizeHasBeenStill)
{
    ensure(200);
    ASSERT_TRUE(landed(1));
    const LegBakeAtlas *old = cache->current();

    // Each new width restarts the settling delay, so ten steps 16 ms apart start no bake.
    for (int step = 1; step <= 10; ++step) {
        EXPECT_EQ(ensure(200 + step), old); // drawn stretched meanwhile
        clock.advance(16);
    }
    EXPECT_EQ(cache->bakesStarted(), 1);
    // The loop already advanced 16 ms after the last width, so this stops 1 ms short of the delay
    // and the next advance completes it.
    clock.advance(LegAtlasCache::resizeSettleMs - 16 - 1);
    EXPECT_EQ(cache->bakesStarted(), 1);
    clock.advance(1);
    EXPECT_EQ(cache->bakesStarted(), 2);
    ASSERT_TRUE(landed(2));
    // The last width, 210, in half pixels.
    EXPECT_EQ(cache->current()->key.widthHalves, 420);
    clock.advance(1000);
    EXPECT_EQ(cache->bakesStarted(), 2);

    // Back and forth to the drawn size cancels the pending bake.
    ensure(250);
    ensure(210);
    clock.advance(1000);
    EXPECT_EQ(cache->bakesStarted(), 2);

    // A look change during a pending resize does not wait.
    ensure(230);
    // Starts the bake for the new look at 230 px and cancels the pending resize; otherwise the
    // 1000 ms below would start another.
    ensure(230, porcelain());
    EXPECT_EQ(cache->bakesStarted(), 3);
    clock.advance(1000);
    EXPECT_EQ(cache->bakesStarted(), 3);

    // Resizing while that new look still bakes settles too, and only the last
    // size of the new look lands.
    for (int step = 1; step <= 5; ++step) {
        ensure(230 + step, porcelain());
        clock.advance(16);
    }
    EXPECT_EQ(cache->bakesStarted(), 3);
    clock.advance(LegAtlasCache::resizeSettleMs);
    EXPECT_EQ(cache->bakesStarted(), 4);
    // The third landing is the 235 px bake, key 470. The 230 px one was overtaken and is released
    // without being counted.
    ASSERT_TRUE(landed(3));
    ASSERT_TRUE(waitUntil([&] { return releaseCount() == 1; }, kWaitMs)); // the 230 px bake, dropped
    EXPECT_EQ(releasedKeys.back().widthHalves, 460);
    EXPECT_EQ(cache->current()->key.widthHalves, 470);
    EXPECT_EQ(cache->current()->key.style, StockingChartStyle::porcelain);
}

TEST_F(LegAtlasCacheTest, DestroyingTheCacheReleasesEveryAtlasOnce)
{
    ensure(200);
    ASSERT_TRUE(landed(1));
    const LegBakeAtlas *first = cache->current();
    ensure(200, porcelain());
    ASSERT_TRUE(landed(2));
    const LegBakeAtlas *second = cache->current();
    LegAtlasCache::Look dark;
    dark.dark = true;
    // Its result must not be waited for: the case needs a bake still on the worker while the cache
    // is destroyed.
    ensure(200, dark); // still baking when the cache goes

    cache.reset();
    // One atlas was replaced with no frame drawn since, the other is current; destruction releases
    // both. The pointers are used only as map keys here.
    EXPECT_EQ(releases[first], 1);
    EXPECT_EQ(releases[second], 1);
    EXPECT_EQ(releaseCount(), 2);
    // The bake that was under way finds nothing to land in.
    orvane::test::runFor(50);
    // First the workers finish, then the events they may have queued are delivered; in the other
    // order a late result could slip past the final check.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(releaseCount(), 2);
}
