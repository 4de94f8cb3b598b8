/*
 * Feeds the messages tab with three unread figures and runs its user actions. Count sources,
 * namely the unread controller's signal, its provider state and the global notification count, all
 * funnel into readCounts, which emits one signal when a figure moved. Refresh and open requests go
 * through runAction into coroutines, which check that the controller is still mounted after an
 * await before touching ref() or emitting.
 */
#include "features/chat/application/messages/messages_tab_controller.h"

#include "features/chat/api/unread_notifications.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/pinned_conversations_controller.h"
#include "features/chat/application/social_controllers.h"
#include "features/chat/data/chat_repository.h"
#include "shared/design/motion/haptics.h"

#include <QPointer>

namespace orvane::chat {

MessagesTabController::MessagesTabController()
{
    // The subscription lives from constructor to destructor, independent of build; the guarded
    // pointer keeps the callback from touching a destroyed object.
    QPointer<MessagesTabController> self(this);
    m_notificationsToken = unreadNotificationCount().subscribe([self](const int &) {
        if (self)
            self->readCounts();
    });
}

MessagesTabController::~MessagesTabController()
{
    unreadNotificationCount().unsubscribe(m_notificationsToken);
}

quint64 MessagesTabController::build(Ref &ref)
{
    // Drops the connection of an earlier build first, otherwise a repeated build would leave two
    // connections and run readCounts twice per change.
    QObject::disconnect(m_unreadConnection);
    (void)ref.read(chatUnreadProvider);
    if (auto *unread = ref.notifier(chatUnreadProvider))
        m_unreadConnection =
            connect(unread, &ChatUnreadController::countsChanged, this, &MessagesTabController::readCounts);
    QPointer<MessagesTabController> self(this);
    ref.listen(chatUnreadProvider, [self](const AsyncValue<ChatUnread> &) {
        if (self)
            self->readCounts();
    });
    ref.onDispose([this] { QObject::disconnect(m_unreadConnection); });
    // Neither subscription has fired yet, so the first figures are pulled by hand. The built value
    // stays 0; listeners follow countsChanged instead.
    readCounts();
    return 0;
}

// Unmounted, or without an unread notifier, the message and request figures fall back to 0, while
// the notification count is still read because it does not need ref().
void MessagesTabController::readCounts()
{
    int messages = 0;
    int requests = 0;
    if (mounted()) {
        if (auto *unread = ref().notifier(chatUnreadProvider)) {
            messages = unread->messages();
            requests = unread->friendRequests();
        }
    }
    const int notifications = std::max(0, unreadNotificationCount().value());
    if (messages == m_messages && requests == m_friendRequests && notifications == m_notifications)
        return;
    // All three figures are stored before the signal, since titleCount is computed from them
    // together and a listener may read it at once.
    m_messages = messages;
    m_friendRequests = requests;
    m_notifications = notifications;
    emit countsChanged();
}

bool MessagesTabController::swiped(int page, int selected)
{
    // The pager decides whether the segment follows, so the haptic is played only for a real
    // change.
    if (!m_pager.swiped(page, selected))
        return false;
    Haptics::play(Haptics::Kind::selectionClick);
    return true;
}

bool MessagesTabController::pick(int index, int selected)
{
    // The ribbon has tabs 0 to 2; with tab 1 selected, 0 and 2 pass while 1, -1 and 3 are refused.
    if (index == selected || index < 0 || index > 2)
        return false;
    Haptics::play(Haptics::Kind::selectionClick);
    return true;
}

bool MessagesTabController::refreshConversations()
{
    return runAction(m_refreshing, this, &MessagesTabController::reloadConversations);
}

bool MessagesTabController::refreshFriends()
{
    return runAction(m_refreshingFriends, this, &MessagesTabController::reloadFriends);
}

// The unread counts are refreshed after the list has finished; if the list's refresh throws, they
// are not asked for.
QCoro::Task<> MessagesTabController::reloadConversations()
{
    QPointer<MessagesTabController> self(this);
    if (auto *list = ref().notifier(conversationsProvider)) {
        co_await list->refresh(false);
        // The controller can go away while the refresh is awaited, so ref() may be used again only
        // after this check.
        if (!self || !self->mounted())
            co_return;
    }
    if (auto *unread = self->ref().notifier(chatUnreadProvider))
        co_await unread->refresh();
}

// Runs friends, friend requests and unread counts one after another, with the mounted check
// repeated after the first two awaits because the next step needs ref().
QCoro::Task<> MessagesTabController::reloadFriends()
{
    QPointer<MessagesTabController> self(this);
    if (auto *friends = ref().notifier(friendsProvider)) {
        co_await friends->refresh();
        if (!self || !self->mounted())
            co_return;
    }
    if (auto *requests = self->ref().notifier(friendRequestsProvider)) {
        co_await requests->refresh();
        if (!self || !self->mounted())
            co_return;
    }
    if (auto *unread = self->ref().notifier(chatUnreadProvider))
        co_await unread->refresh();
}

bool MessagesTabController::openDirectChat(const QString &userId)
{
    if (userId.isEmpty())
        return false;
    return runAction(m_opening, this, &MessagesTabController::openDirect, userId);
}

// Takes the id by value so that it lives in the coroutine across the await.
QCoro::Task<> MessagesTabController::openDirect(QString userId)
{
    QPointer<MessagesTabController> self(this);
    const auto repository = ref().read(chatRepositoryProvider);
    const Conversation conversation = co_await repository->openDirect(userId);
    if (self && self->mounted())
        emit self->directChatReady(conversation.id);
}

void MessagesTabController::retryConversations()
{
    if (mounted())
        ref().invalidate(conversationsProvider);
}

void MessagesTabController::retryFriends()
{
    if (mounted())
        ref().invalidate(friendsProvider);
}

// The work runs under the pin controller's own action state, so none of the states here shows it;
// false also covers an unmounted controller.
bool MessagesTabController::togglePin(const QString &conversationId)
{
    if (!mounted())
        return false;
    auto *pins = ref().notifier(pinnedConversationsProvider);
    return pins && pins->togglePin(conversationId);
}

} // namespace orvane::chat
