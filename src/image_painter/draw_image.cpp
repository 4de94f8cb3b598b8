/*
 * Draws an annotated picture onto any QPainter. Callers work in canvas units, the space in which
 * the items' points are stored, and the painter's transform maps that space to pixels. A
 * PaintScene is captured from a controller or filled from a snapshot, then drawn in two passes:
 * the committed one (picture, then items in order) and the live one (unfinished stroke, then
 * watermark), which must follow it. Screen and export share these passes. Mosaic strokes and the
 * watermark leave canvas units and are composed in device pixels; watermark rasters are kept in a
 * cache shared by all painters.
 */
#include "image_painter/draw_image.h"

#include "image_painter/image_painter_controller.h"
#include "image_painter/paint_scene.h"
#include "image_painter/shadow_blur.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <memory>

namespace orvane::imagepainter {
namespace {

// Text is laid out against a 72 dpi device, so that a font's point size is its
// size in canvas pixels, fractions included (QFont's pixel sizes are whole).
const QPaintDevice *textDevice()
{
    // Initialised once, even with several threads arriving together, and kept for the rest of the
    // run, so the returned pointer stays valid for the layouts built on it.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835); // 72.01 dpi, which Qt rounds to 72
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

// The size must be above zero, as Qt rejects other point sizes and keeps the font's default. The
// second family supplies emoji that the first has no glyphs for.
QFont annotationFont(double pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")});
    font.setPointSizeF(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The layout is held by shared pointer because a QTextLayout cannot be copied, while this result
// and CaptionLayout are passed by value.
struct LaidOutText {
    std::shared_ptr<QTextLayout> layout;
    double width = 0;  // the widest line
    double height = 0; // every line at lineHeight
};

// Lays text out left-aligned in lines of lineHeight, wrapping at wrapWidth
// (at word boundaries, inside a word that does not fit). The line's extra
// height goes above and below the glyphs in proportion to ascent and descent.
LaidOutText layOutText(const QString &text, const QFont &font, double wrapWidth, double lineHeight, double top = 0)
{
    LaidOutText out;
    out.layout = std::make_shared<QTextLayout>(text, font, textDevice());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    // Keeps the shaped glyphs after endLayout, so drawing the layout does not shape the text
    // again.
    out.layout->setCacheEnabled(true);
    out.layout->beginLayout();
    double y = top;
    for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
        line.setLineWidth(std::max(0.0, wrapWidth));
        const double glyphs = line.ascent() + line.descent();
        // With ascent 16, descent 4 and lineHeight 27, the baseline falls at 27 * 16 / 20 = 21.6.
        // The line is then moved down by 5.6, leaving 5.6 of the spare 7 above the glyphs and 1.4
        // below.
        const double baseline = glyphs > 0 ? lineHeight * line.ascent() / glyphs : line.ascent();
        line.setPosition(QPointF(0, y + baseline - line.ascent()));
        out.width = std::max(out.width, line.naturalTextWidth());
        y += lineHeight;
    }
    out.layout->endLayout();
    out.height = y - top;
    return out;
}

// When the content is larger than the canvas, high drops below low, which std::clamp does not
// allow. Raising high to low pins the value there: clampInside(50, 7, -20) gives 7, so the start
// of the text stays visible.
double clampInside(double value, double low, double high)
{
    return std::clamp(value, low, std::max(low, high));
}

// The colour is 0xAARRGGBB, and fromRgba keeps its alpha, so a translucent colour gives a
// translucent stroke.
QPen itemPen(quint32 color, double width)
{
    return QPen(QColor::fromRgba(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A rounded rectangle whose radius shrinks to fit a narrow or low rectangle,
// the same on both axes.
void fillRounded(QPainter &painter, const QRectF &rect, double radius, QColor color)
{
    const double r = std::max(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, r, r);
}

int presentCount(const PaintPoints &points)
{
    return int(std::count_if(points.begin(), points.end(), [](const PaintPoint &p) { return p.has_value(); }));
}

// The first two present points, which the two-point modes are drawn from.
std::optional<std::pair<QPointF, QPointF>> firstTwoPoints(const PaintPoints &points)
{
    std::optional<QPointF> first;
    for (const PaintPoint &p : points) {
        if (!p)
            continue;
        if (!first)
            first = *p;
        else
            return std::pair{*first, *p};
    }
    // Reached with fewer than two present points; callers then draw nothing.
    return std::nullopt;
}

// One path through the points, a missing point lifting the pen; a single
// present point in all shows as a dot of the pen's width.
void strokeFreePath(QPainter &painter, const PaintPoints &points, const QPen &pen)
{
    QPainterPath path;
    bool penDown = false;
    for (const PaintPoint &p : points) {
        if (!p) {
            penDown = false;
        } else if (!penDown) {
            path.moveTo(*p);
            penDown = true;
        } else {
            path.lineTo(*p);
        }
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // A path holding only a moveTo strokes nothing, so a lone point has to be drawn as a filled
    // circle of half the pen's width in radius.
    if (presentCount(points) == 1) {
        const auto dot = std::find_if(points.begin(), points.end(), [](const PaintPoint &p) { return p.has_value(); });
        const double r = pen.widthF() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(pen.color());
        painter.drawEllipse(**dot, r, r);
    }
}

// Runs draw with the painter mapping straight onto device pixels.
template <typename Draw> void inDevicePixels(QPainter &painter, Draw draw)
{
    // On a device with a pixel ratio of 2, Qt applies its own factor of 2 below the world
    // transform. Setting the world scale to 1/2 cancels it, so one unit in draw is one device
    // pixel. The transform replaces the caller's rather than adding to it, hence save and restore.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    draw();
    painter.restore();
}

// The device rectangle a canvas rectangle covers, limited to the device.
QRect deviceRectOf(const QPainter &painter, const QRectF &rect)
{
    // toAlignedRect rounds outwards, so pixels that are only partly covered at the edges are
    // included.
    QRect device = painter.deviceTransform().mapRect(rect).toAlignedRect();
    if (const QPaintDevice *pd = painter.device(); pd && pd->width() > 0 && pd->height() > 0)
        device &= QRect(0, 0, pd->width(), pd->height());
    return device;
}

// The stroke serves as a mask: it is drawn opaque white on a transparent layer, its pixels are
// replaced by the mosaic picture, and the layer is laid over the canvas. The item's own colour
// plays no part.
void paintMosaic(QPainter &painter, QSizeF size, const PaintInfo &item, const QImage *mosaicImage)
{
    const int present = presentCount(item.points);
    if (present == 0)
        return;
    // Without a mosaic picture the stroke is drawn in translucent grey, so the covered area still
    // shows.
    if (!mosaicImage || mosaicImage->isNull()) {
        strokeFreePath(painter, item.points, itemPen(0xCC6B7280, item.strokeWidth));
        return;
    }
    // The bounds start inverted, so the first present point sets all four; the count above ensures
    // there is one.
    double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
    for (const PaintPoint &p : item.points) {
        if (!p)
            continue;
        left = std::min(left, p->x());
        right = std::max(right, p->x());
        top = std::min(top, p->y());
        bottom = std::max(bottom, p->y());
    }
    // Half the stroke width would reach its edge; the extra quarter and 4 units leave room for
    // antialiasing. A width of 20 grows the bounds by 19, against a radius of 10.
    const double grow = 0.75 * item.strokeWidth + 4;
    left = std::clamp(left - grow, 0.0, size.width());
    right = std::clamp(right + grow, 0.0, size.width());
    top = std::clamp(top - grow, 0.0, size.height());
    bottom = std::clamp(bottom + grow, 0.0, size.height());
    // A stroke wholly outside the canvas is clamped onto one edge and has no extent left. Written
    // as negated comparisons, the test also turns away NaN.
    if (!(left < right) || !(top < bottom))
        return;

    // The layer covers the bounds in the painter's device pixels, so a scaled
    // view reveals blocks as sharp as the export's.
    const QRect device = deviceRectOf(painter, QRectF(QPointF(left, top), QPointF(right, bottom)));
    if (device.isEmpty())
        return;
    QImage layer(device.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is drawn, since an image should not
        // be read while a painter is still active on it.
        QPainter lp(&layer);
        // Canvas units go to device pixels first, and then the layer's corner is moved to the
        // origin; in the other order the offset would be scaled.
        lp.setTransform(painter.deviceTransform() * QTransform::fromTranslate(-device.left(), -device.top()));
        lp.setRenderHint(QPainter::Antialiasing);
        strokeFreePath(lp, item.points, itemPen(0xFFFFFFFF, item.strokeWidth));
        lp.setRenderHint(QPainter::Antialiasing, false);
        // With smoothing off, the few pixels of the mosaic picture are enlarged to hard-edged
        // blocks instead of a blur.
        lp.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // SourceIn keeps the blocks only where the mask has alpha, in proportion to it, so the
        // stroke's antialiased rim survives.
        lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        lp.drawImage(QRectF(QPointF(0, 0), size), *mosaicImage);
    }
    inDevicePixels(painter, [&] { painter.drawImage(device.topLeft(), layer); });
}

// Only the first entry of points places the caption; if it is absent or missing, layoutCaption
// centres the text on the canvas.
void paintCaption(QPainter &painter, QSizeF size, const PaintInfo &item)
{
    const PaintPoint anchor = item.points.isEmpty() ? PaintPoint() : item.points.first();
    const CaptionLayout caption = DrawImage::layoutCaption(size, anchor, item.text, item.color, item.strokeWidth);
    // Light text gets a dark plate and dark text a light one. Yellow, at about 0.93, gets black,
    // while pure red, at 0.21, gets white.
    const QColor plate = relativeLuminance(item.color) > 0.55 ? QColor(0, 0, 0, 184) : QColor(255, 255, 255, 184);
    fillRounded(painter, caption.box, caption.radius, plate);
    painter.setPen(QColor::fromRgba(item.color));
    // The layout carries no colour of its own, so the pen set just before decides it.
    caption.text->draw(&painter, caption.origin);
}

// The watermark's text, its blurred shadow and its size, in device pixels at
// one scale. Costly to make (layout and blur), cheap to draw, so the screen
// keeps the last few.
struct WatermarkRaster {
    // The first line's size in canvas units, from which paintWatermark derives the plate's margin
    // and padding.
    double fontSize = 0;
    QSizeF textSize; // canvas units
    QImage text;     // white text, `pad` device pixels around it
    QImage shadow;   // the same, blurred, in the shadow colour
    int pad = 0;
};

// A multiple of each line's own font size, so the smaller lines also sit closer together.
constexpr double kWatermarkLineHeight = 1.35;
// In canvas units; it is multiplied by the raster's scale before blurring, so the shadow looks
// equally soft at every zoom.
constexpr double kShadowSigma = 3.0;

// Dropping blank lines here makes the first visible line the bold one, and keeps watermarks that
// differ only in blank lines on one cache entry. The lines kept are not trimmed.
QStringList watermarkLines(const WatermarkSpec &watermark)
{
    QStringList lines;
    for (const QString &line : watermark.lines) {
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

// Expects at least one line and a scale above zero. Layout happens in canvas units, and only the
// image sizes and the painter bring in the scale.
std::shared_ptr<const WatermarkRaster> makeWatermarkRaster(const QStringList &lines, QSizeF size, double scale)
{
    auto raster = std::make_shared<WatermarkRaster>();
    const double f = watermarkFontSize(size);
    raster->fontSize = f;
    std::vector<LaidOutText> laid;
    double top = 0, width = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // On a 1000 by 2000 canvas f is 32, so the first line takes 43.2 units of height and a
        // second one, at 26.24, takes 35.424: 78.624 in all if neither wraps.
        const double lineSize = i == 0 ? f : 0.82 * f;
        const QFont font = annotationFont(lineSize, i == 0 ? QFont::Bold : QFont::Medium);
        // Passing top puts each entry's offset into its layout, which is why all of them can be
        // drawn at (0, 0) below.
        laid.push_back(layOutText(lines[i], font, 0.86 * size.width(), kWatermarkLineHeight * lineSize, top));
        top += laid.back().height;
        width = std::max(width, laid.back().width);
    }
    raster->textSize = QSizeF(width, top);

    const double sigma = kShadowSigma * scale;
    // Three sigma hold nearly all of a Gaussian, so the shadow is not cut off at the image's edge.
    // At scale 1 the pad is 9 + 2 = 11 pixels, at scale 2 it is 20.
    raster->pad = int(std::ceil(3 * sigma)) + 2;
    const QSize pixels(int(std::ceil(width * scale)) + 2 * raster->pad, int(std::ceil(top * scale)) + 2 * raster->pad);
    raster->text = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    raster->text.fill(Qt::transparent);
    {
        QPainter tp(&raster->text);
        tp.setRenderHint(QPainter::Antialiasing);
        tp.setRenderHint(QPainter::TextAntialiasing);
        // Translating before scaling keeps the pad in device pixels; swapped, it would grow with
        // the scale.
        tp.translate(raster->pad, raster->pad);
        tp.scale(scale, scale);
        tp.setPen(Qt::white);
        for (const LaidOutText &text : laid)
            text.layout->draw(&tp, QPointF(0, 0));
    }
    // Made from the finished text once its painter has ended; paintWatermark draws both images at
    // the same position.
    raster->shadow = blurredShadow(raster->text, sigma, 0x99000000);
    return raster;
}

// The scale of a painter's device transform (the screen's view scale and the
// device pixel ratio; rotation and shear are not used).
double deviceScale(const QPainter &painter)
{
    const QTransform t = painter.deviceTransform();
    // The root of the determinant is the scale when both axes agree (2 and 2 give 2), and their
    // geometric mean when they differ. The absolute value covers a mirrored axis.
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Keeps the four most recently used rasters, newest first. The mutex guards the list only: rasters
// are made outside it, so a slow one does not hold up other threads. Two threads missing the same
// key may each make and add one, which costs time but gives equal results. The shared pointers
// keep a raster alive for its user after it has been evicted.
class WatermarkCache {
public:
    std::shared_ptr<const WatermarkRaster> get(const QStringList &lines, QSizeF size, double scale)
    {
        {
            QMutexLocker lock(&m_mutex);
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                // The exact comparison of scales can hit because paintWatermark rounds them to a
                // few steps first.
                if (it->lines == lines && it->size == size && it->scale == scale) {
                    // Moves the entry to the front without copying it, which marks it as the most
                    // recently used.
                    m_entries.splice(m_entries.begin(), m_entries, it);
                    return m_entries.front().raster;
                }
            }
        }
        auto raster = makeWatermarkRaster(lines, size, scale);
        QMutexLocker lock(&m_mutex);
        m_entries.push_front({lines, size, scale, raster});
        while (m_entries.size() > 4)
            m_entries.pop_back();
        return raster;
    }

private:
    struct Entry {
        QStringList lines;
        QSizeF size;
        double scale;
        std::shared_ptr<const WatermarkRaster> raster;
    };
    QMutex m_mutex;
    std::list<Entry> m_entries;
};

WatermarkCache &watermarkCache()
{
    // Never destroyed: it may hold images past the application's end.
    static auto *cache = new WatermarkCache;
    return *cache;
}

// List order is stacking order, so a later item covers an earlier one.
void paintItems(QPainter &painter, QSizeF size, const QList<PaintInfo> &items, const QImage *mosaicImage)
{
    for (const PaintInfo &item : items)
        DrawImage::paintItem(painter, size, item, mosaicImage);
}

// The pointer refers into the scene and is valid only while that scene lives. Null selects the
// plain grey stroke in paintMosaic.
const QImage *mosaicOf(const PaintScene &scene)
{
    return scene.mosaicImage.isNull() ? nullptr : &scene.mosaicImage;
}

} // namespace

// Follows the shorter side: 1000 gives 32. Below 375 the size stays at 12, and above 3000 it stays
// at 96.
double watermarkFontSize(QSizeF size)
{
    return std::clamp(std::min(size.width(), size.height()) * 0.032, 12.0, 96.0);
}

// Collects the controller's state into one value, so the paint functions below never consult the
// controller. A stroke in progress is included only when it has both a start and an end.
PaintScene captureScene(const ImagePainterController &controller)
{
    PaintScene scene;
    scene.image = controller.image();
    scene.mosaicImage = controller.mosaicImage();
    scene.items = controller.items();
    if (controller.stroking() && controller.strokeStart() && controller.strokeEnd()) {
        const QPen brush = controller.brush();
        PaintInfo stroke;
        stroke.mode = controller.mode();
        // rgba() packs the colour as 0xAARRGGBB, the form itemPen unpacks, so the live stroke
        // matches the committed one.
        stroke.color = brush.color().rgba();
        stroke.strokeWidth = brush.widthF();
        // These two modes need the whole trail of points; the others are defined by where the drag
        // began and where it is now.
        if (stroke.mode == PaintMode::FreeStyle || stroke.mode == PaintMode::Mosaic)
            stroke.points = controller.currentPoints();
        else
            stroke.points = {controller.strokeStart(), controller.strokeEnd()};
        scene.stroke = std::move(stroke);
    }
    scene.watermark = controller.watermark();
    return scene;
}

// The picture is stretched to size whatever its pixel dimensions, and smoothing is confined to it
// by save and restore. Without a picture the items are not drawn either.
void paintSceneCommitted(QPainter &painter, QSizeF size, const PaintScene &scene)
{
    if (scene.image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), scene.image);
    painter.restore();
    paintItems(painter, size, scene.items, mosaicOf(scene));
}

// Draws no background, so it relies on the committed pass being underneath. The watermark comes
// last and lies over the stroke.
void paintSceneLive(QPainter &painter, QSizeF size, const PaintScene &scene)
{
    if (scene.image.isNull())
        return;
    if (scene.stroke)
        DrawImage::paintItem(painter, size, *scene.stroke, mosaicOf(scene));
    if (scene.watermark)
        DrawImage::paintWatermark(painter, size, *scene.watermark);
}

QImage renderScene(const PaintScene &scene, QSizeF itemSpace)
{
    if (scene.image.isNull())
        return {};
    // An opaque picture covers the canvas: no alpha channel to draw or encode.
    const bool opaque = !scene.image.hasAlphaChannel();
    QImage canvas(scene.image.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be filled before anything is blended onto
    // it.
    canvas.fill(opaque ? Qt::black : Qt::transparent);
    // An empty item space means the points are already in picture pixels. Otherwise a 4000 pixel
    // wide picture with an item space 1000 wide is drawn at scale 4, and a stroke of width 5 comes
    // out 20 pixels wide.
    const QSizeF size = itemSpace.isEmpty() ? QSizeF(scene.image.size()) : itemSpace;
    QPainter painter(&canvas);
    painter.scale(canvas.width() / size.width(), canvas.height() / size.height());
    paintSceneCommitted(painter, size, scene);
    paintSceneLive(painter, size, scene);
    // Ends painting before the canvas is handed out, so the caller receives an image no painter is
    // working on.
    painter.end();
    return canvas;
}

void DrawImage::paint(QPainter &painter, QSizeF size) const
{
    if (!m_controller)
        return;
    // Captured once for both passes, so they show the same state.
    const PaintScene scene = captureScene(*m_controller);
    paintSceneCommitted(painter, size, scene);
    paintSceneLive(painter, size, scene);
}

// Meant to pair with paintLive on a layer above; each of the two captures the controller's state
// at the time of its own call.
void DrawImage::paintCommitted(QPainter &painter, QSizeF size) const
{
    if (m_controller)
        paintSceneCommitted(painter, size, captureScene(*m_controller));
}

void DrawImage::paintLive(QPainter &painter, QSizeF size) const
{
    if (m_controller)
        paintSceneLive(painter, size, captureScene(*m_controller));
}

void DrawImage::paintSnapshot(QPainter &painter, QSizeF size, const QImage &image, const QImage *mosaicImage,
                              const AnnotationVectorSnapshot &snapshot)
{
    PaintScene scene;
    scene.image = image;
    if (mosaicImage)
        scene.mosaicImage = *mosaicImage;
    scene.items = snapshot.items;
    if (snapshot.watermark && !snapshot.watermark->isEmpty())
        scene.watermark = snapshot.watermark;
    paintSceneCommitted(painter, size, scene);
    paintSceneLive(painter, size, scene);
}

// Draws one item and leaves the painter as it found it, which lets items follow each other without
// inheriting pens, brushes or hints.
void DrawImage::paintItem(QPainter &painter, QSizeF size, const PaintInfo &item, const QImage *mosaicImage)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPen pen = itemPen(item.color, item.strokeWidth);
    switch (item.mode) {
    case PaintMode::Pan:
        break;
    case PaintMode::FreeStyle:
        strokeFreePath(painter, item.points, pen);
        break;
    case PaintMode::Line:
    case PaintMode::Arrow:
    case PaintMode::Rect:
    case PaintMode::Ellipse: {
        // An item read from elsewhere may lack its two points: it is skipped.
        const auto ends = firstTwoPoints(item.points);
        if (!ends)
            break;
        const auto [p1, p2] = *ends;
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (item.mode == PaintMode::Rect) {
            // A drag up or to the left puts the second point before the first, giving negative
            // extents that normalized() turns round.
            painter.drawRect(QRectF(p1, p2).normalized());
        } else if (item.mode == PaintMode::Ellipse) {
            painter.drawEllipse(QRectF(p1, p2).normalized());
        } else {
            painter.drawLine(p1, p2);
            if (item.mode == PaintMode::Arrow) {
                // For a width 5 arrow from (0, 0) to (100, 0), theta is 0 and the length 21, so
                // the barbs start near (81.1, 9.1) and (81.1, -9.1) and meet at the tip.
                // Coinciding points also give theta 0, a head pointing right.
                const double theta = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
                const double length = 4.2 * item.strokeWidth;
                QPainterPath head;
                head.moveTo(p2 - length * QPointF(std::cos(theta - 0.45), std::sin(theta - 0.45)));
                head.lineTo(p2);
                head.lineTo(p2 - length * QPointF(std::cos(theta + 0.45), std::sin(theta + 0.45)));
                painter.drawPath(head);
            }
        }
        break;
    }
    case PaintMode::Mosaic:
        paintMosaic(painter, size, item, mosaicImage);
        break;
    case PaintMode::Text:
        paintCaption(painter, size, item);
        break;
    }
    painter.restore();
}

// Places the plate in the lower left corner in canvas units, then sets the cached shadow and text
// on it in device pixels.
void DrawImage::paintWatermark(QPainter &painter, QSizeF size, const WatermarkSpec &watermark)
{
    const QStringList lines = watermarkLines(watermark);
    if (lines.isEmpty())
        return;
    const double scale = deviceScale(painter);
    // Also catches NaN. A scale of zero has no finite logarithm and would leave nothing to see.
    if (!(scale > 0))
        return;
    // The text is rasterised at the device's scale rounded to a quarter step
    // of doubling, so that a pinch does not lay it out and blur it again on
    // every frame; at a step (the export's 1:1 among them) it is drawn pixel
    // for pixel, between steps scaled smoothly.
    const double step = std::exp2(std::round(4 * std::log2(scale)) / 4);
    // At scale 1.1, 4 * log2 is about 0.55 and rounds to 1, so the raster is made at 2^0.25, about
    // 1.19. A scale within rounding error of a step is used itself, which makes the equality test
    // further down hold.
    const double rasterScale = std::abs(step - scale) < 1e-9 * scale ? scale : step;
    const auto raster = watermarkCache().get(lines, size, rasterScale);
    const double f = raster->fontSize;
    const double margin = 0.9 * f;
    const double padding = 0.55 * f;
    // Measured up from the bottom edge: margin, padding, text, padding. With f at 32 the margin is
    // 28.8 and the padding 17.6.
    const double top = size.height() - margin - raster->textSize.height() - 2 * padding;
    // The extra 2.4 paddings of width are 1.4 to the left of the text, where the accent strip also
    // lies, and 1 to the right.
    const QRectF plate(QPointF(margin, top),
                       QPointF(margin + raster->textSize.width() + 2.4 * padding, size.height() - margin));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, plate, padding, QColor::fromRgba(0x8C000000));
    // The strip is so narrow that fillRounded cuts its radius to half its width, giving it fully
    // rounded ends.
    fillRounded(painter, QRectF(plate.left(), plate.top(), 0.35 * padding, plate.height()), padding,
                QColor::fromRgba(0xFFD9A441));
    // Has to be mapped while the caller's transform is still set, because inDevicePixels replaces
    // it.
    const QPointF origin = painter.deviceTransform().map(QPointF(margin + 1.4 * padding, top + padding));
    if (rasterScale == scale) {
        // Rounding to a whole pixel lets the raster be copied without resampling, which would blur
        // the text.
        const QPoint at(int(std::lround(origin.x())) - raster->pad, int(std::lround(origin.y())) - raster->pad);
        inDevicePixels(painter, [&] {
            // The shadow goes first so that the text lies on top of it.
            painter.drawImage(at, raster->shadow);
            painter.drawImage(at, raster->text);
        });
    } else {
        const double k = scale / rasterScale;
        // The pad is counted in raster pixels, so it shrinks or grows by k with the rest; left
        // unscaled, the text would drift from its place on the plate.
        const QRectF target(origin - QPointF(raster->pad, raster->pad) * k, QSizeF(raster->text.size()) * k);
        inDevicePixels(painter, [&] {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, raster->shadow);
            painter.drawImage(target, raster->text);
        });
    }
    painter.restore();
}

CaptionLayout DrawImage::layoutCaption(QSizeF canvasSize, std::optional<QPointF> anchor, const QString &text,
                                       quint32 color, double width)
{
    Q_UNUSED(color) // the caption's colour is its pen when drawn
    const double fontSize = 5 * width;
    const double padding = 0.35 * fontSize;
    const LaidOutText laid =
        layOutText(text, annotationFont(fontSize, QFont::Bold), 0.8 * canvasSize.width(), 1.25 * fontSize);
    const QPointF a = anchor.value_or(QPointF(canvasSize.width() / 2, canvasSize.height() / 2));
    // The limits apply to the text and leave one padding on each side, which is just what the box
    // adds horizontally.
    const double left = clampInside(a.x() - laid.width / 2, padding, canvasSize.width() - laid.width - padding);
    const double top = clampInside(a.y() - laid.height / 2, padding, canvasSize.height() - laid.height - padding);

    CaptionLayout out;
    // The top left corner of the text block, not a baseline, as QTextLayout::draw expects.
    out.origin = QPointF(left, top);
    out.textSize = QSizeF(laid.width, laid.height);
    out.box = QRectF(QPointF(left - padding, top - 0.6 * padding),
                     QPointF(left + laid.width + padding, top + laid.height + 0.6 * padding));
    out.radius = padding;
    out.text = laid.layout;
    return out;
}

// Shrinks the picture to one pixel per block; paintMosaic enlarges it again to the full canvas, so
// the result has the picture's content but not its size.
QImage buildMosaicImage(const QImage &image)
{
    if (image.isNull())
        return {};
    const int w = image.width(), h = image.height();
    // The longer side is split into about 56 cells of at least 8 pixels. A 4000 by 3000 picture
    // gives cells of 71 and 56 by 42 blocks; a 100 by 40 one gives cells of 8 and 13 by 5 blocks.
    const int cell = std::max(8, int(std::lround(std::max(w, h) / 56.0)));
    const int columns = std::max(4, int(std::lround(double(w) / cell)));
    const int rows = std::max(4, int(std::lround(double(h) / cell)));
    QImage blocks(columns, rows, QImage::Format_ARGB32_Premultiplied);
    blocks.fill(Qt::transparent);
    QPainter painter(&blocks);
    // Without smoothing each block takes a sampled colour of the picture instead of a blend of its
    // cell.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(0, 0, columns, rows), image);
    painter.end();
    return blocks;
}

// Undoes the sRGB curve per channel and weights the results, from 0 for black to 1 for white. The
// alpha byte is ignored, because each shift is masked to its lowest 8 bits.
double relativeLuminance(quint32 argb)
{
    const auto channel = [](quint32 value) {
        const double c = double(value & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

} // namespace orvane::imagepainter
