#include "core/providers/ui_providers.h"
#include "features/chat/application/visuals/backdrop_tile_cache.h"
#include "features/chat/application/visuals/chat_visual_rules.h"
#include "features/chat/presentation/visuals/chat_wallpaper.h"
#include "shared/design/doodle_pattern/doodle_pattern.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QPainter>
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

TEST_F(BackdropTest, TheCacheKeepsTheTwoMostRecentBitmapsAndAHitRasterisesNothing)
{
    auto &cache = BackdropTileCache::instance();
    const QColor white(Qt::white);
    EXPECT_EQ(BackdropTileCache::keyFor({390, 844}, 2, white), "390x844@2.00|4294967295");
    EXPECT_EQ(BackdropTileCache::keyFor({100.4, 99.6}, 4.5, QColor(0x11, 0x22, 0x33, 0x80)),
              "100x100@3.00|" + QString::number(0x80112233u))
        << "size rounded, ratio capped at 3";

    const QList<QSizeF> sizes{{120, 120}, {160, 160}, {200, 200}};
    for (const QSizeF &size : sizes)
        cache.obtain(size, 2, white);
    EXPECT_EQ(cache.rasterCount(), 3);
    EXPECT_EQ(cache.keys(), (QStringList{"160x160@2.00|4294967295", "200x200@2.00|4294967295"}));

    // A hit: the same image, no raster, and it becomes the most recent.
    const QImage again = cache.obtain({160.3, 159.8}, 2, white);
    EXPECT_EQ(cache.rasterCount(), 3);
    EXPECT_EQ(again.size(), QSize(320, 320));
    EXPECT_EQ(cache.keys().last(), "160x160@2.00|4294967295");
    cache.obtain({120, 120}, 2, white);
    EXPECT_EQ(cache.keys(), (QStringList{"160x160@2.00|4294967295", "120x120@2.00|4294967295"}))
        << "the least recent went, not the hit";

    // The raster never exceeds ratio 3.
    EXPECT_EQ(cache.obtain({100, 50}, 8, white).size(), QSize(300, 150));
}

TEST_F(BackdropTest, ABitmapIsThePatternLaidOutAtTheRoundedSize)
{
    // The pattern at scale 1 over the backdrop's own size, the canvas scaled
    // by the ratio: not a tile repeated, and the same for sizes that round alike.
    const QColor ink(0x30, 0x50, 0x70, 0xC0);
    const QImage bitmap = BackdropTileCache::raster({390.4, 843.6}, 2, ink);
    ASSERT_EQ(bitmap.size(), QSize(780, 1688));
    EXPECT_EQ(bitmap.devicePixelRatio(), 2);
    QImage expected(780, 1688, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    painter.scale(2, 2);
    doodle::OrvaneDoodlePainter(ink, 1).paint(painter, {390, 844});
    painter.end();
    expected.setDevicePixelRatio(2);
    EXPECT_EQ(bitmap, expected);
    EXPECT_EQ(BackdropTileCache::raster({390, 844}, 2, ink), bitmap);

    // Half a ratio step rounds the pixels up; nothing for an empty size.
    EXPECT_EQ(BackdropTileCache::raster({101, 33}, 1.5, ink).size(), QSize(152, 50));
    EXPECT_TRUE(BackdropTileCache::raster({0, 844}, 2, ink).isNull());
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

// Sharp edges in a region: where a pixel stands apart from its right-hand
// neighbour, as a stroke does and the smooth fill never does.
int strokeEdges(const QImage &shot, QRect region)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x < region.right(); ++x) {
            const QColor a = shot.pixelColor(x, y);
            const QColor b = shot.pixelColor(x + 1, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24)
                ++count;
        }
    return count;
}

