// The hand-composed layers of the confirm painters against the raster engine
// itself: a circle composed by hand covers each pixel as the engine covers a
// finely flattened circle (the engine's own circles are coarser polygons), a
// gradient disc takes the engine's colours, and shapes of one colour overlapping
// one another come out as the engine blends them one after another.
#include "shared/design/painters/confirm_paint_layers.h"
#include "shared/design/render/render_harness.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace orvane;
using namespace orvane::test;
namespace cp = orvane::confirm_paint;

namespace {

// A circle as a polygon of so many points that it lies within a
// ten-thousandth of a pixel of the true one.
QPainterPath fineCircle(QPointF centre, double radius)
{
    QPainterPath path;
    constexpr int points = 4096;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * i / points;
        const QPointF p = centre + radius * QPointF(std::cos(a), std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QImage clearImage(QSize size, const QColor &background = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// Every pixel within `tolerance` of the engine's in what it adds.
::testing::AssertionResult samePixels(const QImage &now, const QImage &engine, const std::string &name,
                                      int tolerance = 2)
{
    QImage a = now.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b = engine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    a.reinterpretAsFormat(QImage::Format_ARGB32);
    b.reinterpretAsFormat(QImage::Format_ARGB32);
    const render::ImageDiff diff = render::compare(a, b, tolerance);
    if (diff.sameSize && diff.differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << diff.differing << " pixels differ, the largest by "
                                         << diff.maxDelta;
}

} // namespace

TEST(ConfirmPaintLayersTest, AComposedRingCoversWhatTheEngineCoversOfAFineRing)
{
    struct Case {
        QPointF centre;
        double radius, halfWidth;
    };
    // Thin and thick pens, small and large circles, centres on and between
    // pixels, and a ring most of which lies off the canvas. (Under a pixel
    // wide the engine covers more of a pixel than the ring does.)
    const Case cases[] = {
        {{60, 40}, 33, 2},    {{60.5, 40.25}, 48.3, 3.6}, {{61.3, 39.7}, 24, 0.6},
        {{60, 40}, 7.2, 1.1}, {{230, 40.5}, 190, 1.8},
    };
    const QColor colour(40, 170, 120, 140);
    for (const QColor &background : {QColor(Qt::transparent), QColor(250, 248, 244)}) {
        for (const Case &c : cases) {
            QImage now = clearImage(QSize(120, 80), background);
            {
                QPainter p(&now);
                cp::DeviceLayer layer(p, now.rect());
                cp::blendRing(layer, c.centre, c.radius, c.halfWidth, cp::engineColour(colour));
                layer.blendOnto(p);
            }
            QImage engine = clearImage(QSize(120, 80), background);
            {
                QPainter p(&engine);
                p.setRenderHint(QPainter::Antialiasing);
                QPainterPath ring = fineCircle(c.centre, c.radius + c.halfWidth);
                ring.addPath(fineCircle(c.centre, c.radius - c.halfWidth));
                ring.setFillRule(Qt::OddEvenFill);
                p.fillPath(ring, colour);
            }
            EXPECT_TRUE(samePixels(now, engine, "ring r=" + std::to_string(c.radius)));
            EXPECT_EQ(cp::ringBounds(c.centre, c.radius, c.halfWidth, now.rect()).isEmpty(), false);
        }
    }
}

TEST(ConfirmPaintLayersTest, AComposedGradientDiscTakesTheEnginesColours)
{
    struct Case {
        QPointF centre;
        double radius, gradientRadius;
    };
    const Case cases[] = {{{60, 40}, 30, 40}, {{58.5, 41.25}, 37, 37}, {{61.7, 38.2}, 12.4, 20}};
    QGradientStops glow = {{0.45, QColor(90, 110, 240, 80)}, {1.0, QColor(90, 110, 240, 0)}};
    QGradientStops flash = {{0.0, QColor(255, 255, 255, 150)}, {1.0, QColor(40, 170, 120, 0)}};
    for (const QGradientStops &stops : {glow, flash}) {
        for (const Case &c : cases) {
            QImage now = clearImage(QSize(120, 80));
            {
                QPainter p(&now);
                cp::DeviceLayer layer(p, now.rect());
                cp::blendRadialDisc(layer, c.centre, c.radius, c.gradientRadius, cp::gradientTable(stops));
                layer.blendOnto(p);
            }
            QImage engine = clearImage(QSize(120, 80));
            {
                QPainter p(&engine);
                p.setRenderHint(QPainter::Antialiasing);
                QRadialGradient g(c.centre, c.gradientRadius);
                g.setStops(stops);
                p.fillPath(fineCircle(c.centre, c.radius), g);
            }
            EXPECT_TRUE(samePixels(now, engine, "disc r=" + std::to_string(c.radius)));
        }
    }
}

TEST(ConfirmPaintLayersTest, OverlappingShapesComposeAsTheEngineBlendsThemOneAfterAnother)
{
    const auto shapes = [](QPainter &p, const QColor &colour, const std::function<void()> &done) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(30, 30), 18, 11);
        done();
        p.drawEllipse(QPointF(40, 34), 12, 16);
        done();
        p.setPen(QPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(14, 14, 40, 40), 30 * 16, 200 * 16);
        done();
        p.drawLine(QPointF(20, 44), QPointF(52, 22));
        done();
    };
    for (const qreal dpr : {1.0, 2.0}) {
        for (const int alpha : {20, 56, 140, 255}) {
            const QColor colour(40, 170, 120, alpha);
            const QSize size = (QSizeF(70, 60) * dpr).toSize();
            QImage now = clearImage(size, QColor(250, 248, 244));
            now.setDevicePixelRatio(dpr);
            {
                QPainter p(&now);
                const cp::OverlapCoverage coverage(p, now.rect(),
                                                   [&](QPainter &mask, const std::function<void()> &done) {
                                                       shapes(mask, QColor(255, 255, 255), done);
                                                   });
                cp::DeviceLayer layer(p, coverage.pixels());
                coverage.blendInto(layer, colour);
                layer.blendOnto(p);
            }
            QImage engine = clearImage(size, QColor(250, 248, 244));
            engine.setDevicePixelRatio(dpr);
            {
                QPainter p(&engine);
                p.setRenderHint(QPainter::Antialiasing);
                shapes(p, colour, [] {});
            }
            // Each of the engine's blends rounds on its own: a level more where three overlap.
            EXPECT_TRUE(samePixels(now, engine, "alpha " + std::to_string(alpha) + " @" + std::to_string(dpr), 3));
        }
    }
}

TEST(ConfirmPaintLayersTest, TheEnginesColourAndWhichPaintersTakeLayers)
{
    for (const QColor &colour : {QColor(255, 255, 255, 1), QColor(40, 170, 120, 140), QColor(90, 110, 240, 255),
                                 QColor::fromRgbF(0.3f, 0.6f, 0.9f, 0.11f)}) {
        QImage pixel = clearImage(QSize(1, 1));
        QPainter(&pixel).fillRect(QRect(0, 0, 1, 1), colour);
        EXPECT_EQ(cp::engineColour(colour), pixel.pixel(0, 0)) << colour.name(QColor::HexArgb).toStdString();
    }
    QImage image = clearImage(QSize(40, 40));
    image.setDevicePixelRatio(2);
    QPainter p(&image);
    EXPECT_TRUE(cp::takesLayers(p));
    p.scale(-1, 1);
    EXPECT_TRUE(cp::takesLayers(p)) << "a mirror along x";
    p.rotate(10);
    EXPECT_FALSE(cp::takesLayers(p)) << "turned";
    p.resetTransform();
    p.setOpacity(0.5);
    EXPECT_FALSE(cp::takesLayers(p)) << "faded";
    p.setOpacity(1);
    p.setClipRect(QRect(0, 0, 10, 10));
    EXPECT_FALSE(cp::takesLayers(p)) << "clipped";
    p.setClipping(false);
    p.scale(1, 2);
    EXPECT_FALSE(cp::takesLayers(p)) << "stretched";
}
