/*
 * Turns the simulated world into a batch of coloured glyph sprites on a character grid. resize
 * chooses the cell size and allocates the per-cell fields; render then stamps events, rasterizes
 * the sharks, spreads and fades the wake, sorts fish into brightness buckets and emits dots, heat,
 * fish and sharks in that order. The wake and heat fields carry over from frame to frame, while
 * the sprite batch is rebuilt. The cell fields are row-major, indexed row · cols + column, and
 * share the part and fishMark grids to decide which layer may use a cell.
 */
#include "shared/design/ascii_ocean/ocean_renderer.h"

#include "shared/design/ascii_ocean/shark_shapes.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace orvane::ocean {

namespace {

// Ceiling for wake and heat cells, so that overlapping deposits cannot pile up without limit. It
// lies just above what drawDots can show: (1.6 − 0.45) · 5 = 5.75 already floors to the top level
// 5.
constexpr double wakeCap = 1.6;

// The atlas slot of a glyph: 3 + its position in the atlas string.
constexpr int slotOf(char16_t c)
{
    for (int i = 0; Atlas::glyphs[i] != 0; ++i)
        if (Atlas::glyphs[i] == c)
            return 3 + i;
    return -1;
}

// N counts the literal's terminating zero, hence N − 1 entries.
template <std::size_t N> constexpr std::array<int, N - 1> glyphIndices(const char16_t (&chars)[N])
{
    std::array<int, N - 1> indices{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        indices[i] = slotOf(chars[i]);
    return indices;
}

constexpr auto skinIdx = glyphIndices(u":;t%SX8#@");
constexpr auto finIdx = glyphIndices(u"%;tS:");
constexpr auto markIdx = glyphIndices(u"#%@");
constexpr int eyeSlot = slotOf(u'o');
constexpr auto ridgeIdx = glyphIndices(u"@8%");
constexpr auto edgeLightIdx = glyphIndices(u".',`");
constexpr auto edgeHeavyIdx = glyphIndices(u":;");
constexpr int fishSlot = slotOf(u'-');
constexpr int heatSlot = slotOf(u'\u00B7');
constexpr int heatHotSlot = slotOf(u'*');
constexpr int blockSlot = 0;
constexpr int largeDotSlot = 2;

// These checks tie the tables to the order of the atlas string: moving or dropping a glyph there
// stops the build instead of drawing wrong characters. A missing glyph would show up as −1.
static_assert(skinIdx == std::array{3, 4, 5, 6, 7, 8, 9, 10, 11});
static_assert(finIdx == std::array{6, 4, 5, 7, 3});
static_assert(markIdx == std::array{10, 6, 11});
static_assert(ridgeIdx == std::array{11, 9, 6});
static_assert(edgeLightIdx == std::array{12, 13, 14, 15});
static_assert(edgeHeavyIdx == std::array{3, 4});
static_assert(eyeSlot == 16 && fishSlot == 17 && heatHotSlot == 18 && heatSlot == 19);

constexpr std::array<std::uint32_t, 7> accents = {0xE0892C, 0xE03A32, 0xB44AE0, 0x33C8CC, 0x3CB54A, 0x3150E8, 0xD9C14A};

std::uint32_t byte(double v)
{
    // Written as a negation so that NaN becomes 0 along with zero and negative values; converting
    // NaN to an integer would be undefined.
    if (!(v > 0))
        return 0;
    return std::uint32_t(std::round(std::min(v, 255.0)));
}

// Each channel rounded and clamped to 0..255.
std::uint32_t argb(std::uint32_t alpha, double r, double g, double b)
{
    return (alpha << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

std::uint32_t accentColor(const Palette &palette, std::uint32_t rgb)
{
    return palette.color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 1);
}

// An index of floor(v) when it lies in 0 .. size − 1, else −1; safe for any double.
int indexIn(double v, int size)
{
    const double f = std::floor(v);
    if (!(f >= 0) || f >= size)
        return -1;
    return int(f);
}

} // namespace

// Derives the cell size from the width, then the counts. For 1364 × 800, cellW is 1364 / 124 = 11,
// cellH is round(15.95) = 16, and the grid is 124 × 50. Partly covered cells at the right and
// bottom edges count as whole ones.
void OceanRenderer::resize(double w, double h)
{
    // A size that is not finite has no cells; the rest clamps as doubles
    // first so that nothing converts out of range.
    const bool finite = std::isfinite(w) && std::isfinite(h);
    if (finite)
        cellW = std::clamp(std::round(w / 124), 8.0, 13.0);
    cellH = std::round(1.45 * cellW);
    int newCols = finite ? int(std::clamp(std::ceil(w / cellW), 0.0, 1.0e6)) : 0;
    int newRows = finite ? int(std::clamp(std::ceil(h / cellH), 0.0, 1.0e6)) : 0;
    // Both counts become zero together, so render can test cols alone.
    if (newCols == 0 || newRows == 0)
        newCols = newRows = 0;
    // With unchanged counts the fields are kept, and wake and heat survive the layout; cellW and
    // cellH may still have changed.
    if (newCols == cols && newRows == rows)
        return;
    cols = newCols;
    rows = newRows;
    const std::size_t n = std::size_t(cols) * std::size_t(rows);
    const auto fresh = [n](auto &grid) {
        using Grid = std::remove_reference_t<decltype(grid)>;
        // Swapping with a new vector zeroes every cell and releases the old storage, which matters
        // after shrinking from a large size.
        Grid(n).swap(grid);
    };
    fresh(wake);
    fresh(wakeBack);
    fresh(heat);
    fresh(part);
    fresh(shade);
    fresh(cellHash);
    fresh(cellScale);
    fresh(cellKind);
    fresh(fishMark);
    // The fish buckets keep their capacity from frame to frame; a frame never
    // needs more entries than there are cells.
    for (auto &bucket : buckets) {
        bucket.clear();
        bucket.reserve(std::min<std::size_t>(n, 512));
    }
}

double OceanRenderer::large() const
{
    // For the widths resize picks, 8 to 13, the rounded term is 2, so the result is 3.
    return std::max(2.0, std::round(0.19 * cellW)) + 1;
}

// Returns −1 for a point outside the grid or with a NaN coordinate, so callers must test before
// indexing.
int OceanRenderer::cellAt(double x, double y) const
{
    const int column = indexIn(x / cellW, cols);
    const int row = indexIn(y / cellH, rows);
    if (column < 0 || row < 0)
        return -1;
    return row * cols + column;
}

// Records the grid lines for the current cell size, so resize has to come first. Sizes or ratios
// that are not finite and positive give an empty picture.
QPicture OceanRenderer::gridPicture(std::uint32_t color, double w, double h, double dpr) const
{
    QPicture picture;
    if (!(std::isfinite(w) && std::isfinite(h) && std::isfinite(dpr) && w > 0 && h > 0 && dpr > 0))
        return picture;
    QVarLengthArray<QLineF, 512> lines;
    const int columns = int(std::min(std::ceil(w / cellW), 1.0e6));
    const int gridRows = int(std::min(std::ceil(h / cellH), 1.0e6));
    for (int i = 0; i <= columns; ++i) {
        // Centres the line on a device pixel so that a pen one device pixel wide fills one column
        // without blurring over two. With cellW 11, i = 1 and dpr 1.5, 16.5 rounds to 17 and the
        // line lies at 17.5 / 1.5 ≈ 11.67.
        const double x = (std::round(cellW * i * dpr) + 0.5) / dpr;
        lines.append(QLineF(x, 0, x, h));
    }
    for (int j = 0; j <= gridRows; ++j) {
        const double y = (std::round(cellH * j * dpr) + 0.5) / dpr;
        lines.append(QLineF(0, y, w, y));
    }
    QPainter painter(&picture);
    QPen pen(QColor::fromRgba(color));
    pen.setWidthF(1 / dpr);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLines(lines.constData(), int(lines.size()));
    return picture;
}

void OceanRenderer::render(World &world, Sprites &sprites, const Palette &palette, double dt)
{
    // Without cells nothing is consumed: the events stay queued and the batch is left as it was.
    if (cols == 0)
        return;
    const double t = world.time;
    for (const Event &event : world.events) {
        stamp(heat, 2, event.x, event.y, 1.0);
        stamp(wake, 3, event.x, event.y, 0.9);
    }
    // Cleared once stamped, or the same event would light its cells again on the next frame.
    world.events.clear();
    rasterizeSharks(world.sharks, t);
    depositWake(world);
    // The hub hands in at most 0.1 s; anything else must not poison the
    // fields that carry over from frame to frame.
    diffuse(std::isnan(dt) ? 0.0 : std::clamp(dt, 0.0, 0.1));
    sprites.reset();
    // Has to run before drawDots, which skips the cells marked here, and before drawFish, which
    // reads the buckets filled here.
    markFish(world);
    drawDots(sprites, palette);
    drawHeat(sprites, palette);
    drawFish(sprites, palette);
    // Comes last so that the sharks lie over the other layers where sprites overlap.
    drawSharks(sprites, palette, t);
}

// Adds a round spot that falls off linearly from the centre cell. With r = 2 and amount 1 the
// centre gains 1, a side neighbour 1 − 1/3 ≈ 0.67 and the cell above 1 − 1.4/3 ≈ 0.53.
void OceanRenderer::stamp(std::vector<float> &field, int r, double x, double y, double amount)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // The catch cell itself may lie outside the grid; only its neighbours
    // inside are lit. Clamped so that a far-off point converts safely.
    const double fx = std::clamp(std::floor(x / cellW), -1.0e6, 1.0e6);
    const double fy = std::clamp(std::floor(y / cellH), -1.0e6, 1.0e6);
    const int cx = int(fx);
    const int cy = int(fy);
    for (int i = std::max(cy - r, 0); i <= std::min(cy + r, rows - 1); ++i)
        for (int j = std::max(cx - r, 0); j <= std::min(cx + r, cols - 1); ++j) {
            const double dx = j - cx;
            // Rows are taller than columns are wide, so row distance weighs more; at r = 2 a cell
            // two rows away has d = 2.8 and is left out.
            const double dy = 1.4 * (i - cy);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > r + 0.5)
                continue;
            float &cell = field[std::size_t(i * cols + j)];
            cell = float(std::min(wakeCap, cell + amount * (1 - d / (r + 1))));
        }
}

