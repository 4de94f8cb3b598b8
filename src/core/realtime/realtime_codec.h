#pragma once

#include "core/realtime/realtime_events.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace orvane {

// Decodes realtime frames. Members are read with the strict readers, each
// member's name being its field path; a frame is never repaired.
class RealtimeCodec {
public:
    // The envelope of one frame, or none when the frame is well formed but
    // names a kind decoded elsewhere or nowhere (also "heartbeat" and
    // "app_release"), an unknown space-change scope, or an unusable pin change.
    // Throws JsonParseException when the text is not JSON, and
    // JsonFormatException when it is not an object (path "realtimeEnvelope"),
    // has no text `kind`, or a member fails its type.
    static std::optional<RealtimeEnvelope> decode(const QString &text);

    // What the service needs of a frame that gives no envelope.
    enum class Signal {
        none,       // an envelope, or a kind nobody handles
        heartbeat,  // {"kind":"heartbeat"}
        appRelease, // {"kind":"app_release","platform":<text>}
    };
    struct Frame {
        std::optional<RealtimeEnvelope> envelope;
        Signal signal = Signal::none;
        QString platform; // for appRelease
    };
    // decode() and, when it gives no envelope, the keep-alive and release
    // signals, from one parse of the frame. Throws like decode().
    static Frame decodeFrame(QStringView text);
    static Frame decodeFrame(const QByteArray &utf8);

    // Bytes this thread's decoder keeps between frames (input buffer and
    // parser): at most what the largest frame up to a few MiB needed.
    static size_t retainedBytesForTesting();
};

} // namespace orvane
