/*
 * Forwards voice calls by method name to MediaBridge::invoke() and turns the loosely typed answers
 * into checked C++ values. Failures go one of two ways: starting or stopping a recording and
 * playing or resuming a file rethrow them as MediaBridgeException, while the remaining voice
 * commands swallow them. In the other direction, the first connection to voiceEvent() opens the
 * host's event stream, and each event that is a non-empty map is sent on through that signal.
 * Sound effects and album saving pass straight to the MediaBridge.
 */
#include "core/media/voice/voice_bridge.h"

#include "core/logging/app_logger.h"
#include "core/platform/platform_channels.h"

#include <QMetaMethod>
#include <QUuid>
#include <QVariantHash>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

const QString kUnsupported = QStringLiteral("UNSUPPORTED");
const QString kNoVoice = QStringLiteral("当前设备不支持语音消息");

// "/a/b/voice.m4a" gives "voice.m4a"; a path without a slash comes back whole.
QString lastSegment(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

VoiceBridge::VoiceBridge(MediaBridge &bridge, QObject *parent) : QObject(parent), m_bridge(bridge) {}

// Defined here because the header only declares StreamSubscription, and destroying the unique_ptr
// to it needs the full type.
VoiceBridge::~VoiceBridge() = default;

QVariantMap VoiceBridge::voiceEventFromHost(const QVariant &event)
{
    if (const auto map = variantMap(event))
        return *map;
    return {};
}

// Qt calls this for a connection to any signal of the object, hence the comparison; connections
// after the first end at the m_listening check.
void VoiceBridge::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&VoiceBridge::voiceEvent))
        listenToHost();
}

void VoiceBridge::listenToHost()
{
    if (m_listening)
        return;
    // Set before the attempt and left set when the host has no such channel, so one object tries
    // once and later connections do not ask again.
    m_listening = true;
    // Our own token as the listen argument, so that a host serving several
    // bridges can tell whose subscription ends.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The callbacks hold a guarded pointer, which turns null with the bridge, so an event arriving
    // after its end is dropped.
    QPointer<VoiceBridge> self(this);
    StreamCallbacks callbacks;
    callbacks.onEvent = [self](const QVariant &event) {
        if (!self)
            return;
        const QVariantMap map = voiceEventFromHost(event);
        if (!map.isEmpty())
            emit self->voiceEvent(map);
    };
    // Logs "CODE: message", or the code alone when there is no message. Listeners of voiceEvent()
    // are not told, and nothing of the bridge is captured, so no guard is needed.
    callbacks.onError = [](const QString &code, const std::optional<QString> &message, const QVariant &) {
        AppLogger::instance().warn(QStringLiteral("语音事件通道报错"),
                                   code + (message ? QStringLiteral(": ") + *message : QString()));
    };
    try {
        m_events =
            ChannelRegistry::instance().listen(m_bridge.options().voiceEventsChannel, token, std::move(callbacks));
    } catch (const MissingPluginException &) {
        // No voice on this host: the stream stays silent.
    }
}

// The arguments are taken by value so that they live in the coroutine's own frame, whatever the
// caller does while the call is suspended.
QCoro::Task<> VoiceBridge::invokeQuietly(QString method, QVariantMap args)
{
    try {
        auto call = m_bridge.invoke(std::move(method), std::move(args));
        co_await call;
    } catch (const MissingPluginException &) {
    } catch (const PlatformException &) {
    }
}

QCoro::Task<> VoiceBridge::startVoiceRecording()
{
    try {
        auto call = m_bridge.invoke(QStringLiteral("startVoiceRecording"));
        co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, kNoVoice);
    } catch (const PlatformException &e) {
        throw MediaBridge::hostFailure(e, QStringLiteral("无法开始录音"));
    }
}

QCoro::Task<double> VoiceBridge::voiceLevel()
{
    QVariant result;
    try {
        auto call = m_bridge.invoke(QStringLiteral("voiceLevel"));
        result = co_await call;
    } catch (...) {
        // Catches every kind of exception, unlike invokeQuietly(), which lets other kinds through.
        co_return 0.0; // the meter simply shows silence
    }
    const double level = variantNumber(result).value_or(0.0);
    // Has to come before the clamp: NaN compares false with both bounds, so std::clamp would
    // return it unchanged.
    if (!std::isfinite(level))
        co_return 0.0;
    co_return std::clamp(level, 0.0, 1.0);
}

