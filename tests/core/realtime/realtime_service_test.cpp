/*
 * Runs the realtime service against a fake server and a clock moved by hand, and checks the
 * statuses, events, log lines and connections that result. A start fetches a token, opens the
 * socket and counts as connected only at the server's hello; task events then move a cursor, and
 * after a drop the back-off leads to a new connection that resumes from it. Recorders have to be
 * attached before the step they observe. The later RealtimeFrames tests leave out the socket and
 * hand frames straight to handleFrame, so their results can be checked right after the call.
 */
#include "core/realtime/app_release_signal.h"
#include "core/realtime/realtime_service.h"
#include "realtime_test_support.h"

#include <QRegularExpression>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// Log lines of the realtime service as they reached the developer log.
QStringList logTexts(const LogCapture &capture)
{
    // Without the flush, lines still on their way would be missing, and a check that nothing was
    // logged could pass too early.
    AppLogger::instance().flush();
    QStringList out;
    for (const QString &t : capture.texts())
        out << t;
    return out;
}

// Matches part of a line, case-sensitively, so tests can name just the fixed text of a message; an
// empty list gives false.
bool anyContains(const QStringList &lines, const QString &needle)
{
    for (const QString &l : lines)
        if (l.contains(needle))
            return true;
    return false;
}

class RealtimeServiceTest : public RealtimeFixture {
protected:
    // Starts the service and waits for the service's hello.
    void connect(RealtimeService &rt)
    {
        rt.start();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(waitForPhase(rt, RealtimePhase::connected));
        ASSERT_EQ(realtime().openCount(), 1);
        AppLogger::instance().flush(); // what was logged so far is out before a capture starts
    }
    // Asked anew at each call, because a reconnect replaces the connection and an id kept from
    // before would name the closed one.
    int openId() { return realtime().latestOpenId(); }
};

TEST_F(RealtimeServiceTest, FirstConnectionCarriesTheTokenWithoutSinceAndHelloConnects)
{
    auto rt = makeService();
    // Attached before start, otherwise "连接中" would be missed.
    Recorder<RealtimeStatus> statuses(rt->statusChanges());
    EXPECT_EQ(rt->status().label(), "未连接");
    rt->start();
    rt->start(); // already connecting: no second connection
    ASSERT_TRUE(realtime().waitForConnections(1));
    EXPECT_EQ(connection(0).token, accessToken);
    EXPECT_FALSE(connection(0).since.has_value());
    EXPECT_EQ(connection(0).url.path(), "/api/v1/realtime");
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::connected));
    EXPECT_EQ(labels(statuses.values), (QStringList{"连接中", "已同步"}));
    EXPECT_EQ(session->lastMargin, 10s);
    EXPECT_EQ(session->tokenRequests, 1);
    // Gives a wrongly opened second connection time to reach the server before the requests are
    // counted.
    runFor(20);
    EXPECT_EQ(fake.requestCount("/realtime"), 1);
}

