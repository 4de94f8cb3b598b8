// The development service's demo file as the client adopts it: the hall bot's
// credential of an earlier start (another model provider port) is replaced
// while it still carries the demo key, the standalone demo bot joins the list
// once a run, and the personal hub's question whether local bots exist
// follows the list. Real on-device store in a temporary HOME, in-memory
// keychain.
#include "core/auth/auth_providers.h"
#include "core/config/app_config.h"
#include "core/keychain/memory_secret_store.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/application/local_direct_demo_credential.h"
#include "features/local_direct_bots/application/local_direct_hall_runner.h"
#include "features/orvanes/application/hub/personal_hub_controller.h"
#include "support/log_capture.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;

namespace {

const char *kDemoKey = "sk-ant-demo-local-direct-key";

class DemoAdoption : public TempHomeTest {
protected:
    void SetUp() override
    {
        container.override(appConfigProvider, AppConfig::parse(QStringLiteral("http://127.0.0.2:8787/api/v1")));
        container.override(sessionUserIdProvider,
                           [](Ref &) { return std::make_shared<std::optional<QString>>(QStringLiteral("u_demo")); });
        registerLocalDirectBotProviders(container.registry());
        installLocalDirectBotsPresence(container);
        credentialsWatch = container.watch(localDirectCredentialsProvider);
        botsWatch = container.watch(localDirectBotsProvider);
        ASSERT_TRUE(waitUntil([&] { return credentialsWatch.read().hasValue() && botsWatch.read().hasValue(); }));
    }

    // The file as the service writes it, with its model provider on this port.
    QString writeDemo(int port)
    {
        const std::string base = "http://localhost:" + std::to_string(port);
        const boost::json::object o{{"botId", "bot-3"},
                                    {"botToken", "ovb_secret_bot-3"},
                                    {"provider", "anthropic"},
                                    {"baseUrl", base},
                                    {"apiKey", kDemoKey},
                                    {"model", "claude-sonnet-4-5"},
                                    {"contextWindowOverride", 200000},
                                    {"standaloneBot",
                                     {{"id", "ldb_demo_private"},
                                      {"name", "本机私聊助手"},
                                      {"provider", "anthropic"},
                                      {"baseUrl", base + "/standalone"},
                                      {"apiKey", kDemoKey},
                                      {"model", "claude-sonnet-4-5"}}}};
        const QString path = QDir(home.path()).filePath(QStringLiteral("local-direct-demo.json"));
        QSaveFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(boost::json::serialize(o)));
        EXPECT_TRUE(f.commit());
        return path;
    }

    LocalDirectBotCredential credential(const QString &apiKey, const QString &baseUrl)
    {
        LocalDirectBotCredential c;
        c.botId = QStringLiteral("bot-3");
        c.botToken = QStringLiteral("ovb_secret_bot-3");
        c.provider = LocalDirectProvider::anthropic;
        c.baseUrl = baseUrl;
        c.apiKey = apiKey;
        c.model = QStringLiteral("claude-sonnet-4-5");
        c.updatedAt = localDirectNow();
        return c;
    }

    std::optional<LocalDirectBotCredential> stored()
    {
        const auto &map = credentialsWatch.read().value();
        const auto it = map.constFind(QStringLiteral("bot-3"));
        return it == map.cend() ? std::nullopt : std::optional<LocalDirectBotCredential>(*it);
    }

    std::optional<LocalDirectBot> standalone()
    {
        const LocalDirectBotList list = botsWatch.read().value();
        const auto it = std::find_if(list.cbegin(), list.cend(), [](const LocalDirectBot &b) {
            return b.id == QStringLiteral("ldb_demo_private");
        });
        return it == list.cend() ? std::nullopt : std::optional<LocalDirectBot>(*it);
    }

    static void settle(int ms = 200) { runFor(ms); }

    ScopedMemorySecretStore keychain;
    ProviderContainer container;
    ProviderSubscription<AsyncValue<LocalDirectCredentialMap>> credentialsWatch;
    ProviderSubscription<AsyncValue<LocalDirectBotList>> botsWatch;
};

