// The freedesktop backend against python3-dbusmock's notification server on a
// private session bus, with the process clock under the test's hand.

#include "core/local_notifications/freedesktop/freedesktop_notification_service.h"
#include "notification_daemons.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QSet>
#include <QSignalSpy>
#include <chrono>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::MockCall;

// The cast is explicit because a clock with a finer unit does not convert to microseconds by
// itself.
Instant instantOf(Clock::TimePoint t)
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(t);
}

// The payload depends on the id alone, so a test can call note() again with the same id to get the
// payload it expects back.
LocalNotification note(int id, Instant at, QString title = QStringLiteral("交周报"), bool timeSensitive = false)
{
    LocalNotification n;
    n.id = id;
    n.title = std::move(title);
    n.body = QStringLiteral("周五之前");
    n.at = at;
    n.threadId = QStringLiteral("reminders");
    n.timeSensitive = timeSensitive;
    n.payload = QStringLiteral("{\"type\":\"REMINDER_DUE\",\"reminderId\":\"r%1\"}").arg(id);
    return n;
}

// Tests call startServer() first, since daemon and service are null until then. Time for the
// service moves only through the manual clock, while D-Bus traffic takes real time; so a test
// advances the clock to make something due and then waits for the server or a signal to catch up.
class FreedesktopNotificationTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a bus.
    void SetUp() override
    {
        if (!bus.error.isEmpty())
            GTEST_FAIL() << bus.error.toStdString();
    }

    // A server with `capabilities` (empty: the template's, which read body markup).
    void startServer(const QString &capabilities = {})
    {
        // The server has to be on the bus before initialize() below, which fails when it finds
        // none.
        daemon = std::make_unique<test::MockNotificationDaemon>(bus, capabilities);
        ASSERT_TRUE(daemon->error.isEmpty()) << daemon->error.toStdString();
        // Kept so that calls() can ask the server over the service's own connection. D-Bus
        // delivers messages from one sender to one receiver in order, so the question arrives
        // behind whatever the service sent earlier.
        serviceBus = bus.connect();
        // systemBus is empty unless the test fills it before calling startServer().
        service = std::make_unique<FreedesktopNotificationService>(serviceBus, systemBus);
        test::runUntil(service->initialize());
    }
    // What the server got so far: everything the service sent before is in.
    QList<MockCall> calls(const QString &method) { return daemon->callsVia(serviceBus, method); }
    // Waits (in real time) for the server to have `count` calls of `method`.
    QList<MockCall> waitForCalls(const QString &method, int count)
    {
        // A timeout is not reported here: the list just comes back shorter, so callers check its
        // size before they index it.
        test::waitUntil([&] { return calls(method).size() >= count; }, 5000);
        return calls(method);
    }
    Instant now() const { return instantOf(clock.now()); }

    // Members are destroyed in reverse order: the service first, then the connections and the
    // server, then the bus they ran on, and the clock last.
    test::ManualClock clock;
    test::PrivateSessionBus bus;
    std::unique_ptr<test::MockNotificationDaemon> daemon;
    // An unconnected placeholder, as QDBusConnection has no default constructor; startServer()
    // replaces it.
    QDBusConnection serviceBus{QString()};
    std::optional<QDBusConnection> systemBus;
    std::unique_ptr<FreedesktopNotificationService> service;
};

