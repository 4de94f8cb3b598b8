/*
 * Draws the foreground of the chart: two hand-drawn axes with ticks, the labels under the legs and
 * a callout bubble, all read from one AxesLayer. paintStockingAxes paints them in that order, so
 * the callout lies over the rest, and axesNeedRepaint compares two layers to tell whether painting
 * again would change anything. All text passes through layOut, so the widths that place a label or
 * size the bubble are those it is drawn with. The painting code calls the same geometry functions
 * that are exposed outside the anonymous namespace, and no state is kept between calls.
 */
#include "features/attachments/api/attachment_models.h"
#include "features/settings/presentation/stocking_chart/stocking_axes_parts.h"
#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"
#include "shared/design/canvas/color_alpha.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace orvane::settings {

// The order is the order of preference; chartFont slips each family's registered substitutes in
// directly behind it.
QStringList stockingChartFontFamilies()
{
    return {QStringLiteral("StickerClassic"), QStringLiteral("PingFang SC"), QStringLiteral("Hiragino Sans GB"),
            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")};
}

namespace stocking_axes {

namespace {

constexpr QRgb kAxisLight = 0xFF47444F;
constexpr QRgb kAxisDark = 0xFFB8B4BE;
constexpr QRgb kMutedLight = 0xFF75707E;
constexpr QRgb kMutedDark = 0xFF938E9B;
// Added to the 1e-4 threshold in axesNeedRepaint, so that a callout step of nominally 1e-4 does
// not count as a change through rounding alone.
constexpr double kCompareSlack = 1e-12;

using canvas::withAlpha;

QColor axisColor(bool dark)
{
    return QColor::fromRgba(dark ? kAxisDark : kAxisLight);
}
QColor mutedColor(bool dark)
{
    return QColor::fromRgba(dark ? kMutedDark : kMutedLight);
}

// One line of text laid out without a width limit. Qt rounds a font's pixel
// size to a whole pixel, so the text is laid out at the reference size, in the
// face's design metrics, and scaled down to its own size: its box is the
// scaled advance wide and size × line height high, the glyphs' ascent and
// descent scaled into that height.
struct TextLine {
    // A QTextLayout cannot be copied; sharing it is what lets a TextLine be passed around by
    // value.
    std::shared_ptr<QTextLayout> layout;
    double scale = 1;        // size / reference size
    double width = 0;        // logical pixels
    double height = 0;       // size × line height
    double baseline = 0;     // from the top of the box, logical pixels
    double layoutAscent = 0; // of the laid-out line, reference pixels
};

TextLine layOut(const QString &text, double size, double lineHeight, const QPaintDevice *device,
                QFont::Weight weight = QFont::Normal)
{
    TextLine line;
    line.layout = std::make_shared<QTextLayout>(text, chartFont(weight), const_cast<QPaintDevice *>(device));
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    // A fixed base direction keeps a label from being laid out right to left because of its first
    // characters.
    option.setTextDirection(Qt::LeftToRight);
    line.layout->setTextOption(option);
    line.layout->beginLayout();
    QTextLine laid = line.layout->createLine();
    if (laid.isValid()) {
        // Wide enough never to constrain a label; the width reported below is the natural text
        // width, not this one.
        laid.setLineWidth(1e7);
        laid.setPosition(QPointF(0, 0));
    }
    line.layout->endLayout();
    line.scale = size / kReferencePixelSize;
    line.width = laid.isValid() ? laid.naturalTextWidth() * line.scale : 0;
    line.height = size * lineHeight;
    const double ascent = laid.isValid() ? laid.ascent() : 0;
    const double descent = laid.isValid() ? laid.descent() : 0;
    line.layoutAscent = ascent;
    // The line height is shared out in the ratio of ascent to descent: ascent 90 and descent 30 in
    // a box 10 high put the baseline at 7.5. The test avoids dividing by zero when there are no
    // metrics.
    line.baseline = ascent + descent > 0 ? ascent / (ascent + descent) * line.height : 0;
    return line;
}

void paintLine(QPainter &painter, const TextLine &line, QPointF topLeft, const QColor &colour)
{
    painter.save();
    painter.setPen(colour);
    // Translating before scaling keeps the offset in logical pixels. The layout is then drawn one
    // ascent higher, in reference pixels, which puts its baseline exactly on the translated
    // origin.
    painter.translate(topLeft.x(), topLeft.y() + line.baseline);
    painter.scale(line.scale, line.scale);
    line.layout->draw(&painter, QPointF(0, -line.layoutAscent));
    painter.restore();
}

void drawTextCentered(QPainter &painter, const TextLine &line, QPointF centre, const QColor &colour)
{
    paintLine(painter, line, {centre.x() - line.width / 2, centre.y() - line.height / 2}, colour);
}

// The y of rightEdge is the middle of the text box, not the baseline, so a tick's own y can be
// passed directly.
void drawTextRightEdge(QPainter &painter, const TextLine &line, QPointF rightEdge, const QColor &colour)
{
    paintLine(painter, line, {rightEdge.x() - line.width, rightEdge.y() - line.height / 2}, colour);
}

// A hand-drawn straight line: five quadratic pieces wobbling about the line,
// the same for the same seed.
void drawSketchLine(QPainter &painter, QPointF from, QPointF to, const QPen &pen, double seed, double wobble)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // A line this short has no usable direction, and the normal below divides by its length.
    if (length < 0.001)
        return;
    const QPointF normal(-d.y() / length, d.x() / length);
    QPainterPath path;
    path.moveTo(from);
    QPointF previous = from;
    for (int i = 1; i <= 5; ++i) {
        // The fifth piece has no offset, so the line ends exactly on its target while the four
        // inner joints stray by at most wobble.
        const double offset = i < 5 ? std::sin(1.7 * seed + 2.4 * i) * wobble : 0.0;
        const QPointF end = from + d * (i / 5.0) + normal * offset;
        // The control point starts from the middle of the piece and strays by at most half of
        // wobble, so each piece bows slightly and independently of its joints.
        const QPointF control = (previous + end) / 2 + normal * (std::cos(seed + 3.1 * i) * wobble * 0.5);
        path.quadTo(control, end);
        previous = end;
    }
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(path, pen);
}

QPen roundPen(const QColor &colour, double width, bool roundJoin)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(roundJoin ? Qt::RoundJoin : Qt::MiterJoin);
    return pen;
}

// The seeds 11 and 29 are constants, so both axes keep their shape from one repaint to the next.
void paintSketchAxes(QPainter &painter, const AxesLayer &layer)
{
    const ChartMetrics &m = *layer.metrics;
    const double x0 = m.axisX;
    const double y0 = m.baselineY;
    const double x1 = m.axisRight;
    const QColor axis = axisColor(layer.dark);
    const QPen axisPen = roundPen(axis, 1.42, true);
    const QPen tickPen = roundPen(withAlpha(axis, 0.78), 1.15, false);

    // The vertical axis starts 9 px below the baseline and the horizontal one 10 px left of the
    // axis, so the two strokes cross instead of meeting in a corner.
    drawSketchLine(painter, {x0, y0 + 9}, {x0, 14}, axisPen, 11, 0.72);
    QPainterPath upArrow;
    upArrow.moveTo(x0 - 5, 21.2);
    upArrow.quadTo(x0 - 2, 17, x0 + 0.1, 13.5);
    upArrow.quadTo(x0 + 2.3, 17.4, x0 + 5.4, 20.7);
    painter.strokePath(upArrow, axisPen);

    drawSketchLine(painter, {x0 - 10, y0}, {x1, y0}, axisPen, 29, 0.72);
    QPainterPath rightArrow;
    rightArrow.moveTo(x1 - 6.8, y0 - 4.7);
    rightArrow.quadTo(x1 - 2.8, y0 - 1.8, x1 + 0.5, y0 + 0.1);
    rightArrow.quadTo(x1 - 3.1, y0 + 2.2, x1 - 6.4, y0 + 5);
    painter.strokePath(rightArrow, axisPen);

    const QPaintDevice *device = painter.device();
    const QColor muted = mutedColor(layer.dark);
    for (int i = 1; i <= 8; ++i) {
        // The eighth tick stands for the ceiling and lies at 0.84 of the leg length. With legs 200
        // px long, tick 4 is 84 px above the baseline and is labelled with half the ceiling.
        const double y = y0 - (i / 8.0) * 0.84 * m.legLength;
        const bool major = i % 2 == 0;
        const double half = major ? 3.8 : 2.1;
        // Cycles through 0, 0.35 and -0.35 for ticks 1, 2 and 3, tilting each tick about y; the
        // label stays at the exact y.
        const double jitter = (i % 3 - 1) * 0.35;
        painter.setPen(tickPen);
        painter.drawLine(QPointF(x0 - half, y + jitter), QPointF(x0 + 0.85 * half, y - jitter));
        // Without a positive ceiling the ticks are still drawn, but no numbers.
        if (major && layer.ceilingBytes > 0) {
            const TextLine label = layOut(formatCompactBytes(layer.ceilingBytes * i / 8.0), 10.5, 1.0, device);
            drawTextRightEdge(painter, label, {x0 - 7.5, y}, muted);
        }
    }
    const TextLine caption = layOut(QStringLiteral("…类"), 10, 1.0, device);
    drawTextRightEdge(painter, caption, {x1 + 1, y0 - 12}, muted);
}

// Each label is built from the back forwards: pill, name, underline, size. The datum's index
// selects its slot, its state and the seed of its underline.
void paintBottomLabels(QPainter &painter, const AxesLayer &layer)
{
    const ChartMetrics &m = *layer.metrics;
    const LabelType type = labelType(m);
    const double y0 = m.baselineY;
    const bool dark = layer.dark;
    const QColor text = layer.textColor;
    const QColor muted = mutedColor(dark);
    const QPaintDevice *device = painter.device();

    for (int i = 0; i < static_cast<int>(layer.data.size()); ++i) {
        const CacheStockingDatum &datum = layer.data[static_cast<std::size_t>(i)];
        const QColor colour = QColor::fromRgba(datum.color);
        const double x = labelCenterX(m, type, i);
        const bool pressed = layer.pressedIndex == i;
        // A pressed label counts as highlighted even when it is not the active one, so it gets the
        // underline and the coloured size too.
        const bool highlighted = layer.activeIndex == i || pressed;

        if (datum.fileCount > 0) {
            // The pill spans 7.3 to 38.3 px below the baseline, which encloses the name centred at
            // 15 and the size centred at 30.8. A datum without files gets none.
            const QRectF pill(x - type.pillWidth / 2, y0 + 22.8 - 15.5, type.pillWidth, 31);
            QColor fill;
            if (pressed)
                fill = withAlpha(colour, dark ? 0.22 : 0.14);
            else if (highlighted)
                fill = withAlpha(text, dark ? 0.1 : 0.07);
            else
                fill = withAlpha(text, dark ? 0.05 : 0.035);
            painter.setPen(pressed ? QPen(withAlpha(colour, 0.55), 1.0) : QPen(Qt::NoPen));
            painter.setBrush(fill);
            painter.drawRoundedRect(pill, 8, 8);
        }

        // Pressed wins over highlighted, and highlighted over having data; an idle datum below one
        // byte stays muted.
        QColor nameColour = muted;
        if (pressed)
            nameColour = colour;
        else if (highlighted)
            nameColour = text;
        else if (datum.bytes >= 1)
            nameColour = withAlpha(text, 0.9);
        drawTextCentered(painter, layOut(datum.label, type.nameSize, 1.05, device), {x, y0 + 15}, nameColour);

        if (highlighted) {
            const double e = type.underlineHalf;
            // The index in the seed gives each label a wobble of its own that stays the same
            // across repaints.
            drawSketchLine(painter, {x - e, y0 + 22.5}, {x + e, y0 + 22.2},
                           roundPen(withAlpha(colour, 0.85), 1.35, false), 13.0 * i + 71, 0.45);
        }

        // Qt 6.4 cannot ask a font for tabular figures; the face's own figures are used.
        const QString size =
            datum.bytes >= 1 ? formatCompactBytes(static_cast<double>(datum.bytes)) : QStringLiteral("—");
        drawTextCentered(painter, layOut(size, type.sizeTextSize, 1.0, device), {x, y0 + 30.8},
                         highlighted ? colour : muted);
    }
}

// Runs clockwise from the top left, with the tail let into the bottom edge. The corners take 10 px
// and half the tail 4.6, so tip must keep at least 14.6 px from either side; calloutBubble keeps
// 15.
QPainterPath bubblePath(const QRectF &box, double tip)
{
    const double left = box.left();
    const double top = box.top();
    const double right = box.right();
    const double bottom = box.bottom();
    QPainterPath path;
    path.moveTo(left + 10, top);
    path.lineTo(right - 10, top);
    path.quadTo(right, top, right, top + 10);
    path.lineTo(right, bottom - 10);
    path.quadTo(right, bottom, right - 10, bottom);
    path.lineTo(tip + 4.6, bottom);
    path.lineTo(tip, bottom + 5.2);
    path.lineTo(tip - 4.6, bottom);
    path.lineTo(left + 10, bottom);
    path.quadTo(left, bottom, left, bottom - 10);
    path.lineTo(left, top + 10);
    path.quadTo(left, top, left + 10, top);
    path.closeSubpath();
    return path;
}

// calloutBubble measures with these values and paintCallout draws with them; both must use the
// same ones or the text no longer fits its box.
constexpr double kCalloutSize = 11.5;
constexpr double kCalloutLineHeight = 1.1;

void paintCallout(QPainter &painter, const AxesLayer &layer, int index, double level)
{
    const QPaintDevice *device = painter.device();
    const CalloutBubble bubble = calloutBubble(layer, index, level, device);
    const bool dark = layer.dark;
    const QPainterPath path = bubblePath(bubble.box, bubble.tipX);
    // Both shadows go down before the body, which covers all of them but the rim that shows below
    // it.
    painter.fillPath(path.translated(0, 2.5), QColor(0, 0, 0, qRound(255 * (dark ? 0.22 : 0.05))));
    painter.fillPath(path.translated(0, 1.2), QColor(0, 0, 0, qRound(255 * (dark ? 0.24 : 0.06))));
    painter.fillPath(path, QColor::fromRgba(dark ? 0xFF252A36 : 0xFFFFFDFB));
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(path, roundPen(withAlpha(axisColor(dark), 0.45), 1.1, true));
    const TextLine line = layOut(bubble.text, kCalloutSize, kCalloutLineHeight, device);
    // 9 and 5 are half of the 18 and 10 that calloutBubble adds to the text's width and height.
    paintLine(painter, line, {bubble.box.left() + 9, bubble.box.top() + 5}, layer.textColor);
}

} // namespace

