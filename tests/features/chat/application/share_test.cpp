// Sharing into conversations against the fake service: a task card into the
// hall or to a friend, one share at a time, and a shared file into the hall.
#include "chat_lists_fixture.h"
#include "features/chat/application/messages/hall_file_share_controller.h"
#include "features/chat/application/messages/share_task_controller.h"
#include "features/chat/data/chat_repository.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_social.h"
#include "support/fake_service/routes/attachment_routes.h"

namespace orvane::test {
namespace {

using namespace orvane::chat;

// Every test starts with a space of the owner, one task in it and one friend, so a share can go to
// a hall or to a direct conversation.
class ShareTest : public ChatListsTest {
protected:
    void SetUp() override
    {
        ChatListsTest::SetUp();
        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        FakeTask t;
        t.orvaneId = spaceId;
        t.title = QStringLiteral("整理周报");
        t.createdBy = owner->id;
        taskId = service.store().addTask(t, owner->id).id;
        buddy = &service.accounts().createAccount(QStringLiteral("b@x.cn"), QStringLiteral("password-1"),
                                                  QStringLiteral("林小满"));
        fakeSocial(service).befriend(owner->id, buddy->id);
    }
    // The last message of a conversation as this client reads it.
    ChatMessage lastMessageOf(const QString &conversationId)
    {
        // Reads through the client's own repository instead of the fake's store, so a card also
        // has to survive the trip through the service and the parsing.
        const auto repository = container.read(chatRepositoryProvider);
        const MessagePage page = runUntil(repository->messages(conversationId, 30));
        EXPECT_FALSE(page.items.isEmpty());
        // EXPECT does not stop the helper, so an empty page yields a blank message rather than a
        // call to last() on an empty list.
        return page.items.isEmpty() ? ChatMessage{} : page.items.last();
    }
    QString spaceId, taskId;
    FakeAccount *buddy = nullptr;
};

TEST_F(ShareTest, ATaskSharedToTheHallOrAFriendArrivesAsATaskCard)
{
    ShareTaskController *share = open(shareTaskProvider(taskId));
    QStringList closed;
    // The signal carries the id of the conversation that received the card, and it is what tells
    // the sheet to close.
    QObject::connect(share, &ShareTaskController::shared, share, [&](const QString &id) { closed << id; });

    ASSERT_TRUE(share->shareToHall(spaceId));
    // sharing() names the target while a share runs: the word hall, or the friend's user id as
    // below. Empty means idle, which is what the waits look for.
    EXPECT_EQ(share->sharing(), QStringLiteral("hall"));
    ASSERT_TRUE(waitUntil([&] { return share->sharing().isEmpty(); }));
    const QString hall = fakeChat(service).hallOf(spaceId).id;
    // Checked with ASSERT because a missing or extra signal would make the later check of
    // closed[1] meaningless.
    ASSERT_EQ(closed, QStringList{hall});
    std::optional<ChatTaskCard> card = lastMessageOf(hall).taskCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->taskId, taskId);

    ASSERT_TRUE(share->shareToFriend(buddy->id));
    EXPECT_EQ(share->sharing(), buddy->id);
    ASSERT_TRUE(waitUntil([&] { return share->sharing().isEmpty(); }));
    const QString direct = fakeChat(service).directBetween(owner->id, buddy->id).id;
    ASSERT_EQ(closed.size(), 2);
    EXPECT_EQ(closed[1], direct);
    card = lastMessageOf(direct).taskCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title, QStringLiteral("整理周报"));
}

TEST_F(ShareTest, ASecondTapWhileSharingIsIgnoredAndAFailureLeavesTheSheetOpen)
{
    ShareTaskController *share = open(shareTaskProvider(taskId));
    int closed = 0;
    QObject::connect(share, &ShareTaskController::shared, share, [&] { ++closed; });
    // Holds back one answer to the hall lookup for 200 ms of the fake clock, which keeps the first
    // share open while the other taps come in.
    service.delayResponses(200, onRoute("GET", "/orvanes/{id}/hall"), 1);
    ASSERT_TRUE(share->shareToHall(spaceId));
    // A running share blocks the whole controller, not just its own target: the friend is refused
    // as well as the hall.
    EXPECT_FALSE(share->shareToFriend(buddy->id));
    EXPECT_FALSE(share->shareToHall(spaceId));
    // The request has to be at the service before the clock moves; otherwise the 200 ms could pass
    // before the delay has begun.
    ASSERT_TRUE(service.waitForRequests(1, 5000, "/orvanes/{id}/hall", "GET"));
    settle();
    clock.advance(200);
    ASSERT_TRUE(waitUntil([&] { return share->sharing().isEmpty(); }));
    EXPECT_EQ(closed, 1);
    // The refused taps are dropped, not queued: no direct conversation was asked for, and only one
    // message was posted.
    EXPECT_EQ(service.requestCount("/conversations/direct", "POST"), 0);
    EXPECT_EQ(service.requestCount("/conversations/{id}/messages", "POST"), 1);

    int reported = 0;
    // The sink is set through a static call and refers to a local counter, so it has to be taken
    // out again before the test returns.
    ActionFeedback::setErrorSink([&](const std::exception_ptr &) { ++reported; });
    // Only one message post fails, so the attempt after it can succeed with no further setup.
    service.serverError(500, onRoute("POST", "/conversations/{id}/messages"), 1);
    ASSERT_TRUE(share->shareToFriend(buddy->id));
    ASSERT_TRUE(waitUntil([&] { return share->sharing().isEmpty(); }));
    ActionFeedback::setErrorSink(nullptr);
    EXPECT_EQ(reported, 1);
    // A failed share reports its error and goes back to idle but does not emit shared, so the
    // count stays at 1.
    EXPECT_EQ(closed, 1) << "the sheet stays open";
    EXPECT_TRUE(share->shareToFriend(buddy->id)) << "free for another try";
    ASSERT_TRUE(waitUntil([&] { return share->sharing().isEmpty(); }));
    EXPECT_EQ(closed, 2);
}

// Sends a stored file by its id without naming the hall. The controller has to find the hall from
// the space and report its id in the signal.
TEST_F(ShareTest, ASharedFileSentToTheHallAppearsThere)
{
    const QString hall = fakeChat(service).hallOf(spaceId).id;
    const FakeAttachment &file = fakeAttachments(service).add(spaceId, QStringLiteral("周报.pdf"),
                                                              QStringLiteral("application/pdf"), "%PDF-1.4", owner->id);
    HallFileShareController *sender = open(hallFileShareProvider);
    QString sentTo;
    QObject::connect(sender, &HallFileShareController::sent, sender,
                     [&](const QString &hallId, const QString &) { sentTo = hallId; });
    // The page knows only the space: the hall is looked up first.
    ASSERT_TRUE(sender->send(QString(), spaceId, file.id, false));
    // The first call left the hall empty and this one names it, yet it is refused: the guard does
    // not rest on the hall argument.
    EXPECT_FALSE(sender->send(hall, spaceId, file.id, false)) << "the same file once at a time";
    // The outcome lives in the object behind sending(): busy until the send ends, and an empty
    // error afterwards if it worked.
    ASSERT_TRUE(waitUntil([&] { return !sender->sending()->busy(); }));
    EXPECT_EQ(sentTo, hall);
    const ChatMessage m = lastMessageOf(hall);
    EXPECT_EQ(m.kind, ChatMessageKind::file);
    EXPECT_TRUE(sender->sending()->error().isEmpty());
}

} // namespace
} // namespace orvane::test
