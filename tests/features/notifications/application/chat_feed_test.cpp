// The chat feed: one read of a chat event serves the room, the conversation
// list, the unread totals and the banner host; an event whose message does not
// read is refused once, with its field path, and reaches none of them.
#include "features/chat/api/active_conversation.h"
#include "features/chat/api/chat_feed.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/room_fixture.h"
#include "features/notifications/application/banner_host_controller.h"
#include "features/notifications/application/notification_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/log_capture.h"

namespace orvane::test {
namespace {

using Kind = notifications::BannerHostController::Kind;

// Adds the chat and notification providers to the room fixture. Each controller a test opens is
// watched in the same container, so one posted message can be followed through all of them.
class ChatFeedTest : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        registerOrvaneProviders(container.registry());
        notifications::registerNotificationProviders(container.registry());
    }
    void TearDown() override
    {
        // These two values are reached through free functions, not through the container, so they
        // are put back by hand; otherwise one test's values could show up in the next.
        activeConversationId().set(std::nullopt);
        mutedConversationIds().set({});
        RoomTest::TearDown();
    }
    template <typename P> auto *open(const P &provider)
    {
        // The watch is kept in the fixture so that the provider stays subscribed after this call
        // returns; the caller gets a plain pointer it does not own.
        watches.push_back(container.watch(provider));
        return container.notifier(provider);
    }
    // Needs a list that has loaded, since it reads the value directly. The row belongs to the
    // list's current state, so look it up again after each event instead of keeping the pointer.
    const Conversation *hallRow(ConversationsController *list) const
    {
        for (const Conversation &c : list->state().value())
            if (c.id == hall)
                return &c;
        return nullptr;
    }
    static bool roomHas(const ChatRoomController *room, const QString &id)
    {
        for (const ChatMessage &m : room->current().messages())
            if (m.id == id)
                return true;
        return false;
    }
};

TEST_F(ChatFeedTest, OneReadReachesEverySubscriberAndAnUnreadableEventNone)
{
    connectRealtime();
    ChatRoomController *room = openRoom();
    auto *list = open(conversationsProvider);
    auto *unread = open(chatUnreadProvider);
    auto *banner = open(notifications::bannerHostProvider);
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue() && unread->state().hasValue(); }));
    ASSERT_TRUE(hallRow(list));
    const auto feed = container.read(chatFeedProvider);
    // Later checks compare against this count, so they hold whatever the fixture had unread.
    const int unreadBefore = unread->messages();

    const FakeChatMessage posted = chat().postAs(hall, member->id, QStringLiteral("晚上好"));
    settle();
    EXPECT_EQ(feed->reads(), 1) << "one read for every subscriber";
    EXPECT_EQ(feed->refusals(), 0);
    EXPECT_TRUE(roomHas(room, posted.id));
    ASSERT_TRUE(hallRow(list)->lastMessage);
    EXPECT_EQ(hallRow(list)->lastMessage->id, posted.id);
    EXPECT_EQ(unread->messages(), unreadBefore + 1);
    EXPECT_EQ(banner->kind(), Kind::Chat);
    EXPECT_EQ(banner->banner().key, posted.id);
    EXPECT_EQ(banner->banner().text, QStringLiteral("晚上好"));
    // Without this the first banner would still be up, and the final check for no banner could not
    // show that the bad event raised none.
    banner->dismiss();

    // The same message under another id, with a seq that is no number.
    boost::json::object bad = chat().messageJson(hallConversation(), posted);
    // A fresh id lets the room check below tell this message from the one already shown.
    bad["id"] = "m-unreadable";
    bad["seq"] = "x";
    LogCapture log;
    // Sent straight to the open connection, because a message posted through the chat service
    // would carry a proper seq.
    service.realtime().sendTo(service.realtime().latestOpenId(),
                              boost::json::object{{"kind", "chat_message"},
                                                  {"conversationId", hall.toStdString()},
                                                  {"orvaneId", spaceId.toStdString()},
                                                  {"message", bad}});
    settle();
    // A refused event still counts as a read: two reads, one refusal.
    EXPECT_EQ(feed->reads(), 2);
    EXPECT_EQ(feed->refusals(), 1);
    int mentions = 0;
    for (const QString &line : log.texts())
        mentions += line.contains(QStringLiteral("message.seq")) ? 1 : 0;
    // Exactly one line, so the refusal is not logged again for each subscriber.
    EXPECT_EQ(mentions, 1) << log.joined().toStdString();
    EXPECT_FALSE(roomHas(room, QStringLiteral("m-unreadable")));
    EXPECT_EQ(hallRow(list)->lastMessage->id, posted.id);
    EXPECT_EQ(unread->messages(), unreadBefore + 1);
    EXPECT_EQ(banner->kind(), Kind::None);
}

} // namespace
} // namespace orvane::test