TEST_F(FreedesktopNotificationTest, NotifiesAtTheMomentWithTheTextsUrgencyAndDefaultAction)
{
    startServer(QStringLiteral("body actions"));
    QSignalSpy shown(service.get(), &LocalNotificationService::shown);
    const Instant start = now();
    test::runUntil(service->schedule(note(7, start + 60s, QStringLiteral("交周报"), true)));
    test::runUntil(service->schedule(note(8, start + 120s, QStringLiteral("买牛奶"), false)));
    const QList<int> pending = service->pendingIds();
    // Compared as sets, so the order in which ids are listed does not matter.
    EXPECT_EQ((QSet<int>{7, 8}), QSet<int>(pending.begin(), pending.end()));

    // One millisecond before the 60 s nothing may have been sent; the next one makes 7 due.
    clock.advance(59'999);
    EXPECT_TRUE(calls(QStringLiteral("Notify")).isEmpty());
    clock.advance(1);
    auto notifies = waitForCalls(QStringLiteral("Notify"), 1);
    ASSERT_EQ(notifies.size(), 1);
    // Refers into notifies, so it must not be used after that list is assigned again below. The
    // positions follow Notify's parameters: 1 is the id to replace, 5 the actions, 6 the hints and
    // 7 the timeout, where -1 leaves the choice to the server.
    const QVariantList &a = notifies[0].args;
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a[0].toString(), u"Orvane");
    EXPECT_EQ(a[1].toUInt(), 0u); // nothing to replace
    EXPECT_EQ(a[2].toString(), QString());
    EXPECT_EQ(a[3].toString(), u"交周报");
    EXPECT_EQ(a[4].toString(), u"周五之前");
    // Actions go in pairs of key and label; "default" is the key that comes back when the
    // notification itself is clicked.
    EXPECT_EQ(a[5].toStringList(), (QStringList{QStringLiteral("default"), QStringLiteral("打开")}));
    const QVariantMap hints = test::notifyHints(notifies[0]);
    EXPECT_EQ(hints.keys(), QStringList{QStringLiteral("urgency")});
    // The type matters as well as the value: a uchar travels as a D-Bus byte, an int would not.
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).value<uchar>(), 2); // critical: time-sensitive
    EXPECT_EQ(a[7].toInt(), -1);
    // The server having the call does not mean its reply is back, and the id reported by shown
    // comes from that reply, hence the wait.
    ASSERT_TRUE(test::waitUntil([&] { return shown.size() == 1; }, 5000));
    EXPECT_EQ(shown[0][0].toInt(), 7);
    EXPECT_EQ(shown[0][1].toString(), u"1"); // the server's id
    EXPECT_EQ(service->pendingIds(), QList<int>{8});

    // Reaches 120 s, the moment of 8.
    clock.advance(60'000);
    notifies = waitForCalls(QStringLiteral("Notify"), 2);
    ASSERT_EQ(notifies.size(), 2);
    EXPECT_EQ(notifies[1].args[3].toString(), u"买牛奶");
    EXPECT_EQ(test::notifyHints(notifies[1]).value(QStringLiteral("urgency")).value<uchar>(), 1); // normal
    EXPECT_TRUE(service->pendingIds().isEmpty());
}

TEST_F(FreedesktopNotificationTest, AMomentAlreadyPastIsShownAtOnce)
{
    startServer();
    test::runUntil(service->schedule(note(3, now() - 10min)));
    // Moves the time by nothing, but lets a timer that is already due run.
    clock.advance(0);
    EXPECT_EQ(waitForCalls(QStringLiteral("Notify"), 1).size(), 1);
}

// The body is data: a server that reads markup in it gets it escaped.
TEST_F(FreedesktopNotificationTest, TheBodyIsEscapedOnlyForAServerThatReadsMarkup)
{
    struct Case {
        QString capabilities;
        QString sent;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("&lt;b&gt;急&lt;/b&gt; &amp; 快")}, // the template's list has body-markup
        {QStringLiteral("body actions"), QStringLiteral("<b>急</b> & 快")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.capabilities.toStdString());
        startServer(c.capabilities);
        LocalNotification n = note(1, now());
        n.body = QStringLiteral("<b>急</b> & 快");
        test::runUntil(service->schedule(n));
        clock.advance(0);
        const auto notifies = waitForCalls(QStringLiteral("Notify"), 1);
        ASSERT_EQ(notifies.size(), 1);
        EXPECT_EQ(notifies[0].args[4].toString(), c.sent);
        // Both are taken down before the next round, since a bus name has one owner at a time and
        // the next server needs the same one.
        service.reset();
        daemon.reset();
    }
}

