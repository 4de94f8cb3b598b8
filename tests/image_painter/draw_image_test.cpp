#include "image_painter/draw_image.h"

#include <QTextLayout>
#include <gtest/gtest.h>

namespace orvane::imagepainter {
namespace {

TEST(CaptionLayoutTest, CentresOnTheAnchorOrTheCanvasAndKeepsPaddingInside)
{
    const QSizeF canvas(1000, 800);
    const double width = 4.0; // font 20, padding 7
    const double padding = 7.0;

    const CaptionLayout centred =
        DrawImage::layoutCaption(canvas, std::nullopt, QStringLiteral("标注"), 0xFFFFFFFF, width);
    ASSERT_TRUE(centred.text);
    EXPECT_EQ(centred.text->lineCount(), 1);
    EXPECT_DOUBLE_EQ(centred.textSize.height(), 25.0); // one line of 1.25 × 20
    EXPECT_GT(centred.textSize.width(), 30.0);         // two CJK glyphs of about 20 each
    EXPECT_LT(centred.textSize.width(), 50.0);
    EXPECT_NEAR(centred.origin.x() + centred.textSize.width() / 2, 500, 1e-9);
    EXPECT_NEAR(centred.origin.y() + centred.textSize.height() / 2, 400, 1e-9);
    EXPECT_DOUBLE_EQ(centred.radius, padding);
    EXPECT_NEAR(centred.box.left(), centred.origin.x() - padding, 1e-9);
    EXPECT_NEAR(centred.box.top(), centred.origin.y() - 0.6 * padding, 1e-9);
    EXPECT_NEAR(centred.box.right(), centred.origin.x() + centred.textSize.width() + padding, 1e-9);
    EXPECT_NEAR(centred.box.bottom(), centred.origin.y() + centred.textSize.height() + 0.6 * padding, 1e-9);

    // Near the right and bottom edges the caption is pushed back in, P from the edge.
    const CaptionLayout edge = DrawImage::layoutCaption(canvas, QPointF(995, 799), QStringLiteral("标注"), 0, width);
    EXPECT_NEAR(edge.origin.x() + edge.textSize.width(), 1000 - padding, 1e-9);
    EXPECT_NEAR(edge.origin.y() + edge.textSize.height(), 800 - padding, 1e-9);
    EXPECT_LE(edge.box.right(), 1000.0);
    // Past the left and top edges it keeps P from them.
    const CaptionLayout corner = DrawImage::layoutCaption(canvas, QPointF(-50, 0), QStringLiteral("标注"), 0, width);
    EXPECT_DOUBLE_EQ(corner.origin.x(), padding);
    EXPECT_DOUBLE_EQ(corner.origin.y(), padding);
}

TEST(CaptionLayoutTest, WrapsAtFourFifthsOfTheCanvasWidth)
{
    const QSizeF canvas(200, 400);
    const QString text = QStringLiteral("这是一段比画布宽得多的说明文字需要换行");
    const CaptionLayout caption = DrawImage::layoutCaption(canvas, QPointF(100, 200), text, 0, 2.0); // font 10
    ASSERT_TRUE(caption.text);
    EXPECT_GT(caption.text->lineCount(), 1);
    EXPECT_LE(caption.textSize.width(), 160.0);
    EXPECT_DOUBLE_EQ(caption.textSize.height(), caption.text->lineCount() * 12.5);
    // Wider than the canvas allows to centre: the origin still keeps P from the left.
    EXPECT_GE(caption.origin.x(), 3.5 - 1e-9);

    // Taller than the canvas: pinned at P from the top, still centred across.
    const CaptionLayout tall = DrawImage::layoutCaption(QSizeF(60, 20), QPointF(30, 10), text, 0, 4.0);
    EXPECT_GT(tall.textSize.height(), 20.0);
    EXPECT_DOUBLE_EQ(tall.origin.y(), 7.0);
    EXPECT_NEAR(tall.origin.x() + tall.textSize.width() / 2, 30.0, 1e-9);
}

TEST(RelativeLuminanceTest, FollowsTheWcagDefinition)
{
    EXPECT_DOUBLE_EQ(relativeLuminance(0xFFFFFFFF), 1.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(0xFF000000), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(0x00FFFFFF), 1.0); // alpha plays no part
    EXPECT_NEAR(relativeLuminance(0xFFE0434F), 0.20, 0.01);
    EXPECT_NEAR(relativeLuminance(0xFFF2A516), 0.46, 0.01);
    EXPECT_NEAR(relativeLuminance(0xFF808080), 0.2159, 0.0005);
}

} // namespace
} // namespace orvane::imagepainter
