/*
 * Builds a page's voice recorder and player and connects them to the room and the composer through
 * callbacks. The callbacks hold room and composer by QPointer, so they do not keep them alive, and
 * share ownership of the repository and the bridges. A recording passes through voiceContext,
 * which collects scope, mentions and quote, into the voice send. Picked images go to a sheet
 * instead, whose QVariant answer imageChoiceFromResult turns back into a typed choice.
 */
#include "features/chat/application/room/media/room_media_wiring.h"

#include "core/errors/api_exception.h"
#include "core/media/media_bridge.h"
#include "core/media/voice/voice_bridge.h"
#include "core/providers/ref.h"
#include "core/storage/app_paths.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/api/attachment_source_sheet.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/chat_page_controller.h"
#include "features/chat/application/room/voice/voice_send.h"
#include "features/chat/application/room_rows.h"
#include "shared/widgets/route/engine_components.h"
#include "shared/widgets/route/orvane_modal_requests.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QDir>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>

namespace orvane::chat {

namespace {

// The voice calls of the page's media bridge; the bridge lives as long as they do.
std::shared_ptr<VoiceBridge> voiceBridgeOf(std::shared_ptr<MediaBridge> media)
{
    // Member order matters: media is initialised first, so voice can be built from the bridge it
    // holds, and on destruction voice goes before it.
    struct Held {
        std::shared_ptr<MediaBridge> media;
        VoiceBridge voice;
        explicit Held(std::shared_ptr<MediaBridge> m) : media(std::move(m)), voice(*media) {}
    };
    auto held = std::make_shared<Held>(std::move(media));
    // The aliasing constructor points at the inner voice but shares held's count, so the last user
    // of the VoiceBridge releases the whole struct.
    return std::shared_ptr<VoiceBridge>(held, &held->voice);
}

// Everything the send takes besides the file, read when the recording is
// handed over: the mentions and the quote are the composer's at that moment.
VoiceSendContext voiceContext(QPointer<ChatRoomController> room, QPointer<ChatComposerController> composer,
                              std::shared_ptr<AttachmentRepository> attachments, std::shared_ptr<MediaBridge> media)
{
    VoiceSendContext context;
    context.room = room;
    context.attachments = std::move(attachments);
    context.media = std::move(media);
    if (room && room->hasState())
        context.scope = attachmentScopeOf(room->current().conversation);
    if (!composer)
        return context;
    context.me = composer->me();
    if (!context.room || !context.me || !context.scope)
        return context; // nothing is sent: the composer keeps its mentions and quote
    const auto [mentions, mentionAll] = composer->takeMentionsForSend();
    context.mentions = mentions;
    context.mentionAll = mentionAll;
    // The quote is a local copy here, and both reply fields are filled from it before the composer
    // is told to clear its own.
    if (const std::optional<ChatMessage> quote = composer->quote()) {
        context.replyToId = quote->id;
        context.replyTo = ChatReplySummary::fromMessage(*quote);
        composer->clearQuoteAfterSend();
    }
    return context;
}

// Parameters are taken by value because the coroutine frame must own them across co_await; the
// caller's locals may be gone when the file arrives.
QCoro::Task<QString> fetchOriginal(std::shared_ptr<AttachmentRepository> attachments, QString scope,
                                   AttachmentMeta meta)
{
    const QString path = co_await attachments->file(scope, meta, AttachmentVariant::original);
    co_return path;
}

QCoro::Task<QString> noScope(AttachmentMeta)
{
    throw ApiException(QStringLiteral("ATTACHMENT_NOT_FOUND"), QStringLiteral("附件不存在或已无权查看。"));
    // Not reached, yet needed: co_return makes this a coroutine, so the exception is kept in the
    // task and reaches whoever awaits it instead of leaving the call itself.
    co_return QString();
}

// Accepts the pending key as well as the id, so a clip is also found by the key its message
// carries while being sent.
std::optional<VoiceClip> clipOf(const QPointer<ChatRoomController> &room, const QString &messageId)
{
    if (!room || !room->hasState() || messageId.isEmpty())
        return std::nullopt;
    for (const ChatMessage &m : room->current().messages())
        if (m.id == messageId || (m.pendingKey && *m.pendingKey == messageId))
            return VoiceClip::fromMessage(m);
    return std::nullopt;
}

QString recordingsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("voice"));
}

// One compiled sheet per engine, kept for the engine's life.
QQmlComponent *previewComponent(QQuickItem *context)
{
    // An item without a QML context has no engine, so the engine of the navigator's root is tried
    // next.
    QQmlEngine *engine = qmlEngine(context);
    if (!engine)
        engine = qmlEngine(OrvaneNavigator::rootOf(context));
    return engineComponent(engine, QUrl(QStringLiteral("qrc:/Orvane/Chat/ImageSendPreview.qml")));
}

} // namespace

