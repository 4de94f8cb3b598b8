// The friend list, the friend requests and the blocked users over the fake
// service: sorted by code units, reloaded on friends_changed, and a failed
// reload keeps what is shown.
#include "chat_lists_fixture.h"
#include "features/chat/application/social_controllers.h"
#include "support/fake_service/fake_social.h"

#include <QAbstractItemModelTester>

namespace orvane::test {
namespace {

using namespace orvane::chat;

// Accounts are made in the fake service and tied to the owner there, so the controllers learn of
// them only by loading or through an event.
class SocialControllersTest : public ChatListsTest {
protected:
    // An empty remark leaves the account's own name as the shown one. The returned reference lets
    // a test change the same friend later.
    FakeAccount &friendNamed(const char *email, const char *name, const char *remark = "")
    {
        FakeAccount &a = service.accounts().createAccount(QString::fromLatin1(email), QStringLiteral("password-1"),
                                                          QString::fromUtf8(name));
        fakeSocial(service).befriend(owner->id, a.id);
        fakeSocial(service).setRemark(owner->id, a.id, QString::fromUtf8(remark));
        return a;
    }
    // Reads the value directly, so the state must already hold one; the tests wait for hasValue()
    // first.
    static QStringList names(const FriendsController *c)
    {
        QStringList out;
        for (const Friend &f : c->state().value())
            out << f.shownName();
        return out;
    }
};

// The remark replaces the name before sorting, so 林小满 takes part as Zed. By first code unit the
// order is A (0x41), Z (0x5A), b (0x62), 周 (0x5468), which a sort ignoring case would not give.
TEST_F(SocialControllersTest, FriendsAreOrderedByShownNameInCodeUnits)
{
    friendNamed("a@x.cn", "周一舟");
    friendNamed("b@x.cn", "林小满", "Zed");
    friendNamed("c@x.cn", "bob");
    friendNamed("d@x.cn", "Alice", "");
    FriendsController *friends = open(friendsProvider);
    // Attached before the list has loaded, so the tester also watches the rows arrive. In fatal
    // mode a model that breaks its own rules ends the run at once.
    QAbstractItemModelTester tester(friends->friends(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return friends->state().hasValue(); }));
    // Upper-case Latin, then lower-case, then Chinese characters.
    EXPECT_EQ(names(friends), (QStringList{"Alice", "Zed", "bob", "周一舟"}));
    EXPECT_EQ(friends->friends()->rowCount(), 4);
}

TEST_F(SocialControllersTest, FriendsChangedReloadsTheListAndAFailedReloadKeepsIt)
{
    // Needed for the second half: friends_changed reaches the controllers over this connection.
    connectRealtime();
    FakeAccount &lin = friendNamed("lin@x.cn", "林小满");
    FriendsController *friends = open(friendsProvider);
    FriendRequestsController *requests = open(friendRequestsProvider);
    // Both first loads must be over, so that what changes below comes from a reload.
    ASSERT_TRUE(waitUntil([&] { return friends->state().hasValue() && requests->state().hasValue(); }));
    EXPECT_EQ(names(friends), QStringList{"林小满"});

    FakeAccount &zhou = service.accounts().createAccount(QStringLiteral("zhou@x.cn"), QStringLiteral("password-1"),
                                                         QStringLiteral("周一舟"));
    fakeSocial(service).addRequest(zhou.id, owner->id, QStringLiteral("你好"));
    fakeSocial(service).setRemark(owner->id, lin.id, QStringLiteral("小满"));
    // Published after both changes. The friend list and the requests listen to the same event, and
    // each has to fetch its own data again.
    fakeSocial(service).publishFriendsChanged({owner->id});
    ASSERT_TRUE(waitUntil([&] { return names(friends) == QStringList{"小满"}; }));
    ASSERT_TRUE(waitUntil([&] { return requests->state().value().incoming.size() == 1; }));
    EXPECT_EQ(requests->incoming()->rowCount(), 1);

    // The next reload fails: the list stays, with no error shown.
    service.serverError(500, onRoute("GET", "/friends"), 1);
    // The number of loads so far is not fixed by the test, so the failing reload is recognised as
    // one more than this count.
    const int gets = service.requestCount("/friends", "GET");
    fakeSocial(service).publishFriendsChanged({owner->id});
    ASSERT_TRUE(service.waitForRequests(gets + 1, 5000, "/friends", "GET"));
    // Nothing visible is expected to change, so there is no condition to wait for. The pause gives
    // the failed answer time to be handled.
    settle(50);
    EXPECT_EQ(names(friends), QStringList{"小满"});
    EXPECT_TRUE(friends->error().isEmpty());
}

// With no earlier value to keep, a failed first load has to show its error, unlike the failed
// reload in the test above.
TEST_F(SocialControllersTest, OnlyAFirstLoadShowsItsFailure)
{
    service.serverError(500, onRoute("GET", "/friend-requests"), 1);
    FriendRequestsController *requests = open(friendRequestsProvider);
    // Waits for loading to end and not for a value, because this load never brings one.
    ASSERT_TRUE(waitUntil([&] { return !requests->loading(); }));
    EXPECT_FALSE(requests->hasValue());
    EXPECT_FALSE(requests->error().isEmpty());
    // A refresh that works replaces the error with the lists.
    runUntil(requests->refresh());
    EXPECT_TRUE(requests->hasValue());
    EXPECT_TRUE(requests->error().isEmpty());

    // The blocked users follow the service when invalidated.
    FakeAccount &x = service.accounts().createAccount(QStringLiteral("x@x.cn"), QStringLiteral("password-1"),
                                                      QStringLiteral("某人"));
    // The stored watch keeps the provider in use for the rest of the test, so the invalidation
    // below leads to a new load.
    watches.push_back(container.watch(blockedUsersProvider));
    ASSERT_TRUE(waitUntil([&] { return container.read(blockedUsersProvider).hasValue(); }));
    EXPECT_TRUE(container.read(blockedUsersProvider).value().isEmpty());
    fakeSocial(service).block(owner->id, x.id);
    container.invalidate(blockedUsersProvider);
    ASSERT_TRUE(waitUntil([&] {
        // The state is read once and checked for a value before use, since the provider may be
        // between two loads when this runs.
        const auto v = container.read(blockedUsersProvider);
        return v.hasValue() && v.value().size() == 1;
    }));
    EXPECT_EQ(container.read(blockedUsersProvider).value()[0].user.displayName, QStringLiteral("某人"));
}

} // namespace
} // namespace orvane::test
