#pragma once

#include "core/time/clock.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

// The bots of the fake service's spaces and the interactions they raise for
// one user. Bots are kept in their wire form. An interaction expires on the
// process-wide clock; creating, answering and expiring one publish
// bot_interaction_created, bot_interaction_resolved and bot_interaction_expired
// to its user's open realtime connections.
class FakeBots {
public:
    explicit FakeBots(FakeService &service) : m_service(service) {}
    ~FakeBots();

    // A bot of the space; `patch` members replace the defaults.
    boost::json::object &addBot(const QString &orvaneId, const QString &botUserId, const QString &name,
                                const QString &bridgeMode, const boost::json::object &patch = {});
    QList<boost::json::object> &botsOf(const QString &orvaneId) { return m_bots[orvaneId]; }
    boost::json::object *bot(const QString &orvaneId, const QString &botId);
    QString newBotId();

    // kind: "APPROVAL", "QUESTION" or "PLAN_REVIEW" (or any other text).
    boost::json::object &addInteraction(const QString &kind, const QString &userId, const QString &orvaneId,
                                        const QString &conversationId, qint64 expiresInMs = 5 * 60 * 1000,
                                        bool publish = true);
    boost::json::object *interaction(const QString &id);
    const QList<boost::json::object> &interactions() const { return m_interactions; }
    // Settles an interaction and publishes the event of `kind`.
    void finish(const QString &id, const QString &status, const char *eventKind);
    // The idempotency keys and bodies of the answers received, in order.
    struct Answer {
        QString interactionId;
        QString key;
        boost::json::object body;
    };
    QList<Answer> &answers() { return m_answers; }

    void publishTo(const QString &userId, const boost::json::object &frame);

    // The bot part of the user card of a bot's account as `viewerId` sees
    // it (the viewer manages the bot as the space's owner or admin); none
    // for an account that is no bot.
    std::optional<boost::json::object> cardInfo(const QString &botUserId, const QString &viewerId);

private:
    FakeService &m_service;
    QHash<QString, QList<boost::json::object>> m_bots;
    QList<boost::json::object> m_interactions;
    QHash<QString, std::shared_ptr<ClockTimer>> m_expiries;
    QList<Answer> m_answers;
    int m_nextId = 1;
};

FakeBots &fakeBots(FakeService &service);

// The demo space's bots: the hosted duty bot and an external relay bot.
void seedDemoBots(FakeService &service, const QString &demoUserId);

} // namespace orvane::test
