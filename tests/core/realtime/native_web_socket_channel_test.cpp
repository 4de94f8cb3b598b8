/*
 * Tests NativeWebSocketChannel twice: against a scripted native side, where the test pushes events
 * by hand, and through the QWebSocket host against a real test server. A channel calls connect,
 * send and close by method call and gets open, message, error and closed back on one shared event
 * stream, tagged with a connection id. It starts as pending, becomes open or failed, and finishes
 * on a closed event or a local close; an error alone does not finish it. Because the stream is
 * shared, events with another connection's id must be dropped.
 */
#include "core/realtime/native_web_socket_channel.h"

#include "core/config/app_config.h"
#include "core/realtime/native_web_socket_host.h"
#include "realtime_test_support.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <map>

namespace orvane::test {
namespace {

// A scripted native side: records the calls and lets the test push events.
class ScriptedNative {
public:
    // Answers true to the three calls and keeps the sink of each listener under the text of its
    // listen arguments. The handlers capture this, so the object must stay where it was built
    // while the registry can call them.
    explicit ScriptedNative(ChannelRegistry &registry) : methods(registry, QStringLiteral("orvane/native_ws"))
    {
        methods.on(QStringLiteral("connect"), [](const QVariantMap &) { return QVariant(true); });
        methods.on(QStringLiteral("send"), [](const QVariantMap &) { return QVariant(true); });
        methods.on(QStringLiteral("close"), [](const QVariantMap &) { return QVariant(true); });
        StreamHandler handler;
        handler.onListen = [this](const QVariant &args, EventSink *sink) { sinks[args.toString()] = sink; };
        handler.onCancel = [this](const QVariant &args) { sinks.erase(args.toString()); };
        registry.setStreamHandler(QStringLiteral("orvane/native_ws/events"), handler);
    }

    // Sends an event as the native side would, tagged with the connection id when given.
    void push(QVariantMap event, std::optional<quint64> connectionId = std::nullopt)
    {
        if (connectionId)
            event.insert(QStringLiteral("connectionId"), *connectionId);
        // Walks over a copy because a delivered event may make a listener cancel, which erases
        // from sinks. The count check then skips a sink that was cancelled earlier in the same
        // round.
        auto copy = sinks;
        for (auto &[key, sink] : copy) {
            if (sinks.count(key))
                sink->success(event);
        }
    }
    void pushRaw(const QVariant &event)
    {
        auto copy = sinks;
        for (auto &[key, sink] : copy)
            sink->success(event);
    }
    int callsOf(const QString &method) const
    {
        int n = 0;
        for (const auto &c : methods.calls())
            n += c.method == method ? 1 : 0;
        return n;
    }

    FakeMethodChannel methods;
    std::map<QString, EventSink *> sinks;
};

QVariantMap ev(const char *type, QVariantMap more = {})
{
    more.insert(QStringLiteral("type"), QString::fromLatin1(type));
    return more;
}

// What a channel's listener saw.
struct Seen {
    // Listening starts here, so where a test creates this object decides which events have come
    // before the listener. The callbacks capture this; do not copy or move the object.
    explicit Seen(NativeWebSocketChannel &channel)
    {
        channel.listen([this](const QString &t) { texts << t; }, [this](const ChannelError &e) { errors << e.message; },
                       [this] { ++done; });
    }
    QStringList texts;
    QStringList errors;
    int done = 0;
};

class NativeChannelScripted : public TempHomeTest {
protected:
    // Starts with the preference off, so connect's arguments hold no bypassProxy unless a test
    // turns it on.
    NativeChannelScripted() { DesktopNetworkPrefs::setBypassProxy(false); }

