// The in-app banner host with the manual clock and a scripted feed: which
// banner shows and for how long, which chat messages make one, and the queue
// of important announcements with its retries, its drops and its user.
#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/local_notifications/fake_local_notification_service.h"
#include "core/local_notifications/local_notification_providers.h"
#include "core/networking/latch.h"
#include "core/storage/ui_prefs.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/api/chat_feed.h"
#include "features/notifications/application/banner_host_controller.h"
#include "features/notifications/application/notification_pages.h"
#include "features/reminders/api/reminders_face.h"
#include "features/tasks/api/task_ticket_moments.h"
#include "features/tickets/api/tickets_face.h"
#include "notifications_fixture.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "support/fake_service/fake_reminders.h"
#include "support/test_auth_controller.h"

#include <QSignalSpy>
#include <qcoro/qcorosignal.h>

namespace orvane::test {
namespace {

using namespace orvane::notifications;
using Kind = BannerHostController::Kind;

// Drives the banner host directly, with the clock, fake service and container that
// NotificationsTest provides. User-facing errors are collected in a list instead of being shown,
// and the pages and the navigator belong to the fixture, so a test decides when the host may
// present a sheet.
class BannerHostTest : public NotificationsTest {
protected:
    void SetUp() override
    {
        NotificationsTest::SetUp();
        // Captures this, so TearDown has to clear the sink before the fixture is gone.
        ActionFeedback::setErrorSink([this](const std::exception_ptr &e) { errors << ActionFeedback::userMessage(e); });
    }
    void TearDown() override
    {
        ActionFeedback::setErrorSink({});
        // Both values are reached without the container and would carry over into the next test.
        chat::activeConversationId().set(std::nullopt);
        chat::mutedConversationIds().set({});
        NotificationsTest::TearDown();
    }
    // With navigatorReady false the host has its pages but no navigator, so important
    // announcements stay in the queue. The watch keeps the controller alive, and settle() lets its
    // start-up work run before the test goes on.
    BannerHostController *openHost(bool navigatorReady)
    {
        watches.push_back(container.watch(bannerHostProvider));
        BannerHostController *host = container.notifier(bannerHostProvider);
        // Done before setPages(), so that the host finds the navigator at its first look.
        if (navigatorReady)
            makeReady();
        host->setPages(&pages);
        settle(50);
        return host;
    }
    void makeReady()
    {
        // Also works after setPages(): the host then starts on its queue without being called.
        pages.setProperty("navigator", QVariant::fromValue(static_cast<OrvaneNavigator *>(&navigator)));
    }

    // The time comes from the shared clock, so it agrees with the test's own advances.
    static RealtimeNotificationEvent event(const char *id, const char *type, boost::json::object payload = {})
    {
        RealtimeNotificationEvent e;
        e.notificationId = QString::fromLatin1(id);
        e.type = QString::fromLatin1(type);
        e.createdAt = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
        e.payload = std::move(payload);
        return e;
    }
    // The important flag sends it to the queue and the sheet; without the flag the same type gives
    // an ordinary banner. The two ids are separate: one names the user's notification, the other
    // the announcement behind it.
    static RealtimeNotificationEvent announcement(const char *id, const char *announcementId)
    {
        return event(id, "SYSTEM_ANNOUNCEMENT",
                     {{"title", "维护"}, {"important", true}, {"announcementId", announcementId}});
    }
    RealtimeChatEvent chatEvent(const char *conversation, const char *sender, bool hall = false,
                                boost::json::object extra = {})
    {
        // The message id is "m-" plus the conversation, which is the key the banner is checked by:
        // "c1" gives "m-c1". A null sender becomes a JSON null.
        boost::json::object m{
            {"id", std::string("m-") + conversation},
            {"conversationId", conversation},
            {"seq", 1},
            {"kind", "TEXT"},
            {"sender", sender ? boost::json::value(boost::json::object{{"id", sender}, {"displayName", "阿林"}})
                              : boost::json::value(nullptr)},
            {"body", {{"text", "在吗"}}},
            {"mentions", boost::json::array{}},
            {"mentionAll", false},
            {"recalled", false},
            {"preview", "在吗"},
            {"createdAt", "2026-03-07T10:00:00Z"}};
        // Applied last, so an extra member replaces the default of the same name, as {"seq", "x"}
        // does to make the message unreadable.
        for (const auto &kv : extra)
            m[kv.key()] = kv.value();
        RealtimeChatEvent e;
        e.conversationId = QString::fromLatin1(conversation);
        // An orvaneId marks the message as one from the hall; a direct chat has none.
        if (hall)
            e.orvaneId = QStringLiteral("o1");
        e.message = std::move(m);
        return e;
    }
    // Through the chat feed, as the realtime service's events arrive.
    void deliverChat(const RealtimeChatEvent &e) { container.read(chat::chatFeedProvider)->deliver(e); }
    int reads() const { return service.requestCount("/notifications/{id}/read", "POST"); }

