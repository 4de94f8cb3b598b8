// The provider wiring, end to end: one container, the real native HTTP
// channel, the fake service on loopback, files in a temporary HOME.
#include "core/errors/api_exception.h"
#include "core/keychain/memory_secret_store.h"
#include "core/networking/native_http_channel.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/wiring/core_providers.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/orvanes/api/orvane_repository.h"
#include "features/tasks/api/task_repository.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

class WiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
        ASSERT_TRUE(service.start());
        service.accounts().createAccount("ann@example.cn", "pass-word-1", "Ann");
        service.accounts().createAccount("bob@example.cn", "pass-word-2", "Bob");
        registerNativeHttpChannel(channels.registry);
        container = makeContainer();
    }
    void TearDown() override
    {
        container.reset();
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }

    std::unique_ptr<ProviderContainer> makeContainer()
    {
        auto c = std::make_unique<ProviderContainer>();
        c->override(appConfigProvider, std::make_shared<AppConfig>(AppConfig::parse(service.baseUrl())));
        return c;
    }

    std::shared_ptr<SessionManager> manager() { return container->read(sessionManagerProvider); }
    std::optional<QString> userId() { return *container->read(sessionUserIdProvider); }

    TempHome home;
    ScopedMemorySecretStore secrets;
    ScopedChannelRegistry channels;
    FakeService service;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

TEST_F(WiringTest, RepositoriesShareTheOneApiClient)
{
    const auto tasks = container->read(taskRepositoryProvider);
    const auto spaces = container->read(orvaneRepositoryProvider);
    EXPECT_EQ(tasks->apiClient(), spaces->apiClient());
    EXPECT_EQ(tasks->apiClient(), container->read(apiClientProvider));
    EXPECT_EQ(container->read(authApiProvider), container->read(authApiProvider));
}

TEST_F(WiringTest, AttachmentRepositoryFollowsTheSignedInUser)
{
    auto watch = container->watch(attachmentRepositoryProvider);
    auto userWatch = container->watch(sessionUserIdProvider);
    const auto tasksBefore = container->read(taskRepositoryProvider);

    // Nobody signed in yet: no user, and the signed-out cache folder.
    runUntil(manager()->restore());
    runFor(20);
    EXPECT_FALSE(userId());
    auto signedOut = container->read(attachmentRepositoryProvider);
    EXPECT_FALSE(signedOut->userId());
    EXPECT_TRUE(signedOut->cacheDirectory().endsWith("/attachments/_signed_out"));

    // The controller follows the manager; the id changes with the sign-in.
    container->read(authControllerProvider);
    runUntil(manager()->login("ann@example.cn", "pass-word-1"));
    ASSERT_TRUE(waitUntil([&] { return userId().has_value(); }, 5000));
    auto annRepo = container->read(attachmentRepositoryProvider);
    ASSERT_TRUE(annRepo->userId());
    EXPECT_EQ(*annRepo->userId(), *userId());

    // A token refresh changes the session but not the user: nothing is rebuilt.
    runUntil(manager()->refresh());
    runFor(20);
    EXPECT_EQ(container->read(attachmentRepositoryProvider), annRepo);

    // Another user: a new repository for the new id; the task repository stays.
    runUntil(manager()->logout());
    ASSERT_TRUE(waitUntil([&] { return !userId().has_value(); }, 5000));
    runUntil(manager()->login("bob@example.cn", "pass-word-2"));
    ASSERT_TRUE(waitUntil([&] { return userId().has_value(); }, 5000));
    auto bobRepo = container->read(attachmentRepositoryProvider);
    EXPECT_NE(bobRepo, annRepo);
    EXPECT_EQ(bobRepo->userId(), userId());
    EXPECT_NE(bobRepo->userId(), annRepo->userId());
    EXPECT_EQ(container->read(taskRepositoryProvider), tasksBefore);
}

