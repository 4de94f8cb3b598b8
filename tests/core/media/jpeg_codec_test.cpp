// JPEG decoding in bands and encoding on libjpeg-turbo, checked against one
// decoding pass and against Qt's own reader.
#include "core/media/native/jpeg_codec.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

using namespace orvane;

namespace {

// Detail everywhere (so that every band has entropy-coded data to skip) on
// four differently coloured quarters (so that every turn and mirror shows).
QImage quarters(int w, int h)
{
    // RGB32 stores one QRgb per pixel, which is what allows the scan line to be written through a
    // QRgb pointer below.
    QImage img(w, h, QImage::Format_RGB32);
    const QRgb corner[4] = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(30, 40, 220), qRgb(230, 220, 40)};
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The lower half adds 2 and the right half adds 1, so the order is red and green on
            // top, blue and yellow below. quarterColours uses the same order.
            const QRgb c = corner[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
            // A repeating pattern from 0 to 15, shifted to -8 to +7 when it is added. At x = 3, y
            // = 2 it is 21 ^ 26 = 15, so red 220 becomes 227. The clamp keeps channels near the
            // ends of the range from wrapping.
            const int n = ((x * 7) ^ (y * 13)) & 15;
            line[x] = qRgb(std::clamp(qRed(c) + n - 8, 0, 255), std::clamp(qGreen(c) + n - 8, 0, 255),
                           std::clamp(qBlue(c) + n - 8, 0, 255));
        }
    }
    return img;
}

