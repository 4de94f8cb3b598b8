/*
 * Serves voice recording, playback, sound effects and album saves as channel methods, and passes
 * recorder and player events on to the listeners of an event channel. Registration creates a
 * shared service and hands out closures that hold it weakly. A call locks the service and runs
 * `handle`, which checks the arguments it uses and gives the work to the recorder, the player, the
 * sound effects or the album export. Events flow the other way, through `publish`, to the sinks
 * that the stream handler adds and removes.
 */
#include "core/media/voice/native_voice_channel.h"

#include "core/media/media_types.h"
#include "core/media/voice/album_export.h"
#include "core/media/voice/native_sound_effects.h"
#include "core/media/voice/native_voice_player.h"
#include "core/media/voice/native_voice_recorder.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QStandardPaths>

namespace orvane {
namespace {

// A branch added to `handle` is reached through the channel only when its name is listed here too;
// a name listed without a branch ends in notImplemented.
const QStringList kMethods{
    QStringLiteral("startVoiceRecording"),
    QStringLiteral("voiceLevel"),
    QStringLiteral("stopVoiceRecording"),
    QStringLiteral("cancelVoiceRecording"),
    QStringLiteral("playVoice"),
    QStringLiteral("pauseVoice"),
    QStringLiteral("resumeVoice"),
    QStringLiteral("seekVoice"),
    QStringLiteral("stopVoice"),
    QStringLiteral("loadSfx"),
    QStringLiteral("playSfx"),
    QStringLiteral("saveImageToAlbum"),
};

[[noreturn]] void badArgument(const QString &name)
{
    throw PlatformException(QStringLiteral("BAD_ARGUMENT"), std::nullopt, name);
}

QString pathArg(const QVariantMap &args)
{
    const auto path = variantString(args.value(QStringLiteral("path")));
    if (!path || path->isEmpty())
        badArgument(QStringLiteral("path"));
    return *path;
}

// A missing position means the start, one that is not an integer is refused, and a negative one is
// raised to 0, so -250 gives 0.
qint64 positionArg(const QVariantMap &args)
{
    const QVariant v = args.value(QStringLiteral("positionMs"));
    if (!v.isValid())
        return 0;
    const auto n = variantInteger(v);
    if (!n)
        badArgument(QStringLiteral("positionMs"));
    return std::max<qint64>(0, *n);
}

QCoro::Task<QVariant> serve(std::weak_ptr<NativeVoiceService> weak, QString method, QVariantMap args)
{
    // The locked pointer lives in the coroutine frame, so the service stays alive until the call
    // has finished, even if its owner lets go meanwhile.
    auto service = weak.lock();
    if (!service)
        notImplemented(NativeMediaChannel::channelName(), method);
    auto call = service->handle(std::move(method), std::move(args));
    QVariant result = co_await call;
    co_return result;
}

} // namespace

NativeVoiceService::NativeVoiceService(NativeVoiceOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    QString folder = m_options.recordingsFolder;
    if (folder.isEmpty())
        folder =
            QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("voice"));
    // These are children of the service, deleted by the QObject base after the destructor body has
    // ended the listeners' streams.
    m_recorder = new NativeVoiceRecorder(folder, this);
    m_player = new NativeVoicePlayer(this);
    m_sfx = new NativeSoundEffects(this);
    // The interruption signal is turned into an event map here; the player's events go to
    // `publish` as they are.
    connect(m_recorder, &NativeVoiceRecorder::interrupted, this, [this] {
        publish({{QStringLiteral("state"), QStringLiteral("interrupted")}});
    });
    connect(m_player, &NativeVoicePlayer::event, this, &NativeVoiceService::publish);
}

NativeVoiceService::~NativeVoiceService()
{
    // Listeners still subscribed hear the end of the stream.
    const auto sinks = std::exchange(m_sinks, {});
    for (const auto &[arguments, sink] : sinks)
        sink->endOfStream();
}

void NativeVoiceService::publish(const QVariantMap &event)
{
    // The loop walks a copy and looks each sink up again before using it. If the first listener
    // cancels the second, the second is skipped; one added meanwhile hears only the next event.
    const auto sinks = m_sinks; // a listener may cancel while being told
    for (const auto &entry : sinks) {
        const auto &sink = entry.second;
        if (std::any_of(m_sinks.begin(), m_sinks.end(), [&](const auto &s) { return s.second == sink; }))
            sink->success(event);
    }
}

