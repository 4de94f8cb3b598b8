/*
 * Renders ChatRowBubble items in a window and checks two things: that each bubble's pixels match
 * paintChatBubble at the same size, and how many shared pictures exist at a given moment. add()
 * puts a look onto a new bubble inside the fixture's window, and grabWindow() then drives the
 * render that makes or frees pictures. Picture counts taken after a change are therefore read only
 * after another grab.
 */
#include "features/chat/presentation/room/rows/chat_row_bubble.h"
#include "support/software_window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::chat {
namespace {

class ChatRowBubbleTest : public ::testing::Test {
protected:
    void SetUp() override { window = orvane::test::showSoftwareWindow(); }
    // Every field the painted outline depends on has to be passed on here, because the test hands
    // the whole look to paintChatBubble; a setter left out would show up as a pixel difference.
    ChatRowBubble *add(const ChatBubbleLook &look, QRectF rect)
    {
        auto *bubble = new ChatRowBubble(window->contentItem());
        bubble->setColor(look.color);
        bubble->setTopLeft(look.topLeft);
        bubble->setTopRight(look.topRight);
        bubble->setBottomRight(look.bottomRight);
        bubble->setBottomLeft(look.bottomLeft);
        bubble->setBorderColor(look.borderColor);
        bubble->setBorderWidth(look.borderWidth);
        bubble->setShadowColor(look.shadowColor);
        bubble->setShadowOffset(look.shadowOffset);
        bubble->setShadowBlur(look.shadowBlur);
        bubble->setPosition(rect.topLeft());
        bubble->setSize(rect.size());
        return bubble;
    }
    // Returns the largest gap in any one colour channel at any pixel, so (10, 20, 30) against (12,
    // 20, 25) gives 5. Alpha is not compared, and both images must have the same size because only
    // a's bounds are walked.
    static int largestDifference(const QImage &a, const QImage &b)
    {
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
            }
        return worst;
    }

    std::unique_ptr<QQuickWindow> window;
};

// The looks the room draws: an own bubble, someone else's (hairline border),
// a highlighted one, a quote box, and corners tightened within a group.
std::vector<ChatBubbleLook> roomLooks()
{
    ChatBubbleLook own{QColor(0x3a, 0x6e, 0xa5), 20, 6, 4, 20, Qt::transparent, 0, QColor(0x3a, 0x6e, 0xa5, 61), 4, 12};
    ChatBubbleLook other{QColor(0xfb, 0xf8, 0xf3), 6, 20, 20, 4, QColor(0, 0, 0, 30), 1, QColor(0, 0, 0, 10), 2, 8};
    ChatBubbleLook highlighted = other;
    highlighted.borderColor = QColor(0xc8, 0x9b, 0x3c, 178);
    highlighted.borderWidth = 1.4;
    ChatBubbleLook quote{QColor(0xfb, 0xf8, 0xf3, 235), 12, 12, 12, 12, Qt::transparent, 0, QColor(0, 0, 0, 13), 1, 6};
    return {own, other, highlighted, quote};
}

TEST_F(ChatRowBubbleTest, EverySizeLooksAsThePaintedOutlineOfThatSize)
{
    // Wide and tall bubbles come from the shared picture, narrow ones paint
    // their own; each must match the outline painted at its own size.
    const QList<QSizeF> sizes{{300, 70}, {181, 53}, {96, 190}, {44, 60}, {30, 30}};
    for (const ChatBubbleLook &look : roomLooks()) {
        for (const QSizeF size : sizes) {
            ChatRowBubble *bubble = add(look, QRectF(QPointF(20, 20), size));
            // The crop is the bubble's own rectangle, so shadow that falls outside it is not
            // compared. Item coordinates serve as image pixels here, which holds at a device pixel
            // ratio of 1.
            const QImage shown = window->grabWindow().copy(20, 20, int(size.width()), int(size.height()));
            QImage painted(shown.size(), QImage::Format_ARGB32_Premultiplied);
            // White is the default colour of a QQuickWindow, so rounded corners and translucent
            // fills blend over the same ground in both images.
            painted.fill(Qt::white);
            // The painter is a temporary, so it has finished with the image before the next
            // statement reads it.
            QPainter(&painted).drawImage(0, 0, paintChatBubble(look, size, 1));
            EXPECT_LE(largestDifference(shown.convertToFormat(painted.format()), painted), 3)
                << "size " << size.width() << "x" << size.height() << " radius " << look.topLeft << " shared "
                << bubble->sharesPicture();
            // The next bubble goes to the same spot, so this one must be gone before the next
            // grab.
            delete bubble;
        }
    }
}

TEST_F(ChatRowBubbleTest, BubblesOfOneLookAndHeightShareOnePictureThatGoesWithTheLast)
{
    const ChatBubbleLook look = roomLooks().front();
    const int before = ChatRowBubble::sharedPictureCount(); // pictures of other windows still open
    QList<ChatRowBubble *> bubbles;
    for (int i = 0; i < 4; ++i)
        bubbles.append(add(look, QRectF(10, 10 + 60 * i, 150 + 40 * i, 60)));
    bubbles.append(add(look, QRectF(10, 250, 200, 44))); // another height
    bubbles.append(add(look, QRectF(250, 10, 30, 60)));  // too narrow: its own picture
    window->grabWindow();
    EXPECT_TRUE(bubbles[0]->sharesPicture());
    EXPECT_FALSE(bubbles.back()->sharesPicture());
    // The four bubbles 60 high share one picture at widths 150 to 270, and the one 44 high adds
    // the second. The narrow one is not counted.
    EXPECT_EQ(ChatRowBubble::sharedPictureCount(), before + 2);

    ChatBubbleLook other = look;
    other.color = Qt::red;
    // Three bubbles still use the old picture, so it stays and the count rises to three instead of
    // holding at two.
    bubbles[1]->setColor(other.color); // a new look: a picture of its own
    window->grabWindow();
    EXPECT_EQ(ChatRowBubble::sharedPictureCount(), before + 3);

    qDeleteAll(bubbles);
    window->grabWindow(); // the next sync frees the items' nodes
    EXPECT_EQ(ChatRowBubble::sharedPictureCount(), before);
}

} // namespace
} // namespace orvane::chat
