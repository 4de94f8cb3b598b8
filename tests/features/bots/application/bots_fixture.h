#pragma once

// The bot controllers in a container of their own over the real fake
// service: HTTP through the native channel, the realtime websocket through
// the native host, and a manual clock declared before the service so that
// timers and delayed answers wait for the test.

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/diagnostics/uncaught.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_test_support.h"
#include "core/time/iso8601.h"
#include "core/wiring/api_client_provider.h"
#include "features/bots/application/bots_registration.h"
#include "features/bots/data/bot_repository.h"
#include "features/feature_fixture.h"
#include "support/fake_service/fake_bots.h"
#include "support/manual_clock.h"

namespace orvane::test {

class BotsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
        DesktopNetworkPrefs::bypassProxy().set(true);
        registerNativeHttpChannel(channels.registry);
        ASSERT_TRUE(service.isRunning());
        owner = &service.accounts().createAccount(QStringLiteral("owner@example.cn"), QStringLiteral("password-1"),
                                                  QStringLiteral("岚主"));
        space = service.store().createSpace(QStringLiteral("Bots"), *owner).id;
        transport = std::make_shared<ApiTransport>(AppConfig::parse(service.baseUrl()),
                                                   std::make_shared<NativeUrlSessionClient>());
        session = std::make_shared<AccountSession>();
        session->token = service.accounts().issueTokens(owner->id).accessToken;
        session->userId = owner->id;
        api = std::make_shared<ApiClient>(session, transport);
        runUntil(OfflineCache::ensureLoaded());
        rtSession->token = session->token;
        rtSession->currentToken = session->token;
        container.override(apiClientProvider, api);
        userId = std::make_shared<std::optional<QString>>(owner->id);
        container.override(sessionUserIdProvider,
                           [this](Ref &) { return std::make_shared<std::optional<QString>>(*userId); });
        const auto cfg = std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl()));
        container.override(appConfigProvider, AppConfig::parse(service.baseUrl()));
        container.override(realtimeEnvironmentProvider, [this, cfg](Ref &) {
            RealtimeEnvironment env;
            env.userId = owner->id;
            env.config = cfg;
            env.session = rtSession;
            return env;
        });
        bots::registerBotProviders(container.registry());
    }
    void TearDown() override
    {
        watches.clear();
        runFor(20);
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }
    void connectRealtime()
    {
        rt = container.read(realtimeServiceProvider);
        ASSERT_TRUE(rt);
        ASSERT_TRUE(waitUntil([&] { return rt->status().phase == RealtimePhase::connected; }, 5000));
        settle();
    }
    void settle(int ms = 30) { runFor(ms); }
    void push(const boost::json::object &frame)
    {
        service.realtime().sendTo(service.realtime().latestOpenId(), frame);
        settle();
    }
    template <typename P> auto *open(const P &provider)
    {
        watches.push_back(container.watch(provider));
        return container.notifier(provider);
    }
    Instant now() const { return std::chrono::time_point_cast<std::chrono::microseconds>(clock.now()); }
    // An interaction's wire form; times in milliseconds from now on the test clock.
    boost::json::object interaction(const char *id, qint64 createdMs = 0, qint64 expiresMs = 60000,
                                    const char *kind = "APPROVAL", const char *status = "PENDING",
                                    const char *conversation = "c1")
    {
        return {{"id", id},
                {"orvaneId", space.toStdString()},
                {"botId", "b"},
                {"botUserId", "bu"},
                {"botName", "Scout"},
                {"targetUserId", owner->id.toStdString()},
                {"conversationId", conversation},
                {"kind", kind},
                {"status", status},
                {"title", std::string("T ") + id},
                {"payload", boost::json::object{}},
                {"expiresAt", toIso8601Utf8(now() + std::chrono::milliseconds(expiresMs))},
                {"createdAt", toIso8601Utf8(now() + std::chrono::milliseconds(createdMs))}};
    }
    void event(const char *kind, const boost::json::object &item) { push({{"kind", kind}, {"interaction", item}}); }

    ManualClock clock;
    ScopedChannelRegistry channels;
    NativeWebSocketHost host{channels.registry};
    FakeService service;
    FakeAccount *owner = nullptr;
    QString space;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<std::optional<QString>> userId;
    std::shared_ptr<FakeRealtimeSession> rtSession = std::make_shared<FakeRealtimeSession>();
    std::shared_ptr<RealtimeService> rt;
    ProviderContainer container;
    std::vector<Subscription> watches;
};

} // namespace orvane::test
