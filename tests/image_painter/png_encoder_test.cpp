/*
 * Checks encodePng from two sides: Qt's own reader must give back the source pixels, and the
 * external pngcheck tool must accept the written file. Both tests take their pictures from
 * encoderFixture, which is deterministic, so a failure can be repeated.
 */
#include "image_painter/png_encoder.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::imagepainter {
namespace {

// Noise, flat areas and gradients, so that every row filter gets chosen.
QImage encoderFixture(QSize size, QImage::Format format, bool translucent)
{
    QImage image(size, format);
    // The fixed seed makes the noise the same on each run.
    QRandomGenerator rng(31);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Alpha wraps at 256, so it jumps as well as climbs: at y = 0, x = 36 gives 252 and x
            // = 37 gives 3.
            const int alpha = translucent ? int((x * 7 + y * 3) % 256) : 255;
            QRgb pixel;
            // The content changes every 16 rows: 0 to 15 are noise, 16 to 31 flat, 32 to 47 a
            // gradient, and row 48 is noise again.
            if ((y / 16) % 3 == 0)
                pixel = qRgba(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), alpha);
            else if ((y / 16) % 3 == 1)
                pixel = qRgba(40, 90, 200, alpha);
            else
                pixel = qRgba(x % 256, y % 256, (x + y) % 256, alpha);
            image.setPixel(x, y, pixel);
        }
    }
    return image;
}

TEST(PngEncoderTest, DecodesToTheSamePixelsInOneStripeOrMany)
{
    struct Case {
        const char *name;
        QSize size;
        QImage::Format format;
        bool translucent;
        int threads;
    };
    // The sizes aim at the edges: 517 rows do not divide evenly by 5, and a two-pixel RGB888 row
    // has 6 bytes of pixels while QImage pads its scanlines to 8, so padding written as pixels
    // would show.
    for (const Case &c : {Case{"one pixel", {1, 1}, QImage::Format_RGB32, false, 0},
                          Case{"one stripe", {7, 63}, QImage::Format_RGB32, false, 8},
                          Case{"stripes of uneven height", {301, 517}, QImage::Format_RGB32, false, 5},
                          Case{"translucent stripes", {129, 300}, QImage::Format_ARGB32, true, 3},
                          Case{"a narrow tall picture", {2, 2000}, QImage::Format_RGB888, false, 8}}) {
        SCOPED_TRACE(c.name);
        const QImage source = encoderFixture(c.size, c.format, c.translucent);
        const QByteArray png = encodePng(source, c.threads);
        const QImage decoded = QImage::fromData(png, "PNG");
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.hasAlphaChannel(), c.translucent);
        // QImage also compares formats, and the reader picks its own, so both sides are brought to
        // ARGB32 first.
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), source.convertToFormat(QImage::Format_ARGB32));
    }
    EXPECT_TRUE(encodePng(QImage()).isEmpty());
}

TEST(PngEncoderTest, WritesAFileThatPngcheckAccepts)
{
    const QString pngcheck = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    if (pngcheck.isEmpty())
        GTEST_SKIP() << "pngcheck is not installed";
    QTemporaryDir dir;
    for (bool translucent : {false, true}) {
        const QString path = dir.filePath(translucent ? QStringLiteral("rgba.png") : QStringLiteral("rgb.png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodePng(encoderFixture({640, 480}, QImage::Format_ARGB32, translucent), 4));
        // Closing flushes the data to disk before another process reads it.
        file.close();
        QProcess check;
        check.start(pngcheck, {QStringLiteral("-v"), path});
        ASSERT_TRUE(check.waitForFinished(10000));
        const QString out = QString::fromUtf8(check.readAllStandardOutput());
        EXPECT_EQ(check.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(translucent ? QStringLiteral("RGB+alpha") : QStringLiteral("RGB")))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("No errors"))) << out.toStdString();
    }
}

} // namespace
} // namespace orvane::imagepainter
