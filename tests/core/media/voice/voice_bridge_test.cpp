#include "core/media/voice/voice_bridge.h"

#include "support/fake_channels.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FakeMethodChannel;
using test::runUntil;

const QString kMedia = QStringLiteral("orvane/media");
const QString kEvents = QStringLiteral("orvane/voice_events");

class VoiceBridgeTest : public ::testing::Test {
protected:
    test::ScopedChannelRegistry channels;
    MediaBridge bridge;
    VoiceBridge voice{bridge};

    // Runs a call and returns the MediaBridgeException it failed with.
    template <typename T> MediaBridgeException failure(QCoro::Task<T> task)
    {
        try {
            runUntil(std::move(task));
        } catch (const MediaBridgeException &e) {
            return e;
        }
        ADD_FAILURE() << "expected a MediaBridgeException";
        return MediaBridgeException(QString(), QString());
    }
};

// The operations that fail loudly, and what they say in each case.
struct LoudCase {
    const char *method;
    std::function<QCoro::Task<>(VoiceBridge &)> call;
    const char *fallback;    // host error without a message
    const char *unsupported; // no handler
};

template <typename T> QCoro::Task<> discardResult(QCoro::Task<T> task)
{
    co_await task;
}

// Not a coroutine itself: the bridge is used before this returns.
QCoro::Task<> stopAsVoid(VoiceBridge &v)
{
    return discardResult(v.stopVoiceRecording());
}

const LoudCase kLoud[] = {
    {"startVoiceRecording", [](VoiceBridge &v) { return v.startVoiceRecording(); }, "无法开始录音",
     "当前设备不支持语音消息"},
    {"stopVoiceRecording", stopAsVoid, "录音失败，请重试", "当前设备不支持语音消息"},
    {"playVoice", [](VoiceBridge &v) { return v.playVoice(QStringLiteral("/tmp/a.m4a")); }, "无法播放这段语音",
     "当前设备不支持语音消息"},
    {"resumeVoice", [](VoiceBridge &v) { return v.resumeVoice(); }, "无法继续播放这段语音", "当前设备不支持语音消息"},
    {"saveImageToAlbum", [](VoiceBridge &v) { return v.saveImageToAlbum(QStringLiteral("/tmp/p.png")); },
     "图片没有存进相册", "这台设备暂时不支持存入相册"},
};

TEST_F(VoiceBridgeTest, LoudOperationsReportNoHandlerAndHostErrors)
{
    for (const auto &c : kLoud) {
        SCOPED_TRACE(c.method);
        // No handler at all on the channel.
        auto none = failure(c.call(voice));
        EXPECT_EQ(none.code(), QStringLiteral("UNSUPPORTED"));
        EXPECT_EQ(none.message(), QString::fromUtf8(c.unsupported));
    }

    FakeMethodChannel host(channels.registry, kMedia);
    for (const auto &c : kLoud) {
        SCOPED_TRACE(c.method);
        // A handler on the channel that does not know the method counts the same.
        auto missing = failure(c.call(voice));
        EXPECT_EQ(missing.code(), QStringLiteral("UNSUPPORTED"));

        host.on(QString::fromLatin1(c.method),
                [](const QVariantMap &) -> QVariant { throw PlatformException(QStringLiteral("DEVICE_BUSY")); });
        auto bare = failure(c.call(voice));
        EXPECT_EQ(bare.code(), QStringLiteral("DEVICE_BUSY"));
        EXPECT_EQ(bare.message(), QString::fromUtf8(c.fallback));

        host.on(QString::fromLatin1(c.method), [](const QVariantMap &) -> QVariant {
            throw PlatformException(QStringLiteral("DEVICE_BUSY"), QStringLiteral("麦克风被占用"));
        });
        EXPECT_EQ(failure(c.call(voice)).message(), QStringLiteral("麦克风被占用"));

        // Anything else is not the bridge's to translate.
        host.on(QString::fromLatin1(c.method), [](const QVariantMap &) -> QVariant { throw std::logic_error("bug"); });
        EXPECT_THROW(runUntil(c.call(voice)), std::logic_error);
    }
}