std::optional<ChatImageChoice> imageChoiceFromResult(const QVariant &result)
{
    const QVariantMap map = result.toMap();
    // A QVariant that holds no map converts to an empty one, so an invalid answer ends here as no
    // choice.
    if (map.isEmpty())
        return std::nullopt;
    ChatImageChoice choice;
    for (const QVariant &item : map.value(QStringLiteral("media")).toList())
        if (const auto m = PickedMedia::fromMap(item.toMap()))
            choice.media.append(*m);
    choice.original = map.value(QStringLiteral("original")).toBool();
    // Entries that fromMap rejects are skipped above, so a list with nothing but such entries also
    // counts as no choice.
    if (choice.media.isEmpty())
        return std::nullopt;
    return choice;
}

QCoro::Task<std::optional<ChatImageChoice>> showImageSendPreview(QPointer<QQuickItem> context, QList<PickedMedia> media)
{
    static OrvaneModals modals;
    if (media.isEmpty())
        co_return std::nullopt;
    if (!context) // no page to show it over: every picked image is kept as it is
        co_return ChatImageChoice{media, false};
    QQmlComponent *component = previewComponent(context);
    if (!component || component->isError())
        co_return std::nullopt;
    QVariantList picked;
    for (const PickedMedia &m : media)
        picked.append(QVariantMap{{QStringLiteral("path"), m.path},
                                  {QStringLiteral("name"), m.name},
                                  {QStringLiteral("mimeType"), m.mimeType}});
    QPointer<OrvanePromise> promise = modals.showOrvaneBottomSheet(
        context, component,
        {{QStringLiteral("media"), picked}, {QStringLiteral("actionLabel"), QStringLiteral("添加")}});
    // The coroutine is suspended until the sheet ends; context is not used after this point, so
    // the page may be gone by then.
    const std::optional<QVariant> answer = co_await awaitModal(promise);
    if (!answer)
        co_return std::nullopt;
    co_return imageChoiceFromResult(*answer);
}

RoomMediaParts wireRoomMedia(Ref &ref, ChatRoomController *roomController, ChatComposerController *composerController)
{
    const std::shared_ptr<MediaBridge> media = ref.read(mediaBridgeProvider);
    const std::shared_ptr<AttachmentRepository> attachments = ref.read(attachmentRepositoryProvider);
    const std::shared_ptr<VoiceBridge> bridge = voiceBridgeOf(media);
    QPointer<ChatRoomController> room(roomController);
    QPointer<ChatComposerController> composer(composerController);

    RoomMediaParts parts;
    parts.recorder = std::make_unique<VoiceRecordingController>(bridge);
    parts.player = std::make_unique<VoicePlaybackController>(bridge);

    VoiceRecordingController *recorder = parts.recorder.get();
    recorder->setSend([room, composer, attachments, media](VoiceRecording recording) {
        return sendVoiceRecording(voiceContext(room, composer, attachments, media), recording);
    });
    if (composer) {
        // The signal reports later changes, so the present state is set by hand first.
        recorder->setSendingBlocked(composer->busy());
        // The recorder is the context object, so the connection ends with it and the raw pointer
        // is not used after that.
        QObject::connect(composer.data(), &ChatComposerController::busyChanged, recorder,
                         [recorder, composer] { recorder->setSendingBlocked(composer && composer->busy()); });
        QObject::connect(recorder, &VoiceRecordingController::closeTrayRequested, composer.data(),
                         [composer] { composer->closeTray(); });
        // Picked images go through the send preview, shown over the composer.
        composer->setImagePreview([composer](QList<PickedMedia> picked) {
            // Without a composer the view stays null, and showImageSendPreview then returns the
            // picked images without the original flag.
            QPointer<QQuickItem> view;
            if (composer)
                view = composer->view();
            return showImageSendPreview(view, picked);
        });
    }

    VoicePlaybackController *player = parts.player.get();
    player->setClipLookup([room](const QString &id) { return clipOf(room, id); });
    player->setFetch([room, attachments](AttachmentMeta meta) {
        // The scope is read at each fetch, not at wiring, so it follows the room's current
        // conversation.
        std::optional<QString> scope;
        if (room && room->hasState())
            scope = attachmentScopeOf(room->current().conversation);
        if (!scope || !attachments)
            return noScope(meta);
        return fetchOriginal(attachments, *scope, meta);
    });

    sweepStaleRecordingsOnce(recordingsFolder(), AppPaths::appSupportDirectory() + QStringLiteral("/chat_outbox"));
    // Moving the unique_ptrs out leaves the objects where they are, so the raw pointers captured
    // above stay valid.
    return parts;
}

} // namespace orvane::chat