double textWidth(const QString &text, double size, const QPaintDevice *device)
{
    return layOut(text, size, 1.0, device).width;
}

QString elideToWidth(const QString &text, double size, double maxWidth, const QPaintDevice *device)
{
    if (textWidth(text, size, device) <= maxWidth)
        return text;
    // The longest run of whole graphemes that fits with the ellipsis after it.
    std::vector<qsizetype> ends;
    // Cutting only at grapheme boundaries never splits a surrogate pair or separates a combining
    // mark from its base. The finder returns -1 past the end, which stops the loop.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        ends.push_back(at);
    const QString ellipsis = QStringLiteral("…");
    qsizetype lo = 0;
    qsizetype hi = static_cast<qsizetype>(ends.size()) - 1;
    QString best = ellipsis;
    // Binary search over the number of graphemes kept. With ten graphemes of which six fit, it
    // tries 5 (fits), 8 (too wide), 6 (fits) and 7 (too wide), and keeps 6. If none fits, the
    // ellipsis alone is returned, even when that is wider than maxWidth.
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        const QString candidate = text.left(ends[static_cast<std::size_t>(mid)]) + ellipsis;
        if (textWidth(candidate, size, device) <= maxWidth) {
            best = candidate;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

QFont chartFont(QFont::Weight weight)
{
    // Qt would try a family's substitutes only after the whole list, so each
    // is placed right behind its family ("StickerClassic" is registered as a
    // substitution for the face that backs it).
    QStringList families;
    for (const QString &family : stockingChartFontFamilies()) {
        families.append(family);
        for (const QString &substitute : QFont::substitutes(family))
            if (!families.contains(substitute))
                families.append(substitute);
    }
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(kReferencePixelSize);
    font.setWeight(weight);
    // Hinting would adjust the glyphs to the pixel grid of the reference size, which is not the
    // size they appear at.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

LabelType labelType(const ChartMetrics &metrics)
{
    LabelType type;
    // A span of 300 with 6 data gives slots of 50; with 20 data it would give 15, so 18 is used
    // and the labels extend past spanRight. A count of 0 is treated as 1.
    type.slotWidth = std::max(18.0, (metrics.spanRight - metrics.spanLeft) / std::max(metrics.count, 1));
    type.narrow = type.slotWidth < 36;
    type.nameSize = type.narrow ? 9.8 : metrics.paired ? 11.2 : 12.2;
    type.sizeTextSize = type.narrow ? 8.8 : metrics.paired ? 9.6 : 10.4;
    // A slot of 50 gets a pill of 45 and leaves a gap of 5; a slot of 25 gets the minimum of 24.
    type.pillWidth = std::clamp(type.slotWidth - 5, 24.0, 46.0);
    type.underlineHalf = type.narrow ? 8.5 : 10.5;
    return type;
}

double labelCenterX(const ChartMetrics &metrics, const LabelType &type, int index)
{
    return metrics.spanLeft + (index + 0.5) * type.slotWidth;
}

// Halves round away from zero, so 125 of 1000 gives 13. Each share is rounded by itself, so the
// percentages of a chart need not add up to 100.
int calloutPercent(qint64 bytes, qint64 totalBytes)
{
    if (totalBytes < 1)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(bytes) / static_cast<double>(totalBytes) * 100.0));
}

// The file count, not the size, decides the wording: files that add up to 0 bytes still show a
// size and 0%.
QString calloutText(const CacheStockingDatum &datum, qint64 totalBytes)
{
    const QString name = datum.detailLabel.value_or(datum.label);
    if (datum.fileCount < 1)
        return name + QStringLiteral(" · 暂无缓存");
    return name + QLatin1Char(' ') + formatByteSize(datum.bytes) + QStringLiteral(" · ") +
           QString::number(calloutPercent(datum.bytes, totalBytes)) + QLatin1Char('%');
}

// Needs metrics and an index inside layer.data; paintStockingAxes checks both before painting a
// callout.
CalloutBubble calloutBubble(const AxesLayer &layer, int index, double level, const QPaintDevice *device)
{
    const ChartMetrics &m = *layer.metrics;
    const CacheStockingDatum &datum = layer.data[static_cast<std::size_t>(index)];
    const double width = m.size.width();
    const double y0 = m.baselineY;
    const double x = m.legCenter(index);

    // The 28 is 18 of padding plus margins of 4 on the left and 6 on the right. With width 360 and
    // axisX 40 the text may take 292, and the bubble then runs from 44 to 354.
    const double maxWidth = std::max(24.0, width - m.axisX - 28);
    CalloutBubble bubble;
    bubble.text = elideToWidth(calloutText(datum, layer.totalBytes), kCalloutSize, maxWidth, device);
    // The ellipsis that elideToWidth falls back to can be wider than maxWidth, hence the second
    // limit.
    const double measured = std::min(textWidth(bubble.text, kCalloutSize, device), maxWidth);
    const double W = measured + 18;
    const double H = kCalloutSize * kCalloutLineHeight + 10;

    // The box ends 16 px above the level, and levels below 0.14 count as 0.14. With the baseline
    // at 300, legs of 250 and level 0.5, the top is 300 - 125 - 22.65 - 16 = 136.35. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    const double top = std::clamp(y0 - std::max(level, 0.14) * m.legLength - H - 16, 2.0, std::max(2.0, y0 - H - 14));
    const double left = std::clamp(x - W / 2, m.axisX + 4, std::max(m.axisX + 4, width - W - 6));
    bubble.box = QRectF(left, top, W, H);
    // The tail points at the leg's centre until the bubble is pushed sideways by the chart's edge;
    // then it stops 15 px short of the bubble's side.
    bubble.tipX = std::clamp(x, left + 15, std::max(left + 15, left + W - 15));
    return bubble;
}

} // namespace stocking_axes