QCoro::Task<VoiceRecording> VoiceBridge::stopVoiceRecording()
{
    QVariant result;
    try {
        auto call = m_bridge.invoke(QStringLiteral("stopVoiceRecording"));
        result = co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, kNoVoice);
    } catch (const PlatformException &e) {
        throw MediaBridge::hostFailure(e, QStringLiteral("录音失败，请重试"));
    }
    const auto map = variantMap(result);
    // An answer that is no map and a map without a text path both end as nullopt, and so as
    // RECORD_EMPTY below.
    const auto path = map ? variantString(map->value(QStringLiteral("path"))) : std::nullopt;
    // A result without a file to send is no recording either.
    if (!path || path->isEmpty())
        throw MediaBridgeException(QStringLiteral("RECORD_EMPTY"), QStringLiteral("录音没有保存成功，请重试"));
    // A path can only have come out of a map, so from here on map is known to hold a value.
    VoiceRecording recording;
    recording.path = *path;
    // A missing or blank name falls back to the file's own: "  " with the path "/a/v.m4a" gives
    // "v.m4a".
    const QString name = variantString(map->value(QStringLiteral("name"))).value_or(QString()).trimmed();
    recording.name = name.isEmpty() ? lastSegment(*path) : name;
    const QString mime = variantString(map->value(QStringLiteral("mimeType"))).value_or(QString());
    recording.mimeType = mime.isEmpty() ? QStringLiteral("audio/mp4") : mime;
    // A missing or negative length becomes 0, the value VoiceRecording uses for unknown.
    recording.durationMs = std::max<qint64>(0, variantInteger(map->value(QStringLiteral("durationMs"))).value_or(0));
    co_return recording;
}

QCoro::Task<> VoiceBridge::cancelVoiceRecording()
{
    auto call = invokeQuietly(QStringLiteral("cancelVoiceRecording"), {});
    co_await call;
}

QCoro::Task<> VoiceBridge::playVoice(QString path, qint64 positionMs)
{
    QVariantMap args{{QStringLiteral("path"), path}};
    // A start from the beginning sends the path alone; 0 and negative positions are left out of
    // the arguments.
    if (positionMs > 0)
        args.insert(QStringLiteral("positionMs"), positionMs);
    try {
        auto call = m_bridge.invoke(QStringLiteral("playVoice"), std::move(args));
        co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, kNoVoice);
    } catch (const PlatformException &e) {
        throw MediaBridge::hostFailure(e, QStringLiteral("无法播放这段语音"));
    }
}

QCoro::Task<> VoiceBridge::pauseVoice()
{
    auto call = invokeQuietly(QStringLiteral("pauseVoice"), {});
    co_await call;
}

QCoro::Task<> VoiceBridge::resumeVoice()
{
    try {
        auto call = m_bridge.invoke(QStringLiteral("resumeVoice"));
        co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, kNoVoice);
    } catch (const PlatformException &e) {
        throw MediaBridge::hostFailure(e, QStringLiteral("无法继续播放这段语音"));
    }
}

QCoro::Task<> VoiceBridge::seekVoice(qint64 positionMs)
{
    auto call =
        invokeQuietly(QStringLiteral("seekVoice"), {{QStringLiteral("positionMs"), std::max<qint64>(0, positionMs)}});
    co_await call;
}

QCoro::Task<> VoiceBridge::stopVoice()
{
    auto call = invokeQuietly(QStringLiteral("stopVoice"), {});
    co_await call;
}

// This call and the two below catch nothing: what the MediaBridge throws reaches the caller as it
// is.
QCoro::Task<> VoiceBridge::loadSfx(QStringList paths)
{
    auto call = m_bridge.loadSfx(std::move(paths));
    co_await call;
}

QCoro::Task<> VoiceBridge::playSfx(QString path)
{
    auto call = m_bridge.playSfx(std::move(path));
    co_await call;
}

QCoro::Task<> VoiceBridge::saveImageToAlbum(QString path)
{
    auto call = m_bridge.saveImageToAlbum(std::move(path));
    co_await call;
}

} // namespace orvane
