/*
 * Checks the sprite blitter pixel by pixel on tiny images. tinyAtlas() and batch() build the input
 * by hand, so the tests need no renderer. The first test computes the blend it expects, while the
 * others compare with fixed colours to pin down drawing order, clipping, the device ratio and the
 * copy of the grid beneath the sprites.
 */
#include "shared/design/ascii_ocean/ocean_blit.h"

#include <cmath>
#include <gtest/gtest.h>

namespace orvane::ocean {
namespace {

// A two-slot atlas of 4 × 4 pixels each: slot 0 solid white, slot 1 white at
// half coverage (premultiplied).
QImage tinyAtlas()
{
    QImage atlas(8, 4, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    // The values are stored as they are, already premultiplied: 0x80 in all four channels is white
    // at 128/255.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            atlas.setPixel(x, y, x < 4 ? 0xFFFFFFFFu : 0x80808080u);
    return atlas;
}

struct Sprite {
    int slot;
    std::uint32_t color;
    float x;
    float y;
};

// Fills the batch's arrays by hand, as the renderer's add() does.
Sprites batch(std::initializer_list<Sprite> list, float scale)
{
    Sprites s;
    s.count = 0;
    for (const Sprite &sp : list) {
        // Slots lie side by side, 4 pixels wide: slot 1 gives the source rectangle (4, 0) to (8,
        // 4).
        const float l = float(4 * sp.slot);
        const std::size_t i = std::size_t(s.count);
        const float t[4] = {scale, 0, sp.x, sp.y};
        const float r[4] = {l, 0, l + 4, 4};
        for (int k = 0; k < 4; ++k) {
            // Four floats per sprite, so sprite 2 fills entries 8 to 11. Nothing here grows the
            // arrays; the list has to fit them.
            s.transforms[4 * i + std::size_t(k)] = t[k];
            s.rects[4 * i + std::size_t(k)] = r[k];
        }
        s.colors[i] = sp.color;
        ++s.count;
    }
    return s;
}

// The largest difference in a single channel, so one wrong channel cannot hide behind three good
// ones.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

TEST(OceanBlit, ModulatesTheWhiteSlotByTheColourAndBlendsSourceOver)
{
    struct Case {
        const char *what;
        int slot;
        std::uint32_t color;
        QRgb background; // premultiplied
        double coverage;
    };
    const Case cases[] = {
        {"opaque block on nothing", 0, 0xFF3150E8, 0x00000000, 1.0},
        {"translucent block on nothing", 0, 0xB3E03A32, 0x00000000, 1.0},
        {"translucent block on opaque", 0, 0x8C00A0C8, 0xFF202020, 1.0},
        {"half-covered glyph on nothing", 1, 0xB3E6EEFF, 0x00000000, 128 / 255.0},
        {"half-covered glyph on translucent", 1, 0x8C283046, 0x80402010, 128 / 255.0},
        {"transparent colour draws nothing", 0, 0x00FFFFFF, 0xFF102030, 1.0},
    };
    const QImage atlas = tinyAtlas();
    for (const Case &c : cases) {
        QImage target(6, 6, QImage::Format_ARGB32_Premultiplied);
        target.fill(c.background);
        // Premultiply the ARGB colour as the blend sees it.
        const double a = qAlpha(c.color) / 255.0;
        const QRgb pre = qRgba(int(std::lround(qRed(c.color) * a)), int(std::lround(qGreen(c.color) * a)),
                               int(std::lround(qBlue(c.color) * a)), qAlpha(c.color));
        // At scale 1 and ratio 1 the 4 × 4 slot covers pixels 1 to 4 on both axes. The border of
        // one pixel around it must keep the background.
        blitSprites(target, atlas, batch({{c.slot, c.color, 1, 1}}, 1), 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
                // Source-over of the premultiplied colour times the coverage.
                const QRgb want = inside ? [&] {
                    const double cov = c.coverage;
                    const double sa = a * cov;
                    // src is already premultiplied, so only the coverage scales it. For the
                    // translucent block on opaque, sa = 140/255: green is 88 + 32 × 0.451, about
                    // 102, and red is 0 + 14.4, so 14.
                    const auto ch = [&](int src, int d) { return int(std::lround(src * cov + d * (1 - sa))); };
                    return qRgba(ch(qRed(pre), qRed(c.background)), ch(qGreen(pre), qGreen(c.background)),
                                 ch(qBlue(pre), qBlue(c.background)),
                                 int(std::lround(255 * sa + qAlpha(c.background) * (1 - sa))));
                }()
                                         : c.background;
                // One level of difference is allowed, because the expected value is rounded twice,
                // when premultiplied and again after blending.
                EXPECT_LE(channelDistance(target.pixel(x, y), want), 1)
                    << c.what << " at " << x << "," << y << ": " << std::hex << target.pixel(x, y) << " vs " << want;
            }
    }
}

TEST(OceanBlit, LaterSpritesCoverEarlierOnesAndEdgesClip)
{
    const QImage atlas = tinyAtlas();
    QImage target(10, 8, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    // At a ratio of 2 a logical position lands on twice its device pixel; the
    // slot is copied 1:1. Sprites hang over every edge of the target.
    const Sprites sprites = batch({{0, 0xFFFF0000, 1, 1},
                                   {0, 0xFF0000FF, 2, 2},
                                   {0, 0xFF00FF00, -1, -1},
                                   {0, 0xFFFFFF00, 4, 3},
                                   {0, 0xFFFFFFFF, 50, 50},
                                   {0, 0xFFFFFFFF, -20, 2}},
                                  0.5f);
    // The last two sprites land at (100, 100) and (−40, 4), wholly outside the 10 × 8 target, and
    // must leave no pixel behind.
    blitSprites(target, atlas, sprites, 2);
    const auto at = [&](int x, int y) { return target.pixel(x, y); };
    EXPECT_EQ(at(0, 0), 0xFF00FF00u); // green from (−2, −2): only its 2 × 2 corner shows
    EXPECT_EQ(at(1, 1), 0xFF00FF00u);
    EXPECT_EQ(at(2, 2), 0xFFFF0000u); // red from (2, 2), not under blue
    EXPECT_EQ(at(3, 3), 0xFFFF0000u);
    EXPECT_EQ(at(4, 4), 0xFF0000FFu); // blue from (4, 4) covers red's corner
    EXPECT_EQ(at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(at(7, 7), 0xFF0000FFu);
    EXPECT_EQ(at(8, 6), 0xFFFFFF00u); // yellow from (8, 6), cut at the right and bottom edges
    EXPECT_EQ(at(9, 7), 0xFFFFFF00u);
    // Pixels under no sprite stay transparent. (0, 4) shares its row with the sprite far off to
    // the left, so a wrong clip would show there.
    EXPECT_EQ(at(2, 0), 0u);
    EXPECT_EQ(at(0, 4), 0u);
    EXPECT_EQ(at(9, 0), 0u);
}

TEST(OceanBlit, FrameCopiesTheGridCornerUnderTheSprites)
{
    // Larger than the target on purpose: only the top left 8 × 8 pixels are wanted, and the line
    // along row 0 shows whether they line up.
    QImage grid(20, 20, QImage::Format_ARGB32_Premultiplied);
    grid.fill(Qt::transparent);
    for (int i = 0; i < 20; ++i)
        grid.setPixel(i, 0, 0x0A0A0A0Au);
    QImage target(8, 8, QImage::Format_ARGB32_Premultiplied);
    target.fill(0xFF123456u); // whatever was there before goes
    blitFrame(target, grid, tinyAtlas(), batch({{0, 0xFF00FF00, 4, 4}}, 1), 1);
    EXPECT_EQ(target.pixel(0, 0), 0x0A0A0A0Au);
    EXPECT_EQ(target.pixel(7, 0), 0x0A0A0A0Au);
    // The grid is transparent here, so 0 proves that it replaces the old fill; blending it over
    // would have left 0xFF123456.
    EXPECT_EQ(target.pixel(3, 3), 0u);
    EXPECT_EQ(target.pixel(5, 5), 0xFF00FF00u);
}

} // namespace
} // namespace orvane::ocean
