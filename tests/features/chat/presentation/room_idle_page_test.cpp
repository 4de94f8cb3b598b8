// A room left alone draws nothing: once its rows are laid out and nothing
// arrives, the window asks for no frame.

#include "features/chat/application/room/chat_page_controller.h"
#include "hall_page_fixture.h"

#include <QQuickWindow>
#include <QSignalSpy>

#include <algorithm>

namespace orvane::test {
namespace {

using namespace orvane::chat;

class RoomIdlePageTest : public HallPageTest {
protected:
    void seed(int count)
    {
        for (int i = 0; i < count; ++i) {
            FakeChatDraft d;
            d.body = boost::json::object{{"text", QStringLiteral("旧消息 %1").arg(i).toStdString()}};
            chat().append(*chat().conversation(hall), member->id, d, false);
        }
    }
};

class RoomIdleSizes : public RoomIdlePageTest, public ::testing::WithParamInterface<int> {};

// A long room (its history end, with a spinner for the older pages, lies
// above the view) and a short one (the end's card in view).
TEST_P(RoomIdleSizes, AnOpenedRoomLeftAloneDrawsNoFrame)
{
    const int messages = GetParam();
    seed(messages);
    chat().hallOf(spaceId).lastReadSeq.insert(me->id, chat().hallOf(spaceId).lastSeq);
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatPage"),
                                 {{QStringLiteral("conversationId"), hall}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    const int shown = std::min(messages, 40);
    ASSERT_TRUE(page.waitUntil([&] {
        QQuickItem *list = page.find(QStringLiteral("chatRoomList"));
        return list && list->property("count").toInt() - 1 == shown;
    }));
    // Entrances, the scroll to the newest end and the first answers settle.
    page.waitUntil([] { return false; }, 2500);

    QSignalSpy swapped(&page.window(), &QQuickWindow::frameSwapped);
    page.waitUntil([] { return false; }, 2000);
    EXPECT_EQ(swapped.count(), 0) << "still running:\n" << page.runningObjects().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomIdleSizes, ::testing::Values(60, 2));

} // namespace
} // namespace orvane::test
