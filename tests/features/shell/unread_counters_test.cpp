// The unread counters of the window: the rail's 信笺 badge, the messages
// tab's title and its 会话 and friend-request badges follow one source each
// and agree after every event of a signed-in demo session.
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/friends/friend_pages_controllers.h"
#include "features/chat/application/messages/messages_tab_controller.h"
#include "features/chat/application/social_controllers.h"
#include "shell_fixture.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/fake_social.h"
#include "support/fake_service/routes/attachment_routes.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Every figure a badge shows, read where the window reads it.
struct Counters {
    int rail = -1;     // the 信笺 row of the rail's tab model
    int title = -1;    // the messages tab's title
    int messages = -1; // the 会话 badge
    int requests = -1; // the friend-request badge
    int notifications = -1;
    int ribbon = -1;      // the 会话 tab of the ribbon as drawn
    int requestTile = -1; // the 新的申请 tile as drawn
    int rows = -1;        // the conversation rows' unread, muted ones left out
    int pending = -1;     // incoming requests still waiting
};

std::ostream &operator<<(std::ostream &out, const Counters &c)
{
    return out << "rail " << c.rail << ", title " << c.title << ", 会话 " << c.messages << " (drawn " << c.ribbon
               << ", rows " << c.rows << "), requests " << c.requests << " (drawn " << c.requestTile << ", pending "
               << c.pending << "), notifications " << c.notifications;
}

class UnreadCounters : public ::testing::Test {
protected:
    void SetUp() override
    {
        chat::registerChatProviders(f.page.container().registry());
        ASSERT_TRUE(f.page.signIn());
        test::FakeService &s = f.page.service();
        me = s.accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        s.store().seedDemo(*me);
        test::seedDemoAttachments(s);
        test::seedDemoSocial(s, *me);
        test::seedDemoChat(s);
        test::seedDemoNotifications(s, me->id);
        lin = s.accounts().findByEmail(QStringLiteral("lin@orvane.test"));
        ASSERT_TRUE(lin);
        ASSERT_TRUE(f.open());
        f.shell->switchTab(2);
        auto &c = f.page.container();
        watches.push_back(c.watch(chat::messagesTabProvider));
        watches.push_back(c.watch(chat::conversationsProvider));
        watches.push_back(c.watch(chat::friendRequestsProvider));
        watches.push_back(c.watch(chat::friendRequestsPageProvider));
        hall = test::fakeChat(s).hallOf(f.page.firstSpaceId(*me)).id;
        direct = test::fakeChat(s).directBetween(me->id, lin->id).id;
    }

    Counters read()
    {
        auto &c = f.page.container();
        Counters n;
        ListModelBase *tabs = f.shell->tabs();
        n.rail = tabs->data(tabs->index(2), Qt::UserRole + 4).toInt();
        if (auto *tab = c.notifier(chat::messagesTabProvider)) {
            n.title = tab->titleCount();
            n.messages = tab->messages();
            n.requests = tab->friendRequests();
            n.notifications = tab->notifications();
        }
        if (QQuickItem *ribbon = f.find(QStringLiteral("messages-segment-0")))
            n.ribbon = ribbon->property("count").toInt();
        if (QQuickItem *tile = f.find(QStringLiteral("friends-requests")))
            n.requestTile = tile->property("count").toInt();
        if (auto *list = c.notifier(chat::conversationsProvider); list && list->state().hasValue()) {
            n.rows = 0;
            for (const chat::Conversation &row : list->state().value())
                n.rows += row.muted ? 0 : int(row.unreadCount);
        }
        if (auto *requests = c.notifier(chat::friendRequestsProvider); requests && requests->state().hasValue()) {
            n.pending = 0;
            for (const chat::FriendRequest &r : requests->state().value().incoming)
                n.pending += r.status == chat::FriendRequestStatus::pending ? 1 : 0;
        }
        return n;
    }

    static bool agree(const Counters &n)
    {
        return n.rail == n.title && n.title == n.messages + n.requests + n.notifications && n.ribbon == n.messages &&
               n.rows == n.messages && n.requestTile == n.requests && n.pending == n.requests;
    }

    // Waits until every counter agrees on `messages` unread and `requests` waiting.
    void expectCounts(int messages, int requests, const char *step)
    {
        const bool settled = f.page.waitUntil(
            [&] {
                const Counters n = read();
                return agree(n) && n.messages == messages && n.requests == requests;
            },
            5000);
        EXPECT_TRUE(settled) << step << ": " << read();
    }

    test::ShellFixture f;
    test::FakeAccount *me = nullptr;
    test::FakeAccount *lin = nullptr;
    QString hall, direct;
    std::vector<Subscription> watches;
};

TEST_F(UnreadCounters, RailTitleAndBadgesAgreeAfterEveryEvent)
{
    test::FakeChat &chat = test::fakeChat(f.page.service());
    // The demo: ten hall messages and one direct message unread, one request.
    expectCounts(11, 1, "signed in");
    EXPECT_GT(read().notifications, 0) << "the rail counts the notifications too";

    chat.postAs(hall, lin->id, QStringLiteral("新的大厅消息"));
    expectCounts(12, 1, "a hall message arrived");

    // Reading the hall clears its share everywhere. What arrives while it is
    // open counts as read, even when the hall closes at once after it.
    f.shell->openConversation(hall, QString());
    expectCounts(1, 1, "the hall was read");
    const qint64 seq = chat.postAs(hall, lin->id, QStringLiteral("在看的时候来的消息")).seq;
    auto *list = f.page.container().notifier(chat::conversationsProvider);
    ASSERT_TRUE(f.page.waitUntil([&] {
        for (const chat::Conversation &row : list->state().value())
            if (row.id == hall)
                return row.lastSeq == seq;
        return false;
    }));
    ASSERT_TRUE(f.split(2)->navigator()->pop());
    expectCounts(1, 1, "left the hall as a message came");
    EXPECT_TRUE(f.page.waitUntil([&] { return chat.conversation(hall)->lastReadSeq.value(me->id) == seq; }))
        << "the service knows it was read";

    chat.postAs(direct, lin->id, QStringLiteral("私聊"));
    expectCounts(2, 1, "a direct message arrived");

    // Read on another device: the service tells this one.
    test::FakeConversation *dm = chat.conversation(direct);
    ASSERT_TRUE(dm);
    dm->lastReadSeq.insert(me->id, dm->lastSeq);
    chat.publishRead(*dm, me->id);
    expectCounts(0, 1, "the direct chat was read elsewhere");

    test::FakeAccount &stranger = f.page.service().accounts().createAccount(
        QStringLiteral("new@example.cn"), QStringLiteral("pass-word-2"), QStringLiteral("新朋友"));
    test::fakeSocial(f.page.service()).addRequest(stranger.id, me->id, QStringLiteral("你好"));
    test::fakeSocial(f.page.service()).publishFriendsChanged({me->id});
    expectCounts(0, 2, "a friend request arrived");

    auto *requests = f.page.container().notifier(chat::friendRequestsProvider);
    QString first;
    for (const chat::FriendRequest &r : requests->state().value().incoming) {
        if (r.user.id != stranger.id)
            first = r.id;
    }
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(f.page.container().notifier(chat::friendRequestsPageProvider)->accept(first));
    expectCounts(0, 1, "a request was accepted");
}

} // namespace
} // namespace orvane
