/*
 * Paints one badge through paintFreshPicture and through an ordinary QPainter on a QImage, then
 * compares the pixels and the heap that kept pictures hold.
 */
#include "shared/design/painted/fresh_picture.h"
#include "support/heap_in_use.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>
#include <vector>

namespace orvane {
namespace {

// Antialiased edges and a translucent fill make the comparison sensitive to any difference in
// blending.
void paintBadge(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, 14, 14), 5, 5);
    painter.fillPath(path, QColor(0x3a, 0x6e, 0xa5, 220));
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawLine(QPointF(4, 8), QPointF(12, 8));
}

QImage paintedThePlainWay(QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBadge(painter);
    return image;
}

TEST(FreshPictureTest, HasThePixelsOfAPaintedImageAndKeepsNoPaintEngine)
{
    const QSize pixels(16, 16);
    const QImage fresh = paintFreshPicture(pixels, paintBadge);
    EXPECT_EQ(fresh.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(fresh, paintedThePlainWay(pixels));
    EXPECT_EQ(paintFreshPicture(pixels, paintBadge, 2).devicePixelRatio(), 2);
    // A size without area gives a null image.
    EXPECT_TRUE(paintFreshPicture(QSize(0, 4), paintBadge).isNull());

    // What a list of kept pictures holds: the plain way keeps the raster
    // engine that painted each one beside its 1 KiB of pixels.
    auto held = [](auto paint) {
        const size_t before = test::heapInUse();
        std::vector<QImage> kept;
        for (int i = 0; i < 200; ++i)
            kept.push_back(paint());
        // Measured while kept is still alive, so the pictures themselves are counted.
        const size_t after = test::heapInUse();
        // The sizes are unsigned: a heap that shrank would wrap to a huge number, so it counts as
        // 0.
        return after > before ? after - before : 0;
    };
    const size_t plain = held([&] { return paintedThePlainWay(pixels); });
    const size_t freshly = held([&] { return paintFreshPicture(pixels, paintBadge); });
    // Both ways hold the same 200 KiB of pixels; the difference is what comes on top.
    EXPECT_LT(freshly * 2, plain) << "fresh " << freshly << " B, plain " << plain << " B";
}

} // namespace
} // namespace orvane
