/*
 * Translates paint modes to and from their snapshot names through one table, and supplies the
 * toolbar's tools, colours and widths. Those lists are built on the first call and returned by
 * reference afterwards.
 */
#include "image_painter/paint_info.h"

#include <array>

namespace orvane::imagepainter {

namespace {

// Indexed by the enum value, so the order must match PaintMode; a mode without an entry here makes
// at() throw.
constexpr std::array<const char16_t *, 8> kModeNames = {u"pan",  u"freeStyle", u"line",   u"arrow",
                                                        u"rect", u"ellipse",   u"mosaic", u"text"};

} // namespace

QString paintModeName(PaintMode mode)
{
    return QString::fromUtf16(kModeNames.at(std::size_t(mode)));
}

std::optional<PaintMode> paintModeFromName(QStringView name)
{
    // The match is exact and case-sensitive: "freestyle" finds no mode.
    for (std::size_t i = 0; i < kModeNames.size(); ++i) {
        if (name == QStringView(kModeNames[i]))
            return PaintMode(int(i));
    }
    return std::nullopt;
}

bool WatermarkSpec::isEmpty() const
{
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            return false;
    }
    return true;
}

const QList<AnnotationTool> &annotationTools()
{
    // This order differs from the enum's: Line is at index 5 here but has the value 2, so a
    // toolbar index must not be cast to a mode.
    static const QList<AnnotationTool> tools = {
        {PaintMode::Pan, QStringLiteral("移动"), QStringLiteral("pan_tool")},
        {PaintMode::FreeStyle, QStringLiteral("画笔"), QStringLiteral("gesture")},
        {PaintMode::Arrow, QStringLiteral("箭头"), QStringLiteral("north_east")},
        {PaintMode::Rect, QStringLiteral("矩形"), QStringLiteral("crop_square")},
        {PaintMode::Ellipse, QStringLiteral("椭圆"), QStringLiteral("circle")},
        {PaintMode::Line, QStringLiteral("直线"), QStringLiteral("horizontal_rule")},
        {PaintMode::Mosaic, QStringLiteral("马赛克"), QStringLiteral("grid_on")},
        {PaintMode::Text, QStringLiteral("文字"), QStringLiteral("text_fields")},
    };
    return tools;
}

const QList<quint32> &annotationPalette()
{
    static const QList<quint32> palette = {0xFFE0434F, 0xFFF2A516, 0xFF2E5BFF, 0xFF0E9F7B, 0xFFFFFFFF, 0xFF111111};
    return palette;
}

const QList<double> &annotationWidths()
{
    static const QList<double> widths = {2.5, 4.0, 7.0};
    return widths;
}

} // namespace orvane::imagepainter
