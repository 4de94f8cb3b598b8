/*
 * Tests the geometry and the drawing of four ornaments. Geometry functions are called directly and
 * compared with numbers worked out by hand. Drawing goes through a QPainter onto a PaintRecorder,
 * whose list of ops then tells what was drawn, in which order and with which pen or brush. Each
 * painter lives in an inner block, so painting has ended before the ops are read.
 */
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/ornaments/crest_watermark.h"
#include "shared/design/ornaments/fleur_rule.h"
#include "shared/design/ornaments/paint_recorder.h"
#include "shared/design/ornaments/perforation.h"
#include "shared/design/ornaments/shield_border.h"
#include "shared/design/ornaments/theme_palette.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::PaintRecorder;

// Cuts the path with a band 0.02 high around y and returns the bounds of what is left, so callers
// can read the centre as well as the width. The band reaches from x = -1000 to 2000; the path has
// to lie within that.
QRectF widthAt(const QPainterPath &path, qreal y)
{
    QPainterPath band;
    band.addRect(QRectF(-1000, y - 0.01, 3000, 0.02));
    return path.intersected(band).boundingRect();
}

TEST(ShieldBorder, OutlineIsWidestAtFortySixPercentAndPointedAtTheCentre)
{
    // With a height of 100, one pixel is one percent: 20 + 45.9 lies just above the 46 % mark.
    const QRectF box(10, 20, 80, 100);
    const QPainterPath p = ShieldBorder::outlinePath(box);
    const QRectF bounds = p.boundingRect();
    EXPECT_NEAR(bounds.left(), 10, 1e-6);
    EXPECT_NEAR(bounds.right(), 90, 1e-6);
    EXPECT_NEAR(bounds.top(), 20, 1e-6);
    EXPECT_NEAR(bounds.bottom(), 120, 1e-6);

    // Straight sides from 20 % to 46 % of the height, narrowing below.
    EXPECT_NEAR(widthAt(p, 20 + 30).width(), 80, 0.05);
    EXPECT_NEAR(widthAt(p, 20 + 45.9).width(), 80, 0.05);
    EXPECT_LT(widthAt(p, 20 + 50).width(), 79.9);
    // The bottom point is at the horizontal centre.
    const QRectF tip = widthAt(p, 119.9);
    // Measured 0.1 above the tip, since a band at y = 120 would catch next to nothing.
    EXPECT_NEAR(tip.center().x(), 50, 0.05);
    EXPECT_LT(tip.width(), 1.0);
    // Rounded top corners.
    EXPECT_FALSE(p.contains(QPointF(10.5, 20.5)));
    EXPECT_TRUE(p.contains(QPointF(50, 20.5)));
}

TEST(CrestWatermark, NothingOnABoxWithoutArea)
{
    // No width, no height, and a negative width: each must leave the recorder without a single op.
    for (const QSizeF box : {QSizeF(0, 50), QSizeF(100, 0), QSizeF(-5, 10)}) {
        PaintRecorder rec;
        {
            QPainter p(&rec);
            CrestWatermarkPainter{Qt::black, {0.78, 0.55}, 1}.paint(p, box);
        }
        EXPECT_TRUE(rec.ops().empty()) << box.width() << "x" << box.height();
    }
}

