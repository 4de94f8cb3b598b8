/*
 * Loads the unread totals, keeps them current from realtime signals and shows them as two int
 * properties. build() subscribes before its first request; from then on chat events go to onChat()
 * and other signals to schedule(), whose timer ends in refresh(). Loads take a number from
 * m_requested and record it in m_applied when their answer is used, which settles answers that
 * arrive out of order. The constructor's handler copies the state to m_shown, which the getters
 * read.
 */
#include "features/chat/application/chat_unread_controller.h"

#include "features/chat/api/chat_unread_totals.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/data/chat_repository.h"

#include <QPointer>
#include <limits>

namespace orvane::chat {

namespace {
int clamped(qint64 n)
{
    // The totals are qint64 but the properties are int: -1 becomes 0 and 3000000000 becomes
    // 2147483647 instead of wrapping.
    return int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max()));
}
} // namespace

ChatUnreadController::ChatUnreadController()
{
    // While the state holds no value, a default ChatUnread takes its place. Comparing with m_shown
    // keeps countsChanged quiet when a state change leaves the totals equal.
    connect(this, &NotifierObject::changed, this, [this] {
        const ChatUnread now = state().hasValue() ? state().value() : ChatUnread();
        if (now != m_shown) {
            m_shown = now;
            emit countsChanged();
        }
    });
}

ChatUnreadController::~ChatUnreadController() = default;

int ChatUnreadController::messages() const
{
    return clamped(m_shown.messages);
}

int ChatUnreadController::friendRequests() const
{
    return clamped(m_shown.friendRequests);
}

QCoro::Task<ChatUnread> ChatUnreadController::build(Ref ref)
{
    m_disposed = false;
    m_userId = *ref.watch(sessionUserIdProvider);
    ref.onDispose([this] {
        m_disposed = true;
        m_timer.reset();
        m_subscriptions.clear();
    });
    QPointer<ChatUnreadController> self(this);
    m_subscriptions = watchChatSignals(
        ref,
        [self] {
            if (self)
                self->schedule();
        },
        [self](const ChatFeedEvent &e) {
            if (self)
                self->onChat(e);
        });
    const auto repository = ref.watch(chatRepositoryProvider);
    // Taken before the wait: if this is load 1 and reload 2 has set m_applied to 2, the value
    // already held is returned. Had reload 2 failed, m_applied would still be 0 and this answer
    // would be used.
    const quint64 request = ++m_requested;
    ChatUnread totals = co_await repository->unread();
    // A reload that started after this load and has answered already wins.
    if (m_applied > request && state().hasValue())
        co_return state().value();
    m_applied = request;
    co_return totals;
}

QCoro::Task<> ChatUnreadController::refresh()
{
    QPointer<ChatUnreadController> self(this);
    if (m_disposed || !mounted())
        co_return;
    const auto repository = ref().read(chatRepositoryProvider);
    const quint64 request = ++m_requested;
    ChatUnread totals;
    try {
        totals = co_await repository->unread();
    } catch (const ApiException &) {
        co_return;
    }
    // Only the newest reload applies: an older answer arriving later is stale.
    if (!self || self->m_disposed || !self->mounted() || request != self->m_requested)
        co_return;
    self->m_applied = request;
    self->setData(totals);
}

void ChatUnreadController::requestRefresh()
{
    spawnDetached(this, refresh(), "reload the unread totals");
}

void ChatUnreadController::schedule()
{
    if (m_disposed)
        return;
    if (!m_timer) {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(true);
        QPointer<ChatUnreadController> self(this);
        m_timer->setCallback([self] {
            if (self && self->mounted() && !self->m_disposed)
                spawnDetached(self, self->refresh(), "reload the unread totals");
        });
    }
    m_timer->start(reloadDelayMs);
}

void ChatUnreadController::onChat(const ChatFeedEvent &event)
{
    if (m_disposed || !mounted() || !state().hasValue())
        return;
    // A message that doesn't count, such as the user's own, changes nothing and asks for no
    // reload.
    if (countsAsUnread(event, m_userId)) {
        ChatUnread next = state().value();
        next.messages += 1;
        setData(next);
        return;
    }
    if (event.kind == ChatEventKind::read || event.kind == ChatEventKind::messageUpdated)
        schedule();
}

const Provider<AsyncValue<ChatUnread>> chatUnreadTotalsProvider{"chatUnreadTotals",
                                                                [](Ref &ref) { return ref.watch(chatUnreadProvider); }};

} // namespace orvane::chat
