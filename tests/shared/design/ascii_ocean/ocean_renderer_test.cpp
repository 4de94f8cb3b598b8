/*
 * Drives the ocean renderer with hand-built worlds and checks the sprites it emits and the
 * per-cell grids it leaves behind. A typical test puts fish, sharks or catch events into a World,
 * or writes heat, wake or shark cells straight into the renderer, then calls render or one of its
 * passes and reads the result back. Reading back works because each atlas slot carries a source
 * rectangle that names it. The grids outlive a frame, so tests that loop over cases refill what
 * they depend on before each pass. Shark geometry is also probed point by point through an
 * accessor that reaches the rasteriser's private state.
 */
#include "shared/design/ascii_ocean/ocean_renderer.h"
#include "shared/design/ascii_ocean/shark_shapes.h"

#include "shared/design/render/render_harness.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <vector>

namespace orvane::ocean {

// Reaches the rasteriser's scratch and sampler.
struct SharkRasterAccess {
    // A straight, unbent body of length L with its snout at (x, y), lying
    // along +x (the tail to the right).
    static void straight(OceanRenderer &r, SharkKind kind, double x, double y, double L)
    {
        // Twenty points make nineteen equal steps, so j / 19 runs from exactly 0 at the snout to 1
        // at the tail. With L = 400 the points lie about 21 pixels apart and the last one is at x
        // + 400. L is a double, so the division does not truncate.
        for (int j = 0; j < Shark::spinePoints; ++j) {
            r.bent[2 * j] = float(x + L * j / 19);
            r.bent[2 * j + 1] = float(y);
            r.arc[j] = float(L * j / 19);
        }
        // Read after the loop, since the last arc entry is the length of the whole body.
        r.arcTotal = r.arc[19];
        r.shape = &shapeOf(kind);
        r.kind = kind;
        // Both sides get the same value, so a straight body gives the same answer for a point and
        // its mirror image across the spine.
        r.finA = r.finB = L * shapeOf(kind).pectoral[3];
        // Takes no arguments and works from the fields set above, so it has to come last: points,
        // arc lengths, shape and kind must be in place first.
        r.prepareSegments();
    }
    // Returns whether the point hits the shark and leaves the details of the hit in the renderer
    // for part, shade and segment to read. The default range 0 to 18 names the nineteen segments
    // between the twenty spine points, so a caller that gives no range searches the whole body.
    static bool sample(OceanRenderer &r, double px, double py, double L, int from = 0, int to = 18)
    {
        return r.sampleShark(px, py, L, from, to);
    }
    // This and the two readers below return what the latest sample stored, so they must be read
    // before the next sample call. After a miss the callers use 0 for the part instead of asking
    // here.
    static int part(const OceanRenderer &r) { return r.samplePart; }
    static double shade(const OceanRenderer &r) { return r.sampleShade; }
    static int segment(const OceanRenderer &r) { return r.sampleSeg; }
    // Hands out a copy, so a test can keep one shark's bent spine and compare it with the next one
    // after the renderer has overwritten its scratch.
    static std::vector<float> bent(const OceanRenderer &r) { return {r.bent.begin(), r.bent.end()}; }
    // Runs the shark drawing pass alone on whatever the cell grids hold. Tests that write those
    // grids by hand need this, because rasterising sharks starts from a cleared part grid and
    // would wipe their cells. The pass appends sprites, so callers reset the list first.
    static void drawSharks(const OceanRenderer &r, Sprites &sprites, const Palette &palette, double t)
    {
        r.drawSharks(sprites, palette, t);
    }
};

// A named namespace: the folder's tests build as one unit.
namespace renderer_test {

constexpr double pi = std::numbers::pi;

// One drawn sprite. The tests give every atlas slot k the source rectangle
// (k, 0, k + 1, 1), so a sprite's slot can be read back from its rectangle.
struct Drawn {
    // Recovered from the left edge of the source rectangle. Small whole numbers are exact in a
    // float, so the conversion back to int loses nothing.
    int slot;
    std::uint32_t color;
    double x, y;
};

// Slot 17, for example, gets the rectangle (17, 0, 18, 1). Adding a sprite copies its slot's
// rectangle into the list, and drawn turns the 17 back into a slot number.
Sprites taggedSprites()
{
    Sprites sprites;
    for (int k = 0; k < Atlas::slotCount; ++k) {
        sprites.atlasRects[4 * k] = float(k);
        sprites.atlasRects[4 * k + 2] = float(k + 1);
        sprites.atlasRects[4 * k + 3] = 1;
    }
    return sprites;
}

// Reads the first count entries and no further, because the arrays are sized by capacity and may
// hold stale sprites from an earlier frame beyond that. Entries 2 and 3 of a transform are the
// position; 0 and 1 hold the scale and a zero.
std::vector<Drawn> drawn(const Sprites &sprites)
{
    std::vector<Drawn> out;
    for (int i = 0; i < sprites.count; ++i)
        out.push_back({int(sprites.rects[4 * i]), sprites.colors[i], sprites.transforms[4 * i + 2],
                       sprites.transforms[4 * i + 3]});
    return out;
}

// Keeps the drawing order, which tests rely on when they compare the first and second match by
// index.
std::vector<Drawn> withSlot(const std::vector<Drawn> &all, int slot)
{
    std::vector<Drawn> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [slot](const Drawn &d) { return d.slot == slot; });
    return out;
}

// A world without fish or sharks; the tests add what they need.
World emptyWorld()
{
    // A fixed seed keeps each run repeatable. The size fields are written directly here, while the
    // seeded-world tests at the end go through World::resize.
    World world(seededDraw(1));
    world.width = 1440;
    world.height = 900;
    return world;
}

// Turn, fear and alive keep their defaults, which gives a calm living fish. At the default
// brightness of 0.55 such a fish is drawn at level 1, with alpha 0.42.
Fish fishAt(double x, double y, double brightness = 0.55)
{
    Fish f;
    f.x = x;
    f.y = y;
    f.brightness = brightness;
    return f;
}

// A shark whose spine is a straight line from its snout at (x, y) back
// along +x, or turned by angle.
Shark sharkAt(double x, double y, double length, double scale = 1, int id = 1, double angle = 0)
{
    Shark s;
    s.id = id;
    s.scale = scale;
    s.length = length;
    // The spine runs from the snout towards the tail along angle, so the shark swims the opposite
    // way, half a turn round. At angle 0 the tail is on the right and the heading points to the
    // left.
    s.heading = pi + angle;
    // Lies between 24 and 84, the speeds at which the body wave reaches its lower and upper
    // limits, so a default shark bends by an amount in between. The fixed phase on the next line
    // makes that bend the same on each run.
    s.speed = 40;
    s.phase = 1.3;
    for (int j = 0; j < Shark::spinePoints; ++j) {
        s.spine[2 * j] = float(x + std::cos(angle) * length * j / 19);
        s.spine[2 * j + 1] = float(y + std::sin(angle) * length * j / 19);
    }
    return s;
}

// GoogleTest constructs a new fixture for each test, so renderer, sprites and world never carry
// over from one test to another. The aliases below give one fixture several suite names, which
// groups the results by topic.
struct Fixture : ::testing::Test {
    OceanRenderer renderer;
    Sprites sprites = taggedSprites();
    World world = emptyWorld();
    Palette dark = Palette::forDark(true);

