// Push bookkeeping: the app badge, the removal of the token at sign-out with
// its time-out, and the pending removals kept in their file and tried again.
#include "core/storage/app_paths.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/notifications/api/push_registration.h"
#include "features/notifications/api/unread_count_controller.h"
#include "notifications_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace orvane::test {
namespace {

using namespace orvane::notifications;

// Tests PushRegistration against the fake service: the badge it sets, the token removal at
// sign-out, and the file of removals that did not get through. Each test keeps a watch on the
// provider and works on the object through a plain pointer. Delays and time-outs run on the manual
// clock, so a test first waits for a request to arrive and then advances the time itself. The file
// is written and read through the same functions, and its path and modes are checked directly.
class PushRegistrationTest : public NotificationsTest {
protected:
    void SetUp() override
    {
        NotificationsTest::SetUp();
        // The handler reads chatUnread when a request arrives, so a test can change the counts up
        // to that moment.
        service.on("GET", QStringLiteral("/conversations/unread-count"),
                   [this](const FakeRequest &) { return service.ok(chatUnread); });
    }
    // Returns only the permission bits, since the mask drops the file type. A failed stat gives
    // -1, which equals no expected mode.
    int fileMode(const QString &path) const
    {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 0777);
    }
    // The friend requests are there to be left out: 4 notifications and 3 messages make a badge of
    // 7, while counting these too would give 9.
    boost::json::object chatUnread{{"messages", 3}, {"friendRequests", 2}};
};

TEST_F(PushRegistrationTest, TheBadgeIsUnreadNotificationsPlusUnreadMessagesOnceTheCountIsKnown)
{
    for (int i = 0; i < 4; ++i)
        add("TASK_PUBLISHED");
    // Holds back the notification count so that the chat counts arrive first and alone. It must be
    // set before unreadCountProvider is opened below.
    service.delayResponses(5000, onRoute("GET", "/notifications/unread-count"), 1);
    watches.push_back(container.watch(pushRegistrationProvider));
    PushRegistration *push = container.read(pushRegistrationProvider).get();
    open(chat::chatUnreadProvider);
    open(unreadCountProvider);
    ASSERT_TRUE(waitUntil([&] { return container.read(chat::chatUnreadProvider).hasValue(); }));
    // Leaves time for a badge set too early to show up before its absence is checked.
    settle(50);
    // The chat counts alone set no badge.
    EXPECT_FALSE(push->lastBadge().has_value());
    clock.advance(5000);
    ASSERT_TRUE(waitUntil([&] { return push->lastBadge() == 7; })) << push->lastBadge().value_or(-1);
}

// Without a token, unregister returns nullopt, sends no DELETE and leaves no file, yet it still
// sets the badge to zero.
TEST_F(PushRegistrationTest, WithoutATokenNothingIsSentAndTheBadgeGoesToZero)
{
    watches.push_back(container.watch(pushRegistrationProvider));
    PushRegistration *push = container.read(pushRegistrationProvider).get();
    const int before = service.requestCount("/users/me/push-devices/{token}", "DELETE");
    EXPECT_EQ(runUntil(push->unregister()), std::nullopt);
    EXPECT_EQ(service.requestCount("/users/me/push-devices/{token}", "DELETE"), before);
    EXPECT_FALSE(QFile::exists(pendingPushUnregisterPath()));
    EXPECT_EQ(push->lastBadge(), 0);
}