TEST_F(RealtimeServiceTest, EventsArePublishedOnceAndTheReconnectResumesFromTheCursor)
{
    auto rt = makeService();
    connect(*rt);
    Recorder<RealtimeTaskEvent> events(rt->taskEvents());
    Recorder<std::monostate> friends(rt->friendsChanges());
    for (int i = 1; i <= 5; ++i)
        realtime().sendTo(openId(), taskEventFrame(QString::number(i), i));
    realtime().sendTo(openId(), taskEventFrame(QStringLiteral("3"), 3)); // a duplicate
    // Sent last as a marker: a WebSocket keeps the order of its messages, so once this one is
    // published the duplicate before it has been handled too, and the count of five is final.
    realtime().sendTo(openId(), boost::json::object{{"kind", "friends_changed"}});
    ASSERT_TRUE(waitUntil([&] { return friends.values.size() == 1; }));
    ASSERT_EQ(events.values.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(events.values[size_t(i)].eventId, QString::number(i + 1));
    EXPECT_EQ(events.values[1].payload.at("title"), "新标题");
    EXPECT_EQ(rt->cursor(), QString("5"));

    // A drop by the server: "重连中" at once, then a retry one second later that resumes.
    Recorder<RealtimeStatus> statuses(rt->statusChanges());
    realtime().drop(openId(), QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("维护"));
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::reconnecting));
    EXPECT_EQ(rt->status().reason, QString("维护"));
    EXPECT_EQ(rt->status().cursor, QString("5"));
    // The first delay lies between 1000 and 1250 ms. At 999 no retry may have happened; 251 more
    // make 1250, at which it is due whatever the jitter.
    clock.advance(999);
    runFor(30);
    EXPECT_EQ(realtime().connections().size(), 1);
    clock.advance(251);
    ASSERT_TRUE(realtime().waitForConnections(2));
    EXPECT_EQ(connection(1).since, QString("5"));
    EXPECT_EQ(connection(1).token, accessToken);
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::connected));
    EXPECT_EQ(labels(statuses.values), (QStringList{"重连中", "重连中 #1", "已同步"}));

    // The hello reset the back-off: the next drop waits about a second again.
    statuses.values.clear();
    realtime().drop(openId());
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::reconnecting));
    // This is enough only for a first delay. Had the back-off not been reset, the wait would be at
    // least 2000 ms and no third connection would come.
    clock.advance(1250);
    ASSERT_TRUE(realtime().waitForConnections(3));
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::connected));
    EXPECT_EQ(labels(statuses.values), (QStringList{"重连中", "重连中 #1", "已同步"}));
}

// Without a task event yet, a reconnect resumes from where the feed stood at
// the first hello, so the events of the gap are replayed; the cursor itself
// moves only with task events and resyncs.
TEST_F(RealtimeServiceTest, AReconnectBeforeAnyTaskEventResumesFromTheFirstHello)
{
    // Set before connecting, so that the first hello already reports 7 as the latest event.
    realtime().setLatestEventId(QStringLiteral("7"));
    auto rt = makeService();
    connect(*rt);
    EXPECT_FALSE(rt->cursor());
    realtime().setLatestEventId(QStringLiteral("9")); // a later hello does not move the point
    // n is the number of connections after the reconnect, so the newest has index n - 1. Two
    // rounds show that the second and third hello, which report 9, leave the resume point at 7.
    for (int n = 2; n <= 3; ++n) {
        realtime().drop(openId());
        ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::reconnecting));
        clock.advance(1250);
        ASSERT_TRUE(realtime().waitForConnections(n));
        ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::connected));
        EXPECT_EQ(connection(n - 1).since, QString("7"));
        EXPECT_FALSE(rt->cursor());
    }
    // From the first task event on, the cursor takes over from the remembered hello: the next
    // connection asks for events since 8, neither 7 nor 9.
    realtime().sendTo(openId(), taskEventFrame(QStringLiteral("8"), 1));
    ASSERT_TRUE(waitUntil([&] { return rt->cursor() == QString("8"); }));
    realtime().drop(openId());
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::reconnecting));
    clock.advance(1250);
    ASSERT_TRUE(realtime().waitForConnections(4));
    EXPECT_EQ(connection(3).since, QString("8"));
}

TEST_F(RealtimeServiceTest, ASilentServerIsGivenUpByTheWatchdogBetween90And120Seconds)
{
    // Switches the server's heartbeats off, so that nothing arrives after the hello.
    realtime().setHeartbeatInterval(0);
    auto rt = makeService();
    connect(*rt);
    LogCapture capture;
    // At 90 seconds of silence the connection must still stand; after the further 30 seconds below
    // it must have been given up.
    advanceSettled(clock, 90000);
    EXPECT_EQ(rt->status().phase, RealtimePhase::connected);
    EXPECT_EQ(realtime().openCount(), 1);

    advanceSettled(clock, 30000);
    EXPECT_EQ(rt->status().phase, RealtimePhase::reconnecting);
    EXPECT_EQ(rt->status().reason, QString("连接无响应"));
    ASSERT_TRUE(realtime().waitForClosed(connection(0).id));
    EXPECT_TRUE(anyContains(logTexts(capture), "实时通道 90 秒无任何消息，判定半开连接并重连"));

    // 1250 ms is the longest first delay, so the retry is due by the end of these steps.
    advanceSettled(clock, 1250, 250);
    ASSERT_TRUE(realtime().waitForConnections(2));
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::connected));
}

