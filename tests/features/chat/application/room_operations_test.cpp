#include "room_fixture.h"

#include "features/chat/api/active_conversation.h"

namespace orvane::test {
namespace {

class RoomOperationsTest : public RoomTest {};

QStringList pinIds(const ChatRoomState &s)
{
    QStringList out;
    for (const PinnedMessage &p : s.pins)
        out << p.messageId;
    return out;
}

// Ten pins held: an eleventh shows first at once (ten at most), and the
// service's refusal puts the previous ten back, as the reload confirms.
TEST_F(RoomOperationsTest, EleventhPinRevertsToTheTenOnRefusal)
{
    seedMessages(12);
    FakeConversation &c = hallConversation();
    for (int i = 0; i < 10; ++i)
        c.pins.prepend({c.messages[i].id, owner->id, clock.now()});
    auto *room = openRoom();
    ASSERT_TRUE(waitUntil([&] { return room->current().pins.size() == 10; }));
    const QStringList before = pinIds(room->current());
    const ChatMessage eleventh = room->current().rows->confirmed()[11];

    auto pinning = room->setPinned(eleventh, true);
    EXPECT_EQ(room->current().pins.size(), 10);
    EXPECT_EQ(room->current().pins.front().messageId, eleventh.id);
    QString code;
    try {
        run(std::move(pinning));
    } catch (const ApiException &e) {
        code = e.code();
    }
    EXPECT_EQ(code, "CHAT_PIN_LIMIT_REACHED");
    EXPECT_EQ(pinIds(room->current()), before);
    const int loads = service.requestCount("/conversations/{id}/pins", "GET");
    clock.advance(ChatRoomController::kPinsDelayMs);
    ASSERT_TRUE(waitUntil([&] { return service.requestCount("/conversations/{id}/pins", "GET") == loads + 1; }));
    settle(50);
    EXPECT_EQ(pinIds(room->current()), before);
}

// A failed reaction toggle puts back the reactions only: a recall merged
// while it was on its way stays.
TEST_F(RoomOperationsTest, FailedReactionAfterARecallKeepsTheRecall)
{
    connectRealtime();
    chat().postAs(hall, member->id, QStringLiteral("会撤回的"));
    auto *room = openRoom();
    const ChatMessage message = room->current().rows->confirmed().back();
    const FaultScope reactions = onRoute("PUT", QStringLiteral("/conversations/{id}/messages/{mid}/reactions/{key}"));
    service.delayResponses(1000, reactions, 1);
    service.serverError(500, reactions, 1);
    auto toggling = room->toggleReaction(message, ChatReaction::of(ChatEmoji::fire), owner->id);
    ASSERT_EQ(room->current().rows->findConfirmed(message.id)->reactions.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(reactions.pattern, "PUT") == 1; }));
    FakeConversation &c = hallConversation();
    chat().recall(c, *c.message(message.id), member->id);
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->findConfirmed(message.id)->recalled; }));
    clock.advance(1000);
    QString code;
    try {
        run(std::move(toggling));
    } catch (const ApiException &e) {
        code = e.code();
    }
    EXPECT_FALSE(code.isEmpty());
    const ChatMessage *now = room->current().rows->findConfirmed(message.id);
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->recalled);
    EXPECT_TRUE(now->reactions.isEmpty());
}

// Clearing keeps the rows being sent and what came after the cleared seq;
// paging back stops and the cached pages go.
TEST_F(RoomOperationsTest, ClearHistoryKeepsPendingRowsAndLaterMessages)
{
    seedMessages(50);
    connectRealtime();
    auto *room = openRoom();
    chat().failNthSend(1, 403, QStringLiteral("CHAT_MUTED"));
    EXPECT_EQ(failureOf(room->sendText(QStringLiteral("没发出去"), me, {})), "CHAT_MUTED");
    ASSERT_TRUE(ChatRepository(api).peekMessages(hall));

    run(room->clearHistory());
    EXPECT_TRUE(room->current().rows->confirmed().empty());
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    EXPECT_TRUE(room->current().rows->pending().front().failed);
    EXPECT_FALSE(room->current().hasMoreBefore);
    EXPECT_FALSE(ChatRepository(api).peekMessages(hall));
    run(room->loadOlder());
    EXPECT_TRUE(room->current().rows->confirmed().empty());

    chat().postAs(hall, member->id, QStringLiteral("清空之后"));
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->confirmed().size() == 1; }));
    EXPECT_EQ(room->current().rows->confirmed().front().text(), QStringLiteral("清空之后"));
    EXPECT_EQ(room->current().rows->pending().size(), 1u);
}

