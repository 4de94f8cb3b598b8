#include "shared/design/painted/round_rect.h"
#include "support/heap_in_use.h"
#include "support/software_window.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvane {
namespace {

struct Look {
    QSizeF size;
    qreal radius;
    QColor color;
    QColor borderColor; // invalid: no border set
    qreal borderWidth;
};

class RoundRectTest : public ::testing::Test {
protected:
    void SetUp() override { window = test::showSoftwareWindow(QSize(700, 260)); }

    // A Rectangle of the look, as QML makes it.
    std::unique_ptr<QQuickItem> rectangle(const Look &look)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nRectangle {}", QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        item->setProperty("radius", look.radius);
        item->setProperty("color", look.color);
        if (look.borderColor.isValid()) {
            auto *border = item->property("border").value<QObject *>();
            border->setProperty("color", look.borderColor);
            border->setProperty("width", look.borderWidth);
        }
        item->setSize(look.size);
        item->setParentItem(window->contentItem());
        return item;
    }

    std::unique_ptr<RoundRect> roundRect(const Look &look)
    {
        auto item = std::make_unique<RoundRect>();
        item->setRadius(look.radius);
        item->setColor(look.color);
        if (look.borderColor.isValid()) {
            item->border()->setColor(look.borderColor);
            item->border()->setWidth(look.borderWidth);
        }
        item->setSize(look.size);
        item->setParentItem(window->contentItem());
        return item;
    }

