#include "features/chat/application/room/voice/voice_send.h"

#include "features/attachments/api/attachment_repository.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/voice/voice_recording_controller.h"
#include "features/chat/application/room_rows.h"

#include <QFileInfo>

namespace orvane::chat {

namespace {

// The upload step: prepare (a voice clip goes as it is, with its digest),
// then upload into the scope; answers the attachment id. A retry runs both
// again, so a recording that could not be prepared is tried anew.
QCoro::Task<QString> prepareAndUpload(std::shared_ptr<MediaBridge> media,
                                      std::shared_ptr<AttachmentRepository> attachments, QString scope,
                                      VoiceRecording recording)
{
    auto preparing = media->prepare(recording, attachments->workDirectory());
    const PreparedUpload prepared = co_await preparing;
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
    // The row shows before the file is prepared: a recording that cannot be
    // prepared is a failed row with its retry, as a failed upload is.
    const auto media = context.media;
    const auto attachments = context.attachments;
    const QString scope = *context.scope;
    ChatUploadFn upload = [media, attachments, scope, recording](PreparedUpload) {
        return prepareAndUpload(media, attachments, scope, recording);
    };
    PreparedUpload file;
    file.path = recording.path;
    file.fileName = recording.name;
    file.mimeType = recording.mimeType;
    file.byteSize = QFileInfo(recording.path).size();
    QPointer<ChatRoomController> room = context.room;
    auto sending = room->sendVoice(file, recording.durationMs, *context.me, context.mentionAll, context.mentions,
                                   context.replyTo, context.replyToId, upload);
    co_await sending;
    if (room && !stillPending(*room, recording.path))
        removeRecordingFile(recording.path);
}

} // namespace orvane::chat
