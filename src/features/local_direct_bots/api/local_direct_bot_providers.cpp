/*
 * Keeps the signed-in user's on-device bots and hall-bot credentials in step with the store, and
 * holds the live hall answers in memory. The two async notifiers share one pattern: build loads
 * the records for the current user, and upsert and remove wait for that load, change a copy, write
 * it through the store and then publish it. Beside the published value they keep the secrets the
 * keychain could not be asked for and the bots whose key migration failed. Since a notifier can go
 * away at a suspension, each method holds a QPointer to itself and checks it before touching
 * members again. The stream notifier works synchronously and stores nothing on disk.
 */
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/application/local_direct_hall_runner.h"

#include "core/logging/app_logger.h"
#include "core/networking/next_emission.h"

#include <qcoro/qcorosignal.h>

namespace orvane::localdirect {

namespace {

// An empty user id counts as signed out, just like an absent one.
bool signedIn(const std::optional<QString> &user)
{
    return user && !user->isEmpty();
}

} // namespace

// ---- standalone bots ----

QCoro::Task<LocalDirectBotList> LocalDirectBotsNotifier::build(Ref ref)
{
    // Both values are watched, so a change of either runs build again and replaces the members
    // below.
    m_userId = *ref.watch(sessionUserIdProvider);
    m_store = ref.watch(localDirectBotStoreProvider);
    if (!signedIn(m_userId))
        co_return LocalDirectBotList{};
    QPointer<LocalDirectBotsNotifier> self(this);
    LocalDirectBotsLoad load = co_await m_store->loadBotsDetailed(*m_userId);
    // The loaded bots are still returned, but the members and the signal belong to an object that
    // is gone.
    if (!self)
        co_return load.bots;
    m_unknownSecrets = load.unknownSecrets;
    m_migrationFailed = load.migrationFailedBotIds;
    emit migrationStateChanged();
    co_return load.bots;
}

// Waits until the first load has ended, then returns its value or rethrows its error. The error
// matters to upsert and remove: taking a failed load for an empty list would make them save over
// the stored bots.
QCoro::Task<LocalDirectBotList> LocalDirectBotsNotifier::currentList()
{
    QPointer<LocalDirectBotsNotifier> self(this);
    // The state is tested again after each emission, since a change need not mean that loading has
    // ended. A value that is already there ends the loop at once.
    while (self && !state().hasValue() && state().isLoading())
        co_await nextEmission(QPointer<NotifierObject>(this), &NotifierObject::changed);
    if (!self)
        throw LocalDirectStateError(QStringLiteral("local direct bots: the list went away"));
    if (!state().hasValue())
        std::rethrow_exception(state().error());
    co_return state().value();
}

QCoro::Task<LocalDirectBot> LocalDirectBotsNotifier::upsert(LocalDirectBot bot)
{
    if (!signedIn(m_userId))
        throw LocalDirectStateError(QStringLiteral("请先登录后再管理端侧 Bot。"));
    QPointer<LocalDirectBotsNotifier> self(this);
    // User and store are copied before the first suspension. Build may replace the members while
    // this waits, and the save must still go to the account for which it was asked.
    const QString user = *m_userId;
    const std::shared_ptr<LocalDirectBotStore> store = m_store;
    LocalDirectBotList list = co_await currentList();
    if (!self)
        co_return bot;
    // With the list [a, b], saving b keeps its place and gives [a, b]; saving a new c gives [c, a,
    // b].
    const auto it = std::find_if(list.begin(), list.end(), [&](const LocalDirectBot &b) { return b.id == bot.id; });
    if (it != list.end())
        *it = bot;
    else
        list.prepend(bot);
    // A key the keychain could not be asked for stays unknown until this
    // bot is saved with a key of its own.
    QSet<QString> unknown = m_unknownSecrets;
    if (!bot.apiKey.trimmed().isEmpty())
        unknown.remove(secretSlot(bot.id, SecretKind::apiKey));
    co_await store->saveBots(user, list, unknown);
    if (!self)
        co_return bot;
    // Set and list change only after the save has returned, so an exception from saveBots leaves
    // both as they were.
    m_unknownSecrets = unknown;
    setData(list);
    co_return bot;
}

// Does nothing when signed out. A failed load throws from currentList before anything is deleted.
QCoro::Task<> LocalDirectBotsNotifier::remove(QString id)
{
    if (!signedIn(m_userId))
        co_return;
    QPointer<LocalDirectBotsNotifier> self(this);
    const QString user = *m_userId;
    const std::shared_ptr<LocalDirectBotStore> store = m_store;
    LocalDirectBotList list = co_await currentList();
    if (!self)
        co_return;
    list.removeIf([&](const LocalDirectBot &b) { return b.id == id; });
    co_await store->saveBots(user, list, m_unknownSecrets);
    co_await store->deleteThread(user, id);
    co_await store->deleteSession(user, id);
    co_await store->deleteCredentialSecrets(user, id);
    if (!self)
        co_return;
    m_unknownSecrets.remove(secretSlot(id, SecretKind::apiKey));
    if (m_migrationFailed.removeAll(id) > 0)
        emit migrationStateChanged();
    // Published last: if one of the store calls throws, the visible list still contains the bot.
    setData(list);
}

// ---- hall-bot credentials ----

QCoro::Task<LocalDirectCredentialMap> LocalDirectCredentialsNotifier::build(Ref ref)
{
    m_userId = *ref.watch(sessionUserIdProvider);
    m_store = ref.watch(localDirectBotStoreProvider);
    if (!signedIn(m_userId))
        co_return LocalDirectCredentialMap{};
    QPointer<LocalDirectCredentialsNotifier> self(this);
    LocalDirectCredentialsLoad load = co_await m_store->loadCredentialsDetailed(*m_userId);
    if (!self)
        co_return load.credentials;
    m_unknownSecrets = load.unknownSecrets;
    m_migrationFailed = load.migrationFailedBotIds;
    emit migrationStateChanged();
    co_return load.credentials;
}

// Waits and fails in the same way as currentList of the standalone bots.
QCoro::Task<LocalDirectCredentialMap> LocalDirectCredentialsNotifier::currentMap()
{
    QPointer<LocalDirectCredentialsNotifier> self(this);
    while (self && !state().hasValue() && state().isLoading())
        co_await nextEmission(QPointer<NotifierObject>(this), &NotifierObject::changed);
    if (!self)
        throw LocalDirectStateError(QStringLiteral("local direct credentials: the map went away"));
    if (!state().hasValue())
        std::rethrow_exception(state().error());
    co_return state().value();
}

QCoro::Task<> LocalDirectCredentialsNotifier::upsert(LocalDirectBotCredential credential)
{
    if (!signedIn(m_userId))
        throw LocalDirectStateError(QStringLiteral("请先登录后再保存端侧 Bot 配置。"));
    QPointer<LocalDirectCredentialsNotifier> self(this);
    const QString user = *m_userId;
    const std::shared_ptr<LocalDirectBotStore> store = m_store;
    LocalDirectCredentialMap map = co_await currentMap();
    if (!self)
        co_return;
    map.insert(credential.botId, credential);
    QSet<QString> unknown = m_unknownSecrets;
    // Token and key are judged separately: a credential with a token but a blank key takes only
    // its token out of the unknown set, and the key slot stays unknown if it was.
    for (int k = 0; k < 2; ++k) {
        const SecretKind kind = k == 0 ? SecretKind::botToken : SecretKind::apiKey;
        const QString value = kind == SecretKind::botToken ? credential.botToken : credential.apiKey;
        if (!value.trimmed().isEmpty())
            unknown.remove(secretSlot(credential.botId, kind));
    }
    const QSet<QString> secretsOf{credential.botId};
    co_await store->saveCredentials(user, map, secretsOf, unknown);
    if (!self)
        co_return;
    m_unknownSecrets = unknown;
    setData(map);
}

// Unlike removal of a standalone bot, this goes on when the load failed, because secrets and
// session can be deleted by bot id alone.
QCoro::Task<> LocalDirectCredentialsNotifier::remove(QString botId)
{
    if (!signedIn(m_userId))
        co_return;
    QPointer<LocalDirectCredentialsNotifier> self(this);
    const QString user = *m_userId;
    const std::shared_ptr<LocalDirectBotStore> store = m_store;
    LocalDirectCredentialMap map;
    try {
        map = co_await currentMap();
    } catch (const std::exception &) {
        // The credentials did not load: the bot's secrets and session go all the same.
    }
    if (!self)
        co_return;
    // After a failed load the map is empty, so this is false.
    const bool known = map.contains(botId);
    co_await store->deleteCredentialSecrets(user, botId);
    co_await store->deleteSession(user, botId);
    if (!self)
        co_return;
    m_unknownSecrets.remove(secretSlot(botId, SecretKind::botToken));
    m_unknownSecrets.remove(secretSlot(botId, SecretKind::apiKey));
    if (m_migrationFailed.removeAll(botId) > 0)
        emit migrationStateChanged();
    // Without this return, a failed load would lead to saving an empty map over the stored
    // credentials.
    if (!known)
        co_return;
    map.remove(botId);
    // No bot is named here, as this save only drops a record and has no secrets to write.
    const QSet<QString> noSecrets;
    co_await store->saveCredentials(user, map, noSecrets, m_unknownSecrets);
    if (!self)
        co_return;
    setData(map);
}

// ---- live hall answers ----

LocalDirectHallStreams LocalDirectHallStreamsByBotNotifier::build(Ref &ref)
{
    (void)ref.watch(sessionUserIdProvider);
    // The user id is watched only for the dependency: when it changes, build runs again and the
    // running answers are dropped.
    return {};
}

// Keeps one record per bot in a conversation. A later record for the same bot replaces the earlier
// one in place, so the order of bots does not shift while an answer grows.
void LocalDirectHallStreamsByBotNotifier::setStream(const LocalDirectHallStreamState &s)
{
    LocalDirectHallStreams next = state();
    // operator[] creates the empty list when this is the conversation's first record.
    QList<LocalDirectHallStreamState> &records = next.byConversation[s.conversationId];
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const LocalDirectHallStreamState &r) { return r.botId == s.botId; });
    if (it != records.end())
        *it = s;
    else
        records.append(s);
    setState(next);
}