    QImage shown(QPointF at, QSizeF size)
    {
        return window->grabWindow().copy(QRect(at.toPoint() - QPoint(2, 2), size.toSize() + QSize(4, 4)));
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// The largest difference of a channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST_F(RoundRectTest, DrawsAsARectangleWithTheSameRadiusAndBorder)
{
    const QColor accent(0x3a, 0x6e, 0xa5);
    const QColor divider(0, 0, 0, 30);
    const std::vector<Look> looks = {
        {{180, 40}, 12, accent, {}, 0},                                           // a card's corners
        {{96, 28}, 14, accent, {}, 0},                                            // a pill: no straight side edges
        {{97.5, 27.5}, 13.75, QColor(0x3a, 0x6e, 0xa5, 140), {}, 0},              // translucent, half pixels
        {{22, 22}, 11, Qt::transparent, QColor(0x88, 0x88, 0x88), 1.5},           // a ring
        {{200, 36}, 10, QColor(0xe8, 0xe4, 0xfc), QColor(0x5b, 0x3d, 0xf5), 1.5}, // a chip: whole pixels of outline
        {{240, 90}, 18, Qt::white, divider, 1},                                   // a card with a hairline
        {{120, 60}, 200, accent, Qt::black, 2},                                   // a radius larger than the box
        {{60, 30}, 4, accent, QColor(0xc8, 0x9b, 0x3c), 6},                       // an outline wider than the corner
        {{150, 3}, 1.5, accent, {}, 0},                                           // a thin bar
    };
    for (const Look &look : looks) {
        auto qtRect = rectangle(look);
        auto ours = roundRect(look);
        qtRect->setPosition(QPointF(20, 20));
        ours->setPosition(QPointF(20, 140));
        const QImage expected = shown(qtRect->position(), look.size);
        const QImage mine = shown(ours->position(), look.size);
        // The same pixels, but for a step of rounding in a thin bar's ends.
        EXPECT_LE(largestDifference(expected, mine), 8)
            << look.size.width() << "x" << look.size.height() << " r " << look.radius;
    }
}

TEST_F(RoundRectTest, FollowsItsColourSizeAndBorderAndShowsNothingWhenClear)
{
    RoundRect box(window->contentItem());
    box.setPosition(QPointF(30, 30));
    box.setSize(QSizeF(100, 50));
    box.setRadius(10);
    box.setColor(QColor(0xff, 0, 0));
    EXPECT_EQ(window->grabWindow().pixel(80, 55), qRgb(0xff, 0, 0));
    EXPECT_EQ(window->grabWindow().pixel(30, 30), qRgb(0xff, 0xff, 0xff)) << "the corner stays clear";

    box.setColor(QColor(0, 0, 0xff));
    box.setSize(QSizeF(300, 120));
    EXPECT_EQ(window->grabWindow().pixel(320, 140), qRgb(0, 0, 0xff)) << "the whole new size is drawn";

    // A border's width alone draws a black outline, as Rectangle's does.
    box.border()->setWidth(3);
    EXPECT_EQ(window->grabWindow().pixel(180, 31), qRgb(0, 0, 0));
    EXPECT_EQ(window->grabWindow().pixel(180, 34), qRgb(0, 0, 0xff));

    box.setColor(Qt::transparent);
    box.border()->setColor(Qt::transparent);
    EXPECT_EQ(window->grabWindow().pixel(180, 31), qRgb(0xff, 0xff, 0xff));
}

TEST(RoundCutTest, CutsTheAxesLongEnoughForTwoCornersAndAPixel)
{
    const QColor fill(Qt::white);
    struct Case {
        QSizeF size;
        qreal radius;
        qreal dpr;
        int corner;
        QSize picture;
        bool cutX, cutY;
    };
    const Case cases[] = {
        {{200, 80}, 12, 1, 12, {25, 25}, true, true},  {{200, 80}, 12, 2, 24, {49, 49}, true, true},
        {{96, 28}, 14, 1, 14, {29, 28}, true, false},  // a pill keeps its whole height
        {{20, 20}, 10, 1, 10, {20, 20}, false, false}, // a circle is painted whole
        {{60, 40}, 90, 1, 20, {41, 40}, true, false},  // the radius is limited to half the side
        {{120, 30}, 0, 1, 1, {3, 3}, true, true},
    };
    for (const Case &c : cases) {
        const RoundCut cut = roundCut(c.size, fill, c.radius, Qt::black, 0, c.dpr);
        EXPECT_EQ(cut.corner, c.corner) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(cut.picture, c.picture) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(cut.cutX, c.cutX);
        EXPECT_EQ(cut.cutY, c.cutY);
    }
    // Boxes of one look and other sizes share the picture; a whole axis's length is part of the look.
    EXPECT_EQ(roundCut({200, 80}, fill, 12, Qt::black, 0, 1).look, roundCut({640, 33}, fill, 12, Qt::black, 0, 1).look);
    EXPECT_FALSE(roundCut({96, 28}, fill, 14, Qt::black, 0, 1).look ==
                 roundCut({96, 30}, fill, 14, Qt::black, 0, 1).look);
}

TEST_F(RoundRectTest, HoldsLessThanRectanglesForAListOfCards)
{
    // Two hundred cards of one look, drawn once, then what they hold.
    const Look look{{160, 44}, 12, QColor(0x3a, 0x6e, 0xa5), QColor(0, 0, 0, 30), 1};
    auto held = [&](auto make) {
        window->grabWindow();
        const size_t before = test::heapInUse();
        std::vector<std::unique_ptr<QQuickItem>> cards;
        for (int i = 0; i < 200; ++i) {
            cards.push_back(make(look));
            cards.back()->setPosition(QPointF((i % 4) * 170, (i / 4) * 5));
        }
        window->grabWindow();
        const size_t after = test::heapInUse();
        return after > before ? after - before : 0;
    };
    const size_t rectangles = held([&](const Look &l) { return rectangle(l); });
    const size_t ours = held([&](const Look &l) -> std::unique_ptr<QQuickItem> { return roundRect(l); });
    // A Rectangle keeps a corner picture and its paint engine (some KiB each).
    EXPECT_LT(ours * 4, rectangles) << "round rects " << ours << " B, rectangles " << rectangles << " B";
}

} // namespace
} // namespace orvane
