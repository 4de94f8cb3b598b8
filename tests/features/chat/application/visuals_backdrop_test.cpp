#include "core/providers/ui_providers.h"
#include "features/chat/application/visuals/backdrop_tile_cache.h"
#include "features/chat/application/visuals/chat_visual_rules.h"
#include "features/chat/application/visuals/doodle_tile.h"
#include "features/chat/presentation/visuals/chat_wallpaper.h"
#include "support/run_until.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

class BackdropTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void SetUp() override { BackdropTileCache::instance().clearForTests(); }
    void TearDown() override { BackdropTileCache::instance().clearForTests(); }
};

TEST_F(BackdropTest, TheCacheKeepsTheThreeMostRecentTilesAndAHitRasterisesNothing)
{
    auto &cache = BackdropTileCache::instance();
    const QColor white(Qt::white);
    EXPECT_EQ(BackdropTileCache::keyFor({390, 844}, 2, white), "390x844@2.00|4294967295");
    EXPECT_EQ(BackdropTileCache::keyFor({100.4, 99.6}, 4.5, QColor(0x11, 0x22, 0x33, 0x80)),
              "100x100@3.00|" + QString::number(0x80112233u))
        << "ratio capped at 3";

    const QList<QSizeF> sizes{{120, 120}, {160, 160}, {200, 200}, {240, 240}};
    for (const QSizeF &size : sizes)
        cache.obtain(size, 2, white);
    EXPECT_EQ(cache.rasterCount(), 4);
    EXPECT_EQ(cache.keys(),
              (QStringList{"160x160@2.00|4294967295", "200x200@2.00|4294967295", "240x240@2.00|4294967295"}));

    // A hit: the same image, no raster, and it becomes the most recent.
    const QImage again = cache.obtain({160, 160}, 2, white);
    EXPECT_EQ(cache.rasterCount(), 4);
    EXPECT_EQ(again.size(), QSize(320, 320));
    EXPECT_EQ(cache.keys().last(), "160x160@2.00|4294967295");
    cache.obtain({120, 120}, 2, white);
    EXPECT_EQ(cache.keys().first(), "240x240@2.00|4294967295") << "the least recent went, not the hit";

    // The raster never exceeds ratio 3.
    EXPECT_EQ(cache.obtain({100, 50}, 8, white).size(), QSize(300, 150));
}

TEST_F(BackdropTest, TheTileRepeatsSeamlessly)
{
    const QImage tile = DoodleTile::raster({DoodleTile::side, DoodleTile::side}, 1, Qt::black);
    ASSERT_FALSE(tile.isNull());
    // Two tiles side by side read like one continuous pattern: the columns on
    // either side of the seam differ no more than neighbouring columns inside.
    auto columnDiff = [&](int a, int b) {
        qint64 sum = 0;
        for (int y = 0; y < tile.height(); ++y)
            sum += std::abs(qAlpha(tile.pixel(a, y)) - qAlpha(tile.pixel(b, y)));
        return sum;
    };
    qint64 inner = 0;
    for (int x = 1; x < tile.width(); ++x)
        inner = std::max(inner, columnDiff(x - 1, x));
    EXPECT_LE(columnDiff(tile.width() - 1, 0), inner);
    EXPECT_EQ(tile, DoodleTile::raster({DoodleTile::side, DoodleTile::side}, 1, Qt::black)) << "a fixed layout";
}

TEST_F(BackdropTest, TheLookFollowsPresetBrightnessAndPalette)
{
    const QColor page(0xF4, 0xF5, 0xF7);
    const BackdropLook plain = backdropLook("canvas", 0, false, page);
    EXPECT_TRUE(plain.empty) << "canvas at brightness 0 draws nothing";

    const BackdropLook darker = backdropLook("canvas", -0.1, false, page);
    EXPECT_FALSE(darker.empty);
    EXPECT_TRUE(darker.fill.isEmpty()) << "the plain preset shows the page";
    EXPECT_FALSE(darker.ink.has_value());
    EXPECT_EQ(darker.veil.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(darker.veil.alphaF(), 0.1, 0.005);

    const BackdropLook mint = backdropLook("doodle_mint", 0.3, true, page);
    const auto &preset = orvane::ChatBackgroundPreset::byId("doodle_mint");
    EXPECT_EQ(mint.fill, preset.darkColors);
    EXPECT_EQ(mint.ink, preset.darkInk);
    EXPECT_EQ(mint.veil.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(mint.veil.alphaF(), 0.2, 0.005) << "at most 0.2";
}

TEST_F(BackdropTest, ResizingTheWallpaperDrawsTheHeldTileAgain)
{
    QQuickWindow window;
    window.resize(400, 800);
    window.show();
    ChatWallpaper wallpaper;
    wallpaper.setParentItem(window.contentItem());
    wallpaper.setPresetId("doodle_sky");
    wallpaper.setSize({390, 844});
    EXPECT_FALSE(wallpaper.patternReady()) << "the tile is made on a worker, not in the call";
    ASSERT_TRUE(test::waitUntil([&] { return wallpaper.patternReady(); }));
    auto &cache = BackdropTileCache::instance();
    EXPECT_EQ(cache.rasterCount(), 1);

    for (const QSizeF size : {QSizeF(1280, 800), QSizeF(2560, 1440), QSizeF(700, 500), QSizeF(390, 844)}) {
        wallpaper.setSize(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(wallpaper.patternReady());
    }
    EXPECT_EQ(cache.rasterCount(), 1) << "a resize rasterises nothing";
    EXPECT_EQ(wallpaper.tile().size(), QSize(216, 216) * window.effectiveDevicePixelRatio());

    // A cap below the screen's ratio makes a tile at the cap.
    wallpaper.setPixelRatioCap(0.5);
    ASSERT_TRUE(test::waitUntil([&] { return wallpaper.tile().width() == 108; }));
    EXPECT_EQ(cache.rasterCount(), 2);
}

} // namespace
} // namespace orvane::chat
