// The tour's dimmed window: the pill-shaped hole stays clear, its ring is
// drawn whole even where the target touches the window's edge.
#include "shared/widgets/tour/tour_spotlight.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace orvane {
namespace {

const QColor kRing(255, 160, 0);

QImage paintSpotlight(const QRectF &hole, QSize size = {200, 120})
{
    TourSpotlight spotlight;
    spotlight.setWidth(size.width());
    spotlight.setHeight(size.height());
    spotlight.setHole(hole);
    spotlight.setRingColor(kRing);
    spotlight.setRingWidth(2);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    spotlight.paint(&p);
    return image;
}

bool isRing(QColor c)
{
    return c.alpha() > 200 && c.red() > 200 && c.green() > 110 && c.green() < 210 && c.blue() < 60;
}

int ringPixelsInColumn(const QImage &image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += isRing(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

TEST(TourSpotlightTest, DimsAroundAClearHoleWithItsRing)
{
    const QImage image = paintSpotlight(QRectF(60, 40, 80, 40));
    EXPECT_EQ(image.pixelColor(100, 60).alpha(), 0) << "the hole is clear";
    EXPECT_NEAR(image.pixelColor(5, 5).alphaF(), 0.55, 0.02) << "the rest is dimmed";
    EXPECT_TRUE(isRing(image.pixelColor(100, 40)));
    // The pill: its ends are round, so the corner of the rectangle is dimmed.
    EXPECT_GT(image.pixelColor(61, 41).alpha(), 100);
}

TEST(TourSpotlightTest, AHoleReachingPastTheEdgeKeepsItsRingOnScreen)
{
    // A control at the left and top edges, grown by 6 past them.
    const QImage image = paintSpotlight(QRectF(-6, -6, 90, 50));
    EXPECT_GT(ringPixelsInColumn(image, 1), 10) << "the ring's left side is on screen";
    int topRing = 0;
    for (int x = 0; x < 90; ++x)
        topRing += isRing(image.pixelColor(x, 1)) ? 1 : 0;
    EXPECT_GT(topRing, 20) << "and its top side";
    EXPECT_EQ(image.pixelColor(40, 20).alpha(), 0) << "the hole is still clear";

    struct Case {
        QRectF hole;
        QRectF drawn;
    } cases[] = {
        {{-6, -6, 90, 50}, {1, 1, 83, 43}},
        {{150, 80, 80, 60}, {150, 80, 49, 39}},
        {{20, 20, 40, 30}, {20, 20, 40, 30}}, // inside: as it is
        {{}, {}},                             // no target: no hole
    };
    for (const Case &c : cases)
        EXPECT_EQ(TourSpotlight::drawnHole(c.hole, {200, 120}, 2), c.drawn) << c.hole.x() << "," << c.hole.y();
}

TEST(TourSpotlightTest, WithoutATargetTheWholeWindowIsDimmed)
{
    const QImage image = paintSpotlight(QRectF());
    for (QPoint p : {QPoint(0, 0), QPoint(100, 60), QPoint(199, 119)})
        EXPECT_NEAR(image.pixelColor(p).alphaF(), 0.55, 0.02);
}

} // namespace
} // namespace orvane