    // Gives cells of 12 × 17 pixels and a grid of 120 columns by 53 rows, the sizes behind the
    // literal positions in the tests that use this fixture.
    void SetUp() override { renderer.resize(1440, 900); }
    // Row-major index with no range check. On the 120-column grid (3, 4) is 4 · 120 + 3 = 483. It
    // reads the current column count, so an index taken before a resize may name another cell
    // afterwards.
    std::size_t cellOf(int column, int row) const { return std::size_t(row * renderer.cols + column); }
    double centreX(int column) const { return renderer.cellW * (column + 0.5); }
    double centreY(int row) const { return renderer.cellH * (row + 0.5); }
};

using OceanCells = Fixture;
using OceanCatch = Fixture;
using OceanFishDraw = Fixture;
using OceanWake = Fixture;
using OceanSharkDraw = Fixture;
using OceanSharkRaster = Fixture;

// ---------------------------------------------------------------- cells

TEST(OceanGrid, CellSizeFollowsTheWidth)
{
    struct Case {
        double w, h;
        double cellW, cellH;
        int cols, rows;
    };
    // A partly covered cell at the right or bottom edge counts as a whole one: 900 / 17 = 52.9
    // gives 53 rows and 2560 / 13 = 196.9 gives 197 columns. The 300 and 5000 pixel widths sit at
    // the two ends of the cell width, 8 and 13, where further shrinking or widening changes the
    // number of cells and not their size.
    const Case cases[] = {
        {800, 600, 8, 12, 100, 50},    {1440, 900, 12, 17, 120, 53}, {1488, 900, 12, 17, 124, 53},
        {2560, 1440, 13, 19, 197, 76}, {300, 200, 8, 12, 38, 17},    {1117, 700, 9, 13, 125, 54},
        {1240, 700, 10, 15, 124, 47},  {1364, 700, 11, 16, 124, 44}, {5000, 3000, 13, 19, 385, 158},
    };
    for (const Case &c : cases) {
        OceanRenderer r;
        r.resize(c.w, c.h);
        EXPECT_EQ(r.cellW, c.cellW) << c.w;
        EXPECT_EQ(r.cellH, c.cellH) << c.w;
        EXPECT_EQ(r.cols, c.cols) << c.w;
        EXPECT_EQ(r.rows, c.rows) << c.w;
        EXPECT_EQ(r.large(), 3) << c.w;
        EXPECT_EQ(r.wake.size(), std::size_t(c.cols * c.rows));
        EXPECT_EQ(r.fishMark.size(), std::size_t(c.cols * c.rows));
    }
}

TEST_F(OceanCells, ResizeKeepsTheGridsOnlyWhileTheCellCountsStay)
{
    // The values are unlike anything a fresh grid holds, so finding them again proves the grids
    // were left alone. 1439 / 12 = 119.9 and 890 / 17 = 52.4 still round up to 120 and 53.
    renderer.wake[cellOf(3, 4)] = 1.2f;
    renderer.heat[cellOf(3, 4)] = 0.9f;
    renderer.resize(1439, 890); // still 120 × 53 cells
    EXPECT_EQ(renderer.wake[cellOf(3, 4)], 1.2f);
    EXPECT_EQ(renderer.heat[cellOf(3, 4)], 0.9f);

    // A new column count changes the row stride: (3, 4) moves from index 483 to 503. Keeping the
    // old data would smear marks into other cells, so the grids start again from zero.
    renderer.resize(1500, 900); // 125 columns
    EXPECT_EQ(renderer.cols, 125);
    EXPECT_EQ(renderer.wake[cellOf(3, 4)], 0.0f);
    EXPECT_EQ(renderer.heat[cellOf(3, 4)], 0.0f);
}

TEST(OceanGrid, AnEmptyOrUnusableSizeHasNoCellsAndRendersNothing)
{
    // The height is valid throughout, so one bad side is enough to leave the grid without cells.
    // NaN and infinity are listed because converting them to a cell count would be undefined.
    for (const double w : {0.0, -50.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        OceanRenderer r;
        r.resize(w, 600);
        EXPECT_EQ(r.cols, 0) << w;
        EXPECT_EQ(r.rows, 0) << w;
        World world = emptyWorld();
        world.events.push_back({10, 10});
        Sprites sprites = taggedSprites();
        // A sprite is queued beforehand because a normal render starts its list afresh. Finding it
        // still there, with the event still waiting, shows that render returns before it touches
        // either of them.
        sprites.add(3, 1, 0, 0);
        r.render(world, sprites, Palette::forDark(true), 0.05);
        EXPECT_EQ(sprites.count, 1); // untouched
        EXPECT_EQ(world.events.size(), 1u);
    }
}

// ---------------------------------------------------------------- palette, hash, sprites

TEST(OceanPalette, AlphaBytesAndGrid)
{
    const Palette dark = Palette::forDark(true);
    const Palette light = Palette::forDark(false);
    EXPECT_EQ(dark.alpha, 0.7);
    EXPECT_EQ(light.alpha, 0.55);
    // Packed as alpha, red, green, blue from the top byte down. The palette's own alpha scales the
    // argument: 0.7 · 255 = 178.5 rounds to 179, or B3, and 0.55 · 255 = 140.25 rounds to 140, or
    // 8C.
    EXPECT_EQ(dark.color(1, 2, 3, 1), 0xB3010203u);  // 179
    EXPECT_EQ(light.color(1, 2, 3, 1), 0x8C010203u); // 140
    EXPECT_EQ(dark.grid(), 0x0AFFFFFFu);             // white, 10
    EXPECT_EQ(light.grid(), 0x08000000u);            // black, 8
    // Channels and alpha are clamped.
    EXPECT_EQ(dark.color(300, -20, 255.4, 2), 0xB3FF00FFu);
    // A negative alpha stops at 0 instead of wrapping round to a large byte, and the channels are
    // still written: 10, 20, 30 are 0A, 14, 1E.
    EXPECT_EQ(dark.color(10, 20, 30, -1), 0x000A141Eu);
    EXPECT_EQ(dark.color(0, 0, 0, 0.5), 0x59000000u); // round(89.25)
}

// The comparisons are exact, so any change to the order or width of the arithmetic shows up here.
// Shark cells take their glints from this hash, so a change would also alter how they look. As a
// worked case, 5000000000 − 4294967296 = 705032704 is the low 32-bit value that is hashed.
TEST(OceanHash, PinnedValues)
{
    struct Case {
        double a, b, c, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0.0},
        {1, 0, 0, 0.5081244609318674},
        {0, 1, 0, 0.7682745542842895},
        {0, 0, 1, 0.05130852316506207},
        {3, 5, 7, 0.8312818293925375},
        {-1, 2, 3, 0.6746427824255079},         // negative inputs wrap to 32 bits
        {4294967295, 1, 2, 0.6059131715446711}, // a cell hash beyond the signed range
        {12.9, -3.7, 4, 0.37443040078505874},   // fractions are truncated towards zero
        {5000000000, 0, 0, 0.3146961994934827}, // only the low 32 bits count
    };
    for (const Case &c : cases)
        EXPECT_EQ(hash3(c.a, c.b, c.c), c.expected) << c.a << ", " << c.b << ", " << c.c;
}

TEST(OceanSprites, AddWritesTheSlotAndGrowsKeepingTheSpritesInUse)
{
    Sprites sprites = taggedSprites();
    // Has to be set before the sprites are added, because add copies the current scale into each
    // transform.
    sprites.scale = 0.5f;
    EXPECT_EQ(sprites.capacity(), 4096);
    EXPECT_EQ(sprites.transforms.size(), 16384u);
    for (int i = 0; i < 5000; ++i)
        sprites.add(i % Atlas::slotCount, std::uint32_t(i), i, -i);
    EXPECT_EQ(sprites.count, 5000);
    EXPECT_EQ(sprites.capacity(), 8192);
    // The indices straddle the growth: 0 and 4095 were written before the arrays doubled from 4096
    // to 8192 entries and must have been carried over, while 4096 and 4999 were written after it.
    for (const int i : {0, 4095, 4096, 4999}) {
        EXPECT_EQ(sprites.transforms[4 * i], 0.5f);
        EXPECT_EQ(sprites.transforms[4 * i + 1], 0.0f);
        EXPECT_EQ(sprites.transforms[4 * i + 2], float(i));
        EXPECT_EQ(sprites.transforms[4 * i + 3], float(-i));
        EXPECT_EQ(sprites.rects[4 * i], float(i % Atlas::slotCount));
        EXPECT_EQ(sprites.rects[4 * i + 2], float(i % Atlas::slotCount + 1));
        EXPECT_EQ(sprites.colors[i], std::uint32_t(i));
    }
    // Emptying the list sets the count to zero and keeps the enlarged arrays, so the next frame
    // can refill them without allocating.
    sprites.reset();
    EXPECT_EQ(sprites.count, 0);
    EXPECT_EQ(sprites.capacity(), 8192);
}

// ---------------------------------------------------------------- atlas and grid picture

TEST(OceanAtlas, SizesAndSourceRectangles)
{
    struct Case {
        double width, dpr;
        int imageW, imageH;
        std::array<float, 4> block, small, large;
    };
    // At ratio 2 a 12 × 17 cell becomes a 24 × 34 slot, and twenty slots make the image 480 wide.
    // The block is one logical pixel short of the cell each way: 11 · 2 = 22 by 16 · 2 = 32. At
    // ratio 1.5 a 13 × 19 cell measures 19.5 × 28.5 and its slot goes up to 20 × 29, while the
    // large dot keeps its fractional edge of 3 · 1.5 = 4.5.
    const Case cases[] = {
        {1440, 2, 480, 34, {0, 0, 22, 32}, {24, 0, 28, 4}, {48, 0, 54, 6}},
        {800, 1, 160, 12, {0, 0, 7, 11}, {8, 0, 10, 2}, {16, 0, 19, 3}},
        {2560, 1.5, 400, 29, {0, 0, 18, 27}, {20, 0, 23, 3}, {40, 0, 44.5f, 4.5f}},
    };
    for (const Case &c : cases) {
        OceanRenderer r;
        r.resize(c.width, 900);
        const Atlas atlas = Atlas::build(r, c.dpr);
        EXPECT_EQ(atlas.image.width(), c.imageW) << c.width;
        EXPECT_EQ(atlas.image.height(), c.imageH) << c.width;
        EXPECT_EQ(atlas.image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_DOUBLE_EQ(atlas.scale, 1 / c.dpr);
        const auto rect = [&](int k) {
            return std::array<float, 4>{atlas.rects[4 * k], atlas.rects[4 * k + 1], atlas.rects[4 * k + 2],
                                        atlas.rects[4 * k + 3]};
        };
        EXPECT_EQ(rect(0), c.block) << c.width;
        EXPECT_EQ(rect(1), c.small) << c.width;
        EXPECT_EQ(rect(2), c.large) << c.width;
        // From slot 3 on come the glyphs, whose rectangles span the whole slot, unlike the block
        // and the two dots, which are cut to their ink.
        const int cw = c.imageW / Atlas::slotCount;
        for (int k = 3; k < Atlas::slotCount; ++k)
            EXPECT_EQ(rect(k), (std::array<float, 4>{float(k * cw), 0, float(k * cw + cw), float(c.imageH)})) << k;
    }
}

// The bounding box of a slot's ink (alpha above a threshold).
QRect inkOf(const QImage &image, int left, int width, int threshold = 96)
{
    // Starts as a null rectangle, and uniting a null rectangle with another gives the other, so
    // the first inked pixel sets the box. With no ink it stays empty, which callers can test. The
    // scan keeps to the given columns so that a neighbouring slot cannot widen the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < left + width; ++x)
            if (qAlpha(image.pixel(x, y)) > threshold)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(OceanAtlas, AnUnusableRatioBuildsAtOne)
{
    OceanRenderer r;
    r.resize(800, 600);
    // Each of these must give the same 160 × 12 image as ratio 1 does at this width. NaN needs its
    // own case because it compares false with everything, so a plain test for dpr <= 0 would let
    // it through.
    for (const double dpr : {0.0, -2.0, std::nan("")}) {
        const Atlas atlas = Atlas::build(r, dpr);
        EXPECT_EQ(atlas.image.size(), QSize(160, 12)) << dpr;
        EXPECT_EQ(atlas.scale, 1.0);
    }
}

TEST(OceanAtlas, WhiteGlyphsOfTheMonospaceFontCentredInTheirSlots)
{
    OceanRenderer r;
    r.resize(1440, 900);
    const Atlas atlas = Atlas::build(r, 2);
    const QImage &image = atlas.image;

    // Every pixel is white at some coverage.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The image is premultiplied, where white at coverage a is stored as (a, a, a, a).
            // Equal channels therefore prove that the ink is white and also that no sub-pixel
            // colour fringes crept in, which would tint sprites wrongly.
            const QRgb p = image.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qAlpha(p) && qGreen(p) == qAlpha(p) && qBlue(p) == qAlpha(p)) << x << ", " << y;
        }
    // The block fills its rectangle exactly; the dots are solid squares.
    EXPECT_EQ(inkOf(image, 0, 24, 254), QRect(0, 0, 22, 32));
    // A threshold of 254 finds fully opaque pixels and 0 finds any trace of ink. Getting the same
    // box from both shows that the block's border is sharp and not blurred into the next pixel.
    EXPECT_EQ(inkOf(image, 0, 24, 0), QRect(0, 0, 22, 32));
    EXPECT_EQ(inkOf(image, 24, 24, 0), QRect(24, 0, 4, 4));
    EXPECT_EQ(inkOf(image, 48, 24, 0), QRect(48, 0, 6, 6));

    // The glyphs come from DejaVu Sans Mono at 26 pixels: its digits stand
    // about 0.73 em tall.
    const auto inkHeightAt = [](int pixelSize) {
        // Draws a reference digit with the same family and weight, so the expected height comes
        // from the installed font itself and not from a number that would depend on the font's
        // hinting.
        QFont font;
        font.setFamily(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(pixelSize);
        font.setWeight(QFont::DemiBold);
        QImage glyph(60, 60, QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        QPainter p(&glyph);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QPointF(10, 45), QStringLiteral("8"));
        // The painter has to finish before the image under it is read.
        p.end();
        return inkOf(glyph, 0, 60).height();
    };
    // Slot 9 holds the digit 8. The heights at 24 and 28 pixels must differ from it, otherwise a
    // match at 26 would say nothing about the size in use.
    const int eight = inkOf(image, 9 * 24, 24).height();
    EXPECT_EQ(eight, inkHeightAt(26));
    EXPECT_NE(eight, inkHeightAt(24));
    EXPECT_NE(eight, inkHeightAt(28));
    // Centred across the slot (the advance of a monospace glyph is centred;
    // the ink of symmetric glyphs lies within a pixel of the middle).
    for (const int k : {5 /* t */, 8 /* X */, 9 /* 8 */, 16 /* o */, 17 /* - */}) {
        const QRect ink = inkOf(image, k * 24, 24);
        ASSERT_FALSE(ink.isEmpty()) << k;
        // QRect::right names the last inked column, so 1 is added to get the outer edge. Ink in
        // columns 4 to 19 of a slot gives (4 + 19 + 1) / 2 = 12, the middle of a 24-pixel slot.
        EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, k * 24 + 12, 1.5) << k;
    }
    // The dash sits a little below the middle of the line box, the middle
    // dot likewise; the full stop on the baseline.
    const QRect dash = inkOf(image, 17 * 24, 24);
    // The slot is 34 device pixels high, so 17 is its middle and the dash is expected about 2
    // pixels below that. The top of the full stop in slot 12 must then lie below the whole dash.
    EXPECT_NEAR((dash.top() + dash.bottom() + 1) / 2.0, 17 + 2, 3);
    EXPECT_GT(inkOf(image, 12 * 24, 24).top(), dash.bottom());

    EXPECT_TRUE(test::render::matchesGolden(image, QStringLiteral("ocean_atlas_dpr2"), 24, 0.005));
}

TEST(OceanAtlas, MenloFallsThroughToDejaVuSansMono)
{
    const QFont font = Atlas::glyphFont(17, 2); // 12 × 17 cells at ratio 2
    EXPECT_EQ(font.pixelSize(), 26);
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    // QFont repeats the family that was asked for, while QFontInfo reports the one the system
    // resolved, so this is where the fallback becomes visible. It needs DejaVu Sans Mono to be
    // installed where the tests run.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans Mono"));
}

TEST(OceanGridPicture, HairlinesOnDevicePixelCentres)
{
    OceanRenderer r;
    r.resize(1440, 900); // 12 × 17
    const double w = 100, h = 60, dpr = 2;
    const QPicture picture = r.gridPicture(0xFF00FF00, w, h, dpr);
    const QImage image =
        test::render::paintImage(QSizeF(w, h), dpr, [&](QPainter &p) { p.drawPicture(0, 0, picture); });
    // Vertical lines at device columns round(12·i·2) = 0, 24, …, 192 (i to
    // ceil(100/12) = 9, the last one outside); horizontal at 0, 34, 68, 102.
    std::set<int> columns, rows;
    // The image is 200 × 120 device pixels. The last candidates, 24 · 9 = 216 and 34 · 4 = 136,
    // fall outside it and are left out of the expected sets.
    for (int i = 0; i <= 9; ++i)
        if (24 * i < image.width())
            columns.insert(24 * i);
    for (int j = 0; j <= 4; ++j)
        if (34 * j < image.height())
            rows.insert(34 * j);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel must be either the full line colour or fully transparent. A hairline off
            // the pixel centre would be spread over two columns at partial alpha and fail on both
            // sides of the test.
            const bool onLine = columns.count(x) || rows.count(y);
            const QRgb p = image.pixel(x, y);
            if (onLine)
                ASSERT_EQ(p, 0xFF00FF00u) << x << ", " << y;
            else
                ASSERT_EQ(qAlpha(p), 0) << x << ", " << y;
        }
}

