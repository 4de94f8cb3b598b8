/*
 * Merges bot-activity events and chat messages of one conversation into an ordered list of busy
 * bots. Events update m_activities, m_order and m_timers together, publish() turns them into a new
 * state, and the state's change signal refreshes the rows for QML. A bot has an entry in m_order
 * exactly when it has one in m_activities.
 */
#include "features/chat/application/bot_activities.h"

#include "core/realtime/realtime_providers.h"

#include <QPointer>

namespace orvane::chat {

ConversationBotActivitiesNotifier::ConversationBotActivitiesNotifier()
    : m_rows([](const BotActivityRow &r) { return r.botUserId; },
             {{"activity", [](const BotActivityRow &r) { return QVariant::fromValue(r); }}})
{
    // Rows are rebuilt in full from the state, and the model matches them to the old ones by
    // botUserId.
    connect(this, &NotifierObject::changed, this, [this] {
        std::vector<BotActivityRow> rows;
        for (const RealtimeBotActivityEvent &e : state().items)
            rows.push_back(BotActivityRow{e.botUserId, e.botName, e.phase, e.displayLabel()});
        m_rows.apply(std::move(rows));
    });
}

ConversationBotActivitiesNotifier::~ConversationBotActivitiesNotifier()
{
    disposeAll();
}

BotActivities ConversationBotActivitiesNotifier::build(Ref &ref, QString conversationId)
{
    m_conversationId = conversationId;
    const auto service = ref.watch(realtimeServiceProvider);
    // Registered before the early return, so cleanup is in place with or without a service.
    ref.onDispose([this] { disposeAll(); });
    if (!service)
        return {};
    m_activitySubscription =
        service->botActivities().listen([this](const RealtimeBotActivityEvent &e) { onActivity(e); });
    const auto feed = ref.watch(chatFeedProvider);
    m_chatSubscription = ChatFeed::hold(
        connect(feed.get(), &ChatFeed::messageCreated, this, [this](const ChatFeedMessage &e) { onMessage(e); }));
    return {};
}

void ConversationBotActivitiesNotifier::onActivity(const RealtimeBotActivityEvent &event)
{
    if (!mounted() || event.conversationId != m_conversationId)
        return;
    if (event.isIdle()) {
        remove(event.botUserId);
        return;
    }
    // A bot that reports again keeps its place; only its entry and timer are replaced.
    if (!m_activities.contains(event.botUserId))
        m_order.append(event.botUserId);
    m_activities.insert(event.botUserId, event);
    m_timers.remove(event.botUserId); // cancels the running one

    qint64 lifetime = fallbackLifetimeMs;
    if (event.expiresAt) {
        // With 5000 ms left the entry lives 5000 ms; with 800 ms left, or an expiry already past,
        // it falls back to 15000 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            *event.expiresAt - std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now()));
        if (left.count() >= shortestLifetimeMs)
            lifetime = left.count();
    }
    QPointer<ConversationBotActivitiesNotifier> self(this);
    const QString bot = event.botUserId;
    m_timers.insert(bot, std::shared_ptr<ClockTimer>(singleShot(lifetime, [self, bot] {
                        if (self)
                            self->remove(bot);
                    })));
    publish();
}

void ConversationBotActivitiesNotifier::onMessage(const ChatFeedMessage &event)
{
    if (!mounted() || event.conversationId != m_conversationId || !event.message.sender)
        return;
    const QString botUserId = event.message.sender->id;
    if (m_activities.contains(botUserId))
        remove(botUserId); // the bot's answer has arrived
}

void ConversationBotActivitiesNotifier::remove(const QString &botUserId)
{
    m_timers.remove(botUserId);
    // A bot without an entry changes nothing, so no new state is published.
    if (m_activities.remove(botUserId) == 0)
        return;
    m_order.removeAll(botUserId);
    publish();
}

void ConversationBotActivitiesNotifier::disposeAll()
{
    m_activitySubscription.cancel();
    m_chatSubscription.cancel();
    m_timers.clear();
    m_activities.clear();
    m_order.clear();
}

void ConversationBotActivitiesNotifier::publish()
{
    BotActivities next;
    // Equality compares revisions only, so each publish needs a fresh number. The first is 1,
    // distinct from the 0 of the empty state build() returns, and disposeAll() does not reset the
    // counter.
    next.revision = ++m_revision;
    for (const QString &bot : m_order)
        next.items.append(m_activities.value(bot));
    setState(std::move(next));
}

} // namespace orvane::chat