    // Must come before native, whose initialiser uses this registry.
    ScopedChannelRegistry channels;
    ScriptedNative native{channels.registry};
    const QUrl url{QStringLiteral("ws://127.0.0.2:1/api/v1/realtime?token=t")};
};

TEST_F(NativeChannelScripted, ConnectSendsUrlAndIdAndSubscribesFirst)
{
    auto channel = NativeWebSocketChannel::connect(url);
    // No event loop turn has run: the call and the subscription are both in place when connect
    // returns. The channel stays pending, since a true answer to connect does not mean open; that
    // takes the open event.
    ASSERT_EQ(native.methods.calls().size(), 1);
    const auto &call = native.methods.calls().at(0);
    EXPECT_EQ(call.method, "connect");
    EXPECT_EQ(call.args.value("url").toString(), url.toString());
    EXPECT_EQ(call.args.value("connectionId").toULongLong(), channel->connectionId());
    EXPECT_FALSE(call.args.contains("bypassProxy")); // the preference is off
    EXPECT_EQ(native.sinks.size(), 1u);
    EXPECT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::pending);
}

TEST_F(NativeChannelScripted, BypassProxyIsSentWhileThePreferenceIsOn)
{
    DesktopNetworkPrefs::setBypassProxy(true);
    auto channel = NativeWebSocketChannel::connect(url);
    // Switched off before the check: the preference counts at the moment of connect, and later
    // tests must find it off.
    DesktopNetworkPrefs::setBypassProxy(false);
    EXPECT_EQ(native.methods.calls().at(0).args.value("bypassProxy"), QVariant(true));
}

TEST_F(NativeChannelScripted, ClosedBeforeOpenFailsReadyEndsStreamAndKeepsCodeAndReason)
{
    auto channel = NativeWebSocketChannel::connect(url);
    std::optional<ChannelError> readyError;
    channel->whenReady([&](const std::optional<ChannelError> &e) { readyError = e; });
    Seen seen(*channel);
    // The code arrives as a double, 1000.0, and must be read as the integer 1000.
    native.push(ev("closed", {{"code", 1000.0}, {"reason", "bye"}}), channel->connectionId());
    ASSERT_TRUE(readyError);
    EXPECT_EQ(readyError->message, "WebSocket 已关闭");
    EXPECT_EQ(channel->closeCode(), 1000);
    EXPECT_EQ(channel->closeReason(), QString("bye"));
    EXPECT_TRUE(channel->isFinished());
    EXPECT_EQ(seen.done, 1);
    runFor(10); // the event subscription ends in the next turn
    EXPECT_TRUE(native.sinks.empty());
}

TEST_F(NativeChannelScripted, ErrorBeforeOpenFailsReadyAndReachesTheStreamWithoutFinishing)
{
    auto channel = NativeWebSocketChannel::connect(url);
    Seen seen(*channel);
    // With no message in the event, a fixed text stands in for it. The error fails readiness and
    // reaches the listener but does not finish the channel, so done stays 0.
    native.push(ev("error"), channel->connectionId());
    EXPECT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::failed);
    EXPECT_EQ(channel->readyError()->message, "原生 WebSocket 错误");
    EXPECT_EQ(seen.errors, QStringList{"原生 WebSocket 错误"});
    EXPECT_FALSE(channel->isFinished());
    EXPECT_EQ(seen.done, 0);
}

TEST_F(NativeChannelScripted, AfterOpenErrorsOnlyReachTheStreamAndBadMessagesAreDropped)
{
    auto channel = NativeWebSocketChannel::connect(url);
    const quint64 id = channel->connectionId();
    native.push(ev("open"), id);
    ASSERT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::open);
    // Frames that came before the listener are kept, in order.
    native.push(ev("message", {{"text", "one"}}), id);
    native.push(ev("message", {{"text", 2}}), id); // not text: dropped
    Seen seen(*channel);
    native.push(ev("error", {{"message", "reset"}}), id);
    // Neither a value that is not a map nor an unknown type may reach the listener or disturb the
    // open state.
    native.pushRaw(QVariant(QStringLiteral("not a map")));
    native.push(ev("bogus"), id);
    native.push(ev("message", {{"text", "three"}}), id);
    // Frame one was kept from before listen, so the wait allows for it being delivered in a later
    // turn.
    ASSERT_TRUE(waitUntil([&] { return seen.texts.size() == 2; }));
    EXPECT_EQ(seen.texts, (QStringList{"one", "three"}));
    EXPECT_EQ(seen.errors, QStringList{"reset"});
    EXPECT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::open);
    EXPECT_FALSE(channel->isFinished());
}