// Hiding that the service refuses puts back the newest copy seen meanwhile.
TEST_F(RoomOperationsTest, RefusedHideRestoresTheNewestCopyInItsPlace)
{
    seedMessages(3);
    connectRealtime();
    auto *room = openRoom();
    const ChatMessage middle = room->current().rows->confirmed()[1];
    const FaultScope hiding = onRoute("DELETE", QStringLiteral("/conversations/{id}/messages/{mid}"));
    service.delayResponses(1000, hiding, 1);
    service.serverError(500, hiding, 1);
    auto hidingTask = room->hide(middle);
    EXPECT_FALSE(room->current().rows->findConfirmed(middle.id));
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(hiding.pattern, "DELETE") == 1; }));
    FakeConversation &c = hallConversation();
    chat().recall(c, *c.message(middle.id), member->id);
    settle(100);
    EXPECT_FALSE(room->current().rows->findConfirmed(middle.id)); // still hidden meanwhile
    clock.advance(1000);
    EXPECT_FALSE(failureOf(std::move(hidingTask)).isEmpty());
    ASSERT_EQ(room->current().rows->confirmed().size(), 3u);
    EXPECT_EQ(room->current().rows->confirmed()[1].id, middle.id);
    EXPECT_TRUE(room->current().rows->confirmed()[1].recalled);
}

// A hidden message stays gone at the next opening: the room's cached page
// is written without it, and the revalidation has nothing to bring back.
TEST_F(RoomOperationsTest, HiddenMessageStaysHiddenWhenTheRoomOpensAgain)
{
    seedMessages(3);
    connectRealtime();
    auto *room = openRoom();
    ASSERT_TRUE(ChatRepository(api).peekMessages(hall)); // the page the room first loaded
    const QString hidden = room->current().rows->confirmed()[1].id;
    run(room->hide(room->current().rows->confirmed()[1]));
    closeRooms();

    watches.push_back(container.watch(chatRoomProvider(hall)));
    auto *again = container.notifier(chatRoomProvider(hall));
    ASSERT_TRUE(again->hasState());
    EXPECT_TRUE(again->current().conversationFromCache);
    EXPECT_EQ(again->current().rows->confirmed().size(), 2u);
    EXPECT_FALSE(again->current().rows->findConfirmed(hidden));
    ASSERT_TRUE(waitUntil([&] { return !again->current().conversationFromCache; }));
    settle(100);
    EXPECT_EQ(again->current().rows->confirmed().size(), 2u);
    EXPECT_FALSE(again->current().rows->findConfirmed(hidden));
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

// Muting changes the app-wide muted set at once and the room's conversation.
TEST_F(RoomOperationsTest, MutingUpdatesTheAppWideSetAndTheConversation)
{
    auto *room = openRoom();
    run(room->setMuted(true));
    EXPECT_TRUE(mutedConversationIds().value().contains(hall));
    settle(100); // the list's reload that follows agrees
    EXPECT_TRUE(room->current().conversation.muted);
    run(room->setMuted(false));
    EXPECT_FALSE(mutedConversationIds().value().contains(hall));
    EXPECT_FALSE(room->current().conversation.muted);
    settle(100);
    EXPECT_FALSE(mutedConversationIds().value().contains(hall));
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

// A pin refused after a pins load has replaced the list keeps the loaded
// list (what the service and the cached pins hold), not the one it started from.
TEST_F(RoomOperationsTest, RefusedPinAfterAReloadKeepsTheServicesPins)
{
    seedMessages(3);
    connectRealtime();
    FakeConversation &c = hallConversation();
    c.pins.prepend({c.messages[0].id, owner->id, clock.now()});
    auto *room = openRoom();
    ASSERT_TRUE(waitUntil([&] { return room->current().pins.size() == 1; }));
    const FaultScope pinning = onRoute("POST", QStringLiteral("/conversations/{id}/pins"));
    service.delayResponses(1000, pinning, 1);
    service.serverError(500, pinning, 1);
    auto task = room->setPinned(room->current().rows->confirmed()[2], true);
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(pinning.pattern, "POST") == 1; }));
    c.pins.prepend({c.messages[1].id, member->id, clock.now()}); // another member's pin
    chat().publishPinsChanged(c, QStringLiteral("PINNED"), c.messages[1].id);
    settle(50);
    clock.advance(ChatRoomController::kPinsDelayMs);
    ASSERT_TRUE(waitUntil([&] {
        return room->current().pins.size() == 2 && !room->current().pins.isEmpty() &&
               room->current().pins.front().messageId == c.messages[1].id;
    }));
    clock.advance(1000);
    EXPECT_FALSE(failureOf(std::move(task)).isEmpty());
    const QStringList expected{c.messages[1].id, c.messages[0].id};
    EXPECT_EQ(pinIds(room->current()), expected);
    clock.advance(ChatRoomController::kPinsDelayMs);
    settle(100);
    EXPECT_EQ(pinIds(room->current()), expected);
    const auto cached = run(ChatRepository(api).pins(hall));
    ASSERT_EQ(cached.size(), 2);
    EXPECT_EQ(cached.front().messageId, expected.front());
}

