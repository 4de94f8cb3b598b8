// What the messages tab shows only on demand is made then, not with the tab:
// the friend pages are compiled when first opened and open in its split doing
// what they did; the notification center is built when its segment first
// comes on screen and kept.
#include "features/chat/application/chat_registration.h"
#include "shell_fixture.h"
#include "support/fake_service/fake_social.h"
#include "support/page/loader_requests.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class MessagesTabLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        chat::registerChatProviders(f.page.container().registry());
        f.page.engine().addUrlInterceptor(&requests);
        ASSERT_TRUE(f.page.signIn());
        FakeService &s = f.page.service();
        const auto *me = s.accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        s.store().seedDemo(*me);
        seedDemoSocial(s, *me);
        ASSERT_TRUE(f.open());
    }
    void TearDown() override { f.page.engine().removeUrlInterceptor(&requests); }

    // The tile's own signal, as a tap on it emits it.
    void activate(const char *tile)
    {
        QQuickItem *item = f.page.findOnScreen(QLatin1String(tile));
        ASSERT_NE(item, nullptr) << tile;
        QMetaObject::invokeMethod(item, "activated");
    }
    std::string friendPagesLoaded() const
    {
        QStringList out;
        for (const char *file : {"AddFriendPage.qml", "FriendRequestsPage.qml", "BlockedUsersPage.qml"})
            if (requests.files.contains(QLatin1String(file)))
                out << QLatin1String(file);
        return out.join(QLatin1Char(' ')).toStdString();
    }

    LoaderRequests requests;
    ShellFixture f;
};

TEST_F(MessagesTabLoading, EachFriendPageIsCompiledWhenFirstOpened)
{
    f.shell->switchTab(2);
    f.shell->setMessagesSegment(2);
    ASSERT_TRUE(f.page.waitUntil([&] { return f.page.findOnScreen("friends-requests") != nullptr; }, 10000));
    EXPECT_EQ(friendPagesLoaded(), "") << "the tab and its friends segment name none of the pages";

    activate("friends-requests");
    ASSERT_TRUE(f.page.waitUntil([&] { return f.page.shown("FriendRequestsPage") != nullptr; }));
    EXPECT_EQ(friendPagesLoaded(), "FriendRequestsPage.qml");

    activate("friends-blocked");
    ASSERT_TRUE(f.page.waitUntil([&] { return f.page.shown("BlockedUsersPage") != nullptr; }));
    EXPECT_EQ(friendPagesLoaded(), "FriendRequestsPage.qml BlockedUsersPage.qml");

    f.page.click(f.page.findOnScreen("messages-add-friend"));
    ASSERT_TRUE(f.page.waitUntil([&] { return f.page.shown("AddFriendPage") != nullptr; }));
    EXPECT_EQ(friendPagesLoaded(), "AddFriendPage.qml FriendRequestsPage.qml BlockedUsersPage.qml");
}

TEST_F(MessagesTabLoading, TheNotificationCenterIsBuiltWhenItsSegmentFirstShowsAndKept)
{
    f.shell->switchTab(2);
    ASSERT_TRUE(f.page.waitUntil([&] { return f.page.findOnScreen("messages-add-friend") != nullptr; }, 10000));
    f.page.waitUntil([] { return false; }, 300); // a few turns of the event loop
    EXPECT_EQ(f.page.find("notification-center-page"), nullptr) << "built behind the conversations";

    f.shell->setMessagesSegment(1);
    ASSERT_TRUE(f.page.waitUntil([&] { return f.page.shown("notification-center-page") != nullptr; }));
    QPointer<QQuickItem> center = f.page.find("notification-center-page");

    f.shell->setMessagesSegment(0);
    ASSERT_TRUE(f.page.waitUntil([&] { return f.page.shown("notification-center-page") == nullptr; }));
    f.page.waitUntil([] { return false; }, 300); // a few turns of the event loop
    EXPECT_TRUE(center) << "the center is kept, not built again";
}

} // namespace
} // namespace orvane::test
