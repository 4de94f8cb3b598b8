// The room a banner opens, pushed over the root navigator outside the home
// shell: its task cards open the task through the frame, a sender's avatar
// opens the sender's card, whose buttons reach the frame (a task to the
// sender, a bot's pages) or push the direct chat, and a direct chat's tray
// asks the frame for a task to the peer, as in the messages tab's own room.
#include "core/storage/chat_drafts.h"
#include "features/chat/application/chat_registration.h"
#include "features/notifications/application/banner_host_controller.h"
#include "features/notifications/application/notification_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/fake_social.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Plays a banner tap against the fake service and follows what the opened chat room passes on to
// its host. SetUp signs in and builds one space with a second member, and each test then seeds its
// own data before the host page loads. openFromBanner emits the banner controller's signal and
// waits for the room; openCard and tapOnCard carry on from there through the sender's card.
// Outcomes are read from properties of the host, such as directTaskUser, or from the service
// itself, so the tests keep the host pointer they get back.
class BannerRoomPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drafts live in static state shared by the whole process, so a test that ran earlier
        // would otherwise leave its drafts and its bound user to this one.
        ChatDrafts::resetForTesting();
        registerOrvaneProviders(page.container().registry());
        chat::registerChatProviders(page.container().registry());
        notifications::registerNotificationProviders(page.container().registry());
        page.serveAsTheClient();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body but still calls
        // TearDown, so TearDown must cope with no space and no bound user.
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        // The address is kept for the whole test, also while the bot test creates a further
        // account, so it relies on the fake service not moving its accounts.
        member = &page.service().accounts().createAccount(QStringLiteral("m@example.cn"), QStringLiteral("password-1"),
                                                          QStringLiteral("成员"));
        FakeSpace &space = page.service().store().createSpace(QStringLiteral("晨星"), *me);
        page.service().store().addMember(space, member->id, QStringLiteral("MEMBER"), member->displayName);
        hall = fakeChat(page.service()).hallOf(space.id).id;
        spaceId = space.id;
        ChatDrafts::bindUser(me->id);
    }
    void TearDown() override
    {
        // The order matters: a bare Item takes the place of the room first, the short run of the
        // event loop lets queued work finish, then pending drafts are flushed, and the shared
        // state is cleared last. Clearing before the flush would leave a late write to reach the
        // next test.
        page.load(QStringLiteral("QtQuick"), QStringLiteral("Item"));
        runFor(30);
        runUntil(ChatDrafts::flushNow());
        ChatDrafts::resetForTesting();
    }

    // Returns null when the host does not load or its controller is missing, so callers assert the
    // result before using it. ASSERT macros return void and cannot stand in a function with a
    // result, hence EXPECT with explicit returns. A room that does not appear is recorded as a
    // failure, yet the host is still returned.
    QQuickItem *openFromBanner(const QString &conversationId)
    {
        QQuickItem *host = page.loadUrl(QUrl(QStringLiteral("qrc:/notifications-test/BannersInNavigator.qml")));
        EXPECT_TRUE(host) << page.loadErrors().toStdString();
        // The null check on host must come first, because the predicate reads a property from it.
        // The controller may be set some time after loading, so the property is polled rather than
        // read once.
        if (!host || !page.waitUntil([&] { return host->property("banners").value<QObject *>() != nullptr; }))
            return nullptr;
        auto *banners =
            qobject_cast<notifications::BannerHostController *>(host->property("banners").value<QObject *>());
        EXPECT_TRUE(banners);
        if (!banners)
            return nullptr;
        // A chat banner's tap: the room opens over the navigator.
        emit banners->openChat(conversationId, QString(), QStringLiteral("chat-banner"));
        EXPECT_TRUE(page.waitOnScreen(QStringLiteral("ChatPage"), 8000));
        return host;
    }

    // The sender's card, as a sender's avatar in the room asks for it.
    bool openCard(const QString &userId)
    {
        QQuickItem *room = page.findOnScreen(QStringLiteral("ChatPage"));
        // Invoking a signal by name through the meta-object emits it, so the handlers connected to
        // the room run as they would for a real avatar. The argument types must match the signal's
        // QString and bool, or invokeMethod returns false and so does this helper.
        if (!room || !QMetaObject::invokeMethod(room, "userCardRequested", Q_ARG(QString, userId), Q_ARG(bool, true)))
            return false;
        return page.waitOnScreen(QStringLiteral("user-card-sheet"));
    }
    // Taps a control of the card once it is there and enabled.
    bool tapOnCard(const QString &objectName)
    {
        // Declared outside the predicate, which looks the item up again on each poll. After the
        // wait it holds the item that was last seen enabled, not one found before the card was
        // ready.
        QQuickItem *button = nullptr;
        if (!page.waitUntil(
                [&] {
                    button = page.findOnScreen(objectName);
                    return button && button->isEnabled();
                },
                8000))
            return false;
        // The predicate never holds, so this is a plain pause that keeps events running for the
        // whole timeout; its false result is expected and ignored. It gives the card time to come
        // to rest before the click is aimed at the button.
        page.waitUntil([] { return false; }, 300);
        page.click(button);
        return true;
    }
    // The conversations of the rooms shown, in the window's item tree.
    QStringList roomsOnScreen()
    {
        QStringList ids;
        // A std::function, since the lambda has to call itself. The walk is depth first and stops
        // at an invisible item; its children are not visible either, so no shown room is missed.
        // It gathers a list because a direct chat pushed over the hall can leave two rooms in the
        // tree.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            if (item->objectName() == QLatin1String("ChatPage"))
                ids << item->property("conversationId").toString();
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(page.window().contentItem());
        return ids;
    }

    PageHarness page;
    FakeAccount *me = nullptr;
    FakeAccount *member = nullptr;
    QString hall;
    QString spaceId;
};

