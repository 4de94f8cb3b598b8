/*
 * Turns tool gestures into a list of finished items and keeps the settings, picture and watermark
 * they belong to. beginStroke(), updateStroke() and endStroke() gather points in the stroke
 * members; the item is built only at the end, with the colour and brush width of that moment.
 * Captions sit in the same list and are addressed by index, so removing an item shifts the indexes
 * after it. Each setter writes its fields first and emits changed() last, so a directly connected
 * slot reads finished state.
 */
#include "image_painter/image_painter_controller.h"

#include "image_painter/draw_image.h"

#include <QColor>
#include <QLineF>

#include <algorithm>
#include <utility>

namespace orvane::imagepainter {

namespace {

// A drag in the two-point modes must be longer than this (image pixels).
constexpr double kMinShapeLength = 2.0;
// Multiplies the scaled width in brushWidth(): stroke width 4 at size factor 2 gives a line of 8
// pixels but a mosaic brush of 36.
constexpr double kMosaicWidthFactor = 4.5;
// Small images draw with widths as if their longer side were 600 pixels.
constexpr double kMinSizeFactor = 0.6;

// These modes keep the whole path of the pointer; the other drawing modes need only its first and
// last position.
bool collectsSamples(PaintMode mode)
{
    return mode == PaintMode::FreeStyle || mode == PaintMode::Mosaic;
}

bool drawsStrokes(PaintMode mode)
{
    return mode != PaintMode::Pan && mode != PaintMode::Text;
}

// Turns a block of blank lines into none, so a stored watermark has at least one line with text.
std::optional<WatermarkSpec> keptWatermark(const std::optional<WatermarkSpec> &spec)
{
    if (!spec || spec->isEmpty())
        return std::nullopt;
    return spec;
}

} // namespace

ImagePainterController::ImagePainterController(QObject *parent) : QObject(parent) {}

// Must follow every write to m_imageSize, since brushWidth() relies on the result. A 4000 × 3000
// image gives 4.0; a 300 × 200 one would give 0.3 and is raised to 0.6.
void ImagePainterController::recomputeSizeFactor()
{
    const double longer = std::max(m_imageSize.width(), m_imageSize.height());
    m_sizeFactor = std::max(longer / 1000.0, kMinSizeFactor);
}

void ImagePainterController::setImage(QImage image, QImage mosaicImage)
{
    m_image = std::move(image);
    m_mosaicImage = std::move(mosaicImage);
    // Reads the member, because the parameter was moved from above. A null picture gives size 0 ×
    // 0 and the smallest factor.
    m_imageSize = QSizeF(m_image.size());
    recomputeSizeFactor();
    Q_EMIT changed();
}

void ImagePainterController::loadForContinuous(const std::optional<AnnotationVectorSnapshot> &snapshot, QImage image,
                                               QImage mosaicImage, QSizeF size)
{
    // The old stroke goes first; otherwise a later endStroke() would add points of the previous
    // photo to the new one.
    m_currentPoints.clear();
    m_strokeStart.reset();
    m_strokeEnd.reset();
    m_stroking = false;
    m_image = std::move(image);
    m_mosaicImage = std::move(mosaicImage);
    // Taken from the caller and not from the picture, which may be a smaller preview; items keep
    // full-size coordinates.
    m_imageSize = size;
    recomputeSizeFactor();
    if (snapshot) {
        m_items = snapshot->items;
        m_watermark = keptWatermark(snapshot->watermark);
    } else {
        m_items.clear();
        m_watermark.reset();
    }
    Q_EMIT changed();
}

void ImagePainterController::setMode(PaintMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void ImagePainterController::setColor(quint32 color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT changed();
}

void ImagePainterController::setStrokeWidth(double width)
{
    if (m_strokeWidth == width)
        return;
    m_strokeWidth = width;
    Q_EMIT changed();
}

double ImagePainterController::brushWidth() const
{
    const double width = m_strokeWidth * m_sizeFactor;
    return m_mode == PaintMode::Mosaic ? width * kMosaicWidthFactor : width;
}

QPen ImagePainterController::brush() const
{
    return QPen(QBrush(QColor::fromRgba(m_color)), brushWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void ImagePainterController::beginStroke(QPointF point)
{
    if (!drawsStrokes(m_mode))
        return;
    m_stroking = true;
    // Both ends start equal, so a press without a drag has length 0 and leaves no item in the
    // two-point modes. In the sampling modes the press itself is already a sample, and a click
    // does leave an item.
    m_strokeStart = point;
    m_strokeEnd = point;
    if (collectsSamples(m_mode))
        m_currentPoints.append(point);
    Q_EMIT changed();
}

void ImagePainterController::updateStroke(QPointF point)
{
    if (!m_stroking)
        return;
    m_strokeEnd = point;
    if (collectsSamples(m_mode))
        m_currentPoints.append(point);
    Q_EMIT changed();
}

void ImagePainterController::endStroke()
{
    if (!m_stroking)
        return;
    // After a switch to pan or text in mid-stroke neither branch below applies: the stroke is
    // dropped, but its fields are still reset and changed() still goes out.
    m_stroking = false;
    // The mode may have changed since the stroke began: the mode now decides.
    if (collectsSamples(m_mode) && !m_currentPoints.isEmpty()) {
        // The pen-up mark goes in before the list is copied into the item, so the item carries it.
        m_currentPoints.append(std::nullopt);
        m_items.append(PaintInfo{m_mode, m_currentPoints, m_color, brushWidth(), {}});
    } else if (drawsStrokes(m_mode) && m_strokeStart && m_strokeEnd) {
        // A drag from (0, 0) to (2, 0) is dropped; one to (2, 1), about 2.24 long, is kept.
        if (QLineF(*m_strokeStart, *m_strokeEnd).length() > kMinShapeLength)
            m_items.append(PaintInfo{m_mode, {m_strokeStart, m_strokeEnd}, m_color, brushWidth(), {}});
    }
    m_currentPoints.clear();
    m_strokeStart.reset();
    m_strokeEnd.reset();
    Q_EMIT changed();
}

void ImagePainterController::cancelStroke()
{
    if (!m_stroking && m_currentPoints.isEmpty())
        return;
    m_stroking = false;
    m_currentPoints.clear();
    m_strokeStart.reset();
    m_strokeEnd.reset();
    Q_EMIT changed();
}

void ImagePainterController::addText(QPointF point, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // The width stored here fixes the caption's size: stroke width 4 at factor 1.5 stores 6, for a
    // font size of 30.
    m_items.append(PaintInfo{PaintMode::Text, {point}, m_color, brushWidth(), trimmed});
    Q_EMIT changed();
}

void ImagePainterController::editText(int index, const QString &text)
{
    // The range tests must stay ahead of at(), which requires a valid index.
    if (index < 0 || index >= m_items.size() || m_items.at(index).mode != PaintMode::Text)
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        // Blank text deletes the caption, and an index the caller holds for a later item is then
        // one too high.
        m_items.removeAt(index);
    } else {
        // Replacing in place keeps the anchor, colour, width and position in the drawing order.
        PaintInfo item = m_items.at(index);
        item.text = trimmed;
        m_items.replace(index, std::move(item));
    }
    Q_EMIT changed();
}

// Keeps the anchor on the canvas: with a size of 800 × 600, a drop at (-15, 620) lands at (0,
// 600).
void ImagePainterController::moveText(int index, QPointF point, QSizeF size)
{
    if (index < 0 || index >= m_items.size() || m_items.at(index).mode != PaintMode::Text)
        return;
    // std::clamp would assert on a negative size; the bounds are applied in turn.
    const QPointF anchor(std::max(0.0, std::min(point.x(), size.width())),
                         std::max(0.0, std::min(point.y(), size.height())));
    PaintInfo item = m_items.at(index);
    item.points = {anchor};
    m_items.replace(index, std::move(item));
    Q_EMIT changed();
}

std::optional<int> ImagePainterController::textAt(QPointF point, QSizeF size) const
{
    // Runs from the last drawn item backwards, so the first hit is the one on top.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        const PaintInfo &item = m_items.at(i);
        if (item.mode != PaintMode::Text)
            continue;
        // A caption without an anchor passes none on, and the layout centres it just as when it is
        // drawn.
        const PaintPoint anchor = item.points.isEmpty() ? std::nullopt : item.points.first();
        const CaptionLayout layout = DrawImage::layoutCaption(size, anchor, item.text, item.color, item.strokeWidth);
        const double grow = 2 * item.strokeWidth;
        const QRectF box = layout.box.adjusted(-grow, -grow, grow, grow);
        if (point.x() >= box.left() && point.x() < box.right() && point.y() >= box.top() && point.y() < box.bottom())
            return int(i);
    }
    return std::nullopt;
}

std::optional<QPointF> ImagePainterController::textCenter(int index) const
{
    // The mode is not checked: for a shape the answer is its start point.
    if (index < 0 || index >= m_items.size() || m_items.at(index).points.isEmpty())
        return std::nullopt;
    return m_items.at(index).points.first();
}

// Removes the last item whatever its mode. It does not revert a moved or edited caption, and the
// watermark stays.
void ImagePainterController::undo()
{
    if (m_items.isEmpty())
        return;
    m_items.removeLast();
    Q_EMIT changed();
}

void ImagePainterController::clear()
{
    if (m_items.isEmpty())
        return;
    m_items.clear();
    Q_EMIT changed();
}

void ImagePainterController::setWatermark(const std::optional<WatermarkSpec> &spec)
{
    m_watermark = keptWatermark(spec);
    Q_EMIT changed();
}

bool ImagePainterController::hasEdits() const
{
    return !m_items.isEmpty() || (m_watermark && !m_watermark->isEmpty());
}

// Holds finished items only, not the stroke in progress. The list is implicitly shared, so later
// edits here detach and leave the snapshot as it was.
AnnotationVectorSnapshot ImagePainterController::captureSnapshot() const
{
    AnnotationVectorSnapshot snapshot;
    snapshot.originalWidth = m_imageSize.width();
    snapshot.originalHeight = m_imageSize.height();
    snapshot.items = m_items;
    snapshot.watermark = keptWatermark(m_watermark);
    return snapshot;
}

} // namespace orvane::imagepainter