    NotificationPages pages;
    OrvaneNavigator navigator;
    QStringList errors;
};

TEST_F(BannerHostTest, ANewBannerReplacesTheShownOneWithItsOwnDuration)
{
    BannerHostController *host = openHost(true);
    host->handleNotification(event("n1", "TASK_PUBLISHED", {{"actorDisplayName", "王五"}, {"taskTitle", "周报"}}));
    EXPECT_EQ(host->kind(), Kind::Notification);
    EXPECT_EQ(host->banner().title, QStringLiteral("王五 发布了新任务"));
    EXPECT_EQ(host->banner().text, QStringLiteral("周报"));
    clock.advance(1000);
    deliverChat(chatEvent("c1", "u-lin"));
    EXPECT_EQ(host->kind(), Kind::Chat);
    EXPECT_EQ(host->banner().key, QStringLiteral("m-c1"));
    // The chat banner came at 1000 ms and lasts 3500 ms: still there at 4499, gone at 4500. The
    // timer of the banner it replaced must not end it early.
    clock.advance(3499);
    EXPECT_EQ(host->kind(), Kind::Chat);
    clock.advance(1);
    EXPECT_EQ(host->kind(), Kind::None);

    // An empty payload shows the type's banner title and "点按查看"; an upward fling dismisses.
    host->handleNotification(event("n2", "COMPUTE_CREDITS_LOW"));
    EXPECT_EQ(host->banner().title, QStringLiteral("算力点余额不足 30 点"));
    EXPECT_EQ(host->banner().text, QStringLiteral("点按查看"));
    // Upward is negative. At -100 the banner stays and at -121 it goes, so the limit lies between
    // the two.
    host->dragEnded(-100);
    EXPECT_EQ(host->kind(), Kind::Notification);
    host->dragEnded(-121);
    EXPECT_EQ(host->kind(), Kind::None);

    // A due reminder stays 8 s.
    host->handleReminder({QStringLiteral("reminder.due"), boost::json::object{{"id", "r1"},
                                                                              {"title", "交房租"},
                                                                              {"priority", "HIGH"},
                                                                              {"createdAt", "2026-03-01T10:00:00Z"},
                                                                              {"updatedAt", "2026-03-01T10:00:00Z"}}});
    EXPECT_EQ(host->kind(), Kind::Reminder);
    EXPECT_EQ(host->banner().key, QStringLiteral("rem-r1"));
    // The reminder has no notes, so a fixed text stands in; with notes, a later test sees those
    // instead.
    EXPECT_EQ(host->banner().text, QStringLiteral("提醒时间到了"));
    EXPECT_TRUE(host->banner().urgent);
    host->handleReminder({QStringLiteral("reminder.due"), boost::json::object{{"id", "r1"},
                                                                              {"title", "交房租"},
                                                                              {"priority", "high"},
                                                                              {"createdAt", "2026-03-01T10:00:00Z"},
                                                                              {"updatedAt", "2026-03-01T10:00:00Z"}}});
    EXPECT_FALSE(host->banner().urgent) << "only the wire value HIGH is high";
    host->handleReminder({QStringLiteral("reminder.due"), boost::json::object{{"id", "r2"}, {"title", "交房租"}}});
    EXPECT_EQ(host->banner().key, QStringLiteral("rem-r1")) << "a reminder without createdAt is dropped";
    // No time has passed since the last valid reminder, so its 8000 ms run from here.
    clock.advance(7999);
    EXPECT_EQ(host->kind(), Kind::Reminder);
    clock.advance(1);
    EXPECT_EQ(host->kind(), Kind::None);
}

TEST_F(BannerHostTest, OnlyANewMessageFromSomeoneElseOutsideTheOpenAndMutedRoomsMakesABanner)
{
    BannerHostController *host = openHost(true);
    // Kept in a variable because the "mine" case takes its c_str() when the event is built later.
    const std::string me = owner->id.toStdString();
    // The event function builds the message when the case is delivered, and before sets up the
    // open or muted rooms just ahead of it.
    struct Case {
        const char *name;
        std::function<RealtimeChatEvent()> event;
        std::function<void()> before;
        const char *title; // nullptr: no banner
    };
    // The cases up to "muted" each break one condition of an otherwise fitting message, so a
    // banner there would point to that condition. In the hall, a mention of everyone or of the
    // owner changes the title.
    const std::vector<Case> cases = {
        {"an edit",
         [&] {
             auto e = chatEvent("c1", "u-lin");
             e.kind = ChatEventKind::messageUpdated;
             return e;
         },
         [] {}, nullptr},
        {"no message",
         [&] {
             auto e = chatEvent("c1", "u-lin");
             e.message.reset();
             return e;
         },
         [] {}, nullptr},
        {"the open room", [&] { return chatEvent("c1", "u-lin"); },
         [] { chat::activeConversationId().set(QStringLiteral("c1")); }, nullptr},
        {"unreadable",
         [&] {
             return chatEvent("c1", "u-lin", false, {{"seq", "x"}});
         },
         [] {}, nullptr},
        {"mine", [&] { return chatEvent("c1", me.c_str()); }, [] {}, nullptr},
        {"no sender", [&] { return chatEvent("c1", nullptr); }, [] {}, nullptr},
        {"muted", [&] { return chatEvent("c1", "u-lin"); },
         [] { chat::mutedConversationIds().set({QStringLiteral("c1")}); }, nullptr},
        {"direct", [&] { return chatEvent("c1", "u-lin"); }, [] {}, "阿林"},
        {"hall", [&] { return chatEvent("h1", "u-lin", true); }, [] {}, "阿林 · 岚驿大厅"},
        {"hall, everyone mentioned",
         [&] {
             return chatEvent("h1", "u-lin", true, {{"mentionAll", true}});
         },
         [] {}, "阿林 在大厅提到了你"},
        {"hall, me mentioned",
         [&] {
             return chatEvent("h1", "u-lin", true, {{"mentions", boost::json::array{boost::json::string(me)}}});
         },
         [] {}, "阿林 在大厅提到了你"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, the muted room or the banner of one case would spill into the next,
        // which may use "c1" again.
        host->dismiss();
        chat::activeConversationId().set(std::nullopt);
        chat::mutedConversationIds().set({});
        c.before();
        deliverChat(c.event());
        if (!c.title) {
            // The other cases show their banner right after delivery, so None here means dropped,
            // not late.
            EXPECT_EQ(host->kind(), Kind::None);
            continue;
        }
        EXPECT_EQ(host->kind(), Kind::Chat);
        EXPECT_EQ(host->banner().title.toStdString(), c.title);
        EXPECT_EQ(host->banner().text, QStringLiteral("在吗"));
    }
}

TEST_F(BannerHostTest, AnAnnouncementPendingAndPushedIsPresentedOnceAndMarkedReadWhenClosed)
{
    // Announced before the host opens, so it is found as a pending notification, not by a push.
    const QString announcementId =
        fakeNotifications(service).announce(QStringLiteral("维护"), QStringLiteral("今晚"), true);
    // The owner's notification has an id of its own, apart from announcementId, and the sheet is
    // matched by the former.
    const QString id = store().of(owner->id).first()->id;
    BannerHostController *host = openHost(true);
    ASSERT_TRUE(waitUntil([&] { return host->sheetOpen(); }));
    EXPECT_EQ(host->sheet().notificationId, id);
    EXPECT_EQ(host->sheet().title, QStringLiteral("维护"));
    // The same announcement over the realtime channel: not again, and no banner.
    host->handleNotification(announcement(id.toUtf8().constData(), announcementId.toUtf8().constData()));
    EXPECT_TRUE(host->queue().isEmpty());
    EXPECT_EQ(host->kind(), Kind::None);
    // Closing the sheet, not opening it, marks the announcement read.
    host->sheetClosed();
    ASSERT_TRUE(waitUntil([&] { return reads() == 1; }));
    // Leaves time for a second presentation, which the next check would catch.
    settle(50);
    EXPECT_FALSE(host->sheetOpen());
    EXPECT_TRUE(store().find(owner->id, id)->readAt.has_value());
}

TEST_F(BannerHostTest, NotificationsChangedRemovesAQueuedAnnouncementAndItsBanner)
{
    // Without a navigator both announcements wait in the queue, where the removal can be seen.
    BannerHostController *host = openHost(false);
    host->handleNotification(announcement("a1", "ann-1"));
    host->handleNotification(announcement("a2", "ann-2"));
    EXPECT_EQ(host->queue().size(), 2);
    // Takes announcement ids, not notification ids: "ann-1" removes "a1" and leaves "a2".
    host->handleNotificationsChanged({QStringLiteral("ann-1")});
    ASSERT_EQ(host->queue().size(), 1);
    EXPECT_EQ(host->queue().first().id, QStringLiteral("a2"));

    // Not important, so it becomes a banner. An unrelated id leaves it, and its own id takes it
    // down.
    host->handleNotification(event("n1", "SYSTEM_ANNOUNCEMENT", {{"title", "小通知"}, {"announcementId", "ann-3"}}));
    EXPECT_EQ(host->kind(), Kind::Notification);
    host->handleNotificationsChanged({QStringLiteral("other")});
    EXPECT_EQ(host->kind(), Kind::Notification);
    host->handleNotificationsChanged({QStringLiteral("ann-3")});
    EXPECT_EQ(host->kind(), Kind::None);
}

TEST_F(BannerHostTest, TenRetriesWithoutANavigatorStopAndAReadyNavigatorPresentsTheQueue)
{
    BannerHostController *host = openHost(false);
    host->handleNotification(announcement("a1", "ann-1"));
    // Each round lets one wait for the navigator and one pause before the next try run out. Thirty
    // rounds are well beyond the ten retries, so a host that kept trying would pass the limit.
    // settle() runs the pending work in between.
    for (int i = 0; i < 30; ++i) {
        clock.advance(BannerHostController::navigatorWaitMs);
        settle(5);
        clock.advance(BannerHostController::retryMs);
        settle(5);
    }
    EXPECT_EQ(host->retries(), BannerHostController::maxRetries);
    EXPECT_FALSE(host->draining());
    // Giving up on retries does not drop the announcement.
    EXPECT_EQ(host->queue().size(), 1);
    EXPECT_FALSE(host->sheetOpen());

    // A ready navigator is enough to resume, with no new push, and the count of retries starts
    // over.
    makeReady();
    ASSERT_TRUE(waitUntil([&] { return host->sheetOpen(); }));
    EXPECT_EQ(host->retries(), 0);
    EXPECT_TRUE(host->queue().isEmpty());
}

TEST_F(BannerHostTest, AChangeOfUserDropsTheQueueAndClosesTheSheetUnread)
{
    BannerHostController *host = openHost(true);
    int closes = 0;
    QObject::connect(host, &BannerHostController::closeSheets, [&] { ++closes; });
    // The first opens its sheet at once and the second waits behind it.
    host->handleNotification(announcement("a1", "ann-1"));
    host->handleNotification(announcement("a2", "ann-2"));
    ASSERT_TRUE(host->sheetOpen());
    EXPECT_EQ(host->queue().size(), 1);

    FakeAccount &other = service.accounts().createAccount(QStringLiteral("other@example.cn"),
                                                          QStringLiteral("password-1"), QStringLiteral("另一位"));
    // Drops the queue and asks for the sheet to be closed through closeSheets. sheetOpen() is
    // false at once, ahead of the sheet's own sheetClosed() call.
    host->handleUser(other.id);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(host->sheetOpen());
    EXPECT_TRUE(host->queue().isEmpty());
    EXPECT_EQ(host->announcementUser(), other.id);
    // The sheet's late close marks nothing read for anyone.
    host->sheetClosed();
    // Gives a stray read request time to reach the service before the count.
    settle(50);
    EXPECT_EQ(reads(), 0);
    // The same user again changes nothing.
    host->handleNotification(announcement("b1", "ann-4"));
    host->handleUser(other.id);
    EXPECT_TRUE(host->sheetOpen());
    EXPECT_EQ(closes, 1);
}

TEST_F(BannerHostTest, AFailedCompleteOrSnoozeIsReportedAsAnError)
{
    BannerHostController *host = openHost(true);
    const boost::json::object reminder{{"id", "r1"},
                                       {"title", "交房租"},
                                       {"notes", "转给房东"},
                                       {"createdAt", "2026-03-01T10:00:00Z"},
                                       {"updatedAt", "2026-03-01T10:00:00Z"}};
    for (const char *route : {"/reminders/{id}/complete", "/reminders/{id}/snooze"}) {
        SCOPED_TRACE(route);
        // Cleared so that the wait below cannot be met by the error of the round before.
        errors.clear();
        host->handleReminder({QStringLiteral("reminder.due"), reminder});
        EXPECT_EQ(host->banner().text, QStringLiteral("转给房东"));
        // The fault is used up by one request, so the snooze after the loop gets through.
        service.serverError(500, onRoute("POST", QString::fromLatin1(route)), 1);
        const bool started = QByteArray(route).contains("complete") ? host->completeReminder() : host->snoozeReminder();
        EXPECT_TRUE(started);
        // The banner goes at once, before the reply, so the failure has to be reported through the
        // error sink.
        EXPECT_EQ(host->kind(), Kind::None);
        ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
        EXPECT_FALSE(host->reminderAction()->error().isEmpty());
    }
    // A snooze asks for 15 minutes.
    host->handleReminder({QStringLiteral("reminder.due"), reminder});
    host->snoozeReminder();
    ASSERT_TRUE(waitUntil([&] { return !host->reminderAction()->busy(); }));
    EXPECT_EQ(service.lastRequest("/reminders/{id}/snooze")->body, QByteArray(R"({"minutes":15})"));
}

TEST_F(BannerHostTest, CompletingOrSnoozingADueReminderReloadsTheHubAndReschedules)
{
    // The session carries the owner's token and id. TestAuthController::initial is static, so it
    // is set before the container builds the controller.
    AuthSession signedIn;
    signedIn.accessToken = session->token;
    signedIn.user.id = owner->id;
    TestAuthController::initial = signedIn;
    container.override(authControllerProvider, [] { return std::make_unique<TestAuthController>(); });
    container.override(localNotificationServiceProvider,
                       std::shared_ptr<LocalNotificationService>(std::make_shared<FakeLocalNotificationService>()));
    FakeReminderDraft draft;
    draft.title = QStringLiteral("交房租");
    draft.remindAt = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    FakeReminder &stored = fakeReminders(service).add(owner->id, draft);
    // Taken from the fake's own record, so the id in the event exists on the service and the POST
    // succeeds.
    const boost::json::object due = fakeReminders(service).reminderJson(stored);
    BannerHostController *host = openHost(true);
    // The hub's summary is on screen.
    watches.push_back(container.watch(reminders::reminderSummaryProvider));
    // The first load has to be over, or it could pass for the reload counted below.
    ASSERT_TRUE(waitUntil([&] { return service.requestCount("/reminders/summary", "GET") == 1; }));
    // Requests with view=scheduled are how a rescheduling shows up at the service; other listings
    // are left out.
    const auto scheduledListings = [&] {
        int n = 0;
        for (const FakeRequest &r : service.requestsTo("/reminders", "GET"))
            n += r.query.contains({QStringLiteral("view"), QStringLiteral("scheduled")});
        return n;
    };
    struct Case {
        const char *action;
        const char *route;
    };
    // The order matters for the last check: complete comes second, so the reminder is left
    // completed.
    for (const Case &c : {Case{"snooze", "/reminders/{id}/snooze"}, Case{"complete", "/reminders/{id}/complete"}}) {
        SCOPED_TRACE(c.action);
        // Counted before the action, so only requests that follow it satisfy the waits below.
        const int listings = scheduledListings();
        const int summaries = service.requestCount("/reminders/summary", "GET");
        host->handleReminder({QStringLiteral("reminder.due"), due});
        ASSERT_TRUE(QByteArray(c.action) == "complete" ? host->completeReminder() : host->snoozeReminder());
        ASSERT_TRUE(waitUntil([&] { return service.requestCount(QString::fromLatin1(c.route), "POST") == 1; }));
        EXPECT_TRUE(waitUntil([&] { return service.requestCount("/reminders/summary", "GET") > summaries; }));
        EXPECT_TRUE(waitUntil([&] { return scheduledListings() > listings; }));
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(fakeReminders(service).find(owner->id, stored.id)->completed);
}

TEST_F(BannerHostTest, ATappedChatOrReminderBannerOpensItsRoomOrTheRemindersHub)
{
    BannerHostController *host = openHost(true);
    QSignalSpy chats(host, &BannerHostController::openChat);
    QSignalSpy hubs(host, &BannerHostController::openRemindersHub);
    deliverChat(chatEvent("c1", "u-lin"));
    host->tapBanner();
    ASSERT_EQ(chats.count(), 1);
    // The arguments are the conversation, the message to jump to, empty here, and a string that
    // tells where the tap came from.
    EXPECT_EQ(chats[0], (QVariantList{QStringLiteral("c1"), QString(), QStringLiteral("chat-banner")}));
    // A room that opened meanwhile is not opened again.
    deliverChat(chatEvent("c2", "u-lin"));
    // Set after the banner is up: the open room is checked again at the tap, and a room already
    // open just closes the banner.
    chat::activeConversationId().set(QStringLiteral("c2"));
    host->tapBanner();
    EXPECT_EQ(chats.count(), 1);
    EXPECT_EQ(host->kind(), Kind::None);

    // Jumping needs both a conversation and a message id. With no message id, or no source at all,
    // the hub opens.
    struct Case {
        const char *name;
        boost::json::object extra;
        bool jumps;
    } cases[] = {
        {"from a message", {{"sourceConversationId", "c7"}, {"sourceMessageId", "m9"}}, true},
        {"no message id", {{"sourceConversationId", "c7"}}, false},
        {"no source", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boost::json::object reminder{{"id", "r1"},
                                     {"title", "交房租"},
                                     {"createdAt", "2026-03-01T10:00:00Z"},
                                     {"updatedAt", "2026-03-01T10:00:00Z"}};
        // Only a reminder with source members gets a source type, so the last case has no trace of
        // a chat.
        if (!c.extra.empty())
            reminder["sourceType"] = "CHAT_MESSAGE";
        for (const auto &kv : c.extra)
            reminder[kv.key()] = kv.value();
        // Cleared so that the counts hold for this case alone.
        chats.clear();
        hubs.clear();
        host->handleReminder({QStringLiteral("reminder.due"), reminder});
        host->viewReminder();
        if (c.jumps) {
            ASSERT_EQ(chats.count(), 1);
            EXPECT_EQ(chats[0],
                      (QVariantList{QStringLiteral("c7"), QStringLiteral("m9"), QStringLiteral("reminder-chat-jump")}));
            EXPECT_EQ(hubs.count(), 0);
        } else {
            EXPECT_EQ(chats.count(), 0);
            ASSERT_EQ(hubs.count(), 1);
            EXPECT_EQ(hubs[0].at(0).toString(), QStringLiteral("reminders-hub-banner"));
        }
    }
}

// Records the moments the host asks for; each ends when the test says so.
class RecordingMoments : public TaskTicketMoments {
public:
    // What was passed to one play() call. hasContext records only whether an item was given, as
    // the item itself may be gone later.
    struct Played {
        QString taskId, title;
        TicketMomentKind kind;
        std::optional<QString> peer;
        bool hasContext = false;
    };
    // Records the call first, then holds the caller until the latch is set, so a test can look at
    // the state while the moment is still playing.
    QCoro::Task<TicketMomentResult> play(QPointer<QQuickItem> context, TaskSnapshot snapshot, TicketMomentKind kind,
                                         std::optional<QString> peer) override
    {
        played.append({snapshot.id, snapshot.title, kind, peer, !context.isNull()});
        // A signal that has already fired would not wake a new wait, so a latch already set is
        // passed without waiting.
        if (!ended.isSet()) {
            auto ending = qCoro(&ended, &Latch::fired);
            co_await ending;
        }
        co_return TicketMomentResult::skipped;
    }
    QList<Played> played;
    Latch ended;
};

TEST_F(BannerHostTest, AnAssignmentPlaysItsIncomingTicketBeforeTheTaskOpensWhileTheTicketStyleIsOn)
{
    auto moments = std::make_shared<RecordingMoments>();
    container.override(taskTicketMomentsProvider, std::shared_ptr<TaskTicketMoments>(moments));
    FakeTask task;
    task.title = QStringLiteral("交接清单");
    task.createdBy = owner->id;
    task.assigneeIds = {owner->id};
    FakeItem fin;
    fin.id = QStringLiteral("fin");
    fin.kind = QStringLiteral("FINAL_CONFIRMATION");
    fin.text = QStringLiteral("负责人确认");
    task.items = {fin};
    const QString taskId = service.store().addTask(task, owner->id).id;
    // Puts the task id on the event itself, not in the payload.
    auto assigned = [&](const char *id, boost::json::object payload) {
        RealtimeNotificationEvent e = event(id, "TASK_ASSIGNEE_ADDED", std::move(payload));
        e.taskId = taskId;
        return e;
    };
    BannerHostController *host = openHost(true);
    QSignalSpy opened(host, &BannerHostController::openTask);
    const auto taskGets = [&] { return service.requestCount("/tasks/{id}", "GET"); };

    // The style is off: the tap opens the task at once.
    host->handleNotification(assigned("n1", {{"actorDisplayName", "王五"}}));
    host->tapBanner();
    ASSERT_EQ(opened.count(), 1);
    // The count is still 0 right after the tap, so no fetch delayed the opening.
    EXPECT_EQ(taskGets(), 0);
    EXPECT_TRUE(moments->played.isEmpty());

    // On: the task is fetched, its receive moment plays over the navigator,
    // and the task opens once the moment ends.
    container.notifier(tickets::ticketStyleProvider)->change({.enabled = true});
    host->handleNotification(assigned("n2", {{"actorDisplayName", "王五"}}));
    host->tapBanner();
    ASSERT_TRUE(waitUntil([&] { return moments->played.size() == 1; }));
    // Still 1 while the moment is held, which shows that the task waits for it.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(moments->played[0].taskId, taskId);
    EXPECT_EQ(moments->played[0].title, QStringLiteral("交接清单"));
    EXPECT_EQ(moments->played[0].kind, TicketMomentKind::receive);
    EXPECT_EQ(moments->played[0].peer, QStringLiteral("王五"));
    EXPECT_TRUE(moments->played[0].hasContext);
    // The latch stays set for the rest of the test, so the later moment does not block.
    moments->ended.set();
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 2; }));
    EXPECT_EQ(opened[1].at(0).toString(), taskId);

    // Without an actor (or with an empty one) the sender is the task's creator.
    host->handleNotification(assigned("n3", {{"actorDisplayName", ""}}));
    host->tapBanner();
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 3; }));
    ASSERT_EQ(moments->played.size(), 2);
    // The owner created the task, so the owner's name fills in for the empty actor.
    EXPECT_EQ(moments->played[1].peer, owner->displayName);

    // A task that cannot be fetched skips the moment and still opens.
    service.serverError(500, onRoute("GET", "/tasks/{id}"), 1);
    host->handleNotification(assigned("n4", {}));
    host->tapBanner();
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 4; }));
    // Still the two moments from before: the failed fetch led straight to the opening.
    EXPECT_EQ(moments->played.size(), 2);
}

} // namespace
} // namespace orvane::test
