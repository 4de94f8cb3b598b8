// The friend pages against the fake service: a lookup by user code, answers
// to friend requests with a busy flag per request, and unblocking with the
// snackbar's undo that blocks again.
#include "chat_lists_fixture.h"
#include "features/chat/application/friends/friend_pages_controllers.h"
#include "features/chat/application/social_controllers.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_social.h"

namespace orvane::test {
namespace {

using namespace orvane::chat;

// Adds accounts and friend relations to the chat list fixture. The owner from the base class is
// one side of each relation the tests set up.
class FriendPagesTest : public ChatListsTest {
protected:
    // The email is read as Latin-1 and the name as UTF-8, so only the name may hold Chinese
    // characters.
    FakeAccount &account(const char *email, const char *name)
    {
        return service.accounts().createAccount(QString::fromLatin1(email), QStringLiteral("password-1"),
                                                QString::fromUtf8(name));
    }
    FakeSocial &social() { return fakeSocial(service); }
};

TEST_F(FriendPagesTest, ADoubleTapOnARequestAnswersItOnce)
{
    // Each answer, tapped twice while its first answer is on the way.
    struct Case {
        const char *name;
        // Decides who sent the request: the other account for accept and reject, the owner for
        // withdraw.
        bool incoming;
        // A member pointer lets one loop run all three answers through the same steps.
        bool (FriendRequestsPageController::*tap)(const QString &);
        const char *route;
        const char *status;
    };
    const Case cases[] = {
        {"accept", true, &FriendRequestsPageController::accept, "/friend-requests/{id}/accept", "ACCEPTED"},
        {"reject", true, &FriendRequestsPageController::reject, "/friend-requests/{id}/reject", "REJECTED"},
        {"withdraw", false, &FriendRequestsPageController::withdraw, "/friend-requests/{id}/cancel", "CANCELLED"},
    };
    FriendRequestsPageController *page = open(friendRequestsPageProvider);
    FriendRequestsController *requests = open(friendRequestsProvider);
    // The list has to be loaded once before the loop, which later reads its value directly.
    ASSERT_TRUE(waitUntil([&] { return requests->hasValue(); }));
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case an account of its own (r1, r2, r3). The temporary byte array
        // lives until the call returns, so its pointer stays valid.
        FakeAccount &other = account(QStringLiteral("r%1@x.cn").arg(++n).toLatin1().constData(), "周一舟");
        FakeFriendRequest &r = c.incoming ? social().addRequest(other.id, owner->id, QString())
                                          : social().addRequest(owner->id, other.id, QString());
        const QString id = r.id;
        // Holds back one answer, so that the request is still on its way at the second tap. It has
        // to be set before the first.
        service.delayResponses(300, onRoute("POST", c.route), 1);
        const int before = service.requestCount(c.route, "POST");
        ASSERT_TRUE((page->*c.tap)(id));
        EXPECT_TRUE(page->isBusy(id));
        EXPECT_FALSE((page->*c.tap)(id)) << "the second tap is refused";
        // The flag belongs to the request, not to the kind of answer: accept is refused even while
        // a reject or withdraw is running.
        EXPECT_FALSE(page->accept(id));
        // The request must have reached the service before the clock moves, as the delay is
        // counted for its answer.
        ASSERT_TRUE(service.waitForRequests(before + 1, 5000, c.route, "POST"));
        settle();
        // Moves the clock by the same 300 as the delay, which lets the held answer through.
        clock.advance(300);
        ASSERT_TRUE(waitUntil([&] { return !page->isBusy(id); }));
        // Still one more than before: the refused taps sent nothing.
        EXPECT_EQ(service.requestCount(c.route, "POST"), before + 1);
        EXPECT_EQ(social().request(id)->status, QString::fromLatin1(c.status));
        // The list was reloaded before the flag cleared.
        const FriendRequests &now = requests->state().value();
        const auto &list = c.incoming ? now.incoming : now.outgoing;
        const auto it = std::find_if(list.cbegin(), list.cend(), [&](const FriendRequest &x) { return x.id == id; });
        // A settled request may have left the list or stay in it with its new status. Only one
        // still shown as pending fails.
        if (it != list.cend()) {
            EXPECT_NE(it->status, FriendRequestStatus::pending);
        }
    }
}

TEST_F(FriendPagesTest, AFailedAnswerFreesTheRequestAndReportsIt)
{
    FakeAccount &other = account("f@x.cn", "周一舟");
    const QString id = social().addRequest(other.id, owner->id, QString()).id;
    FriendRequestsPageController *page = open(friendRequestsPageProvider);
    int reported = 0;
    ActionFeedback::setErrorSink([&](const std::exception_ptr &) { ++reported; });
    // Fails one call only, so the second try below goes through.
    service.serverError(500, onRoute("POST", "/friend-requests/{id}/accept"), 1);
    ASSERT_TRUE(page->accept(id));
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy(id); }));
    // The sink refers to the local counter, so it is taken out before the test ends.
    ActionFeedback::setErrorSink(nullptr);
    EXPECT_EQ(reported, 1);
    // The failed call changed nothing on the service, which is what makes a second try possible.
    EXPECT_EQ(social().request(id)->status, QStringLiteral("PENDING"));
    // Free for another try.
    ASSERT_TRUE(page->accept(id));
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy(id); }));
    EXPECT_TRUE(social().areFriends(owner->id, other.id));
}

