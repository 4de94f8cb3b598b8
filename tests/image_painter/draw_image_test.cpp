#include "image_painter/draw_image.h"
#include "image_painter/image_painter_controller.h"
#include "image_painter/shadow_blur.h"
#include "support/run_until.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::imagepainter {
namespace {

constexpr QRgb kProbeBackground = 0xFF808080;

QImage probeCanvas(int width, int height, QRgb fill = kProbeBackground)
{
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(fill);
    return canvas;
}

// Draws into a copy of canvas through the painter's transform.
QImage probeDraw(QImage canvas, const std::function<void(QPainter &)> &draw, QTransform transform = {})
{
    QPainter painter(&canvas);
    painter.setTransform(transform);
    draw(painter);
    painter.end();
    return canvas;
}

// device: the canvas's pixel size (the item space's without one), drawn at a
// device pixel ratio of dpr.
QImage probeItems(QSize size, const QList<PaintInfo> &items, const QImage *mosaic = nullptr, QTransform transform = {},
                  QSize device = {}, double dpr = 1)
{
    QImage canvas = probeCanvas(device.isEmpty() ? size.width() : device.width(),
                                device.isEmpty() ? size.height() : device.height());
    canvas.setDevicePixelRatio(dpr);
    return probeDraw(
        canvas,
        [&](QPainter &painter) {
            for (const PaintInfo &item : items)
                DrawImage::paintItem(painter, QSizeF(size), item, mosaic);
        },
        transform);
}

PaintInfo probeItem(PaintMode mode, PaintPoints points, double width = 4.0, quint32 color = 0xFFFFFFFF,
                    QString text = {})
{
    return PaintInfo{mode, std::move(points), color, width, std::move(text)};
}

// How far apart two colours are, channel by channel.
int probeDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// An 8 × 8 mosaic whose every block has a colour of its own.
QImage probeMosaic()
{
    QImage mosaic(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            mosaic.setPixel(x, y, qRgb(20 + 30 * x, 20 + 30 * y, 200));
    return mosaic;
}

TEST(CaptionLayoutTest, CentresOnTheAnchorOrTheCanvasAndKeepsPaddingInside)
{
    const QSizeF canvas(1000, 800);
    const double width = 4.0; // font 20, padding 7
    const double padding = 7.0;

    const CaptionLayout centred =
        DrawImage::layoutCaption(canvas, std::nullopt, QStringLiteral("标注"), 0xFFFFFFFF, width);
    ASSERT_TRUE(centred.text);
    EXPECT_EQ(centred.text->lineCount(), 1);
    EXPECT_DOUBLE_EQ(centred.textSize.height(), 25.0); // one line of 1.25 × 20
    EXPECT_GT(centred.textSize.width(), 30.0);         // two CJK glyphs of about 20 each
    EXPECT_LT(centred.textSize.width(), 50.0);
    EXPECT_NEAR(centred.origin.x() + centred.textSize.width() / 2, 500, 1e-9);
    EXPECT_NEAR(centred.origin.y() + centred.textSize.height() / 2, 400, 1e-9);
    EXPECT_DOUBLE_EQ(centred.radius, padding);
    EXPECT_NEAR(centred.box.left(), centred.origin.x() - padding, 1e-9);
    EXPECT_NEAR(centred.box.top(), centred.origin.y() - 0.6 * padding, 1e-9);
    EXPECT_NEAR(centred.box.right(), centred.origin.x() + centred.textSize.width() + padding, 1e-9);
    EXPECT_NEAR(centred.box.bottom(), centred.origin.y() + centred.textSize.height() + 0.6 * padding, 1e-9);

    // Near the right and bottom edges the caption is pushed back in, P from the edge.
    const CaptionLayout edge = DrawImage::layoutCaption(canvas, QPointF(995, 799), QStringLiteral("标注"), 0, width);
    EXPECT_NEAR(edge.origin.x() + edge.textSize.width(), 1000 - padding, 1e-9);
    EXPECT_NEAR(edge.origin.y() + edge.textSize.height(), 800 - padding, 1e-9);
    EXPECT_LE(edge.box.right(), 1000.0);
    // Past the left and top edges it keeps P from them.
    const CaptionLayout corner = DrawImage::layoutCaption(canvas, QPointF(-50, 0), QStringLiteral("标注"), 0, width);
    EXPECT_DOUBLE_EQ(corner.origin.x(), padding);
    EXPECT_DOUBLE_EQ(corner.origin.y(), padding);
}

TEST(CaptionLayoutTest, WrapsAtFourFifthsOfTheCanvasWidth)
{
    const QSizeF canvas(200, 400);
    const QString text = QStringLiteral("这是一段比画布宽得多的说明文字需要换行");
    const CaptionLayout caption = DrawImage::layoutCaption(canvas, QPointF(100, 200), text, 0, 2.0); // font 10
    ASSERT_TRUE(caption.text);
    EXPECT_GT(caption.text->lineCount(), 1);
    EXPECT_LE(caption.textSize.width(), 160.0);
    EXPECT_DOUBLE_EQ(caption.textSize.height(), caption.text->lineCount() * 12.5);
    // Wider than the canvas allows to centre: the origin still keeps P from the left.
    EXPECT_GE(caption.origin.x(), 3.5 - 1e-9);

    // Taller than the canvas: pinned at P from the top, still centred across.
    const CaptionLayout tall = DrawImage::layoutCaption(QSizeF(60, 20), QPointF(30, 10), text, 0, 4.0);
    EXPECT_GT(tall.textSize.height(), 20.0);
    EXPECT_DOUBLE_EQ(tall.origin.y(), 7.0);
    EXPECT_NEAR(tall.origin.x() + tall.textSize.width() / 2, 30.0, 1e-9);
}

TEST(RelativeLuminanceTest, FollowsTheWcagDefinition)
{
    EXPECT_DOUBLE_EQ(relativeLuminance(0xFFFFFFFF), 1.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(0xFF000000), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(0x00FFFFFF), 1.0); // alpha plays no part
    EXPECT_NEAR(relativeLuminance(0xFFE0434F), 0.20, 0.01);
    EXPECT_NEAR(relativeLuminance(0xFFF2A516), 0.46, 0.01);
    EXPECT_NEAR(relativeLuminance(0xFF808080), 0.2159, 0.0005);
}

TEST(DrawItemTest, ARightToLeftArrowHasItsBarbsAtTheLeftEnd)
{
    // Width 4: barbs of 16.8 leaning 0.45 rad from the shaft, from (50, 50) back to the right.
    const QImage arrow = probeItems({200, 100}, {probeItem(PaintMode::Arrow, {QPointF(150, 50), QPointF(50, 50)})});
    const double lean = std::tan(0.45);
    for (int sign : {-1, 1}) {
        const int y = int(std::lround(50 + sign * 10 * lean));
        EXPECT_EQ(arrow.pixel(60, y), 0xFFFFFFFFu) << "barb at the head, side " << sign;
        EXPECT_EQ(arrow.pixel(140, y), kProbeBackground) << "no barb at the tail, side " << sign;
    }
    EXPECT_EQ(arrow.pixel(100, 50), 0xFFFFFFFFu);
    EXPECT_EQ(arrow.pixel(45, 50), kProbeBackground); // nothing beyond the tip
}

TEST(DrawItemTest, FreeStrokesLiftThePenAtMissingPointsAndOneSampleIsADot)
{
    const QImage stroke =
        probeItems({200, 100}, {probeItem(PaintMode::FreeStyle, {QPointF(20, 50), QPointF(80, 50), std::nullopt,
                                                                 QPointF(120, 50), QPointF(180, 50)})});
    EXPECT_EQ(stroke.pixel(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(stroke.pixel(150, 50), 0xFFFFFFFFu);
    EXPECT_EQ(stroke.pixel(100, 50), kProbeBackground);

    const QImage dot =
        probeItems({100, 100}, {probeItem(PaintMode::FreeStyle, {std::nullopt, QPointF(50, 50), std::nullopt}, 10)});
    EXPECT_EQ(dot.pixel(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(dot.pixel(53, 50), 0xFFFFFFFFu);
    EXPECT_EQ(dot.pixel(57, 50), kProbeBackground);
}

TEST(DrawItemTest, TwoPointItemsUseTheirFirstTwoPresentPointsAndSkipWithFewer)
{
    const QImage blank = probeCanvas(100, 100);
    for (PaintMode mode : {PaintMode::Line, PaintMode::Arrow, PaintMode::Rect, PaintMode::Ellipse}) {
        for (const PaintPoints &points :
             {PaintPoints{}, PaintPoints{QPointF(10, 10)}, PaintPoints{std::nullopt, QPointF(10, 10)},
              PaintPoints{QPointF(10, 10), std::nullopt, std::nullopt}}) {
            EXPECT_EQ(probeItems({100, 100}, {probeItem(mode, points)}), blank)
                << paintModeName(mode).toStdString() << " with " << points.size() << " points";
        }
        const QImage two = probeItems({100, 100}, {probeItem(mode, {QPointF(20, 20), QPointF(80, 70)})});
        EXPECT_NE(two, blank);
        EXPECT_EQ(probeItems({100, 100}, {probeItem(mode, {std::nullopt, QPointF(20, 20), std::nullopt, QPointF(80, 70),
                                                           QPointF(5, 5)})}),
                  two)
            << paintModeName(mode).toStdString();
    }
    // The rectangle's corners in either order.
    EXPECT_EQ(probeItems({100, 100}, {probeItem(PaintMode::Rect, {QPointF(80, 70), QPointF(20, 20)})}),
              probeItems({100, 100}, {probeItem(PaintMode::Rect, {QPointF(20, 20), QPointF(80, 70)})}));
}

TEST(DrawMosaicTest, BlocksAreUniformAndLineUpAcrossItemsAtAnyViewScale)
{
    const QImage mosaic = probeMosaic();
    // Two bands on a 400 × 400 canvas (blocks of 50), starting off the block grid.
    const QList<PaintInfo> bands = {
        probeItem(PaintMode::Mosaic, {QPointF(23, 120), QPointF(377, 120), std::nullopt}, 40),
        probeItem(PaintMode::Mosaic, {QPointF(73, 177), QPointF(331, 177), std::nullopt}, 40),
    };
    struct View {
        const char *name;
        QTransform transform;
        QSize device;
        double dpr = 1;
    };
    for (const View &view :
         {View{"export", QTransform(), QSize(400, 400)},
          View{"screen", QTransform::fromTranslate(7, 3).scale(0.5, 0.5), QSize(220, 220)},
          View{"hi-dpi screen", QTransform::fromTranslate(5, 2).scale(0.3, 0.3), QSize(260, 260), 2.0}}) {
        SCOPED_TRACE(view.name);
        const QImage drawn = probeItems({400, 400}, bands, &mosaic, view.transform, view.device, view.dpr);
        const QTransform toDevice = view.transform * QTransform::fromScale(view.dpr, view.dpr);
        const QTransform toCanvas = toDevice.inverted();
        int probed = 0;
        for (int dy = 0; dy < view.device.height(); ++dy) {
            for (int dx = 0; dx < view.device.width(); ++dx) {
                const QPointF c = toCanvas.map(QPointF(dx + 0.5, dy + 0.5));
                const bool inBand = (c.x() > 30 && c.x() < 370 && c.y() > 105 && c.y() < 135) ||
                                    (c.x() > 80 && c.x() < 324 && c.y() > 162 && c.y() < 192);
                // Blocks are whole: one pixel of the view away from a block's edge.
                const double margin = 1.0 / toDevice.m11();
                const bool nearEdge =
                    std::fmod(c.x() + margin, 50.0) < 2 * margin || std::fmod(c.y() + margin, 50.0) < 2 * margin;
                if (!inBand || nearEdge)
                    continue;
                ASSERT_EQ(drawn.pixel(dx, dy), mosaic.pixel(int(c.x() / 50), int(c.y() / 50)))
                    << "at canvas " << c.x() << "," << c.y();
                ++probed;
            }
        }
        EXPECT_GT(probed, 1000);
        // Outside the bands the picture shows.
        const QPoint outside = toDevice.map(QPoint(200, 60));
        EXPECT_EQ(drawn.pixel(outside), kProbeBackground);
    }
}

TEST(DrawMosaicTest, ClipsAtTheCanvasEdgeAndFallsBackToGrey)
{
    const QImage mosaic = probeMosaic();
    const QImage blank = probeCanvas(400, 400);
    // Along the left edge: the blocks reach the edge, nothing beyond the stroke.
    const QImage edge =
        probeItems({400, 400}, {probeItem(PaintMode::Mosaic, {QPointF(0, 20), QPointF(0, 380)}, 20)}, &mosaic);
    EXPECT_EQ(edge.pixel(0, 210), mosaic.pixel(0, 4));
    EXPECT_EQ(edge.pixel(8, 210), mosaic.pixel(0, 4));
    EXPECT_EQ(edge.pixel(14, 210), kProbeBackground);
    // Grown bounds wholly outside the canvas, and no present points: nothing.
    EXPECT_EQ(probeItems({400, 400},
                         {probeItem(PaintMode::Mosaic, {QPointF(-100, -100), QPointF(-80, -60)}, 20),
                          probeItem(PaintMode::Mosaic, {QPointF(430, 200)}, 20),
                          probeItem(PaintMode::Mosaic, {std::nullopt, std::nullopt}, 20)},
                         &mosaic),
              blank);
    // Without a mosaic image: a grey stroke at 80 % over the picture.
    const QImage grey =
        probeItems({400, 400}, {probeItem(PaintMode::Mosaic, {QPointF(20, 200), QPointF(380, 200)}, 20)});
    const QRgb expected =
        qRgb((0x6B * 204 + 0x80 * 51) / 255, (0x72 * 204 + 0x80 * 51) / 255, (0x80 * 204 + 0x80 * 51) / 255);
    EXPECT_LE(probeDistance(grey.pixel(200, 200), expected), 1);
}

TEST(DrawCaptionTest, LightTextSitsOnADarkPlateAndDarkTextOnALightOne)
{
    struct Case {
        quint32 color;
        int plate; // the grey of the plate over the 0x80 picture
    };
    const int dark = int(std::lround(0x80 * (1 - 184 / 255.0)));
    const int light = int(std::lround(0x80 * (1 - 184 / 255.0) + 184));
    for (const Case &c : {Case{0xFFFFFFFF, dark}, Case{0xFFE0434F, light}, Case{0xFFF2A516, light}}) {
        SCOPED_TRACE(c.color);
        const PaintInfo caption = probeItem(PaintMode::Text, {QPointF(200, 100)}, 4.0, c.color, QStringLiteral("标注"));
        const QImage drawn = probeItems({400, 200}, {caption});
        const CaptionLayout layout =
            DrawImage::layoutCaption({400, 200}, QPointF(200, 100), caption.text, caption.color, 4.0);
        // In the padding left of the text: the plate alone.
        const QPoint inPadding(int(layout.box.left() + 4), int(layout.box.center().y()));
        EXPECT_LE(probeDistance(drawn.pixel(inPadding), qRgb(c.plate, c.plate, c.plate)), 1);
        // Outside the box: the picture.
        EXPECT_EQ(drawn.pixel(int(layout.box.left() - 2), int(layout.box.center().y())), kProbeBackground);
        // Some pixels of the text are the text's colour.
        int inColour = 0;
        for (int y = int(layout.box.top()); y < int(layout.box.bottom()); ++y)
            for (int x = int(layout.box.left()); x < int(layout.box.right()); ++x)
                inColour += probeDistance(drawn.pixel(x, y), c.color) <= 2;
        EXPECT_GT(inColour, 20);
    }
}

TEST(DrawWatermarkTest, FontSizeFollowsTheShorterSideWithinBounds)
{
    EXPECT_DOUBLE_EQ(watermarkFontSize({200, 100}), 12.0);
    EXPECT_DOUBLE_EQ(watermarkFontSize({8000, 6000}), 96.0);
    EXPECT_DOUBLE_EQ(watermarkFontSize({2000, 1000}), 32.0);
    EXPECT_DOUBLE_EQ(watermarkFontSize({500, 4000}), 16.0);
}

TEST(DrawWatermarkTest, BlockSitsAtTheBottomLeftAndSkipsBlankLines)
{
    const auto drawn = [](QSize size, QStringList lines) {
        return probeDraw(probeCanvas(size.width(), size.height()), [&](QPainter &painter) {
            DrawImage::paintWatermark(painter, QSizeF(size), WatermarkSpec{lines});
        });
    };
    // 200 × 100: F 12, margin 10.8, padding 6.6; one line 16.2 high, so the
    // plate spans y 59.8 to 89.2 and the gold bar x 10.8 to 13.11.
    const QImage one = drawn({200, 100}, {QStringLiteral("张三")});
    EXPECT_LE(probeDistance(one.pixel(12, 75), 0xFFD9A441), 1);
    const int plate = int(std::lround(0x80 * (1 - 0x8C / 255.0)));
    EXPECT_LE(probeDistance(one.pixel(16, 62), qRgb(plate, plate, plate)), 1);
    EXPECT_EQ(one.pixel(16, 58), kProbeBackground);
    EXPECT_EQ(one.pixel(16, 91), kProbeBackground);
    EXPECT_EQ(one.pixel(8, 75), kProbeBackground);
    EXPECT_EQ(one.pixel(150, 75), kProbeBackground); // the plate ends after the text

    // Blank lines are left out: the next line takes the large bold size.
    EXPECT_EQ(drawn({200, 100}, {QString(), QStringLiteral("  "), QStringLiteral("张三")}), one);
    EXPECT_EQ(drawn({200, 100}, {QStringLiteral(" "), QString()}), probeCanvas(200, 100));
    EXPECT_NE(drawn({200, 100}, {QStringLiteral("张三"), QStringLiteral("2024-05-01 09:30")}), one);
}

TEST(DrawWatermarkTest, TextLandsInsideItsPlateAtEveryViewScale)
{
    const QSizeF size(1000, 500); // F 16, margin 14.4, padding 8.8
    const WatermarkSpec watermark{{QStringLiteral("张三"), QStringLiteral("2024-05-01 09:30")}};
    for (double scale : {0.45, 0.5, 1.0, 2.0, 2.3}) {
        SCOPED_TRACE(scale);
        const QSize device(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
        const QImage drawn = probeDraw(
            probeCanvas(device.width(), device.height(), 0xFF000000),
            [&](QPainter &painter) { DrawImage::paintWatermark(painter, size, watermark); },
            QTransform::fromScale(scale, scale));
        QRect white;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x)
                if (const QRgb p = drawn.pixel(x, y); std::min({qRed(p), qGreen(p), qBlue(p)}) > 110)
                    white |= QRect(x, y, 1, 1); // white text, not the gold bar
        ASSERT_FALSE(white.isEmpty());
        // The plate's inside, beyond the gold bar, in device pixels.
        const double margin = 14.4, padding = 8.8;
        EXPECT_GE(white.left(), (margin + 0.35 * padding) * scale);
        EXPECT_LE(white.right(), size.width() * 0.9 * scale);
        EXPECT_LE(white.bottom(), (size.height() - margin) * scale);
        EXPECT_GE(white.top(), (size.height() * 0.5) * scale);
        // The text reaches down to its last line, close to the plate's padding.
        EXPECT_GE(white.bottom(), (size.height() - margin - 2.5 * padding) * scale);
    }
}

TEST(ShadowBlurTest, SpreadsALineLikeAGaussianOfTheSigmaAndTintsIt)
{
    // A vertical line: each row's profile across it is the blur's kernel.
    QImage line(81, 81, QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    for (int y = 0; y < 81; ++y)
        line.setPixel(40, y, 0xFFFFFFFF);
    for (double sigma : {2.0, 3.0, 6.0}) {
        SCOPED_TRACE(sigma);
        const QImage shadow = blurredShadow(line, sigma, 0xFF000000);
        double mass = 0, variance = 0;
        for (int x = 0; x < 81; ++x) {
            const double a = qAlpha(shadow.pixel(x, 40)) / 255.0;
            mass += a;
            variance += a * (x - 40) * (x - 40);
            EXPECT_EQ(qAlpha(shadow.pixel(x, 40)), qAlpha(shadow.pixel(80 - x, 40)));
        }
        EXPECT_NEAR(mass, 1.0, 0.05);
        EXPECT_NEAR(std::sqrt(variance / mass), sigma, 0.12 * sigma);
    }
    // The shadow colour's alpha scales the coverage; the colour is premultiplied.
    QImage solid(9, 9, QImage::Format_ARGB32_Premultiplied);
    solid.fill(0xFFFFFFFF);
    const QImage tinted = blurredShadow(solid, 0, 0x99336699);
    EXPECT_EQ(tinted.pixel(4, 4), qPremultiply(0x99336699));
}

TEST(MosaicImageTest, HasAboutFiftySixBlocksAlongTheLongerSide)
{
    struct Case {
        QSize source, blocks;
    };
    for (const Case &c : {Case{{4032, 3024}, {56, 42}}, Case{{300, 200}, {38, 25}}, Case{{100, 30}, {13, 4}},
                          Case{{20, 10}, {4, 4}}, Case{{3024, 4032}, {42, 56}}}) {
        QImage source(c.source, QImage::Format_RGB32);
        source.fill(Qt::blue);
        QPainter(&source).fillRect(QRect(0, 0, c.source.width() / 2, c.source.height()), Qt::red);
        const QImage blocks = buildMosaicImage(source);
        EXPECT_EQ(blocks.size(), c.blocks) << c.source.width() << "x" << c.source.height();
        EXPECT_EQ(blocks.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(blocks.pixel(blocks.width() - 1, blocks.height() - 1), qRgb(0, 0, 255));
    }
    EXPECT_TRUE(buildMosaicImage(QImage()).isNull());
}

// A controller on a picture with a gradient, its pixelated twin and one item of every kind.
struct DrawnController {
    DrawnController()
    {
        QImage image(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 255 / 320, y * 255 / 240, 128));
        controller.setImage(image, buildMosaicImage(image));
        controller.setColor(0xFF2E5BFF);
        stroke(PaintMode::FreeStyle, {{20, 20}, {60, 40}, {90, 30}});
        stroke(PaintMode::Arrow, {{300, 200}, {200, 150}});
        stroke(PaintMode::Mosaic, {{40, 180}, {160, 200}});
        controller.setColor(0xFFFFFFFF);
        controller.addText(QPointF(220, 60), QStringLiteral("这里"));
        controller.setWatermark(WatermarkSpec{{QStringLiteral("张三"), QStringLiteral("2024-05-01 09:30")}});
    }

    void stroke(PaintMode mode, const QList<QPointF> &samples)
    {
        controller.setMode(mode);
        controller.beginStroke(samples.first());
        for (qsizetype i = 1; i < samples.size(); ++i)
            controller.updateStroke(samples.at(i));
        controller.endStroke();
    }

    QImage painted(const std::function<void(const DrawImage &, QPainter &)> &draw) const
    {
        QImage canvas(controller.image().size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        draw(DrawImage(&controller), painter);
        painter.end();
        return canvas;
    }
    QImage painted() const
    {
        return painted([&](const DrawImage &d, QPainter &p) { d.paint(p, controller.imageSize()); });
    }

    ImagePainterController controller;
};

TEST(DrawControllerTest, ScreenExportAndSnapshotAgreePixelForPixel)
{
    DrawnController drawn;
    // A stroke in progress is drawn on screen and exported.
    drawn.controller.setMode(PaintMode::Rect);
    drawn.controller.beginStroke({250, 100});
    drawn.controller.updateStroke({300, 130});
    const QImage screen = drawn.painted();
    EXPECT_NE(screen, DrawnController().painted()); // the stroke in progress shows

    auto exporting = drawn.controller.exportImage();
    // Taken at the call: what changes while it runs does not reach it.
    drawn.controller.cancelStroke();
    drawn.controller.clear();
    drawn.controller.setWatermark(std::nullopt);
    const std::optional<QByteArray> png = test::runUntil(std::move(exporting));
    ASSERT_TRUE(png);
    const QImage exported = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(exported.size(), QSize(320, 240));
    EXPECT_EQ(exported, screen);

    // The view's two halves draw what paint() draws.
    DrawnController again;
    again.controller.setMode(PaintMode::Mosaic);
    again.controller.beginStroke({100, 100});
    again.controller.updateStroke({140, 120});
    EXPECT_EQ(again.painted([&](const DrawImage &d, QPainter &p) {
        d.paintCommitted(p, again.controller.imageSize());
        d.paintLive(p, again.controller.imageSize());
    }),
              again.painted());
    again.controller.cancelStroke();
    // A snapshot over the same picture draws what the controller draws.
    const AnnotationVectorSnapshot snapshot = again.controller.captureSnapshot();
    EXPECT_EQ(again.painted([&](const DrawImage &, QPainter &p) {
        DrawImage::paintSnapshot(p, again.controller.imageSize(), again.controller.image(),
                                 &again.controller.mosaicImage(), snapshot);
    }),
              again.painted());
}

TEST(DrawControllerTest, APreviewSmallerThanTheItemSpaceExportsAtItsOwnSize)
{
    DrawnController drawn;
    const AnnotationVectorSnapshot snapshot = drawn.controller.captureSnapshot();
    const QImage preview = drawn.controller.image().scaled(160, 120);
    drawn.controller.loadForContinuous(snapshot, preview, buildMosaicImage(preview), QSizeF(320, 240));
    // The screen scales the item space onto the preview's pixels.
    QImage screen(160, 120, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    {
        QPainter painter(&screen);
        painter.scale(0.5, 0.5);
        DrawImage(&drawn.controller).paint(painter, QSizeF(320, 240));
    }
    const std::optional<QByteArray> png = test::runUntil(drawn.controller.exportImage());
    ASSERT_TRUE(png);
    const QImage exported = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(exported.size(), QSize(160, 120));
    EXPECT_EQ(exported, screen);
}

TEST(DrawControllerTest, WithoutAPictureNothingIsDrawnOrExported)
{
    ImagePainterController controller;
    controller.addText(QPointF(50, 50), QStringLiteral("标注"));
    controller.setWatermark(WatermarkSpec{{QStringLiteral("张三")}});
    const QImage blank = probeCanvas(100, 100);
    EXPECT_EQ(probeDraw(blank, [&](QPainter &p) { DrawImage(&controller).paint(p, {100, 100}); }), blank);
    EXPECT_EQ(probeDraw(blank,
                        [&](QPainter &p) {
                            DrawImage::paintSnapshot(p, {100, 100}, QImage(), nullptr, controller.captureSnapshot());
                        }),
              blank);
    EXPECT_EQ(test::runUntil(controller.exportImage()), std::nullopt);
}

} // namespace
} // namespace orvane::imagepainter
