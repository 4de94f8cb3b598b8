/*
 * Paints the heraldic ornaments into small images, lays them out as one captioned sheet for the
 * light palette and one for the dark, and compares both sheets with stored golden images.
 * ornamentCells draws the cells; the render harness arranges and compares them. The applied theme
 * tokens are shared state, so they are set before the palette is read and cleared after the test.
 * A second test reads raw pixels to check that the crest is cut at its box.
 */
#include "render_harness.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/ornaments/crest_watermark.h"
#include "shared/design/ornaments/fleur_rule.h"
#include "shared/design/ornaments/heraldry.h"
#include "shared/design/ornaments/perforation.h"
#include "shared/design/ornaments/shield_border.h"
#include "shared/design/ornaments/theme_palette.h"
#include "shared/design/vurire_radius.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane {
namespace {

using namespace test::render;

constexpr qreal kDpr = 2;

QColor alpha(QColor c, qreal a)
{
    c.setAlphaF(float(a));
    return c;
}

// A card in the palette's card colour, the way the hall and bounty cards stand.
void card(QPainter &p, QSizeF size, const AppV2Palette &palette)
{
    p.fillPath(VurireRadius::shape(16).path(QRectF(QPointF(0, 0), size)), palette.card);
}

// Caption and cell are appended in the same step, since contactSheet pairs them by index. The list
// passed in has to be empty, or the captions shift against the cells.
std::vector<QImage> ornamentCells(const AppV2Palette &palette, QStringList &captions)
{
    std::vector<QImage> cells;
    const QBrush gold(palette.gold);
    const QSizeF cell(120, 120);
    // Paints at once, so what the lambdas capture by reference need live no longer than the call.
    // At a ratio of 2 a 120 × 120 cell becomes 240 × 240 pixels.
    auto add = [&](const QString &caption, QSizeF size, const std::function<void(QPainter &)> &paint) {
        cells.push_back(paintImage(size, kDpr, paint, palette.background));
        captions << caption;
    };
    add("fleur", cell, [&](QPainter &p) { Heraldry::fleur(p, {60, 64}, gold, 44); });
    add("leaf", cell, [&](QPainter &p) { Heraldry::leaf(p, {20, 90}, gold, -0.8, 80, 22); });
    add("laurel", cell, [&](QPainter &p) {
        Heraldry::laurel(p, {60, 110}, {10, 90}, {18, 16}, gold, 20, 1.6);
        // Mirrors the first branch about x = 60: 10 becomes 110 and 18 becomes 102.
        Heraldry::laurel(p, {60, 110}, {110, 90}, {102, 16}, gold, 20, 1.6);
    });
    add("rosette", cell, [&](QPainter &p) {
        p.translate(60, 60);
        Heraldry::rosette(p, gold, 40);
    });
    add("shield", cell, [&](QPainter &p) {
        ShieldBorder shield;
        shield.setSize({80, 96});
        shield.setColor(palette.accent);
        shield.setShadowColor(alpha(Qt::black, palette.isDark() ? 0.4 : 0.18));
        shield.setShadowBlur(8);
        shield.setShadowOffset({0, 3});
        // Centres the shield: (120 - 80) / 2 = 20 and (120 - 96) / 2 = 12, which leaves room
        // around it for the shadow.
        p.translate(20, 12);
        shield.paint(&p);
    });
    add("tinctures", cell, [&](QPainter &p) {
        // Two rows of four: i = 5 lands in column 1 of row 1, at x = 36 and y = 64.
        for (int i = 0; i < 8; ++i)
            p.fillRect(QRectF(10 + (i % 4) * 26, 24 + (i / 4) * 40, 22, 32),
                       QColor::fromRgba(kTinctureTable[size_t(i)]));
    });
    // The messages tab's hall card and the chat's bounty card.
    const QColor hall = QColor::fromRgba(guildTincture(QStringLiteral("orv_hall_7")));
    add("hall card", {240, 120}, [&](QPainter &p) {
        card(p, {240, 120}, palette);
        CrestWatermarkPainter{alpha(hall, palette.isDark() ? 0.08 : 0.055), {0.78, 0.55}, 1}.paint(p, {240, 120});
    });
    add("bounty card", {240, 120}, [&](QPainter &p) {
        card(p, {240, 120}, palette);
        CrestWatermarkPainter{alpha(palette.warning, palette.isDark() ? 0.1 : 0.07), {0.86, 0.4}, 1.2}.paint(
            p, {240, 120});
        // Comes after the watermark so that the shift moves the perforation alone; 12 + 216 + 12
        // fills the card's width of 240.
        p.translate(12, 92);
        PerforationPainter{alpha(palette.warning, 0.28)}.paint(p, {216, 8});
    });
    add("fleur rule", {240, 120}, [&](QPainter &p) {
        FleurRule rule;
        rule.setLabel(QStringLiteral("昨天 18:20"));
        rule.setSize({240, rule.implicitHeight()});
        p.translate(0, 40);
        rule.paint(&p);
    });
    return cells;
}

class OrnamentsRender : public ::testing::Test {
protected:
    void TearDown() override { AppTheme::appliedTokens().set(std::nullopt); }
};

TEST_F(OrnamentsRender, SheetsInLightAndDarkMatchTheirGoldens)
{
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(b)));
        const AppV2Palette &palette = ThemePalette::current();
        QStringList captions;
        const auto cells = ornamentCells(palette, captions);
        const QImage sheet = contactSheet(cells, 3, captions, palette.background);
        EXPECT_TRUE(matchesGolden(sheet, b == Brightness::dark ? "ornaments_dark" : "ornaments_light"));
    }
}

TEST_F(OrnamentsRender, CrestStaysInsideItsBox)
{
    // A crest anchored at the corner is cut at the card's edge, not beyond it.
    const QImage img = paintImage({100, 60}, 1, [](QPainter &p) {
        p.translate(20, 20);
        CrestWatermarkPainter{Qt::black, {1, 1}, 2}.paint(p, {60, 20});
    });
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The box is half open: x = 79 is inside, x = 80 is not. The image starts out
            // transparent, so an alpha above zero means paint.
            const bool in = x >= 20 && x < 80 && y >= 20 && y < 40;
            (in ? inside : outside) += qAlpha(img.pixel(x, y)) > 0;
        }
    EXPECT_EQ(outside, 0);
    // Without a lower bound, a painter that drew nothing would pass.
    EXPECT_GT(inside, 50);
}

} // namespace
} // namespace orvane