// The server's id is remembered while its notification is up and goes out as the id to replace.
// Once the server reports it closed, the next Notify must carry 0 again, which asks for a new
// notification.
TEST_F(FreedesktopNotificationTest, ReschedulingAShownIdReplacesItUntilTheServerClosesIt)
{
    startServer();
    QSignalSpy shown(service.get(), &LocalNotificationService::shown);
    test::runUntil(service->schedule(note(5, now())));
    clock.advance(0);
    ASSERT_TRUE(test::waitUntil([&] { return shown.size() == 1; }, 5000));
    // The handle is the server's id written in decimal, so it can be compared with the numbers in
    // the D-Bus calls.
    const uint serverId = shown[0][1].toString().toUInt();

    test::runUntil(service->schedule(note(5, now() + 30s, QStringLiteral("明天再交"))));
    clock.advance(30'000);
    auto notifies = waitForCalls(QStringLiteral("Notify"), 2);
    ASSERT_EQ(notifies.size(), 2);
    EXPECT_EQ(notifies[1].args[1].toUInt(), serverId);
    EXPECT_EQ(notifies[1].args[3].toString(), u"明天再交");

    // The user dismisses it: the next showing is a new notification.
    daemon->emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {serverId, 2u});
    // A signal has no reply to wait for, so the event loop gets 100 ms of real time to take in the
    // closing before the next showing.
    test::runFor(100);
    test::runUntil(service->schedule(note(5, now() + 30s)));
    clock.advance(30'000);
    notifies = waitForCalls(QStringLiteral("Notify"), 3);
    ASSERT_EQ(notifies.size(), 3);
    EXPECT_EQ(notifies[2].args[1].toUInt(), 0u);
}

// Three states are cancelled: 1 is on screen, 2 is still waiting and 99 is unknown. Only 1 has a
// server id, so just one CloseNotification may go out.
TEST_F(FreedesktopNotificationTest, CancelStopsAPendingOneAndClosesAShownOne)
{
    startServer();
    QSignalSpy shown(service.get(), &LocalNotificationService::shown);
    test::runUntil(service->schedule(note(1, now())));
    test::runUntil(service->schedule(note(2, now() + 60s)));
    clock.advance(0);
    ASSERT_TRUE(test::waitUntil([&] { return shown.size() == 1; }, 5000));
    const uint serverId = shown[0][1].toString().toUInt();

    test::runUntil(service->cancel(1));
    test::runUntil(service->cancel(2));
    test::runUntil(service->cancel(99)); // never scheduled: nothing to do
    const auto closes = calls(QStringLiteral("CloseNotification"));
    ASSERT_EQ(closes.size(), 1);
    EXPECT_EQ(closes[0].args[0].toUInt(), serverId);
    EXPECT_TRUE(service->pendingIds().isEmpty());

    // Well past the 60 s at which 2 would have been due; the single Notify is still that of 1.
    clock.advance(120'000);
    EXPECT_EQ(calls(QStringLiteral("Notify")).size(), 1);
    // Closed and forgotten: cancelling again closes nothing.
    test::runUntil(service->cancel(1));
    EXPECT_EQ(calls(QStringLiteral("CloseNotification")).size(), 1);
}

// A cancel that arrives while the server is still putting the notification up
// closes it as soon as its id is known; nothing of it is reported as shown.
TEST_F(FreedesktopNotificationTest, ACancelDuringNotifyClosesWhatTheServerThenShows)
{
    startServer();
    // The replacement sleeps half a second before it returns id 41, which leaves a window for the
    // cancel to fall between call and reply. The two signature strings are the D-Bus types of
    // Notify's arguments and result.
    daemon->replaceMethod(QStringLiteral("Notify"), QStringLiteral("susssasa{sv}i"), QStringLiteral("u"),
                          QStringLiteral("import time\ntime.sleep(0.5)\nret = 41"));
    QSignalSpy shown(service.get(), &LocalNotificationService::shown);
    test::runUntil(service->schedule(note(4, now())));
    clock.advance(0); // Notify is on its way
    test::runUntil(service->cancel(4));
    ASSERT_TRUE(test::waitUntil([&] { return !calls(QStringLiteral("CloseNotification")).isEmpty(); }, 5000));
    EXPECT_EQ(calls(QStringLiteral("CloseNotification"))[0].args[0].toUInt(), 41u);
    // Checked after the close has reached the server, so the reply with 41 has been handled by
    // then and a wrong shown signal would be here.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(FreedesktopNotificationTest, TheDefaultActionPublishesThePayloadOfItsNotification)
{
    startServer();
    QSignalSpy shown(service.get(), &LocalNotificationService::shown);
    QSignalSpy responded(service.get(), &LocalNotificationService::responded);
    test::runUntil(service->schedule(note(9, now())));
    clock.advance(0);
    ASSERT_TRUE(test::waitUntil([&] { return shown.size() == 1; }, 5000));
    const uint serverId = shown[0][1].toString().toUInt();
    // One of an earlier run, adopted by its handle.
    service->adoptShown(12, QStringLiteral("77"), QStringLiteral("{\"reminderId\":\"r12\"}"));

    // Two of the four signals must be ignored: the first names another action, the second an id
    // that belongs to no notification of this service. The last two answer for 9 and for the
    // adopted 12, in that order.
    daemon->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {serverId, QStringLiteral("other")});
    daemon->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {500u, QStringLiteral("default")});
    daemon->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {serverId, QStringLiteral("default")});
    daemon->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {77u, QStringLiteral("default")});
    ASSERT_TRUE(test::waitUntil([&] { return responded.size() >= 2; }, 5000));
    // Leaves time for a surplus response to turn up, so that the count of two below is exact.
    test::runFor(100);
    ASSERT_EQ(responded.size(), 2);
    EXPECT_EQ(responded[0][0].toInt(), 9);
    EXPECT_EQ(responded[0][1].toString(), note(9, now()).payload);
    EXPECT_EQ(responded[1][0].toInt(), 12);
    EXPECT_EQ(responded[1][1].toString(), u"{\"reminderId\":\"r12\"}");

    // The adopted one is closed by its server id too.
    test::runUntil(service->cancel(12));
    const auto closes = calls(QStringLiteral("CloseNotification"));
    ASSERT_EQ(closes.size(), 1);
    EXPECT_EQ(closes[0].args[0].toUInt(), 77u);
}