TEST_F(RealtimeServiceTest, HeartbeatsKeepAQuietConnectionAndAreNotLogged)
{
    auto rt = makeService(); // the fake service beats every 25 s
    connect(*rt);
    LogCapture capture;
    // 300 seconds is more than three times the silence the watchdog allows, so the connection
    // survives only if heartbeats count as messages.
    advanceSettled(clock, 300000);
    EXPECT_EQ(rt->status().phase, RealtimePhase::connected);
    EXPECT_EQ(realtime().connections().size(), 1);
    EXPECT_TRUE(logTexts(capture).isEmpty()) << logTexts(capture).join('\n').toStdString();
}

TEST_F(RealtimeServiceTest, MalformedFramesAreDroppedAndTheConnectionIsKept)
{
    auto rt = makeService();
    connect(*rt);
    LogCapture capture;
    Recorder<RealtimeTaskEvent> events(rt->taskEvents());
    Recorder<std::monostate> friends(rt->friendsChanges());
    // Four frames that must publish nothing: text that is not JSON, JSON that is not an object, a
    // task event without taskId, and an unknown kind. The valid friends_changed after them marks
    // the point where all four have been handled.
    realtime().sendText(openId(), QStringLiteral("not json"));
    realtime().sendTo(openId(), boost::json::array{1, 2});
    realtime().sendTo(openId(), boost::json::object{{"kind", "task_event"}, {"eventId", "9"}});
    realtime().sendTo(openId(), boost::json::object{{"kind", "something_new"}});
    realtime().sendTo(openId(), boost::json::object{{"kind", "friends_changed"}});
    ASSERT_TRUE(waitUntil([&] { return friends.values.size() == 1; }));
    EXPECT_TRUE(events.values.empty());
    EXPECT_EQ(rt->status().phase, RealtimePhase::connected);
    EXPECT_EQ(realtime().connections().size(), 1);
    // The rejected task event carried the id 9; a frame with a missing field must not move the
    // cursor, or the event would be skipped on resuming.
    EXPECT_FALSE(rt->cursor());
    const QStringList lines = logTexts(capture);
    EXPECT_TRUE(anyContains(lines, "实时消息不是合法 JSON，已丢弃"));
    EXPECT_TRUE(anyContains(lines, "实时消息字段非法，已丢弃：字段 realtimeEnvelope 应为对象"));
    EXPECT_TRUE(anyContains(lines, "实时消息字段非法，已丢弃：字段 taskId 应为字符串"));
    EXPECT_TRUE(anyContains(lines, "忽略未知实时消息类型"));
}