void LocalDirectHallStreamsByBotNotifier::clearBot(const QString &conversationId, const QString &botId)
{
    // Looks the conversation up without inserting it. Both early returns leave the state unset
    // when there is nothing to remove.
    const auto found = state().byConversation.constFind(conversationId);
    if (found == state().byConversation.cend())
        return;
    if (std::none_of(found->cbegin(), found->cend(),
                     [&](const LocalDirectHallStreamState &r) { return r.botId == botId; }))
        return;
    LocalDirectHallStreams next = state();
    QList<LocalDirectHallStreamState> &records = next.byConversation[conversationId];
    records.removeIf([&](const LocalDirectHallStreamState &r) { return r.botId == botId; });
    // An empty list would keep the conversation's key in the map and make the state compare
    // unequal to one without it.
    if (records.isEmpty())
        next.byConversation.remove(conversationId);
    setState(next);
}

void LocalDirectHallStreamsByBotNotifier::clearConversation(const QString &conversationId)
{
    if (!state().byConversation.contains(conversationId))
        return;
    LocalDirectHallStreams next = state();
    next.byConversation.remove(conversationId);
    setState(next);
}

// The conversation streams are a family, added once here for all conversation ids.
void registerLocalDirectBotProviders(ProviderRegistry &registry)
{
    registry.add(localDirectLlmClientProvider);
    registry.add(localDirectBotStoreProvider);
    registry.add(localDirectBotsProvider);
    registry.add(localDirectCredentialsProvider);
    registry.add(localDirectHallStreamsByBotProvider);
    registry.add(localDirectConversationStreamsProvider);
    registry.add(localDirectHallRunnerProvider);
}

} // namespace orvane::localdirect