// The due timer runs on the monotonic clock; the wall clock jumping three
// hours ahead (the time set by hand, a machine that slept) makes what became
// due show at once, noticed by the tick or by logind's resume signal.
TEST_F(FreedesktopNotificationTest, AWallClockJumpShowsWhatBecameDue)
{
    // A second private bus plays the system bus, with a connection that owns logind's name and can
    // send its signals.
    test::PrivateSessionBus logindBus;
    ASSERT_TRUE(logindBus.error.isEmpty());
    QDBusConnection logind = logindBus.connect();
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    // Has to be set before startServer(), which hands it to the service.
    systemBus = logindBus.connect();
    startServer();

    // Due at 2, 4 and 6 hours. The first jump brings the wall clock to about 3 h, which shows 1;
    // the second to about 5 h, which shows 2; 3 stays pending to the end.
    const Instant start = now();
    test::runUntil(service->schedule(note(1, start + 2h)));
    test::runUntil(service->schedule(note(2, start + 4h)));
    test::runUntil(service->schedule(note(3, start + 6h)));
    clock.advance(1'000);
    EXPECT_TRUE(calls(QStringLiteral("Notify")).isEmpty());

    // The clock is set three hours ahead: the next tick notices.
    clock.setWallTime(clock.now() + 3h);
    // Setting the wall clock fires no timer by itself; one check interval has to pass for the jump
    // to be noticed.
    clock.advance(FreedesktopNotificationService::kJumpCheckMs);
    auto notifies = waitForCalls(QStringLiteral("Notify"), 1);
    ASSERT_EQ(notifies.size(), 1);
    EXPECT_EQ(service->pendingIds().size(), 2);

    // The machine wakes up two hours later: logind says so before any tick.
    clock.setWallTime(clock.now() + 2h);
    // The manual clock is not advanced from here to the next check, so it is this signal and not a
    // tick that shows 2.
    QDBusMessage resumed =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    // PrepareForSleep carries true before the machine sleeps and false once it is awake again.
    resumed << false;
    logind.send(resumed);
    notifies = waitForCalls(QStringLiteral("Notify"), 2);
    ASSERT_EQ(notifies.size(), 2);
    EXPECT_EQ(service->pendingIds(), QList<int>{3});

    // Small drift is no jump, and a clock set back shows nothing early.
    clock.setWallTime(clock.now() - 1h);
    // The wall clock now stands near 4 h. Three checks go by without showing 3 early or 1 and 2 a
    // second time.
    clock.advance(FreedesktopNotificationService::kJumpCheckMs * 3);
    EXPECT_EQ(calls(QStringLiteral("Notify")).size(), 2);
}

TEST_F(FreedesktopNotificationTest, WithoutAServerSetUpFailsAndNothingElseRuns)
{
    struct Case {
        const char *what;
        bool busThere;
        std::string expected;
    };
    // The expected text is looked for inside the exception's message, so it need not be the whole
    // of it.
    const Case cases[] = {
        {"a bus with no notification server", true, "no notification server on the session bus"},
        {"no bus at all", false, "no session bus"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The second case connects to a socket path that does not exist, which yields a connection
        // object that is not connected.
        QDBusConnection connection =
            c.busThere ? bus.connect()
                       : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/orvane-bus"),
                                                       QStringLiteral("orvane-no-bus"));
        FreedesktopNotificationService failing(connection);
        try {
            test::runUntil(failing.initialize());
            ADD_FAILURE() << "initialize() did not throw";
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // After a failed set-up, asking for permission answers false, while schedule and cancel
        // throw.
        EXPECT_FALSE(test::runUntil(failing.requestPermission()));
        EXPECT_THROW(test::runUntil(failing.schedule(note(1, now()))), std::runtime_error);
        EXPECT_THROW(test::runUntil(failing.cancel(1)), std::runtime_error);
        // Ten seconds in which a leftover timer could act; the refused schedule must not have left
        // anything pending.
        clock.advance(10'000);
        EXPECT_TRUE(failing.pendingIds().isEmpty());
        // Qt keeps connections by name for the whole process, so the named one is dropped here
        // instead of staying behind for later tests.
        if (!c.busThere)
            QDBusConnection::disconnectFromBus(QStringLiteral("orvane-no-bus"));
    }
}

TEST_F(FreedesktopNotificationTest, PermissionIsGrantedOnceSetUp)
{
    startServer();
    EXPECT_TRUE(test::runUntil(service->requestPermission()));
    EXPECT_EQ(service->serverName(), u"mock-notify");
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// Once against a real server: dunst shows the notification on its display,
// its default action comes back with the payload, and a cancel takes it down.
TEST(FreedesktopNotificationDunstTest, DunstShowsClicksAndClosesANotification)
{
    // Without what dunst needs the test is skipped, not failed.
    if (const QString why = test::DunstOnXvfb::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.error.isEmpty()) << bus.error.toStdString();
    test::DunstOnXvfb dunst(bus);
    ASSERT_TRUE(dunst.error.isEmpty()) << dunst.error.toStdString();

    FreedesktopNotificationService service(bus.connect());
    test::runUntil(service.initialize());
    EXPECT_EQ(service.serverName(), u"dunst");
    QSignalSpy shown(&service, &LocalNotificationService::shown);
    QSignalSpy responded(&service, &LocalNotificationService::responded);
    // No manual clock is set up here, so the service's timers run in real time and a notification
    // due now appears without any advance.
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());

    test::runUntil(service.schedule(note(21, now)));
    ASSERT_TRUE(test::waitUntil([&] { return shown.size() == 1; }, 10000));
    // The shown signal only tells that the server gave an id; the action below needs the
    // notification to be on display.
    ASSERT_TRUE(test::waitUntil([&] { return dunst.displayed() == 1; }, 10000));
    // Its default action, as a click on it invokes it.
    dunst.control({QStringLiteral("action"), QStringLiteral("0")});
    ASSERT_TRUE(test::waitUntil([&] { return responded.size() == 1; }, 10000));
    EXPECT_EQ(responded[0][0].toInt(), 21);
    EXPECT_EQ(responded[0][1].toString(), note(21, now).payload);

    test::runUntil(service.schedule(note(22, now)));
    ASSERT_TRUE(test::waitUntil([&] { return shown.size() == 2; }, 10000));
    // At least one, not exactly two, because dunst may have closed 21 when its action was invoked.
    ASSERT_TRUE(test::waitUntil([&] { return dunst.displayed() >= 1; }, 10000));
    test::runUntil(service.cancel(22));
    // 21 is cancelled too, so the display ends up empty whether or not it was still there after
    // its action.
    test::runUntil(service.cancel(21));
    EXPECT_TRUE(test::waitUntil([&] { return dunst.displayed() == 0; }, 10000));
}

} // namespace
} // namespace orvane
