#pragma once

// Answers hall messages and sticker reactions with the space's on-device
// model bots, one runner per signed-in user. A message written here that
// addresses such a bot becomes a model turn: the prompt from the hall's
// recent messages and media, the provider's answer streamed into the live
// state of the room's activity strip, then posted into the hall as the bot
// (with the bot's token, in chunks), stored in the bot's memory, reported as
// context metrics and compacted once past the bot's threshold.
//
// Runs are keyed "<conversation id>::<bot id>" and carry a generation:
// starting, stopping or superseding a run raises it, and every step of a
// run checks it after each wait instead of taking a lock. Writes of one
// bot's memory run one at a time; a clear of the memory stops the bot's runs
// first, and no turn that began before the clear saves afterwards.

#include "core/providers/provider.h"
#include "features/bots/api/bot_models.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"
#include "features/chat/api/hall_bots.h"
#include "features/local_direct_bots/api/local_direct_bot_models.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_bot_store.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::localdirect {

class LocalDirectStreamCancel;

struct LocalDirectResetResult {
    bool serverReset = false;
    std::optional<bots::OrvaneBot> bot; // only when serverReset
};

inline constexpr int kHandledMessageKeyLimit = 500;
inline constexpr int kHydratedMetricKeyLimit = 500;
inline constexpr qint64 kReactionDebounceUs = 5000000;
// The live state of a growing reply is published at most this often.
inline constexpr qint64 kHallStreamPublishMs = 16;