// Adds a little wake under living fish, more for frightened ones, and under the sharks' spine
// points from 14 on, more at higher speed: at speed 100 a point adds 0.17. The amounts are per
// rendered frame and do not scale with dt. Points outside the grid are dropped.
void OceanRenderer::depositWake(const World &world)
{
    const auto add = [this](double x, double y, double amount) {
        const int cell = cellAt(x, y);
        if (cell < 0)
            return;
        float &w = wake[std::size_t(cell)];
        w = float(std::min(wakeCap, w + amount));
    };
    for (const Fish &fish : world.fish)
        if (fish.alive)
            add(fish.x, fish.y, 0.012 + 0.03 * fish.fear);
    for (const Shark &shark : world.sharks) {
        const double amount = 0.05 + 0.0012 * shark.speed;
        for (int j = 14; j < Shark::spinePoints; ++j)
            add(shark.spineX(j), shark.spineY(j), amount);
    }
}

// Blurs the wake by one step per call, whatever dt is, and then fades it by dt. The cell weighs
// 4/8 and its four neighbours 1/8 each, so with dt = 0 a lone 0.8 becomes 0.4 with 0.1 on each
// side.
void OceanRenderer::diffuse(double dt)
{
    const double k = std::exp(-1.5 * dt);
    const float *src = wake.data();
    // A second buffer is needed because writing in place would feed already blurred cells into
    // their neighbours.
    float *dst = wakeBack.data();
    for (int row = 0; row < rows; ++row) {
        const float *line = src + std::size_t(row) * cols;
        // At the borders the cell's own value stands in for the missing neighbour, so no wake
        // leaks out over the edge.
        const float *above = row > 0 ? line - cols : line;
        const float *below = row + 1 < rows ? line + cols : line;
        float *out = dst + std::size_t(row) * cols;
        for (int column = 0; column < cols; ++column) {
            const double c = line[column];
            const double left = column > 0 ? line[column - 1] : c;
            const double right = column + 1 < cols ? line[column + 1] : c;
            out[column] = float((4 * c + left + right + above[column] + below[column]) * 0.125 * k);
        }
    }
    wake.swap(wakeBack);
    const double fade = std::exp(-2.2 * dt);
    // Heat fades without spreading: a cell at 1 falls below drawHeat's limit of 0.08 after about
    // 1.15 s.
    for (float &v : heat)
        v = float(v * fade);
}