TEST_F(RealtimeServiceTest, TokenStepOutcomes)
{
    // failWith is the error code the session is set to fail with, fresh the token it is set to
    // hand out, and current the token it still holds.
    struct Case {
        const char *name;
        std::optional<QString> failWith;
        std::optional<QString> fresh;
        std::optional<QString> current;
        RealtimePhase phase; // closed, or connected
        const char *reason;
    };
    // An invalid refresh closes the channel although a current token exists, while a network
    // failure falls back to that token. With no token left to use, the channel closes as having no
    // session.
    const Case cases[] = {
        {"expired", QStringLiteral("AUTH_REFRESH_INVALID"), accessToken, accessToken, RealtimePhase::closed,
         "实时连接认证失败"},
        {"signed_out", std::nullopt, std::nullopt, std::nullopt, RealtimePhase::closed, "会话不存在"},
        {"refresh_failed_uses_current", QStringLiteral("NETWORK_UNREACHABLE"), std::nullopt, accessToken,
         RealtimePhase::connected, ""},
        {"refresh_failed_no_session", QStringLiteral("INTERNAL_ERROR"), std::nullopt, std::nullopt,
         RealtimePhase::closed, "会话不存在"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        session->failWithCode = c.failWith;
        session->token = c.fresh;
        session->currentToken = c.current;
        // The fake server is shared by the cases and keeps its list of connections, so a closed
        // case is measured against the count before it started.
        const auto before = realtime().connections().size();
        auto rt = makeService();
        rt->start();
        ASSERT_TRUE(waitUntil([&] { return rt->status().phase == c.phase; }));
        if (c.phase == RealtimePhase::closed) {
            EXPECT_EQ(rt->status().reason, QString::fromUtf8(c.reason));
            EXPECT_EQ(rt->status().label(), "已断开");
            advanceSettled(clock, 60000); // closed for good: no retry
            EXPECT_EQ(realtime().connections().size(), before);
            EXPECT_EQ(rt->status().phase, RealtimePhase::closed);
        } else {
            // Only the case with a failed refresh and a current token gets here, so dereferencing
            // current is valid and the token seen must be the fallback.
            EXPECT_EQ(realtime().connections().last().token, *c.current);
        }
    }
}

TEST_F(RealtimeServiceTest, FailedOpensBackOffExponentiallyUpToThirtySeconds)
{
    // Both tokens are set to the refused one, so neither a fresh token nor the fallback can open
    // the connection.
    session->token = QStringLiteral("revoked-token"); // the service refuses the handshake
    session->currentToken = session->token;
    LogCapture capture;
    // Reads the delays chosen so far from the log, which is where the exact value with its jitter
    // can be seen. The pattern is anchored at both ends, so other lines that mention a reconnect
    // are not counted.
    auto delays = [&] {
        QList<qint64> out;
        static const QRegularExpression re(QStringLiteral("^(\\d+)ms 后重连实时通道$"));
        for (const QString &line : logTexts(capture)) {
            const auto m = re.match(line);
            if (m.hasMatch())
                out << m.captured(1).toLongLong();
        }
        return out;
    };
    auto rt = makeService();
    Recorder<RealtimeStatus> statuses(rt->statusChanges());
    rt->start();
    const qint64 floors[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (int i = 0; i < 7; ++i) {
        // Each failed open logs one more delay, so round i waits for i + 1 of them before it moves
        // the clock.
        ASSERT_TRUE(waitUntil([&] { return delays().size() == i + 1; })) << "attempt " << i;
        const qint64 delay = delays().at(i);
        EXPECT_GE(delay, floors[i]);
        EXPECT_LE(delay, floors[i] + 250);
        // Counted before the clock moves. With a delay of 1130, for example, 1129 ms must bring no
        // request and the last millisecond must bring one.
        const int requests = fake.requestCount("/realtime");
        clock.advance(delay - 1);
        runFor(10);
        EXPECT_EQ(fake.requestCount("/realtime"), requests) << "retried early, attempt " << i;
        clock.advance(1);
        ASSERT_TRUE(fake.waitForRequests(requests + 1, 5000, "/realtime"));
    }
    EXPECT_TRUE(anyContains(logTexts(capture), "实时连接失败，将退避重连"));
    // Every retry says which attempt it is.
    EXPECT_EQ(labels(statuses.values).mid(0, 4), (QStringList{"连接中", "重连中 #1", "重连中 #2", "重连中 #3"}));
    EXPECT_EQ(realtime().openCount(), 0);
}

TEST_F(RealtimeServiceTest, AnOpenThatTakesMoreThanTenSecondsIsGivenUp)
{
    // The delay applies to one response, so the second attempt is answered normally.
    fake.delayResponses(60000, everywhere(), 1); // the first handshake hangs
    auto rt = makeService();
    rt->start();
    ASSERT_TRUE(fake.waitForRequests(1, 5000, "/realtime"));
    clock.advance(9999);
    runFor(10);
    EXPECT_EQ(rt->status().phase, RealtimePhase::connecting);
    // Completes the 10000 ms allowed for opening. The back-off starts counting only then, so it
    // gets a step of its own, with 1250 ms for the longest first delay.
    clock.advance(1);
    clock.advance(1250);
    ASSERT_TRUE(fake.waitForRequests(2, 5000, "/realtime"));
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::connected));
    EXPECT_EQ(realtime().openCount(), 1);
}

