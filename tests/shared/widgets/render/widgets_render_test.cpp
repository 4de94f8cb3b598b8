/*
 * Paints the brand mark and the aura ring straight into images, without a window, in the light and
 * dark themes. use() applies the theme tokens first, because the palette and the painters' colours
 * are taken from the current theme. Some pictures are compared with stored golden images and can
 * fail the test; the others are only saved as contact sheets to look at.
 */
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/ornaments/theme_palette.h"
#include "shared/design/render/render_harness.h"
#include "shared/widgets/aura_ring/pro_aura_ring_painter.h"
#include "shared/widgets/aura_ring/pro_ring_preset.h"
#include "shared/widgets/brand_mark/orvane_mark.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace test::render;

// Used for every picture here, so a change to it also calls for new golden images.
constexpr qreal kDpr = 2;

class WidgetsRender : public ::testing::Test {
protected:
    // The applied tokens are global, so each test clears them for the next one.
    void TearDown() override { AppTheme::appliedTokens().set(std::nullopt); }
    static void use(Brightness b, AccentPreset accent = AccentPreset::royal)
    {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(b, accent)));
    }
};

// A mark with room around it for the shadows it casts.
QImage mark(qreal size, bool tile, const QColor &background)
{
    OrvaneMarkCanvas item;
    item.setMarkSize(size);
    item.setSize({size, size});
    item.setTile(tile);
    // Asked for only after size and tile are set. The image grows by this margin on both sides and
    // the painter is shifted by it, so shadows are not cut off at the edge.
    const qreal m = item.overflow();
    return paintImage(
        {size + 2 * m, size + 2 * m}, kDpr,
        [&](QPainter &p) {
            p.translate(m, m);
            item.paintAll(p);
        },
        background);
}

TEST_F(WidgetsRender, BrandMarkSizesBareAndOnTheTile)
{
    const qreal sizes[] = {20, 24, 32, 48, 96, 160};
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        use(b);
        const QColor bg = ThemePalette::current().background;
        std::vector<QImage> cells;
        QStringList captions;
        // The bare marks come first, then the tiled ones, six sizes each. With six columns the
        // sheet shows one row of each kind, with equal sizes below each other.
        for (const bool tile : {false, true})
            for (const qreal s : sizes) {
                cells.push_back(mark(s, tile, bg));
                captions << QStringLiteral("%1 %2").arg(tile ? "tile" : "bare").arg(s);
            }
        const bool dark = b == Brightness::dark;
        save(contactSheet(cells, 6, captions, bg), dark ? "brand_marks_dark" : "brand_marks_light");
        EXPECT_TRUE(matchesGolden(mark(96, true, bg), dark ? "brand_mark_tile96_dark" : "brand_mark_tile96_light"));
        EXPECT_TRUE(matchesGolden(mark(160, false, bg), dark ? "brand_mark_bare160_dark" : "brand_mark_bare160_light"));
    }
    // The accent carries through to the hook.
    use(Brightness::light, AccentPreset::mint);
    // Saved only; no golden image is compared for this accent.
    save(mark(96, true, ThemePalette::current().background), "brand_mark_tile96_mint");
}

QImage ring(const ProRingPresetSpec &preset, qreal size, qreal phase, const QColor &bg)
{
    // The painter holds the preset's address, so the preset must live until the image is painted.
    // The last value turns on from size 34: among the sizes drawn below it is false for 20 and 28
    // and true from 36.
    const ProAuraRingPainter painter{&preset, ProAuraMetrics::forSize(size), phase, size >= 34};
    return paintImage(
        {size, size}, kDpr,
        [&](QPainter &p) {
            painter.paint(p, {size, size});
        },
        bg);
}

TEST_F(WidgetsRender, AuraRingPresetsAndSizes)
{
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        use(b);
        const QColor bg = ThemePalette::current().background;
        std::vector<QImage> cells;
        QStringList captions;
        for (const auto &preset : ProRingPresetSpec::all()) {
            cells.push_back(ring(preset, 96, 0.72, bg));
            captions << preset.id;
        }
        const bool dark = b == Brightness::dark;
        // The resting ring of every preset is what reduced motion shows.
        EXPECT_TRUE(
            matchesGolden(contactSheet(cells, 6, captions, bg), dark ? "aura_presets_dark" : "aura_presets_light"));

        // The containers are reused, so the preset cells must go before the size cells are added.
        cells.clear();
        captions.clear();
        for (const qreal s : {20.0, 28.0, 36.0, 44.0, 56.0, 68.0, 96.0, 128.0}) {
            cells.push_back(ring(ProRingPresetSpec::all()[0], s, 0.72, bg));
            captions << QString::number(s);
        }
        save(contactSheet(cells, 8, captions, bg), dark ? "aura_sizes_dark" : "aura_sizes_light");
    }
    // A turn in eight steps, to see the colours travel and the ripple drift.
    std::vector<QImage> cells;
    QStringList captions;
    for (int i = 0; i < 8; ++i) {
        // 0.785 is about a quarter of pi, so the eight phases run from 0 to 5.495, one step short
        // of a full turn.
        cells.push_back(ring(ProRingPresetSpec::all()[2], 96, i * 0.785, Qt::white));
        captions << QStringLiteral("phase %1").arg(i * 0.785, 0, 'f', 2);
    }
    save(contactSheet(cells, 8, captions), "aura_turn");
}

} // namespace
} // namespace orvane