// Gives each cell at most one fish and files it by brightness level. A mark counts only if it
// equals the current epoch, so raising the epoch clears the whole grid without touching it.
void OceanRenderer::markFish(const World &world)
{
    if (++epoch == 0) {
        // After a wrap-around no stale mark may equal the new epoch.
        std::fill(fishMark.begin(), fishMark.end(), 0u);
        epoch = 1;
    }
    for (auto &bucket : buckets)
        bucket.clear();
    // The first pass takes the fish brighter than 0.78, so they win a cell they share with dimmer
    // ones. Cells with a nonzero part are passed over.
    for (int pass = 0; pass < 2; ++pass)
        for (const Fish &fish : world.fish) {
            if (!fish.alive || (fish.brightness > 0.78) != (pass == 0))
                continue;
            const int cell = cellAt(fish.x, fish.y);
            if (cell < 0 || fishMark[std::size_t(cell)] == epoch || part[std::size_t(cell)] != 0)
                continue;
            fishMark[std::size_t(cell)] = epoch;
            const double q = clampValue(std::abs(fish.turn) / 3.5, 0, 1);
            // A calm fish of brightness 0.55 gets floor(5 · 0.3) = 1; with fear 1 the sum is about
            // 5 · 0.6 = 3, and bright, frightened fish reach the clamp at 4.
            const double level =
                std::floor(5 * ((fish.brightness - 0.55) * 0.4 / 0.45 + 0.3 + 0.3 * std::max(q, fish.fear)));
            buckets[std::size_t(clampValue(std::isnan(level) ? 0 : level, 0, 4))].push_back(cell);
        }
}