TEST_F(WiringTest, CachedReadsWhileTheServiceIsAwayAndWritesAreRefused)
{
    service.on("GET", "/orvanes", [this](const FakeRequest &r) {
        service.requireUser(r);
        return service.ok(boost::json::parse(R"([{"id":"o1","name":"岚驿一号"}])"));
    });
    service.on("POST", "/orvanes", [this](const FakeRequest &r) {
        service.requireUser(r);
        return service.ok(boost::json::parse(R"({"id":"o2"})"), 201);
    });
    runUntil(manager()->login("ann@example.cn", "pass-word-1"));
    const auto api = container->read(apiClientProvider);

    const JsonBody online = runUntil(api->get("/orvanes"));
    EXPECT_EQ(online.toJsonText(), R"([{"id":"o1","name":"岚驿一号"}])");
    // The cache file appears after the debounce, with the v3 header.
    const QString cacheDir = home.appDir() + "/offline_cache.json.d";
    ASSERT_TRUE(waitUntil([&] { return !QDir(cacheDir).entryList({"*.c"}, QDir::Files).isEmpty(); }, 5000));
    const QString file = cacheDir + "/" + QDir(cacheDir).entryList({"*.c"}, QDir::Files).first();
    EXPECT_TRUE(readFile(file).startsWith("orvane-cache v3\n"));
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(fileMode(cacheDir), 0700);

    // The service goes away: the GET is answered from the cache with its time.
    service.stop();
    const JsonBody offline = runUntil(api->get("/orvanes"));
    EXPECT_EQ(offline.toJsonText(), online.toJsonText());
    EXPECT_TRUE(OfflineState::isOffline());
    EXPECT_TRUE(OfflineState::cachedAt().value().has_value());

    // A write fails at once and never reaches the service.
    ASSERT_TRUE(service.start());
    const int before = service.requestCount("/orvanes", "POST");
    try {
        runUntil(api->post("/orvanes", boost::json::value(boost::json::object{{"name", "新"}})));
        FAIL() << "a write went through while offline";
    } catch (const ApiException &e) {
        EXPECT_EQ(e.code(), "OFFLINE_READ_ONLY");
        EXPECT_EQ(e.httpStatus(), 503);
    }
    EXPECT_EQ(service.requestCount("/orvanes", "POST"), before);

    // A cached GET keeps answering from the cache; the next GET that goes
    // to the service and succeeds brings the client back online.
    runUntil(api->get("/orvanes"));
    EXPECT_TRUE(OfflineState::isOffline());
    service.on("GET", "/orvanes/o1", [this](const FakeRequest &r) {
        service.requireUser(r);
        return service.ok(boost::json::parse(R"({"id":"o1"})"));
    });
    runUntil(api->get("/orvanes/o1"));
    EXPECT_FALSE(OfflineState::isOffline());
}

TEST_F(WiringTest, ASecondStartRestoresTheSessionFromPrivateFiles)
{
    runUntil(manager()->login("ann@example.cn", "pass-word-1"));
    const QString id = manager()->current()->user.id;
    const QString access = manager()->current()->accessToken;
    container.reset();

    const QString sessionFile = home.appDir() + "/session.json";
    EXPECT_EQ(fileMode(sessionFile), 0600);
    EXPECT_EQ(fileMode(home.appDir()), 0700);
    const QByteArray text = readFile(sessionFile);
    EXPECT_TRUE(text.contains("\"storageVersion\":1"));
    EXPECT_FALSE(text.contains(access.toUtf8()));
    EXPECT_FALSE(text.contains("accessToken\""));
    EXPECT_FALSE(text.contains("refreshToken\""));

    container = makeContainer();
    const auto restored = runUntil(container->read(sessionManagerProvider)->restore());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->user.id, id);
    // Restore refreshes the profile in the background; let it land.
    runUntil(container->read(sessionManagerProvider)->refreshProfile());
}

TEST_F(WiringTest, AnAnswerThatOutlivesItsSessionIsNotCached)
{
    service.on("GET", "/orvanes", [this](const FakeRequest &r) {
        service.requireUser(r);
        return service.ok(boost::json::parse(R"([{"id":"o1","name":"私有"}])"));
    });
    runUntil(manager()->login("ann@example.cn", "pass-word-1"));
    const QString ann = manager()->current()->user.id;
    const auto api = container->read(apiClientProvider);
    service.delayResponses(300, onRoute("GET", "/orvanes"), 1);

    auto late = api->get("/orvanes");
    ASSERT_TRUE(service.waitForRequests(1, 5000, "/orvanes", "GET"));
    runUntil(manager()->logout()); // while the answer is on its way
    runUntil(std::move(late));
    runFor(1500); // past the cache's write debounce

    EXPECT_FALSE(OfflineCache::peek(OfflineCache::keyFor("/orvanes", {}, ann)))
        << "the signed-out user's data came back to disk";
    const QString cacheDir = home.appDir() + "/offline_cache.json.d";
    EXPECT_TRUE(QDir(cacheDir).entryList({"*.c"}, QDir::Files).isEmpty());

    // The same request in a live session is cached as before.
    runUntil(manager()->login("ann@example.cn", "pass-word-1"));
    runUntil(api->get("/orvanes"));
    EXPECT_TRUE(OfflineCache::peek(OfflineCache::keyFor("/orvanes", {}, ann)));
}
