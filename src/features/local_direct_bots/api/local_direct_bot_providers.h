#pragma once

// The state of on-device bots in the provider container: the model client
// and the store (one each), the signed-in user's standalone bots and hall-bot
// credentials, and the live state of running hall answers per conversation.
// Everything that depends on the user starts over when the user changes.

#include "core/auth/auth_providers.h"
#include "core/providers/provider.h"
#include "features/local_direct_bots/api/local_direct_bot_store.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"

#include <QMap>
#include <QStringList>

namespace orvane::localdirect {

inline const Provider<LocalDirectLlmClient> localDirectLlmClientProvider{
    QStringLiteral("localDirectLlmClient"), [](Ref &) { return std::make_shared<LocalDirectLlmClient>(); }};

inline const Provider<LocalDirectBotStore> localDirectBotStoreProvider{
    QStringLiteral("localDirectBotStore"), [](Ref &) { return std::make_shared<LocalDirectBotStore>(); }};

// A state failure of the notifiers (nobody signed in).
class LocalDirectStateError : public std::runtime_error {
public:
    explicit LocalDirectStateError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

using LocalDirectBotList = QList<LocalDirectBot>;
using LocalDirectCredentialMap = QMap<QString, LocalDirectBotCredential>;

class LocalDirectBotsNotifier : public ORVANE_ASYNC_NOTIFIER(orvane::localdirect::LocalDirectBotList) {
    Q_OBJECT
public:
    QCoro::Task<LocalDirectBotList> build(Ref ref) override;

    // Replaces the bot of the same id in place, or puts a new one first;
    // saves the whole list, then publishes it.
    QCoro::Task<LocalDirectBot> upsert(LocalDirectBot bot);
    // Saves the list without it and deletes its thread, its session and its key.
    QCoro::Task<> remove(QString id);

    // Bots whose clear-text key is still in the file because the keychain refused it.
    QStringList migrationFailedBotIds() const { return m_migrationFailed; }

signals:
    void migrationStateChanged();

private:
    QCoro::Task<LocalDirectBotList> currentList();
    std::optional<QString> m_userId;
    std::shared_ptr<LocalDirectBotStore> m_store;
    QSet<QString> m_unknownSecrets;
    QStringList m_migrationFailed;
};

class LocalDirectCredentialsNotifier : public ORVANE_ASYNC_NOTIFIER(orvane::localdirect::LocalDirectCredentialMap) {
    Q_OBJECT
public:
    QCoro::Task<LocalDirectCredentialMap> build(Ref ref) override;

    // Puts the credential under its bot id and saves; only this credential's
    // secrets are written.
    QCoro::Task<> upsert(LocalDirectBotCredential credential);
    // Deletes the bot's secrets and session by id (also when its credential
    // did not load) and saves the map without it.
    QCoro::Task<> remove(QString botId);
    // The map once it has loaded; a failed load throws (it never reads as empty).
    QCoro::Task<LocalDirectCredentialMap> currentMap();

    // Bots whose clear-text secret could not be moved into the keychain: the
    // bot's page shows it while it lasts.
    QStringList migrationFailedBotIds() const { return m_migrationFailed; }
    bool migrationFailed(const QString &botId) const { return m_migrationFailed.contains(botId); }

signals:
    void migrationStateChanged();

private:
    std::optional<QString> m_userId;
    std::shared_ptr<LocalDirectBotStore> m_store;
    QSet<QString> m_unknownSecrets;
    QStringList m_migrationFailed;
};

struct LocalDirectHallStreamState {
    QString conversationId;
    QString botId;
    QString botName;
    QString phase; // "thinking", "compacting", "responding" or "error"
    QString text;
    std::optional<QString> error;
    bool operator==(const LocalDirectHallStreamState &) const = default;
};

// Conversation id -> bots in the order their first records were set.
struct LocalDirectHallStreams {
    QMap<QString, QList<LocalDirectHallStreamState>> byConversation;
    bool operator==(const LocalDirectHallStreams &) const = default;
};

class LocalDirectHallStreamsByBotNotifier : public ORVANE_NOTIFIER(orvane::localdirect::LocalDirectHallStreams) {
    Q_OBJECT
public:
    LocalDirectHallStreams build(Ref &ref) override;
    void setStream(const LocalDirectHallStreamState &state);
    void clearBot(const QString &conversationId, const QString &botId);
    void clearConversation(const QString &conversationId);
};

inline const AsyncNotifierProvider<LocalDirectBotsNotifier> localDirectBotsProvider{"localDirectBots"};
inline const AsyncNotifierProvider<LocalDirectCredentialsNotifier> localDirectCredentialsProvider{
    "localDirectCredentials"};
inline const NotifierProvider<LocalDirectHallStreamsByBotNotifier> localDirectHallStreamsByBotProvider{
    "localDirectHallStreamsByBot"};

inline const ProviderFamily<QList<LocalDirectHallStreamState>, QString> localDirectConversationStreamsProvider{
    "localDirectConversationStreams",
    [](Ref &ref, const QString &conversationId) -> std::shared_ptr<QList<LocalDirectHallStreamState>> {
        const LocalDirectHallStreams streams = ref.watch(localDirectHallStreamsByBotProvider);
        return std::make_shared<QList<LocalDirectHallStreamState>>(streams.byConversation.value(conversationId));
    },
    AutoDispose::Yes};

void registerLocalDirectBotProviders(ProviderRegistry &registry);

} // namespace orvane::localdirect
