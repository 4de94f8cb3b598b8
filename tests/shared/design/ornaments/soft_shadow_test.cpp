#include "shared/design/ornaments/paint_recorder.h"
#include "shared/design/ornaments/soft_shadow.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(SoftShadow, BoxPassesMatchTheGaussianVariance)
{
    for (const qreal sigma : {0.8, 2.0, 5.5, 12.0, 26.0}) {
        double variance = 0;
        for (int w : boxesForGauss(sigma)) {
            EXPECT_EQ(w % 2, 1) << sigma;
            variance += (double(w) * w - 1) / 12.0;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.08 * sigma + 0.3) << sigma;
    }
}

TEST(SoftShadow, BlurSpreadsALineBySigmaAndKeepsItsWeight)
{
    const int w = 201;
    // A full-height line: rows in the middle only spread sideways.
    QImage img(w, 121, QImage::Format_Alpha8);
    img.fill(0);
    for (int y = 0; y < img.height(); ++y)
        img.scanLine(y)[100] = 255;
    gaussianBlurAlpha(img, 10);

    const uchar *row = img.constScanLine(60);
    double mass = 0, second = 0;
    for (int x = 0; x < w; ++x) {
        mass += row[x];
        second += row[x] * double(x - 100) * (x - 100);
    }
    EXPECT_NEAR(mass, 255, 255 * 0.08);
    EXPECT_NEAR(std::sqrt(second / mass), 10, 1.0);
    // Symmetric about the line, highest on it.
    EXPECT_EQ(row[90], row[110]);
    EXPECT_GE(row[100], row[95]);
    EXPECT_EQ(row[0], 0);
}

TEST(SoftShadow, RadiusToSigmaAndSharpFallback)
{
    EXPECT_DOUBLE_EQ(blurRadiusToSigma(0), 0);
    EXPECT_NEAR(blurRadiusToSigma(10), 6.2735, 1e-9);

    test::PaintRecorder rec;
    QPainterPath square;
    square.addRect(10, 10, 20, 20);
    {
        QPainter p(&rec);
        paintSoftShadow(p, square, QColor(0, 0, 0, 100), 0); // no blur: a plain fill
        paintSoftShadow(p, square, QColor(0, 0, 0, 100), 4); // blurred: one image
    }
    ASSERT_EQ(rec.ops().size(), 2u);
    EXPECT_TRUE(rec.ops()[0].isFill());
    EXPECT_EQ(rec.ops()[1].kind, test::PaintRecorder::Op::Image);
    // The image covers the shape and three sigmas around it.
    EXPECT_NEAR(rec.ops()[1].imageRect.left(), -2, 1.0);
    EXPECT_NEAR(rec.ops()[1].imageRect.right(), 42, 1.0);
}

TEST(SoftShadow, RendersTheColourFadingOutsideTheShape)
{
    QImage out(60, 60, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainterPath square;
    square.addRect(20, 20, 20, 20);
    {
        QPainter p(&out);
        paintSoftShadow(p, square, QColor(200, 0, 0, 255), 3);
    }
    const QColor centre = out.pixelColor(30, 30);
    EXPECT_GT(centre.alpha(), 240);
    EXPECT_EQ(centre.red(), 200);
    const QColor edge = out.pixelColor(20, 30);
    EXPECT_GT(edge.alpha(), 90);
    EXPECT_LT(edge.alpha(), 170);
    EXPECT_LT(out.pixelColor(12, 30).alpha(), 15);
}

} // namespace
} // namespace orvane