TEST_F(RealtimeServiceTest, SendJsonOnlyAfterTheHello)
{
    // Holding back the hello keeps the service in the state between an open socket and a connected
    // channel.
    realtime().setAutoHello(false);
    auto rt = makeService();
    EXPECT_FALSE(rt->sendJson({{"kind", "transfer.offer"}}));
    rt->start();
    ASSERT_TRUE(realtime().waitForConnections(1));
    runFor(30); // the socket is open, the hello not yet sent
    EXPECT_FALSE(rt->sendJson({{"kind", "transfer.offer"}}));
    realtime().sendHello(openId());
    ASSERT_TRUE(waitForPhase(*rt, RealtimePhase::connected));
    EXPECT_TRUE(rt->sendJson({{"kind", "transfer.offer"}, {"transferId", "x1"}}));
    ASSERT_TRUE(realtime().waitForFrames(openId(), 1));
    // The first frame to arrive is the one with the transferId, so the two refused sends were
    // dropped and not queued for later. The comparison is on exact text, with keys in the order
    // given and no spaces.
    EXPECT_EQ(realtime().connection(openId())->received.at(0), R"({"kind":"transfer.offer","transferId":"x1"})");
}

TEST_F(RealtimeServiceTest, DisposingWhileTheSocketOpensClosesItAndPublishesNothingMore)
{
    // Keeps the handshake pending, so that dispose falls while the socket is still opening.
    fake.delayResponses(3000, everywhere(), 1);
    auto rt = makeService();
    Recorder<RealtimeStatus> statuses(rt->statusChanges());
    Recorder<RealtimeTaskEvent> events(rt->taskEvents());
    rt->start();
    ASSERT_TRUE(fake.waitForRequests(1, 5000, "/realtime"));
    rt->dispose();
    // A second dispose must be harmless.
    rt->dispose();
    EXPECT_TRUE(statuses.ended);
    EXPECT_TRUE(events.ended);
    const auto published = statuses.values.size();
    // Longer than the 10 seconds allowed for opening plus the longest back-off of 30250 ms, so a
    // timer left running would show up as a status or a second request.
    advanceSettled(clock, 60000, 1000);
    EXPECT_EQ(statuses.values.size(), published);
    EXPECT_EQ(realtime().openCount(), 0);
    EXPECT_EQ(fake.requestCount("/realtime"), 1);
    EXPECT_EQ(host.currentConnectionId(), 0u);
}

TEST_F(RealtimeServiceTest, DisposingAConnectedServiceClosesTheSocket)
{
    auto rt = makeService();
    connect(*rt);
    // Read before the service goes, since afterwards this connection is no longer open and could
    // not be looked up this way.
    const int id = openId();
    // Destroying the service without calling dispose must also close the socket, and with 1000,
    // the normal closure code.
    rt.reset();
    ASSERT_TRUE(realtime().waitForClosed(id));
    EXPECT_EQ(realtime().connection(id)->clientCloseCode, 1000);
}

// ---- frames without a socket ----

class RealtimeFrames : public ::testing::Test {
protected:
    // Declared before the service because members are initialised in this order and the service
    // receives the session in its initialiser.
    std::shared_ptr<FakeRealtimeSession> session = std::make_shared<FakeRealtimeSession>();
    RealtimeService rt{AppConfig::parse(QStringLiteral("https://api.example.com/api/v1")), session,
                       AppLogger::instance()};

    // Turns the value into text first, so the frame goes through JSON parsing like one received
    // from a socket.
    void frame(const boost::json::value &v) { rt.handleFrame(frameText(v)); }
    void task(const char *id) { frame(taskEventFrame(QString::fromLatin1(id))); }
    // The fixed reason "GAP" is what the log check of the cursor test looks for.
    void resync(const char *id)
    {
        frame(boost::json::object{{"kind", "resync_required"}, {"latestEventId", id}, {"reason", "GAP"}});
    }
};

