/*
 * Draws QR codes into synthetic frames and reads them back, so encoder, renderer and decoder are
 * tested against one another. Text goes through QrCode::encode and renderImage, is painted into a
 * larger QImage, and comes back from QrDecoder as text, bytes and corner points. Other tests pin
 * the symbol's version and pixels, and give the decoder turned codes, different pixel formats, a
 * raw luminance plane and frames with no code.
 */
#include "core/qr/qr_code.h"
#include "core/qr/qr_decoder.h"

#include "support/run_until.h"

#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// A camera-sized grey frame with the code drawn at (x, y).
QImage frameWith(const QImage &code, QSize frameSize, QPoint at, qreal rotation = 0)
{
    QImage frame(frameSize, QImage::Format_RGB32);
    frame.fill(QColor(0xFFB0B0B0u));
    QPainter p(&frame);
    if (rotation != 0) {
        // Moves the origin to the code's centre, turns, and moves it back; without this the code
        // would swing round the frame's top-left corner and out of place. Positive angles turn
        // clockwise, as y points down.
        const QPointF c = QRectF(at, code.size()).center();
        p.translate(c);
        p.rotate(rotation);
        p.translate(-c);
    }
    p.drawImage(at, code);
    p.end();
    return frame;
}

// name also becomes the test name's suffix, so it must be unique and hold only letters, digits and
// underscores.
struct Payload {
    const char *name;
    QString text;
};

class QrRoundTrip : public ::testing::TestWithParam<Payload> {};

