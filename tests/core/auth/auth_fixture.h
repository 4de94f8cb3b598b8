#pragma once

#include "auth_test_util.h"

#include "core/auth/auth_api.h"
#include "core/auth/session_manager.h"
#include "core/auth/session_store.h"
#include "core/config/app_config.h"
#include "core/keychain/memory_secret_store.h"
#include "core/keychain/session_token_keychain.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/native_url_session_client.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/storage/app_paths.h"
#include "core/storage/chat_drafts.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

// The real transport over the native HTTP channel to the fake service, files
// in a temporary HOME, the keychain in memory and time on a manual clock.
class AuthServiceTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        OfflineCache::resetForTesting();
        ChatDrafts::resetForTesting();
        OfflineState::markOnline();
        DesktopNetworkPrefs::bypassProxy().set(true);
        registerNativeHttpChannel(channels.registry);
        ASSERT_TRUE(service.isRunning());
        service.accounts().createAccount(QStringLiteral("amy@example.com"), QStringLiteral("password-1"),
                                         QStringLiteral("Amy"));
        transport = std::make_shared<ApiTransport>(AppConfig::parse(service.baseUrl()),
                                                   std::make_shared<NativeUrlSessionClient>());
        api = std::make_shared<AuthApi>(transport);
    }
    void TearDown() override
    {
        // Let answers the service still holds back go out, so that no request
        // is left half-way when the test ends.
        clock.advance(300'000);
        runFor(50);
        ChatDrafts::resetForTesting();
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }

    std::shared_ptr<SessionStore> makeStore()
    {
        return std::make_shared<SessionStore>(AppPaths::sessionFilePath(), fixedFingerprint(enforced("fp-1")));
    }
    std::shared_ptr<SessionManager> makeManager() { return std::make_shared<SessionManager>(makeStore(), api); }

    // A manager signed in as amy.
    std::shared_ptr<SessionManager> signedIn()
    {
        auto manager = makeManager();
        runUntil(manager->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
        return manager;
    }
    FakeAccount &amy() { return *service.accounts().findByEmail(QStringLiteral("amy@example.com")); }

    std::optional<QString> keychainItem() const
    {
        return secrets.store.peek(SessionTokenKeychain::service,
                                  SessionTokenKeychain(AppPaths::sessionFilePath()).account());
    }
    QByteArray sessionFile() const { return readFile(AppPaths::sessionFilePath()); }

    // Lets the time pass on the manual clock in steps, with the event loop running
    // in between, so that answers the service delays go out.
    void pass(qint64 ms)
    {
        clock.advance(ms);
        runFor(20);
    }

    ManualClock clock;
    ScopedMemorySecretStore secrets;
    ScopedChannelRegistry channels;
    FakeService service;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AuthApi> api;
};

// Runs the task to its end and gives its failure as an ApiException.
template <typename T> ApiException apiFailureOf(QCoro::Task<T> task)
{
    try {
        runUntil(std::move(task));
    } catch (const ApiException &e) {
        return e;
    }
    ADD_FAILURE() << "expected an ApiException";
    return ApiException(QString(), QString());
}

} // namespace orvane::test