// ---------------------------------------------------------------- catch sparks

TEST_F(OceanCatch, LightsTheCellsWithinTwoAndAHalfAndFades)
{
    const int cx = 60, cy = 26;
    // The event is off the cell's centre by 3 and 4 pixels, less than half of the 12 × 17 cell, so
    // it still belongs to (60, 26). The heat must depend on the cell alone and not on where inside
    // it the catch happened.
    world.events.push_back({centreX(cx) + 3, centreY(cy) - 4});
    renderer.render(world, sprites, dark, 0);
    EXPECT_TRUE(world.events.empty());

    int lit = 0;
    for (int row = 0; row < renderer.rows; ++row)
        for (int column = 0; column < renderer.cols; ++column) {
            // One row counts as 1.4 columns, close to the cell's own 17 : 12 shape, which makes
            // the spark look round on screen. The cell straight below the catch gets 1 − 1.4 / 3 =
            // 0.53, the cell beside it 1 − 1 / 3 = 0.67.
            const double d = std::hypot(column - cx, 1.4 * (row - cy));
            const float v = renderer.heat[cellOf(column, row)];
            if (d <= 2.5) {
                ++lit;
                EXPECT_FLOAT_EQ(v, float(1 - d / 3)) << column << ", " << row;
            } else {
                EXPECT_EQ(v, 0.0f) << column << ", " << row;
            }
        }
    EXPECT_EQ(lit, 15); // five in the catch row and in each row beside it, none two rows off (2.8)
    EXPECT_EQ(renderer.heat[cellOf(cx, cy)], 1.0f);
    EXPECT_EQ(renderer.heat[cellOf(cx, cy - 2)], 0.0f);     // 2.8 away
    EXPECT_GT(renderer.heat[cellOf(cx + 2, cy + 1)], 0.0f); // 2.44 away

    // The wake was stamped with radius 3 and 0.9: the diffusion (without
    // fading at dt 0) keeps its sum away from the edges.
    double expectedWake = 0;
    // The stamp falls off the same way as the heat but reaches further: up to distance 3.5, with
    // divisor 4. The loop bounds are wide enough, since three rows are already 4.2 away and a
    // fourth column would be 4.
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            const double d = std::hypot(j, 1.4 * i);
            if (d <= 3.5)
                expectedWake += 0.9 * (1 - d / 4);
        }
    double wakeSum = 0;
    for (const float v : renderer.wake)
        wakeSum += v;
    EXPECT_NEAR(wakeSum, expectedWake, 1e-4);

    // The centre burns as an orange star, the rim as red dots.
    const auto all = drawn(sprites);
    const auto stars = withSlot(all, 18);
    ASSERT_EQ(stars.size(), 3u); // the centre and its two neighbours in the row (0.67)
    const auto centre = std::find_if(stars.begin(), stars.end(), [&](const Drawn &d) {
        return d.x == renderer.cellW * cx && d.y == renderer.cellH * cy;
    });
    ASSERT_NE(centre, stars.end());
    EXPECT_EQ(centre->color, 0xB3FF783Cu);
    const auto dots = withSlot(all, 19);
    // These are the lit cells left after the three stars. The two straight above and below the
    // catch, at 0.53, are orange dots; the cooler ones are red, such as 0.33 at two columns away.
    EXPECT_EQ(dots.size(), 12u);
    for (const Drawn &d : dots)
        EXPECT_TRUE((d.color & 0xFFFFFF) == 0xDC2828 || (d.color & 0xFFFFFF) == 0xFF783C);

    // Fading by e^(−2.2·dt): drawn while at least 0.08, a little over a second.
    int frames = 0;
    // After n of these frames the centre holds e^(−0.22 · n): 0.089 at n = 11 and 0.071 at n = 12,
    // which is below 0.08. The twelfth call therefore breaks out with frames at 11. The bound of
    // 40 ends the loop if the heat never fades.
    for (; frames < 40; ++frames) {
        renderer.render(world, sprites, dark, 0.1);
        if (withSlot(drawn(sprites), 18).empty() && withSlot(drawn(sprites), 19).empty())
            break;
    }
    EXPECT_EQ(frames, 11); // 1.1 s drawn, gone at 1.2 s
}