TEST_F(VoiceBridgeTest, QuietOperationsCompleteWithoutHandlerOrOnHostErrors)
{
    const std::vector<std::pair<const char *, std::function<QCoro::Task<>()>>> quiet = {
        {"cancelVoiceRecording", [&] { return voice.cancelVoiceRecording(); }},
        {"pauseVoice", [&] { return voice.pauseVoice(); }},
        {"seekVoice", [&] { return voice.seekVoice(10); }},
        {"stopVoice", [&] { return voice.stopVoice(); }},
        {"loadSfx", [&] { return voice.loadSfx({QStringLiteral("/s/tap.wav")}); }},
        {"playSfx", [&] { return voice.playSfx(QStringLiteral("/s/tap.wav")); }},
    };
    for (const auto &[method, call] : quiet)
        EXPECT_NO_THROW(runUntil(call())) << method << " without a handler";

    FakeMethodChannel host(channels.registry, kMedia);
    for (const auto &[method, call] : quiet) {
        host.on(QString::fromLatin1(method), [](const QVariantMap &) -> QVariant {
            throw PlatformException(QStringLiteral("HOST"), QStringLiteral("坏了"));
        });
        EXPECT_NO_THROW(runUntil(call())) << method << " on a host error";
        host.on(QString::fromLatin1(method), [](const QVariantMap &) -> QVariant { throw std::logic_error("bug"); });
        EXPECT_THROW(runUntil(call()), std::logic_error) << method;
    }
    EXPECT_EQ(host.calls().size(), 12);
}

TEST_F(VoiceBridgeTest, ArgumentsSentToTheHost)
{
    FakeMethodChannel host(channels.registry, kMedia);
    for (const char *m : {"playVoice", "seekVoice", "loadSfx", "playSfx", "saveImageToAlbum"})
        host.on(QString::fromLatin1(m), [](const QVariantMap &) { return QVariant(); });

    runUntil(voice.playVoice(QStringLiteral("/v/a.m4a")));
    runUntil(voice.playVoice(QStringLiteral("/v/a.m4a"), 1500));
    runUntil(voice.playVoice(QStringLiteral("/v/a.m4a"), -5));
    runUntil(voice.seekVoice(-200));
    runUntil(voice.seekVoice(900));
    runUntil(voice.loadSfx({QStringLiteral("/s/a.wav"), QStringLiteral("/s/b.wav")}));
    runUntil(voice.playSfx(QStringLiteral("/s/a.wav")));
    runUntil(voice.saveImageToAlbum(QStringLiteral("/p/x.png")));

    const auto &calls = host.calls();
    ASSERT_EQ(calls.size(), 8);
    EXPECT_EQ(calls[0].args, (QVariantMap{{"path", "/v/a.m4a"}}));
    EXPECT_EQ(calls[1].args, (QVariantMap{{"path", "/v/a.m4a"}, {"positionMs", 1500}}));
    EXPECT_EQ(calls[2].args, (QVariantMap{{"path", "/v/a.m4a"}}));
    EXPECT_EQ(calls[3].args, (QVariantMap{{"positionMs", 0}}));
    EXPECT_EQ(calls[4].args, (QVariantMap{{"positionMs", 900}}));
    EXPECT_EQ(calls[5].args.value("paths").toStringList(), (QStringList{"/s/a.wav", "/s/b.wav"}));
    EXPECT_EQ(calls[6].args, (QVariantMap{{"path", "/s/a.wav"}, {"volume", 1.0}}));
    EXPECT_EQ(calls[7].args, (QVariantMap{{"path", "/p/x.png"}}));
}

TEST_F(VoiceBridgeTest, StoppedRecordingIsReadFromTheHostsMap)
{
    FakeMethodChannel host(channels.registry, kMedia);
    QVariant answer;
    host.on(QStringLiteral("stopVoiceRecording"), [&](const QVariantMap &) { return answer; });

    answer = QVariantMap{{"path", "/rec/voice_1.m4a"}, {"name", "  "}, {"durationMs", 2345.9}};
    VoiceRecording r = runUntil(voice.stopVoiceRecording());
    EXPECT_EQ(r.path, QStringLiteral("/rec/voice_1.m4a"));
    EXPECT_EQ(r.name, QStringLiteral("voice_1.m4a"));
    EXPECT_EQ(r.mimeType, QStringLiteral("audio/mp4"));
    EXPECT_EQ(r.durationMs, 2345);
    EXPECT_FALSE(r.isImage());

    answer = QVariantMap{{"path", "/rec/b.aac"}, {"name", " 语音 "}, {"mimeType", "audio/aac"}};
    r = runUntil(voice.stopVoiceRecording());
    EXPECT_EQ(r.name, QStringLiteral("语音"));
    EXPECT_EQ(r.mimeType, QStringLiteral("audio/aac"));
    EXPECT_EQ(r.durationMs, 0);

    // Nothing to send: no result, or a result without a file.
    for (const QVariant &empty : {QVariant(), QVariant(QVariantMap{{"name", "x.m4a"}}), QVariant(QVariantList{})}) {
        answer = empty;
        const auto e = failure(voice.stopVoiceRecording());
        EXPECT_EQ(e.code(), QStringLiteral("RECORD_EMPTY"));
        EXPECT_EQ(e.message(), QStringLiteral("录音没有保存成功，请重试"));
    }
}