QByteArray qtJpeg(const QImage &image, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// An APP1 EXIF block carrying only the orientation tag, put after SOI.
QByteArray withOrientation(QByteArray jpeg, int orientation)
{
    // A big-endian TIFF header followed by a directory with one entry, tag 0x0112, holding one
    // 16-bit value. The length is given because the literal contains zero bytes, at which a plain
    // conversion would stop.
    QByteArray tiff("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18);
    // The 16-bit value sits at the front of a four-byte field, so two bytes of padding follow it.
    // The last four zeros say that there is no further directory.
    tiff.append(char(0)).append(char(orientation)).append(QByteArray(2, '\0')).append(QByteArray(4, '\0'));
    // The length counts its own two bytes and the six of the Exif mark, but not the marker FF E1:
    // 2 + 6 + 26 = 34.
    const int length = 2 + 6 + int(tiff.size());
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append("Exif\0\0", 6).append(tiff);
    jpeg.insert(2, app1);
    return jpeg;
}

// The rectangle must cover at least one pixel, since the sums are divided by its area. Averaging
// evens out the fine pattern and the JPEG noise, leaving the base colour of the quarter.
QRgb averageOf(const QImage &image, const QRect &r)
{
    const QImage part = image.copy(r).convertToFormat(QImage::Format_RGB32);
    qint64 sum[3] = {};
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QRgb p = part.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    const qint64 n = qint64(part.width()) * part.height();
    return qRgb(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
}

// Each channel is compared by itself and the tolerance is inclusive: one channel that is 13 off
// fails the default even if the other two match.
bool near(QRgb a, QRgb b, int tolerance = 12)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The colour at the middle of each quarter.
std::array<QRgb, 4> quarterColours(const QImage &image)
{
    const int w = image.width() / 2, h = image.height() / 2;
    std::array<QRgb, 4> out{};
    // Takes the central half of each quarter, away from the borders where neighbouring colours
    // blend. For 400 x 300 the last quarter is read from (250, 187) at 100 x 75.
    for (int i = 0; i < 4; ++i)
        out[i] = averageOf(image, QRect((i % 2) * w + w / 4, (i / 2) * h + h / 4, w / 2, h / 2));
    return out;
}

// Empty when the tool is not installed. Callers check for that and leave out what needs it.
QString convertTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

// The extension of the name selects the output format. A tool that fails to write the file shows
// up as an empty array, which callers assert against.
QByteArray convertFixture(const QTemporaryDir &dir, const QStringList &args, const QString &name)
{
    const QString path = dir.filePath(name);
    QProcess p;
    p.start(convertTool(), QStringList(args) << path);
    p.waitForFinished(30000);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(JpegCodec, BandsGiveTheSamePixelsAsOnePass)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        int edge;
    };
    // Each edge is chosen to give the scale in its label: 6/8 of 960 is 720, the smallest step in
    // eighths that is not below 660, as 5/8 would give only 600. The rest of the way is fitting.
    std::vector<Case> cases{
        {"4:2:0 scaled by 6/8", qtJpeg(quarters(960, 720)), 660},
        {"4:2:0 whole, odd height", qtJpeg(quarters(803, 601)), 2000},
    };
    QTemporaryDir dir;
    // These samplings and the grey file come from the external tool, so without it only the two
    // cases above run.
    if (!convertTool().isEmpty()) {
        const QString source = dir.filePath(QStringLiteral("source.png"));
        quarters(800, 600).save(source);
        cases.push_back({"4:2:2 scaled by 5/8",
                         convertFixture(dir, {source, QStringLiteral("-sampling-factor"), QStringLiteral("2x1")},
                                        QStringLiteral("s422.jpg")),
                         480});
        cases.push_back({"4:4:0 scaled by 7/8",
                         convertFixture(dir, {source, QStringLiteral("-sampling-factor"), QStringLiteral("1x2")},
                                        QStringLiteral("s440.jpg")),
                         690});
        cases.push_back({"4:4:4 whole",
                         convertFixture(dir, {source, QStringLiteral("-sampling-factor"), QStringLiteral("1x1")},
                                        QStringLiteral("s444.jpg")),
                         800});
        cases.push_back({"grey scaled by 1/2",
                         convertFixture(dir, {source, QStringLiteral("-colorspace"), QStringLiteral("Gray")},
                                        QStringLiteral("grey.jpg")),
                         400});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        const auto one = decodeJpegWithin(c.bytes, 1 << 20, 1); // no fitting: the raw bands
        ASSERT_TRUE(one);
        const auto whole = decodeJpegWithin(c.bytes, c.edge, 1);
        ASSERT_TRUE(whole);
        const auto split = decodeJpegWithin(c.bytes, c.edge, 3);
        ASSERT_TRUE(split);
        // Exact equality, with no tolerance: a single wrong row where two bands meet is enough to
        // fail.
        EXPECT_EQ(split->image, whole->image);
        const int longest = std::max(one->image.width(), one->image.height());
        // The picture is shrunk to the edge but never enlarged: 960 becomes 660, while 803 stays
        // 803 under an edge of 2000.
        EXPECT_EQ(std::max(split->image.width(), split->image.height()), std::min(c.edge, longest));
        // The same colours as Qt's reader of the whole file.
        const QImage qt = QImage::fromData(c.bytes).convertToFormat(QImage::Format_RGB32);
        // Compared with a tolerance, since two decoders may round differently. Both sides are
        // RGB32, so the grey case takes the same path.
        const auto ours = quarterColours(one->image.convertToFormat(QImage::Format_RGB32));
        const auto theirs = quarterColours(qt);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(ours[i], theirs[i])) << "quarter " << i;
    }
}

TEST(JpegCodec, EveryOrientationIsAppliedAsQtAppliesIt)
{
    const QByteArray plain = qtJpeg(quarters(400, 300));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray bytes = withOrientation(plain, orientation);
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        // Qt's reader ignores the orientation tag unless this is set.
        reader.setAutoTransform(true);
        const QImage qt = reader.read();
        ASSERT_FALSE(qt.isNull());
        const auto ours = decodeJpegWithin(bytes, 200);
        ASSERT_TRUE(ours);
        // Orientations 5 to 8 swap the sides, so 400 x 300 gives 200 x 150 for the first four and
        // 150 x 200 for the others.
        EXPECT_EQ(ours->image.size(), qt.size().scaled(200, 200, Qt::KeepAspectRatio));
        // shownSize is the full size after turning, not the size of the reduced image.
        EXPECT_EQ(ours->shownSize, qt.size());
        // A wrong turn or mirror moves the colours to other quarters, which the sizes alone would
        // not reveal.
        const auto a = quarterColours(ours->image);
        const auto b = quarterColours(qt);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(a[i], b[i])) << "quarter " << i;
    }
}

