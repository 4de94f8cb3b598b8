// The spinners' ring: a full track and an arc clockwise from its start angle.
#include "shared/widgets/shapes/kit_arc.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane {
namespace {

TEST(KitArcTest, TheTrackGoesAllRoundAndTheArcRunsClockwiseFromTheTop)
{
    KitArc ring;
    ring.setWidth(60);
    ring.setHeight(60);
    ring.setInset(2);
    ring.setTrackColor(QColor(0, 0, 255));
    ring.setTrackWidth(2);
    ring.setArcColor(QColor(255, 0, 0));
    ring.setArcWidth(2.6);
    ring.setStartAngle(-std::numbers::pi / 2);
    ring.setSweep(1.9);
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        ring.paint(&p);
    }
    // On the circle (radius 28 around 30, 30), at angles clockwise from three o'clock.
    const auto at = [&](double angle) {
        return image.pixelColor(qRound(30 + 28 * std::cos(angle)), qRound(30 + 28 * std::sin(angle)));
    };
    const double top = -std::numbers::pi / 2;
    EXPECT_GT(at(top + 0.9).red(), 200) << "inside the arc, right of the top";
    EXPECT_LT(at(top + 0.9).blue(), 60);
    EXPECT_GT(at(top - 0.9).blue(), 150) << "left of the top: the track only";
    EXPECT_LT(at(top - 0.9).red(), 60);
    EXPECT_GT(at(std::numbers::pi / 2).blue(), 150) << "the bottom: the track";
    EXPECT_EQ(image.pixelColor(30, 30).alpha(), 0) << "nothing inside";
}

} // namespace
} // namespace orvane
