// The 信笺 tab and the add-friend page in a window against the fake service:
// what a signed-in user sees of their own code, the frame of the conversation
// open in the detail pane, and the friend roster of the wide layout.
#include "core/storage/chat_drafts.h"
#include "features/chat/application/chat_registration.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_social.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class MessagesPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChatDrafts::resetForTesting();
        chat::registerChatProviders(page.container().registry());
        page.serveAsTheClient();
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        ChatDrafts::bindUser(me->id);
    }
    void TearDown() override
    {
        page.load(QStringLiteral("QtQuick"), QStringLiteral("Item"));
        runFor(30);
        runUntil(ChatDrafts::flushNow());
        ChatDrafts::resetForTesting();
    }
    FakeAccount &account(const char *email, const char *name)
    {
        return page.service().accounts().createAccount(QString::fromLatin1(email), QStringLiteral("password-1"),
                                                       QString::fromUtf8(name));
    }

    PageHarness page;
    FakeAccount *me = nullptr;
};

TEST_F(MessagesPagesTest, TheAddFriendPageShowsTheUsersOwnCodeAndFindsOthers)
{
    FakeAccount &other = account("other@example.cn", "林小满");
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("AddFriendPage"));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("add-friend-my-code")));
    QQuickItem *section = page.findOnScreen(QStringLiteral("add-friend-my-code"));
    EXPECT_GT(section->height(), 40);
    // The copy button carries the code itself.
    bool codeShown = false;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->property("title").toString() == me->userCode)
            codeShown = true;
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(section);
    EXPECT_TRUE(codeShown);

    QQuickItem *query = page.findOnScreen(QStringLiteral("add-friend-query"));
    ASSERT_TRUE(query);
    page.typeText(query, other.userCode);
    page.click(page.findOnScreen(QStringLiteral("add-friend-search")));
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("card-add-friend")));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(MessagesPagesTest, TheConversationOpenInTheDetailPaneIsFramed)
{
    FakeSpace &space = page.service().store().createSpace(QStringLiteral("晨星"), *me);
    FakeAccount &buddy = account("buddy@example.cn", "周一舟");
    fakeSocial(page.service()).befriend(me->id, buddy.id);
    FakeChat &chat = fakeChat(page.service());
    const QString hall = chat.hallOf(space.id).id;
    const QString direct = chat.directBetween(me->id, buddy.id).id;

    page.resize({1280, 900});
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("MessagesTab"),
                                 {{QStringLiteral("selectedKey"), QStringLiteral("chat:") + hall}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("conversation-item-") + direct));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("conversation-selected-") + hall));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("conversation-selected-") + direct));

    root->setProperty("selectedKey", QStringLiteral("chat:") + direct);
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("conversation-selected-") + direct));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("conversation-selected-") + hall));
}

// The wide layout's roster of two friends: both rows laid out with their
// names, and one divider between them (a list of one offset once drew a
// divider on every pixel of the first row, a grey bar over it).
TEST_F(MessagesPagesTest, ARosterOfTwoShowsBothRowsAndOneDivider)
{
    FakeSocial &social = fakeSocial(page.service());
    QStringList ids;
    for (const char *name : {"甲一", "乙二"}) {
        FakeAccount &friendAccount = account((QByteArray(name).toHex() + "@example.cn").constData(), name);
        social.befriend(me->id, friendAccount.id);
        ids << friendAccount.id;
    }
    page.resize({1280, 900});
    QQuickItem *root =
        page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("MessagesTab"), {{QStringLiteral("segment"), 2}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    for (const QString &id : ids) {
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("friend-") + id)) << id.toStdString();
        QQuickItem *row = page.findOnScreen(QStringLiteral("friend-") + id);
        EXPECT_GE(row->height(), 54) << id.toStdString();
        EXPECT_FALSE(row->property("title").toString().isEmpty()) << id.toStdString();
    }
    int dividers = 0;
    const std::function<void(QQuickItem *)> count = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == QLatin1String("grouped-section-divider"))
            ++dividers;
        for (QQuickItem *child : item->childItems())
            count(child);
    };
    count(page.findOnScreen(QStringLiteral("friend-") + ids.first())->parentItem()->parentItem());
    EXPECT_EQ(dividers, 1);
}

} // namespace
} // namespace orvane::test
