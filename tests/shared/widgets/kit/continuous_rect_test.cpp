// Continuous corners: the shape's outline, where it meets its edges, how its
// curvature grows, and the item that paints it.
#include "shared/widgets/shapes/continuous_rect.h"

#include "support/software_window.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using shapes::continuousReach;
using shapes::continuousRect;

// Curvature at the start of the cubic p0 p1 p2 p3 (at its end: the same
// with the points reversed): 2/3 · |(p1 − p0) × (p2 − p1)| / |p1 − p0|³.
double startCurvature(QPointF p0, QPointF p1, QPointF p2)
{
    const QPointF a = p1 - p0, b = p2 - p1;
    const double len = std::hypot(a.x(), a.y());
    return len > 1e-12 ? 2.0 / 3.0 * std::abs(a.x() * b.y() - a.y() * b.x()) / (len * len * len) : 0;
}

// The largest change of curvature where two pieces of the outline meet
// (lines have none), and the largest where a line meets a curve.
struct CurvatureJumps {
    double anywhere = 0;
    double atEdges = 0;
};

CurvatureJumps curvatureJumps(const QPainterPath &path)
{
    struct Piece {
        bool line;
        double start, end;
    };
    std::vector<Piece> pieces;
    QPointF at;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            at = e;
        } else if (e.isLineTo()) {
            if (QPointF(e) != at)
                pieces.push_back({true, 0, 0});
            at = e;
        } else if (e.isCurveTo()) {
            const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            pieces.push_back({false, startCurvature(at, c1, c2), startCurvature(end, c2, c1)});
            at = end;
            i += 2;
        }
    }
    CurvatureJumps jumps;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece &a = pieces[i], &b = pieces[(i + 1) % pieces.size()];
        const double jump = std::abs(a.end - b.start);
        jumps.anywhere = std::max(jumps.anywhere, jump);
        if (a.line != b.line)
            jumps.atEdges = std::max(jumps.atEdges, jump);
    }
    return jumps;
}

