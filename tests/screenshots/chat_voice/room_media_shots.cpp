#include "chat_voice/room_media_shots.h"

#include "core/media/native/native_media_channel.h"
#include "core/platform/platform_channels.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace orvane::screenshots {

namespace {

// The sink is borrowed from the listener: set on listen, cleared on cancel and never deleted here.
// The counter is not reset by a new preparation, so recording names do not repeat within a
// process.
struct StandInHost {
    EventSink *sink = nullptr;
    QString folder;
    QString voiceId;
    int made = 0;
};

StandInHost &standIn()
{
    static StandInHost host;
    return host;
}

QCoro::Task<QVariant> answerMediaShot(QString method, QVariantMap args)
{
    StandInHost &host = standIn();
    if (method == QLatin1String("stopVoiceRecording")) {
        // The counter goes up before it is used, so the first recording is shot-1.m4a and the
        // second shot-2.m4a.
        const QString path = QDir(host.folder).filePath(QStringLiteral("shot-%1.m4a").arg(++host.made));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("voice");
        co_return QVariantMap{{QStringLiteral("path"), path},
                              {QStringLiteral("name"), QStringLiteral("voice.m4a")},
                              {QStringLiteral("mimeType"), QStringLiteral("audio/mp4")},
                              {QStringLiteral("durationMs"), 6000}};
    }
    if (method == QLatin1String("voiceLevel"))
        co_return 0.45;
    // With no listener this falls through to the null answer, as do start, cancel, pause, resume,
    // seek and stop. With one, the event is sent before the call itself is answered. It echoes the
    // requested path, and its 23000 ms equals the length of Lin's seeded clip.
    if (method == QLatin1String("playVoice") && host.sink) {
        host.sink->success(QVariantMap{{QStringLiteral("state"), QStringLiteral("progress")},
                                       {QStringLiteral("path"), args.value(QStringLiteral("path"))},
                                       {QStringLiteral("positionMs"), 9200},
                                       {QStringLiteral("durationMs"), 23000}});
    }
    co_return QVariant();
}

} // namespace

QString roomMediaShotVoiceId()
{
    return standIn().voiceId;
}

void prepareRoomMediaShots(test::PageHarness &page, const QString &hallId)
{
    ChannelRegistry &registry = ChannelRegistry::instance();
    StandInHost &host = standIn();
    // Drops a sink left by an earlier preparation; play requests send no event until a new
    // listener arrives.
    host.sink = nullptr;
    host.folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                      .filePath(QStringLiteral("orvane-shot-voice"));
    QDir().mkpath(host.folder);
    auto media = registerNativeMediaChannel(registry, NativeMediaOptions{.picker = std::shared_ptr<FilePicker>()});
    MediaChannelExtension voice;
    for (const char *method : {"startVoiceRecording", "stopVoiceRecording", "cancelVoiceRecording", "voiceLevel",
                               "playVoice", "pauseVoice", "resumeVoice", "seekVoice", "stopVoice"})
        voice.methods.insert(QString::fromLatin1(method),
                             [](QString m, QVariantMap a) { return answerMediaShot(m, a); });
    voice.capabilities = [] { return QVariantMap{{QStringLiteral("microphone"), true}}; };
    media->addExtension(voice);
    StreamHandler events;
    // The handlers capture nothing and reach the record through standIn(), so they stay valid
    // after this function returns.
    events.onListen = [](const QVariant &, EventSink *sink) { standIn().sink = sink; };
    events.onCancel = [](const QVariant &) { standIn().sink = nullptr; };
    registry.setStreamHandler(QStringLiteral("orvane/voice_events"), events);

    test::FakeService &service = page.service();
    test::FakeAccount *me = service.accounts().findByEmail(QStringLiteral("page@example.cn"));
    test::FakeAccount *lin = service.accounts().findByEmail(QStringLiteral("lin@orvane.test"));
    // The host is already installed here; without both accounts only the messages are left out,
    // and voiceId keeps whatever value it had.
    if (!me || !lin)
        return;
    test::FakeChat &chat = test::fakeChat(service);
    if (test::FakeConversation *c = chat.conversation(hallId)) {
        const QString scope = chat.scopeOf(*c);
        // Order matters: Lin's clip is appended first, so the user's own 8-second clip ends the
        // conversation.
        for (const auto &[author, ms] : {std::pair{lin, qint64(23000)}, std::pair{me, qint64(8000)}}) {
            test::FakeAttachment &clip = test::fakeAttachments(service).add(
                scope, QStringLiteral("voice.m4a"), QStringLiteral("audio/mp4"), QByteArray("voice"), author->id);
            test::FakeChatDraft d;
            d.kind = QStringLiteral("VOICE");
            d.attachmentId = clip.id;
            d.body = boost::json::object{{"durationMs", ms}};
            const QString id = chat.append(*c, author->id, d, false).id;
            if (author == lin)
                host.voiceId = id;
        }
    }
}

} // namespace orvane::screenshots