void OceanRenderer::drawDots(Sprites &sprites, const Palette &palette) const
{
    const double half = large() / 2;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < cols; ++column) {
            const std::size_t cell = std::size_t(row * cols + column);
            const double w = wake[cell];
            if (!(w > 0.45) || part[cell] != 0 || fishMark[cell] == epoch)
                continue;
            // A wake of 0.8 gives floor(1.75) = 1 and so an opacity of 2/6; the top level 5 is
            // fully opaque before the palette is applied.
            const double level = clampValue(std::floor((w - 0.45) * 5), 0, 5);
            const double a = (level + 1) / 6;
            const std::uint32_t color = palette.dark ? palette.color(110, 230, 255, a) : palette.color(0, 150, 200, a);
            sprites.add(largeDotSlot, color, std::round(cellW * column + 0.66 * cellW - half),
                        std::round(cellH * row + 0.64 * cellH - half));
        }
}

void OceanRenderer::drawHeat(Sprites &sprites, const Palette &palette) const
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < cols; ++column) {
            const double v = heat[std::size_t(row * cols + column)];
            if (!(v >= 0.08))
                continue;
            const std::uint32_t color =
                v > 0.5 ? (std::uint32_t(std::round(std::min(v, 1.0) * palette.alpha * 255)) << 24) | 0xFF783C
                        : (std::uint32_t(std::round(std::min(1.6 * v, 1.0) * palette.alpha * 255)) << 24) | 0xDC2828;
            sprites.add(v > 0.6 ? heatHotSlot : heatSlot, color, cellW * column, cellH * row);
        }
}

void OceanRenderer::drawFish(Sprites &sprites, const Palette &palette) const
{
    // One opacity per bucket; the order must match the levels computed in markFish.
    constexpr std::array<double, 5> levels = {0.28, 0.42, 0.58, 0.74, 0.9};
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const double a = levels[level];
        const std::uint32_t color = palette.dark ? palette.color(230, 238, 255, a) : palette.color(40, 48, 70, a);
        for (const int cell : buckets[level])
            sprites.add(fishSlot, color, cellW * (cell % cols), cellH * (cell / cols));
    }
}