TEST_F(OceanCatch, FadingTakesTheFrameTimeWithinZeroToATenth)
{
    struct Case {
        double dt, as;
    };
    const Case cases[] = {{std::nan(""), 0}, {-1, 0}, {0.05, 0.05}, {5, 0.1}};
    for (const Case &c : cases) {
        // Both grids are refilled for each case because render fades them in place. A uniform wake
        // does not change when it spreads, so what is measured afterwards is the fading alone.
        std::fill(renderer.heat.begin(), renderer.heat.end(), 1.0f);
        std::fill(renderer.wake.begin(), renderer.wake.end(), 1.0f);
        renderer.render(world, sprites, dark, c.dt);
        EXPECT_FLOAT_EQ(renderer.heat[cellOf(7, 7)], float(std::exp(-2.2 * c.as))) << c.dt;
        EXPECT_FLOAT_EQ(renderer.wake[cellOf(7, 7)], float(std::exp(-1.5 * c.as))) << c.dt;
    }
}

TEST(OceanHeat, ColourAndGlyphByHeat)
{
    struct Case {
        float v;
        int slot; // −1: nothing
        std::uint32_t color;
    };
    // Up to and including 0.5 the spark is red and its alpha is 1.6 times the heat; above that it
    // is orange with the heat itself as alpha, capped at 1. The switch from dot to star comes
    // later, between 0.55 and 0.61, so there is a narrow band of orange dots. 0.079 and 0.0801
    // bracket the cut-off at 0.08.
    const Case cases[] = {
        {0.079f, -1, 0},
        {0.0801f, 19, (std::uint32_t(std::lround(0.0801f * 1.6 * 0.7 * 255)) << 24) | 0xDC2828},
        {0.3f, 19, (std::uint32_t(std::lround(0.3f * 1.6 * 0.7 * 255)) << 24) | 0xDC2828},
        {0.5f, 19, 0x8FDC2828u},                                                       // round(0.8·0.7·255)
        {0.55f, 19, (std::uint32_t(std::lround(0.55f * 0.7 * 255)) << 24) | 0xFF783C}, // an orange dot
        {0.61f, 18, (std::uint32_t(std::lround(0.61f * 0.7 * 255)) << 24) | 0xFF783C},
        {1.5f, 18, 0xB3FF783Cu},
    };
    for (const Case &c : cases) {
        OceanRenderer r;
        r.resize(1440, 900);
        World world = emptyWorld();
        Sprites sprites = taggedSprites();
        // Index 5 is column 5 of the first row, so the sprite belongs at x = 60, y = 0. With no
        // fish, sharks or wake in the world, it is the sole sprite of the frame.
        r.heat[5] = c.v;
        r.render(world, sprites, Palette::forDark(true), 0);
        const auto all = drawn(sprites);
        if (c.slot < 0) {
            EXPECT_TRUE(all.empty()) << c.v;
            continue;
        }
        ASSERT_EQ(all.size(), 1u) << c.v;
        EXPECT_EQ(all[0].slot, c.slot) << c.v;
        EXPECT_EQ(all[0].color, c.color) << c.v;
        EXPECT_EQ(all[0].x, 5 * r.cellW);
        EXPECT_EQ(all[0].y, 0);
    }
}

// ---------------------------------------------------------------- fish

TEST_F(OceanFishDraw, OneDashPerCellAndTheBrighterFishWins)
{
    // A dull fish first, a bright one later in the same cell; a third fish
    // alone elsewhere; a dead one and one outside the grid draw nothing.
    world.fish = {fishAt(centreX(10) - 2, centreY(5)),
                  fishAt(centreX(10) + 3, centreY(5) + 2, 1.0),
                  fishAt(centreX(20), centreY(7)),
                  fishAt(centreX(30), centreY(9)),
                  fishAt(-5, centreY(9)),
                  fishAt(centreX(40), 2000)};
    // The fish at x = −5 belongs to column −1. Plain truncation of −5 / 12 would give column 0 and
    // draw it at the left edge, so the cell has to be found by rounding down. At y = 2000 the row
    // is 117, far past the last one, 52.
    world.fish[3].alive = false;
    renderer.render(world, sprites, dark, 0);
    const auto dashes = withSlot(drawn(sprites), 17);
    ASSERT_EQ(dashes.size(), 2u);
    // Buckets are drawn by level, so the bright fish (level 3) follows the
    // dull one (level 1) although it was marked first.
    EXPECT_EQ(dashes[0].x, 20 * renderer.cellW);
    // A dash sits at the corner of its cell, here 7 · 17 = 119, and not at the position of the
    // fish, so a moving fish jumps from cell to cell.
    EXPECT_EQ(dashes[0].y, 7 * renderer.cellH);
    EXPECT_EQ(dashes[0].color, dark.color(230, 238, 255, 0.42));
    EXPECT_EQ(dashes[1].x, 10 * renderer.cellW);
    EXPECT_EQ(dashes[1].y, 5 * renderer.cellH);
    EXPECT_EQ(dashes[1].color, dark.color(230, 238, 255, 0.74));
}

TEST_F(OceanFishDraw, LevelByBrightnessTurnAndFear)
{
    struct Case {
        double brightness, turn, fear;
        double alpha;
    };
    // Levels 0 to 4 map to the alphas 0.28, 0.42, 0.58, 0.74 and 0.9. A full turn is worth two
    // levels: it lifts a fish of brightness 0.55 from level 1 to 3, and one of 1.0 from 3 to 5,
    // which is then held at 4.
    const Case cases[] = {
        {0.55, 0, 0, 0.42},    // calm and dull: level 1
        {0.3, 0, 0, 0.28},     // level 0
        {0.7, 0, 0.2, 0.58},   // level 2
        {1.0, 0, 0, 0.74},     // level 3
        {0.55, 1.75, 0, 0.58}, // half the full turn: level 2
        {0.55, -7, 0, 0.74},   // turns count both ways, capped at 3.5
        {0.55, 0, 1, 0.74},    // frightened
        {1.0, 3.5, 0, 0.9},    // level 5 clamped to 4
    };
    const Palette light = Palette::forDark(false);
    for (const Case &c : cases)
        for (const Palette &palette : {dark, light}) {
            // A single fish replaces the school for each case, so the one dash found must be its
            // own. The palettes share the alpha argument and differ in tone: pale dashes on dark
            // water, dark ones on light.
            Fish f = fishAt(centreX(3), centreY(3), c.brightness);
            f.turn = c.turn;
            f.fear = c.fear;
            world.fish = {f};
            renderer.render(world, sprites, palette, 0);
            const auto dashes = withSlot(drawn(sprites), 17);
            ASSERT_EQ(dashes.size(), 1u);
            const std::uint32_t expected =
                palette.dark ? palette.color(230, 238, 255, c.alpha) : palette.color(40, 48, 70, c.alpha);
            EXPECT_EQ(dashes[0].color, expected) << c.brightness << " " << c.turn << " " << c.fear;
        }
}

// ---------------------------------------------------------------- wake dots

TEST_F(OceanWake, DotsRiseInSixSteps)
{
    struct Case {
        float w;
        int level; // −1: no dot
    };
    const Case cases[] = {{0.45f, -1}, {0.46f, 0}, {0.7f, 1}, {0.9f, 2}, {1.1f, 3}, {1.3f, 4}, {1.45f, 5}, {1.6f, 5}};
    const Palette light = Palette::forDark(false);
    for (const Case &c : cases)
        for (const Palette &palette : {dark, light}) {
            // A uniform wake stays uniform through the diffusion at dt 0.
            std::fill(renderer.wake.begin(), renderer.wake.end(), c.w);
            renderer.render(world, sprites, palette, 0);
            const auto all = drawn(sprites);
            if (c.level < 0) {
                EXPECT_TRUE(all.empty()) << c.w;
                continue;
            }
            // With no fish, shark or heat in the way, an even wake above the threshold puts a dot
            // into each cell of the grid.
            ASSERT_EQ(all.size(), std::size_t(renderer.cols * renderer.rows)) << c.w;
            // Level 0 gives 1/6, so the faintest dot is still visible, and level 5 gives 1.
            const double a = (c.level + 1) / 6.0;
            const std::uint32_t expected =
                palette.dark ? palette.color(110, 230, 255, a) : palette.color(0, 150, 200, a);
            for (const Drawn &d : {all.front(), all.back()}) {
                EXPECT_EQ(d.slot, 2);
                EXPECT_EQ(d.color, expected) << c.w;
            }
            // At (round(12·c + 7.92 − 1.5), round(17·r + 10.88 − 1.5)).
            EXPECT_EQ(all[0].x, 6);
            // 7.92 − 1.5 = 6.42 and 10.88 − 1.5 = 9.38 round to 6 and 9. The 1.5 is half of the
            // 3-pixel dot, which moves the sprite's corner so that the dot's middle lands on the
            // intended point.
            EXPECT_EQ(all[0].y, 9);
            EXPECT_EQ(all.back().x, 12 * 119 + 6);
            EXPECT_EQ(all.back().y, 17 * 52 + 9);
        }
}