TEST_F(DemoAdoption, ACredentialOfAnEarlierStartFollowsTheNewProviderAndAUsersOwnKeyIsKept)
{
    struct Case {
        const char *name;
        QString storedKey;
        QString expectedUrl;
    };
    const Case cases[] = {
        {"demo key from an earlier start", QString::fromLatin1(kDemoKey), QStringLiteral("http://localhost:42002")},
        {"a key the user entered", QStringLiteral("sk-ant-my-own-key-0123456789"),
         QStringLiteral("http://localhost:41001")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runUntil(container.notifier(localDirectCredentialsProvider)
                     ->upsert(credential(c.storedKey, QStringLiteral("http://localhost:41001"))));
        const Subscription adopted = adoptDemoCredential(container, writeDemo(42002));
        ASSERT_TRUE(waitUntil([&] { return standalone().has_value(); }));
        settle();
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->baseUrl, c.expectedUrl);
        EXPECT_EQ(stored()->apiKey, c.storedKey);
    }
}

TEST_F(DemoAdoption, TheStandaloneBotJoinsOnceARunAndFollowsTheProviderWhileItHasTheDemoKey)
{
    EXPECT_FALSE(*container.read(orvanes::hasLocalModelBotsProvider));
    {
        const Subscription adopted = adoptDemoCredential(container, writeDemo(42002));
        ASSERT_TRUE(waitUntil([&] { return standalone().has_value() && stored().has_value(); }));
        EXPECT_EQ(standalone()->name, QStringLiteral("本机私聊助手"));
        EXPECT_EQ(standalone()->baseUrl, QStringLiteral("http://localhost:42002/standalone"));
        EXPECT_EQ(standalone()->provider, LocalDirectProvider::anthropic);
        EXPECT_EQ(stored()->baseUrl, QStringLiteral("http://localhost:42002"));
        EXPECT_TRUE(*container.read(orvanes::hasLocalModelBotsProvider));

        // Removed during the run, it stays away.
        runUntil(container.notifier(localDirectBotsProvider)->remove(QStringLiteral("ldb_demo_private")));
        settle();
        EXPECT_FALSE(standalone());
        EXPECT_FALSE(*container.read(orvanes::hasLocalModelBotsProvider));
    }
    // The next start: back, and a kept one moves to the new port.
    {
        const Subscription adopted = adoptDemoCredential(container, writeDemo(43003));
        ASSERT_TRUE(waitUntil([&] { return standalone().has_value(); }));
    }
    const Subscription adopted = adoptDemoCredential(container, writeDemo(44004));
    ASSERT_TRUE(waitUntil(
        [&] { return standalone() && standalone()->baseUrl == QStringLiteral("http://localhost:44004/standalone"); }));
    EXPECT_EQ(botsWatch.read().value().size(), 1);
}

TEST_F(DemoAdoption, NothingIsAdoptedForAServiceElsewhereWithoutAFileOrFromAnUnreadableOne)
{
    const QString file = writeDemo(42002);
    ProviderContainer remote;
    remote.override(appConfigProvider, AppConfig::parse(QStringLiteral("https://api.example.cn/api/v1")));
    EXPECT_EQ(adoptDemoCredential(remote, file).element(), nullptr);

    // A client started without the service's file (no ORVANE_LOCAL_DIRECT_DEMO)
    // looks for none, and says nothing about it.
    {
        LogCapture log;
        EXPECT_EQ(adoptDemoCredential(container, QString()).element(), nullptr);
        EXPECT_TRUE(log.of(QStringLiteral("default")).empty())
            << log.of(QStringLiteral("default"))[0].text.toStdString();
    }

    writeFile(file, "{\"botId\": \"bot-3\"");
    const Subscription adopted = adoptDemoCredential(container, file);
    EXPECT_EQ(adopted.element(), nullptr);
    settle();
    EXPECT_FALSE(stored());
    EXPECT_FALSE(standalone());
}

} // namespace
