#include "shared/design/canvas/blur.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace orvane::canvas {
namespace {

double normalCdf(double x)
{
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// What a blur of sigma makes of one column of pixels at 1 (a 1 px line at
// x = line), and of everything left of x = edge (a half-plane), at pixel x.
double lineProfile(int x, int line, double sigma)
{
    return normalCdf((x - line + 0.5) / sigma) - normalCdf((x - line - 0.5) / sigma);
}

double edgeProfile(int x, int edge, double sigma)
{
    return normalCdf((edge - x - 0.5) / sigma);
}

enum class Figure { line, halfPlane };

TEST(Blur, MatchesTheAnalyticGaussianInAlphaAndPremultipliedImages)
{
    const QRgb colour = qPremultiply(qRgba(200, 120, 40, 230));
    for (const double sigma : {1.0, 3.0, 9.0})
        for (const Figure figure : {Figure::line, Figure::halfPlane})
            for (const bool premultiplied : {false, true}) {
                const int w = 161, h = 121, centre = 80;
                QImage img(w, h, premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_Alpha8);
                img.fill(0);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (figure == Figure::line ? x == centre : x < centre) {
                            if (premultiplied)
                                reinterpret_cast<QRgb *>(img.scanLine(y))[x] = colour;
                            else
                                img.scanLine(y)[x] = 255;
                        }
                if (premultiplied)
                    gaussianBlurPremultiplied(img, sigma);
                else
                    gaussianBlurAlpha8(img, sigma);

                // A middle row: the columns are uniform there, so only the
                // horizontal profile remains (beyond the image's own ends the
                // blur sees transparency, so they stay out of reach).
                int worst = 0;
                for (int x = centre - 40; x <= centre + 40; ++x) {
                    const double k =
                        figure == Figure::line ? lineProfile(x, centre, sigma) : edgeProfile(x, centre, sigma);
                    if (premultiplied) {
                        const QRgb p = reinterpret_cast<const QRgb *>(img.constScanLine(h / 2))[x];
                        for (const int shift : {24, 16, 8, 0}) {
                            const int expected = int(std::lround(((colour >> shift) & 0xFF) * k));
                            worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - expected));
                        }
                    } else {
                        worst = std::max(worst, std::abs(img.constScanLine(h / 2)[x] - int(std::lround(255 * k))));
                    }
                }
                EXPECT_LE(worst, 1) << "sigma " << sigma << (figure == Figure::line ? " line" : " edge")
                                    << (premultiplied ? " argb" : " alpha8");
            }
}

TEST(Blur, NonPositiveSigmaLeavesTheImageAndReachIsThreeSigma)
{
    QImage img(5, 5, QImage::Format_Alpha8);
    img.fill(0);
    img.scanLine(2)[2] = 255;
    const QImage before = img;
    gaussianBlurAlpha8(img, 0);
    gaussianBlurAlpha8(img, -2);
    EXPECT_EQ(img, before);
    EXPECT_EQ(blurReach(0), 0);
    EXPECT_EQ(blurReach(1), 3);
    EXPECT_EQ(blurReach(1.5), 5);
}

// A half-plane right of x = 40 logical (80 device pixels) filled through the
// blur: at DPR 2 its edge spreads by sigma × 2 device pixels.
TEST(Blur, FillPathBlurredWorksInDevicePixels)
{
    const double sigma = 1.5;
    QImage out(160, 60, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(2);
    out.fill(0);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRect(QRectF(40, -20, 100, 100));
        fillPathBlurred(p, path, QColor(0, 0, 255), sigma);
    }
    int worst = 0;
    for (int x = 0; x < 160; ++x) {
        const double expected = 255 * normalCdf((x + 0.5 - 80) / (sigma * 2));
        worst = std::max(worst, std::abs(qAlpha(out.pixel(x, 30)) - int(std::lround(expected))));
        EXPECT_EQ(qRed(out.pixel(x, 30)), 0);
    }
    EXPECT_LE(worst, 1);
}

TEST(Blur, GradientBrushKeepsItsPlaceAndClipAndOpacityApply)
{
    QLinearGradient gradient(QPointF(10, 0), QPointF(70, 0));
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    QPainterPath path;
    path.addRect(QRectF(10, 10, 60, 40));
    const auto render = [&](bool blurred, bool clipped, double opacity) {
        QImage out(160, 120, QImage::Format_ARGB32_Premultiplied);
        out.setDevicePixelRatio(2);
        out.fill(0);
        QPainter p(&out);
        p.translate(0, 5);
        if (clipped)
            p.setClipRect(QRectF(0, 0, 40, 200));
        p.setOpacity(opacity);
        if (blurred)
            fillPathBlurred(p, path, gradient, 1);
        else
            p.fillPath(path, gradient);
        return out;
    };
    const QImage plain = render(false, false, 1);
    const QImage blurred = render(true, false, 1);
    // Well inside the shape the blur changes nothing: the gradient is where
    // the plain fill has it.
    for (const int x : {30, 70, 110})
        EXPECT_LE(std::abs(qRed(blurred.pixel(x, 70)) - qRed(plain.pixel(x, 70))), 2) << x;
    const QImage clipped = render(true, true, 0.5);
    EXPECT_EQ(qAlpha(clipped.pixel(100, 70)), 0);
    EXPECT_NEAR(qAlpha(clipped.pixel(50, 70)), 128, 1);
}

TEST(Blur, StrokeAndElevationShadowDrawAroundTheShape)
{
    QImage out(100, 100, QImage::Format_ARGB32_Premultiplied);
    out.fill(0);
    QPainterPath path;
    path.addRect(QRectF(30, 30, 40, 40));
    {
        QPainter p(&out);
        strokePathBlurred(p, path, QPen(Qt::black, 4), 1);
    }
    EXPECT_GT(qAlpha(out.pixel(30, 50)), 150); // on the line
    EXPECT_EQ(qAlpha(out.pixel(50, 50)), 0);   // well inside it
    EXPECT_EQ(qAlpha(out.pixel(20, 50)), 0);   // well outside

    QImage shadow(100, 120, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(0);
    QPainterPath card;
    card.addRect(QRectF(20, 20, 60, 60));
    {
        QPainter p(&shadow);
        drawElevationShadow(p, card, QColor(0, 0, 0, 100), 8);
    }
    // The key shadow falls below: more shade under the card than above it;
    // under the card both layers are nearly whole (100, then 50 over it).
    EXPECT_GT(qAlpha(shadow.pixel(50, 86)), qAlpha(shadow.pixel(50, 14)) + 15);
    EXPECT_GT(qAlpha(shadow.pixel(50, 14)), 5);
    EXPECT_NEAR(qAlpha(shadow.pixel(50, 50)), 100 + 50 * (255 - 100) / 255.0, 2);
}

} // namespace
} // namespace orvane::canvas