TEST(ContinuousRectTest, FillsItsRectangleWithCornersThatLeaveTheEdgesEarly)
{
    struct Case {
        QRectF rect;
        double radius;
    };
    // Radii the kit uses, on boxes of the sizes they go on.
    const Case cases[] = {{{0, 0, 320, 180}, 28}, {{10, 20, 240, 80}, 22}, {{0, 0, 236, 120}, 18},
                          {{0, 0, 64, 64}, 14},   {{0, 0, 30, 30}, 9},     {{5, 5, 100, 36}, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.width() << "x" << c.rect.height() << " r" << c.radius);
        const QPainterPath path = continuousRect(c.rect, c.radius);
        const QRectF bounds = path.boundingRect();
        EXPECT_NEAR(bounds.left(), c.rect.left(), 1e-9);
        EXPECT_NEAR(bounds.top(), c.rect.top(), 1e-9);
        EXPECT_NEAR(bounds.right(), c.rect.right(), 1e-9);
        EXPECT_NEAR(bounds.bottom(), c.rect.bottom(), 1e-9);
        EXPECT_TRUE(path.contains(c.rect.center()));

        const double reach = continuousReach * c.radius;
        const QRectF r = c.rect;
        // Straight edges run right up to the corner's reach...
        for (const QPointF &onEdge :
             {QPointF(r.left() + reach + 0.5, r.top() + 0.01), QPointF(r.right() - 0.01, r.bottom() - reach - 0.5),
              QPointF(r.left() + 0.01, r.top() + reach + 0.5)})
            EXPECT_TRUE(path.contains(onEdge)) << onEdge.x() << "," << onEdge.y();
        QPainterPath circular;
        circular.addRoundedRect(r, c.radius, c.radius);
        // The corners themselves are outside.
        for (const QPointF &corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            EXPECT_FALSE(path.contains(corner + (r.center() - corner) * (0.5 / r.width())));

        // Curvature grows out of the edges from 0; a circular corner jumps
        // from 0 to 1/r where its arc begins.
        const CurvatureJumps continuous = curvatureJumps(path), round = curvatureJumps(circular);
        EXPECT_GT(round.atEdges, 0.9 / c.radius);
        EXPECT_LT(continuous.atEdges, 1e-9);
        EXPECT_LT(continuous.anywhere, 0.4 / c.radius);
    }
}

TEST(ContinuousRectTest, SmallBoxesTakeTheCircularCornerThatFitsAndSquareBottomsAreSquare)
{
    // 1.53 × 14 does not fit in half of 20: the circular corner of radius 10.
    const QRectF pill(0, 0, 80, 20);
    const QPainterPath small = continuousRect(pill, 14);
    QPainterPath stadium;
    stadium.addRoundedRect(pill, 10, 10);
    for (double x : {0.5, 2.0, 5.0, 10.0, 40.0})
        for (double y : {0.5, 3.0, 10.0, 19.5})
            EXPECT_EQ(small.contains(QPointF(x, y)), stadium.contains(QPointF(x, y))) << x << "," << y;

    const QRectF panel(0, 0, 390, 300);
    const QPainterPath sheet = continuousRect(panel, 28, true);
    EXPECT_TRUE(sheet.contains(QPointF(0.5, 299.5)));
    EXPECT_TRUE(sheet.contains(QPointF(389.5, 299.5)));
    EXPECT_FALSE(sheet.contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(sheet.contains(QPointF(389.5, 0.5)));
    EXPECT_EQ(sheet.boundingRect(), panel);

    EXPECT_TRUE(continuousRect(QRectF(0, 0, 0, 10), 8).isEmpty());
    EXPECT_EQ(continuousRect(QRectF(0, 0, 40, 10), 0).boundingRect(), QRectF(0, 0, 40, 10));
}

TEST(ContinuousRectTest, PaintsItsFillWithTheOutlineInsideItsBounds)
{
    ContinuousRect item;
    item.setSize({60, 40});
    item.setRadius(10);
    item.setColor(QColor(0, 0, 255));
    item.setBorderColor(QColor(255, 0, 0));
    item.setBorderWidth(2);
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        item.paint(&p);
    }
    EXPECT_EQ(image.pixelColor(30, 20), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(30, 0), QColor(255, 0, 0)); // the outline's outer pixel row
    EXPECT_EQ(image.pixelColor(30, 39), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(0, 20), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);               // the corner is cut
    EXPECT_EQ(image.pixelColor(30, 3), QColor(0, 0, 255)); // the outline is 2 px
}

// What the window shows of an item, in its own coordinates.
QImage shownOf(QQuickWindow &window, const QQuickItem &item)
{
    return window.grabWindow()
        .copy(item.position().toPoint().x(), item.position().toPoint().y(), qRound(item.width()), qRound(item.height()))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The whole picture over the window's white, as a whole-painted box would show.
QImage overWhite(const QImage &picture)
{
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

TEST(ContinuousRectTest, ABoxDrawnInSlicesShowsTheSamePixelsAsItsWholePicture)
{
    const std::unique_ptr<QQuickWindow> window = test::showSoftwareWindow(QSize(700, 520));
    struct Case {
        QSizeF size;
        double radius, border;
        bool squareBottom;
    };
    // A bubble, a card with its hairline, a sheet with square bottom corners;
    // bars and pills too short for two corners across, sliced along their
    // length only; and boxes too small for two corners either way, painted whole.
    const Case cases[] = {{{368, 103}, 18, 0, false}, {{572, 86}, 20, 1, false}, {{390, 300}, 28, 1.5, true},
                          {{240, 81}, 14, 1, false},  {{60, 40}, 10, 2, false},  {{30, 200}, 14, 1, false},
                          {{610, 54}, 27, 1, false},  {{580, 40}, 12, 0, true},  {{44, 44}, 22, 1, false},
                          {{40, 30}, 14, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " r" << c.radius);
        ContinuousRect item(window->contentItem());
        item.setPosition({20, 20});
        item.setSize(c.size);
        item.setRadius(c.radius);
        item.setColor(QColor(0x3a, 0x6e, 0xa5, 220));
        item.setBorderColor(QColor(0xc8, 0x9b, 0x3c));
        item.setBorderWidth(c.border);
        item.setSquareBottom(c.squareBottom);
        const QImage shown = shownOf(*window, item);
        EXPECT_EQ(shown, overWhite(item.paintedPicture(1)));
        const int tile = 2 * item.sliceCorner(1) + 1;
        // Each side with room for two corners is pictured at the slice's length.
        EXPECT_EQ(item.pictureSize(), QSize(c.size.width() > tile ? tile : qRound(c.size.width()),
                                            c.size.height() > tile ? tile : qRound(c.size.height())));

        // A change of look draws the new look; so does a colour outside the
        // shape, which leaves only the rounded shape of what lies beneath.
        item.setColor(QColor(0x20, 0xa0, 0x60));
        EXPECT_EQ(shownOf(*window, item), overWhite(item.paintedPicture(1)));
        item.setColor(Qt::transparent);
        item.setOutsideColor(QColor(0x10, 0x12, 0x18));
        const QImage masked = shownOf(*window, item);
        EXPECT_EQ(masked, overWhite(item.paintedPicture(1)));
        EXPECT_EQ(masked.pixelColor(0, 0), QColor(0x10, 0x12, 0x18)) << "the corner is the outside colour";
        EXPECT_EQ(masked.pixelColor(masked.width() / 2, masked.height() / 2), QColor(Qt::white))
            << "the middle shows through";
    }
}

} // namespace
} // namespace orvane
