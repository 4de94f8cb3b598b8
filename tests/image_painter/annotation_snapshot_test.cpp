#include "image_painter/annotation_snapshot.h"

#include "core/json/json_format_exception.h"
#include "core/json/json_write.h"

#include <boost/json.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::imagepainter {
namespace {

QByteArray textOf(const AnnotationVectorSnapshot &snapshot)
{
    return QByteArray::fromStdString(writeJson(snapshot.toJson()));
}

TEST(AnnotationSnapshotTest, WritesMembersInOrderWithDoublesAndUnsignedColours)
{
    EXPECT_EQ(textOf({}), R"({"originalWidth":0E0,"originalHeight":0E0,"items":[]})");
    EXPECT_FALSE(AnnotationVectorSnapshot{}.hasEdits());

    AnnotationVectorSnapshot snapshot;
    snapshot.originalWidth = 640;
    snapshot.originalHeight = 480;
    snapshot.items = {
        {PaintMode::FreeStyle, {QPointF(1, 2), QPointF(3.5, 4), std::nullopt}, 0xFF2E5BFF, 2.5, {}},
        {PaintMode::Line, {QPointF(0, 0), QPointF(10, 0)}, 0xFFE0434F, 4, {}},
        {PaintMode::Text, {QPointF(5, 6)}, 0xFFFFFFFF, 4, QStringLiteral("看这里")},
    };
    snapshot.watermark = WatermarkSpec{{QStringLiteral("张三"), QStringLiteral("  ")}};
    EXPECT_EQ(
        textOf(snapshot),
        QByteArray(
            R"({"originalWidth":6.4E2,"originalHeight":4.8E2,"items":[)"
            R"({"mode":"freeStyle","points":[[1E0,2E0],[3.5E0,4E0],null],"color":4281228287,"strokeWidth":2.5E0},)"
            R"({"mode":"line","points":[[0E0,0E0],[1E1,0E0]],"color":4292887375,"strokeWidth":4E0},)"
            R"({"mode":"text","points":[[5E0,6E0]],"color":4294967295,"strokeWidth":4E0,"text":"看这里"}],)"
            R"("watermark":{"lines":["张三","  "]}})"));

    // What was written reads back equal: the trailing missing point, the
    // blank watermark line and the text all survive.
    EXPECT_EQ(AnnotationVectorSnapshot::fromJsonText(textOf(snapshot)), snapshot);

    // A point that JSON cannot hold is left out rather than making the file
    // unreadable; a width JSON cannot hold reads back as the default.
    const double inf = std::numeric_limits<double>::infinity();
    AnnotationVectorSnapshot odd;
    odd.items = {{PaintMode::FreeStyle,
                  {QPointF(1, inf), QPointF(2, 3), QPointF(std::nan(""), 0), std::nullopt},
                  0xFF2E5BFF,
                  inf,
                  {}}};
    AnnotationVectorSnapshot readBack = odd;
    readBack.items[0].points = {QPointF(2, 3), std::nullopt};
    readBack.items[0].strokeWidth = kDefaultStrokeWidth;
    EXPECT_EQ(AnnotationVectorSnapshot::fromJsonText(textOf(odd)), readBack);

    // A watermark of blank lines only is not written.
    snapshot.watermark = WatermarkSpec{{QStringLiteral(" "), QString()}};
    EXPECT_FALSE(snapshot.toJson().contains("watermark"));
}

struct ReadCase {
    const char *name;
    const char *json;
    AnnotationVectorSnapshot expected;
};

AnnotationVectorSnapshot withItem(PaintInfo item)
{
    AnnotationVectorSnapshot s;
    s.items = {std::move(item)};
    return s;
}

AnnotationVectorSnapshot withColor(quint32 color)
{
    return withItem({PaintMode::Line, {}, color, kDefaultStrokeWidth, {}});
}

AnnotationVectorSnapshot withLines(std::optional<QStringList> lines)
{
    AnnotationVectorSnapshot s;
    if (lines)
        s.watermark = WatermarkSpec{*lines};
    return s;
}

TEST(AnnotationSnapshotTest, ReadsTolerantlyWithDefaultsAndSkips)
{
    const ReadCase cases[] = {
        {"empty object", "{}", {}},
        {"null members", R"({"originalWidth":null,"items":null,"watermark":null})", {}},
        {"integer sizes", R"({"originalWidth":4032,"originalHeight":3024})", {4032, 3024, {}, {}}},
        {"unknown mode gives freeStyle with defaults", R"({"items":[{"mode":"spray","points":[[1,2],[3,4]]}]})",
         withItem({PaintMode::FreeStyle, {QPointF(1, 2), QPointF(3, 4)}, 0xFFE0434F, 4.0, {}})},
        {"item entries that are not objects are skipped", R"({"items":[7,"x",null,[1],{"mode":"rect"}]})",
         withItem({PaintMode::Rect, {}, 0xFFE0434F, 4.0, {}})},
        {"point entries: short, text and objects skipped, three numbers give two, null kept",
         R"({"items":[{"mode":"mosaic","points":[[1],"x",{"x":1},[5,6,7],null,[],[8.5,-9]]}]})",
         withItem({PaintMode::Mosaic, {QPointF(5, 6), std::nullopt, QPointF(8.5, -9)}, 0xFFE0434F, 4.0, {}})},
        {"text kept, null text empty",
         R"({"items":[{"mode":"text","points":[[1,1]],"text":"标注","strokeWidth":7},{"mode":"line","text":null}]})",
         [] {
             AnnotationVectorSnapshot s;
             s.items = {{PaintMode::Text, {QPointF(1, 1)}, 0xFFE0434F, 7.0, QStringLiteral("标注")},
                        {PaintMode::Line, {}, 0xFFE0434F, 4.0, {}}};
             return s;
         }()},
        // Colours: the low 32 bits of any integer; a double only when it is
        // an int64 once truncated, else the default.
        {"colour as written", R"({"items":[{"mode":"line","color":4281228287}]})", withColor(0xFF2E5BFF)},
        {"colour above 32 bits", R"({"items":[{"mode":"line","color":8576195583}]})", withColor(0xFF2E5BFF)},
        {"colour above int64", R"({"items":[{"mode":"line","color":18446744073709551615}]})", withColor(0xFFFFFFFF)},
        {"negative colour", R"({"items":[{"mode":"line","color":-16777216}]})", withColor(0xFF000000)},
        {"fractional colour", R"({"items":[{"mode":"line","color":4281228287.75}]})", withColor(0xFF2E5BFF)},
        {"colour as a large double in range", R"({"items":[{"mode":"line","color":4.294967296e9}]})",
         withColor(0x00000000)},
        {"colour 1e300", R"({"items":[{"mode":"line","color":1e300}]})", withColor(0xFFE0434F)},
        {"colour -1e300", R"({"items":[{"mode":"line","color":-1e300}]})", withColor(0xFFE0434F)},
        {"colour just past int64", R"({"items":[{"mode":"line","color":9.3e18}]})", withColor(0xFFE0434F)},
        {"null colour", R"({"items":[{"mode":"line","color":null}]})", withColor(0xFFE0434F)},
        // Watermarks.
        {"lines turned into text", R"({"watermark":{"lines":["",2024,"  北京",1.5,true]}})",
         withLines(QStringList{"", "2024", "  北京", "1.5", "true"})},
        {"blank lines only give none", R"({"watermark":{"lines":[""," \t"]}})", withLines(std::nullopt)},
        {"no lines give none", R"({"watermark":{}})", withLines(std::nullopt)},
        {"a watermark that is not an object gives none", R"({"watermark":"张三"})", withLines(std::nullopt)},
        {"a watermark array gives none", R"({"watermark":[["张三"]]})", withLines(std::nullopt)},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(AnnotationVectorSnapshot::fromJsonText(QByteArray(c.json)), c.expected);
        } catch (const JsonFormatException &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(AnnotationSnapshotTest, AValueOfTheWrongKindFailsNamingItsPath)
{
    const std::pair<const char *, const char *> cases[] = {
        {R"({"items":{"mode":"line"}})", "items"},
        {R"({"items":"x"})", "items"},
        {R"({"originalWidth":"640"})", "originalWidth"},
        {R"({"originalHeight":true})", "originalHeight"},
        {R"({"items":[1,{"mode":2}]})", "items[1].mode"},
        {R"({"items":[{"points":{"0":[1,2]}}]})", "items[0].points"},
        {R"({"items":[{"points":[[1,2],["1","2"]]}]})", "items[0].points[1][0]"},
        {R"({"items":[{"points":[[1,null]]}]})", "items[0].points[0][1]"},
        {R"({"items":[{"color":"0xFF2E5BFF"}]})", "items[0].color"},
        {R"({"items":[{"strokeWidth":"4"}]})", "items[0].strokeWidth"},
        {R"({"items":[{"text":5}]})", "items[0].text"},
        {R"({"watermark":{"lines":"张三"}})", "watermark.lines"},
        {R"({"watermark":{"lines":{"0":"张三"}}})", "watermark.lines"},
    };
    for (const auto &[json, path] : cases) {
        SCOPED_TRACE(json);
        try {
            AnnotationVectorSnapshot::fromJsonText(QByteArray(json));
            ADD_FAILURE() << "read without failing";
        } catch (const JsonFormatException &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("字段 %1 ").arg(QLatin1String(path)))) << e.what();
        }
    }
    // Text that is not an object, or not JSON at all, fails the same way.
    EXPECT_THROW(AnnotationVectorSnapshot::fromJsonText("[]"), JsonFormatException);
    EXPECT_THROW(AnnotationVectorSnapshot::fromJsonText("{\"items\":["), JsonFormatException);
}

} // namespace
} // namespace orvane::imagepainter
