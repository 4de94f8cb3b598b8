#pragma once

#include "core/media/media_bridge.h"
#include "core/media/voice/voice_bridge.h"
#include "core/providers/provider.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/chat/api/chat_models.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class AttachmentRepository;
}

namespace orvane::chat {

class ChatRoomController;

// The voice calls of the one media bridge.
inline const Provider<VoiceBridge> voiceBridgeProvider{
    QStringLiteral("voiceBridge"), [](Ref &ref) {
        struct Held {
            std::shared_ptr<MediaBridge> media;
            VoiceBridge voice;
            explicit Held(std::shared_ptr<MediaBridge> m) : media(std::move(m)), voice(*media) {}
        };
        auto held = std::make_shared<Held>(ref.watch(mediaBridgeProvider));
        return std::shared_ptr<VoiceBridge>(held, &held->voice);
    }};

// Everything a voice send takes besides the recording: the room, where the
// file goes, the sender, and the mentions and quote the composer held.
struct VoiceSendContext {
    QPointer<ChatRoomController> room;
    std::shared_ptr<AttachmentRepository> attachments;
    std::shared_ptr<MediaBridge> media;
    std::optional<QString> scope;
    std::optional<ChatUser> me;
    bool mentionAll = false;
    QStringList mentions;
    std::optional<ChatReplySummary> replyTo;
    std::optional<QString> replyToId;
};

// Posts the recording through the room's optimistic voice send: prepared
// into the attachment work folder, uploaded into the scope. Without a room
// state, a sender or a scope nothing is sent and the file is deleted. Once
// the message is delivered (the upload keeps a copy in the attachment cache)
// the temporary recording is deleted; a failed send keeps it for the retry.
QCoro::Task<> sendVoiceRecording(VoiceSendContext context, VoiceRecording recording);

} // namespace orvane::chat
