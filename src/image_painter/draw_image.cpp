#include "image_painter/draw_image.h"

#include "image_painter/image_painter_controller.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace orvane::imagepainter {
namespace {

// Text is laid out against a 72 dpi device, so that a font's point size is its
// size in canvas pixels, fractions included (QFont's pixel sizes are whole).
const QPaintDevice *textDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835); // 72.01 dpi, which Qt rounds to 72
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QFont annotationFont(double pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")});
    font.setPointSizeF(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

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
    out.layout = std::make_shared<QTextLayout>(text, font, const_cast<QPaintDevice *>(textDevice()));
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    out.layout->setCacheEnabled(true);
    out.layout->beginLayout();
    double y = top;
    for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
        line.setLineWidth(std::max(0.0, wrapWidth));
        const double glyphs = line.ascent() + line.descent();
        const double baseline = glyphs > 0 ? lineHeight * line.ascent() / glyphs : line.ascent();
        line.setPosition(QPointF(0, y + baseline - line.ascent()));
        out.width = std::max(out.width, line.naturalTextWidth());
        y += lineHeight;
    }
    out.layout->endLayout();
    out.height = y - top;
    return out;
}

double clampInside(double value, double low, double high)
{
    return std::clamp(value, low, std::max(low, high));
}

} // namespace

// Placeholder bodies: the painter lands with its pixel tests.
void DrawImage::paint(QPainter &painter, QSizeF size) const
{
    if (!m_controller || m_controller->image().isNull())
        return;
    painter.drawImage(QRectF(QPointF(0, 0), size), m_controller->image());
}
void DrawImage::paintCommitted(QPainter &painter, QSizeF size) const
{
    paint(painter, size);
}
void DrawImage::paintLive(QPainter &, QSizeF) const {}
void DrawImage::paintSnapshot(QPainter &, QSizeF, const QImage &, const QImage *, const AnnotationVectorSnapshot &) {}
void DrawImage::paintItem(QPainter &, QSizeF, const PaintInfo &, const QImage *) {}
void DrawImage::paintWatermark(QPainter &, QSizeF, const WatermarkSpec &) {}
CaptionLayout DrawImage::layoutCaption(QSizeF canvasSize, std::optional<QPointF> anchor, const QString &text,
                                       quint32 color, double width)
{
    Q_UNUSED(color) // the caption's colour is its pen when drawn
    const double fontSize = 5 * width;
    const double padding = 0.35 * fontSize;
    const LaidOutText laid =
        layOutText(text, annotationFont(fontSize, QFont::Bold), 0.8 * canvasSize.width(), 1.25 * fontSize);
    const QPointF a = anchor.value_or(QPointF(canvasSize.width() / 2, canvasSize.height() / 2));
    const double left = clampInside(a.x() - laid.width / 2, padding, canvasSize.width() - laid.width - padding);
    const double top = clampInside(a.y() - laid.height / 2, padding, canvasSize.height() - laid.height - padding);

    CaptionLayout out;
    out.origin = QPointF(left, top);
    out.textSize = QSizeF(laid.width, laid.height);
    out.box = QRectF(QPointF(left - padding, top - 0.6 * padding),
                     QPointF(left + laid.width + padding, top + laid.height + 0.6 * padding));
    out.radius = padding;
    out.text = laid.layout;
    return out;
}
QImage buildMosaicImage(const QImage &image)
{
    return image.scaled(8, 8);
}
double relativeLuminance(quint32 argb)
{
    const auto channel = [](quint32 value) {
        const double c = double(value & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

} // namespace orvane::imagepainter
