/*
 * Holds the pinned list as notifier state and mirrors it to the preferences of the signed-in user.
 * A toggle changes the state at once, then waits for the write and compares the stored list with
 * the intended one. On a mismatch it restores the stored list and throws.
 */
#include "features/chat/application/pinned_conversations_controller.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/storage/ui_prefs.h"

#include <QPointer>

namespace orvane::chat {

PinnedConversationsController::PinnedConversationsController()
{
    // Forwards each state change to the signal that pinnedIds notifies with.
    connect(this, &NotifierObject::changed, this, &PinnedConversationsController::pinsChanged);
}

QStringList PinnedConversationsController::build(Ref &ref)
{
    const std::optional<QString> userId = *ref.watch(sessionUserIdProvider);
    m_userId = userId.value_or(QString());
    if (m_userId.isEmpty())
        return {};
    return UiPrefs::readPinnedConversations(m_userId);
}

QCoro::Task<> PinnedConversationsController::toggle(QString conversationId)
{
    QPointer<PinnedConversationsController> self(this);
    if (!mounted())
        co_return;
    QStringList next = state();
    if (next.contains(conversationId))
        next.removeAll(conversationId);
    else
        next.prepend(conversationId);
    setState(next);
    // Copied so that the read after the awaits concerns the same user as the write.
    const QString userId = m_userId;
    if (userId.isEmpty())
        co_return;
    // With two overlapping toggles numbered 1 and 2, the first resumes, sees 2 and leaves; the
    // second settles the result for both.
    const quint64 write = ++m_writes;
    co_await UiPrefs::writePinnedConversations(userId, next);
    const bool written = co_await UiPrefs::whenWritten();
    if (!self || !self->mounted() || write != self->m_writes)
        co_return;
    // A failed write is not kept for later: the pins go back to what the file
    // holds, and the file then says whether these landed.
    if (!written)
        UiPrefs::dropUnwrittenPinnedConversations();
    const QStringList stored = UiPrefs::readPinnedConversations(userId);
    if (stored == next)
        co_return;
    AppLogger::instance().warn(QStringLiteral("置顶会话没有保存成功，已恢复为文件中的置顶"));
    self->setState(stored);
    // Thrown after the state is restored, so the list is already back when the failure is
    // reported.
    throw ApiException(QStringLiteral("PINS_NOT_SAVED"), QStringLiteral("置顶没有保存成功，请重试"));
}

} // namespace orvane::chat
