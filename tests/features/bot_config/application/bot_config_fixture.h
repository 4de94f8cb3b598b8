/*
 * Gives the bot configuration tests a signed-in owner, a space and a container wired to both.
 * SetUp overrides what the controllers get from outside: client, user id, configuration, realtime
 * session and credential store. A test then adds bots with addBot, opens a controller with open,
 * and reads what was sent with lastBody. The credential store is shared between test and
 * container, so entries or failure flags changed in the middle of a test count for the next call.
 */
#pragma once

// The bot configuration controllers in a container of their own over the real
// fake service (HTTP through the native channel, the realtime host for the
// live list), with an in-memory stand-in for the on-device credential store
// whose reads and writes a test can make fail.

#include "core/auth/auth_providers.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_test_support.h"
#include "core/wiring/api_client_provider.h"
#include "features/bot_config/application/bot_config_registration.h"
#include "features/bot_config/application/direct_credential_store.h"
#include "features/bots/api/bots_registration.h"
#include "features/feature_fixture.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/fake_service/fake_bots.h"

#include <boost/json.hpp>

namespace orvane::test {

class MemoryCredentialStore : public botconfig::DirectCredentialStore {
public:
    QHash<QString, botconfig::DirectCredential> items;
    bool failReads = false;
    bool failWrites = false;
    // Counts the upserts that went through; a refused one and a removal leave it alone.
    int writes = 0;

    QCoro::Task<QHash<QString, botconfig::DirectCredential>> load() override
    {
        // Thrown inside the coroutine, so the failure travels in the task and surfaces where the
        // caller awaits it.
        if (failReads)
            throw ApiException(QStringLiteral("CLIENT_STORAGE_FAILED"), QStringLiteral("keychain locked"));
        co_return items;
    }
    // The credential is taken by value, so the coroutine has its own copy whatever the caller does
    // with the original.
    QCoro::Task<> upsert(botconfig::DirectCredential c) override
    {
        // Checked before anything changes: a failed write leaves both the count and the kept
        // entries as they were.
        if (failWrites)
            throw ApiException(QStringLiteral("CLIENT_STORAGE_FAILED"), QStringLiteral("keychain locked"));
        ++writes;
        items.insert(c.botId, c);
        co_return;
    }
    QCoro::Task<> remove(QString botId) override
    {
        // Neither failure flag is looked at here, and removing an unknown id does nothing.
        items.remove(botId);
        co_return;
    }
    QCoro::Task<> forgetSession(QString) override { co_return; }
    // Bots whose secret stayed in clear text.
    QSet<QString> clearText;
    // Independent of items: a test marks the bot itself, and removing a credential does not clear
    // the mark.
    bool keptInClearText(const QString &botId) const override { return clearText.contains(botId); }
};

class BotConfigTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        signInOwner(channels, service, {owner, transport, session, api});
        space = service.store().createSpace(QStringLiteral("Bots"), *owner).id;
        rtSession->token = session->token;
        rtSession->currentToken = session->token;
        container.override(apiClientProvider, api);
        container.override(sessionUserIdProvider,
                           [this](Ref &) { return std::make_shared<std::optional<QString>>(owner->id); });
        // The realtime closure below holds this by shared pointer, so the configuration outlives
        // SetUp.
        const auto cfg = std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl()));
        container.override(appConfigProvider, AppConfig::parse(service.baseUrl()));
        container.override(realtimeEnvironmentProvider, [this, cfg](Ref &) {
            RealtimeEnvironment env;
            env.userId = owner->id;
            env.config = cfg;
            env.session = rtSession;
            return env;
        });
        registerOrvaneProviders(container.registry());
        bots::registerBotProviders(container.registry());
        botconfig::registerBotConfigProviders(container.registry());
        // The very object the tests hold, passed under its base type, so that test and controllers
        // see the same entries.
        container.override(botconfig::directCredentialStoreProvider,
                           std::static_pointer_cast<botconfig::DirectCredentialStore>(store));
    }
    // The subscriptions go first and the event loop runs briefly, so work they still had pending
    // can end before the offline state is reset. That state is reached through static calls, so it
    // would otherwise carry over into the next test.
    void TearDown() override
    {
        watches.clear();
        runFor(20);
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }
    void settle(int ms = 30) { runFor(ms); }
    // Keeps a subscription until TearDown, so the provider stays watched while the test uses the
    // returned pointer. An error ends the wait as well as a value does, and a timeout is recorded
    // but still returns the controller; callers that need a value check for it.
    template <typename P, typename K> auto *open(const P &family, const K &key)
    {
        watches.push_back(container.watch(family(key)));
        auto *c = container.notifier(family(key));
        EXPECT_TRUE(waitUntil([&] { return c->state().hasValue() || c->state().hasError(); }, 5000));
        return c;
    }
    // A copy: the fake service's list moves its bots as it grows.
    boost::json::object addBot(const char *name, const char *mode, const boost::json::object &patch = {})
    {
        // Counted up before use, so the bots of a test get bu-1, bu-2 and so on.
        const QString userId = QStringLiteral("bu-%1").arg(++botCount);
        return fakeBots(service).addBot(space, userId, QString::fromUtf8(name), QString::fromLatin1(mode), patch);
    }
    static QString idOf(const boost::json::object &bot) { return QString::fromUtf8(bot.at("id").as_string().c_str()); }
    boost::json::object lastBody(const QString &pattern, const QByteArray &method)
    {
        const auto r = service.lastRequest(pattern, method);
        EXPECT_TRUE(r.has_value()) << pattern.toStdString();
        // Without a matching request the failure is recorded and an empty object returned, so the
        // missing value is never dereferenced. Reading a field of it with at() then throws.
        return r ? boost::json::parse(r->body.toStdString()).as_object() : boost::json::object{};
    }

    // Members are destroyed in reverse order: subscriptions before the container, the container
    // before the service, and the channel registry last. The host below is built from that
    // registry and so must follow it.
    ScopedChannelRegistry channels;
    NativeWebSocketHost host{channels.registry};
    FakeService service;
    FakeAccount *owner = nullptr;
    QString space;
    int botCount = 0;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<FakeRealtimeSession> rtSession = std::make_shared<FakeRealtimeSession>();
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    ProviderContainer container;
    std::vector<Subscription> watches;
};

} // namespace orvane::test