MediaChannelExtension NativeVoiceService::extension(std::weak_ptr<NativeVoiceService> service)
{
    MediaChannelExtension ext;
    for (const QString &method : kMethods) {
        ext.methods.insert(
            method, [service](QString m, QVariantMap args) { return serve(service, std::move(m), std::move(args)); });
    }
    // Reads the device list at each call, so a microphone plugged in later counts. It does not
    // need the service.
    ext.capabilities = [] {
        return QVariantMap{{QStringLiteral("microphone"), !QMediaDevices::audioInputs().isEmpty()}};
    };
    return ext;
}

StreamHandler NativeVoiceService::eventStream(std::weak_ptr<NativeVoiceService> service)
{
    StreamHandler handler;
    handler.onListen = [service](const QVariant &arguments, EventSink *sink) {
        if (auto s = service.lock())
            s->m_sinks.append({arguments, sink});
        else
            sink->endOfStream();
    };
    handler.onCancel = [service](const QVariant &arguments) {
        auto s = service.lock();
        if (!s)
            return;
        // Removes only the first entry with an equal argument, so two listeners that used the same
        // argument need two cancels.
        for (qsizetype i = 0; i < s->m_sinks.size(); ++i) {
            if (s->m_sinks.at(i).first == arguments) {
                s->m_sinks.removeAt(i);
                return;
            }
        }
    };
    return handler;
}

// Runs one method by name. Methods with nothing to report answer with an empty QVariant, and a
// refused argument leaves as an exception.
QCoro::Task<QVariant> NativeVoiceService::handle(QString method, QVariantMap args)
{
    if (method == QLatin1String("startVoiceRecording")) {
        auto starting = m_recorder->start();
        co_await starting;
        co_return QVariant();
    }
    if (method == QLatin1String("voiceLevel"))
        co_return m_recorder->level();
    if (method == QLatin1String("stopVoiceRecording")) {
        auto stopping = m_recorder->stop();
        QVariant recording = co_await stopping;
        co_return recording;
    }
    if (method == QLatin1String("cancelVoiceRecording")) {
        m_recorder->cancel();
        co_return QVariant();
    }
    if (method == QLatin1String("playVoice")) {
        const QString path = pathArg(args);
        // The position is checked before play is entered, so a bad one leaves the player
        // untouched.
        m_player->play(path, positionArg(args));
        co_return QVariant();
    }
    if (method == QLatin1String("pauseVoice")) {
        m_player->pause();
        co_return QVariant();
    }
    if (method == QLatin1String("resumeVoice")) {
        m_player->resume();
        co_return QVariant();
    }
    if (method == QLatin1String("seekVoice")) {
        m_player->seek(positionArg(args));
        co_return QVariant();
    }
    if (method == QLatin1String("stopVoice")) {
        m_player->stop();
        co_return QVariant();
    }
    if (method == QLatin1String("loadSfx")) {
        const QVariant paths = args.value(QStringLiteral("paths"));
        // Only the container type is strict: entries that yield no string are left out, and an
        // empty list is accepted. toList also converts a QStringList, so one loop serves both
        // types.
        if (paths.typeId() != QMetaType::QStringList && paths.typeId() != QMetaType::QVariantList)
            badArgument(QStringLiteral("paths"));
        QStringList list;
        for (const QVariant &p : paths.toList()) {
            if (const auto s = variantString(p))
                list.append(*s);
        }
        m_sfx->load(list);
        co_return QVariant();
    }
    if (method == QLatin1String("playSfx")) {
        const QString path = pathArg(args);
        const QVariant volume = args.value(QStringLiteral("volume"));
        m_sfx->play(path, volume.isValid() ? volume.toDouble() : 1.0);
        co_return QVariant();
    }
    if (method == QLatin1String("saveImageToAlbum")) {
        const QString path = pathArg(args);
        auto saving = saveImageToAlbum(path, m_options.albumFolder);
        // Where the copy went is not passed on; the caller learns only that the save succeeded.
        co_await saving;
        co_return QVariant();
    }
    notImplemented(NativeMediaChannel::channelName(), method);
}

std::shared_ptr<NativeVoiceService> registerNativeVoice(ChannelRegistry &registry, NativeMediaChannel &media,
                                                        NativeVoiceOptions options)
{
    // Copied before the options are moved into the service, since the moved-from string can no
    // longer be relied on for the channel name.
    const QString events = options.eventsChannel;
    auto service = std::make_shared<NativeVoiceService>(std::move(options));
    media.addExtension(NativeVoiceService::extension(service));
    registry.setStreamHandler(events, NativeVoiceService::eventStream(service));
    return service;
}

} // namespace orvane
