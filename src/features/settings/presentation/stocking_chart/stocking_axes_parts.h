#pragma once

// The layout rules of the chart's foreground, shared by its painter and tests:
// the chart's type, the label slots, the callout's text and bubble.

#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"

#include <QFont>
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace orvane::settings::stocking_axes {

// Chart text is laid out at this whole pixel size and drawn scaled to its own
// (fractional) size: Qt rounds a font's pixel size to a whole pixel.
inline constexpr int kReferencePixelSize = 100;
// The chart's font at the reference size.
QFont chartFont(QFont::Weight weight = QFont::Normal);

// The width of one line of chart text of a size, in design metrics.
double textWidth(const QString &text, double size, const QPaintDevice *device);
// The text, or the longest run of its graphemes followed by "…" that fits maxWidth.
QString elideToWidth(const QString &text, double size, double maxWidth, const QPaintDevice *device);

// The type and slots of the labels under the legs.
struct LabelType {
    double slotWidth = 0; // never below 18
    bool narrow = false;  // slots below 36 px
    double nameSize = 0;
    double sizeTextSize = 0;
    double pillWidth = 0;
    double underlineHalf = 0;
};
LabelType labelType(const ChartMetrics &metrics);
// The centre x of the label of datum index.
double labelCenterX(const ChartMetrics &metrics, const LabelType &type, int index);

// round(bytes / total × 100), 0 when total is below 1.
int calloutPercent(qint64 bytes, qint64 totalBytes);
// "<name> · 暂无缓存" without files, else "<name> <size> · <percent>%".
QString calloutText(const CacheStockingDatum &datum, qint64 totalBytes);

struct CalloutBubble {
    QString text; // as drawn: one line, ellipsised to the bubble's maximum width
    QRectF box;   // the bubble without its tail
    double tipX = 0;
};
// The callout of datum index at level, laid out for device.
CalloutBubble calloutBubble(const AxesLayer &layer, int index, double level, const QPaintDevice *device);

} // namespace orvane::settings::stocking_axes
