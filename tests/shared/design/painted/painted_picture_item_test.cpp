/*
 * Compares a PaintedPictureItem with a QQuickPaintedItem that draws the same sample. Both sit in
 * one software-rendered window, and grabbing it renders a frame, which is when pending paints
 * happen. The paint counter then tells which changes cause a new picture and which do not.
 */
#include "shared/design/painted/painted_picture_item.h"
#include "support/software_window.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// Antialiased curves, a text and a hairline: what the rows' painted items draw.
void paintSample(QPainter *painter, QSizeF size)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 9, 9);
    painter->fillPath(outline, QColor(0x3a, 0x6e, 0xa5, 200));
    painter->setPen(QPen(QColor(0xc8, 0x9b, 0x3c), 0.7));
    painter->drawLine(QPointF(4, size.height() / 2), QPointF(size.width() - 4, size.height() / 3));
    QFont font;
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, QStringLiteral("12:30 昨天"));
}

// Counts its paints, so a test can tell a repaint from a picture that was reused.
class Sample : public PaintedPictureItem {
public:
    using PaintedPictureItem::PaintedPictureItem;
    void paint(QPainter *painter) override
    {
        ++paints;
        // Rounded to whole pixels, as in Twin, so that both draw the same shape: 120.4 x 33.6
        // becomes 120 x 34.
        paintSample(painter, QSizeF(qRound(width()), qRound(height())));
    }
    int paints = 0;
};

// The reference: the same drawing through Qt's own painted item.
class Twin : public QQuickPaintedItem {
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    void paint(QPainter *painter) override { paintSample(painter, QSizeF(qRound(width()), qRound(height()))); }
};

class PaintedPictureItemTest : public ::testing::Test {
protected:
    void SetUp() override { window = test::showSoftwareWindow(); }
    // Renders a frame and cuts out the item's box. The item must be a direct child of the content
    // item, since its position is taken as the window's.
    QImage shown(const QQuickItem &item)
    {
        return window->grabWindow().copy(item.position().toPoint().x(), item.position().toPoint().y(),
                                         qRound(item.width()), qRound(item.height()));
    }
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(PaintedPictureItemTest, ShowsThePixelsOfAPaintedItemAtEverySizeAndRepaintsOnChange)
{
    // Declared in the test body, the items are gone before the fixture releases the window.
    Sample sample(window->contentItem());
    Twin twin(window->contentItem());
    for (bool antialiased : {true, false}) {
        sample.setAntialiasing(antialiased);
        twin.setAntialiasing(antialiased);
        for (const QSizeF size : {QSizeF(180, 40), QSizeF(120.4, 33.6), QSizeF(36, 36), QSizeF(301.5, 80.5)}) {
            sample.setPosition(QPointF(10, 10));
            sample.setSize(size);
            // Far enough down not to overlap: the tallest sample ends at 10 + 80.5.
            twin.setPosition(QPointF(10, 150));
            twin.setSize(size);
            // Read before the grab, because the grab is what makes the item paint.
            const int paints = sample.paints;
            const QImage mine = shown(sample);
            EXPECT_EQ(mine, shown(twin)) << size.width() << "x" << size.height() << " antialiased " << antialiased;
            EXPECT_GT(sample.paints, paints) << "a new size paints a new picture";
            EXPECT_EQ(sample.pictureSize(), QSize(qRound(size.width()), qRound(size.height())));
        }
    }
    // An update paints again; a move does not.
    int paints = sample.paints;
    sample.update();
    window->grabWindow();
    // Exactly one more: the update must neither be lost nor paint twice.
    EXPECT_EQ(sample.paints, paints + 1);
    paints = sample.paints;
    sample.setPosition(QPointF(14, 12));
    window->grabWindow();
    EXPECT_EQ(sample.paints, paints);

    // Without a size there is no picture at all.
    sample.setSize(QSizeF(0, 30));
    window->grabWindow();
    EXPECT_TRUE(sample.pictureSize().isEmpty());
}

TEST_F(PaintedPictureItemTest, PaintsAtThePixelRatioItIsAskedFor)
{
    // Has no parent and no window; paintedPicture() is called directly.
    Sample sample;
    sample.setSize(QSizeF(50.4, 20));
    const QImage picture = sample.paintedPicture(2);
    // The size is rounded before it is scaled: 50.4 becomes 50, then 100. Scaling first would give
    // 100.8 and so 101.
    EXPECT_EQ(picture.size(), QSize(100, 40));
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the rounded corner stays clear";
    // At ratio 2 this pixel is the point (25, 15) of the item, well inside the fill.
    EXPECT_GT(qAlpha(picture.pixel(50, 30)), 0);
}

} // namespace
} // namespace orvane