TEST_F(PushRegistrationTest, AHangingRemovalReturnsAfterThreeSecondsAndIsKeptAndRetried)
{
    watches.push_back(container.watch(pushRegistrationProvider));
    PushRegistration *push = container.read(pushRegistrationProvider).get();
    // An earlier failed removal of another token is kept beside the new one.
    ASSERT_TRUE(writePendingPushRemovals({{owner->id, QStringLiteral("old-token")}}));
    // The blank and the question mark must be escaped in the path, as %20 and %3F; a bare question
    // mark would start the query and cut the token short.
    push->setRegisteredToken(QStringLiteral("tok 1?x"));
    service.delayResponses(60000, onRoute("DELETE", "/users/me/push-devices/{token}"), -1);
    auto removing = push->unregister();
    // The clock may move only once the removal is under way, since the time-out is measured from
    // there.
    ASSERT_TRUE(service.waitForRequests(1, 5000, "/users/me/push-devices/{token}", "DELETE"));
    EXPECT_EQ(service.lastRequest("/users/me/push-devices/{token}")->path,
              QStringLiteral("/users/me/push-devices/tok%201%3Fx"));
    // Goes to just below the limit, lets waiting work run, and then takes the last millisecond to
    // 3000.
    clock.advance(2999);
    settle();
    clock.advance(1);
    EXPECT_EQ(runUntil(std::move(removing), 2000), QStringLiteral("tok 1?x"));
    const QList<PendingPushRemoval> kept = readPendingPushRemovals();
    // The new entry is added behind the old one. Overwriting the file would lose the earlier
    // token.
    EXPECT_EQ(kept, (QList<PendingPushRemoval>{{owner->id, QStringLiteral("old-token")},
                                               {owner->id, QStringLiteral("tok 1?x")}}));
    // The file holds push tokens, so the file and its directory are open to their owner alone.
    EXPECT_EQ(fileMode(pendingPushUnregisterPath()), 0600);
    EXPECT_EQ(fileMode(AppPaths::appSupportDirectory()), 0700);

    // At the next sign-in both are removed, and the file goes.
    service.clearFaults();
    // Pending removals belong to a user, so the signed-in user must be set before the retry;
    // entries of another user stay in the file, as checked below.
    push->start(owner->id);
    runUntil(push->retryPending());
    EXPECT_TRUE(readPendingPushRemovals().isEmpty());
    EXPECT_FALSE(QFile::exists(pendingPushUnregisterPath()));

    // A removal of another user's token waits for that user.
    ASSERT_TRUE(writePendingPushRemovals({{QStringLiteral("someone-else"), QStringLiteral("theirs")}}));
    const int deletes = service.requestCount("/users/me/push-devices/{token}", "DELETE");
    runUntil(push->retryPending());
    EXPECT_EQ(service.requestCount("/users/me/push-devices/{token}", "DELETE"), deletes);
    EXPECT_EQ(readPendingPushRemovals().size(), 1);
    // The first removal's late answer goes out before the service does.
    clock.advance(60000);
    settle();
}

// Both entries belong to the same user, so an entry is matched by its token as well: removing b
// leaves a in the file.
TEST_F(PushRegistrationTest, ASuccessfulRemovalDropsOnlyItsOwnPendingEntry)
{
    watches.push_back(container.watch(pushRegistrationProvider));
    PushRegistration *push = container.read(pushRegistrationProvider).get();
    ASSERT_TRUE(writePendingPushRemovals({{owner->id, QStringLiteral("a")}, {owner->id, QStringLiteral("b")}}));
    push->setRegisteredToken(QStringLiteral("b"));
    EXPECT_EQ(runUntil(push->unregister()), QStringLiteral("b"));
    EXPECT_EQ(readPendingPushRemovals(), (QList<PendingPushRemoval>{{owner->id, QStringLiteral("a")}}));
    // The one-entry form of the file reads as a list of one; junk reads as none.
    QFile file(pendingPushUnregisterPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"userId":null,"token":"t"})");
    file.close();
    // A null userId reads as nullopt, not as an empty name, and the entry is still kept.
    EXPECT_EQ(readPendingPushRemovals(), (QList<PendingPushRemoval>{{std::nullopt, QStringLiteral("t")}}));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not json");
    file.close();
    EXPECT_TRUE(readPendingPushRemovals().isEmpty());
}

} // namespace
} // namespace orvane::test
