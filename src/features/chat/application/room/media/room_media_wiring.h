#pragma once

// What a conversation page needs for voice and images: the recorder behind
// the microphone button (its recordings go through the room's voice send
// with the composer's mentions and quote), the player of the room's voice
// messages (a message's own file, else the attachment fetched into the
// cache), and the send preview the composer opens after images are picked.

#include "core/media/media_types.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/chat/application/room/voice/voice_playback_controller.h"
#include "features/chat/application/room/voice/voice_recording_controller.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class Ref;
}

namespace orvane::chat {

class ChatRoomController;

struct RoomMediaParts {
    std::unique_ptr<VoiceRecordingController> recorder;
    std::unique_ptr<VoicePlaybackController> player;
};

// Builds the recorder and the player of one page and hooks them and the
// image send preview to the room and the composer. Recordings left behind
// by earlier runs are swept the first time.
RoomMediaParts wireRoomMedia(Ref &ref, ChatRoomController *room, ChatComposerController *composer);

// The send preview over `context`: the images the user kept and the 原图
// flag, or nothing when the sheet was dismissed (or cannot be shown).
QCoro::Task<std::optional<ChatImageChoice>> showImageSendPreview(QPointer<QQuickItem> context,
                                                                 QList<PickedMedia> media);
// The sheet's answer ({media: [{path, name, mimeType}], original}) as a choice.
std::optional<ChatImageChoice> imageChoiceFromResult(const QVariant &result);

} // namespace orvane::chat