TEST_F(NativeChannelScripted, MissingCodeGivesNoneAndLocalCloseClearsAndRunsOnce)
{
    auto a = NativeWebSocketChannel::connect(url);
    native.push(ev("open"), a->connectionId());
    native.push(ev("closed", {{"reason", QVariant()}}), a->connectionId());
    EXPECT_FALSE(a->closeCode());
    EXPECT_FALSE(a->closeReason());

    auto b = NativeWebSocketChannel::connect(url);
    native.push(ev("open"), b->connectionId());
    runUntil(b->close());
    runUntil(b->close());
    EXPECT_EQ(native.callsOf("close"), 1);
    EXPECT_EQ(native.methods.calls().last().args.value("connectionId").toULongLong(), b->connectionId());
    EXPECT_TRUE(b->isFinished());
    EXPECT_FALSE(b->closeCode());
    EXPECT_FALSE(b->closeReason());
}

// A replaced socket's late events carry its own id: they neither fail nor
// finish the channel that replaced it.
TEST_F(NativeChannelScripted, EventsOfAnotherConnectionAreDropped)
{
    auto old = NativeWebSocketChannel::connect(url);
    const quint64 oldId = old->connectionId();
    runUntil(old->close());
    auto channel = NativeWebSocketChannel::connect(url);
    Seen seen(*channel);
    native.push(ev("error", {{"message", "old socket failed"}}), oldId);
    native.push(ev("closed", {{"code", 1006}}), oldId);
    EXPECT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::pending);
    EXPECT_FALSE(channel->isFinished());
    native.push(ev("open"), channel->connectionId());
    native.push(ev("message", {{"text", "stale"}}), oldId);
    native.push(ev("message", {{"text", "mine"}}), channel->connectionId());
    EXPECT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::open);
    EXPECT_EQ(seen.texts, QStringList{"mine"});
    EXPECT_TRUE(seen.errors.isEmpty());
}

TEST_F(NativeChannelScripted, SendGoesOutAndBadUtf8ThrowsAtOnce)
{
    auto channel = NativeWebSocketChannel::connect(url);
    native.push(ev("open"), channel->connectionId());
    channel->send(QStringLiteral("{\"kind\":\"transfer.offer\"}"));
    channel->send(QByteArray("caf\xc3\xa9"));
    // Bytes are decoded as UTF-8 and go out as text. 0xFF 0xFE is not valid UTF-8, so send throws
    // with no native call and the count stays at 2. calls() also holds the connect at index 0, so
    // the sends are at 1 and 2.
    EXPECT_THROW(channel->send(QByteArray("\xff\xfe")), ChannelError);
    ASSERT_EQ(native.callsOf("send"), 2);
    EXPECT_EQ(native.methods.calls().at(1).args.value("text").toString(), "{\"kind\":\"transfer.offer\"}");
    EXPECT_EQ(native.methods.calls().at(2).args.value("text").toString(), QStringLiteral("café"));
}

TEST(NativeChannelWithoutNative, NoHandlerFailsReadyAndTheStreamButDoesNotFinish)
{
    TempHome home;
    ScopedChannelRegistry channels; // nothing registered
    auto channel = NativeWebSocketChannel::connect(QUrl(QStringLiteral("ws://127.0.0.2:1/x")));
    // connect does not throw when nobody handles the call. The channel has failed by the time it
    // returns, and the error is kept for a listener that comes later.
    EXPECT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::failed);
    Seen seen(*channel);
    ASSERT_TRUE(waitUntil([&] { return !seen.errors.isEmpty(); }));
    EXPECT_TRUE(seen.errors.at(0).contains("orvane/native_ws")) << seen.errors.at(0).toStdString();
    EXPECT_FALSE(channel->isFinished());
}

