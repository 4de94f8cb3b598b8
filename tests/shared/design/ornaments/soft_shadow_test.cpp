#include "shared/design/ornaments/paint_recorder.h"
#include "shared/design/ornaments/soft_shadow.h"

#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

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

// The blur beside the plainest reading of its definition: every sample
// becomes the sum of its neighbours within three sigmas along the row, then
// along the column, each weighted by the Gaussian's integral over its pixel
// (normalised over the kernel), those beyond the edge counting as 0.
QImage plainGaussianBlur(const QImage &alpha8, qreal sigma)
{
    const int w = alpha8.width(), h = alpha8.height();
    const int reach = int(std::ceil(3 * sigma));
    const double k = 1 / (sigma * std::sqrt(2.0));
    const double whole = std::erf((reach + 0.5) * k);
    const auto weight = [&](int d) { return 0.5 * (std::erf((d + 0.5) * k) - std::erf((d - 0.5) * k)) / whole; };
    std::vector<double> a(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[size_t(y) * w + x] = alpha8.constScanLine(y)[x];
    const auto pass = [&](bool rows) {
        std::vector<double> out(a.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                // Neighbours further than the image is long are all outside it.
                const int span = std::min(reach, rows ? w : h);
                for (int d = -span; d <= span; ++d) {
                    const int u = rows ? x + d : x, v = rows ? y : y + d;
                    if (u >= 0 && u < w && v >= 0 && v < h)
                        sum += weight(d) * a[size_t(v) * w + u];
                }
                out[size_t(y) * w + x] = sum;
            }
        a = std::move(out);
    };
    pass(true);
    pass(false);
    QImage out(w, h, QImage::Format_Alpha8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.scanLine(y)[x] = uchar(std::lround(std::clamp(a[size_t(y) * w + x], 0.0, 255.0)));
    return out;
}

TEST(SoftShadow, BlurIsThePlainGaussianToWithinARounding)
{
    // Odd widths leave padding at the end of each row; the larger sigmas give
    // kernels wider than the image, the largest one far wider.
    struct Case {
        QSize size;
        qreal sigma;
    };
    for (const Case &c : {Case{{1, 1}, 3}, Case{{3, 7}, 0.8}, Case{{17, 5}, 2}, Case{{61, 43}, 3}, Case{{61, 43}, 26},
                          Case{{9, 6}, 40000}}) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " sigma " << c.sigma);
        QImage img(c.size, QImage::Format_Alpha8);
        QRandomGenerator rng(59);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.scanLine(y)[x] = x % 5 < 2 ? 255 : uchar(rng.bounded(256));
        const QImage expected = plainGaussianBlur(img, c.sigma);
        gaussianBlurAlpha(img, c.sigma);
        int worst = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                worst = std::max(worst, std::abs(img.constScanLine(y)[x] - expected.constScanLine(y)[x]));
        EXPECT_LE(worst, 1);
    }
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
