#pragma once

#include "core/media/media_bridge.h"
#include "core/media/media_types.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {

class StreamSubscription;

// A recorded voice message: a PickedMedia (so it can go to prepare() like any
// picked file) with its length.
struct VoiceRecording : PickedMedia {
    qint64 durationMs = 0; // 0 when the host gives none

    bool operator==(const VoiceRecording &) const = default;
};

// The voice, sound-effect and album operations of one MediaBridge, over the
// same channel and with the same conventions (no handler, host error,
// MediaBridgeException). Playback and recording events arrive on the event
// channel of the bridge's options (`orvane/voice_events`) and are broadcast
// as voiceEvent(); the channel is listened to from the first connection to
// that signal for as long as this object lives.
//
// Lives on the event loop, beside (and never longer than) its bridge.
class VoiceBridge : public QObject {
    Q_OBJECT

public:
    explicit VoiceBridge(MediaBridge &bridge, QObject *parent = nullptr);
    ~VoiceBridge() override;

    // UNSUPPORTED "当前设备不支持语音消息" without a handler; a host error
    // keeps its code, with the host's message or "无法开始录音".
    QCoro::Task<> startVoiceRecording();
    // The input level, 0.0..1.0, for the level meter; 0.0 on any failure.
    QCoro::Task<double> voiceLevel();
    // The recording just made. No result: RECORD_EMPTY "录音没有保存成功，请重试".
    // UNSUPPORTED as above; a host error: host message or "录音失败，请重试".
    QCoro::Task<VoiceRecording> stopVoiceRecording();
    // Never fails for want of a handler or a host error.
    QCoro::Task<> cancelVoiceRecording();

    // Plays a local file from positionMs (0: from the start). UNSUPPORTED as
    // above; a host error: host message or "无法播放这段语音".
    QCoro::Task<> playVoice(QString path, qint64 positionMs = 0);
    QCoro::Task<> pauseVoice(); // quiet without a handler or on a host error
    // UNSUPPORTED as above; a host error: host message or "无法继续播放这段语音".
    QCoro::Task<> resumeVoice();
    QCoro::Task<> seekVoice(qint64 positionMs); // negative positions go as 0; quiet on failures
    QCoro::Task<> stopVoice();                  // quiet on failures

    // Short sounds; both quiet without a handler or on a host error.
    QCoro::Task<> loadSfx(QStringList paths);
    QCoro::Task<> playSfx(QString path);

    // UNSUPPORTED "这台设备暂时不支持存入相册" without a handler; a host error
    // keeps its code, with the host's message or "图片没有存进相册".
    QCoro::Task<> saveImageToAlbum(QString path);

    // A host event as listeners see it: a map with string keys, or an empty
    // map (which is never delivered) for anything else.
    static QVariantMap voiceEventFromHost(const QVariant &event);

signals:
    // Members read by listeners: "state" ("interrupted", "progress",
    // "paused", "completed", "stopped", "error"), "path", "positionMs",
    // "durationMs", "message". Listeners ignore playback events of other paths.
    void voiceEvent(const QVariantMap &event);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    void listenToHost();
    // Calls a method whose failures are all quiet (other kinds pass through).
    QCoro::Task<> invokeQuietly(QString method, QVariantMap args);

    MediaBridge &m_bridge;
    std::unique_ptr<StreamSubscription> m_events;
    bool m_listening = false;
};

} // namespace orvane
