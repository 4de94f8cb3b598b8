// The user card against the fake service: the controls each relation offers,
// and every relation change fetching the card again so the controls follow.
#include "chat_lists_fixture.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/application/friends/user_card_controller.h"
#include "features/chat/application/social_controllers.h"
#include "support/fake_service/fake_social.h"

namespace orvane::test {
namespace {

using namespace orvane::chat;
using P = UserCardControls;

// Calls the pure rule directly, with no service or fixture: each row gives a relation, a pending
// flag and a busy flag, and the controls they must produce.
TEST(UserCardControlsTest, EachRelationOffersItsControls)
{
    struct Case {
        Relation relation;
        bool pending, busy;
        int primary;
        bool primaryEnabled, friendRows, blockAndReport;
    };
    // Being busy disables the primary control but does not change which one is shown: a busy
    // friend still gets FriendActions and the friend rows, only with primaryEnabled false.
    // Withdraw and Answer also need pending to be true.
    const Case cases[] = {
        {Relation::self, false, false, P::SelfNote, false, false, false},
        {Relation::friendOf, false, false, P::FriendActions, true, true, true},
        {Relation::friendOf, false, true, P::FriendActions, false, true, true},
        {Relation::requested, true, false, P::Withdraw, true, false, true},
        {Relation::requested, false, false, P::Withdraw, false, false, true}, // no request id: disabled
        {Relation::incoming, true, false, P::Answer, true, false, true},
        {Relation::incoming, false, false, P::Answer, false, false, true},
        {Relation::incoming, true, true, P::Answer, false, false, true},
        {Relation::blocked, false, false, P::Unblock, true, false, false},
        {Relation::none, false, false, P::Add, true, false, true},
        {Relation::none, false, true, P::Add, false, false, true},
    };
    for (const Case &c : cases) {
        // The rows share the same expectation lines, so the trace names the failing row by its
        // inputs.
        SCOPED_TRACE(relationWire(c.relation).toStdString() + (c.pending ? " pending" : "") + (c.busy ? " busy" : ""));
        const UserCardControls got = userCardControls(c.relation, c.pending, c.busy);
        EXPECT_EQ(got.primary, c.primary);
        EXPECT_EQ(got.primaryEnabled, c.primaryEnabled);
        EXPECT_EQ(got.friendRows, c.friendRows);
        EXPECT_EQ(got.blockAndReport, c.blockAndReport);
        // Left out of the table because it depends on busy alone, whatever the relation, even for
        // self and blocked.
        EXPECT_EQ(got.secondaryEnabled, !c.busy);
    }
}

// Adds a second account beside the base fixture's owner. Tests open that account's card, act
// through the controller, then compare the card with the fake's own records.
class UserCardTest : public ChatListsTest {
protected:
    void SetUp() override
    {
        ChatListsTest::SetUp();
        peer = &service.accounts().createAccount(QStringLiteral("peer@x.cn"), QStringLiteral("password-1"),
                                                 QStringLiteral("林小满"));
    }
    UserCardController *card(const QString &userId)
    {
        // Returns once there is a card or a failure text, so the load failure test can use it too.
        // A test that needs a card must check for it. EXPECT is used because ASSERT cannot return
        // from a function with a return value.
        UserCardController *c = open(userCardProvider(userId));
        EXPECT_TRUE(waitUntil([&] { return c->hasCard() || !c->failure().isEmpty(); }));
        return c;
    }
    // Runs one action and waits until the card settles.
    static void settleAction(UserCardController *c, bool started)
    {
        // The action was already called in the argument list, and started is its result: false
        // means it was refused. A failed ASSERT leaves only this helper, and the calling test goes
        // on.
        ASSERT_TRUE(started);
        // Busy must cover the card's second fetch as well as the action, because callers read the
        // new relation straight afterwards without another wait.
        ASSERT_TRUE(waitUntil([&] { return !c->busy(); }));
    }
    FakeSocial &social() { return fakeSocial(service); }
    FakeAccount *peer = nullptr;
};

TEST_F(UserCardTest, AddWithANoteThenWithdraw)
{
    // The list is opened and loaded before anything is sent, so the outgoing entry seen later can
    // only come from a reload, not from a first load.
    FriendRequestsController *requests = open(friendRequestsProvider);
    ASSERT_TRUE(waitUntil([&] { return requests->hasValue(); }));
    UserCardController *c = card(peer->id);
    EXPECT_EQ(c->info().relation, "NONE");
    // The spaces around the note must be gone when the request reaches the service, while the text
    // between them stays as it is.
    settleAction(c, c->addFriend(QStringLiteral("  我是晨星的岚主  ")));
    EXPECT_TRUE(c->acting()->error().isEmpty());
    FakeFriendRequest *sent = social().pendingRequest(owner->id, peer->id);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->message, QStringLiteral("我是晨星的岚主"));
    // The fetched card shows the new relation, and the requests list reloaded.
    EXPECT_EQ(c->info().relation, "REQUESTED");
    EXPECT_TRUE(c->controls().primaryEnabled);
    // settleAction waits for the card only, so the list's reload needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return requests->state().value().outgoing.size() == 1; }));