TEST_F(OceanWake, FishAndSharksStirTheWaterAndItSpreadsAndFades)
{
    world.fish = {fishAt(centreX(10), centreY(10))};
    world.fish[0].fear = 0.5;
    // The stir is added before the spreading within one render, so the grid already shows the
    // spread result after this call. The weights 4/8 and four times 1/8 add up to 1, which is why
    // spreading alone keeps the total.
    renderer.render(world, sprites, dark, 0);
    // 0.012 + 0.03·0.5 spread to the centre (4/8) and the four neighbours (1/8).
    EXPECT_FLOAT_EQ(renderer.wake[cellOf(10, 10)], float(0.027 * 0.5));
    EXPECT_FLOAT_EQ(renderer.wake[cellOf(11, 10)], float(0.027 * 0.125));
    EXPECT_FLOAT_EQ(renderer.wake[cellOf(10, 9)], float(0.027 * 0.125));
    EXPECT_EQ(renderer.wake[cellOf(11, 11)], 0.0f);

    // A dt fades the whole field by e^(−1.5·dt); the edge cells see
    // themselves in place of their missing neighbours.
    world.fish.clear();
    std::fill(renderer.wake.begin(), renderer.wake.end(), 1.0f);
    renderer.render(world, sprites, dark, 0.1);
    EXPECT_FLOAT_EQ(renderer.wake[0], float(std::exp(-0.15)));
    EXPECT_FLOAT_EQ(renderer.wake[cellOf(50, 20)], float(std::exp(-0.15)));

    // A shark stirs its tail (spine points 14 to 19) by 0.05 + 0.0012·speed,
    // never beyond 1.6.
    std::fill(renderer.wake.begin(), renderer.wake.end(), 0.0f);
    renderer.heat.assign(renderer.heat.size(), 0.0f);
    Shark shark = sharkAt(300, 400, 400);
    shark.speed = 50;
    world.sharks = {shark};
    renderer.render(world, sprites, dark, 0);
    double sum = 0;
    for (const float v : renderer.wake)
        sum += v;
    // Each point adds 0.05 + 0.06 = 0.11, and six of them make 0.66. Comparing the sum avoids
    // having to know which cells the points fell into, and it holds because the tail is far from
    // the grid's edges and well below the cap.
    EXPECT_NEAR(sum, 6 * (0.05 + 0.0012 * 50), 1e-5);
    std::fill(renderer.wake.begin(), renderer.wake.end(), 0.0f);
    renderer.wake[cellOf(5, 5)] = 1.59f;
    world.sharks.clear();
    world.fish = {fishAt(centreX(5), centreY(5))};
    renderer.render(world, sprites, dark, 0);
    EXPECT_FLOAT_EQ(renderer.wake[cellOf(5, 5)], 0.8f); // 1.6 (not 1.602), half of it kept in place
}

// ---------------------------------------------------------------- sharks in cells

TEST_F(OceanSharkDraw, NothingIsDrawnUnderAShark)
{
    world.sharks = {sharkAt(400, 450, 430)};
    // The first render is there to fill the part grid, so that the test can pick a cell the shark
    // really covers. The world is not stepped in between, so the second render covers the same
    // cells.
    renderer.render(world, sprites, dark, 0);
    // A body cell near the shoulders.
    const int row = int(450 / renderer.cellH);
    // 400 + 0.35 · 430 = 550.5 is in column 45, and y = 450 is in row 26. The checks below make
    // sure this is solid body and not an edge cell.
    const int column = int((400 + 0.35 * 430) / renderer.cellW);
    ASSERT_NE(renderer.part[cellOf(column, row)], 0);
    ASSERT_NE(renderer.part[cellOf(column, row)], 2);

    // Puts the water above the dot threshold everywhere, so an open cell without a dot would stand
    // out just as much as a dot under the shark.
    std::fill(renderer.wake.begin(), renderer.wake.end(), 1.0f);
    world.fish = {fishAt(centreX(column), centreY(row), 1.0), fishAt(centreX(5), centreY(5))};
    renderer.render(world, sprites, dark, 0);
    const auto all = drawn(sprites);
    const auto dashes = withSlot(all, 17);
    ASSERT_EQ(dashes.size(), 1u); // only the fish in open water
    EXPECT_EQ(dashes[0].x, 5 * renderer.cellW);

    int covered = 0;
    for (const std::uint8_t p : renderer.part)
        covered += p != 0;
    ASSERT_GT(covered, 100);
    // A dot in every open cell but the fish's; none under the shark.
    const auto dots = withSlot(all, 2);
    // One more is taken off for the fish in open water, whose dash replaces the dot in its cell.
    // The fish under the shark needs no correction, as its cell is already among the covered ones.
    EXPECT_EQ(int(dots.size()), renderer.cols * renderer.rows - covered - 1);
    for (const Drawn &d : dots) {
        // A dot lies 6 pixels right of and 9 below its cell's corner, inside the 12 × 17 cell, so
        // dividing and truncating leads back to the right cell.
        const int c = int(d.x / renderer.cellW), r = int(d.y / renderer.cellH);
        EXPECT_EQ(renderer.part[cellOf(c, r)], 0) << c << ", " << r;
    }
}

TEST_F(OceanSharkDraw, BlocksUnderGlyphsEdgesAloneAndPinnedColours)
{
    Shark big = sharkAt(300, 450, 430);
    world.sharks = {big};
    // The sprites all belong to the shark here: there are no fish, and the tail stirs the water by
    // 0.05 + 0.0012 · 40 = 0.098, too little for a wake dot.
    renderer.render(world, sprites, dark, 0);
    const auto all = drawn(sprites);

    // Walk the shark cells in index order beside the sprites: an edge is one
    // glyph at its corner, any other part a block at (x + 1, y + 1) and then
    // its glyph.
    std::size_t i = 0;
    std::set<int> parts;
    bool ridgeSeen = false, eyeSeen = false;
    // The light edge glyphs are in slots 12 to 15 and the heavy ones in slots 3 and 4, which the
    // skin also uses.
    const std::set<int> edgeSlots = {3, 4, 12, 13, 14, 15};
    for (int row = 0; row < renderer.rows; ++row)
        for (int column = 0; column < renderer.cols; ++column) {
            const int p = renderer.part[cellOf(column, row)];
            if (p == 0)
                continue;
            parts.insert(p);
            const double x = column * renderer.cellW, y = row * renderer.cellH;
            if (p == 2) {
                ASSERT_LT(i, all.size());
                EXPECT_TRUE(edgeSlots.count(all[i].slot)) << all[i].slot;
                EXPECT_EQ(all[i].x, x);
                EXPECT_EQ(all[i].y, y);
                // The cursor moves by one for an edge and by two for a block with its glyph. It
                // must end exactly at the end of the list, so a missing, extra or misplaced sprite
                // throws off the comparisons that follow or the final count.
                ++i;
                continue;
            }
            ASSERT_LT(i + 1, all.size());
            EXPECT_EQ(all[i].slot, 0);
            EXPECT_EQ(all[i].x, x + 1);
            EXPECT_EQ(all[i].y, y + 1);
            EXPECT_EQ(all[i + 1].x, x);
            EXPECT_EQ(all[i + 1].y, y);
            // The block's colour is 226 times the tint with 4 more on blue: 207.9, 219.2 and 237.3
            // + 4 round to D0, DB and F1.
            if (p == 4) {
                // C = 226 at scale 1 with the classic tint (0.92, 0.97, 1.05).
                EXPECT_EQ(all[i].color, 0xB3D0DBF1u);
                // A ridge cell picks its glyph by hash from three, so each of the three slots is
                // accepted.
                EXPECT_TRUE(all[i + 1].slot == 11 || all[i + 1].slot == 9 || all[i + 1].slot == 6);
                ridgeSeen = true;
            }
            if (p == 5) {
                EXPECT_EQ(all[i].color, dark.color(std::round(12 * 0.92), std::round(12 * 0.97), 12 * 1.05 + 4, 1));
                EXPECT_EQ(all[i + 1].slot, 16);
                EXPECT_EQ(all[i + 1].color, dark.color(154, 160, 173, 1));
                eyeSeen = true;
            }
            i += 2;
        }
    EXPECT_EQ(i, all.size());
    // Guards against an empty success: without a ridge or an eye among the cells, the colour
    // checks above would never have run.
    EXPECT_TRUE(ridgeSeen);
    EXPECT_TRUE(eyeSeen);
    EXPECT_TRUE(parts.count(1) && parts.count(2) && parts.count(3));
}

TEST_F(OceanSharkDraw, ASmallerSharkIsLitLessBrightlyAndTheLightPaletteFainter)
{
    world.sharks = {sharkAt(300, 450, 430, 0.7)};
    // u = 0.3·0.7 + 0.7 = 0.91: the ridge's 226·0.91 tinted, at alpha 179
    // (dark) and 140 (light).
    for (const auto &[palette, expected] :
         {std::pair(dark, 0xB3BDC7DCu), std::pair(Palette::forDark(false), 0x8CBDC7DCu)}) {
        renderer.render(world, sprites, palette, 0);
        const auto all = drawn(sprites);
        // Counting the ridge blocks makes sure the loop compared something. A block is shifted one
        // pixel into its cell, so dividing its position by the cell size still finds that cell.
        int ridges = 0;
        for (const Drawn &d : all)
            if (d.slot == 0 && renderer.part[cellOf(int(d.x / renderer.cellW), int(d.y / renderer.cellH))] == 4) {
                // 226 · 0.91 = 205.66, which the tint turns into 189.2, 199.49 and 215.9 + 4, or
                // BD, C7 and DC. The palettes give the same three channels and differ in the alpha
                // byte alone.
                EXPECT_EQ(d.color, expected);
                ++ridges;
            }
        EXPECT_GT(ridges, 0);
    }
}