// ---- the QWebSocket host against real servers ----

class NativeHostTest : public RealtimeFixture {
protected:
    QUrl realtimeUrl() const { return config().realtimeUri(std::nullopt, accessToken); }

    // Every event the host emits, as a raw listener of the event channel sees it.
    struct Tap {
        // Listens on the same event channel under its own key, so it also sees events that a
        // channel would drop for their id. sub is declared after events and is therefore destroyed
        // first, before the list its callback fills.
        explicit Tap(ChannelRegistry &registry)
        {
            StreamCallbacks cb;
            cb.onEvent = [this](const QVariant &e) { events.append(e.toMap()); };
            sub = registry.listen(QStringLiteral("orvane/native_ws/events"), QStringLiteral("tap"), cb);
        }
        QList<QVariantMap> of(quint64 id) const
        {
            QList<QVariantMap> out;
            for (const auto &e : events)
                if (e.value("connectionId").toULongLong() == id)
                    out.append(e);
            return out;
        }
        QList<QVariantMap> events;
        std::unique_ptr<StreamSubscription> sub;
    };
};

TEST_F(NativeHostTest, OpensReceivesSendsAndReportsTheServersCloseFrame)
{
    auto channel = NativeWebSocketChannel::connect(realtimeUrl());
    // Waits for any end of the pending state, so a failed handshake shows up at once below instead
    // of using up the wait.
    ASSERT_TRUE(waitUntil([&] { return channel->readyState() != NativeWebSocketChannel::ReadyState::pending; }));
    ASSERT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::open);
    Seen seen(*channel);
    ASSERT_TRUE(waitUntil([&] { return seen.texts.size() == 1; })); // the service's hello
    EXPECT_TRUE(seen.texts.at(0).contains("\"hello\""));

    channel->send(QStringLiteral("{\"kind\":\"transfer.ping\"}"));
    const int id = realtime().latestOpenId();
    ASSERT_TRUE(realtime().waitForFrames(id, 1));
    EXPECT_EQ(realtime().connection(id)->received.at(0), "{\"kind\":\"transfer.ping\"}");
    EXPECT_EQ(realtime().connection(id)->token, accessToken);

    // A close frame from the server carries a code and a reason; CloseCodePolicyViolated is 1008.
    realtime().drop(id, QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("kicked"));
    ASSERT_TRUE(waitUntil([&] { return seen.done == 1; }));
    EXPECT_EQ(channel->closeCode(), 1008);
    EXPECT_EQ(channel->closeReason(), QString("kicked"));
}

TEST_F(NativeHostTest, ACutConnectionEndsWithoutACode)
{
    auto channel = NativeWebSocketChannel::connect(realtimeUrl());
    Seen seen(*channel);
    ASSERT_TRUE(waitUntil([&] { return seen.texts.size() == 1; }));
    // Cuts the connection with no close frame, so there is no code or reason to report and none is
    // made up.
    realtime().abort(realtime().latestOpenId());
    ASSERT_TRUE(waitUntil([&] { return seen.done == 1; }));
    EXPECT_FALSE(channel->closeCode());
    EXPECT_FALSE(channel->closeReason());
}

TEST_F(NativeHostTest, ARefusedHandshakeFailsReadyAndEndsTheSocket)
{
    const QUrl bad = config().realtimeUri(std::nullopt, QStringLiteral("not-a-token"));
    auto channel = NativeWebSocketChannel::connect(bad);
    Seen seen(*channel);
    // Unlike the scripted error above, a refused handshake also ends the stream. The host then has
    // no socket, which it shows as id 0.
    ASSERT_TRUE(waitUntil([&] { return seen.done == 1; }));
    EXPECT_EQ(channel->readyState(), NativeWebSocketChannel::ReadyState::failed);
    EXPECT_FALSE(seen.errors.isEmpty());
    EXPECT_EQ(host.currentConnectionId(), 0u);
}