TEST(JpegCodec, ColourProfileIsCarriedAndOtherMetadataDropped)
{
    const QString profile = QStringLiteral("/usr/share/color/icc/ghostscript/a98.icc");
    if (convertTool().isEmpty() || !QFile::exists(profile))
        GTEST_SKIP() << "ImageMagick or the Adobe RGB profile of ghostscript is not installed";
    QTemporaryDir dir;
    const QByteArray source =
        convertFixture(dir,
                       {QStringLiteral("-size"), QStringLiteral("320x240"), QStringLiteral("gradient:red-blue"),
                        QStringLiteral("-profile"), profile, QStringLiteral("-set"), QStringLiteral("comment"),
                        QStringLiteral("taken at home")},
                       QStringLiteral("profiled.jpg"));
    // The expected profile is read back through Qt. If the tool failed, the image is null and the
    // profile empty, and the next line stops the test.
    const QByteArray icc = QImage::fromData(source).colorSpace().iccProfile();
    ASSERT_FALSE(icc.isEmpty());
    const auto decoded = decodeJpegWithin(source, 160);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->iccProfile, icc);
    // The encoder receives only pixels and the profile, so the profile has to be handed over
    // explicitly to survive.
    const QByteArray encoded = encodeJpeg(decoded->image, 82, decoded->iccProfile);
    const QImage back = QImage::fromData(encoded);
    EXPECT_EQ(back.size(), QSize(160, 120));
    EXPECT_EQ(back.colorSpace().iccProfile(), icc);
    EXPECT_FALSE(encoded.contains("taken at home"));
}

TEST(JpegCodec, EncodesLikeQtsWriterAndKeepsGreyGrey)
{
    const QImage picture = quarters(640, 480);
    const QByteArray ours = encodeJpeg(picture, 82);
    ASSERT_FALSE(ours.isEmpty());
    QBuffer buffer;
    buffer.setData(ours);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.size(), picture.size());
    const QImage back = reader.read();
    const auto a = quarterColours(back), b = quarterColours(picture);
    // Half the default tolerance, because this compares our output with the original picture.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(a[i], b[i], 6)) << "quarter " << i;
    // The same settings as Qt's writer (quality, tables, 4:2:0): about the same size.
    const double ratio = double(ours.size()) / double(qtJpeg(picture, 82).size());
    EXPECT_GT(ratio, 0.9);
    EXPECT_LT(ratio, 1.1);

    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const QByteArray greyBytes = encodeJpeg(grey, 82);
    // Qt reads a JPEG with a single component as Grayscale8, so this format shows that no colour
    // components were written.
    EXPECT_EQ(QImage::fromData(greyBytes).format(), QImage::Format_Grayscale8);
    // Other formats are converted first; a null image gives nothing.
    EXPECT_FALSE(encodeJpeg(picture.convertToFormat(QImage::Format_RGB888), 82).isEmpty());
    EXPECT_TRUE(encodeJpeg(QImage(), 82).isEmpty());
}

TEST(JpegCodec, WhatItDoesNotReadIsLeftToQt)
{
    const QByteArray good = qtJpeg(quarters(64, 48));
    EXPECT_FALSE(decodeJpegWithin(QByteArray("not a picture"), 100));
    EXPECT_FALSE(decodeJpegWithin(good.left(40), 100)); // the header is cut short
    EXPECT_FALSE(decodeJpegWithin(good, 0));
    // A header that claims 65000 × 65000: even at 1/8 over Qt's allocation limit.
    QByteArray huge = good;
    // FF C0 opens the frame header of a baseline JPEG. Counted from the marker, the height is at
    // offset 5 and the width at 7, high byte first: FD E8 is 253 * 256 + 232 = 65000.
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    // indexOf gives -1 when the marker is missing, and the writes below would then change
    // unrelated bytes.
    ASSERT_GT(sof, 0);
    for (const int at : {5, 7}) {
        huge[sof + at] = char(0xFD);
        huge[sof + at + 1] = char(0xE8);
    }
    EXPECT_FALSE(decodeJpegWithin(huge, 100));
    if (!convertTool().isEmpty()) {
        QTemporaryDir dir;
        const QByteArray cmyk =
            convertFixture(dir,
                           {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("xc:orange"),
                            QStringLiteral("-colorspace"), QStringLiteral("CMYK")},
                           QStringLiteral("cmyk.jpg"));
        // Makes sure a real file is refused below, and not an empty array left by a failed
        // conversion.
        ASSERT_FALSE(cmyk.isEmpty());
        EXPECT_FALSE(decodeJpegWithin(cmyk, 100));
    }
    // Data cut inside the picture still gives the picture, as Qt's reader does.
    const QByteArray cut = good.left(good.size() * 2 / 3);
    const auto partial = decodeJpegWithin(cut, 100);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->image.size(), QSize(64, 48));
}

} // namespace