TEST_F(VoiceBridgeTest, LevelIsClampedAndNeverFails)
{
    EXPECT_EQ(runUntil(voice.voiceLevel()), 0.0); // no handler
    FakeMethodChannel host(channels.registry, kMedia);
    QVariant answer;
    host.on(QStringLiteral("voiceLevel"), [&](const QVariantMap &) -> QVariant {
        if (answer.toString() == QLatin1String("throw"))
            throw PlatformException(QStringLiteral("X"));
        return answer;
    });
    const std::vector<std::pair<QVariant, double>> cases = {
        {1.7, 1.0},
        {0.42, 0.42},
        {-0.3, 0.0},
        {1, 1.0},
        {QVariant(), 0.0},
        {QStringLiteral("0.5"), 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {QStringLiteral("throw"), 0.0},
    };
    for (const auto &[value, expected] : cases) {
        answer = value;
        EXPECT_DOUBLE_EQ(runUntil(voice.voiceLevel()), expected) << value.toString().toStdString();
    }
}

// A host side of the event channel that the test drives by hand. Its state
// outlives it: the bridge's subscription may end after the test body.
struct FakeEventHost {
    struct State {
        int listens = 0;
        QVariant listenArgs;
        QVariant cancelled;
        EventSink *sink = nullptr;
    };
    explicit FakeEventHost(ChannelRegistry &registry)
    {
        registry.setStreamHandler(kEvents, {
                                               [s = state](const QVariant &args, EventSink *sink) {
                                                   ++s->listens;
                                                   s->listenArgs = args;
                                                   s->sink = sink;
                                               },
                                               [s = state](const QVariant &args) {
                                                   s->cancelled = args;
                                                   s->sink = nullptr;
                                               },
                                           });
    }
    std::shared_ptr<State> state = std::make_shared<State>();
    State *operator->() const { return state.get(); }
};

TEST_F(VoiceBridgeTest, EventsAreBroadcastToEveryListenerAndJunkIsDropped)
{
    FakeEventHost host(channels.registry);
    QList<QVariantMap> first, second;
    QObject context;
    QObject::connect(&voice, &VoiceBridge::voiceEvent, &context, [&](const QVariantMap &e) { first << e; });
    ASSERT_NE(host->sink, nullptr);
    QObject::connect(&voice, &VoiceBridge::voiceEvent, &context, [&](const QVariantMap &e) { second << e; });
    EXPECT_EQ(host->listens, 1); // one host subscription shared by all listeners

    const QVariantMap progress{{"state", "progress"}, {"path", "/v/a.m4a"}, {"positionMs", 300}, {"durationMs", 900}};
    host->sink->success(progress);
    host->sink->success(QVariantList{progress});
    host->sink->success(QVariantMap{});
    host->sink->success(QStringLiteral("completed"));
    QVariantHash hash{{"state", "completed"}, {"path", "/v/a.m4a"}};
    host->sink->success(hash);

    const QList<QVariantMap> expected{progress, {{"state", "completed"}, {"path", "/v/a.m4a"}}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

TEST_F(VoiceBridgeTest, EventSubscriptionStartsOnFirstListenerAndEndsWithTheBridge)
{
    FakeEventHost host(channels.registry);
    QVariant token;
    {
        VoiceBridge other(bridge);
        EXPECT_EQ(host->listens, 0); // nobody listens yet
        QObject::connect(&other, &VoiceBridge::voiceEvent, [](const QVariantMap &) {});
        EXPECT_EQ(host->listens, 1);
        token = host->listenArgs;
        EXPECT_FALSE(token.toString().isEmpty());
    }
    EXPECT_EQ(host->cancelled, token);
}

TEST_F(VoiceBridgeTest, NoEventHostMeansASilentStream)
{
    int events = 0;
    QObject::connect(&voice, &VoiceBridge::voiceEvent, [&](const QVariantMap &) { ++events; });
    test::runFor(10);
    EXPECT_EQ(events, 0);
}

TEST(VoiceBridgeEvents, OnlyMapsBecomeEvents)
{
    EXPECT_TRUE(VoiceBridge::voiceEventFromHost(QVariantList{1, 2}).isEmpty());
    EXPECT_TRUE(VoiceBridge::voiceEventFromHost(QVariant()).isEmpty());
    EXPECT_EQ(VoiceBridge::voiceEventFromHost(QVariantMap{{"state", "paused"}}).value("state"),
              QStringLiteral("paused"));
}

} // namespace
} // namespace orvane