// An important announcement waiting at sign-in is presented over the
// navigator as the detail sheet, and once closed it is read at the service.
TEST_F(BannerRoomPageTest, AWaitingAnnouncementIsPresentedOnceAndReadWhenClosed)
{
    FakeNotifications &notifications = fakeNotifications(page.service());
    notifications.announce(QStringLiteral("服务维护通知"), QStringLiteral("今晚 23:00 进行例行维护。"), true);
    // Copied before the page loads, so that the later lookup at the service asks for this same
    // announcement.
    const QString id = notifications.of(me->id).first()->id;
    QQuickItem *host = page.loadUrl(QUrl(QStringLiteral("qrc:/notifications-test/BannersInNavigator.qml")));
    ASSERT_TRUE(host) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notification-detail-body"), 8000));
    EXPECT_EQ(page.findOnScreen(QStringLiteral("notification-detail-body"))->property("text").toString(),
              QStringLiteral("今晚 23:00 进行例行维护。"));
    page.waitUntil([] { return false; }, 300);
    page.click(page.findOnScreen(QStringLiteral("notification-detail-close")));
    // Closing the sheet sends the read mark asynchronously, so the service is polled, with a fresh
    // lookup each time, until readAt is set.
    ASSERT_TRUE(page.waitUntil([&] { return notifications.find(me->id, id)->readAt.has_value(); }));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("notification-detail-sheet")); }));
}

TEST_F(BannerRoomPageTest, TaskCardsAndAvatarsInTheRoomABannerOpensAreWired)
{
    FakeConversation &h = *fakeChat(page.service()).conversation(hall);
    FakeChatDraft d;
    d.kind = QStringLiteral("TASK_CARD");
    // The task id ties the steps together: "task-42" gives the card its object name,
    // bounty-card-task-42, and must come back unchanged as the host's openedTask.
    d.body = boost::json::object{{"taskId", "task-42"}, {"title", "整理仓库"}};
    fakeChat(page.service()).append(h, member->id, d, false);
    // Moves the signed-in user's read mark up to the newest message, so the hall opens with
    // nothing unread. It has to follow the append, since an earlier lastSeq would not cover the
    // task card.
    h.lastReadSeq.insert(me->id, h.lastSeq);

    QQuickItem *host = openFromBanner(hall);
    ASSERT_TRUE(host);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("bounty-card-task-42"), 8000));
    page.waitUntil([] { return false; }, 400);

    page.click(page.findOnScreen(QStringLiteral("bounty-card-task-42")));
    ASSERT_TRUE(page.waitUntil([&] { return host->property("tasksOpened").toInt() == 1; }));
    EXPECT_EQ(host->property("openedTask").toString(), QStringLiteral("task-42"));

    // The spy must exist before the key press to catch the signal. The string form of SIGNAL is
    // needed because the room is known here just as a QQuickItem, which has no such member at
    // compile time.
    QSignalSpy asked(page.findOnScreen(QStringLiteral("ChatPage")), SIGNAL(userCardRequested(QString, bool)));
    QQuickItem *avatar = page.findOnScreen(QStringLiteral("row-avatar"));
    ASSERT_TRUE(avatar);
    // Key events go to the item with active focus, so without this the Return key would not reach
    // the avatar.
    avatar->forceActiveFocus();
    page.pressKey(Qt::Key_Return);
    ASSERT_TRUE(page.waitUntil([&] { return asked.size() == 1; })) << "the room asks";
    // The spy has shown that the room asked; the sheet shows that something outside the room
    // answered. Both are checked, as a signal with no handler would pass the first step alone.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("user-card-sheet")));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(',').toStdString();
}