TEST(CrestWatermark, LilyOfEighteenOnAHundredByFifty)
{
    const CrestWatermarkPainter painter{QColor(0x11, 0x22, 0x33), {0.78, 0.55}, 1};
    const auto g = painter.geometry({100, 50});
    // 0.36 of the height 50, times the scale 1.
    EXPECT_DOUBLE_EQ(g.unit, 18);
    EXPECT_DOUBLE_EQ(g.lilySize, 18);
    // The alignment runs from -1 to 1 across the box: (0.78 + 1) / 2 * 100 = 89 and (0.55 + 1) / 2
    // * 50 = 38.75.
    EXPECT_DOUBLE_EQ(g.anchor.x(), 89);
    EXPECT_DOUBLE_EQ(g.anchor.y(), 38.75);
    // 0.34 * 18. The laurel offsets below are multiples of the unit too: 1.8 is 0.1, 22.5 is 1.25
    // and 8.1 is 0.45 of it.
    EXPECT_NEAR(g.leafSize, 6.12, 1e-9);
    EXPECT_DOUBLE_EQ(g.stemWidth, 1); // 0.035 * 18 is below one pixel
    // Left branch from below the lily out to the upper left; the right one mirrored.
    EXPECT_NEAR(g.laurel[0][0].x(), 89 - 1.8, 1e-9);
    EXPECT_NEAR(g.laurel[0][2].x(), 89 - 22.5, 1e-9);
    EXPECT_NEAR(g.laurel[1][2].x(), 89 + 22.5, 1e-9);
    EXPECT_NEAR(g.laurel[1][2].y(), 38.75 - 8.1, 1e-9);

    PaintRecorder rec;
    {
        QPainter p(&rec);
        painter.paint(p, {100, 50});
    }
    // Lily, band, and two branches of one stem and fifteen leaves.
    ASSERT_EQ(rec.ops().size(), 2u + 2 * 16);
    // The lily is drawn first. Its top is at 38.75 - 2.7 - 18 = 18.05, its own size and 0.15 of
    // the unit above the anchor.
    EXPECT_NEAR(rec.ops()[0].path.boundingRect().top(), 38.75 - 0.15 * 18 - 18, 1e-9);
    for (const auto &op : rec.ops()) {
        // An op carries both pen and brush as they were set at the time, so the colour must come
        // from the one that did the drawing.
        const QColor c = op.isStroke() ? op.pen.color() : op.brush.color();
        EXPECT_EQ(c, QColor(0x11, 0x22, 0x33));
    }
}

TEST(CrestWatermark, ScaleGrowsTheUnitAndRepaintsOnEveryField)
{
    const CrestWatermarkPainter a{Qt::black, {0.86, 0.4}, 1.2};
    EXPECT_NEAR(a.geometry({200, 100}).unit, 100 * 0.36 * 1.2, 1e-9);
    EXPECT_FALSE(a.shouldRepaint(a));
    // Each of these three differs from a in one field only, so a field left out of the comparison
    // shows up.
    EXPECT_TRUE(a.shouldRepaint({Qt::white, {0.86, 0.4}, 1.2}));
    EXPECT_TRUE(a.shouldRepaint({Qt::black, {0.8, 0.4}, 1.2}));
    EXPECT_TRUE(a.shouldRepaint({Qt::black, {0.86, 0.4}, 1}));
}

TEST(Perforation, DotsEveryNinePixelsStartingAtFourAndAHalf)
{
    struct Case {
        qreal width;
        QList<qreal> xs;
    };
    // Centres lie at 4.5 + 9 * i and count only while strictly less than the width: 4.5 gives no
    // dot, 4.6 gives one, and 22.5 stops at 13.5.
    const Case cases[] = {
        {9, {4.5}}, {4.5, {}}, {4.6, {4.5}}, {0, {}}, {27, {4.5, 13.5, 22.5}}, {22.5, {4.5, 13.5}},
    };
    for (const auto &c : cases) {
        const auto dots = PerforationPainter::dotCentres({c.width, 8});
        // Has to be an ASSERT: with differing lengths the loop below would index past the end of
        // xs.
        ASSERT_EQ(dots.size(), c.xs.size()) << c.width;
        for (qsizetype i = 0; i < dots.size(); ++i) {
            EXPECT_DOUBLE_EQ(dots[i].x(), c.xs[i]);
            EXPECT_DOUBLE_EQ(dots[i].y(), 4);
        }
    }

    PaintRecorder rec;
    {
        QPainter p(&rec);
        PerforationPainter{Qt::darkRed}.paint(p, {20, 6});
    }
    // In a width of 20 the dots at 4.5 and 13.5 fit, the next at 22.5 does not.
    ASSERT_EQ(rec.ops().size(), 2u);
    const QRectF dot = rec.ops()[1].path.boundingRect();
    EXPECT_NEAR(dot.center().x(), 13.5, 1e-6);
    EXPECT_NEAR(dot.width(), 2.6, 1e-6);
}

