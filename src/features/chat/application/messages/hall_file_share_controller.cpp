/*
 * Posts an attachment, known by its id, to a hall as an image or file message. send() marks the id
 * in flight and starts post(), a coroutine that first looks up the hall when no conversation id
 * was given, and emits sent() at the end. The mark stops a second send of the same attachment
 * meanwhile.
 */
#include "features/chat/application/messages/hall_file_share_controller.h"

#include "features/chat/data/chat_repository.h"

#include <QPointer>

namespace orvane::chat {

quint64 HallFileShareController::build(Ref &ref)
{
    (void)ref.watch(chatRepositoryProvider);
    return 0;
}

bool HallFileShareController::send(const QString &hallConversationId, const QString &orvaneId,
                                   const QString &attachmentId, bool image)
{
    if (attachmentId.isEmpty() || (hallConversationId.isEmpty() && orvaneId.isEmpty()) ||
        m_inFlight.contains(attachmentId))
        return false;
    m_inFlight.insert(attachmentId);
    if (!runAction(m_sending, this, &HallFileShareController::post, hallConversationId, orvaneId, attachmentId,
                   image)) {
        // Left marked after a refused start, the id would make later sends return false.
        m_inFlight.remove(attachmentId);
        return false;
    }
    return true;
}

QCoro::Task<> HallFileShareController::post(QString hallConversationId, QString orvaneId, QString attachmentId,
                                            bool image)
{
    QPointer<HallFileShareController> self(this);
    const auto repository = ref().read(chatRepositoryProvider);
    // Its destructor clears the mark however the coroutine ends, by exception too, unless the
    // controller is gone.
    struct Release {
        QPointer<HallFileShareController> owner;
        QString id;
        ~Release()
        {
            if (owner)
                owner->m_inFlight.remove(id);
        }
    } release{self, attachmentId};
    QString hallId = hallConversationId;
    if (hallId.isEmpty()) {
        const Conversation hall = co_await repository->orvaneHall(orvaneId);
        hallId = hall.id;
    }
    ChatMessage message;
    if (image)
        message = co_await repository->sendImage(hallId, attachmentId);
    else
        message = co_await repository->sendFile(hallId, attachmentId);
    // The controller may have been destroyed during the awaits.
    if (self && self->mounted()) {
        emit self->sent(hallId, message.id);
    }
}

} // namespace orvane::chat