TEST_F(BackdropTest, AResizeLaysOutOnceItHasBeenStill)
{
    orvane::test::ManualClock clock;
    QQuickWindow window;
    window.resize(1400, 900);
    window.show();
    ChatWallpaper wallpaper;
    wallpaper.setParentItem(window.contentItem());
    wallpaper.setPresetId("doodle_sky");
    wallpaper.setSize({390, 300});
    EXPECT_FALSE(wallpaper.patternReady()) << "the bitmap is made on a worker, not in the call";
    ASSERT_TRUE(test::waitUntil([&] { return wallpaper.patternReady(); })) << "the first size lays out at once";
    auto &cache = BackdropTileCache::instance();
    EXPECT_EQ(cache.rasterCount(), 1);
    const QString first = wallpaper.bitmapKey();
    EXPECT_EQ(first, wallpaper.wantedKey());
    const double ratio = window.effectiveDevicePixelRatio();
    EXPECT_EQ(wallpaper.bitmap().size(), QSize(390, 300) * ratio);

    // Sixty steps of a drag, a frame apart: nothing is laid out meanwhile and
    // the bitmap in hand is stretched over the growing area.
    for (int step = 1; step <= 60; ++step) {
        clock.advance(16);
        wallpaper.setSize({390 + step * 15.0, 300 + step * 10.0});
        QCoreApplication::processEvents();
        EXPECT_TRUE(wallpaper.pendingKey().isEmpty()) << "step " << step;
    }
    EXPECT_EQ(cache.rasterCount(), 1);
    EXPECT_EQ(wallpaper.bitmapKey(), first);
    const QImage stretched = window.grabWindow();
    const QRect farCorner(QPoint(int(700 * ratio), int(500 * ratio)),
                          QPoint(int(1280 * ratio) - 1, int(890 * ratio) - 1));
    EXPECT_GT(strokeEdges(stretched, farCorner), 50) << "the old bitmap covers the new size";

    clock.advance(ChatWallpaper::settleMs - 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wallpaper.pendingKey().isEmpty()) << "not yet still for long enough";
    EXPECT_EQ(wallpaper.bitmapKey(), first);
    clock.advance(1);
    EXPECT_EQ(wallpaper.pendingKey(), wallpaper.wantedKey()) << "still for long enough: laid out";
    ASSERT_TRUE(test::waitUntil([&] { return wallpaper.bitmapKey() == wallpaper.wantedKey(); }));
    EXPECT_EQ(cache.rasterCount(), 2) << "one layout for the drag's end";
    EXPECT_EQ(wallpaper.bitmap().size(), QSize(1290, 900) * ratio);
    EXPECT_EQ(wallpaper.bitmapKey(), BackdropTileCache::keyFor({1290, 900}, ratio, wallpaper.look().ink.value()));

    // Away and back before it settles: nothing new.
    wallpaper.setSize({800, 600});
    clock.advance(50);
    wallpaper.setSize({1290.2, 899.8});
    clock.advance(400);
    QCoreApplication::processEvents();
    EXPECT_EQ(cache.rasterCount(), 2);

    // More sizes: the cache never holds more than two bitmaps.
    for (const QSizeF size : {QSizeF(700, 500), QSizeF(500, 700), QSizeF(390, 300)}) {
        wallpaper.setSize(size);
        clock.advance(ChatWallpaper::settleMs);
        ASSERT_TRUE(test::waitUntil([&] { return wallpaper.bitmapKey() == wallpaper.wantedKey(); }));
        EXPECT_LE(cache.keys().size(), 2);
    }
    EXPECT_EQ(cache.rasterCount(), 5) << "the first size had gone from the cache";

    // A new ink or ratio is no resize: it lays out at once.
    wallpaper.setPixelRatioCap(0.5);
    ASSERT_TRUE(test::waitUntil([&] { return wallpaper.bitmap().width() == 195; }));
    wallpaper.setPresetId("doodle_mint");
    ASSERT_TRUE(test::waitUntil([&] { return wallpaper.bitmapKey() == wallpaper.wantedKey(); }));
    EXPECT_EQ(cache.rasterCount(), 7);

    // Another ink and straight back, before the other bitmap lands: the one
    // shown stays, and the late bitmap of the other ink does not replace it.
    const QString shown = wallpaper.bitmapKey();
    wallpaper.setPresetId("doodle_lavender");
    EXPECT_FALSE(wallpaper.pendingKey().isEmpty());
    wallpaper.setPresetId("doodle_mint");
    EXPECT_TRUE(wallpaper.pendingKey().isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return cache.rasterCount() == 8; })) << "the other ink's bitmap lands";
    QCoreApplication::processEvents();
    EXPECT_EQ(wallpaper.bitmapKey(), shown);
    EXPECT_EQ(wallpaper.bitmapKey(), wallpaper.wantedKey());
}

} // namespace
} // namespace orvane::chat
