#pragma once

// What the bots busy in one conversation are doing (thinking, searching,
// running tools), from the service's bot-activity events: at most one entry
// per bot, in the order the bots first reported. An entry ends when its bot
// reports that it is idle, when the bot's message arrives, or when its time
// runs out (at the event's expiry, or after 15 s without a usable one).

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "core/time/clock.h"
#include "features/chat/api/chat_feed.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::chat {

// The activities shown; equal only to itself (every change is news).
struct BotActivities {
    QList<RealtimeBotActivityEvent> items;
    quint64 revision = 0;
    bool operator==(const BotActivities &other) const { return revision == other.revision; }
};

// One busy bot as the room's strip reads it.
class BotActivityRow {
    Q_GADGET
    QML_VALUE_TYPE(botActivityRow)
    Q_PROPERTY(QString botUserId MEMBER botUserId FINAL)
    Q_PROPERTY(QString botName MEMBER botName FINAL)
    Q_PROPERTY(QString phase MEMBER phase FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)

public:
    QString botUserId, botName, phase, label;
    bool operator==(const BotActivityRow &) const = default;
};

class ConversationBotActivitiesNotifier : public ORVANE_NOTIFIER(orvane::chat::BotActivities, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ConversationBotActivitiesHandle")
    Q_PROPERTY(orvane::ListModelBase *activities READ activities CONSTANT FINAL)

public:
    static constexpr qint64 fallbackLifetimeMs = 15000;
    static constexpr qint64 shortestLifetimeMs = 1000;

    ConversationBotActivitiesNotifier();
    ~ConversationBotActivitiesNotifier() override;

    BotActivities build(Ref &ref, QString conversationId) override;

    ListModelBase *activities() { return &m_rows; }

private:
    void onActivity(const RealtimeBotActivityEvent &event);
    void onMessage(const ChatFeedMessage &event);
    void remove(const QString &botUserId);
    void disposeAll();
    void publish();

    QString m_conversationId;
    QStringList m_order; // bot user ids, in the order they first appeared
    QHash<QString, RealtimeBotActivityEvent> m_activities;
    QHash<QString, std::shared_ptr<ClockTimer>> m_timers;
    EventSubscription m_activitySubscription;
    EventSubscription m_chatSubscription;
    quint64 m_revision = 0;
    KeyedListModel<BotActivityRow> m_rows;
};

inline const NotifierFamily<ConversationBotActivitiesNotifier, QString> conversationBotActivitiesProvider{
    "conversationBotActivities", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ConversationBotActivitiesHandle, orvane::chat::ConversationBotActivitiesNotifier,
                       conversationBotActivitiesProvider)

} // namespace orvane::chat