TEST_F(RealtimeFrames, TheCursorMovesForwardOnDecimalIdsOnly)
{
    Recorder<RealtimeTaskEvent> events(rt.taskEvents());
    Recorder<RealtimeResyncRequired> resyncs(rt.resyncRequests());
    LogCapture capture;
    struct Step {
        char kind; // t: task event, r: resync
        const char *id;
        const char *cursor; // "" for none
    };
    // A resync moves the cursor only forward too: 5 leaves it at 100. The 29 nines stay below the
    // 30-digit id although their first digit is larger, so the values cannot be compared as text.
    const Step steps[] = {
        {'t', "abc", ""}, // not a cursor, even without one
        {'t', "99", "99"},
        {'t', "100", "100"}, // numeric, not textual
        {'t', "98", "100"},
        {'t', "1e9", "100"},
        {'r', "5", "100"},
        {'t', "123456789012345678901234567890", "123456789012345678901234567890"},
        {'t', "99999999999999999999999999999", "123456789012345678901234567890"},
        {'r', "1234567890123456789012345678901", "1234567890123456789012345678901"},
        {'t', "100", "1234567890123456789012345678901"}, // a duplicate: dropped
    };
    for (const Step &s : steps) {
        if (s.kind == 't')
            task(s.id);
        else
            resync(s.id);
        // An absent cursor becomes an empty string, which is how the table writes "none".
        EXPECT_EQ(rt.cursor().value_or(QString()), QString::fromLatin1(s.cursor)) << s.id;
    }
    // Every distinct task event and every resync is published, also those that leave the cursor.
    EXPECT_EQ(events.values.size(), 7u);
    // Of the eight task steps the second 100 is a duplicate, which leaves the seven events above;
    // neither resync is filtered out, not even the one with the lower id.
    EXPECT_EQ(resyncs.values.size(), 2u);
    const QStringList lines = logTexts(capture);
    EXPECT_TRUE(anyContains(lines, "实时 eventId 非法，无法推进游标：abc"));
    EXPECT_TRUE(anyContains(lines, "实时 eventId 非法，无法推进游标：1e9"));
    EXPECT_TRUE(anyContains(lines, "忽略重复实时事件 eventId=100"));
    EXPECT_TRUE(anyContains(lines, "实时回放积压，需要全量刷新：GAP"));
}

TEST_F(RealtimeFrames, ADuplicateIsAcceptedAgainAfter2000OtherIds)
{
    Recorder<RealtimeTaskEvent> events(rt.taskEvents());
    task("1");
    task("1");
    EXPECT_EQ(events.values.size(), 1u);
    // The ids 2 to 2001 are 2000 new ones, just enough to push "1" out of the memory.
    for (int i = 2; i <= 2001; ++i)
        rt.handleFrame(frameText(taskEventFrame(QString::number(i))));
    task("1");
    // One for the first "1", 2000 for the others and one for "1" accepted again. The cursor stays
    // at 2001, because being published again does not let a lower id move it back.
    EXPECT_EQ(events.values.size(), 2002u);
    EXPECT_EQ(rt.cursor(), QString("2001"));
}

