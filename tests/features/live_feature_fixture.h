#pragma once

// A feature's controllers in a container of their own over the real fake
// service: HTTP through the native channel, the realtime websocket through the
// native host, and a manual clock declared before the service so that timers
// and delayed answers wait for the test. A test class enters its feature's
// providers in registerFeature().

#include "core/auth/auth_providers.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/providers/provider_registry.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_test_support.h"
#include "core/wiring/api_client_provider.h"
#include "features/feature_fixture.h"

namespace orvane::test {

class LiveFeatureTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        signInOwner(channels, service, {owner, transport, session, api});

        rtSession->token = session->token;
        rtSession->currentToken = session->token;
        container.override(apiClientProvider, api);
        container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(owner->id));
        const auto cfg = std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl()));
        container.override(realtimeEnvironmentProvider, [this, cfg](Ref &) {
            RealtimeEnvironment env;
            env.userId = owner->id;
            env.config = cfg;
            env.session = rtSession;
            return env;
        });
        registerFeature(container.registry());
    }
    virtual void registerFeature(ProviderRegistry &registry) = 0;
    void TearDown() override
    {
        watches.clear();
        runFor(20);
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }

    // Starts the realtime service and waits until it is connected.
    void connectRealtime()
    {
        rt = container.read(realtimeServiceProvider);
        ASSERT_TRUE(rt);
        ASSERT_TRUE(waitUntil([&] { return rt->status().phase == RealtimePhase::connected; }, 5000));
        settle();
    }
    void settle(int ms = 30) { runFor(ms); }
    // Sends a frame to the client and lets it arrive.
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

    ManualClock clock;
    ScopedChannelRegistry channels;
    NativeWebSocketHost host{channels.registry};
    FakeService service;
    FakeAccount *owner = nullptr;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<FakeRealtimeSession> rtSession = std::make_shared<FakeRealtimeSession>();
    std::shared_ptr<RealtimeService> rt;
    ProviderContainer container;
    std::vector<Subscription> watches;
};

} // namespace orvane::test