TEST_F(BannerRoomPageTest, ADirectChatsTrayAsksTheFrameForATaskToThePeer)
{
    fakeSocial(page.service()).befriend(me->id, member->id);
    QQuickItem *host = openFromBanner(fakeChat(page.service()).directBetween(me->id, member->id).id);
    ASSERT_TRUE(host);
    QQuickItem *actions = nullptr;
    // The assignment inside the predicate is intended: polling goes on while the lookup gives
    // null, and the found item stays in actions for the call below.
    ASSERT_TRUE(page.waitUntil([&] { return (actions = page.findOnScreen(QStringLiteral("chat-room-actions"))); }));
    QSignalSpy asked(page.findOnScreen(QStringLiteral("ChatPage")), SIGNAL(directTaskRequested(QString)));
    page.waitUntil([] { return false; }, 400);
    ASSERT_TRUE(QMetaObject::invokeMethod(actions, "runTrayAction", Q_ARG(QString, QStringLiteral("directTask"))));
    // Checked without waiting, because a direct invocation on the same thread emits the signal
    // before it returns. The host's own property is polled instead.
    EXPECT_EQ(asked.size(), 1) << "the room asks";
    ASSERT_TRUE(page.waitUntil([&] { return !host->property("directTaskUser").toString().isEmpty(); }));
    EXPECT_EQ(host->property("directTaskUser").toString(), member->id);
}

TEST_F(BannerRoomPageTest, ASendersCardAsksForATaskAndOpensTheDirectChatOverTheRoom)
{
    fakeSocial(page.service()).befriend(me->id, member->id);
    const QString direct = fakeChat(page.service()).directBetween(me->id, member->id).id;
    QQuickItem *host = openFromBanner(hall);
    ASSERT_TRUE(host);
    page.waitUntil([] { return false; }, 400);

    ASSERT_TRUE(openCard(member->id));
    ASSERT_TRUE(tapOnCard(QStringLiteral("card-send-task")));
    ASSERT_TRUE(page.waitUntil([&] { return !host->property("directTaskUser").toString().isEmpty(); }));
    EXPECT_EQ(host->property("directTaskUser").toString(), member->id);
    // The sheet must be gone before the card is opened again, or the second openCard would find
    // the old sheet still on screen and return too early.
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("user-card-sheet")); }))
        << "the card closed first";

    ASSERT_TRUE(openCard(member->id));
    ASSERT_TRUE(tapOnCard(QStringLiteral("card-send-message")));
    ASSERT_TRUE(page.waitUntil([&] { return roomsOnScreen().contains(direct); }, 8000))
        << roomsOnScreen().join(',').toStdString();
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("user-card-sheet")); }));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(',').toStdString();
}

TEST_F(BannerRoomPageTest, ABotCardsSettingsAndProfileReachTheFrame)
{
    FakeAccount &bot = page.service().accounts().createAccount(QStringLiteral("scout@bots.cn"),
                                                               QStringLiteral("password-1"), QStringLiteral("Scout"));
    // A bot has two ids: its account's id, which opens the card like any sender's, and the id of
    // its record in the space, which the pages of the frame receive. The checks below expect the
    // record's id joined to the space's id by "@".
    const boost::json::object &added =
        fakeBots(page.service()).addBot(spaceId, bot.id, QStringLiteral("Scout"), QStringLiteral("EXTERNAL"));
    const QString botId = QString::fromUtf8(added.at("id").as_string().c_str());
    QQuickItem *host = openFromBanner(hall);
    ASSERT_TRUE(host);
    page.waitUntil([] { return false; }, 400);

    ASSERT_TRUE(openCard(bot.id));
    ASSERT_TRUE(tapOnCard(QStringLiteral("bot-card-edit-profile")));
    ASSERT_TRUE(page.waitUntil([&] { return !host->property("botProfileEdit").toString().isEmpty(); }));
    EXPECT_EQ(host->property("botProfileEdit").toString(), botId + "@" + spaceId);
    EXPECT_TRUE(host->property("profileEditHasCard").toBool());

    // The card is not opened again here, so this tap also proves that editing the profile left it
    // on screen. Opening the settings is what closes it.
    ASSERT_TRUE(tapOnCard(QStringLiteral("bot-card-open-settings")));
    ASSERT_TRUE(page.waitUntil([&] { return !host->property("botSettings").toString().isEmpty(); }));
    EXPECT_EQ(host->property("botSettings").toString(), botId + "@" + spaceId);
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("user-card-sheet")); }))
        << "the card closed";
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(',').toStdString();
}

} // namespace
} // namespace orvane::test