TEST_F(FriendPagesTest, UnblockThenUndoBlocksAgain)
{
    FakeAccount &x = account("x@x.cn", "某人");
    // Blocked before the page opens, so its first load already holds one user.
    social().block(owner->id, x.id);
    // The snackbar is shared by the whole process, so it is reset here and again at the end to
    // keep tests apart.
    OrvaneSnackbar::resetForTesting();
    OrvaneSnackbar::attachOverlay();
    BlockedUsersController *page = open(blockedUsersPageProvider);
    ASSERT_TRUE(waitUntil([&] { return page->count() == 1; }));

    ASSERT_TRUE(page->unblock(x.id, QStringLiteral("某人")));
    // Waits for the list and for the busy flag, so that the undo starts after the unblock has
    // fully ended.
    ASSERT_TRUE(waitUntil([&] { return page->count() == 0 && !page->acting()->busy(); }));
    EXPECT_FALSE(social().hasBlocked(owner->id, x.id));
    EXPECT_EQ(OrvaneSnackbar::instance()->message(), QStringLiteral("已把 某人 移出黑名单"));

    OrvaneSnackbar::undo();
    ASSERT_TRUE(waitUntil([&] { return page->count() == 1 && !page->acting()->busy(); }));
    EXPECT_TRUE(social().hasBlocked(owner->id, x.id));
    OrvaneSnackbar::detachOverlay();
    OrvaneSnackbar::resetForTesting();
}

TEST_F(FriendPagesTest, LookupByUserCode)
{
    FakeAccount &x = account("code@x.cn", "林小满");
    AddFriendController *page = open(addFriendProvider);
    EXPECT_FALSE(page->search(QStringLiteral("   "))) << "spaces only do nothing";
    ASSERT_TRUE(page->search(x.userCode));
    // Called with no wait in between, so the first lookup cannot have been answered yet.
    EXPECT_FALSE(page->search(x.userCode)) << "one lookup at a time";
    ASSERT_TRUE(waitUntil([&] { return !page->searching(); }));
    EXPECT_EQ(page->foundUserId(), x.id);
    EXPECT_EQ(service.lastRequest("/users/lookup")->queryValue(QStringLiteral("q")), x.userCode);

    ASSERT_TRUE(page->search(QStringLiteral("NOSUCHXX")));
    // Checked before waiting: the card goes when the search starts, not when its answer arrives.
    EXPECT_TRUE(page->foundUserId().isEmpty()) << "a new search clears the last card";
    ASSERT_TRUE(waitUntil([&] { return !page->searching(); }));
    EXPECT_TRUE(page->foundUserId().isEmpty());
    EXPECT_FALSE(page->error().isEmpty());
}

TEST(MyUserCodeTest, TheLineUnderTheCodeFollowsDiscoverability)
{
    EXPECT_EQ(myUserCodeSubtitle(true), QStringLiteral("把它告诉对方，对方就能找到你"));
    EXPECT_EQ(myUserCodeSubtitle(false), QStringLiteral("你已关闭“可被搜索”，只有同岚驿成员能加你"));
}

TEST(FriendRequestStatusTest, LabelsOfSettledRequests)
{
    EXPECT_EQ(friendRequestStatusLabel(FriendRequestStatus::accepted), QStringLiteral("已成为好友"));
    EXPECT_EQ(friendRequestStatusLabel(FriendRequestStatus::rejected), QStringLiteral("未通过"));
    EXPECT_EQ(friendRequestStatusLabel(FriendRequestStatus::cancelled), QStringLiteral("已撤回"));
    // A null string equals an empty one here, so this asks only that a pending request has no
    // label.
    EXPECT_EQ(friendRequestStatusLabel(FriendRequestStatus::pending), QString());
}

} // namespace
} // namespace orvane::test
