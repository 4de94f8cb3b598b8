#include "features/chat/application/room/voice/voice_send.h"

#include "features/attachments/api/attachment_repository.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/voice/voice_recording_controller.h"
#include "features/chat/application/room_rows.h"

namespace orvane::chat {

namespace {

// The upload step: prepare (a voice clip goes as it is, with its digest),
// then upload into the scope; answers the attachment id.
QCoro::Task<QString> uploadVoice(std::shared_ptr<AttachmentRepository> attachments, QString scope,
                                 PreparedUpload prepared)
{
    auto uploading = attachments->upload(scope, prepared);
    const AttachmentMeta meta = co_await uploading;
    co_return meta.id;
}

bool stillPending(const ChatRoomController &room, const QString &path)
{
    if (!room.hasState())
        return false;
    for (const ChatMessage &row : room.current().rows->pending())
        if (row.localPath() == path)
            return true;
    return false;
}

} // namespace

QCoro::Task<> sendVoiceRecording(VoiceSendContext context, VoiceRecording recording)
{
    if (!context.room || !context.room->hasState() || !context.me || !context.scope || !context.attachments ||
        !context.media) {
        removeRecordingFile(recording.path);
        co_return;
    }
    const auto media = context.media;
    const QString workDir = context.attachments->workDirectory();
    auto preparing = media->prepare(recording, workDir);
    const PreparedUpload prepared = co_await preparing;
    if (!context.room) {
        removeRecordingFile(recording.path);
        co_return;
    }
    const auto attachments = context.attachments;
    const QString scope = *context.scope;
    ChatUploadFn upload = [attachments, scope](PreparedUpload file) { return uploadVoice(attachments, scope, file); };
    QPointer<ChatRoomController> room = context.room;
    auto sending = room->sendVoice(prepared, recording.durationMs, *context.me, context.mentionAll, context.mentions,
                                   context.replyTo, context.replyToId, upload);
    co_await sending;
    if (room && !stillPending(*room, recording.path))
        removeRecordingFile(recording.path);
}

} // namespace orvane::chat
