/*
 * Checks how calls and event streams pass through the channel registry to handlers registered by a
 * test. ScopedChannelRegistry supplies the registry that ChannelRegistry::instance() then returns
 * results from, so fakes must be set up on it before the call that needs them.
 */
#include "core/platform/platform_channels.h"
#include "support/fake_channels.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST(PlatformChannels, MissingHandlerAndHostErrorStayApart)
{
    ScopedChannelRegistry scoped;
    // No handler at all.
    EXPECT_THROW(runUntil(ChannelRegistry::instance().invokeMethod("orvane/media", "pick")), MissingPluginException);

    FakeMethodChannel media(scoped.registry, "orvane/media");
    media.on("ok", [](const QVariantMap &args) { return QVariant(args.value("x").toInt() + 1); });
    media.on("fails", [](const QVariantMap &) -> QVariant { throw PlatformException("storage_full", "disk"); });

    EXPECT_EQ(runUntil(ChannelRegistry::instance().invokeMethod("orvane/media", "ok", {{"x", 41}})).toInt(), 42);
    // A handler that does not know the method also answers "no handler".
    EXPECT_THROW(runUntil(ChannelRegistry::instance().invokeMethod("orvane/media", "unknown")), MissingPluginException);
    // Caught by hand instead of with EXPECT_THROW because the code and the message of the host
    // error are checked too.
    try {
        runUntil(ChannelRegistry::instance().invokeMethod("orvane/media", "fails"));
        FAIL() << "expected a host error";
    } catch (const PlatformException &e) {
        EXPECT_EQ(e.code, "storage_full");
        EXPECT_EQ(e.message.value_or(""), "disk");
    }
    // "ok", "unknown" and "fails" were recorded, the second although it ended as a missing
    // handler. "pick" came before the fake existed.
    ASSERT_EQ(media.calls().size(), 3);
    EXPECT_EQ(media.calls()[0].args.value("x").toInt(), 41);
}

TEST(PlatformChannels, EventStreamDeliversUntilCancelled)
{
    ScopedChannelRegistry scoped;
    EventSink *sink = nullptr;
    int cancels = 0;
    // The listen handler hands out the sink, and the cancel handler clears the pointer so that
    // nothing is sent through it afterwards.
    scoped.registry.setStreamHandler("orvane/voice_events", {[&](const QVariant &, EventSink *s) { sink = s; },
                                                             [&](const QVariant &) {
                                                                 ++cancels;
                                                                 sink = nullptr;
                                                             }});
    QList<int> got;
    QString errorCode;
    auto sub = ChannelRegistry::instance().listen(
        "orvane/voice_events", {},
        {[&](const QVariant &v) { got.append(v.toInt()); },
         [&](const QString &code, const std::optional<QString> &, const QVariant &) { errorCode = code; },
         {}});
    ASSERT_NE(sink, nullptr);
    sink->success(1);
    // An error does not end the stream: the 2 sent after it still arrives.
    sink->error("mic", {});
    sink->success(2);
    // Dropping the subscription is what cancels the stream, and the cancel handler runs once.
    sub.reset();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(got, (QList<int>{1, 2}));
    EXPECT_EQ(errorCode, "mic");
    EXPECT_THROW(ChannelRegistry::instance().listen("orvane/none", {}, {}), MissingPluginException);
}