TEST_F(OceanSharkDraw, GlyphsAndColoursByPartShadeAndHash)
{
    // One covered cell at column 2, row 1 of a classic shark at scale 1,
    // with a hash chosen so that it neither glints nor sparkles at t = 0.
    struct Case {
        int part;
        float shade;
        std::uint32_t hashBits; // (hash / 16) mod 3 for skin, (hash >> 8) mod the glyph count otherwise
        int glyph;
        std::uint32_t block; // 0: no block
        std::uint32_t glyphColor;
    };
    // Skin and ridge glyphs are dark on bright cells, and cells at or below a shade of 0.55 take
    // the dimmer ink, which is a little lighter so that it stays readable on a darker block.
    const std::uint32_t darkGlyph = dark.color(14, 15, 19, 1), dimGlyph = dark.color(27, 29, 36, 1);
    // The skin blocks fit 46 + 160 · shade before the tint: 206, 126 and 46 for the shades 1, 0.5
    // and 0. The skin glyph index is floor(8.99 · (1 − shade)) moved by −1, 0 or +1 for hashBits
    // 0, 1 or 2, held within 0 to 8, and slot 3 is index 0. Darker skin thus gets denser
    // characters.
    const Case cases[] = {
        {1, 1.0f, 0, 3, 0xB3BEC8DCu, darkGlyph},    // the brightest skin takes ':' (index −1 clamped)
        {1, 1.0f, 2, 4, 0xB3BEC8DCu, darkGlyph},    // jittered one step up: ';'
        {1, 0.5f, 1, 7, 0xB3747A88u, dimGlyph},     // floor(4.495) = 4: 'S', and 0.5 is not above 0.55
        {1, 0.0f, 0, 10, 0xB32A2D34u, dimGlyph},    // floor(8.99) − 1 = 7: '#'
        {1, 0.0f, 2, 11, 0xB32A2D34u, dimGlyph},    // 9 clamped to 8: '@'
        {3, 0.5f, 3, 7, 0xB35C616Du, dimGlyph},     // fin: "%;tS:"[3]
        {4, 1.0f, 1, 9, 0xB3D0DBF1u, darkGlyph},    // ridge: "@8%"[1]
        {6, 0.5f, 2, 11, 0xB3202229u, 0xB340444Au}, // mark: "#%@"[2], its glyph 70 × the tint
        {2, 0.4f, 3, 15, 0, 0xB35E6371u},           // light edge: ".',`"[3], (80·0.4 + 70) × the tint
        {2, 0.6f, 1, 4, 0, 0xB36D7282u},            // heavy edge: ":;"[1]
    };
    for (const Case &c : cases) {
        std::uint32_t hv = 0;
        for (;; ++hv) {
            // Searches upwards for the first hash that selects the wanted glyph. The divisor is
            // the number of glyphs the part chooses from: 5 for fins, 2 for heavy and 4 for light
            // edges, 3 for the rest. Skin uses other bits, so there hashBits 2 is first met at 32,
            // while a fin with hashBits 3 starts at 768.
            const bool bits = c.part == 1 ? (hv / 16) % 3 == c.hashBits
                                          : (hv >> 8) % (c.part == 3   ? 5
                                                         : c.part == 2 ? (c.shade >= 0.5 ? 2 : 4)
                                                                       : 3) ==
                                                c.hashBits;
            // Values below 0.13 recolour the glyph, as an accent or as white, which would hide the
            // colour under test. The second argument repeats the time step that drawSharks derives
            // from the hash at t = 0.
            if (bits && hash3(hv, std::floor(double(hv % 997) / 97), 7) >= 0.13)
                break;
        }
        // Clears the marks of the previous case, so exactly one cell is drawn. That cell is column
        // 2, row 1, which puts its glyph at (24, 17) and its block one pixel further in.
        std::fill(renderer.part.begin(), renderer.part.end(), std::uint8_t(0));
        const std::size_t cell = cellOf(2, 1);
        renderer.part[cell] = std::uint8_t(c.part);
        renderer.shade[cell] = c.shade;
        renderer.cellHash[cell] = hv;
        renderer.cellScale[cell] = 1;
        renderer.cellKind[cell] = 0;
        sprites.reset();
        SharkRasterAccess::drawSharks(renderer, sprites, dark, 0);
        const auto all = drawn(sprites);
        ASSERT_EQ(all.size(), c.block ? 2u : 1u) << c.part << " " << c.shade;
        const Drawn &glyph = all.back();
        EXPECT_EQ(glyph.slot, c.glyph) << c.part << " " << c.shade;
        EXPECT_EQ(glyph.color, c.glyphColor) << c.part << " " << c.shade;
        EXPECT_EQ(glyph.x, 24);
        EXPECT_EQ(glyph.y, 17);
        if (c.block) {
            EXPECT_EQ(all[0].slot, 0);
            EXPECT_EQ(all[0].color, c.block) << c.part << " " << c.shade;
            EXPECT_EQ(all[0].x, 25);
            EXPECT_EQ(all[0].y, 18);
        }
    }
}

TEST_F(OceanSharkDraw, CellsGlintInAccentsAndSparkleWhite)
{
    // Over many cells and moments, about one glyph in eleven takes an
    // accent colour and one in twenty-five white; the eye never does.
    const std::set<std::uint32_t> accents = {0xB3E0892Cu, 0xB3E03A32u, 0xB3B44AE0u, 0xB333C8CCu,
                                             0xB33CB54Au, 0xB33150E8u, 0xB3D9C14Au};
    const std::uint32_t white = dark.color(255, 255, 255, 1);
    std::fill(renderer.part.begin(), renderer.part.end(), std::uint8_t(1));
    std::fill(renderer.shade.begin(), renderer.shade.end(), 0.7f);
    std::fill(renderer.cellScale.begin(), renderer.cellScale.end(), 1.0f);
    std::fill(renderer.cellKind.begin(), renderer.cellKind.end(), std::uint8_t(0));
    // Multiplying by a large odd constant and keeping the low 32 bits spreads neighbouring cell
    // numbers over the whole range. Plain indices would be small and similar, which is unlike the
    // hashes a real shark produces.
    for (std::size_t i = 0; i < renderer.cellHash.size(); ++i)
        renderer.cellHash[i] = std::uint32_t(i * 2654435761u);
    int glyphs = 0, glinting = 0, sparkling = 0;
    for (const double t : {0.0, 1.0, 2.0}) {
        sprites.reset();
        SharkRasterAccess::drawSharks(renderer, sprites, dark, t);
        const auto all = drawn(sprites);
        // Skin cells give a block and then a glyph, so the glyphs are at the odd indices.
        for (std::size_t i = 1; i < all.size(); i += 2) {
            ++glyphs;
            glinting += accents.count(all[i].color) != 0;
            sparkling += all[i].color == white;
        }
    }
    // 6360 cells at three moments give 19080 glyphs. At that number the random spread of either
    // share is about 0.002, so a tolerance of 0.01 leaves room for chance and still notices a
    // changed rate.
    EXPECT_NEAR(double(glinting) / glyphs, 0.09, 0.01);
    EXPECT_NEAR(double(sparkling) / glyphs, 0.04, 0.01);

    // The hashes stay as they were, so many of these cells would glint if they were skin. As eyes
    // they must all keep their fixed colour.
    std::fill(renderer.part.begin(), renderer.part.end(), std::uint8_t(5));
    sprites.reset();
    SharkRasterAccess::drawSharks(renderer, sprites, dark, 0);
    const auto eyes = drawn(sprites);
    for (std::size_t i = 1; i < eyes.size(); i += 2)
        ASSERT_EQ(eyes[i].color, dark.color(154, 160, 173, 1));
}

// ---------------------------------------------------------------- the rasteriser

TEST(SharkShape, ClassicProfileWidestAtThreeTenths)
{
    EXPECT_NEAR(classicHalfWidth(0.3), 0.106, 1e-12);
    EXPECT_NEAR(classicHalfWidth(0.3 - 1e-9), 0.106, 1e-8);
    double widest = 0, at = 0;
    // The steps of 0.001 include 0.3 itself, and the strict comparison keeps the first of equal
    // maxima, so the position can be checked closely. The half-width is a fraction of the length:
    // 2 · 0.106 · 430 = 91.16.
    for (int i = 0; i <= 1000; ++i)
        if (classicHalfWidth(i / 1000.0) > widest) {
            widest = classicHalfWidth(i / 1000.0);
            at = i / 1000.0;
        }
    EXPECT_NEAR(at, 0.3, 1e-9);
    EXPECT_NEAR(2 * widest * 430, 91.16, 0.01); // a 430-pixel shark is about 91 across
    EXPECT_NEAR(classicHalfWidth(0.84), 0.019, 1e-12);
    EXPECT_NEAR(classicHalfWidth(1.0), 0.0, 1e-12);
    EXPECT_NEAR(classicHalfWidth(0), 0.0, 1e-12);
}

TEST(SharkShape, ProfilesMeetWithoutJumps)
{
    struct Case {
        double (*profile)(double);
        std::vector<double> joins;
    };
    const Case cases[] = {
        {classicHalfWidth, {0.13, 0.3, 0.84}},
        {tigerHalfWidth, {0.13, 0.3, 0.84}},
        {makoHalfWidth, {0.17, 0.32, 0.86}},
        {nurseHalfWidth, {0.08, 0.3, 0.72}},
        {zebraHalfWidth, {0.1, 0.28, 0.55}},
        {thresherHalfWidth, {0.08, 0.2}},
        {hammerHalfWidth, {0.06}},
        {greatHammerHalfWidth, {0.05}},
    };
    // Over a step of 1e-9 a continuous curve of moderate slope changes by far less than 1e-6, so a
    // failure means that two pieces of a profile really do not meet at their join.
    for (const Case &c : cases)
        for (const double u : c.joins)
            EXPECT_NEAR(c.profile(u - 1e-9), c.profile(u), 1e-6) << u;
    EXPECT_NEAR(hammerHalfWidth(0.5), 0.92 * classicHalfWidth(0.5), 1e-15);
    EXPECT_NEAR(greatHammerHalfWidth(0.01), 0.04, 1e-15);
    // Each shape's widest half-width bounds its profile.
    for (int k = 0; k < int(sharkKindCount); ++k) {
        const Shape &shape = shapeOf(SharkKind(k));
        double widest = 0;
        for (int i = 0; i <= 100000; ++i)
            widest = std::max(widest, shape.halfWidth(i / 100000.0));
        // The stored bound is checked from both sides: it may not be lower than the sampled
        // maximum, and it may not exceed it by more than 0.001, so a generous guess fails as well.
        EXPECT_LE(widest, shape.widest + 1e-12) << k;
        EXPECT_GT(widest, shape.widest - 1e-3) << k;
    }
    // The kinds' table follows the enumeration's order.
    EXPECT_EQ(shapeOf(SharkKind::tiger).halfWidth, &tigerHalfWidth);
    EXPECT_EQ(shapeOf(SharkKind::zebra).tint, (std::array<double, 3>{1.08, 0.97, 0.74}));
    EXPECT_EQ(shapeOf(SharkKind::nurse).pelvic[3], 0.075);
    // The head entry is optional: null means the kind has no separate head shape, so it has to be
    // tested before it is called.
    EXPECT_NE(shapeOf(SharkKind::greathammer).head, nullptr);
    EXPECT_EQ(shapeOf(SharkKind::mako).head, nullptr);
}

