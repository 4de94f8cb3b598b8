/*
 * Sets up a space of the signed-in user on the fake service and points the container at that
 * service, so that the bot providers run against real requests and events. Tests build an
 * interaction's JSON with one helper and push it as a realtime event with another, with all times
 * counted from the test clock. The user id is shared state: a test changes it and then invalidates
 * the session provider to sign out.
 */
#pragma once

// The bot controllers over the real fake service (see LiveFeatureTest), in a
// space of the signed-in user who can sign out.

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/diagnostics/uncaught.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_test_support.h"
#include "core/time/iso8601.h"
#include "core/wiring/api_client_provider.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bots_registration.h"
#include "features/live_feature_fixture.h"
#include "support/fake_service/fake_bots.h"
#include "support/manual_clock.h"

namespace orvane::test {

class BotsTest : public LiveFeatureTest {
protected:
    void SetUp() override
    {
        LiveFeatureTest::SetUp();
        // A fatal assertion in the base only leaves the base's own SetUp. Without this check the
        // code below would go on and use an owner that may not be set.
        if (HasFatalFailure())
            return;
        space = service.store().createSpace(QStringLiteral("Bots"), *owner).id;
        // The signed-in user can change under the controllers (signing out).
        userId = std::make_shared<std::optional<QString>>(owner->id);
        // Hands out a fresh copy each time the provider is built, so a later change of userId
        // stays unseen until the provider is invalidated.
        container.override(sessionUserIdProvider,
                           [this](Ref &) { return std::make_shared<std::optional<QString>>(*userId); });
        container.override(appConfigProvider, AppConfig::parse(service.baseUrl()));
    }
    void registerFeature(ProviderRegistry &registry) override { bots::registerBotProviders(registry); }
    Instant now() const { return std::chrono::time_point_cast<std::chrono::microseconds>(clock.now()); }
    // An interaction's wire form; times in milliseconds from now on the test clock.
    boost::json::object interaction(const char *id, qint64 createdMs = 0, qint64 expiresMs = 60000,
                                    const char *kind = "APPROVAL", const char *status = "PENDING",
                                    const char *conversation = "c1")
    {
        // Negative offsets are allowed: an expiry of -1 gives an item that expired 1 ms ago.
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

    QString space;
    // Empty once signed out; set only after the base has created the owner.
    std::shared_ptr<std::optional<QString>> userId;
};

} // namespace orvane::test
