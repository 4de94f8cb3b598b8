/*
 * Holds the painter's lookup tables to literals written out here: mode names both ways, the blank
 * test for watermarks, and the order of tools, colours and widths. The tests share no state, so
 * each can fail alone.
 */
#include "image_painter/paint_info.h"

#include <gtest/gtest.h>

namespace orvane::imagepainter {
namespace {

TEST(PaintInfoTest, ModeNamesRoundTripAndUnknownNamesAreNone)
{
    const QStringList names = {"pan", "freeStyle", "line", "arrow", "rect", "ellipse", "mosaic", "text"};
    // The index is cast to a PaintMode, so names must follow the enumeration's values: 2 is
    // "line".
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(paintModeName(PaintMode(i)), names[i]);
        EXPECT_EQ(paintModeFromName(names[i]), PaintMode(i));
    }
    // Lookup is case-sensitive: only the capital F separates this from "freeStyle".
    EXPECT_EQ(paintModeFromName(u"FreeStyle"), std::nullopt);
    EXPECT_EQ(paintModeFromName(u""), std::nullopt);
}

TEST(PaintInfoTest, WatermarkIsEmptyOnlyWhenEveryLineIsBlank)
{
    EXPECT_TRUE(WatermarkSpec{}.isEmpty());
    EXPECT_TRUE((WatermarkSpec{{"  ", ""}}.isEmpty()));
    EXPECT_TRUE((WatermarkSpec{{"\t\n"}}.isEmpty()));
    EXPECT_FALSE((WatermarkSpec{{"", " 张三 "}}.isEmpty()));
}

TEST(PaintInfoTest, ToolbarOrderDiffersFromTheEnumeration)
{
    QList<PaintMode> modes;
    for (const AnnotationTool &tool : annotationTools())
        modes.append(tool.mode);
    // Line has value 2 in the enumeration but index 5 here.
    EXPECT_EQ(modes, (QList<PaintMode>{PaintMode::Pan, PaintMode::FreeStyle, PaintMode::Arrow, PaintMode::Rect,
                                       PaintMode::Ellipse, PaintMode::Line, PaintMode::Mosaic, PaintMode::Text}));
    EXPECT_EQ(annotationTools().at(6).label, QStringLiteral("马赛克"));
    EXPECT_EQ(annotationPalette().first(), kDefaultPaintColor);
    EXPECT_EQ(annotationWidths(), (QList<double>{2.5, 4.0, 7.0}));
}

} // namespace
} // namespace orvane::imagepainter
