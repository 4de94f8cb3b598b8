// A room left alone draws nothing: once its rows are laid out and nothing
// arrives, the window asks for no frame.

#include "features/chat/application/room/chat_page_controller.h"
#include "hall_page_fixture.h"

#include <QQuickWindow>
#include <QSignalSpy>

#include <algorithm>
#include <chrono>

namespace orvane::test {
namespace {

using namespace orvane::chat;

class RoomIdlePageTest : public HallPageTest {
protected:
    // count messages of one line each; with bursts, texts of one to four
    // lines in bursts of five a minute apart with an hour between them, so
    // that rows differ in height and every burst has its time label.
    void seed(int count, bool bursts)
    {
        const Clock::TimePoint start = Clock::instance().now() - std::chrono::hours(count / 5 + 1);
        for (int i = 0; i < count; ++i) {
            FakeChatDraft d;
            QString text = QStringLiteral("旧消息 %1").arg(i);
            if (bursts) {
                for (int line = 0; line < i % 4; ++line)
                    text += QStringLiteral("\n这一条消息比上一条长一些，占了好几行。");
                d.createdAt = start + std::chrono::hours(i / 5) + std::chrono::minutes(i % 5);
            }
            d.body = boost::json::object{{"text", text.toStdString()}};
            chat().append(*chat().conversation(hall), member->id, d, false);
        }
    }
};

struct IdleRoom {
    int messages;
    int unread;
    bool bursts;
};

class RoomIdleSizes : public RoomIdlePageTest, public ::testing::WithParamInterface<IdleRoom> {};

// A long room (its history end, with a spinner for the older pages, lies
// above the view), a short one (the end's card in view), and a long room of
// rows of many heights that opens at its first unread message, far from the
// newest end.
TEST_P(RoomIdleSizes, AnOpenedRoomLeftAloneDrawsNoFrame)
{
    const auto [messages, unread, bursts] = GetParam();
    seed(messages, bursts);
    chat().hallOf(spaceId).lastReadSeq.insert(me->id, chat().hallOf(spaceId).lastSeq - unread);
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatPage"),
                                 {{QStringLiteral("conversationId"), hall}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    const int shown = std::min(messages, 40);
    ASSERT_TRUE(page.waitUntil([&] {
        QQuickItem *list = page.find(QStringLiteral("chatRoomList"));
        return list && list->property("count").toInt() - 1 >= shown;
    }));
    // Entrances, the scroll to the newest end and the first answers settle.
    page.waitUntil([] { return false; }, 2500);

    QSignalSpy swapped(&page.window(), &QQuickWindow::frameSwapped);
    page.waitUntil([] { return false; }, 2000);
    EXPECT_EQ(swapped.count(), 0) << "still running:\n" << page.runningObjects().join(QLatin1Char('\n')).toStdString();
    // The list has no current row: the view's stand-in highlight would glide
    // after it, which no running animation of ours shows.
    QQuickItem *list = page.find(QStringLiteral("chatRoomList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("currentIndex").toInt(), -1);
    EXPECT_EQ(list->property("highlightItem").value<QQuickItem *>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomIdleSizes,
                         ::testing::Values(IdleRoom{60, 0, false}, IdleRoom{2, 0, false}, IdleRoom{120, 30, true}));

} // namespace
} // namespace orvane::test
