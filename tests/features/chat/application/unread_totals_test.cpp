// The unread totals: raised by messages that count, reloaded 300 ms after a
// signal, and only the newest reload's answer applies.
#include "chat_routes_fixture.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/application/chat_unread_controller.h"

namespace orvane::test {
namespace {

using namespace orvane::chat;

// The tests set unread to choose what the fake service answers to the count route, and change it
// between loads to tell one answer from another.
class UnreadTotalsTest : public ChatRoutesTest {
protected:
    ChatUnreadController *openTotals()
    {
        ChatUnreadController *totals = open(chatUnreadProvider);
        EXPECT_TRUE(waitUntil([&] { return totals->state().hasValue(); }));
        return totals;
    }
    // Includes the first load, so the tests compare with an earlier count instead of a fixed
    // number.
    int gets() const { return service.requestCount("/conversations/unread-count", "GET"); }
};

TEST_F(UnreadTotalsTest, MessagesThatCountRaiseTheTotalAtOnce)
{
    unread = {{"messages", 4}, {"friendRequests", 2}};
    connectRealtime();
    ChatUnreadController *totals = openTotals();
    EXPECT_EQ(totals->messages(), 4);
    EXPECT_EQ(totals->friendRequests(), 2);
    const int before = gets();

    // Someone else's message in a room that is neither open nor muted: 4 becomes 5 locally,
    // without asking the service.
    chatMessage("c1", message("a", "c1", 1, "u-x", "2026-03-07T10:00:00Z"));
    EXPECT_EQ(totals->messages(), 5);
    // Mine, in the open room, in a muted conversation: nothing, and no reload.
    chatMessage("c1", message("b", "c1", 2, owner->id.toUtf8().constData(), "2026-03-07T10:00:00Z"));
    activeConversationId().set(QStringLiteral("c2"));
    chatMessage("c2", message("c", "c2", 1, "u-x", "2026-03-07T10:00:00Z"));
    // The open room and the muted set live outside the controller. Each is reset at once so that
    // it cannot hide a later message; the push has been handled by then, as the immediate check of
    // 5 above also assumes.
    activeConversationId().set(std::nullopt);
    mutedConversationIds().set({QStringLiteral("c3")});
    chatMessage("c3", message("d", "c3", 1, "u-x", "2026-03-07T10:00:00Z"));
    mutedConversationIds().set({});
    EXPECT_EQ(totals->messages(), 5);
    EXPECT_EQ(totals->friendRequests(), 2);
    // Far beyond the 300 ms delay, so a reload scheduled by any of these messages would have been
    // counted.
    clock.advance(1000);
    settle(50);
    EXPECT_EQ(gets(), before);

    // A read mark and an edit reload the totals 300 ms after the last of them.
    unread = {{"messages", 1}, {"friendRequests", 2}};
    push({{"kind", "chat_read"}, {"conversationId", "c1"}, {"lastReadSeq", 2}});
    // The second signal restarts the delay. The mark comes at 0 ms and the edit at 200 ms, so the
    // reload is due at 500 ms, not 300: nothing at 499, one request after the last millisecond.
    clock.advance(200);
    chatMessage("c1", message("a", "c1", 1, "u-x", "2026-03-07T10:00:00Z"), "chat_message_updated");
    clock.advance(299);
    settle(50);
    EXPECT_EQ(gets(), before);
    clock.advance(1);
    ASSERT_TRUE(service.waitForRequests(before + 1, 5000, "/conversations/unread-count", "GET"));
    ASSERT_TRUE(waitUntil([&] { return totals->messages() == 1; }));

    // Friends changed: a reload too. A failed one keeps the totals.
    service.serverError(500, onRoute("GET", "/conversations/unread-count"), 1);
    push({{"kind", "friends_changed"}});
    clock.advance(300);
    ASSERT_TRUE(service.waitForRequests(before + 2, 5000, "/conversations/unread-count", "GET"));
    settle(50);
    EXPECT_EQ(totals->messages(), 1);
    EXPECT_TRUE(totals->error().isEmpty());
}

// Two reloads overlap and their answers come back in reverse order. The older one must be dropped
// although it arrives last.
TEST_F(UnreadTotalsTest, OnlyTheNewestReloadApplies)
{
    ChatUnreadController *totals = openTotals();
    unread = {{"messages", 3}, {"friendRequests", 0}};
    // The delays are used up in request order: the first refresh waits 2000 ms, the second is
    // answered at once.
    unreadDelays.enqueue(2000);
    unreadDelays.enqueue(0);
    auto slow = totals->refresh();
    // Lets the first request reach the service while unread still says 3, so that the two answers
    // differ.
    settle(50);
    unread = {{"messages", 7}, {"friendRequests", 1}};
    runUntil(totals->refresh());
    EXPECT_EQ(totals->messages(), 7);
    // Now the held answer with 3 arrives; the total must stay at 7.
    clock.advance(2000);
    runUntil(std::move(slow));
    settle(20);
    EXPECT_EQ(totals->messages(), 7);
    EXPECT_EQ(totals->friendRequests(), 1);
}

TEST_F(UnreadTotalsTest, AFirstLoadShowsItsFailure)
{
    service.serverError(500, onRoute("GET", "/conversations/unread-count"), 1);
    ChatUnreadController *totals = open(chatUnreadProvider);
    // Waits for loading to end, since a failed first load never has a value.
    ASSERT_TRUE(waitUntil([&] { return !totals->loading(); }));
    EXPECT_FALSE(totals->hasValue());
    EXPECT_FALSE(totals->error().isEmpty());
}

} // namespace
} // namespace orvane::test