    settleAction(c, c->withdraw());
    // A withdrawn request stays in the fake under its id with a new status, which tells a
    // cancellation from a deletion.
    EXPECT_EQ(social().request(sent->id)->status, QStringLiteral("CANCELLED"));
    EXPECT_EQ(c->info().relation, "NONE");
}

TEST_F(UserCardTest, IncomingRequestAcceptedOrRejected)
{
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "reject");
        // The flag becomes 1 or 0 in the address, so each pass gets its own sender and its own
        // card, and the first pass cannot affect the second.
        FakeAccount &from = service.accounts().createAccount(QStringLiteral("%1@x.cn").arg(accept),
                                                             QStringLiteral("password-1"), QStringLiteral("周一舟"));
        FakeFriendRequest &request = social().addRequest(from.id, owner->id, QStringLiteral("你好"));
        UserCardController *c = card(from.id);
        ASSERT_EQ(c->info().relation, "INCOMING");
        int celebrated = 0;
        // Connected before the answer is sent, so no emission is missed. The count also proves
        // that accepting signals once and rejecting not at all.
        QObject::connect(c, &UserCardController::requestAccepted, c, [&] { ++celebrated; });
        settleAction(c, accept ? c->accept() : c->reject());
        EXPECT_EQ(social().request(request.id)->status, accept ? "ACCEPTED" : "REJECTED");
        EXPECT_EQ(c->info().relation, accept ? "FRIEND" : "NONE");
        EXPECT_EQ(celebrated, accept ? 1 : 0);
    }
}

TEST_F(UserCardTest, FriendRemarkRemoveAndBlock)
{
    // The steps below share one card, and each starts from the relation the last one left: FRIEND,
    // then NONE after removal, BLOCKED, and NONE again after unblocking.
    social().befriend(owner->id, peer->id);
    FriendsController *friends = open(friendsProvider);
    ASSERT_TRUE(waitUntil([&] { return friends->hasValue() && friends->state().value().size() == 1; }));
    UserCardController *c = card(peer->id);
    ASSERT_EQ(c->info().relation, "FRIEND");

    settleAction(c, c->setRemark(QStringLiteral("  小满 ")));
    EXPECT_EQ(social().remarkOf(owner->id, peer->id), QStringLiteral("小满"));
    EXPECT_EQ(c->info().shownName, QStringLiteral("小满"));
    // The friend list was invalidated and reads the remark.
    ASSERT_TRUE(waitUntil([&] {
        // The list may have no value while it reloads, and the first element is read only once the
        // list is known not to be empty.
        return friends->hasValue() && !friends->state().value().isEmpty() &&
               friends->state().value()[0].remark == QStringLiteral("小满");
    }));
    settleAction(c, c->setRemark(QStringLiteral("   "))); // an empty text clears it
    EXPECT_TRUE(social().remarkOf(owner->id, peer->id).isEmpty());

    settleAction(c, c->removeFriend());
    EXPECT_FALSE(social().areFriends(owner->id, peer->id));
    EXPECT_EQ(c->info().relation, "NONE");

    settleAction(c, c->block());
    EXPECT_TRUE(social().hasBlocked(owner->id, peer->id));
    EXPECT_EQ(c->info().relation, "BLOCKED");
    EXPECT_FALSE(c->controls().blockAndReport);
    settleAction(c, c->unblock());
    EXPECT_EQ(c->info().relation, "NONE");
}