TEST(FleurRule, LabelCentredBetweenFleursAndFadingLines)
{
    const auto l = FleurRuleLayout::compute(300, {60, 16});
    EXPECT_DOUBLE_EQ(l.height, 36);
    EXPECT_DOUBLE_EQ(l.label.center().x(), 150);
    EXPECT_DOUBLE_EQ(l.leftLine.left(), 0);
    EXPECT_DOUBLE_EQ(l.leftLine.width(), 96);
    EXPECT_DOUBLE_EQ(l.leftLine.height(), 1);
    EXPECT_DOUBLE_EQ(l.leftFleur.left(), 104);
    EXPECT_EQ(l.leftFleur.size(), QSizeF(10, 12));
    EXPECT_DOUBLE_EQ(l.label.left(), 120);
    EXPECT_DOUBLE_EQ(l.rightFleur.left(), 186);
    EXPECT_DOUBLE_EQ(l.rightLine.right(), 300);
    EXPECT_DOUBLE_EQ(l.leftLine.center().y(), 18);

    // Too narrow: the lines shrink to nothing, never below.
    const auto narrow = FleurRuleLayout::compute(50, {60, 16});
    // Label, fleurs and gaps need 108, which leaves -58 for the two lines.
    EXPECT_DOUBLE_EQ(narrow.leftLine.width(), 0);
    EXPECT_DOUBLE_EQ(narrow.rightLine.width(), 0);
    // A label lower than the fleur box keeps the fleur's height.
    EXPECT_DOUBLE_EQ(FleurRuleLayout::compute(300, {20, 8}).height, 32);
}

TEST(FleurRule, PaintsGoldLinesFleursAndThePlainLabel)
{
    // The applied tokens are shared by the whole process, so they are set before the rule paints
    // and cleared again below.
    AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(Brightness::dark)));
    FleurRule rule;
    rule.setLabel(QStringLiteral("<b>昨天 18:20</b>"));
    rule.setSize({320, rule.implicitHeight()});
    PaintRecorder rec({320, 40});
    {
        QPainter p(&rec);
        rule.paint(&p);
    }
    const auto &pal = ThemePalette::current();
    int gradients = 0;
    int fleurFills = 0;
    QString text;
    for (const auto &op : rec.ops()) {
        // Qt may split a string into several text items, for instance where the script changes, so
        // the pieces are joined.
        if (op.kind == PaintRecorder::Op::Text)
            text += op.text;
        else if (op.brush.style() == Qt::LinearGradientPattern) {
            // This branch must come before isFill(): a gradient without an outline is a fill as
            // well and would be counted as a fleur.
            ++gradients;
            const auto stops = op.brush.gradient()->stops();
            EXPECT_EQ(stops.front().second.alpha(), 0);
            EXPECT_NEAR(stops.back().second.alphaF(), 0.45, 0.01);
            EXPECT_EQ(stops.back().second.rgb(), pal.gold.rgb());
        } else if (op.isFill()) {
            ++fleurFills;
            // rgb() leaves the alpha out, so colour and opacity are checked apart.
            EXPECT_EQ(op.brush.color().rgb(), pal.gold.rgb());
            EXPECT_NEAR(op.brush.color().alphaF(), 0.85, 0.01);
        }
    }
    EXPECT_EQ(gradients, 2);
    EXPECT_EQ(fleurFills, 4); // two lilies, two bands
    // Markup in the label is drawn as it stands.
    EXPECT_EQ(text.remove(QLatin1Char(' ')), QStringLiteral("<b>昨天18:20</b>"));
    EXPECT_TRUE(pal.isDark());
    // Clears the tokens for later tests. The checks above are all EXPECTs, so a failing one still
    // gets here.
    AppTheme::appliedTokens().set(std::nullopt);
    const TextStyle style = FleurRule::labelStyle(ThemePalette::current());
    EXPECT_NEAR(style.size, 11.5, 1e-9);
    EXPECT_EQ(style.weight, 600);
    EXPECT_DOUBLE_EQ(style.letterSpacing, 0.6);
    EXPECT_EQ(style.colorOrInvalid(), ThemePalette::current().textTertiary);
}

} // namespace
} // namespace orvane