TEST_F(RealtimeFrames, EveryKindGoesToItsOwnStream)
{
    // This recorder hides the fixture's helper of the same name, so the test body passes its
    // frames to handleFrame directly.
    Recorder<RealtimeTaskEvent> task(rt.taskEvents());
    Recorder<RealtimeNotificationEvent> notification(rt.notificationEvents());
    Recorder<RealtimeNotificationsChanged> notificationsChanged(rt.notificationsChanged());
    Recorder<RealtimeResyncRequired> resyncs(rt.resyncRequests());
    Recorder<RealtimeOrvaneChange> orvane(rt.orvaneChanges());
    Recorder<RealtimeChatEvent> chat(rt.chatEvents());
    Recorder<std::monostate> friends(rt.friendsChanges());
    Recorder<std::optional<QString>> entitlement(rt.entitlementChanges());
    Recorder<PresenceChangedEnvelope> presence(rt.presenceChanges());
    Recorder<TransferSignalEnvelope> transfer(rt.transferSignals());
    Recorder<RealtimeReminderEvent> reminder(rt.reminderEvents());
    Recorder<RealtimeBotActivityEvent> botActivity(rt.botActivities());
    Recorder<RealtimeBotInteractionEvent> botInteraction(rt.botInteractions());
    Recorder<RealtimeBotLocalStateEvent> botLocal(rt.botLocalStates());
    Recorder<RealtimeLocalHostStateEvent> localHost(rt.localHostStates());
    Recorder<RealtimeBotMetricsEvent> botMetrics(rt.botMetrics());
    // This stream is reached through a static call and does not belong to the service, which is
    // why it outlives the dispose at the end.
    Recorder<QString> releases(AppReleaseSignal::stream());

    const char *frames[] = {
        R"({"kind":"notification","notificationId":"n","type":"X","createdAt":"2026-03-07T09:05:00Z"})",
        R"({"kind":"notifications_changed"})",
        R"({"kind":"orvane_changed","scope":"orvane","orvaneId":"o"})",
        R"({"kind":"chat_message","conversationId":"c","message":{}})",
        R"({"kind":"chat_read","conversationId":"c","lastReadSeq":1})",
        R"({"kind":"chat_pins_changed","conversationId":"c","action":"PINNED","messageId":"m"})",
        R"({"kind":"chat_conversation_changed","conversationId":"c"})",
        R"({"kind":"chat_message_updated","conversationId":"c","message":{}})",
        R"({"kind":"friends_changed"})",
        R"({"kind":"entitlement_changed","reason":"R"})",
        R"({"kind":"presence_changed","userId":"u","online":true})",
        R"({"kind":"transfer.offer","transferId":"x"})",
        R"({"kind":"reminder.changed"})",
        R"({"kind":"reminder.due"})",
        R"({"kind":"bot_activity","orvaneId":"o","conversationId":"c","botUserId":"b","botName":"n","phase":"idle"})",
        R"({"kind":"bot_interaction_created","interaction":{}})",
        R"({"kind":"bot_interaction_expired","interaction":{}})",
        R"({"kind":"bot_local_state","orvaneId":"o","botUserId":"b"})",
        R"({"kind":"local_host_state","hostId":"h"})",
        R"({"kind":"bot_metrics_updated","orvaneId":"o","botUserId":"b"})",
        R"({"kind":"app_release","platform":"macos"})",
        R"({"kind":"app_release","platform":3})",
        R"({"kind":"heartbeat"})",
    };
    // The service was never started, so handling a frame depends neither on a connection nor on a
    // hello.
    for (const char *f : frames)
        rt.handleFrame(QString::fromUtf8(f));

    EXPECT_TRUE(task.values.empty());
    EXPECT_EQ(notification.values.size(), 1u);
    EXPECT_EQ(notificationsChanged.values.size(), 1u);
    EXPECT_TRUE(resyncs.values.empty());
    EXPECT_EQ(orvane.values.size(), 1u);
    // The five chat kinds share one stream, as the two reminder kinds and the two bot interaction
    // kinds do below.
    EXPECT_EQ(chat.values.size(), 5u);
    EXPECT_EQ(friends.values.size(), 1u);
    ASSERT_EQ(entitlement.values.size(), 1u);
    EXPECT_EQ(entitlement.values[0], QString("R"));
    ASSERT_EQ(presence.values.size(), 1u);
    EXPECT_TRUE(presence.values[0].online);
    EXPECT_EQ(transfer.values.size(), 1u);
    EXPECT_EQ(reminder.values.size(), 2u);
    EXPECT_EQ(botActivity.values.size(), 1u);
    EXPECT_EQ(botInteraction.values.size(), 2u);
    EXPECT_EQ(botLocal.values.size(), 1u);
    EXPECT_EQ(localHost.values.size(), 1u);
    EXPECT_EQ(botMetrics.values.size(), 1u);
    // The release frame whose platform is the number 3 publishes nothing; only the one with a
    // string gets through.
    EXPECT_EQ(releases.values, std::vector<QString>{"macos"});
    // None of it is a status change.
    EXPECT_EQ(rt.status().phase, RealtimePhase::idle);

    // Dispose ends every stream, in a fixed order, once.
    rt.dispose();
    EXPECT_TRUE(task.ended && notification.ended && botMetrics.ended && transfer.ended);
    EXPECT_FALSE(releases.ended); // process-wide
}

} // namespace
} // namespace orvane::test
