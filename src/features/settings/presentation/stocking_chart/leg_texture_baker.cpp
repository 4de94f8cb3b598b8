#include "features/settings/presentation/stocking_chart/leg_texture_baker.h"

#include "features/settings/presentation/stocking_chart/leg_baker_parts.h"
#include "shared/design/canvas/top_fade.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace orvane::settings {

namespace {

using bake::LegMapping;
using bake::withAlpha;

constexpr int kContourSamples = 77;
// The raster engine's coordinates and our budget: a side beyond this, or an
// image beyond kMaxImageBytes, counts as an allocation that failed.
constexpr double kMaxImageSide = 16384;
constexpr double kMaxImageBytes = 256.0 * 1024 * 1024;

struct Contours {
    std::vector<QPointF> left;
    std::vector<QPointF> right;
};

Contours contoursOf(const LegPose &pose, const LegMapping &map)
{
    Contours c;
    c.left.reserve(kContourSamples);
    c.right.reserve(kContourSamples);
    for (int j = 0; j < kContourSamples; ++j) {
        const double t = j / 76.0;
        const LegEdges e = pose.sample(t);
        c.left.emplace_back(map.xOf(e.left), map.yOf(t));
        c.right.emplace_back(map.xOf(e.right), map.yOf(t));
    }
    return c;
}

QPainterPath legPathOf(const Contours &c)
{
    QPainterPath path;
    path.moveTo(c.left.front());
    for (std::size_t i = 1; i < c.left.size(); ++i)
        path.lineTo(c.left[i]);
    for (auto it = c.right.rbegin(); it != c.right.rend(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    return path;
}

// One open polyline through a contour's points, stroked with round caps and joins.
void strokeRange(QPainter &painter, const std::vector<QPointF> &points, const QColor &color, double width)
{
    if (points.empty())
        return;
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    painter.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void paintDelicateLineart(QPainter &painter, const Contours &c, QRgb lineColor)
{
    strokeRange(painter, c.left, withAlpha(lineColor, 0.64), 0.88);
    strokeRange(painter, c.right, withAlpha(lineColor, 0.76), 1.02);
}

void paintSunlitLineart(QPainter &painter, const Contours &c, bool dark)
{
    strokeRange(painter, c.left, withAlpha(dark ? 0xFF7B5A50 : 0xFF946E62, 0.56), 0.86);
    strokeRange(painter, c.right, withAlpha(dark ? 0xFFB59387 : 0xFFC49E90, 0.42), 0.70);
}

void paintStockingContourLineart(QPainter &painter, const Contours &c, const StockingColorSpec &spec, bool dark,
                                 bool sunlit)
{
    const double leftAlpha = spec.isLight ? 0.72 : (dark ? 0.64 : 0.76);
    const double rightAlpha = spec.isLight ? 0.82 : (dark ? 0.72 : 0.84);
    strokeRange(painter, c.left, withAlpha(spec.lineColor, leftAlpha), sunlit ? 0.96 : 0.88);
    strokeRange(painter, c.right, withAlpha(spec.lineColor, rightAlpha), sunlit ? 0.80 : 1.02);
}

// Clears the leg towards its top: destination-in with the shared fade, from
// fully kept at fadeBottomY to clear at fadeTopY.
void applyTopFade(QPainter &painter, bool dark, double width, double fadeTopY, double fadeBottomY)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const QLinearGradient gradient = canvas::buildTopFadeGradient(QColor(Qt::white), dark, fadeBottomY, fadeTopY, 1.0);
    painter.fillRect(QRectF(0, 0, width, fadeBottomY + 4), QBrush(gradient));
    painter.restore();
}

// A transparent premultiplied image of the size, or a null one when it is out
// of budget or cannot be allocated.
QImage allocateImage(int width, int height)
{
    if (width > kMaxImageSide || height > kMaxImageSide || double(width) * double(height) * 4 > kMaxImageBytes)
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    return image;
}

// Whether a premultiplied and a coverage image of the size can be allocated
// now (they are released again at once).
bool scratchAvailable(int width, int height)
{
    const QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    const QImage mask(width, height, QImage::Format_Alpha8);
    return !layer.isNull() && !mask.isNull();
}

} // namespace

LegTextureBaker::LegTextureBaker(bool dark, StockingChartStyle style, StockingColorPreset preset)
    : m_dark(dark), m_style(style), m_preset(preset)
{}

QRgb LegTextureBaker::skinLineColor() const
{
    return m_dark ? 0xFF7B626B : 0xFF83656D;
}

BakedLeg LegTextureBaker::bakeLeg(bool mirrored, const LegPose &pose, double pixelRatio, double legLength,
                                  double legWidth) const
{
    BakedLeg leg;
    leg.pixelRatio = pixelRatio;
    leg.legLength = legLength;
    leg.legWidth = legWidth;
    leg.baseY = legLength + 10;

    // Extent: at least −1.6..1.6 leg widths, with 0.85 of margin on each side.
    double maxRight = 1.6;
    double minLeft = -1.6;
    for (int i = 0; i <= 24; ++i) {
        const LegEdges e = pose.sampleRaw(i / 24.0);
        maxRight = std::max(maxRight, e.right);
        minLeft = std::min(minLeft, e.left);
    }
    leg.originX = (0.85 - minLeft) * legWidth;
    const double w = (maxRight - minLeft + 1.7) * legWidth;
    const double h = legLength + 20;

    const double pixelW = std::ceil(w * pixelRatio);
    const double pixelH = std::ceil(h * pixelRatio);
    if (!std::isfinite(pixelW) || !std::isfinite(pixelH) || pixelW > kMaxImageSide || pixelH > kMaxImageSide)
        return leg;
    const int width = std::max(4, int(pixelW));
    const int height = std::max(4, int(pixelH));

    QImage skin = allocateImage(width, height);
    QImage stocking = skin.isNull() ? QImage() : allocateImage(width, height);
    if (skin.isNull() || stocking.isNull())
        return leg;
    // The blurred shapes and meshes paint through scratch images no larger
    // than the leg's image; make sure that much more can be had before any
    // layer starts, so that no layer is left out of a finished image.
    if (!scratchAvailable(width, height))
        return leg;

    // A layer's scratch memory can run out too: then the leg has no images
    // rather than a half-made one.
    try {
        const LegMapping map{leg.originX, leg.baseY, legLength, legWidth};
        const Contours contours = contoursOf(pose, map);
        const QPainterPath legPath = legPathOf(contours);
        const bool sunlit = m_style == StockingChartStyle::sunlit;
        const double fadeTopY = map.yOf(m_dark ? 0.99 : 0.992);
        const double fadeBottomY = map.yOf(m_dark ? 0.8 : 0.85);

        const StockingColorSpec spec = StockingColorSpec::of(m_preset, m_dark, sunlit);

        // The skin, clipped to the leg: both pictures start with the same layers,
        // so they are painted once and the stockinged picture starts from a copy.
        {
            QPainter painter(&skin);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(pixelRatio, pixelRatio);
            if (sunlit)
                bake::paintSunlitSkin(painter, m_dark, mirrored, legPath, pose, map);
            else
                bake::paintPainterlySkin(painter, m_dark, mirrored, legPath, pose, map);
        }
        if (!spec.isOpaque) {
            std::memcpy(stocking.bits(), skin.constBits(), std::size_t(skin.sizeInBytes()));
        }

        {
            QPainter painter(&skin);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(pixelRatio, pixelRatio);
            if (sunlit)
                paintSunlitLineart(painter, contours, m_dark);
            else
                paintDelicateLineart(painter, contours, skinLineColor());
            applyTopFade(painter, m_dark, w, fadeTopY, fadeBottomY);
        }

        {
            QPainter painter(&stocking);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(pixelRatio, pixelRatio);
            painter.save();
            painter.setClipPath(legPath, Qt::IntersectClip);
            bake::paintSheerNylonMesh(painter, pose, spec, sunlit, map);
            bake::paintAntiMoireKnitTexture(painter, pose, spec, sunlit, map, pixelRatio);
            bake::paintFineSilkSpeculars(painter, pose, spec, sunlit, map);
            painter.restore();
            paintStockingContourLineart(painter, contours, spec, m_dark, sunlit);
            applyTopFade(painter, m_dark, w, fadeTopY, fadeBottomY);
        }
    } catch (...) {
        return leg;
    }

    leg.skinImage = std::move(skin);
    leg.stockingImage = std::move(stocking);
    return leg;
}

QRgb flatLegColor(bool dark, StockingChartStyle style)
{
    return bake::skinBaseColorAt(dark, style, 0.5);
}

} // namespace orvane::settings