TEST_F(NativeHostTest, ALocalCloseClosesTheServersSideOnce)
{
    auto channel = NativeWebSocketChannel::connect(realtimeUrl());
    ASSERT_TRUE(waitUntil([&] { return channel->readyState() == NativeWebSocketChannel::ReadyState::open; }));
    const int id = realtime().latestOpenId();
    // The caller gives no code; the server sees 1000, normal closure.
    runUntil(channel->close());
    ASSERT_TRUE(realtime().waitForClosed(id));
    EXPECT_EQ(realtime().connection(id)->clientCloseCode, 1000);
}

TEST_F(NativeHostTest, BadArgumentsAreHostErrors)
{
    // A wrong scheme or a value of the wrong type is a PlatformException, while a method the host
    // does not know is a MissingPluginException, so callers can tell the two apart.
    EXPECT_THROW(runUntil(channels.registry.invokeMethod("orvane/native_ws", "connect", {{"url", "http://x/y"}})),
                 PlatformException);
    EXPECT_THROW(runUntil(channels.registry.invokeMethod("orvane/native_ws", "connect", {{"url", 5}})),
                 PlatformException);
    EXPECT_THROW(runUntil(channels.registry.invokeMethod("orvane/native_ws", "send", {{"text", 5}})),
                 PlatformException);
    EXPECT_THROW(runUntil(channels.registry.invokeMethod("orvane/native_ws", "ping", {})), MissingPluginException);
    // Nothing to send on: answered false, not failed.
    EXPECT_EQ(runUntil(channels.registry.invokeMethod("orvane/native_ws", "send", {{"text", "x"}})), QVariant(false));
}

// One socket at a time: a new connect cuts the old socket off, and nothing of
// it is reported afterwards, even while its TCP connection is still dying.
TEST_F(NativeHostTest, AReplacedSocketReportsNothingMore)
{
    // A server that accepts TCP and never answers the handshake.
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    QList<QTcpSocket *> accepted;
    // nextPendingConnection hands out sockets that stay children of mute, so the list need not
    // delete them.
    QObject::connect(&mute, &QTcpServer::newConnection, [&] { accepted << mute.nextPendingConnection(); });

    // Set up before the first connect so that nothing about that socket is missed.
    Tap tap(channels.registry);
    auto first = NativeWebSocketChannel::connect(
        QUrl(QStringLiteral("ws://127.0.0.2:%1/api/v1/realtime?token=t").arg(mute.serverPort())));
    // The TCP connection has to be accepted first; otherwise close could come before there is a
    // handshake to cut off.
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1; }));
    runUntil(first->close());

    auto second = NativeWebSocketChannel::connect(realtimeUrl());
    // Taken after the second connect: what the first socket reported up to here is allowed,
    // anything more is not.
    const qsizetype reportedBefore = tap.of(first->connectionId()).size();
    Seen seen(*second);
    ASSERT_TRUE(waitUntil([&] { return seen.texts.size() == 1; }));
    EXPECT_EQ(host.currentConnectionId(), second->connectionId());

    // The old TCP connection ends now; its socket was cut off already.
    for (QTcpSocket *s : accepted)
        s->abort();
    // Gives a late disconnect or error time to turn up before the counts are compared.
    runFor(100);
    EXPECT_EQ(tap.of(first->connectionId()).size(), reportedBefore);
    EXPECT_FALSE(second->isFinished());
    EXPECT_EQ(second->readyState(), NativeWebSocketChannel::ReadyState::open);
}

} // namespace
} // namespace orvane::test
