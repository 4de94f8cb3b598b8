#pragma once

#include "shared/design/ascii_ocean/ocean_world.h"

#include <QFont>
#include <QImage>
#include <QPicture>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace orvane::ocean {

class OceanRenderer;
struct Shape;

// The ocean's colours for one brightness. Colours are 32-bit ARGB.
struct Palette {
    bool dark = true;
    double alpha = 0.7; // 0.7 dark, 0.55 light

    Palette() = default;
    Palette(bool dark, double alpha) : dark(dark), alpha(alpha) {}
    static Palette forDark(bool dark) { return Palette(dark, dark ? 0.7 : 0.55); }

    // Channels clamped to 0..255, a to [0, 1]; the alpha byte is round(a·alpha·255).
    std::uint32_t color(double r, double g, double b, double a) const;
    std::uint32_t grid() const;
};

// The white glyph atlas of 20 slots: 0 a block, 1 a small dot, 2 a large dot,
// 3… the glyphs of `glyphs` in order.
struct Atlas {
    static constexpr int slotCount = 20;
    static constexpr char16_t glyphs[] = u":;t%SX8#@.',`o-*\u00B7";

    QImage image;                           // premultiplied ARGB32, white on transparent
    std::array<float, 4 * slotCount> rects; // left, top, right, bottom per slot, in image pixels
    double scale = 1;                       // 1 / dpr

    static Atlas build(const OceanRenderer &renderer, double dpr);
    // The glyphs' font: "Menlo", "Courier New", then the machine's monospace,
    // at round(0.74·cellH)·dpr pixels, semi-bold.
    static QFont glyphFont(double cellH, double dpr);
};

// One frame's sprites: each is an atlas slot drawn unrotated with its source
// rectangle's top-left corner at (x, y), its white pixels times its colour.
struct Sprites {
    static constexpr int initialCapacity = 4096;

    std::vector<float> transforms; // scale, 0, x, y per sprite
    std::vector<float> rects;      // source rectangle per sprite
    std::vector<std::uint32_t> colors;
    int count = 0;
    std::array<float, 4 * Atlas::slotCount> atlasRects{};
    float scale = 1;

    Sprites();
    void add(int slot, std::uint32_t color, double x, double y);
    void reset() { count = 0; }
    int capacity() const { return int(colors.size()); }

private:
    void grow();
};

// 32-bit integer hash of three numbers into [0, 1).
double hash3(double a, double b, double c);

// Turns the world into one batch of coloured glyph sprites on a grid of
// character cells. Also rasterises the sharks into its cell grids.
class OceanRenderer {
public:
    double cellW = 12;
    double cellH = 18;
    int cols = 0;
    int rows = 0;

    // Per cell, row-major (index = row·cols + column).
    std::vector<float> wake;
    std::vector<float> wakeBack;
    std::vector<float> heat;
    std::vector<std::uint8_t> part; // 0 none, 1 skin, 2 edge, 3 fin, 4 ridge, 5 eye, 6 mark
    std::vector<float> shade;
    std::vector<std::uint32_t> cellHash;
    std::vector<float> cellScale;
    std::vector<std::uint8_t> cellKind;
    std::vector<std::uint32_t> fishMark;
    std::uint32_t epoch = 0;
    std::array<std::vector<int>, 5> buckets;

    void resize(double w, double h);
    // Rebuilds the batch for the current world; dt is the real time since the
    // previous render (at most 0.1 s), used for fading. Clears world.events.
    void render(World &world, Sprites &sprites, const Palette &palette, double dt);
    // The grid's hairlines, each on the centre of a device pixel.
    QPicture gridPicture(std::uint32_t color, double w, double h, double dpr) const;
    // Side of the large dot in logical pixels.
    double large() const;

    // Shark rasterisation (fills part, shade, cellHash, cellScale, cellKind).
    void rasterizeSharks(const std::vector<Shark> &sharks, double t);

private:
    friend struct SharkRasterAccess; // tests reach the sampler through it

    // The steps of render, in order.
    void stamp(std::vector<float> &field, int r, double x, double y, double amount);
    void depositWake(const World &world);
    void diffuse(double dt);
    void markFish(const World &world);
    void drawDots(Sprites &sprites, const Palette &palette) const;
    void drawHeat(Sprites &sprites, const Palette &palette) const;
    void drawFish(Sprites &sprites, const Palette &palette) const;
    void drawSharks(Sprites &sprites, const Palette &palette, double t) const;
    // The cell holding a point, or −1 outside the grid.
    int cellAt(double x, double y) const;

    bool sampleShark(double px, double py, double L, int from = 0, int to = 18);
    // The segments of bent, for the sampler.
    void prepareSegments();
    double extent(double u, double L) const;

    // Rasteriser scratch: the current shark only, while rasterizeSharks runs.
    std::array<float, 2 * Shark::spinePoints> bent{};
    std::array<float, Shark::spinePoints> arc{};
    std::array<double, Shark::spinePoints - 1> segDx{};
    std::array<double, Shark::spinePoints - 1> segDy{};
    std::array<double, Shark::spinePoints - 1> segM{}; // squared length, 1 for an empty segment
    double arcTotal = 1;
    const Shape *shape = nullptr;
    SharkKind kind = SharkKind::classic;
    int sharkId = 0;
    double finA = 0;
    double finB = 0;
    double reach = std::numeric_limits<double>::infinity(); // the outline's farthest reach from the spine
    int samplePart = 0;
    double sampleShade = 0;
    double sampleU = 0;
    double sampleLateral = 0;
    double sampleDist = 0;
    int sampleSeg = 0;
};

} // namespace orvane::ocean