TEST_F(UserCardTest, ASecondTapWhileBusySendsNothing)
{
    UserCardController *c = card(peer->id);
    // Holds one reply until the clock has moved by 200, which keeps the first action busy while
    // the other taps are tried.
    service.delayResponses(200, onRoute("POST", "/friend-requests"), 1);
    const int before = service.requestCount("/friend-requests", "POST");
    ASSERT_TRUE(c->addFriend(QString()));
    EXPECT_FALSE(c->controls().primaryEnabled);
    // One busy state guards all the actions, so a different action is refused just like a repeat
    // of the same one.
    EXPECT_FALSE(c->addFriend(QString()));
    EXPECT_FALSE(c->block());
    EXPECT_FALSE(c->openDirectChat());
    // The clock stays still until the first request has arrived, so the refusals above were tested
    // with its reply still due.
    ASSERT_TRUE(service.waitForRequests(before + 1, 5000, "/friend-requests", "POST"));
    settle();
    clock.advance(200);
    ASSERT_TRUE(waitUntil([&] { return !c->busy(); }));
    // Counted from the number taken before the first tap: the three refused calls must add nothing
    // to its single request.
    EXPECT_EQ(service.requestCount("/friend-requests", "POST"), before + 1);
    EXPECT_EQ(c->info().relation, "REQUESTED");
}

TEST_F(UserCardTest, AFailedActionKeepsTheCardAndReportsInTheErrorTone)
{
    UserCardController *c = card(peer->id);
    std::vector<QString> reported;
    // The sink is shared by the whole process and captures a local vector by reference, so it is
    // cleared before the test returns. Even a failed ASSERT in settleAction does not skip that.
    ActionFeedback::setErrorSink(
        [&](const std::exception_ptr &e) { reported.push_back(ActionFeedback::userMessage(e)); });
    service.serverError(500, onRoute("PUT", "/blocks/{userId}"), 1);
    settleAction(c, c->block());
    ActionFeedback::setErrorSink(nullptr);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_FALSE(c->acting()->error().isEmpty());
    EXPECT_EQ(c->info().relation, "NONE");
    EXPECT_TRUE(c->controls().primaryEnabled);
}

TEST_F(UserCardTest, ALoadFailureShowsOnlyWithoutACardAndRetryLoads)
{
    // Set before the card is opened, since opening starts the load. It applies to one request, so
    // the retry gets a normal reply.
    service.serverError(500, onRoute("GET", "/users/{userId}/card"), 1);
    UserCardController *c = card(peer->id);
    EXPECT_FALSE(c->hasCard());
    EXPECT_FALSE(c->failure().isEmpty());
    c->retry();
    // There is no wait before this check: retry clears the old failure at once, not when the new
    // reply arrives.
    EXPECT_TRUE(c->failure().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return c->hasCard(); }));

    // With a card shown, a failed refresh keeps it and says nothing.
    service.serverError(500, onRoute("GET", "/users/{userId}/card"), 1);
    runUntil(c->refresh());
    EXPECT_TRUE(c->hasCard());
    EXPECT_TRUE(c->failure().isEmpty());
}

TEST_F(UserCardTest, OpeningTheDirectChatSaysWhetherItsRoomIsOpen)
{
    social().befriend(owner->id, peer->id);
    UserCardController *c = card(peer->id);
    QString opened;
    // Starts as the opposite of the first expected answer, so the check fails if the signal never
    // writes it.
    bool wasOpen = true;
    QObject::connect(c, &UserCardController::directChatReady, c, [&](const QString &id, bool alreadyOpen) {
        opened = id;
        wasOpen = alreadyOpen;
    });
    settleAction(c, c->openDirectChat());
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_FALSE(wasOpen);
    // Marks the new conversation as the one on screen, so the second call must report true. The
    // value is shared, hence the reset at the end.
    activeConversationId().set(opened);
    settleAction(c, c->openDirectChat());
    EXPECT_TRUE(wasOpen);
    activeConversationId().set(std::nullopt);
}

} // namespace
} // namespace orvane::test
