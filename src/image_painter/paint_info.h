#pragma once

// The values every part of the annotation engine shares: the tool, one
// finished item, the watermark block and the tool constants of the toolbars.
// Geometry is in the pixels of the full-size image: origin top left, y down,
// widths in the same unit. Items are immutable values: a change builds a new
// item that takes the old one's place.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::imagepainter {

Q_NAMESPACE
QML_NAMED_ELEMENT(PaintModes)

// The index is the position; the name (paintModeName) is the snapshot's text.
enum class PaintMode { Pan, FreeStyle, Line, Arrow, Rect, Ellipse, Mosaic, Text };
Q_ENUM_NS(PaintMode)

// "pan", "freeStyle", … as snapshots write them.
QString paintModeName(PaintMode mode);
// The mode of a name; none for a name that is no mode.
std::optional<PaintMode> paintModeFromName(QStringView name);

// A point of an item; none lifts the pen (the next point starts a new sub-path).
using PaintPoint = std::optional<QPointF>;
using PaintPoints = QList<PaintPoint>;

inline constexpr quint32 kDefaultPaintColor = 0xFFE0434F;
inline constexpr double kDefaultStrokeWidth = 4.0;

struct PaintInfo {
    PaintMode mode = PaintMode::FreeStyle;
    // freeStyle and mosaic: every sample, then one missing point; line, arrow,
    // rect and ellipse: start and end; text: the anchor.
    PaintPoints points;
    quint32 color = kDefaultPaintColor; // ARGB
    // The brush width when the item was made (for text, a fifth of the font size).
    double strokeWidth = kDefaultStrokeWidth;
    QString text; // "" but for text items

    bool operator==(const PaintInfo &) const = default;
};

struct WatermarkSpec {
    QStringList lines; // top to bottom

    // Every line blank after trimming, or no lines.
    bool isEmpty() const;
    bool operator==(const WatermarkSpec &) const = default;
};

// One tool of the annotation toolbars: its mode, label and Material icon name.
struct AnnotationTool {
    PaintMode mode;
    QString label;
    QString icon;
};

// The tools in toolbar order: 移动 画笔 箭头 矩形 椭圆 直线 马赛克 文字.
const QList<AnnotationTool> &annotationTools();
// The palette, red (the default) first.
const QList<quint32> &annotationPalette();
// The width settings: 2.5, 4.0 (the default), 7.0.
const QList<double> &annotationWidths();

} // namespace orvane::imagepainter