TEST_P(QrRoundTrip, RendersAndReadsBack)
{
    const QString text = GetParam().text;
    // A long text needs a larger symbol at the high level. Even the largest, 177 modules at 4 px,
    // takes 708 px and fits the 800 px frame from x = 40.
    for (auto level : {QrErrorCorrection::low, QrErrorCorrection::high}) {
        const QrCode code = QrCode::encode(text, level);
        const QImage frame = frameWith(code.renderImage({.moduleSize = 4}), {800, 800}, {40, 30});
        const auto found = QrDecoder().decode(frame);
        ASSERT_EQ(found.size(), 1) << GetParam().name;
        EXPECT_EQ(found.front().text, text) << GetParam().name;
        // Comparing the bytes shows that the embedded NUL is carried as data: a, 0, b must come
        // back as three bytes and not end after the first.
        EXPECT_EQ(found.front().bytes, text.toUtf8()) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, QrRoundTrip,
    ::testing::Values(Payload{"ticket", QStringLiteral("ORVANE:TASK:9F86D081-884C-4D63-A1B2-0C5E8F3A7B21")},
                      Payload{"chinese", QStringLiteral("岚驿任务：前置条件 → 执行条目 → 最终确认")},
                      Payload{"mixed_case", QStringLiteral("orvane:task:AbC-def ticket #12 ✓")},
                      Payload{"digits", QStringLiteral("0123456789012345678901234567890")},
                      Payload{"long_offer", QString(QStringLiteral("离线传输-")).repeated(60)},
                      Payload{"embedded_nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QrCode, UpperCaseTicketUsesTheCompactAlphanumericForm)
{
    // 48 characters: fits version 3 at level M only when stored as
    // alphanumeric (61 characters); as bytes it would need version 4.
    const QrCode code = QrCode::encode(QStringLiteral("ORVANE:TASK:9F86D081-884C-4D63-A1B2-0C5E8F3A7B21"));
    EXPECT_EQ(code.version(), 3);
    // A symbol is 17 + 4 x version modules wide: 17 + 12 = 29.
    EXPECT_EQ(code.size(), 29);
}

TEST(QrCode, RejectsEmptyAndOversizedText)
{
    EXPECT_THROW(QrCode::encode(QString()), QrEncodeException);
    // 3000 Chinese characters are 9000 UTF-8 bytes, beyond the 2953 of version 40-L.
    EXPECT_THROW(QrCode::encode(QString(3000, QChar(0x5C9A)), QrErrorCorrection::low), QrEncodeException);
}

TEST(QrCode, ImageHasQuietZoneAndColours)
{
    const QrCode code = QrCode::encode(QStringLiteral("ORVANE:TASK:1"));
    const QImage image = code.renderImage(
        {.moduleSize = 3, .quietZone = 2, .foreground = QColor(0xFF102030u), .background = QColor(0xFFFFF8E0u)});
    // Two quiet modules on each side make the extra 4. A symbol of 21 modules gives (21 + 4) x 3 =
    // 75 px.
    const int side = (code.size() + 4) * 3;
    ASSERT_EQ(image.size(), QSize(side, side));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFF8E0u); // margin
    EXPECT_EQ(image.pixel(5, 5), 0xFFFFF8E0u); // still margin (2 modules of 3 px)
    EXPECT_EQ(image.pixel(6, 6), 0xFF102030u); // the finder pattern's corner module
    EXPECT_TRUE(code.isDark(0, 0));
    EXPECT_FALSE(code.isDark(7, 7)); // the finder's separator
    // Module 7 starts after the margin of 2 x 3 = 6 px and seven modules of 3 px, at pixel 27.
    EXPECT_EQ(image.pixel(6 + 7 * 3, 6 + 7 * 3), 0xFFFFF8E0u);
}

TEST(QrDecoder, ReportsWhereEachCodeIs)
{
    // With no quiet zone the image's rectangle is the symbol's outline, so the reported corners
    // can be held against where it was drawn. The white frame supplies the margin around the code.
    const QImage a = QrCode::encode(QStringLiteral("ORVANE:TASK:A1")).renderImage({.moduleSize = 4, .quietZone = 0});
    const QImage b = QrCode::encode(QStringLiteral("第二张小票")).renderImage({.moduleSize = 4, .quietZone = 0});
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter p(&frame);
    p.drawImage(100, 80, a);
    p.drawImage(800, 300, b);
    p.end();

    auto found = QrDecoder().decode(frame);
    ASSERT_EQ(found.size(), 2);
    // Sorted from left to right so that the test does not rely on the order in which codes are
    // found.
    std::sort(found.begin(), found.end(), [](const auto &l, const auto &r) { return l.center().x() < r.center().x(); });
    EXPECT_EQ(found[0].text, QStringLiteral("ORVANE:TASK:A1"));
    EXPECT_EQ(found[1].text, QStringLiteral("第二张小票"));
    // The corners lie on the symbol's outline (within a module).
    const QRectF placedA(100, 80, a.width(), a.height());
    ASSERT_EQ(found[0].corners.size(), 4);
    EXPECT_NEAR(found[0].bounds().left(), placedA.left(), 4);
    EXPECT_NEAR(found[0].bounds().top(), placedA.top(), 4);
    EXPECT_NEAR(found[0].bounds().right(), placedA.right(), 4);
    EXPECT_NEAR(found[0].bounds().bottom(), placedA.bottom(), 4);
    EXPECT_TRUE(QRectF(800, 300, b.width(), b.height()).adjusted(-4, -4, 4, 4).contains(found[1].bounds()));
}

TEST(QrDecoder, CornerOrderFollowsTheSymbolWhenTurned)
{
    const QImage code = QrCode::encode(QStringLiteral("ORVANE:TASK:TURNED")).renderImage({.moduleSize = 5});
    // Turned a quarter clockwise: the symbol's top-left corner is now at the frame's top-right.
    const auto found = QrDecoder().decode(frameWith(code, {640, 640}, {120, 120}, 90));
    ASSERT_EQ(found.size(), 1);
    // Corner 0 belongs to the symbol, not to the frame: in an upright code it would lie left of
    // the centre.
    const QPointF topLeft = found.front().corners.at(0);
    const QPointF center = found.front().center();
    EXPECT_GT(topLeft.x(), center.x());
    EXPECT_LT(topLeft.y(), center.y());
}

TEST(QrDecoder, ReadsEveryFrameLayout)
{
    const QString text = QStringLiteral("ORVANE:TASK:FORMATS");
    // One picture is converted to each layout, so a failure points to how the decoder reads that
    // layout's channels, depth or palette.
    const QImage rgb = frameWith(QrCode::encode(text).renderImage({.moduleSize = 4}), {480, 360}, {60, 40});
    const QImage::Format formats[] = {QImage::Format_RGB32,      QImage::Format_ARGB32,
                                      QImage::Format_RGB888,     QImage::Format_BGR888,
                                      QImage::Format_RGBA8888,   QImage::Format_RGBX8888,
                                      QImage::Format_Grayscale8, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_RGB16,      QImage::Format_Indexed8};
    for (auto format : formats) {
        const auto found = QrDecoder().decode(rgb.convertToFormat(format));
        ASSERT_EQ(found.size(), 1) << "format " << int(format);
        EXPECT_EQ(found.front().text, text) << "format " << int(format);
    }
}

TEST(QrDecoder, ReadsALuminancePlaneWithRowPadding)
{
    const QImage grey =
        frameWith(QrCode::encode(QStringLiteral("平面 Y")).renderImage({.moduleSize = 4}), {300, 200}, {80, 20})
            .convertToFormat(QImage::Format_Grayscale8);
    // Rows padded to 320 bytes, as video frames often are; the padding is noise.
    const int stride = 320;
    QByteArray plane(stride * grey.height(), char(0x00));
    for (int y = 0; y < grey.height(); ++y) {
        memcpy(plane.data() + y * stride, grey.constScanLine(y), size_t(grey.width()));
        // The 20 bytes after each 300-pixel row get varying values, 92 at x = 300, y = 0. A
        // decoder that took the width for the stride would read them as pixels and shift each row
        // further.
        for (int x = grey.width(); x < stride; ++x)
            plane[y * stride + x] = char((x * 37 + y * 11) & 0xFF);
    }
    const auto found = QrDecoder().decodeLuminance(reinterpret_cast<const uchar *>(plane.constData()), grey.width(),
                                                   grey.height(), stride);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().text, QStringLiteral("平面 Y"));
    // A stride shorter than a row is refused rather than read past the buffer.
    EXPECT_TRUE(QrDecoder()
                    .decodeLuminance(reinterpret_cast<const uchar *>(plane.constData()), grey.width(), grey.height(),
                                     grey.width() - 1)
                    .isEmpty());
}

TEST(QrDecoder, FramesWithoutACodeGiveNothing)
{
    // A flat picture, a null image and a null pointer all count as no code: an empty list, not an
    // exception.
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    EXPECT_TRUE(QrDecoder().decode(blank).isEmpty());
    EXPECT_TRUE(QrDecoder().decode(QImage()).isEmpty());
    EXPECT_TRUE(QrDecoder().decodeLuminance(nullptr, 10, 10, 10).isEmpty());
}

TEST(QrDecoder, DecodesOnAWorkerThread)
{
    const QImage frame =
        frameWith(QrCode::encode(QStringLiteral("后台识别")).renderImage({.moduleSize = 4}), {640, 480}, {200, 100});
    // runUntil returns once the result is there, so frame and the temporary decoder outlive the
    // work.
    const auto found = test::runUntil(QrDecoder().decodeInBackground(frame));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().text, QStringLiteral("后台识别"));
}

} // namespace
} // namespace orvane
