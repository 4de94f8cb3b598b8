/*
 * Posts the built task's card into a hall or a direct chat and exposes which target is busy. Both
 * public calls go through start, which marks the target in m_sharing and launches the share
 * coroutine. That coroutine resolves the conversation, sends the card and clears the mark when it
 * ends, and a non-empty mark makes start refuse the next share.
 */
#include "features/chat/application/messages/share_task_controller.h"

#include "features/chat/data/chat_repository.h"

#include <QPointer>

namespace orvane::chat {

quint64 ShareTaskController::build(Ref &ref, QString taskId)
{
    m_taskId = taskId;
    (void)ref.watch(chatRepositoryProvider);
    return 0;
}

bool ShareTaskController::shareToHall(const QString &orvaneId)
{
    return start(hallKey, orvaneId);
}

bool ShareTaskController::shareToFriend(const QString &userId)
{
    return start(userId, userId);
}

bool ShareTaskController::start(const QString &key, const QString &target)
{
    if (!m_sharing.isEmpty() || target.isEmpty() || m_taskId.isEmpty())
        return false;
    // Marked before the launch, so the coroutine's own clearing cannot be overwritten by a later
    // mark; a refused launch takes the mark back.
    setSharing(key);
    if (!runAction(m_acting, this, &ShareTaskController::share, key, target)) {
        setSharing({});
        return false;
    }
    return true;
}

void ShareTaskController::setSharing(const QString &key)
{
    if (m_sharing == key)
        return;
    m_sharing = key;
    emit sharingChanged();
}

QCoro::Task<> ShareTaskController::share(QString key, QString target)
{
    QPointer<ShareTaskController> self(this);
    const auto repository = ref().read(chatRepositoryProvider);
    // Copied to a local because the steps after the awaits run before the check that this object
    // still exists.
    const QString taskId = m_taskId;
    // The ring goes however the share ends.
    struct Clear {
        // Being a destructor, this also runs when a repository call throws. On success it runs
        // after shared is emitted, so sharing still names the target during that signal.
        QPointer<ShareTaskController> owner;
        ~Clear()
        {
            if (owner)
                owner->setSharing({});
        }
    } clear{self};
    QString conversationId;
    if (key == hallKey) {
        const Conversation hall = co_await repository->orvaneHall(target);
        conversationId = hall.id;
    } else {
        const Conversation direct = co_await repository->openDirect(target);
        conversationId = direct.id;
    }
    (void)co_await repository->sendTaskCard(conversationId, taskId);
    if (!self || !self->mounted())
        co_return;
    self->m_acting.setNote(QStringLiteral("已分享"));
    emit self->shared(conversationId);
}

} // namespace orvane::chat