void paintStockingAxes(QPainter &painter, QSizeF size, const AxesLayer &layer)
{
    Q_UNUSED(size);
    using namespace stocking_axes;
    if (!layer.metrics)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    paintSketchAxes(painter, layer);
    paintBottomLabels(painter, layer);
    // A callout index outside the current data is ignored, for instance one kept after the list
    // became shorter.
    if (layer.calloutIndex && *layer.calloutIndex >= 0 &&
        static_cast<std::size_t>(*layer.calloutIndex) < layer.data.size())
        paintCallout(painter, layer, *layer.calloutIndex, layer.calloutLevel);
    painter.restore();
}

// Tests the cheap fields first and walks the data last. Callout levels closer than 1e-4 count as
// equal.
bool axesNeedRepaint(const AxesLayer &before, const AxesLayer &after)
{
    if (before.activeIndex != after.activeIndex || before.pressedIndex != after.pressedIndex ||
        before.calloutIndex != after.calloutIndex ||
        std::abs(before.calloutLevel - after.calloutLevel) > 1e-4 + stocking_axes::kCompareSlack ||
        before.dark != after.dark || before.textColor != after.textColor || before.ceilingBytes != after.ceilingBytes ||
        before.totalBytes != after.totalBytes)
        return true;
    // Only the presence of metrics is compared here; the values follow below, so a new object with
    // an equal size and span does not repaint. Passing this test also makes it valid to read
    // after.metrics once before.metrics is set.
    if ((before.metrics == nullptr) != (after.metrics == nullptr))
        return true;
    if (before.metrics &&
        (before.metrics->size != after.metrics->size || before.metrics->spanLeft != after.metrics->spanLeft ||
         before.metrics->spanRight != after.metrics->spanRight))
        return true;
    // The loop below indexes both lists with one counter and depends on equal sizes.
    if (before.data.size() != after.data.size())
        return true;
    for (std::size_t i = 0; i < before.data.size(); ++i) {
        const CacheStockingDatum &a = before.data[i];
        const CacheStockingDatum &b = after.data[i];
        // The callout shows the detail label too, so a change of it alone repaints.
        if (a.keyId() != b.keyId() || a.label != b.label || a.detailLabel != b.detailLabel || a.bytes != b.bytes ||
            a.fileCount != b.fileCount || a.color != b.color)
            return true;
    }
    return false;
}

} // namespace orvane::settings
