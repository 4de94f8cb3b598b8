#pragma once

#include "core/media/native/native_media_channel.h"
#include "core/platform/platform_channels.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {

class NativeSoundEffects;
class NativeVoicePlayer;
class NativeVoiceRecorder;

struct NativeVoiceOptions {
    // Where recordings are made. Empty: "voice" in the user's cache folder.
    QString recordingsFolder;
    // Where album copies go on desktops without a photo library. Empty:
    // defaultAlbumFolder(), 岚驿回执 in Pictures.
    QString albumFolder;
    QString eventsChannel = QStringLiteral("orvane/voice_events");
};

// The desktop's native side of the voice, sound-effect and album methods of
// `orvane/media` and of the event channel `orvane/voice_events`:
//   startVoiceRecording, voiceLevel, stopVoiceRecording, cancelVoiceRecording
//   playVoice {path, positionMs?}, pauseVoice, resumeVoice, seekVoice {positionMs}, stopVoice
//   loadSfx {paths}, playSfx {path, volume}
//   saveImageToAlbum {path}
// and the "microphone" capability (a microphone is connected).
class NativeVoiceService : public QObject {
    Q_OBJECT

public:
    explicit NativeVoiceService(NativeVoiceOptions options = {}, QObject *parent = nullptr);
    ~NativeVoiceService() override;

    // The method table for NativeMediaChannel::addExtension. It holds the
    // service weakly: once the service is gone its methods have no handler.
    static MediaChannelExtension extension(std::weak_ptr<NativeVoiceService> service);
    // The event channel's handler; as weak as the extension.
    static StreamHandler eventStream(std::weak_ptr<NativeVoiceService> service);

    QCoro::Task<QVariant> handle(QString method, QVariantMap args);

    NativeVoiceRecorder &recorder() const { return *m_recorder; }
    NativeVoicePlayer &player() const { return *m_player; }
    NativeSoundEffects &soundEffects() const { return *m_sfx; }
    int listenerCount() const { return int(m_sinks.size()); }

    // Sends an event to every listener of the event channel.
    void publish(const QVariantMap &event);

private:
    NativeVoiceOptions m_options;
    NativeVoiceRecorder *m_recorder;
    NativeVoicePlayer *m_player;
    NativeSoundEffects *m_sfx;
    // Each listener with the argument it listened with, which names it at cancel time.
    QList<QPair<QVariant, EventSink *>> m_sinks;
};

// Serves the voice methods on the media channel and the voice event channel
// in `registry`. Keep the returned service for as long as they should work.
std::shared_ptr<NativeVoiceService> registerNativeVoice(ChannelRegistry &registry, NativeMediaChannel &media,
                                                        NativeVoiceOptions options = {});

} // namespace orvane