class LocalDirectHallRunner : public QObject,
                              public chat::HallBots,
                              public std::enable_shared_from_this<LocalDirectHallRunner> {
    Q_OBJECT
public:
    using Notice = chat::HallBots::Notice;

    LocalDirectHallRunner(ProviderContainer &container, std::optional<QString> userId);
    ~LocalDirectHallRunner() override;

    // A new confirmed hall message written here. Returns when every turn it
    // started has ended.
    QCoro::Task<> handleHallMessage(QList<bots::OrvaneBot> bots, int humanMemberCount, chat::Conversation conversation,
                                    std::optional<QString> defaultBotUserId, chat::ChatMessage message, Notice notice,
                                    QList<chat::ChatMessage> roomMessages, QString myUserId) override;
    // The user toggled a reaction on a message; countsBefore are the users
    // per reaction key before the toggle.
    QCoro::Task<> handleHallReaction(QList<bots::OrvaneBot> bots, int humanMemberCount, QString actorName,
                                     QString actorId, chat::Conversation conversation,
                                     std::optional<QString> defaultBotUserId, Notice notice, QString myUserId,
                                     QMap<QString, int> countsBefore, chat::ChatMessage message) override;

    // Stops every run of the conversation and clears its live records.
    void stop(const QString &conversationId);
    // Stops the bot's runs, deletes its memory here and asks the service to
    // reset its context; a connectivity failure gives serverReset false.
    QCoro::Task<LocalDirectResetResult> resetBotSession(bots::OrvaneBot bot, QString orvaneId);
    QCoro::Task<bots::BotRuntimeMetrics> compactBotSession(bots::OrvaneBot bot, LocalDirectBotCredential credential);
    // Loads the saved metrics of the on-device bots once per user and epoch.
    QCoro::Task<> hydrateMetricsForBots(QList<bots::OrvaneBot> bots) override;
    // Through the error tone (reportHallNotice).
    void reportNotice(const QString &text) const override;
    void disposeAll();

    bool isDisposed() const { return m_disposed; }
    const std::optional<QString> &userId() const { return m_userId; }
    qsizetype handledKeyCount() const { return m_handledKeys.size(); }
    qsizetype reactionKeyCount() const { return m_reactionTimes.size(); }
    qsizetype hydratedKeyCount() const { return m_hydratedKeys.size(); }
    // Run keys with anything registered (a generation, a client, a stream).
    QStringList runKeys() const;

    static QString runKey(const QString &conversationId, const QString &botId)
    {
        return conversationId + QStringLiteral("::") + botId;
    }

signals:
    // A turn of the run key ended (posted, failed, superseded or stopped).
    void turnEnded(const QString &runKey);

private:
    struct TurnStream;

    QCoro::Task<> executeHallMessageTurn(QStringList allBotUserIds, bots::OrvaneBot bot, QSet<QString> botUserIds,
                                         QString conversationId, LocalDirectBotCredential credential,
                                         QList<chat::ChatMessage> roomMessages, QString myUserId, QString spaceId,
                                         chat::ChatMessage trigger);
    QCoro::Task<> runSessionTurn(bots::OrvaneBot bot, QString conversationId, LocalDirectBotCredential credential,
                                 qint64 hallSeq, LocalDirectMessage userMessage, QString replyToId,
                                 std::optional<LocalDirectSessionRecord> initialSession);
    QCoro::Task<> postHallReplyAsBot(QString botToken, QString conversationId, QString replyToId, qint64 generation,
                                     QString runKey, QString reply, QString botId, QString triggerId);
    // Saves unless the memory was cleared since resetGeneration; when another
    // write landed since `revision`, `appended` goes on top of the stored
    // record instead (and without anything to append the save is skipped).
    QCoro::Task<bool> saveMemory(QString botId, qint64 resetGeneration, qint64 revision,
                                 LocalDirectSessionRecord record, QList<LocalDirectMessage> appended);
    QCoro::Task<std::optional<LocalDirectCredentialMap>> credentials();

    bool isStale(const QString &key, qint64 generation) const;
    void stopRunKey(const QString &key, const QString &botId, const QString &conversationId);
    void publish(const LocalDirectHallStreamState &state);
    void clearLive(const QString &conversationId, const QString &botId);
    void setLocalMetrics(const QString &botUserId, const std::optional<bots::BotRuntimeMetrics> &metrics);
    void reportMetrics(const QString &botToken, const bots::BotRuntimeMetrics &metrics);
    bool markHandled(const QString &key);
    LocalDirectSessionRecord freshMemory(const bots::OrvaneBot &bot) const;
    std::shared_ptr<QNetworkAccessManager> makeClient() const;
    Instant now() const;

    ProviderContainer &m_container;
    std::optional<QString> m_userId;
    bool m_disposed = false;
    QHash<QString, qint64> m_generations;
    QHash<QString, std::shared_ptr<QNetworkAccessManager>> m_clients;
    QHash<QString, std::shared_ptr<LocalDirectStreamCancel>> m_streams;
    QList<QString> m_handledKeys; // oldest first
    QSet<QString> m_handledSet;
    QHash<QString, Instant> m_reactionTimes;
    QList<QString> m_hydratedKeys;
    QSet<QString> m_hydratedSet;
    // Per bot id: raised by every clear of the memory, and by every write.
    QHash<QString, qint64> m_resetGenerations;
    QHash<QString, qint64> m_memoryRevisions;
    PathWriteQueue m_memoryQueue;
};

// One runner per signed-in user; a change of user disposes the old one.
extern const Provider<LocalDirectHallRunner> localDirectHallRunnerProvider;

// Puts the runner behind the bot pages' device sessions (the bot card's
// credential, reset and compaction, and the room's activity strip), in place
// of the stand-in, and behind the open hall's hand-off
// (installLocalDirectHallBots); before the container's first use.
void installLocalDirectDeviceSessions(ProviderContainer &container);
// Puts the runner behind the open hall's hand-off (chat::hallBotsProvider);
// before the container's first use.
void installLocalDirectHallBots(ProviderContainer &container);
// The personal hub's question whether this device keeps a local model bot of
// the signed-in user, answered from the list of standalone bots.
void installLocalDirectBotsPresence(ProviderContainer &container);

} // namespace orvane::localdirect