// Two toggles that both fail end as the service holds the message: the
// second one's undo goes back past the first one's guess.
TEST_F(RoomOperationsTest, TwoFailedReactionTogglesLeaveTheServicesReactions)
{
    chat().postAs(hall, member->id, QStringLiteral("都没成"));
    auto *room = openRoom();
    const ChatMessage message = room->current().rows->confirmed().back();
    const QString path = QStringLiteral("/conversations/{id}/messages/{mid}/reactions/{key}");
    service.delayResponses(1000, onRoute("PUT", path), 1);
    service.serverError(500, onRoute("PUT", path), 1);
    service.serverError(500, onRoute("DELETE", path), 1);
    auto adding = room->toggleReaction(message, ChatReaction::of(ChatEmoji::fire), owner->id);
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(path, "PUT") == 1; }));
    const ChatMessage guessed = *room->current().rows->findConfirmed(message.id);
    ASSERT_EQ(guessed.reactions.size(), 1);
    EXPECT_FALSE(failureOf(room->toggleReaction(guessed, ChatReaction::of(ChatEmoji::fire), owner->id)).isEmpty());
    EXPECT_TRUE(room->current().rows->findConfirmed(message.id)->reactions.isEmpty());
    clock.advance(1000);
    EXPECT_FALSE(failureOf(std::move(adding)).isEmpty());
    EXPECT_TRUE(room->current().rows->findConfirmed(message.id)->reactions.isEmpty());
    EXPECT_TRUE(hallConversation().message(message.id)->reactions.isEmpty());
}

// Two toggles in flight: the older answer, arriving last, does not bring back
// the reaction the newer toggle removed.
TEST_F(RoomOperationsTest, OverlappingReactionTogglesEndAsTheLastToggle)
{
    chat().postAs(hall, member->id, QStringLiteral("点个赞"));
    auto *room = openRoom();
    const ChatMessage message = room->current().rows->confirmed().back();
    service.delayResponses(1000, onRoute("PUT", QStringLiteral("/conversations/{id}/messages/{mid}/reactions/{key}")),
                           1);
    auto adding = room->toggleReaction(message, ChatReaction::of(ChatEmoji::fire), owner->id);
    ASSERT_TRUE(waitUntil([&] {
        return service.requestCount(QStringLiteral("/conversations/{id}/messages/{mid}/reactions/{key}"), "PUT") == 1;
    }));
    run(room->toggleReaction(*room->current().rows->findConfirmed(message.id), ChatReaction::of(ChatEmoji::fire),
                             owner->id));
    EXPECT_TRUE(room->current().rows->findConfirmed(message.id)->reactions.isEmpty());
    clock.advance(1000);
    run(std::move(adding));
    EXPECT_TRUE(room->current().rows->findConfirmed(message.id)->reactions.isEmpty());
    EXPECT_TRUE(hallConversation().message(message.id)->reactions.isEmpty());
}

} // namespace
} // namespace orvane::test