// Draws the cells by their part code: 2 is an outline glyph alone, and other nonzero codes get a
// shaded block with a glyph over it. Glyph choice comes from the cell's hash and shade, so it
// holds still while those do; the time-dependent part is the twinkle colour.
void OceanRenderer::drawSharks(Sprites &sprites, const Palette &palette, double t) const
{
    const auto alphaByte = std::uint32_t(std::round(palette.alpha * 255));
    const std::uint32_t white = palette.color(255, 255, 255, 1);
    const std::uint32_t eyeColor = palette.color(154, 160, 173, 1);
    const std::uint32_t darkGlyph = palette.color(14, 15, 19, 1);
    const std::uint32_t dimGlyph = palette.color(27, 29, 36, 1);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < cols; ++column) {
            const std::size_t cell = std::size_t(row * cols + column);
            const int p = part[cell];
            if (p == 0)
                continue;
            const double x = cellW * column;
            const double y = cellH * row;
            const std::uint32_t hv = cellHash[cell];
            const double s = shade[cell];
            const std::array<double, 3> &tint =
                shapeOf(SharkKind(std::min<std::size_t>(cellKind[cell], sharkKindCount - 1))).tint;
            // The floored time holds a value for about 0.42 s, and the phase taken from the hash
            // staggers the cells so that they do not all change at once.
            const double tw = hash3(hv, std::floor(2.4 * t + double(hv % 997) / 97), 7);
            const double u = 0.3 * cellScale[cell] + 0.7;
            const std::uint32_t accent = accentColor(palette, accents[hv % 7]);
            const std::uint32_t gs = hv >> 8;

            if (p == 2) {
                int glyph;
                if (s >= 0.5)
                    glyph = edgeHeavyIdx[gs % edgeHeavyIdx.size()];
                else
                    glyph = edgeLightIdx[gs % edgeLightIdx.size()];
                const double v = (80 * s + 70) * u;
                const std::uint32_t color =
                    tw < 0.07 ? accent : argb(alphaByte, v * tint[0], v * tint[1], v * tint[2] + 6);
                sprites.add(glyph, color, x, y);
                continue;
            }

            int glyph;
            double c;
            switch (p) {
            case 3:
                glyph = finIdx[gs % finIdx.size()];
                c = 120 * s + 40;
                break;
            case 4:
                glyph = ridgeIdx[gs % ridgeIdx.size()];
                c = 226;
                break;
            case 5:
                glyph = eyeSlot;
                c = 12;
                break;
            case 6:
                glyph = markIdx[gs % markIdx.size()];
                c = 22 * s + 24;
                break;
            default: {
                // Darker cells take later entries of skinIdx, shifted by −1, 0 or +1 from the hash
                // so that even shading does not repeat one character. At s = 0.5 the base is
                // floor(4.495) = 4, giving 3 to 5; the clamp keeps the ends inside the nine
                // entries.
                const double index = std::floor((1 - s) * 8.99) + double((hv / 16) % 3) - 1;
                glyph = skinIdx[std::isfinite(index) ? std::size_t(clampValue(index, 0, 8)) : 0];
                c = 160 * s + 46;
                break;
            }
            }
            // The block must be added before its glyph, or it would cover it.
            sprites.add(blockSlot, argb(alphaByte, c * u * tint[0], c * u * tint[1], c * u * tint[2] + 4), x + 1,
                        y + 1);

            std::uint32_t color;
            // Eyes and marks are tested first and so do not twinkle. Elsewhere tw below 0.09 gives
            // the accent and 0.09 up to 0.13 white; the rest use the darker glyph colour on bright
            // blocks.
            if (p == 5)
                color = eyeColor;
            else if (p == 6)
                color = argb(alphaByte, 70 * tint[0], 70 * tint[1], 70 * tint[2]);
            else if (tw < 0.09)
                color = accent;
            else if (tw < 0.13)
                color = white;
            else
                color = s > 0.55 ? darkGlyph : dimGlyph;
            sprites.add(glyph, color, x, y);
        }
}

} // namespace orvane::ocean