TEST(SharkSample, ClassifiesTheClassicBody)
{
    // A straight 400-pixel classic shark, snout at (100, 300), tail along +x.
    OceanRenderer r;
    r.resize(1440, 900);
    const double L = 400;
    SharkRasterAccess::straight(r, SharkKind::classic, 100, 300, L);
    // u is a fraction of the length from the snout and lateral a distance in pixels from the
    // spine. A miss gives 0, the same value that marks open water in the part grid.
    const auto at = [&](double u, double lateral) {
        const bool on = SharkRasterAccess::sample(r, 100 + u * L, 300 + lateral, L);
        return on ? SharkRasterAccess::part(r) : 0;
    };
    // Half-width in pixels. At u = 0.3 it is 0.106 · 400 = 42.4, so the first two cases below, at
    // 42 and 42.8, sit just inside and just outside the outline.
    const auto hw = [&](double u) { return classicHalfWidth(u) * L; };
    struct Case {
        double u, lateral;
        int part;
        const char *what;
    };
    const Case cases[] = {
        {0.3, 0.105 * L, 1, "inside the widest point"},
        {0.3, 0.107 * L, 0, "just outside it (the fin's leading edge is lower there)"},
        {0.4, 0.2 * hw(0.4), 4, "dorsal ridge near the midline"},
        {0.4, -0.2 * hw(0.4), 4, "dorsal ridge on either side"},
        {0.4, 0.35 * hw(0.4), 1, "skin beside the ridge"},
        {0.73, 0.3 * hw(0.73), 1, "second dorsal fin as bright skin"},
        {0.12, 0.7 * hw(0.12), 5, "eye on the flank"},
        {0.12, 0.5 * hw(0.12), 1, "no eye near the midline"},
        {0.24, 0.8 * hw(0.24), 1, "gill slit"},
        {0.02, 0, 1, "snout tip"},
        {0.4, 0.1 * L, 3, "pectoral fin near its root"},
        {0.47, 0.17 * L, 3, "pectoral fin behind the notch's start"},
        {0.47, 0.11 * L, 0, "the pectoral notch"},
        {0.67, 0.05 * L, 3, "pelvic fin"},
        {0.67, 0.03 * L, 1, "the body beside the pelvic fin"},
        {0.97, 0.06 * L, 3, "tail lobe"},
        {0.97, 0.09 * L, 0, "beyond the tail lobe"},
        {0.8, 0.1 * L, 0, "beside the tail stock"},
        {1.05, 0, 0, "behind the tail"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(at(c.u, c.lateral), c.part) << c.what;

    // Shades: the ridge full, eyes dark, the snout at least 0.7, the
    // pectoral lighter at the root, pelvic and tail 0.36; gill bands
    // alternate.
    at(0.4, 0);
    // The call above is made for what it leaves behind: the shade belongs to the point sampled
    // last, so each at must come directly before its check.
    EXPECT_EQ(SharkRasterAccess::shade(r), 1.0);
    at(0.12, 0.7 * hw(0.12));
    EXPECT_EQ(SharkRasterAccess::shade(r), 0.0);
    at(0.02, 0);
    EXPECT_GE(SharkRasterAccess::shade(r), 0.7);
    at(0.67, 0.05 * L);
    EXPECT_EQ(SharkRasterAccess::shade(r), 0.36);
    at(0.4, 0.1 * L);
    // The pectoral fin darkens evenly from 0.6 at the spine to 0.38 at its reach of 0.26 · L. At
    // 0.1 · L that gives 0.515, and at 0.17 · L 0.456.
    EXPECT_NEAR(SharkRasterAccess::shade(r), 0.38 + 0.22 * (1 - 0.1 / 0.26), 1e-9);
    at(0.47, 0.17 * L);
    EXPECT_NEAR(SharkRasterAccess::shade(r), 0.38 + 0.22 * (1 - 0.17 / 0.26), 1e-9);
    std::vector<double> gillShades;
    for (int band = 0; band < 5; ++band) {
        // Samples the middle of each of the five bands, 0.02 long and starting at 0.19, so at
        // 0.20, 0.22, 0.24, 0.26 and 0.28. Staying away from the borders keeps rounding from
        // picking the wrong band.
        const double u = 0.19 + (band + 0.5) * 0.02;
        at(u, 0.8 * hw(u));
        gillShades.push_back(SharkRasterAccess::shade(r));
    }
    // Bands 1 and 3 must be brighter than the one before them, bands 2 and 4 darker. Comparing
    // neighbours keeps the test independent of the slow change in skin shade along the body.
    for (int band = 1; band < 5; ++band)
        EXPECT_TRUE((gillShades[band] > gillShades[band - 1]) == (band % 2 == 1)) << band;
}

TEST(SharkSample, HammerHeadCarriesTheEyesOnItsTips)
{
    OceanRenderer r;
    r.resize(1440, 900);
    const double L = 400;
    SharkRasterAccess::straight(r, SharkKind::hammerhead, 100, 300, L);
    // Both distances are in pixels here, unlike the classic test, where the first is a fraction of
    // the length.
    const auto at = [&](double along, double lateral) {
        return SharkRasterAccess::sample(r, 100 + along, 300 + lateral, L) ? SharkRasterAccess::part(r) : 0;
    };
    // halfSpan 0.17·L = 68, sweep 0.035·L = 14, chord 0.09·L = 36.
    EXPECT_EQ(at(20, 0.5 * 68), 1);  // the head
    EXPECT_EQ(at(35, 0.9 * 68), 5);  // an eye at the tip
    EXPECT_EQ(at(20, 1.05 * 68), 0); // beyond the span
    EXPECT_EQ(at(2, 0.95 * 68), 0);  // the front edge curves back towards the tips
    EXPECT_EQ(at(50, 0.02 * L), 1);  // the neck behind the head
}

TEST_F(OceanSharkRaster, EdgeCellsCarryTheCoveredFraction)
{
    // One shark at sub-cell offsets, so that its fin tips meet the cells in
    // many ways: a centre just inside a sharp tip is on the body while most
    // of the other points miss it.
    const double points[5][2] = {{0.5, 0.5}, {0.25, 0.3}, {0.75, 0.3}, {0.25, 0.72}, {0.75, 0.72}};
    const double L = 430;
    int offCentreEdges = 0, onCentreEdges = 0, body = 0;
    for (const double angle : {0.0, 0.7, 2.3})
        for (int dx = 0; dx < 12; dx += 4)
            for (int dy = 0; dy < 17; dy += 3) {
                // With a single shark the rasteriser's scratch still describes that shark
                // afterwards, which is what allows the same body to be sampled again below. With
                // several it would describe the last one.
                renderer.rasterizeSharks({sharkAt(500 + dx, 450 + dy, L, 1, 1, angle)}, 0);
                // The sampler still holds the shark: count the five samples of
                // each cell around it (beyond 0.36·L of the spine nothing is marked).
                const auto bent = SharkRasterAccess::bent(renderer);
                double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
                for (int j = 0; j < Shark::spinePoints; ++j) {
                    minX = std::min<double>(minX, bent[2 * j]);
                    maxX = std::max<double>(maxX, bent[2 * j]);
                    minY = std::min<double>(minY, bent[2 * j + 1]);
                    maxY = std::max<double>(maxY, bent[2 * j + 1]);
                }
                // Widens the spine's bounding box by 0.36 · 430 = 154.8 pixels on each side, so
                // fins and tail are inside, and clips it to the grid.
                const int c0 = std::max(0, int((minX - 0.36 * L) / renderer.cellW));
                const int c1 = std::min(renderer.cols - 1, int((maxX + 0.36 * L) / renderer.cellW));
                const int r0 = std::max(0, int((minY - 0.36 * L) / renderer.cellH));
                const int r1 = std::min(renderer.rows - 1, int((maxY + 0.36 * L) / renderer.cellH));
                int marked = 0;
                for (int row = r0; row <= r1; ++row)
                    for (int column = c0; column <= c1; ++column) {
                        int hits = 0;
                        bool centreOn = false;
                        for (int k = 0; k < 5; ++k) {
                            // Samples the whole body without a segment range, so the count is a
                            // reference for whatever subset of segments the rasteriser searched
                            // for this cell.
                            const bool on =
                                SharkRasterAccess::sample(renderer, renderer.cellW * (column + points[k][0]),
                                                          renderer.cellH * (row + points[k][1]), L);
                            hits += on;
                            if (k == 0)
                                centreOn = on;
                        }
                        const std::size_t cell = cellOf(column, row);
                        marked += renderer.part[cell] != 0;
                        if (hits == 0) {
                            // A cell is solid when its centre and at least two other points hit
                            // the shark. Otherwise any hit makes it an edge whose shade is the
                            // covered fraction: two hits give 0.4, and four that miss the centre
                            // give 0.8 and are still an edge.
                            EXPECT_EQ(renderer.part[cell], 0) << column << ", " << row;
                        } else if (centreOn && hits >= 3) {
                            EXPECT_NE(renderer.part[cell], 0);
                            EXPECT_NE(renderer.part[cell], 2);
                            ++body;
                        } else {
                            EXPECT_EQ(renderer.part[cell], 2) << column << ", " << row;
                            EXPECT_FLOAT_EQ(renderer.shade[cell], float(hits / 5.0));
                            ++(centreOn ? onCentreEdges : offCentreEdges);
                        }
                        if (hits > 0) {
                            EXPECT_EQ(renderer.cellScale[cell], 1.0f);
                            EXPECT_EQ(renderer.cellKind[cell], 0);
                        }
                    }
                // The marks inside the box must be all the marks in the grid. This shows that
                // nothing was drawn further out and that the cells of the previous placement were
                // cleared.
                EXPECT_EQ(marked,
                          std::count_if(renderer.part.begin(), renderer.part.end(), [](auto p) { return p != 0; }));
            }
    // 54 is the number of placements: three angles, three horizontal and six vertical offsets. On
    // average each must yield over 100 solid cells and over 10 edges whose centre misses, so none
    // of the branches above goes untested.
    EXPECT_GT(body, 100 * 54);
    EXPECT_GT(offCentreEdges, 10 * 54);
    EXPECT_GT(onCentreEdges, 0);
}

TEST_F(OceanSharkRaster, TheLaterSharkCoversTheEarlier)
{
    const Shark small = sharkAt(300, 450, 430, 0.7, 2);
    const Shark large = sharkAt(300, 450, 430, 1.0, 1);
    // The tuple holds copies of the grids, as the next call overwrites the renderer's own.
    const auto grids = [&](std::vector<Shark> sharks) {
        renderer.rasterizeSharks(sharks, 0.5);
        return std::tuple(renderer.part, renderer.shade, renderer.cellHash, renderer.cellScale);
    };
    const auto largeAlone = grids({large});
    const auto smallAlone = grids({small});
    EXPECT_NE(std::get<2>(largeAlone), std::get<2>(smallAlone)); // the texture follows the shark's id
    // Both sharks have the same spine and length and cover the same cells, so the later one must
    // replace the earlier everywhere. Any leftover cell, or a field that was not overwritten along
    // with the others, breaks the equality.
    EXPECT_EQ(grids({small, large}), largeAlone);
    EXPECT_EQ(grids({large, small}), smallAlone);

    // The texture hash is fixed to the body: moving the whole shark by whole
    // cells moves its texture with it.
    renderer.rasterizeSharks({sharkAt(300, 450, 430)}, 0);
    const auto before = renderer.cellHash;
    const auto partBefore = renderer.part;
    renderer.rasterizeSharks({sharkAt(300 + 5 * renderer.cellW, 450 + 2 * renderer.cellH, 430)}, 0);
    int same = 0, covered = 0;
    // The limits keep the shifted cell inside the grid, as it lies five columns to the right and
    // two rows down.
    for (int row = 0; row + 2 < renderer.rows; ++row)
        for (int column = 0; column + 5 < renderer.cols; ++column)
            if (partBefore[cellOf(column, row)] != 0) {
                ++covered;
                same += renderer.cellHash[cellOf(column + 5, row + 2)] == before[cellOf(column, row)];
            }
    // Whole-cell moves keep the bands; a sample on a band's very border may
    // round the other way after the spine's float positions moved.
    EXPECT_GT(covered, 100);
    EXPECT_GE(same, covered * 98 / 100);
}

TEST_F(OceanSharkRaster, ASlowSharkStillWaves)
{
    const auto bentAt = [&](double speed) {
        Shark s = sharkAt(300, 450, 430);
        s.speed = speed;
        renderer.rasterizeSharks({s}, 0);
        return SharkRasterAccess::bent(renderer);
    };
    // The limits fit a wave strength of speed / 60 held between 0.4 and 1.4: 24 / 60 = 0.4 and 84
    // / 60 = 1.4. Below and above them the bent spines must be identical to the last bit, while
    // speeds in between give different ones.
    const auto floorWave = bentAt(24);
    for (const double speed : {0.0, 5.0, 23.9})
        EXPECT_EQ(bentAt(speed), floorWave) << speed;
    EXPECT_NE(bentAt(30), floorWave);
    EXPECT_EQ(bentAt(84), bentAt(200)); // and the wave is capped at 1.4
    EXPECT_NE(bentAt(84), bentAt(60));
    // The wave bends the straight spine, most at the tail.
    const auto wave = bentAt(24);
    // At the snout the sideways movement is at most 0.05 · 430 · 0.1 · 0.4 = 0.86 pixels, with a
    // little added for float rounding.
    EXPECT_NEAR(wave[1], 450, 0.05 * 430 * 0.1 * 0.4 + 1e-3);
    double tail = 0;
    // Takes the largest of the last five points, because the wave may be crossing the midline at
    // any single one of them.
    for (int j = 15; j < 20; ++j)
        tail = std::max(tail, std::abs(wave[2 * j + 1] - 450.0));
    EXPECT_GT(tail, std::abs(wave[1] - 450.0));
}

TEST_F(OceanSharkRaster, AFarOrEmptySharkCoversNothing)
{
    // The three lie left of the grid, far beyond it and above it. At 1e12 the cell number would be
    // about 8 · 10^10, which does not fit an int, so the range has to be limited before it is
    // converted.
    renderer.rasterizeSharks({sharkAt(-5000, 450, 430), sharkAt(1e12, 1e12, 430), sharkAt(300, -2000, 430)}, 0);
    EXPECT_TRUE(std::all_of(renderer.part.begin(), renderer.part.end(), [](std::uint8_t p) { return p == 0; }));
}

// ---------------------------------------------------------------- a seeded world

TEST(OceanRender, ASeededWorldDrawsOneDashPerOpenFishCell)
{
    World world(seededDraw(21));
    OceanRenderer renderer;
    renderer.resize(1440, 900);
    // The renderer is resized first because the world takes the cell size from it.
    world.resize(1440, 900, renderer.cellW, renderer.cellH);
    Sprites sprites = taggedSprites();
    const Palette palette = Palette::forDark(true);
    for (int frame = 0; frame < 120; ++frame) {
        world.step();
        renderer.render(world, sprites, palette, 1.0 / 60);
        // Looks at every thirtieth frame, four in all, which lets the school move on between
        // checks.
        if (frame % 30 != 29)
            continue;
        // A set, because several fish in one cell share a dash. It is built after render, so the
        // part grid belongs to the same frame and hides the same fish from this count as from the
        // drawing.
        std::set<int> fishCells;
        for (const Fish &f : world.fish) {
            const int c = int(std::floor(f.x / renderer.cellW)), r = int(std::floor(f.y / renderer.cellH));
            if (f.alive && c >= 0 && r >= 0 && c < renderer.cols && r < renderer.rows &&
                renderer.part[std::size_t(r * renderer.cols + c)] == 0)
                fishCells.insert(r * renderer.cols + c);
        }
        const auto all = drawn(sprites);
        EXPECT_EQ(withSlot(all, 17).size(), fishCells.size());
        for (const Drawn &d : all) {
            EXPECT_GE(d.slot, 0);
            EXPECT_LT(d.slot, Atlas::slotCount);
            EXPECT_GE(d.x, 0);
            // The last column and row may reach past the window, and sprites are placed within
            // their cell, so positions up to one cell beyond the size are allowed.
            EXPECT_LT(d.x, 1440 + renderer.cellW);
            EXPECT_GE(d.y, 0);
            EXPECT_LT(d.y, 900 + renderer.cellH);
        }
    }
}

TEST(OceanRender, FramesReuseTheirStorage)
{
    World world(seededDraw(8));
    OceanRenderer renderer;
    renderer.resize(1440, 900);
    world.resize(1440, 900, renderer.cellW, renderer.cellH);
    Sprites sprites = taggedSprites();
    const Palette palette = Palette::forDark(true);
    const auto storage = [&] {
        // The two wake buffers trade places as frames go by. Collecting their addresses in a
        // sorted set makes the result the same whichever of them is in front.
        std::set<const void *> wakes = {renderer.wake.data(), renderer.wakeBack.data()};
        std::vector<const void *> out(wakes.begin(), wakes.end());
        for (const void *p : {(const void *)renderer.heat.data(), (const void *)renderer.part.data(),
                              (const void *)renderer.shade.data(), (const void *)renderer.cellHash.data(),
                              (const void *)renderer.cellScale.data(), (const void *)renderer.cellKind.data(),
                              (const void *)renderer.fishMark.data(), (const void *)sprites.colors.data(),
                              (const void *)sprites.transforms.data(), (const void *)sprites.rects.data()})
            out.push_back(p);
        for (const auto &bucket : renderer.buckets)
            out.push_back(bucket.data());
        return out;
    };
    // Taken before the first frame, so even that frame may not enlarge a grid, a bucket or the
    // sprite list. All of them must already have their final room after resize.
    const auto before = storage();
    for (int frame = 0; frame < 90; ++frame) {
        world.step();
        world.step();
        renderer.render(world, sprites, palette, 0.041);
    }
    // The wake and its back buffer swap, every other grid stays where it was.
    EXPECT_EQ(storage(), before);
    // Makes sure the frames really drew something, since an idle renderer would keep its storage
    // too.
    EXPECT_GT(sprites.count, 100);
}

} // namespace renderer_test
} // namespace orvane::ocean
